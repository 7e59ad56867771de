#include "sweep/phase_space_water.h"

#include "sweep/phase_space_reference.h"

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
constexpr double kWaterFractions[] = {0.1, 0.5, 0.9};
constexpr double kWaterPressures[] = {1.0, 3.0, 10.0, 30.0};
constexpr double kWaterVapourFractions[] = {0.0, 0.1, 0.5, 0.9, 1.0};
// The temperatures and enthalpies each configuration takes, sampled across its boundaries.
constexpr size_t kWaterTemperatures = 1, kWaterEnthalpies = 1;
// The temperature at which a hydrocarbon's liquid with water is tested for a second liquid.
constexpr double kSplitTemperature = 25.0;
constexpr size_t kWaterSliceEvery = 10;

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

// The systems with the names they are known by, built together so that each name outlives them.
struct WaterPairs {
    std::vector<std::string> hydrocarbons, names;
    std::vector<size_t> group;
    std::vector<System> systems;

    WaterPairs() {
        for (const props::ComponentData& c : props::component_table())
            if (Hydrocarbon(c) && SplitsFromWater(c.name)) hydrocarbons.emplace_back(c.name);
        for (size_t g = 0; g < hydrocarbons.size(); ++g)
            for (double zw : kWaterFractions)
                for (double p : kWaterPressures) {
                    char text[96];
                    std::snprintf(text, sizeof text, "%s/water %g/%g at %g bar",
                                  LowerCase(hydrocarbons[g]).c_str(), 1.0 - zw, zw, p);
                    names.emplace_back(text);
                    group.push_back(g);
                }
        for (size_t k = 0; k < names.size(); ++k) {
            const double zw =
                kWaterFractions[k / std::size(kWaterPressures) % std::size(kWaterFractions)];
            systems.push_back({names[k].c_str(),
                               {hydrocarbons[group[k]], "WATER"},
                               {1.0 - zw, zw},
                               kWaterPressures[k % std::size(kWaterPressures)],
                               {std::begin(kWaterPhases), std::end(kWaterPhases)}});
        }
    }
};

const WaterPairs& TheWaterPairs() {
    static const WaterPairs kPairs;
    return kPairs;
}

size_t OrdinalOf(const System& system) {
    return static_cast<size_t>(&system - WaterSystems().data());
}

template <class T> std::vector<T> Sliced(std::vector<T> points, bool slice, size_t k) {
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

size_t WaterGroupCount() {
    return TheWaterPairs().hydrocarbons.size();
}

std::vector<const System*> WaterGroup(size_t group) {
    return SystemsOfGroup(TheWaterPairs().systems, TheWaterPairs().group, group);
}

std::string WaterGroupName(size_t group) {
    return "water with " + LowerCase(TheWaterPairs().hydrocarbons[group]);
}

std::vector<Point> WaterPointsOf(const System& system, bool slice) {
    const size_t k = OrdinalOf(system);
    std::vector<Point> points;
    // The bases turn one place further at each point and each system, so that each value given
    // meets each basis over the systems. The vapour fraction of the dry feed's share (the
    // hydrocarbon's fraction), where the vapour holds all but a trace of the hydrocarbon beside
    // liquid water and the organic liquid is at the point of vanishing, is given on every basis.
    size_t turn = k, ordinal = 0;
    for (const char* phases : system.phases) {
        const auto add = [&](Given given, double value, double t, bool everyBasis = false) {
            const std::vector<const char*> bases = BasesFor(phases, given);
            const size_t first = turn++ % bases.size();
            const Path path = PathOf(k + ordinal++);
            for (size_t b = 0; b < (everyBasis ? bases.size() : 1); ++b)
                points.push_back({&system, phases, bases[(first + b) % bases.size()], given, value,
                                  t, path, kDefaultSmoothing, kDefaultTolerance});
        };
        const std::vector<double> temperatures = Temperatures(system, phases);
        for (double t : Sample(temperatures, kWaterTemperatures, k)) add(Given::kTemperature, t, t);
        for (double vf : kWaterVapourFractions)
            add(Given::kVapourFraction, vf, std::nan(""), std::abs(vf - system.z[0]) < 1e-12);
        for (double t : Sample(temperatures, kWaterEnthalpies, 3 * k + 1)) {
            std::string why;
            if (const std::optional<Reference> r =
                    ReferenceOf(system, phases, Given::kTemperature, t, why))
                add(Given::kEnthalpy, r->h, t);
        }
    }
    return Sliced(points, slice, k);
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
    return Sliced(points, slice, k);
}

const std::vector<KnownClass>& WaterKnownClasses() {
    static const std::vector<KnownClass> kKnown;
    return kKnown;
}

} // namespace phase_space
