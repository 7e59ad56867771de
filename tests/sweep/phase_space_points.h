#pragma once
// The points of the phase-space sweep: the component systems, the phase configurations each can
// occupy, the flash bases, the given values (temperature across each phase boundary, vapour
// fraction molar and by mass, enthalpy in each region), the paths to a solved state and the
// tolerances a user may set (the smooth rows' and the solve's), sampled from their product by a
// fixed rule so that every run holds the same points.
#include <cstddef>
#include <string>
#include <vector>

namespace phase_space {

struct System {
    const char* name;
    std::vector<std::string> components;
    std::vector<double> z;
    double p;                        // bar
    std::vector<const char*> phases; // the stream's configurations the system can occupy
};

// What the stream is given beside its pressure, flow and composition.
enum class Given { kTemperature, kVapourFraction, kMassVapourFraction, kEnthalpy };

// How the point reaches its state: a fresh build from the defaults, a re-solve without a rebuild
// after the given value or the composition moved there from a neighbouring state, or a fresh
// build with the stream's sensor computing the phase properties.
enum class Path { kFresh, kMoved, kMovedComposition, kSensor };

struct Point {
    const System* system;
    const char* phases;
    const char* basis;
    Given given;
    double value;       // degC, a fraction, or kJ/kmol
    double temperature; // the temperature the value was taken at (degC); for a vapour fraction, NaN
    Path path;
    double smoothing; // the smooth rows' tolerance (GLOBALFLASHSMOOTHTOL)
    double tolerance; // the solve's (SolveOptions::tolerance)
};

// The library's defaults of the two tolerances.
inline constexpr double kDefaultSmoothing = 1e-6;
inline constexpr double kDefaultTolerance = 1e-9;

const std::vector<System>& Systems();
const std::vector<const char*>& Bases();

// The sampled points of `system`; with `slice`, only every tenth of them.
std::vector<Point> PointsOf(const System& system, bool slice);

// The temperatures swept of `system` on `phases` (degC): across the whole range in coarse steps
// and in fine ones within a little of each of the routine's phase boundaries.
std::vector<double> Temperatures(const System& system, const char* phases);
// `count` of `all` evenly spread, from a place set by `offset`.
std::vector<double> Sample(const std::vector<double>& all, size_t count, size_t offset);
// The flash bases a configuration takes with `given`.
std::vector<const char*> BasesFor(const char* phases, Given given);
// The path of the n-th point, rotating through them all.
Path PathOf(size_t n);

const char* GivenName(Given given);
const char* PathName(Path path);

// A class of points known not to solve yet, with its cause: of one system, which it names; any
// other field left null (or negative) matches every point.
struct KnownClass {
    const char* system; // a System's name
    const char* phases;
    const char* basis;
    int given;          // a Given, or -1
    int path;           // a Path, or -1
    double from, to;    // the temperature range of the points (degC), or from > to for any
    const char* detail; // what the failure's account holds, or null
    const char* cause;
    double smoothing = -1.0; // the smooth rows' tolerance of the points, or negative for any
    double tolerance = -1.0; // the solve's, or negative for any
};
const std::vector<KnownClass>& KnownClasses();
// The known class `point`, failed as `detail` tells, falls in, or null.
const KnownClass* KnownClassOf(const Point& point, const std::string& detail);
// The known classes of `system`: each names the one system its points are of.
std::vector<const KnownClass*> KnownClassesOf(const System& system);

} // namespace phase_space
