#include "sweep/phase_space_feed.h"

#include "props/component_set.h"
#include "props/pure_component.h"

#include <cstring>
#include <string_view>

namespace phase_space {
namespace {

// What one kmol of a component is on a basis: its moles, its mass or its standard liquid volume.
enum class Measure { kMoles, kMass, kStdVolume };

// A basis, the array it reads and what each element is of its measure: the component's share,
// its flow in the feed's flow, or its amount in a cubic metre of the state.
struct BasisRow {
    const char* basis;
    const char* array;
    Measure measure;
    enum { kFraction, kFlow, kConcentration } scale;
};

const BasisRow kRows[] = {
    {"Mole-Frac", "ZR", Measure::kMoles, BasisRow::kFraction},
    {"Mass-Frac", "ZMR", Measure::kMass, BasisRow::kFraction},
    {"StdVol-Frac", "ZVLSTDR", Measure::kStdVolume, BasisRow::kFraction},
    {"Mole-Flow", "FCR", Measure::kMoles, BasisRow::kFlow},
    {"Mass-Flow", "FMCR", Measure::kMass, BasisRow::kFlow},
    {"StdVol-Flow", "FVLSTDCR", Measure::kStdVolume, BasisRow::kFlow},
    {"Mole-Conc", "C", Measure::kMoles, BasisRow::kConcentration},
    {"Mass-Conc", "CM", Measure::kMass, BasisRow::kConcentration},
};

const BasisRow& RowOf(const char* basis) {
    for (const BasisRow& r : kRows)
        if (std::strcmp(r.basis, basis) == 0) return r;
    return kRows[0];
}

} // namespace

const std::vector<const char*>& CompositionBases() {
    static const std::vector<const char*> kBases = [] {
        std::vector<const char*> b;
        for (const BasisRow& r : kRows) b.push_back(r.basis);
        return b;
    }();
    return kBases;
}

bool ByConcentration(const char* basis) {
    return RowOf(basis).scale == BasisRow::kConcentration;
}

Feed FeedOn(const System& system, const char* basis, const std::vector<double>& z, double flow,
            double rho) {
    const std::vector<std::string_view> names(system.components.begin(), system.components.end());
    const props::ComponentSet set = *props::ComponentSet::resolve(names);
    const BasisRow& row = RowOf(basis);
    Feed feed{row.array, {}};
    double total = 0.0; // of the measure, per kmol of the feed
    for (size_t i = 0; i < z.size(); ++i) {
        const double per = row.measure == Measure::kMass ? set[i].mw
                           : row.measure == Measure::kStdVolume
                               ? props::standard_liquid_volume(set[i])
                               : 1.0;
        total += feed.values.emplace_back(z[i] * per);
    }
    const double scale = row.scale == BasisRow::kFraction ? 1.0 / total
                         : row.scale == BasisRow::kFlow   ? flow
                                                          : rho;
    for (double& v : feed.values) v *= scale;
    return feed;
}

} // namespace phase_space
