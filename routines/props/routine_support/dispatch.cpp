#include "props/routine_support/dispatch.h"

#include "props/routine_support/failure.h"
#include "zebexp/messages.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace routine {
namespace {

// A routine by the address of its exported name (each export has its own), and a call type.
using Counted = std::pair<const char*, int>;
struct CountedHash {
    std::size_t operator()(const Counted& c) const {
        return std::hash<const char*>()(c.first) ^ std::hash<int>()(c.second);
    }
};

// What tests see of the calls: a count per routine and call type, failures to inject, and the
// last failure's message. The host calls routines one at a time, so no lock is needed.
struct Log {
    std::unordered_map<Counted, int, CountedHash> calls;
    std::map<std::string, int> injected; // calls left to fail; negative: all of them
    std::string last_failure;
};

Log& log() {
    static Log l;
    return l;
}

bool take_injected(const char* name) {
    if (log().injected.empty()) return false;
    auto it = log().injected.find(name);
    if (it == log().injected.end() || it->second == 0) return false;
    if (it->second > 0) --it->second;
    return true;
}

} // namespace

void dispatch(const RawArgs& args, const Routine& routine, const char* name) noexcept {
    try {
        ++log().calls[{name, *args.call_type}];
        set_failure_flag(args, false);
        if (take_injected(name)) throw Failure("failure injected for this routine");
        Call call(routine.shape, args);
        routine.body(call);
        if (!all_finite(call.all_outputs())) throw Failure("an output is not a finite number");
        set_failure_flag(args, true);
    } catch (const std::exception& e) {
        log().last_failure = std::string(name) + ": " + e.what();
        zeb::Message(-1, log().last_failure);
        set_failure_flag(args, false);
    }
}

} // namespace routine

// Test hooks of every routine library.
extern "C" {

// The next `calls` calls of the routine fail (every call when negative; none when 0).
RK_ROUTINE_EXPORT void RoutineTest_InjectFailure(const char* routine, int calls) {
    routine::log().injected[routine ? routine : ""] = calls;
}

// Calls of the routine with the call type since the last reset.
RK_ROUTINE_EXPORT int RoutineTest_CallCount(const char* routine, int call_type) {
    int calls = 0;
    for (const auto& [counted, n] : routine::log().calls)
        if (counted.second == call_type && std::strcmp(counted.first, routine ? routine : "") == 0)
            calls += n;
    return calls;
}

// "<routine>: <why>" of the last failed call; empty when none failed since the last reset.
RK_ROUTINE_EXPORT const char* RoutineTest_LastFailure(void) {
    return routine::log().last_failure.c_str();
}

RK_ROUTINE_EXPORT void RoutineTest_Reset(void) {
    routine::log() = {};
}

} // extern "C"
