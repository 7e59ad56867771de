/*
 * Builds a fixed list of two-component feeds in which one component holds the whole feed, and
 * generates the points they are swept at. The list is made once, on first use, and shared by the
 * functions below. Systems are told apart by their place in it, which sets their group and where a
 * slice starts. The point generator takes a system from elsewhere too, given an ordinal, and works
 * outward from the boundaries found for each configuration, so a configuration without one adds no
 * points.
 */
#include "sweep/phase_space_one_present.h"

#include "support/phase_space_reference.h"
#include "sweep/phase_space_water.h"

#include "props/component_data.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace phase_space {
namespace {

constexpr const char* kOnePresentPhases[] = {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"};
constexpr double kOnePresentPressures[] = {0.3, 1.0, 3.0, 10.0};
constexpr double kOnePresentVapourFractions[] = {0.0, 0.5, 1.0};
// The temperatures given either side of the boiling point (K).
constexpr double kBesideBoiling[] = {0.1, 1.0, 10.0};
constexpr const char* kWaterName = "WATER";
// The sanitized build runs every this many points of each system, by index.
constexpr size_t kOnePresentSliceEvery = 40;

// The systems with the names they are known by, built together so that each name outlives them.
struct OnePresent {
    std::vector<std::string> names, groupNames;
    // The group of each system, index for index with `systems`.
    std::vector<size_t> group;
    std::vector<System> systems;

    OnePresent() {
        // Each pair: the component present and the one at 0.
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const props::ComponentData& c : props::component_table())
            if (std::string_view(c.name) != kWaterName) pairs.emplace_back(kWaterName, c.name);
        for (const std::string& h : WaterHydrocarbons()) pairs.emplace_back(h, kWaterName);
        std::vector<std::vector<std::string>> components;
        std::vector<std::vector<double>> fractions;
        std::vector<double> pressures;
        for (const auto& [present, absent] : pairs)
            for (double p : kOnePresentPressures) {
                char at[32];
                std::snprintf(at, sizeof at, " at %g bar", p);
                // Pushed before the two orders are, so that both take this entry's index as their
                // group: the first pair at 1 bar is group 1 and holds systems 2 and 3.
                groupNames.push_back(LowerCase(present) + " with " + LowerCase(absent) + " at 0" +
                                     at);
                for (bool presentFirst : {true, false}) {
                    names.push_back(
                        presentFirst ? LowerCase(present) + "/" + LowerCase(absent) + " 1/0" + at
                                     : LowerCase(absent) + "/" + LowerCase(present) + " 0/1" + at);
                    components.push_back(presentFirst ? std::vector<std::string>{present, absent}
                                                      : std::vector<std::string>{absent, present});
                    fractions.push_back(presentFirst ? std::vector<double>{1.0, 0.0}
                                                     : std::vector<double>{0.0, 1.0});
                    pressures.push_back(p);
                    group.push_back(groupNames.size() - 1);
                }
            }
        // A second loop, since each system keeps a pointer into its name: a name added later could
        // reallocate `names` and leave the earlier pointers dangling.
        for (size_t k = 0; k < names.size(); ++k)
            systems.push_back({names[k].c_str(),
                               components[k],
                               fractions[k],
                               pressures[k],
                               {std::begin(kOnePresentPhases), std::end(kOnePresentPhases)}});
    }
};

const OnePresent& TheOnePresent() {
    static const OnePresent kOnePresent;
    return kOnePresent;
}

} // namespace

const std::vector<System>& OnePresentSystems() {
    return TheOnePresent().systems;
}

size_t OnePresentGroupCount() {
    return TheOnePresent().groupNames.size();
}

// A group at or past the count matches no system and gives an empty list.
std::vector<const System*> OnePresentGroup(size_t group) {
    return SystemsOfGroup(TheOnePresent().systems, TheOnePresent().group, group);
}

std::string OnePresentGroupName(size_t group) {
    // Not range-checked: `group` must be below OnePresentGroupCount().
    return TheOnePresent().groupNames[group];
}

std::vector<Point> OnePresentPointsOf(const System& system, bool slice) {
    // The ordinal is a distance between addresses, so `system` must be the list's own element; a
    // copy of it would make the subtraction undefined.
    return PointsBesideBoiling(system, static_cast<size_t>(&system - OnePresentSystems().data()),
                               slice ? kOnePresentSliceEvery : 1);
}

// The points keep the address of `system`, which must outlive them.
std::vector<Point> PointsBesideBoiling(const System& system, size_t ordinal, size_t every) {
    std::vector<Point> points;
    const auto add = [&](const char* phases, Given given, double value, double t) {
        for (const char* basis : BasesFor(phases, given)) {
            // Counted over both bases and configurations, so points 2, 5, 8 and so on are
            // re-solved; a point inserted early shifts the paths of those after it.
            const Path path = points.size() % 3 == 2 ? Path::kReSolved : Path::kFresh;
            points.push_back({&system, phases, basis, given, value, t, path, kDefaultSmoothing,
                              kDefaultTolerance});
        }
    };
    for (const char* phases : system.phases) {
        const std::vector<double> b = Boundaries(system, phases);
        if (b.empty()) continue;
        std::vector<double> t;
        // Below the first boundary and above the last: with a single one at 100, this gives 99.9,
        // 99 and 90, then 100.1, 101 and 110.
        for (double d : kBesideBoiling) t.push_back(b.front() - d);
        for (double d : kBesideBoiling) t.push_back(b.back() + d);
        for (double x : t) add(phases, Given::kTemperature, x, x);
        // The temperature is left as NaN, which lies in no range, so a known class limited to a
        // temperature range does not match these points.
        for (double vf : kOnePresentVapourFractions)
            add(phases, Given::kVapourFraction, vf, std::nan(""));
        // The enthalpy of each state above: of each temperature, and of each vapour fraction.
        const auto enthalpy = [&](Given given, double value) {
            std::string why;
            // A state without a reference is passed over. The point takes the reference's
            // temperature, so one derived from a vapour fraction has a number there too.
            if (const std::optional<Reference> r = ReferenceOf(system, phases, given, value, why))
                add(phases, Given::kEnthalpy, r->h, r->t);
        };
        for (double x : t) enthalpy(Given::kTemperature, x);
        for (double vf : kOnePresentVapourFractions) enthalpy(Given::kVapourFraction, vf);
    }
    // Also keeps an `every` of 0 from reaching the modulo below.
    if (every <= 1) return points;
    std::vector<Point> kept;
    // Thinned only now, so that a kept point has the path it has in the full run. The ordinal
    // staggers the systems: at every 40th, system 0 keeps points 0 and 40, system 3 points 37 and
    // 77, as far as they have them.
    for (size_t n = 0; n < points.size(); ++n)
        if ((ordinal + n) % every == 0) kept.push_back(points[n]);
    return kept;
}

} // namespace phase_space
