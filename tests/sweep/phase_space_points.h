#pragma once
// The points of the phase-space sweep over its systems' configurations and flash bases: the given
// values (temperature across each phase boundary, vapour fraction molar and by mass, enthalpy in
// each region), the bases the feed's composition is given on, the paths to a solved state and the
// tolerances a user may set (the smooth rows' and the solve's), sampled from their product by a
// fixed rule so that every run holds the same points.
#include "support/phase_space_systems.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace phase_space {

// The temperatures of the sweep of `system` on `phases`: every 2 K from well below the first
// boundary (and below room temperature) to far above the last, and every 0.1 K within 2 K of
// each boundary.
std::vector<double> Temperatures(const System& system, const char* phases);
// `count` of `all` evenly spread, starting at a place set by `offset`: each configuration and
// basis takes its own, so that together they cover more of the range.
std::vector<double> Sample(const std::vector<double>& all, size_t count, size_t offset);

// The sanitized build runs every tenth point.
#ifdef TOLVANE_SANITIZED_SLICE
inline constexpr bool kSlice = true;
#else
inline constexpr bool kSlice = false;
#endif

// A point given `value` (a vapour fraction or an enthalpy, the temperature left to the solve) at
// the library's default tolerances.
inline Point AtDefaults(const System& system, const char* phases, const char* basis, Given given,
                        double value, Path path) {
    return {&system,           phases,           basis, given, value, std::nan(""), path,
            kDefaultSmoothing, kDefaultTolerance};
}

// `points` as the build runs them: in the sanitized build, only every tenth.
template <class T> std::vector<T> Sliced(std::vector<T> points) {
    if (!kSlice) return points;
    std::vector<T> every10th;
    for (size_t k = 0; k < points.size(); k += 10) every10th.push_back(points[k]);
    return every10th;
}

// The sampled points of `system`; with `slice`, only every tenth of them.
std::vector<Point> PointsOf(const System& system, bool slice);

// The path of the n-th point, rotating through them all.
Path PathOf(size_t n);

// A component's name as a system's name writes it.
std::string LowerCase(std::string_view name);

// A class of points known not to solve yet, with its cause: of one system, which it names, or
// (left null) of every system of the sweep that holds it; any other field left null (or
// negative) matches every point.
struct KnownClass {
    const char* system; // a System's name, or null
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
// The class of `classes` that `point`, failed as `detail` tells, falls in, or null.
const KnownClass* KnownClassOf(const Point& point, const std::string& detail,
                               const std::vector<KnownClass>& classes = KnownClasses());
// The systems of `systems` in `group`, `groups` holding each system's group.
std::vector<const System*> SystemsOfGroup(const std::vector<System>& systems,
                                          const std::vector<size_t>& groups, size_t group);

// The classes of `classes` of `system`: those that name it, and those of every system.
std::vector<const KnownClass*>
KnownClassesOf(const System& system, const std::vector<KnownClass>& classes = KnownClasses());
// A known class's row, in words.
std::string Row(const KnownClass& k);

} // namespace phase_space
