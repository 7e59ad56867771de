#include "sweep/phase_space_points.h"

#include "support/phase_space_reference.h"
#include "sweep/phase_space_feed.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

namespace phase_space {
namespace {

// How many points of each kind a configuration and basis take from the temperatures generated.
constexpr size_t kTemperaturePoints = 36;
constexpr size_t kEnthalpyPoints = 12;
// How many a procedure basis takes given what its procedure does not take.
constexpr size_t kCrossTemperaturePoints = 3;
constexpr size_t kCrossEnthalpyPoints = 2;
// The steps of the temperatures: across the whole range, and within kNear of each boundary.
constexpr double kStep = 2.0, kFineStep = 0.1, kNear = 2.0;
// The lowest temperature swept: above the stream's lower bound on T (-246 degC).
constexpr double kLowest = -240.0;

bool Same(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// The configuration whose phase boundaries a configuration's temperatures cross: its own, or that
// of the same liquids with a vapour beside them.
const char* WithVapour(const char* phases) {
    return SinglePhase(phases) ? kVL : Same(phases, kLFW) ? kVLFW : phases;
}

// The procedure bases other than "Procedure" that a configuration offers, each taking its own
// pair of given quantities.
std::vector<const char*> ProcedureBasesFor(const char* phases) {
    if (SinglePhase(phases) || Same(phases, kLFW)) return {};
    return {"ProcedurePH", "ProcedurePV", "ProcedureTV"};
}

} // namespace

std::vector<double> Temperatures(const System& system, const char* phases) {
    std::vector<double> b = Boundaries(system, WithVapour(phases));
    if (b.empty()) b = {25.0};
    const double lo = std::max(kLowest, std::min(b.front() - 30.0, 20.0));
    const double hi = std::max(b.back() + 60.0, 30.0);
    std::vector<double> t;
    for (double x = std::floor(lo); x <= hi; x += kStep) t.push_back(x);
    for (double boundary : b)
        for (double x = -kNear; x <= kNear + 1e-9; x += kFineStep)
            if (boundary + x >= kLowest) t.push_back(std::round((boundary + x) * 1e3) / 1e3);
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    return t;
}

std::vector<double> Sample(const std::vector<double>& all, size_t count, size_t offset) {
    if (all.size() <= count) return all;
    std::vector<double> taken;
    const double stride = static_cast<double>(all.size()) / static_cast<double>(count);
    for (size_t k = 0; k < count; ++k) {
        const size_t at =
            (static_cast<size_t>(k * stride) + offset % static_cast<size_t>(stride)) % all.size();
        taken.push_back(all[at]);
    }
    return taken;
}

// Each fifth of the points moved, moved in composition or with the sensor, and each tenth
// re-solved as it stands.
Path PathOf(size_t n) {
    return n % 5 == 2    ? Path::kMoved
           : n % 5 == 3  ? Path::kMovedComposition
           : n % 5 == 4  ? Path::kSensor
           : n % 10 == 1 ? Path::kReSolved
                         : Path::kFresh;
}

namespace {

// The tolerances of the k-th point on a basis: the solve's loose, the default and tight in turn,
// and on "SmoothEquation" the smooth rows' from nearly exact through the default to a hundred
// times it, and 0, its lower bound, where the rows are the exact complementarity itself. The
// smoothing moves on every third point, so that each meets each solve tolerance.
double ToleranceOf(size_t k) {
    static constexpr double kTolerances[] = {1e-6, kDefaultTolerance, kTightTolerance};
    return kTolerances[k % 3];
}

double SmoothingOf(size_t k) {
    static constexpr double kSmoothings[] = {1e-10, 1e-8, kDefaultSmoothing, 1e-4, 0.0};
    return kSmoothings[(k / 3) % 5];
}

// Appends the point of these values, its feed given on `composition`, its path and tolerances
// rotating with the points before it (the tolerances with those on its basis).
void Append(std::vector<Point>& points, const System& system, const char* phases, const char* basis,
            Given given, double value, double t, const char* composition) {
    const size_t k = static_cast<size_t>(std::count_if(
        points.begin(), points.end(), [&](const Point& p) { return Same(p.basis, basis); }));
    const double smoothing = Same(basis, "SmoothEquation") ? SmoothingOf(k) : kDefaultSmoothing;
    points.push_back({&system, phases, basis, given, value, t, PathOf(points.size()), smoothing,
                      ToleranceOf(k), composition});
}

} // namespace

std::vector<Point> PointsOf(const System& system, bool slice) {
    std::vector<Point> points;
    // The composition bases rotate through the points of each configuration, flash basis and
    // given quantity, from a place of their own for each system and configuration, so that each
    // meets every configuration, flash basis and given quantity.
    const size_t ordinal = static_cast<size_t>(&system - Systems().data());
    std::map<std::tuple<const char*, const char*, Given>, size_t> rotation;
    const auto point = [&](const char* phases, const char* basis, Given given, double value,
                           double t) {
        const size_t place = static_cast<size_t>(
            std::find(system.phases.begin(), system.phases.end(), phases) - system.phases.begin());
        const auto at = rotation.try_emplace({phases, basis, given}, 3 * (ordinal + place)).first;
        const std::vector<const char*>& compositions = CompositionBases();
        Append(points, system, phases, basis, given, value, t,
               compositions[at->second++ % compositions.size()]);
    };
    size_t offset = 0;
    for (const char* phases : system.phases) {
        const std::vector<double> temperatures = Temperatures(system, phases);
        const auto add = [&](Given given, double value, double t) {
            for (const char* basis : BasesFor(phases, given)) point(phases, basis, given, value, t);
        };
        for (double t : Sample(temperatures, kTemperaturePoints, offset++))
            add(Given::kTemperature, t, t);
        for (double vf : {0.0, 0.5, 1.0}) {
            add(Given::kVapourFraction, vf, std::nan(""));
            add(Given::kMassVapourFraction, vf, std::nan(""));
        }
        for (double t : Sample(temperatures, kEnthalpyPoints, 3 * offset++)) {
            std::string why;
            if (const std::optional<Reference> r =
                    ReferenceOf(system, phases, Given::kTemperature, t, why))
                add(Given::kEnthalpy, r->h, t);
        }
    }
    // A vapour fraction of 0.2, molar and by mass, on each configuration: of a light gas that
    // hardly dissolves, a state below the models' lower bound on T. Taken last, so that the paths
    // of the points above stay as they were.
    for (const char* phases : system.phases)
        for (Given given : {Given::kVapourFraction, Given::kMassVapourFraction})
            for (const char* basis : BasesFor(phases, given))
                point(phases, basis, given, 0.2, std::nan(""));
    // An enthalpy where a phase is absent (those of the coldest and the hottest temperatures) on
    // "ProcedurePH", reached from a state of two phases: the flash by enthalpy gives the absent
    // phase's fraction as 0, where its factor's complementarity row holds for any factor.
    if (std::any_of(system.phases.begin(), system.phases.end(),
                    [](const char* phases) { return Same(phases, kVL); })) {
        const std::vector<double> temperatures = Temperatures(system, kVL);
        for (double t : {temperatures.front(), temperatures.back()}) {
            std::string why;
            const std::optional<Reference> r =
                ReferenceOf(system, kVL, Given::kTemperature, t, why);
            if (!r) continue;
            for (Path path : {Path::kFromSplit, Path::kFromSplitWithSensor})
                points.push_back({&system, kVL, "ProcedurePH", Given::kEnthalpy, r->h, t, path,
                                  kDefaultSmoothing, kDefaultTolerance});
        }
    }
    // Each procedure basis the configuration offers, given what its procedure does not take:
    // the quantity it takes in place of the temperature is then the model's own unknown, found by
    // the rows. A few points of each, fresh from the defaults (each third of them then re-solved
    // as it stands), taken last for the same reason.
    for (const char* phases : system.phases) {
        const std::vector<double> temperatures = Temperatures(system, phases);
        for (const char* basis : ProcedureBasesFor(phases)) {
            size_t crossed = 0;
            const auto cross = [&](Given given, double value, double t) {
                const std::vector<const char*> own = BasesFor(phases, given);
                const Path path = crossed++ % 3 == 1 ? Path::kReSolved : Path::kFresh;
                if (std::none_of(own.begin(), own.end(),
                                 [&](const char* b) { return Same(b, basis); }))
                    points.push_back({&system, phases, basis, given, value, t, path,
                                      kDefaultSmoothing, kDefaultTolerance});
            };
            for (double t : Sample(temperatures, kCrossTemperaturePoints, offset++))
                cross(Given::kTemperature, t, t);
            for (double vf : {0.0, 0.5, 1.0}) cross(Given::kVapourFraction, vf, std::nan(""));
            cross(Given::kMassVapourFraction, 0.5, std::nan(""));
            for (double t : Sample(temperatures, kCrossEnthalpyPoints, 3 * offset++)) {
                std::string why;
                if (const std::optional<Reference> r =
                        ReferenceOf(system, phases, Given::kTemperature, t, why))
                    cross(Given::kEnthalpy, r->h, t);
            }
        }
    }
    // A bubble and a dew point of a feed that forms two liquids, re-solved from a vapour fraction
    // of 0.5 at the tightest solve tolerance on each procedure basis given it: the liquid last to
    // form or cease holds a trace whose K-value is large, whose row stands at its rounding.
    const auto has = [&](const char* phases) {
        return std::any_of(system.phases.begin(), system.phases.end(),
                           [&](const char* p) { return Same(p, phases); });
    };
    if (has(kVL) && (has(kVLL) || has(kVLFW)))
        for (const char* basis : {"Procedure", "ProcedurePV"})
            for (double vf : {0.0, 1.0})
                points.push_back({&system, kVL, basis, Given::kVapourFraction, vf, std::nan(""),
                                  Path::kMoved, kDefaultSmoothing, kTightTolerance});
    if (!slice) return points;
    std::vector<Point> every10th;
    for (size_t k = 0; k < points.size(); k += 10) every10th.push_back(points[k]);
    return every10th;
}

std::string LowerCase(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const std::vector<KnownClass>& KnownClasses() {
    static const std::vector<KnownClass> kKnown;
    return kKnown;
}

const KnownClass* KnownClassOf(const Point& point, const std::string& detail,
                               const std::vector<KnownClass>& classes) {
    for (const KnownClass& k : classes) {
        if (k.system && !Same(k.system, point.system->name)) continue;
        if (k.phases && !Same(k.phases, point.phases)) continue;
        if (k.basis && !Same(k.basis, point.basis)) continue;
        if (k.given >= 0 && k.given != static_cast<int>(point.given)) continue;
        if (k.path >= 0 && k.path != static_cast<int>(point.path)) continue;
        if (k.detail && detail.find(k.detail) == std::string::npos) continue;
        if (k.from <= k.to && !(point.temperature >= k.from && point.temperature <= k.to)) continue;
        if (k.smoothing >= 0.0 && k.smoothing != point.smoothing) continue;
        if (k.tolerance >= 0.0 && k.tolerance != point.tolerance) continue;
        return &k;
    }
    return nullptr;
}

std::vector<const System*> SystemsOfGroup(const std::vector<System>& systems,
                                          const std::vector<size_t>& groups, size_t group) {
    std::vector<const System*> of;
    for (size_t k = 0; k < systems.size() && k < groups.size(); ++k)
        if (groups[k] == group) of.push_back(&systems[k]);
    return of;
}

std::vector<const KnownClass*> KnownClassesOf(const System& system,
                                              const std::vector<KnownClass>& classes) {
    std::vector<const KnownClass*> of;
    for (const KnownClass& k : classes)
        if (!k.system || Same(k.system, system.name)) of.push_back(&k);
    return of;
}

std::string Row(const KnownClass& k) {
    const auto orAny = [](const char* field) { return std::string(field ? field : "any"); };
    char tolerances[96] = "";
    if (k.smoothing >= 0.0)
        std::snprintf(tolerances, sizeof tolerances, ", smoothing %g", k.smoothing);
    if (k.tolerance >= 0.0)
        std::snprintf(tolerances + std::strlen(tolerances),
                      sizeof tolerances - std::strlen(tolerances), ", solve tolerance %g",
                      k.tolerance);
    return orAny(k.system) + ", " + orAny(k.phases) + ", " + orAny(k.basis) + ", " +
           (k.given >= 0 ? GivenName(static_cast<Given>(k.given)) : "any") + " given, " +
           (k.path >= 0 ? PathName(static_cast<Path>(k.path)) : "any path") + tolerances + ": " +
           k.cause;
}

} // namespace phase_space
