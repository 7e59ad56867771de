// The two-phase flash model with entropy: its own member order and assignments, the entropy
// balance in a group of its own, the entropy calls of each basis and method, and the liquid
// density link of its rigorous branch.
#include "properties/flash/two_phase/props_flash2_entr.h"

#include "flash_fixture.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace flashtest;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

using Entr = Attached<RK_PROPS_FLASH2_ENTR>;

// Positions count from zero, so names[13] is the fourteenth member. The ranges are half-open: 31
// to 36 takes the five names at 31 through 35, which puts the entropies S, SL and SV between RESID
// and K.
TEST(PropsFlash2Entr, RegistersItsMembersInItsOwnOrder) {
    RK_PROPS_FLASH2_ENTR f;
    const std::vector<std::string> names = PropertyNames(f);
    ASSERT_EQ(names.size(), 48u);
    EXPECT_EQ(names[13], "VALIDPHASES");
    EXPECT_THAT(std::vector<std::string>(names.begin() + 31, names.begin() + 36),
                ElementsAre("RESID", "S", "SL", "SV", "K"));
    EXPECT_THAT(std::vector<std::string>(names.begin() + 40, names.begin() + 43),
                ElementsAre("DSID", "DSID_ENTR_VAP", "DSID_ENTR_LIQ"));
    EXPECT_EQ(names.back(), "SMOMC");
    EXPECT_TRUE(f.ContainerDerivesFrom("MODEL PROPS_FLASH2_ENTR\t2006.5"));
}

// VALIDPHASES is the fourteenth assignment; YIN is fixed and keeps its type's value.
TEST(PropsFlash2Entr, AssignsValidPhasesEarlyAndFixesTheEnteringVapour) {
    Entr t({"WATER", "METHANOL", "ETHANOL"});
    RK_PROPS_FLASH2_ENTR& f = t.model;
    f.SetDims();
    // Must exist before the assignments run, since the calls read back below are the ones they
    // make.
    support::Recording recording;
    ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
    std::vector<int> numbers;
    // Stays 0 if no recorded call targets VALIDPHASES, so a missing assignment fails the check for
    // 14.
    int validPhases = 0;
    for (const zeb::RecordedCall& call : zeb::Recorded()) {
        if (call.op != "Assign") continue;
        // The third recorded argument is the assignment's number, kept as text.
        numbers.push_back(std::stoi(call.args[2]));
        if (call.target == &f.VALIDPHASES) validPhases = numbers.back();
    }
    EXPECT_EQ(validPhases, 14);
    // An assignment over the components makes one call for each under a single number, so with
    // three components 19 appears three times. The 30 numbers give 46 calls: 22 single ones and
    // eight over the components. Moving or adding an assignment in the model shifts this list.
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                     19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 23, 24, 24, 24, 25, 25,
                                     25, 26, 26, 26, 27, 27, 27, 28, 28, 28, 29, 30));
    // YIN stays at 0.5 for each component, though three of those do not sum to one, while X gets
    // even fractions of 1/3.
    for (const char* c : {"WATER", "METHANOL", "ETHANOL"}) {
        EXPECT_EQ(f.YIN(c).v(), 0.5);
        EXPECT_EQ(f.YIN(c).CurrSpec(), RK_FIXED);
        EXPECT_EQ(f.X(c).v(), 1.0 / 3);
    }
    EXPECT_EQ(f.S.v(), 0);
    EXPECT_EQ(f.DSID_ENTR_LIQ.v(), 1);
}

// The expected row names of one configuration; `components` says how many of the test's three
// component names, taken from the front, the model gets.
struct NamedCase {
    Options options;
    int components;
    std::vector<std::string> names;
};
// With n components a per-component row repeats with a second index, as Proc_flashPH[3_1] to [3_3]
// do for three. The PH case has no Enth_constraint because H is given there, and its flash call
// answers one scalar row more than the plain procedure's. The lengths agree with FlashRows: the
// first case has 3 balances, 3 * 3 component rows and 14 others, 26 in all.
const NamedCase kNamed[] = {
    {{"ProcedurePH", "Rigorous", "No", "Vaporization"},
     3,
     {"Phase_fractions",      "Required_VF",          "Entr_constraint",    "Equilibrium3",
      "Equilibrium4",         "Equilibrium5",         "Proc_flashPH[1]",    "Proc_flashPH[2]",
      "Proc_flashPH[3_1]",    "Proc_flashPH[3_2]",    "Proc_flashPH[3_3]",  "Proc_flashPH[4_1]",
      "Proc_flashPH[4_2]",    "Proc_flashPH[4_3]",    "Proc_flashPH[5]",    "Proc_flashPH[6]",
      "Proc_dens_mol_liq[1]", "Proc_kvalues[1_1]",    "Proc_kvalues[1_2]",  "Proc_kvalues[1_3]",
      "Proc_entr_mol_liq[1]", "Proc_dens_mol_vap[1]", "Proc_mole_dens_liq", "Proc_MW_liq[1]",
      "Proc_MW_vap[1]",       "Proc_entr_mol_vap[1]"}},
    {{"Procedure", "Rigorous", "Yes", "Vaporization"},
     1,
     {"Phase_fractions",
      "Required_VF",
      "Entr_constraint",
      "Equilibrium3",
      "Equilibrium4",
      "Equilibrium5",
      "Enth_constraint",
      "Proc_flashPol[1_1]",
      "Proc_flashPol[2_1]",
      "Proc_flashPol[3]",
      "Proc_flashPol[4]",
      "Proc_flashPol[5]",
      "Proc_dens_mol_liqPol[1]",
      "Proc_kvaluesPol[1_1]",
      "Proc_entr_mol_pol[1]",
      "Proc_dens_mol_vap[1]",
      "Proc_mole_dens_liq",
      "Proc_MW_liq[1]",
      "Proc_MW_vap[1]",
      "Proc_entr_mol_vap[1]"}},
    // The polymer calls keep their generated names; the density link, which determines the
    // liquid mass density here too, closes the rigorous branch.
    {{"Equation", "Rigorous", "Yes", "Vaporization"},
     1,
     {"Phase_fractions",
      "Required_VF",
      "Entr_constraint",
      "Enth_constraint",
      "Comp_constraint",
      "Equilibrium2",
      "Equilibrium3[1]",
      "Equilibrium4[1]",
      "Equilibrium5",
      "Rig_enth_mol_vap[1]",
      "Rig_dens_mol_vap[1]",
      "Rig_MW_liq[1]",
      "Rig_MW_vap[1]",
      "Rig_entr_mol_vap[1]",
      "RK_Eqn22[1]",
      "RK_Eqn23[1]",
      "RK_Eqn24[1]",
      "RK_Eqn25[1_1]",
      "Rig_Equilibrium1a[1_1]",
      "Rig_mole_dens_liq"}},
    {{"SmoothEquation", "Rigorous", "No", "Murphree"},
     1,
     {"Phase_fractions", "Required_VF", "Entr_constraint", "Enth_constraint", "Comp_constraint",
      "Equilibrium2", "Equilibrium3", "Equilibrium4", "Rig_enth_mol_vap[1]", "Rig_dens_mol_vap[1]",
      "Rig_MW_liq[1]", "Rig_MW_vap[1]", "Rig_entr_mol_vap[1]", "Rig_enth_mol_liq[1]",
      "Rig_dens_mol_liq[1]", "Rig_entr_mol_liq[1]", "Rig_Equilibrium1b[1_1]", "Rig_mole_dens_liq"}},
    {{"Equation", "Local", "No", "Vaporization"},
     1,
     {"Phase_fractions",     "Required_VF",         "Entr_constraint",      "Enth_constraint",
      "Comp_constraint",     "Equilibrium2",        "Equilibrium3[1]",      "Equilibrium4[1]",
      "Equilibrium5",        "Loc_flash2_par[1]",   "Loc_Equilibrium1a[1]", "Loc_enth_mol_vap[1]",
      "Loc_dens_mol_vap[1]", "Loc_enth_mol_liq[1]", "Loc_dens_mass_liq[1]", "Loc_MW_liq[1]",
      "Loc_mole_dens_liq",   "Loc_MW_vap[1]",       "Loc_kvalues[1_1]",     "Loc_entr_liq_par[1]",
      "Loc_entr_vap_par[1]", "Loc_entr_mol_vap[1]", "Loc_entr_mol_liq[1]"}},
};

TEST(PropsFlash2Entr, NamesItsRowsInTheOrderOfItsBasisAndMethod) {
    const std::vector<std::string> three = {"WATER", "METHANOL", "ETHANOL"};
    for (const NamedCase& c : kNamed) {
        SCOPED_TRACE(Text(c.options));
        Entr t(std::vector<std::string>(three.begin(), three.begin() + c.components), {"SEG-A"});
        SetUpWith(t, c.options);
        // Compares order and length as well as names, so an extra row or two swapped rows fail
        // too.
        EXPECT_THAT(t.RowNames(), ElementsAreArray(c.names));
    }
}

// The first three rows, the two balances and the entropy balance, each have a group of their own,
// and all later rows share the fourth. For Equation with Local and one component the count is 3 +
// 6 + 14 = 23, the length of the last list above.
TEST(PropsFlash2Entr, DeclaresTheRowsOfEachConfigurationInItsFourGroups) {
    for (const Options& o : AllOptions()) {
        for (const auto& components : kComponentCases) {
            const int n = static_cast<int>(components.size());
            SCOPED_TRACE(Text(o) + " n=" + std::to_string(n));
            Entr t(components, {"SEG-A"});
            // Groups are numbered from a counter shared by all models, so they are checked
            // relative to its value just before this set-up.
            const int base = SetUpWith(t, o);
            const auto& rows = t.model.Book().rows;
            // Stops the test on a wrong count, before the loops index the rows.
            ASSERT_EQ(static_cast<int>(rows.size()), FlashRows(o, n, true));
            for (int g = 0; g < 3; ++g) EXPECT_EQ(rows[g].group, base + 1 + g);
            for (size_t i = 3; i < rows.size(); ++i) EXPECT_EQ(rows[i].group, base + 4);
        }
    }
}

// S = LF SL + VF SV: at LF 0.25, VF 0.75, SL -40 and SV 8 it holds for S = -4.
TEST(PropsFlash2Entr, BalancesTheMixtureEntropy) {
    // The values are exact in binary: 0.25 * -40 + 0.75 * 8 = -10 + 6 = -4, so the residual can be
    // compared with 0 without a tolerance.
    Entr t({"BENZENE"});
    SetUpWith(t, {"Procedure", "Rigorous", "No", "Vaporization"});
    RK_PROPS_FLASH2_ENTR& f = t.model;
    *f.LF.RealCell() = 0.25;
    *f.VF.RealCell() = 0.75;
    *f.SL.RealCell() = -40;
    *f.SV.RealCell() = 8;
    *f.S.RealCell() = -4;
    // The entropy balance is the third group, so only its row is evaluated.
    const int group = f.Level().m_iGroupBase + 3;
    std::vector<double> r(3), j(f.m_nNonZeros);
    // The answer is the model's full row count even for one group, and the residual lands at the
    // row's own index, 2.
    EXPECT_EQ(f.Residuals(r.data(), group, 0), static_cast<int>(f.Book().rows.size()));
    EXPECT_EQ(r[2], 0);
    ASSERT_GE(f.Jacobian(j.data(), group, 0), 0);
    // The row is S - VF SV - LF SL, and its five entries start at position 6. They are the
    // derivatives by S (1), VF (-SV = -8), SV (-VF = -0.75), LF (-SL = 40) and SL (-LF = -0.25).
    EXPECT_THAT(std::vector<double>(j.begin() + 6, j.begin() + 11),
                ElementsAre(1, -8, -0.75, 40, -0.25));
}

} // namespace
