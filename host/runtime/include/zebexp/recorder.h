#pragma once
// Recording mode: while on, the host keeps every call the library makes of it (construction of
// global links, registration, assignments, equation declaration and submission, evaluation skips,
// procedure look-ups), so that tests can state the exact protocol a type follows.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include <string>
#include <vector>

class RK_Containable;

namespace zeb {

struct RecordedCall {
    std::string op;     // the host operation, as "AddTerm"
    const void* object; // the object whose member was called
    const void* target; // the property, attribute or operand concerned, or null
    std::vector<std::string> args;

    // The operation and its arguments, separated by blanks.
    std::string Text() const;
};

void StartRecording();
void StopRecording();
bool IsRecording();
const std::vector<RecordedCall>& Recorded();
void ClearRecorded();
void Record(const char* op, const void* object, const void* target, std::vector<std::string> args);

// The property path of an object below its root ("IN_WS.W"), or "?" for an unregistered one.
std::string PathOf(const RK_Containable* object);

} // namespace zeb

#pragma GCC visibility pop
