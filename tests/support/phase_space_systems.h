#pragma once
// The component systems of the phase-space sweep, the phase configurations each can occupy, the
// quantities a point gives the stream beside its pressure, flow and composition, the flash bases
// each configuration takes with them, and a point of that space: shared by the sweeps that judge
// a stream's state against the property routine called directly.
#include <string>
#include <vector>

namespace phase_space {

// The stream's phase configurations.
inline constexpr const char* kVL = "Vapor-Liquid";
inline constexpr const char* kV = "Vapor-Only";
inline constexpr const char* kL = "Liquid-Only";
inline constexpr const char* kVLL = "Vapor-Liquid-Liquid";
inline constexpr const char* kVLFW = "Vapor-Liquid-FreeWater";
inline constexpr const char* kLFW = "Liquid-FreeWater";

// Whether `phases` holds one phase alone.
bool SinglePhase(const char* phases);

struct System {
    const char* name;
    std::vector<std::string> components;
    std::vector<double> z;
    double p;                        // bar
    std::vector<const char*> phases; // the stream's configurations the system can occupy
};

// What the stream is given beside its pressure, flow and composition; a lone flash model may
// instead be given its temperature and molar vapour fraction, its pressure then found.
enum class Given {
    kTemperature,
    kVapourFraction,
    kMassVapourFraction,
    kEnthalpy,
    kTemperatureVapourFraction
};

// How the point reaches its state: a fresh build from the defaults, a re-solve without a rebuild
// after the given value or the composition moved there from a neighbouring state, or a fresh
// build with the stream's sensor computing the phase properties; or, given an enthalpy where a
// phase is absent, a re-solve from the two-phase state at a vapour fraction of 0.5, without or
// with the sensor; or a fresh build solved, then re-solved as it stands, nothing moved.
enum class Path {
    kFresh,
    kMoved,
    kMovedComposition,
    kSensor,
    kFromSplit,
    kFromSplitWithSensor,
    kReSolved
};

struct Point {
    const System* system;
    const char* phases;
    const char* basis;
    Given given;
    double value; // degC, a fraction, or kJ/kmol
    // The temperature the value was taken at (degC); for a vapour fraction, NaN; given with the
    // vapour fraction, the temperature given.
    double temperature;
    Path path;
    double smoothing;                      // the smooth rows' tolerance (GLOBALFLASHSMOOTHTOL)
    double tolerance;                      // the solve's (SolveOptions::tolerance)
    const char* composition = "Mole-Frac"; // the basis the feed's composition is given on
};

// The library's defaults of the two tolerances.
inline constexpr double kDefaultSmoothing = 1e-6;
inline constexpr double kDefaultTolerance = 1e-9;
// The tightest solve tolerance the sweep asks for.
inline constexpr double kTightTolerance = 1e-12;

const std::vector<System>& Systems();
// Every flash basis of the models with a vapour: their own equations, smooth or exact, and each
// procedure basis.
const std::vector<const char*>& Bases();

// The bases a configuration takes with a given quantity: the model's own equations and the T-P
// procedure always, the procedure taking what is given where there is one.
std::vector<const char*> BasesFor(const char* phases, Given given);

const char* GivenName(Given given);
const char* PathName(Path path);

} // namespace phase_space
