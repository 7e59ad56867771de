#pragma once
// One sweep point on the driver: stream "S" given as a new user gives it (components, phases,
// flash basis, pressure, flow and mole fractions, and what the point specifies; everything else
// at the library's defaults), solved by its path, and its state judged against the reference.
// The judging serves any object that holds a flash's state under the stream's member names.
#include "sweep/phase_space_points.h"

#include "sim/flowsheet.h"
#include "zebexp/globals.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace phase_space {

struct Outcome {
    enum Kind {
        kSolved,  // converged to the reference
        kRefused, // refused before any step, as a rule of the sweep's own refuses it
        kFailed,  // not converged (or too slowly, or by the blocks), or refused otherwise
        kFalse,   // converged to a state that is not the reference, or where a rule refuses it
        kUnnamed, // not converged, with a message that does not name the object
    };
    Kind kind = kFailed;
    long steps = 0;
    std::string detail;
    int held = 0; // the unknowns the solve held where they stood, each judged
};

// Newton steps a point may take: from the defaults, on a re-solve after a move, and on a re-solve
// of a converged state as it stands.
inline constexpr long kFreshSteps = 10;
inline constexpr long kMovedSteps = 5;
inline constexpr long kStandingSteps = 1;

Outcome Run(const Point& point);
// The points of a chain (JudgeChain) on stream "S", one build of the first point's.
std::vector<Outcome> RunChain(const std::vector<Point>& chain);

// A flowsheet with the simulation's globals of its own.
struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

// What a point solves: the object `name` on a sheet that `build` makes, given the point's value
// `value` and the composition `z` (none, with why, where the driver refuses a step), its
// composition given in the array `composition` (a move sets it there) or, where `feed` is set, by
// `feed` on the point's composition basis (and then its flow and ZN are judged against the feed's).
struct Subject {
    std::string name;
    std::string composition;
    std::function<std::unique_ptr<Sheet>(double value, const std::vector<double>& z,
                                         std::string& why)>
        build;
    std::function<bool(sim::Flowsheet& sheet, double value, const std::vector<double>& z)> feed =
        {};
};

// The state a moved point is solved at first: the same given values a little away (or, moving
// the composition, the point's given values at a composition a fifth of the way to even).
struct Before {
    double value;
    std::vector<double> z;
};
Before StateBefore(const Point& point);

// The member of `name` that holds what the point gives beside its pressure and composition (its
// vapour fraction, where its temperature is given with it).
std::string GivenMember(const std::string& name, Given given);

// The point solved on `subject` by its path (fresh or moved) and judged against its reference.
Outcome Judge(const Point& point, const Subject& subject);

// The points of `chain` (of one system, configuration, basis and given quantity) solved one after
// another on one build of `subject`, as a user moves what is given: the first fresh from the
// defaults, each next re-solved after its given value moved there from the state the one before
// left (a refusal before any step leaves the state before it; a failure, none, and the next is
// built fresh), the last solved again as it stands. Each judged against its reference.
std::vector<Outcome> JudgeChain(const std::vector<Point>& chain, const Subject& subject);

} // namespace phase_space
