// The liquid property model: the property-method switch with the molecular weight inside it, the
// explicit tie of mass to molar density at the end of every branch, and its values on the driver.
#include "properties/single_phase/props_liquid.h"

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

using namespace proptest;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

using Liquid = Attached<RK_PROPS_LIQUID>;

// ElementsAre fixes both the names and their order: the five links come first, then the model's
// own members from PROPMODE on.
TEST(PropsLiquid, RegistersItsLinksThenItsMembers) {
    RK_PROPS_LIQUID l;
    EXPECT_THAT(PropertyNames(l),
                ElementsAre("GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "PROPMODE", "T",
                            "P", "X", "H", "RHO", "MW", "RHOM", "DSID", "POLYMERPROP", "SEGMENTS",
                            "ZMOMC", "SFLOWC", "SMOMC"));
    EXPECT_STREQ(l.PROPMODE.Description(), "Property calculation method");
    EXPECT_TRUE(l.ContainerDerivesFrom("model props_liquid\t2006.5"));
}

struct LiquidCase {
    const char* propmode;
    const char* polymerprop;
    std::vector<std::string> names;
};
const std::vector<std::string> kRigorousLiquid = {"Rig_enth_mol_liq[1]", "Rig_dens_mol_liq[1]",
                                                  "Rig_molweight[1]", "Rig_dens_mass_liq"};
const std::vector<std::string> kPolymerLiquid = {"RK_Eqn3[1]", "RK_Eqn4[1]", "Rig_molweight[1]",
                                                 "Rig_dens_mass_liq"};
const std::vector<std::string> kLocalLiquid = {"Loc_Params[1]", "Loc_enth_mol_liq[1]",
                                               "Loc_dens_mass_liq[1]", "Loc_molweight[1]",
                                               "Loc_dens_mol_liq"};
// Each case copies its name list, so the three lists must be defined above this table to be filled
// before it. The odd spellings show that case does not matter, that any polymerprop other than No
// selects the polymer calls, and that any propmode other than Rigorous selects the local ones.
const LiquidCase kLiquidCases[] = {
    {"Rigorous", "No", kRigorousLiquid}, {"rigorous", "NO", kRigorousLiquid},
    {"Rigorous", "Yes", kPolymerLiquid}, {"RIGOROUS", "Other", kPolymerLiquid},
    {"Local", "No", kLocalLiquid},       {"lOcAl", "Yes", kLocalLiquid},
    {"Neither", "No", kLocalLiquid},
};

TEST(PropsLiquid, EachBranchIsOneGroupWithItsCallsNamesAndSizes) {
    const std::vector<std::string> segments = {"SEG-A", "SEG-B"};
    for (const LiquidCase& c : kLiquidCases) {
        for (const auto& components : kComponentCases) {
            SCOPED_TRACE(std::string(c.propmode) + "/" + c.polymerprop +
                         " n=" + std::to_string(components.size()));
            Liquid t(components, segments);
            const int base = SetUpIn(t, c.propmode, c.polymerprop);
            EXPECT_THAT(t.RowNames(), ElementsAreArray(c.names));
            // All rows share one group number, the one after the base that SetUpIn returns, and
            // that includes the explicit tie.
            for (const auto& r : t.model.Book().rows) EXPECT_EQ(r.group, base + 1);
            const int n = static_cast<int>(components.size());
            const int sCount = static_cast<int>(segments.size());
            int nonZeros = 3; // the explicit equation
            // The lists are compared by content, which picks one term only while the three differ.
            // For n = 2 this branch has 3 + 2 * 5 + 3 = 16 entries.
            if (c.names == kRigorousLiquid) nonZeros += 2 * (3 + n) + (1 + n);
            // Each polymer call also takes one entry per segment and two more: with n = 2 and two
            // segments the total is 3 + 2 * 9 + 3 = 24.
            if (c.names == kPolymerLiquid) nonZeros += 2 * (5 + n + sCount) + (1 + n);
            // For n = 2 this gives 3 + 5 + 5 + 3 + 4 = 20.
            if (c.names == kLocalLiquid) nonZeros += (3 + n) + (3 + n) + 3 + (2 + n);
            EXPECT_EQ(t.model.Level().m_nLocalNZs, nonZeros);
        }
    }
}

// RHOM / MW - RHO, the last row and the last three entries in every branch.
TEST(PropsLiquid, TiesMassToMolarDensity) {
    Liquid t({"WATER"});
    support::Recording recording;
    // The recording has to exist before the build, or the calls that set up the equations would be
    // missed.
    support::Build(t.model);
    const std::vector<std::string> texts = recording.Texts(&t.model, {"AddOp", "AddTerm"});
    // Without this guard, stepping back five from the end could leave the vector. The five texts
    // are the tie in prefix order: two operators, then their three operands.
    ASSERT_GE(texts.size(), 5u);
    EXPECT_THAT(
        std::vector<std::string>(texts.end() - 5, texts.end()),
        ElementsAre("AddOp 20 3", "AddOp 22 3", "AddTerm RHOM 3", "AddTerm MW 3", "AddTerm RHO 3"));
    *t.model.T.RealCell() = 25;
    *t.model.P.RealCell() = 1;
    std::vector<double> r(4), j(t.model.m_nNonZeros);
    ASSERT_EQ(t.model.Residuals(r.data(), 0, 0), 4);
    // The tie is the fourth row, hence r[3]. With RHOM 1000, MW 75 and RHO 20 it leaves 13.33 - 20
    // = -6.67, which also pins those defaults.
    EXPECT_NEAR(r[3], 1000.0 / 75 - 20, 1e-12) << "at the type defaults";
    *t.model.RHO.RealCell() = 20;
    *t.model.RHOM.RealCell() = 1500;
    ASSERT_EQ(t.model.Residuals(r.data(), 0, 0), 4);
    // 1500 / 75 is exactly the 20 set for RHO, so the row closes.
    EXPECT_NEAR(r[3], 0, 1e-12);
    ASSERT_GE(t.model.Jacobian(j.data(), 0, 0), 0);
    const size_t e = j.size();
    // The last three entries follow the order of the operands RHOM, MW, RHO. By RHOM the slope is
    // 1 / MW = 1 / 75; by MW it is -RHOM / MW^2 = -1500 / 5625 = -4 / 15; by RHO it is -1.
    EXPECT_NEAR(j[e - 3], 1.0 / 75, 1e-15);
    EXPECT_NEAR(j[e - 2], -4.0 / 15, 1e-15);
    EXPECT_NEAR(j[e - 1], -1.0, 1e-15);
}

TEST(PropsLiquid, PassesTheGenericChecks) {
    CheckRigorousAndPolymer<RK_PROPS_LIQUID>(40, 2);
}

TEST(PropsLiquid, OnTheDriverReproducesTheRoutinesValuesByEitherMethod) {
    const std::vector<std::string> components = {"WATER", "METHANOL", "ETHANOL"};
    const std::vector<double> x = {0.5, 0.3, 0.2};
    const double t = 40, p = 3;
    // The mole fractions go by position, so x must keep the order of components. The same vector
    // feeds the routines below, which makes the two sides comparable.
    OnDriver rigorous("PROPS_LIQUID", "Rigorous", "X", components, x, t, p,
                      {"ZMOMC", "SMOMC", "DSID"});
    const std::vector<std::string_view> names(components.begin(), components.end());
    auto set = props::ComponentSet::resolve(names);
    ASSERT_TRUE(set.ok());
    const double rho = props::liquid_molar_density(*set, t, p, x).value;
    const double mw = props::molecular_weight(*set, x).value;
    EXPECT_NEAR(rigorous["H"], props::liquid_enthalpy(*set, t, p, x).value, 1e-9);
    EXPECT_NEAR(rigorous["RHO"], rho, 1e-9);
    EXPECT_NEAR(rigorous["MW"], mw, 1e-9);
    // The wider tolerance allows for the product: with mw near 28, an error of 1e-9 in rho alone
    // already moves it by about 2.8e-8.
    EXPECT_NEAR(rigorous["RHOM"], rho * mw, 1e-6);
    // DSID is left off this list because the local branch uses it. The local results are held to
    // the rigorous ones, not to the routines directly, and by a relative tolerance, as the four
    // values differ in size.
    OnDriver local("PROPS_LIQUID", "Local", "X", components, x, t, p, {"ZMOMC", "SMOMC"});
    for (const char* v : {"H", "RHO", "MW", "RHOM"})
        EXPECT_NEAR(local[v], rigorous[v], 1e-6 * std::abs(rigorous[v])) << v;
}

} // namespace
