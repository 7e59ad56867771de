// The vapour model with entropy: the vapour model's members, assignments and calls, then its own
// entropy group, by the rigorous or the local method.
#include "properties/single_phase/props_vap_entr.h"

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
using testing::ElementsAreArray;

namespace {

using VapourEntropy = Attached<RK_PROPS_VAP_ENTR>;

// The base model registers eighteen members, so SMOMC at index 17 is its last and the entropy
// model's own two follow at 18 and 19. A member added to the vapour model shifts all three indices
// and the total.
TEST(PropsVapEntr, AddsItsMembersAfterTheVapourModels) {
    RK_PROPS_VAP_ENTR v;
    const std::vector<std::string> names = PropertyNames(v);
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[17], "SMOMC");
    EXPECT_EQ(names[18], "S");
    EXPECT_EQ(names[19], "DSID_ENTR");
    EXPECT_DOUBLE_EQ(v.DSID_ENTR.v(), 1);
    EXPECT_TRUE(v.ContainerDerivesFrom("Model PROPS_VAPOR\t2006.5"));
    EXPECT_TRUE(v.ContainerDerivesFrom("MODEL PROPS_VAP_ENTR\t2006.5"));
    // Derivation runs one way: the entropy model answers to the vapour model's identifier, but a
    // plain vapour model must not answer to the entropy model's.
    RK_PROPS_VAPOR plain;
    EXPECT_FALSE(plain.ContainerDerivesFrom("Model PROPS_VAP_ENTR\t2006.5"));
}

struct VapourEntropyCase {
    const char* propmode;
    const char* polymerprop;
    // Expected row names in book order. The test also reads their count: six rows mean the local
    // method, four the rigorous one.
    std::vector<std::string> names;
};
// The polymer option changes the first two rows only under the rigorous method. Any other method
// text, such as "Other", takes the local rows whatever the polymer option says.
const VapourEntropyCase kVapourEntropyCases[] = {
    {"Rigorous",
     "No",
     {"Rig_enth_mol_vap[1]", "Rig_dens_mol_vap[1]", "Rig_molweight[1]", "Rig_entr_mol_vap[1]"}},
    {"local",
     "No",
     {"Loc_vapor_par[1]", "Loc_enth_mol_vap[1]", "Loc_dens_mol_vap[1]", "Rig_molweight[1]",
      "Loc_entr_par[1]", "Loc_entr_mol_vap[1]"}},
    {"RIGOROUS", "Yes", {"RK_Eqn3[1]", "RK_Eqn4[1]", "Rig_molweight[1]", "Rig_entr_mol_vap[1]"}},
    {"Other",
     "Yes",
     {"Loc_vapor_par[1]", "Loc_enth_mol_vap[1]", "Loc_dens_mol_vap[1]", "Rig_molweight[1]",
      "Loc_entr_par[1]", "Loc_entr_mol_vap[1]"}},
};

TEST(PropsVapEntr, ItsGroupFollowsTheVapourModelsTwo) {
    for (const VapourEntropyCase& c : kVapourEntropyCases) {
        for (const auto& components : kComponentCases) {
            SCOPED_TRACE(std::string(c.propmode) + "/" + c.polymerprop +
                         " n=" + std::to_string(components.size()));
            VapourEntropy t(components, {"SEG-A"});
            const int base = SetUpIn(t, c.propmode, c.polymerprop);
            EXPECT_THAT(t.RowNames(), ElementsAreArray(c.names));
            const auto& rows = t.model.Book().rows;
            const bool local = c.names.size() == 6;
            EXPECT_EQ(rows.back().group, base + 3);
            if (local) {
                EXPECT_EQ(rows[rows.size() - 2].group, base + 3);
            }
            // Steps back over the entropy rows, two for local and one for rigorous, to reach
            // Rig_molweight, which keeps the vapour model's second group.
            EXPECT_EQ(rows[rows.size() - (local ? 3 : 2)].group, base + 2);
            const int n = static_cast<int>(components.size());
            // Only the entropy rows count at this level, not the inherited ones. With two
            // components that is 5 for the rigorous row, or 5 + 6 = 11 for the local pair.
            const int own = local ? (3 + n) + (4 + n) : 3 + n;
            EXPECT_EQ(t.model.Level().m_nLocalNZs, own);
        }
    }
}

TEST(PropsVapEntr, PassesTheGenericChecks) {
    CheckRigorousAndPolymer<RK_PROPS_VAP_ENTR>(110, 1.2);
}

TEST(PropsVapEntr, OnTheDriverGivesTheRoutinesEntropyByEitherMethod) {
    const std::vector<std::string> components = {"WATER", "ETHANOL"};
    const std::vector<double> y = {0.6, 0.4};
    const double t = 130, p = 1.5;
    OnDriver rigorous("PROPS_VAP_ENTR", "Rigorous", "Y", components, y, t, p,
                      {"ZMOMC", "SMOMC", "DSID", "DSID_ENTR"});
    const std::vector<std::string_view> names(components.begin(), components.end());
    auto set = props::ComponentSet::resolve(names);
    // Stops the test before *set is dereferenced when a name did not resolve.
    ASSERT_TRUE(set.ok());
    EXPECT_NEAR(rigorous["S"], props::vapour_entropy(*set, t, p, y).value, 1e-9);
    OnDriver local("PROPS_VAP_ENTR", "Local", "Y", components, y, t, p, {"ZMOMC", "SMOMC"});
    // The two methods are compared at the same state with a relative tolerance, and the absolute
    // value keeps it positive should the entropy be negative.
    EXPECT_NEAR(local["S"], rigorous["S"], 1e-6 * std::abs(rigorous["S"]));
    EXPECT_NE(local["DSID"], local["DSID_ENTR"]) << "each local call reads its own data set";
}

} // namespace
