#pragma once
// What a type takes as given: checks of the values a user fixes, declared with its equations and
// registered with the host, whose driver makes them before each solve and, for what only a
// solved state can tell, after each converged solve (zebexp/input_checks.h). A value the solver
// moves (a free variable) is the solver's and is never checked; a check over several values is
// made only while all of them are fixed.
//
//   m.fractions("Z", COMPS, Z);                 // sum to one within 1e-6, not all zero
//   m.fractions("Z", COMPS, Z, kNormalised);    // the rows normalise them: a warning only
//   m.flows("FCR", FEED, FCR);                  // not all zero
//   m.flows("FCR", FEED, FCR, "no reverse flow"); // nor any negative, and why
//   m.notNegative(F, "no reverse flow");        // not below zero, and why
//   m.notBelow(DPW, DPN);                       // the first not below the second
//   m.notBelow(PDI, 1);                         // nor below a number
//   m.above(OPMAX, OPMIN);                      // the first above the second
//   m.positiveInRuns({&A, &B}, "...", when);    // before a dynamic run, while `when` holds:
//                                               // their sum above zero
//   m.refused(DPN, "...");                      // while it is given, refused, and why: the
//                                               // declaration knows the rows cannot hold
//   m.sumAgrees("C", COMPS, C, RHO, "...");     // after a solve: their sum is the solved RHO
//                                               // within a relative 1e-6 (a warning only)
//   m.weights({&LF1, &LF2}, 1e-9, "...");       // after the start: the free weights of a row's
//                                               // mixture sum above the floor, and why
//
// A refused value makes the checks answer kEngineInputRefused with a message through the printer
// naming the object, each value (a check of the start's, as the start put it) and what is wrong
// with them; a warning of normalised fractions is printed once for each sum it names, one of the
// solved state after each solve that warrants it.
// Nothing is allocated unless a message is printed.
#include "zebexp/input_checks.h"

#include <functional>
#include <string>
#include <vector>

class RK_ModelType;
class RK_VarParam;

namespace tolvane {

// How a fraction vector that does not sum to one is taken.
enum FractionRule { kRefused, kNormalised };

struct InputCheck {
    enum class Kind {
        Fractions,
        Flows,
        NotNegative,
        NotBelow,
        Above,
        PositiveSum,
        SumAgrees,
        Refused,
        Weights
    } kind;
    FractionRule rule = kRefused;
    std::vector<std::string> names; // each value's name, as messages give it
    // For NotBelow: the value, then its bound (or the value alone, bounded by `bound`); for
    // SumAgrees: the given values, then the solved value their sum must agree with.
    std::vector<const RK_VarParam*> values;
    std::string why;   // what the type says of a negative value or of the solved value, or ""
    double warned = 0; // the sum last warned of
    // Made before dynamic runs only, and then only while `applies` (when set) answers true.
    bool runsOnly = false;
    std::function<bool()> applies;
    double bound = 0; // NotBelow's bound when no value is named for it; the floor of Weights
};

namespace engine {

class InputChecks {
public:
    explicit InputChecks(std::vector<InputCheck> checks) : m_checks(std::move(checks)) {}
    // Before a solve, or a dynamic run, and after the start: 0, or kEngineInputRefused after
    // printing why. After a converged solve: the checks of the solved state, which warn and
    // answer 0.
    int Run(const RK_ModelType& model, zeb::CheckTime time);

private:
    std::vector<InputCheck> m_checks;
};

// Whether a value is given: a parameter, or a variable fixed now.
bool Given(const RK_VarParam& value);
// The object as messages name it: its type and its path from the root object.
std::string ObjectName(const RK_ModelType& model);

} // namespace engine
} // namespace tolvane
