#pragma once
// The points of the sweep of dynamic runs with a material stream: the two- and three-component
// systems of the phase-space sweep on each configuration with a vapour they take, every flash
// basis, the stream's enthalpy read from a ramp through the bubble and the dew point (up and
// down), its pressure read from a ramp through both at a fixed temperature, or the stream at rest
// given its temperature, vapour fraction or enthalpy, each relative tolerance, beside a model
// whose state appears only through its derivative or without one; a share of the runs cut at
// their middle and continued, with nothing changed or, at rest, the given value stepped. The
// systems rotate over that product, so that each configuration, basis, drive and tolerance
// meets several of them.
#include "support/phase_space_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace stream_runs {

// How the stream's state moves through the run: its enthalpy or its pressure read from a ramp, or
// at rest.
enum class Drive { kRampUp, kRampDown, kPressureUp, kPressureDown, kAtRest };

// How the run is made: in one piece; cut at its middle and continued, nothing changed, and held
// against the same run in one piece; or, at rest, cut there and continued after the given value
// steps to `stepTo`.
enum class RunPath { kOnePiece, kContinued, kStepped };

struct RunPoint {
    const phase_space::System* system;
    const char* phases;
    const char* basis;
    Drive drive;
    // At rest, what is given and its value (degC, a fraction or the enthalpy); a ramp gives the
    // enthalpy, from `from` at time 0 to `to` an hour later, a pressure ramp the temperature
    // `value` and the pressure (bar) from `from` to `to`.
    phase_space::Given given;
    double value;
    double from, to;
    double rtol;
    // Beside a model whose state appears only through its derivative, connected to nothing.
    bool derivativeOnly;
    // On a ramp of the enthalpy, comparators on the stream's T either side of each phase change.
    bool comparators;
    RunPath path;
    double stepTo; // the given value from the middle of a stepped run on
};

// Whether the ramp moves the stream's enthalpy, or its pressure.
bool EnthalpyRamp(const RunPoint& p);
bool PressureRamp(const RunPoint& p);

// The relative tolerances of the runs: up to the floor the driver takes.
inline constexpr double kTolerances[] = {1e-6, 1e-9, 1e-13};
// A run's length (h), and the spacing of its rows: a ramp's every 0.02 h, a stream at rest's
// every quarter hour; where a run cut in two ends its first piece.
inline constexpr double kEnd = 1.0, kRampRows = 0.02, kRestingRows = 0.25, kCut = 0.5;

// The systems of the sweep: those of the phase-space sweep with two or three components.
std::vector<const phase_space::System*> RunSystems();

// Every point of the sweep.
const std::vector<RunPoint>& RunPoints();

// The ramp's enthalpy (or pressure) at time t (h), in its closed form.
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
