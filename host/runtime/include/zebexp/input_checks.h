#pragma once
// The checks of what a user fixed that an object's type declares with its equations: each class
// level that declares checks registers them for its object when its equations are set up, and
// forgets them when it sets up again or goes; the driver runs every one an object holds before
// a solve, so that a value the type cannot take is refused before the solver reads it, after the
// start, so that a state whose rows leave an unknown undetermined is refused before a step, and
// after a converged solve, so that given values the solved state contradicts draw a warning.
// Default visibility, so that libraries reach the one registry of the host.
#pragma GCC visibility push(default)

class RK_ModelType;

namespace zeb {

// When the checks run: before a solve or a dynamic run (refusals; some only before a run), once
// the start has put the unknowns where the solve begins (refusals of a state the rows cannot
// determine), or after a converged solve (warnings).
enum class CheckTime { kBeforeSolve, kBeforeRun, kAfterStart, kAfterSolve };

// A level's checks: 0, or a negative status once the refusal has been printed.
using InputCheckHook = int (*)(void* checks, const RK_ModelType& model, CheckTime time);

// Registers `checks` of an object (one class level's) under `hook`.
void RegisterInputChecks(const RK_ModelType& model, void* checks, InputCheckHook hook);
// Forgets `checks`, wherever it was registered; nothing when it never was.
void ForgetInputChecks(const void* checks);
// Runs every check registered for `model`, in registration order: 0, or the first negative
// status.
int CheckInputs(const RK_ModelType& model, CheckTime time = CheckTime::kBeforeSolve);

} // namespace zeb

#pragma GCC visibility pop
