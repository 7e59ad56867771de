// The liquid model with entropy: the liquid model's branches with one entropy call each, all in
// one group, and its values on the driver.
#include "properties/single_phase/props_liq_entr.h"

#include "property_model_fixture.h"
#include "support/engine_checks.h"

#include "props/component_set.h"
#include "props/phase_properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace proptest;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

using LiquidEntropy = Attached<RK_PROPS_LIQ_ENTR>;

// The order is checked name by name, with the five links first. Compared with the plain liquid
// model's list, this one gains S after MW and DSID_ENTR after DSID, so a member registered at
// another place fails here.
TEST(PropsLiqEntr, RegistersItsLinksThenItsMembers) {
    RK_PROPS_LIQ_ENTR l;
    EXPECT_THAT(PropertyNames(l),
                ElementsAre("GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "PROPMODE", "T",
                            "P", "X", "H", "RHO", "MW", "S", "RHOM", "DSID", "DSID_ENTR",
                            "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"));
    EXPECT_TRUE(l.ContainerDerivesFrom("Model PROPS_LIQ_ENTR\t2006.5"));
    // Sharing nearly all its members with the liquid model does not make this model a kind of it:
    // a check for PROPS_LIQUID must answer no.
    EXPECT_FALSE(l.ContainerDerivesFrom("Model PROPS_LIQUID\t2006.5"));
}

const std::vector<std::string> kRigorousEntropy = {"Rig_enth_mol_liq[1]", "Rig_dens_mol_liq[1]",
                                                   "Rig_entr_mol_liq[1]", "Rig_molweight[1]",
                                                   "Rig_dens_mass_liq"};
const std::vector<std::string> kPolymerEntropy = {"RK_Eqn4[1]", "RK_Eqn5[1]", "RK_Eqn6[1]",
                                                  "Rig_molweight[1]", "Rig_dens_mass_liq"};
// Here the density tie, Loc_dens_mol_liq, is not the last row: the local entropy follows it. The
// rows are matched by position, so the order of this list counts.
const std::vector<std::string> kLocalEntropy = {
    "Loc_Params[1]",    "Loc_entr_par[1]",  "Loc_enth_mol_liq[1]", "Loc_dens_mass_liq[1]",
    "Loc_molweight[1]", "Loc_dens_mol_liq", "Loc_entr_mol_liq[1]"};

struct LiquidEntropyCase {
    const char* propmode;
    const char* polymerprop;
    const std::vector<std::string>* names;
};
// An unknown word is a case of its own: the propmode "Other" falls to the local branch, and the
// polymerprop "Else" counts as a yes. The local branch has the same rows whatever polymerprop
// says.
const LiquidEntropyCase kLiquidEntropyCases[] = {{"Rigorous", "No", &kRigorousEntropy},
                                                 {"rigorous", "yes", &kPolymerEntropy},
                                                 {"Rigorous", "Else", &kPolymerEntropy},
                                                 {"LOCAL", "No", &kLocalEntropy},
                                                 {"Other", "Yes", &kLocalEntropy}};

TEST(PropsLiqEntr, EachBranchIsOneGroupWithItsCallsNamesAndSizes) {
    const std::vector<std::string> segments = {"SEG-A", "SEG-B", "SEG-C"};
    for (const LiquidEntropyCase& c : kLiquidEntropyCases) {
        for (const auto& components : kComponentCases) {
            SCOPED_TRACE(std::string(c.propmode) + "/" + c.polymerprop +
                         " n=" + std::to_string(components.size()));
            LiquidEntropy t(components, segments);
            const int base = SetUpIn(t, c.propmode, c.polymerprop);
            EXPECT_THAT(t.RowNames(), ElementsAreArray(*c.names));
            for (const auto& r : t.model.Book().rows) EXPECT_EQ(r.group, base + 1);
            const int n = static_cast<int>(components.size());
            const int sCount = static_cast<int>(segments.size());
            int nonZeros = 3 + (1 + n); // the density tie and the molecular weight
            // The branch is told by the address of its name list. Each of the three property calls
            // has 3 + n entries, so n = 2 gives 3 + 3 + 3 * 5 = 21.
            if (c.names == &kRigorousEntropy) nonZeros += 3 * (3 + n);
            if (c.names == &kPolymerEntropy) nonZeros += 3 * (5 + n + sCount);
            // This assigns where the other two add, because the sum already holds the tie and the
            // molecular weight. For n = 2 it is 20 + 3 + 4 + 3 = 30, ten more than the plain
            // liquid model's local branch: two further rows of 3 + n entries.
            if (c.names == &kLocalEntropy) nonZeros = 4 * (3 + n) + 3 + (2 + n) + 3;
            EXPECT_EQ(t.model.Level().m_nLocalNZs, nonZeros);
        }
    }
}

TEST(PropsLiqEntr, PassesTheGenericChecks) {
    CheckRigorousAndPolymer<RK_PROPS_LIQ_ENTR>(50, 2);
}

TEST(PropsLiqEntr, OnTheDriverGivesTheRoutinesEntropyByEitherMethod) {
    const std::vector<std::string> components = {"WATER", "METHANOL"};
    const std::vector<double> x = {0.7, 0.3};
    const double t = 35, p = 2;
    // DSID and DSID_ENTR are listed here but not for the local run below, since only the local
    // branch works with them.
    OnDriver rigorous("PROPS_LIQ_ENTR", "Rigorous", "X", components, x, t, p,
                      {"ZMOMC", "SMOMC", "DSID", "DSID_ENTR"});
    const std::vector<std::string_view> names(components.begin(), components.end());
    auto set = props::ComponentSet::resolve(names);
    // This must stop the test on failure, as the set is dereferenced next.
    ASSERT_TRUE(set.ok());
    EXPECT_NEAR(rigorous["S"], props::liquid_entropy(*set, t, p, x).value, 1e-9);
    OnDriver local("PROPS_LIQ_ENTR", "Local", "X", components, x, t, p, {"ZMOMC", "SMOMC"});
    for (const char* v : {"H", "RHO", "MW", "RHOM", "S"})
        EXPECT_NEAR(local[v], rigorous[v], 1e-6 * std::abs(rigorous[v])) << v;
    // The entropy has a parameter set apart from the one for the other properties, so the two
    // identifiers must differ.
    EXPECT_NE(local["DSID"], local["DSID_ENTR"]);
}

} // namespace
