#include "sweep/phase_space_water.h"

#include "support/phase_space_reference.h"

#include "props/component_data.h"
#include "props/component_set.h"
#include "props/liquid_split.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace phase_space {
namespace {

constexpr const char* kWaterPhases[] = {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"};
// The grid's water fractions and pressures; beside it, water lean in the feed at each pressure
// and the grid's leanest and richest at a higher pressure, each given the temperatures within
// its phase bands alone (and their enthalpies) and every vapour fraction.
constexpr double kWaterFractions[] = {0.5, 0.8, 0.9, 0.95};
constexpr double kWaterPressures[] = {1.0, 3.0, 10.0};
constexpr double kLeanWater = 0.1, kHighPressure = 30.0;
constexpr double kHighPressureFractions[] = {0.5, 0.9};
constexpr double kWaterVapourFractions[] = {0.0, 1e-4, 0.5, 0.9, 1.0};
// The temperatures given beside each phase boundary, and beyond the first and the last.
constexpr double kBesideBoundary[] = {-0.1, -1e-3, 1e-3, 0.1};
constexpr double kBeyondBoundaries = 10.0;
// The temperature at which a hydrocarbon's liquid with water is tested for a second liquid.
constexpr double kSplitTemperature = 25.0;
// The sanitized build runs every this many points of each system, by index: its points cost some
// 0.2 s each, mostly fresh builds, where the full run's moves cost some 5 ms.
constexpr size_t kWaterSliceEvery = 60;

// The mixtures of hydrocarbons beside water, each with its shares of the dry feed.
struct Mixture {
    std::vector<std::string> components;
    std::vector<double> shares;
};
const Mixture kMixtures[] = {
    {{"BENZENE", "TOLUENE"}, {0.5, 0.5}},
    {{"N-PENTANE", "BENZENE"}, {0.2, 0.8}},
    {{"N-HEXANE", "N-HEPTANE"}, {0.5, 0.5}},
};

// A hydrocarbon: one of its names is a formula of carbon and hydrogen alone (C6H6, C7H16).
bool Hydrocarbon(const props::ComponentData& c) {
    return std::any_of(c.aliases.begin(), c.aliases.end(), [](std::string_view a) {
        const auto element = [&](char symbol, size_t& at) {
            if (at >= a.size() || a[at] != symbol) return false;
            for (++at; at < a.size() && std::isdigit(static_cast<unsigned char>(a[at]));) ++at;
            return true;
        };
        size_t at = 0;
        return element('C', at) && element('H', at) && at == a.size();
    });
}

// Whether the routine splits an even liquid of water and `name` into two liquids.
bool SplitsFromWater(std::string_view name) {
    const std::vector<std::string_view> names{name, "WATER"};
    const props::ComponentSet set = *props::ComponentSet::resolve(names);
    const std::vector<double> even{0.5, 0.5};
    return props::flash::unstable_liquid(set, kSplitTemperature, even).has_value();
}

// The systems with the names they are known by, built together so that each name outlives them:
// each organic part (a hydrocarbon that splits from water, then each mixture) beside water at
// each water fraction and pressure, grouped by organic part and pressure.
struct WaterPairs {
    std::vector<Mixture> organics;
    std::vector<std::string> names, groupNames;
    std::vector<size_t> group;
    std::vector<bool> inGrid;
    std::vector<System> systems;

    WaterPairs() {
        for (const props::ComponentData& c : props::component_table())
            if (Hydrocarbon(c) && SplitsFromWater(c.name))
                organics.push_back({{std::string(c.name)}, {1.0}});
        organics.insert(organics.end(), std::begin(kMixtures), std::end(kMixtures));
        std::vector<std::vector<std::string>> components;
        std::vector<std::vector<double>> fractions;
        std::vector<double> pressures;
        for (const Mixture& m : organics) {
            std::string parts;
            for (const std::string& c : m.components) parts += LowerCase(c) + "/";
            const auto add = [&](double zw, double p, bool grid) {
                std::vector<double> z;
                std::string shares;
                for (double share : m.shares) {
                    z.push_back(share * (1.0 - zw));
                    shares += Figure(z.back()) + "/";
                }
                z.push_back(zw);
                std::vector<std::string> named = m.components;
                named.emplace_back("WATER");
                names.push_back(parts + "water " + shares + Figure(zw) + " at " + Figure(p) +
                                " bar");
                components.push_back(named);
                fractions.push_back(z);
                pressures.push_back(p);
                group.push_back(groupNames.size() - 1);
                inGrid.push_back(grid);
            };
            for (double p : kWaterPressures) {
                groupNames.push_back("water with " + parts.substr(0, parts.size() - 1) + " at " +
                                     Figure(p) + " bar");
                for (double zw : kWaterFractions) add(zw, p, true);
                add(kLeanWater, p, false);
            }
            groupNames.push_back("water with " + parts.substr(0, parts.size() - 1) + " at " +
                                 Figure(kHighPressure) + " bar");
            for (double zw : {kLeanWater, kHighPressureFractions[0], kHighPressureFractions[1]})
                add(zw, kHighPressure, false);
        }
        for (size_t k = 0; k < names.size(); ++k)
            systems.push_back({names[k].c_str(),
                               components[k],
                               fractions[k],
                               pressures[k],
                               {std::begin(kWaterPhases), std::end(kWaterPhases)}});
    }

    static std::string Figure(double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", x);
        return text;
    }
};

const WaterPairs& TheWaterPairs() {
    static const WaterPairs kPairs;
    return kPairs;
}

size_t OrdinalOf(const System& system) {
    return static_cast<size_t>(&system - WaterSystems().data());
}

// Every k-th of `points` by index, the first at a place set by `k`, where `slice`.
template <class T> std::vector<T> SlicedAt(std::vector<T> points, bool slice, size_t k) {
    if (!slice) return points;
    std::vector<T> kept;
    for (size_t n = 0; n < points.size(); ++n)
        if ((k + n) % kWaterSliceEvery == 0) kept.push_back(points[n]);
    return kept;
}

} // namespace

const std::vector<System>& WaterSystems() {
    return TheWaterPairs().systems;
}

std::vector<std::string> WaterHydrocarbons() {
    std::vector<std::string> names;
    for (const Mixture& m : TheWaterPairs().organics)
        if (m.components.size() == 1) names.push_back(m.components.front());
    return names;
}

size_t WaterGroupCount() {
    return TheWaterPairs().groupNames.size();
}

std::vector<const System*> WaterGroup(size_t group) {
    return SystemsOfGroup(TheWaterPairs().systems, TheWaterPairs().group, group);
}

std::string WaterGroupName(size_t group) {
    return TheWaterPairs().groupNames[group];
}

std::vector<double> WaterTemperatures(const System& system, const char* phases) {
    const std::vector<double> b = Boundaries(system, phases);
    if (b.empty()) return {};
    std::vector<double> t = {b.front() - kBeyondBoundaries, b.back() + kBeyondBoundaries};
    for (size_t k = 0; k < b.size(); ++k) {
        for (double beside : kBesideBoundary) t.push_back(b[k] + beside);
        if (k + 1 < b.size()) t.push_back(0.5 * (b[k] + b[k + 1]));
    }
    std::sort(t.begin(), t.end());
    return t;
}

std::vector<std::vector<Point>> WaterChainsOf(const System& system, bool slice) {
    // Each value in turn on each of `bases`, the first of each chain fresh, the others moved
    // there.
    std::vector<std::vector<Point>> chains;
    const auto chain = [&](const char* phases, Given given, const std::vector<double>& values,
                           const std::vector<double>& temperatures,
                           const std::vector<const char*>& bases) {
        for (const char* basis : bases) {
            std::vector<Point>& c = chains.emplace_back();
            for (size_t k = 0; k < values.size(); ++k)
                c.push_back({&system, phases, basis, given, values[k], temperatures[k],
                             k == 0 ? Path::kFresh : Path::kMoved, kDefaultSmoothing,
                             kDefaultTolerance});
        }
    };
    // The grid's systems take every basis; beside it, a system takes one, turning one place
    // further at each given quantity and system, so that each meets each basis over the systems,
    // and one temperature within its bands, and the enthalpy there.
    const bool inGrid = TheWaterPairs().inGrid[OrdinalOf(system)];
    size_t turn = OrdinalOf(system);
    const auto bases = [&](const char* phases, Given given) {
        const std::vector<const char*> all = BasesFor(phases, given);
        return inGrid ? all : std::vector<const char*>{all[turn++ % all.size()]};
    };
    for (const char* phases : system.phases) {
        std::vector<double> t = WaterTemperatures(system, phases);
        if (!inGrid && !t.empty()) {
            const std::vector<double> b = Boundaries(system, phases);
            t = {b.size() > 1 ? 0.5 * (b[0] + b[1]) : b[0] - kBeyondBoundaries};
        }
        chain(phases, Given::kTemperature, t, t, bases(phases, Given::kTemperature));
        std::vector<double> vf(std::begin(kWaterVapourFractions), std::end(kWaterVapourFractions));
        chain(phases, Given::kVapourFraction, vf, std::vector<double>(vf.size(), std::nan("")),
              bases(phases, Given::kVapourFraction));
        // The vapour fraction of the dry feed's share (the organic components' fraction), where
        // the vapour holds all but a trace of them beside liquid water and the organic liquid is
        // at the point of vanishing, on every basis.
        const double dry = 1.0 - system.z.back();
        if (std::find(vf.begin(), vf.end(), dry) == vf.end())
            chain(phases, Given::kVapourFraction, {dry}, {std::nan("")},
                  BasesFor(phases, Given::kVapourFraction));
        std::vector<double> h, at;
        for (double x : t) {
            std::string why;
            if (const std::optional<Reference> r =
                    ReferenceOf(system, phases, Given::kTemperature, x, why)) {
                h.push_back(r->h);
                at.push_back(x);
            }
        }
        chain(phases, Given::kEnthalpy, h, at, bases(phases, Given::kEnthalpy));
    }
    if (!slice) return chains;
    // Every k-th point of the system by index, each chain's kept points a chain of their own.
    std::vector<std::vector<Point>> kept;
    size_t n = OrdinalOf(system);
    for (const std::vector<Point>& c : chains) {
        std::vector<Point> every;
        for (const Point& p : c)
            if (n++ % kWaterSliceEvery == 0) every.push_back(p);
        if (every.empty()) continue;
        every.front().path = Path::kFresh;
        kept.push_back(every);
    }
    return kept;
}

std::vector<LonePoint> WaterLonePointsOf(const System& system, bool slice) {
    const size_t k = OrdinalOf(system);
    std::vector<LonePoint> points;
    for (const LoneModel& m : LoneModels()) {
        if (std::none_of(system.phases.begin(), system.phases.end(),
                         [&](const char* p) { return std::string_view(p) == m.phases; }))
            continue;
        // One vapour fraction and basis per model and system, turning through each pair of them
        // over the systems; given at the temperature of the routine's state at the system's
        // pressure, the pressure found is the system's.
        const size_t n = 2 * k + points.size();
        const double vf = kWaterVapourFractions[n % std::size(kWaterVapourFractions)];
        const std::vector<const char*> bases =
            BasesFor(m.phases, Given::kTemperatureVapourFraction);
        const char* basis = bases[n / std::size(kWaterVapourFractions) % bases.size()];
        std::string why;
        const std::optional<Reference> r =
            ReferenceOf(system, m.phases, Given::kVapourFraction, vf, why);
        if (!r) continue;
        Point point{&system,
                    m.phases,
                    basis,
                    Given::kTemperatureVapourFraction,
                    vf,
                    r->t,
                    LonePathOf(n),
                    kDefaultSmoothing,
                    kDefaultTolerance};
        if (point.path != Path::kFresh && !HasStateBefore(point)) point.path = Path::kFresh;
        points.push_back({point, n / 2 % 2 ? m.withEntropy : m.plain});
    }
    return SlicedAt(points, slice, k);
}

} // namespace phase_space
