#pragma once

#include "common/routine_abi.h"
#include "props/routine_support/call.h"

#include <functional>
#include <type_traits>

namespace routine {

// A routine: its arguments and what it does with them. The body throws Failure (or any
// exception) to fail the call.
struct Routine {
    Shape shape;
    std::function<void(Call&)> body;
};

// Runs one call: logs it, applies an injected failure, checks the block against the shape, runs
// the body, checks that every output is finite and clears the failure flag; a failure leaves the
// flag set and its message in the log (and on stderr).
void dispatch(const Routine& routine, const char* name, const RawArgs& args) noexcept;

} // namespace routine

// Exports `routine` under NAME in the fourteen-argument form.
#define RK_DEFINE_ROUTINE(NAME, ROUTINE)                                                           \
    RK_ROUTINE_EXPORT void NAME(double* a1, int* a2, double* a3, int* a4, int* a5, int* a6,        \
                                int* a7, int* a8, double* a9, int* a10, double* a11, int* a12,     \
                                int* a13, int* a14) {                                              \
        ::routine::dispatch(ROUTINE, #NAME,                                                        \
                            {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14});        \
    }                                                                                              \
    static_assert(std::is_same_v<decltype(&NAME), RK_Routine14>)

// Exports `routine` under NAME in the sixteen-argument form (interface version 4), which passes no
// value counts: the shape gives them.
#define RK_DEFINE_ROUTINE16(NAME, ROUTINE)                                                         \
    RK_ROUTINE_EXPORT void NAME(int* a1, double* a2, int* a3, double* a4, int* a5, int* a6,        \
                                int* a7, int* a8, double* a9, int* a10, int*, int*, int*, int*,    \
                                double* a15, int* a16) {                                           \
        ::routine::dispatch(                                                                       \
            ROUTINE, #NAME,                                                                        \
            {a2, a3, a4, a5, a6, a7, a16, a8, a9, a10, a15, nullptr, nullptr, a1});                \
    }                                                                                              \
    static_assert(std::is_same_v<decltype(&NAME), RK_Routine16>)
