// A constant from the package's Gibbs energies of formation, which hold at 1 bar, met with
// activities over the reference pressure P_REF (1.01325 bar): CO2 + 3 H2 =
// CH3OH + H2O in the ideal-gas vapour at 250 C, held at its equilibrium (its rate fixed at 0) by
// the methanol it is given, the other fractions fixed. One standard state gives the hand
// solution z(METHANOL) = K z(CO2) z(H2)^3 (P / 1 bar)^2 / z(WATER), at any pressure. The laws
// whose reverse constant follows from the equilibrium constant reach it so on every basis that
// compares the constant with concentrations, and on the activities of a liquid.
#include "props/phase_properties.h"
#include "reaction_equilibria.h"
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kinsheet;

// The configuration of `reaction` in `phase` under the driving-force law `law` ("PowerLaw",
// "LHHW" or "GLHHW"), reversible, its reverse constant from the equilibrium constant from the
// Gibbs energies, on the concentration basis `basis`: the configuration's concentration type's,
// the reaction's (and the generalised-LHHW subclass's), partial pressures in bar. The LHHW laws
// adsorb `adsorbed` (a power 1.5 of the first, 0.5 of the second) in one term, which scales the
// rate but not where it vanishes.
std::vector<Setting> LawOnBasis(const std::string& law, const std::string& basis,
                                const Coefficients& reaction = kMethanolSynthesis,
                                const std::string& phase = "Vapor",
                                const std::vector<std::string>& adsorbed = {"METHANOL", "WATER"}) {
    std::vector<Setting> settings = ConfigurationOf(law, reaction, phase);
    for (Setting& setting : settings)
        if (setting.path == "CFG.ACTIVECONCTYPE.1,2") setting = Text(setting.path, basis);
    settings.push_back(Text("CFG.RXNPARAM.R1.CBASIS", basis));
    settings.push_back(Text("CFG.RXNPARAM.R1.PRESUNIT", "bar"));
    settings.push_back(Text("CFG.RXNPARAM.R1.REVERSIBLE", "Yes"));
    settings.push_back(Text("CFG.RXNPARAM.R1.KEQMETHOD", "Rigorous"));
    if (law == "PowerLaw") return settings;
    const std::string terms = law == "LHHW" ? "CFG.RXNPARAM.R1.LHHW.1." : "CFG.CLSPARAM.1.GLHHW.1.";
    if (law == "GLHHW") {
        settings.push_back(Text(terms + "PHASE", phase));
        settings.push_back(Text(terms + "CBASIS", basis));
        settings.push_back(Text(terms + "PRESUNIT", "bar"));
    }
    settings.push_back(Number(terms + "NADSTERM", 1));
    settings.push_back(Names(terms + "ADSPARAM.1.ACTIVECOMPS", adsorbed));
    settings.push_back(Number(terms + "KADSCOEF.1,1", 0.5));
    settings.push_back(Number(terms + "KADSCOEF.1,2", 100.0));
    settings.push_back(Number(terms + "ADSPARAM.1.EXPONENT." + adsorbed[0], 1.5));
    settings.push_back(Number(terms + "ADSPARAM.1.EXPONENT." + adsorbed[1], 0.5));
    settings.push_back(Number(terms + "ADS_POWER", 2.0));
    return settings;
}

// The laws that compare the constant with activities: the equilibrium law, with its own
// activities, and a reversible power law on the concentration model's "Activity" basis, its
// reverse constant from the equilibrium constant. At 1 bar the equilibrium fraction lies five
// decades below the start.
struct ActivityLaw {
    const char* name;
    std::function<std::vector<Setting>()> settings;
};

TEST(EquilibriumStandardState, MethanolSynthesisAtEachPressure) {
    const ActivityLaw laws[] = {
        {"equilibrium law",
         [] {
             std::vector<Setting> settings = ConfigurationOf("Equil", kMethanolSynthesis);
             settings.push_back(Text("CFG.RXNPARAM.R1.KEQMETHOD", "Rigorous"));
             return settings;
         }},
        {"reversible power law on activities", [] { return LawOnBasis("PowerLaw", "Activity"); }},
    };
    for (const ActivityLaw& law : laws)
        for (double bar : {1.0, 10.0, 50.0}) {
            SCOPED_TRACE(law.name);
            SCOPED_TRACE(bar);
            ReactionSheet s(MethanolSynthesisComponents());
            s.Make(law.settings());
            s.AddEntry("UVORXNRATE");
            FixState(
                s,
                {{"CARBON-DIOXIDE", 0.2}, {"HYDROGEN", 0.6}, {"METHANOL", 0.15}, {"WATER", 0.05}});
            s.Make({Number("E.T", 250.0), Number("E.P", bar)});
            if (!SolveForMethanolAtEquilibrium(s)) continue;
            const double z = std::exp(GibbsLnK(kMethanolSynthesis, 250.0)) * 0.2 *
                             std::pow(0.6, 3) * bar * bar / 0.05;
            EXPECT_NEAR(Value(s, "E.Z.METHANOL"), z, 1e-8 * z);
        }
}

const char* const kDrivingForceLaws[] = {"PowerLaw", "LHHW", "GLHHW"};

// A concentration basis on which the driving-force laws meet the constant from the Gibbs energies,
// with concentrations c_i = y_i f: with a change in moles of -2 the synthesis holds where
// y_M y_W / (y_C y_H^3) = K f^2. Activities over P_REF meet the constant on their own standard
// state, K (1 bar / P_REF)^-2, and so hold where partial pressures in bar do: f = P / 1 bar. Mole
// fractions and molarities take the constant as given: f = 1, and f = the routine's molar
// density of the ideal gas.
struct ConcentrationBasis {
    const char* name;
    std::function<double(double celsius, double bar)> lnFactor;
};

// Each driving-force law on each such basis, from the library's defaults, holding the synthesis at
// the equilibrium of a stoichiometric feed by the methanol it is given: in a few Newton steps,
// without the blocks, at the hand-worked fraction. On activities the law's concentrations stand
// at P / P_REF times the fractions, each found down a chain of rows (the fugacity coefficient,
// the activity, the law's concentration, its power, the driving force) before the rate row finds
// the methanol's at the chain's other end.
TEST(EquilibriumStandardState, DrivingForceLawsReachTheSynthesisEquilibriumOnEachBasis) {
    const auto bar = [](double, double p) { return std::log(p); };
    const ConcentrationBasis bases[] = {
        {"Activity", bar},
        {"Partial pressure", bar},
        {"Mole fraction", [](double, double) { return 0.0; }},
        {"Molarity",
         [](double celsius, double p) {
             const std::vector<double> feed = {0.25, 0.75, 0.0, 0.0};
             return std::log(props::vapour_molar_density(PackageSet(MethanolSynthesisComponents()),
                                                         celsius, p, feed)
                                 .value);
         }},
    };
    for (const char* law : kDrivingForceLaws)
        for (const ConcentrationBasis& basis : bases)
            for (const double celsius : {150.0, 250.0})
                for (const double p : {1.0, 10.0, 50.0}) {
                    SCOPED_TRACE(std::string(law) + " on " + basis.name + ", " +
                                 std::to_string(celsius) + " C, " + std::to_string(p) + " bar");
                    const std::vector<double> y = StoichiometricEquilibrium(
                        GibbsLnK(kMethanolSynthesis, celsius) + 2.0 * basis.lnFactor(celsius, p));
                    ReactionSheet s(MethanolSynthesisComponents());
                    s.Make(LawOnBasis(law, basis.name));
                    s.AddEntry("UVORXNRATE");
                    FixState(s, {{"CARBON-DIOXIDE", y[0]}, {"HYDROGEN", y[1]}, {"WATER", y[3]}});
                    s.Make({Number("E.T", celsius), Number("E.P", p)});
                    if (!SolveForMethanolAtEquilibrium(s)) continue;
                    EXPECT_NEAR(Value(s, "E.Z.METHANOL"), y[2], 1e-8 * y[2]);
                }
}

// R1, 2 METHANOL = ETHANOL + WATER, in the liquid on its activities x_i phi_i P / P_REF, the
// liquid's fugacity coefficients the routine's (gamma Psat / P, gamma of the composition itself):
// each driving-force law holds it by the methanol it is given, ethanol and water fixed at 0.5 and
// 0.2, where x_E phi_E x_W phi_W / (x_M phi_M)^2 = K, found with the routine called directly. The
// methanol stands in both driving forces; the LHHW laws adsorb ethanol and water.
TEST(EquilibriumStandardState, DrivingForceLawsReachALiquidsEquilibriumOnItsActivities) {
    for (const char* law : kDrivingForceLaws)
        for (const double celsius : {60.0, 100.0})
            for (const double p : {1.0, 10.0, 50.0}) {
                SCOPED_TRACE(std::string(law) + ", " + std::to_string(celsius) + " C, " +
                             std::to_string(p) + " bar");
                const double lnK = GibbsLnK(kMethanolCoupling, celsius);
                const auto excess = [&](double lnMethanol) {
                    const std::vector<double> x = {0.2, std::exp(lnMethanol), 0.5}; // kComponents
                    const std::vector<double> lnPhi = props::liquid_ln_fugacity_coefficients(
                                                          PackageSet(kComponents), celsius, p, x)
                                                          .value;
                    return lnK - (std::log(x[2]) + lnPhi[2] + std::log(x[0]) + lnPhi[0] -
                                  2.0 * (lnMethanol + lnPhi[1]));
                };
                const double z = std::exp(RisingRoot(excess, std::log(1e-20), 0.0));
                ReactionSheet s;
                s.Make(
                    LawOnBasis(law, "Activity", kMethanolCoupling, "Liquid", {"ETHANOL", "WATER"}));
                s.AddEntry("UVORXNRATE", "Liquid");
                FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
                s.Make({Number("E.T", celsius), Number("E.P", p)});
                if (!SolveForMethanolAtEquilibrium(s)) continue;
                EXPECT_NEAR(Value(s, "E.Z.METHANOL"), z, 1e-8 * z);
            }
}

} // namespace
