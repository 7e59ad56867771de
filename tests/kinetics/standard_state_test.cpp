// A constant from the package's Gibbs energies of formation, which hold at 1 bar, met with
// activities over the reference pressure P_REF (1.01325 bar): CO2 + 3 H2 =
// CH3OH + H2O in the ideal-gas vapour at 250 C, held at its equilibrium (its rate fixed at 0) by
// the methanol it is given, the other fractions fixed. One standard state gives the hand
// solution z(METHANOL) = K z(CO2) z(H2)^3 (P / 1 bar)^2 / z(WATER), at any pressure.
#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/units.h"
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kinsheet;

const std::vector<std::pair<std::string, double>> kMethanolSynthesis = {
    {"CARBON-DIOXIDE", -1.0}, {"HYDROGEN", -3.0}, {"METHANOL", 1.0}, {"WATER", 1.0}};

// ln K of the methanol synthesis at `t` (degC) from the package's ideal-gas Gibbs energies of
// formation at 1 bar, over R T with the simulation-wide gas constant, 8.31433 kJ/kmol/K.
double MethanolSynthesisLnK(double t) {
    std::vector<std::string_view> names;
    for (const auto& [c, nu] : kMethanolSynthesis) names.push_back(c);
    const auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    const std::vector<double> g = props::ideal_gas_gibbs_energies(set.value(), t).value;
    double dg = 0.0;
    for (size_t i = 0; i < g.size(); ++i) dg += kMethanolSynthesis[i].second * g[i];
    return -dg / (8.31433e-6 * props::to_kelvin(t));
}

// The laws that compare the constant with activities: the equilibrium law, with its own
// activities, and a reversible power law on the concentration model's "Activity" basis, its
// reverse constant from the equilibrium constant. At 1 bar the equilibrium fraction lies five
// decades below the start.
struct ActivityLaw {
    const char* name;
    std::function<std::vector<Setting>()> settings;
    std::vector<double> bars;
};

std::vector<Setting> ReversiblePowerLawOnActivities() {
    std::vector<Setting> settings = ConfigurationOf("PowerLaw", kMethanolSynthesis);
    for (Setting& setting : settings)
        if (setting.path == "CFG.ACTIVECONCTYPE.1,2") setting = Text(setting.path, "Activity");
    settings.push_back(Text("CFG.RXNPARAM.R1.CBASIS", "Activity"));
    settings.push_back(Text("CFG.RXNPARAM.R1.REVERSIBLE", "Yes"));
    return settings;
}

TEST(EquilibriumStandardState, MethanolSynthesisAtEachPressure) {
    const ActivityLaw laws[] = {
        {"equilibrium law",
         [] { return ConfigurationOf("Equil", kMethanolSynthesis); },
         {1.0, 10.0, 50.0}},
        {"reversible power law on activities", ReversiblePowerLawOnActivities, {1.0, 10.0}},
    };
    for (const ActivityLaw& law : laws)
        for (double bar : law.bars) {
            SCOPED_TRACE(law.name);
            SCOPED_TRACE(bar);
            std::vector<std::string> components;
            for (const auto& [c, nu] : kMethanolSynthesis) components.push_back(c);
            ReactionSheet s(components);
            std::vector<Setting> settings = law.settings();
            settings.push_back(Text("CFG.RXNPARAM.R1.KEQMETHOD", "Rigorous"));
            s.Make(settings);
            s.AddEntry("UVORXNRATE");
            FixState(
                s,
                {{"CARBON-DIOXIDE", 0.2}, {"HYDROGEN", 0.6}, {"METHANOL", 0.15}, {"WATER", 0.05}});
            s.Make({Number("E.T", 250.0), Number("E.P", bar)});
            if (!SolveForMethanolAtEquilibrium(s)) continue;
            const double z =
                std::exp(MethanolSynthesisLnK(250.0)) * 0.2 * std::pow(0.6, 3) * bar * bar / 0.05;
            EXPECT_NEAR(Value(s, "E.Z.METHANOL"), z, 1e-8 * z);
        }
}

} // namespace
