#include "sweep/phase_space_pairs.h"

#include "support/phase_space_reference.h"

#include "props/component_data.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace phase_space {
namespace {

constexpr const char* kPairPhases = "Vapor-Liquid";

// The pressures the pairs take in turn (bar): below, at and well above the atmosphere's, where
// the light gases' pairs lie above their critical region.
constexpr double kPairPressures[] = {0.1, 1.0, 10.0, 30.0};

// The points each pair takes: temperatures, vapour fractions (one molar, one by mass) and
// enthalpies, each sampled across the pair's own phase boundaries, at the library's tolerances.
constexpr size_t kPairTemperatures = 5, kPairEnthalpies = 3;
constexpr double kMolarFractions[] = {0.0, 0.5, 1.0, 0.2};
constexpr double kMassFractions[] = {0.5, 1.0, 0.2, 0.0};
// The slice keeps one point of every this many.
constexpr size_t kSliceEvery = 10;

// The pairs with the names they are known by, built together so that each name outlives them.
struct Pairs {
    std::vector<std::string> names;
    std::vector<size_t> first; // the table index of each pair's first component
    std::vector<System> systems;

    Pairs() {
        const auto table = props::component_table();
        std::vector<std::pair<size_t, size_t>> of;
        for (size_t i = 0; i < table.size(); ++i)
            for (size_t j = i + 1; j < table.size(); ++j) of.emplace_back(i, j);
        for (size_t k = 0; k < of.size(); ++k) {
            const auto [i, j] = of[k];
            char p[32];
            std::snprintf(p, sizeof p, " at %g bar", kPairPressures[k % std::size(kPairPressures)]);
            names.push_back(LowerCase(table[i].name) + "/" + LowerCase(table[j].name) + p);
            first.push_back(i);
        }
        for (size_t k = 0; k < of.size(); ++k) {
            const auto [i, j] = of[k];
            systems.push_back({names[k].c_str(),
                               {std::string(table[i].name), std::string(table[j].name)},
                               {0.5, 0.5},
                               kPairPressures[k % std::size(kPairPressures)],
                               {kPairPhases}});
        }
    }
};

const Pairs& ThePairs() {
    static const Pairs kPairs;
    return kPairs;
}

} // namespace

const std::vector<System>& PairSystems() {
    return ThePairs().systems;
}

size_t PairGroupCount() {
    return props::component_table().size() - 1;
}

std::vector<const System*> PairGroup(size_t group) {
    return SystemsOfGroup(ThePairs().systems, ThePairs().first, group);
}

std::string PairGroupName(size_t group) {
    return "the pairs of " + LowerCase(props::component_table()[group].name);
}

std::vector<Point> PairPointsOf(const System& pair, bool slice) {
    const size_t k = static_cast<size_t>(&pair - PairSystems().data());
    std::vector<Point> points;
    size_t n = 0; // the pair's points so far, kept or not
    const auto add = [&](Given given, double value, double t) {
        const std::vector<const char*> bases = BasesFor(kPairPhases, given);
        const size_t at = n++;
        if (slice && (k + at) % kSliceEvery != 0) return;
        points.push_back({&pair, kPairPhases, bases[(k + at) % bases.size()], given, value, t,
                          PathOf(k + at), kDefaultSmoothing, kDefaultTolerance});
    };
    const std::vector<double> temperatures = Temperatures(pair, kPairPhases);
    for (double t : Sample(temperatures, kPairTemperatures, k)) add(Given::kTemperature, t, t);
    // The fractions turn one place further at each turn of the pressures, so that each pressure
    // meets each fraction.
    const size_t turn = k + k / std::size(kPairPressures);
    add(Given::kVapourFraction, kMolarFractions[turn % std::size(kMolarFractions)], std::nan(""));
    add(Given::kMassVapourFraction, kMassFractions[turn % std::size(kMassFractions)], std::nan(""));
    for (double t : Sample(temperatures, kPairEnthalpies, 3 * k + 1)) {
        std::string why;
        if (const std::optional<Reference> r =
                ReferenceOf(pair, kPairPhases, Given::kTemperature, t, why))
            add(Given::kEnthalpy, r->h, t);
    }
    return points;
}

} // namespace phase_space
