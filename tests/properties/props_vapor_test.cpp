// The vapour property model: members, the property-method switch over its options, the calls of
// each branch with their names, groups and sizes, and its values on the driver.
#include "properties/single_phase/props_vapor.h"

#include "property_model_fixture.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include "props/component_set.h"
#include "props/phase_properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

using namespace proptest;
using Vapour = Attached<RK_PROPS_VAPOR>;

TEST(PropsVapor, RegistersItsLinksThenItsMembers) {
    RK_PROPS_VAPOR v;
    // ElementsAre fixes both order and count: the five links to global settings come first, then
    // the model's own eighteen less five, thirteen members.
    EXPECT_THAT(PropertyNames(v),
                ElementsAre("GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "PROPMODE", "T",
                            "P", "Y", "H", "RHO", "MW", "DSID", "POLYMERPROP", "SEGMENTS", "ZMOMC",
                            "SFLOWC", "SMOMC"));
    EXPECT_STREQ(v.PROPMODE.Description(), "Property calculation method");
    EXPECT_FALSE(v.T.HasDescription());
    EXPECT_DOUBLE_EQ(v.H.v(), 0.06);
    EXPECT_DOUBLE_EQ(v.RHO.v(), 0.01);
    EXPECT_DOUBLE_EQ(v.MW.v(), 75);
    EXPECT_TRUE(v.ContainerDerivesFrom("model props_vapor\t2006.5"));
    // The check against the generic model's identifier shows that derivation is followed up to the
    // base and not just matched on the model's own name.
    EXPECT_TRUE(v.ContainerDerivesFrom(RK_GENERICMODEL::RK_ContainerId()));
}

TEST(PropsVapor, AssignsTheMethodTheBoundsAndAnEvenComposition) {
    Vapour t({"WATER", "METHANOL", "ETHANOL", "BENZENE"}, {"SEG-A", "SEG-B"});
    t.model.SetDims();
    // Must exist before ExecuteAssignments runs, because the assignment numbers checked at the end
    // are read from the calls recorded there.
    support::Recording recording;
    ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    EXPECT_STREQ(t.model.PROPMODE.String(), "Rigorous");
    EXPECT_DOUBLE_EQ(t.model.T.LOWER().Real(), -214);
    EXPECT_DOUBLE_EQ(t.model.T.UPPER().Real(), 1995);
    EXPECT_DOUBLE_EQ(t.model.P.LOWER().Real(), 0.00001);
    EXPECT_DOUBLE_EQ(t.model.P.UPPER().Real(), 500);
    // Each fraction is one over the number of components, here 1/4 = 0.25, so the composition sums
    // to one.
    for (const char* c : {"WATER", "METHANOL", "ETHANOL", "BENZENE"})
        EXPECT_DOUBLE_EQ(t.model.Y(c).v(), 0.25) << c;
    EXPECT_STREQ(t.model.POLYMERPROP.String(), "No");
    EXPECT_EQ(set_size(&t.model.SEGMENTS.Value()), 2);
    EXPECT_EQ(t.model.SFLOWC.ElementCount(), 2);
    // The numbers: the five links, then PROPMODE, the four bounds, one for every fraction,
    // POLYMERPROP and SEGMENTS.
    std::vector<std::string> numbers;
    // The third argument of a recorded Assign is the assignment's number, held as text. The
    // assignment for Y runs once per component under a single number, so four components give "11"
    // four times and the list has sixteen entries for thirteen numbers.
    for (const zeb::RecordedCall& c : zeb::Recorded())
        if (c.op == "Assign") numbers.push_back(c.args[2]);
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "11",
                                     "11", "11", "12", "13"));
}

TEST(PropsVapor, GlobalModeReachesTheModelUnlessItIsAPolymerSystem) {
    for (const char* polymer : {"No", "Yes"}) {
        Vapour t({"WATER"});
        // Bound as a reference so that the assignment below changes the linked global object
        // itself; a copy would leave the model's view of it unchanged.
        RK_PROPERTYMODE& global = *t.model.GLOBALPROPMODE;
        RK_Value local = RK_Value::User("Local");
        ASSERT_GE(global.Assign(&local), 0);
        // Set before ExecuteAssignments, since the choice of PROPMODE depends on it: with "No" the
        // global "Local" is taken over, with "Yes" the model stays at "Rigorous".
        User(t.model.POLYMERPROP, polymer);
        t.model.SetDims();
        ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
        // The conversion to std::string makes this a comparison of text; two const char pointers
        // would be compared by address.
        EXPECT_STREQ(t.model.PROPMODE.String(),
                     std::string(polymer) == "No" ? "Local" : "Rigorous");
        EXPECT_STREQ(t.model.POLYMERPROP.String(), polymer)
            << "a user's setting outranks the default";
    }
}

// Every case of the two options, in any letter case, with values outside their lists.
struct VapourCase {
    const char* propmode;
    const char* polymerprop;
    // Expected row names in the order the branch makes its calls. The first one also tells the
    // test which size formula applies.
    std::vector<std::string> names;
};
// Only "rigorous", in any letter case, selects the rigorous method, so "Fast" ends up local.
// Within it only "no" avoids the polymer calls, so "Maybe" counts as polymer. The local method
// ignores the polymer option, and Rig_molweight closes every branch.
const VapourCase kVapourCases[] = {
    {"Rigorous", "No", {"Rig_enth_mol_vap[1]", "Rig_dens_mol_vap[1]", "Rig_molweight[1]"}},
    {"RIGOROUS", "no", {"Rig_enth_mol_vap[1]", "Rig_dens_mol_vap[1]", "Rig_molweight[1]"}},
    {"rigorous", "Yes", {"RK_Eqn3[1]", "RK_Eqn4[1]", "Rig_molweight[1]"}},
    {"Rigorous", "Maybe", {"RK_Eqn3[1]", "RK_Eqn4[1]", "Rig_molweight[1]"}},
    {"Local",
     "No",
     {"Loc_vapor_par[1]", "Loc_enth_mol_vap[1]", "Loc_dens_mol_vap[1]", "Rig_molweight[1]"}},
    {"LOCAL",
     "Yes",
     {"Loc_vapor_par[1]", "Loc_enth_mol_vap[1]", "Loc_dens_mol_vap[1]", "Rig_molweight[1]"}},
    {"Fast",
     "No",
     {"Loc_vapor_par[1]", "Loc_enth_mol_vap[1]", "Loc_dens_mol_vap[1]", "Rig_molweight[1]"}},
};

TEST(PropsVapor, EachBranchHasItsCallsNamesGroupsAndSizes) {
    const std::vector<std::string> segments = {"SEG-A", "SEG-B"};
    for (const VapourCase& c : kVapourCases) {
        for (const auto& components : kComponentCases) {
            SCOPED_TRACE(std::string(c.propmode) + "/" + c.polymerprop +
                         " n=" + std::to_string(components.size()));
            Vapour t(components, segments);
            // The returned base is the group number from which the model's own groups are counted,
            // so the expectations below are relative to it and not fixed numbers.
            const int base = SetUpIn(t, c.propmode, c.polymerprop);
            EXPECT_THAT(t.RowNames(), ElementsAreArray(c.names));
            const int n = static_cast<int>(components.size());
            const int sCount = static_cast<int>(segments.size());
            // The molecular weight row is common to all branches: one entry for the result and one
            // for each fraction, hence 3 with two components.
            int nonZeros = 1 + n;
            // Two rigorous rows of equal size. With two components the total is 3 + 2 * 5 = 13.
            if (c.names[0] == "Rig_enth_mol_vap[1]") nonZeros += 2 * (3 + n);
            // The polymer rows are wider by two entries and by one for each segment. With two
            // components and two segments the total is 3 + 2 * 9 = 21.
            if (c.names[0] == "RK_Eqn3[1]") nonZeros += 2 * (5 + n + sCount);
            // Three local rows of different sizes. With two components the total is 3 + 5 + 6 + 4
            // = 18.
            if (c.names[0] == "Loc_vapor_par[1]") nonZeros += (3 + n) + (4 + n) + 4;
            EXPECT_EQ(t.model.m_nNonZeros, nonZeros);
            const auto& rows = t.model.Book().rows;
            // All rows but the last share the first group; the last, Rig_molweight, has the second
            // to itself. Writing r + 1 < size avoids subtracting from an unsigned size, which
            // would wrap round if the book were empty.
            for (size_t r = 0; r + 1 < rows.size(); ++r) EXPECT_EQ(rows[r].group, base + 1);
            EXPECT_EQ(rows.back().group, base + 2);
            // One call per row: no branch may leave behind calls belonging to another.
            EXPECT_EQ(t.model.Book().calls.size(), c.names.size());
        }
    }
}

// The rigorous and polymer branches pass the generic checks over the routines' own values and
// derivatives; the local branch's data set is fitted by the driver's pre-calls.
TEST(PropsVapor, PassesTheGenericChecks) {
    CheckRigorousAndPolymer<RK_PROPS_VAPOR>(120, 1.5);
}

TEST(PropsVapor, OnTheDriverReproducesTheRoutinesValues) {
    const std::vector<std::string> components = {"WATER", "METHANOL", "ETHANOL"};
    const std::vector<double> y = {0.5, 0.3, 0.2};
    const double t = 150, p = 2;
    OnDriver rigorous("PROPS_VAPOR", "Rigorous", "Y", components, y, t, p,
                      {"ZMOMC", "SMOMC", "DSID"});
    // These views point into the strings of components, which must therefore outlive them
    // unchanged.
    const std::vector<std::string_view> names(components.begin(), components.end());
    auto set = props::ComponentSet::resolve(names);
    ASSERT_TRUE(set.ok());
    // The driver's results are held against direct calls of the routines with the same components,
    // state and composition, so the tolerance need only cover rounding and the solution's own
    // accuracy.
    EXPECT_NEAR(rigorous["H"], props::vapour_enthalpy(*set, t, p, y).value, 1e-9);
    EXPECT_NEAR(rigorous["RHO"], props::vapour_molar_density(*set, t, p, y).value, 1e-9);
    EXPECT_NEAR(rigorous["MW"], props::molecular_weight(*set, y).value, 1e-9);

    // The local data set is fitted at the state it is first called with: there the local models
    // give the rigorous values.
    OnDriver local("PROPS_VAPOR", "Local", "Y", components, y, t, p, {"ZMOMC", "SMOMC"});
    // The tolerance is relative because the three values differ widely in size, and uses the
    // magnitude because an enthalpy can be negative.
    for (const char* v : {"H", "RHO", "MW"})
        EXPECT_NEAR(local[v], rigorous[v], 1e-6 * std::abs(rigorous[v])) << v;
}

} // namespace
