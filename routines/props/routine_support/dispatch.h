#pragma once

#include "common/routine_args.h"
#include "props/routine_support/call.h"

#include <functional>

namespace routine {

// A routine: its arguments and what it does with them. The body throws Failure (or any
// exception) to fail the call.
struct Routine {
    Shape shape;
    std::function<void(Call&)> body;
};

// Runs one call: logs it, applies an injected failure, checks the block against the shape, runs
// the body, checks that every output is finite and clears the failure flag; a failure leaves the
// flag set and its message in the log and on the host's message channel.
void dispatch(const RawArgs& args, const Routine& routine, const char* name) noexcept;

} // namespace routine

// Exports `routine` under NAME in the fourteen-argument form.
#define RK_DEFINE_ROUTINE(NAME, ROUTINE)                                                           \
    RK_EXPORT_FORM14(NAME, RK_FORTRAN_BASE, ::routine::dispatch, ROUTINE, #NAME)

// Exports `routine` under NAME in the sixteen-argument form (interface version 4), which passes no
// value counts: the shape gives them.
#define RK_DEFINE_ROUTINE16(NAME, ROUTINE)                                                         \
    RK_EXPORT_FORM16(NAME, ::routine::dispatch, ROUTINE, #NAME)
