#pragma once
// Checked failures of the variable-type subsystem.
//
// The wrappers' operator* and the arrays' operator() hand out references, so they have no status
// to return. Instead of dereferencing null, they check: an external that is not bound, a
// virtual without a current object, or an element looked up at an index outside the array's
// bound sets stops the process with a message on standard error (std::abort). Callers that want
// to ask first use the pointer forms (`Link()`, `Lookup(...)`), which answer null.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tolvane {

[[noreturn]] inline void CheckedFailure(const std::string& message) {
    std::fprintf(stderr, "Tolvane: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

// An external or virtual link without an object: "external 'T' of type RealVariable is not
// bound".
[[noreturn]] inline void LinkFailure(const char* kind, const char* name, const char* type,
                                     const char* problem) {
    CheckedFailure(std::string(kind) + " '" + name + "' of type " + type + " " + problem);
}

// The text of an index tuple for a failure message: (2, "WATER").
inline std::string IndexText(int index) {
    return std::to_string(index);
}
inline std::string IndexText(const char* index) {
    if (!index) return "null";
    std::string text(1, '"');
    text += index;
    text += '"';
    return text;
}
template <class... I> std::string IndexTuple(I... index) {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + IndexText(index)), ...);
    return "(" + text + ")";
}

} // namespace tolvane
