#pragma once
// The points of the sweep of dynamic runs with a material stream: the two- and three-component
// systems of the phase-space sweep on each configuration with a vapour they take, every flash
// basis, the stream's enthalpy read from a ramp through the bubble and the dew point (up and
// down) or the stream at rest given its temperature, vapour fraction or enthalpy, each relative
// tolerance, beside a model whose state appears only through its derivative or without one. The
// systems rotate over that product, so that each configuration, basis, drive and tolerance
// meets several of them.
#include "support/phase_space_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace stream_runs {

// How the stream's state moves through the run.
enum class Drive { kRampUp, kRampDown, kAtRest };

struct RunPoint {
    const phase_space::System* system;
    const char* phases;
    const char* basis;
    Drive drive;
    // At rest, what is given and its value (degC, a fraction or the enthalpy); a ramp gives the
    // enthalpy, from `from` at time 0 to `to` an hour later.
    phase_space::Given given;
    double value;
    double from, to;
    double rtol;
    // Beside a model whose state appears only through its derivative, connected to nothing.
    bool derivativeOnly;
    // On a ramp, comparators on the stream's T either side of each phase change.
    bool comparators;
};

// The relative tolerances of the runs.
inline constexpr double kTolerances[] = {1e-6, 1e-9};
// The stream's flow (kmol/h), and the rate of the running total connected to nothing, from 0.
inline constexpr double kFlow = 100.0, kLoneRate = 1.0;
// A run's length (h), and the spacing of its rows: a ramp's every 0.02 h, a stream at rest's
// every quarter hour.
inline constexpr double kEnd = 1.0, kRampRows = 0.02, kRestingRows = 0.25;

// The systems of the sweep: those of the phase-space sweep with two or three components.
std::vector<const phase_space::System*> RunSystems();

// Every point of the sweep.
const std::vector<RunPoint>& RunPoints();

// The ramp's enthalpy at time t (h), in its closed form.
double RampEnthalpy(const RunPoint& p, double t);

// What the point gives the stream at time t, as a point of the phase space: at rest its given
// value, on a ramp the ramp's enthalpy then.
phase_space::Point AtTime(const RunPoint& p, double t);

// The routine's reference of what the point gives at time t, and the rules that refuse it: at rest
// its flash of the value given, on a ramp its state followed along the ramp (FollowedState).
struct Expected {
    std::optional<phase_space::Reference> reference;
    std::vector<phase_space::Refusal> refusals;
};
Expected ExpectedAt(const RunPoint& p, double t);

// The point in words: system, configuration, basis, drive, tolerance and company.
std::string Describe(const RunPoint& p);

} // namespace stream_runs
