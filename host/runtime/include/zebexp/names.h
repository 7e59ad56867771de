#pragma once
// Names held once: every object of one name, every row of one name and every text constant of
// one spelling refer to one copy of it, kept for the life of the process. A flowsheet of many
// objects of a few types repeats a few hundred names many thousand times.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)

namespace zeb {

// The held copy of `text` (null for null): equal texts answer the same pointer, which stays
// valid until the process ends.
const char* Held(const char* text);

} // namespace zeb

#pragma GCC visibility pop
