// The free-water flash model with entropy: its added members, the entropy balance in a group of
// its own, the entropy calls of each basis with their fixed names and identifiers, and the
// local phase entropies that its local property method adds after every other statement.
#include "props_flash2w_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

using namespace flash2wtest;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

using FreeWaterEntr = Attached<RK_PROPS_FLASH2W_ENTR>;

// The plain free-water model registers 55 names; S, SL1, SL2, SV and the three DSID_ENTR members
// make 62 here. Both slices are taken by index, so a member registered ahead of them shifts what
// they hold and fails the test.
TEST(PropsFlash2WEntr, RegistersItsAddedMembersInPlace) {
    RK_PROPS_FLASH2W_ENTR f;
    const std::vector<std::string> names = PropertyNames(f);
    ASSERT_EQ(names.size(), 62u);
    EXPECT_THAT(std::vector<std::string>(names.begin() + 25, names.begin() + 31),
                ElementsAre("VFR", "S", "SL1", "SL2", "SV", "H"));
    // DSID stands at index 49 in the plain model and at 53 here, pushed back by the four entropies
    // registered before H.
    EXPECT_THAT(
        std::vector<std::string>(names.begin() + 53, names.begin() + 58),
        ElementsAre("DSID", "DSID_ENTR_VAP", "DSID_ENTR_LIQ1", "DSID_ENTR_WAT", "POLYMERPROP"));
    EXPECT_EQ(names.back(), "SMOMC");
    EXPECT_TRUE(f.ContainerDerivesFrom("model props_flash2w_entr\t2006.5"));
    // The model answers to its own identifier, given above in lower case, but not to the plain
    // model's, so a type check for the plain model does not accept it.
    EXPECT_FALSE(f.ContainerDerivesFrom(RK_PROPS_FLASH2W::RK_ContainerId()));
}

// S = 10, VF = 0.5, SV = 20, LF1 = LF2 = 0.25, SL1 = 4, SL2 = 8: the balance is off by -3.
TEST(PropsFlash2WEntr, TheEntropyBalanceHasAGroupOfItsOwn) {
    FreeWaterEntr t({"WATER", "BENZENE"});
    RK_PROPS_FLASH2W_ENTR& f = t.model;
    // Groups are compared relative to this value because the counter is static: other models set
    // up in the same process have already moved it on.
    const int base = SetUpAs(f, {"SmoothEquation", "Rigorous", "No", "Vaporization"});
    const std::pair<RK_REALVARIABLE*, double> values[] = {
        {&f.S, 10},  {&f.VF, 0.5},   {&f.SV, 20}, {&f.LF1, 0.25},
        {&f.SL1, 4}, {&f.LF2, 0.25}, {&f.SL2, 8}};
    for (const auto& [v, x] : values) *v->RealCell() = x;
    const RowValues row = RowOf(f, "Entr_constraint");
    // The row is S - VF*SV - LF1*SL1 - LF2*SL2, here 10 - 10 - 1 - 2. Every input and product is
    // exact in binary, so equality needs no tolerance.
    EXPECT_EQ(row.residual, -3);
    // The derivatives come in the order S, VF, SV, LF1, SL1, LF2, SL2. Each factor of a product
    // gets the other one negated: -SV = -20 for VF, then -VF = -0.5 for SV.
    EXPECT_THAT(row.values, ElementsAre(1, -20, -0.5, -4, -0.25, -8, -0.25));
    // Each balance takes the next group, so the third row is in base + 3. The plain model has
    // RK_Eqn3 in that place; here RK_Eqn4 comes after the entropy balance as the fourth.
    EXPECT_EQ(f.Book().rows[2].group, base + 3);
    EXPECT_EQ(f.Book().rows[3].name, "RK_Eqn4");
    EXPECT_EQ(f.Book().rows[3].group, base + 4);
}

struct FreeWaterEntrCase {
    Options options;
    // One pair per call and not per row: Rig_kvalues1 fills a row for each component but is listed
    // once, under its first row.
    std::vector<std::pair<std::string, int>> calls;
};
// An identifier belongs to a statement, so a statement that calls once per component repeats it:
// Loc_Equilibrium1b appears twice for the two components. Under SmoothEquation the list starts at
// the vapour density, because the phase factors are then ordinary rows and make no call.
const FreeWaterEntrCase kCalls[] = {
    {{"Equation", "Rigorous", "No", "Vaporization"},
     {{"Equilibrium5[1]", 178712088},
      {"Equilibrium6[1]", 178712696},
      {"Equilibrium7[1]", 178713248},
      {"Rig_dens_mol_vap[1]", 178717280},
      {"Rig_MW_liq1[1]", 178718792},
      {"Rig_MW_vap[1]", 178719288},
      {"Rig_enth_mol_vap[1]", 178719976},
      {"Rig_dens_mol_liq2[1]", 178720560},
      {"Rig_enth_mol_liq2[1]", 178721144},
      {"Rig_entr_mol_vap[1]", 178721816},
      {"Rig_entr_mol_liq2[1]", 178722472},
      {"Rig_dens_mol_liq1[1]", 178723296},
      {"Rig_enth_mol_liq1[1]", 178723992},
      {"Rig_kvalues1[1_1]", 178724720},
      {"Rig_kvalues2[1]", 178725560},
      {"Rig_entr_mol_liq1[1]", 178726232},
      {"Rig_Equilibrium1a[1_1]", 178727208}}},
    {{"SmoothEquation", "Rigorous", "Yes", "Murphree"},
     {{"Rig_dens_mol_vap[1]", 178717280},
      {"Rig_MW_liq1[1]", 178718792},
      {"Rig_MW_vap[1]", 178719288},
      {"Rig_enth_mol_vap[1]", 178719976},
      {"Rig_dens_mol_liq2[1]", 178720560},
      {"Rig_enth_mol_liq2[1]", 178721144},
      {"Rig_entr_mol_vap[1]", 178721816},
      {"Rig_entr_mol_liq2[1]", 178722472},
      {"RK_Eqn36[1]", 178730544},
      {"RK_Eqn37[1]", 178731480},
      {"RK_Eqn38[1_1]", 178732464},
      {"RK_Eqn39[1]", 178733560},
      {"RK_Eqn40[1]", 178734472}}},
    // The local branch with the local phase entropies last: each phase's data set, then its
    // entropy from it.
    {{"Equation", "Local", "No", "Murphree"},
     {{"Equilibrium5[1]", 178712088},       {"Equilibrium6[1]", 178712696},
      {"Equilibrium7[1]", 178713248},       {"Loc_Equilibrium1b[1]", 178740280},
      {"Loc_Equilibrium1b[1]", 178740280},  {"Loc_flash2w_par[1]", 178743024},
      {"Loc_enth_mol_vap[1]", 178743776},   {"Loc_dens_mol_vap[1]", 178744448},
      {"Loc_enth_mol_liq1[1]", 178745120},  {"Loc_dens_mass_liq1[1]", 178745720},
      {"Loc_molewt_liq1[1]", 178746296},    {"Loc_enth_mol_liq2[1]", 178747376},
      {"Loc_dens_mass_liq2[1]", 178748032}, {"Loc_molewt_vap[1]", 178749064},
      {"Loc_kvalues1[1_1]", 178749720},     {"Loc_kvalues2[1]", 178750680},
      {"Loc_entr_vap_par[1]", 178781801},   {"Loc_entr_mol_vap[1]", 178781802},
      {"Loc_entr_liq1_par[1]", 178781803},  {"Loc_entr_mol_liq1[1]", 178781804},
      {"Loc_entr_wat_par[1]", 178781805},   {"Loc_entr_mol_liq2[1]", 178781806}}},
    {{"ProcedurePH", "Local", "No", "Vaporization"},
     {{"Proc_flashPH[1]", 178754480},
      {"Proc_dens_mol_vap[1]", 178769904},
      {"Proc_dens_mol_liq2[1]", 178770488},
      {"Proc_MW_liq1[1]", 178772048},
      {"Proc_MW_vap[1]", 178772544},
      {"Proc_entr_mol_vap[1]", 178773216},
      {"Proc_entr_mol_liq2[1]", 178773800},
      {"Proc_dens_mol_liq1[1]", 178774632},
      {"Proc_kvalues1[1_1]", 178775384},
      {"Proc_kvalues2[1]", 178776224},
      {"Proc_entr_mol_liq1[1]", 178776896}}},
    {{"Procedure", "Rigorous", "Yes", "Vaporization"},
     {{"Proc_flashPol[1_1]", 178769096},
      {"Proc_dens_mol_vap[1]", 178769904},
      {"Proc_dens_mol_liq2[1]", 178770488},
      {"Proc_MW_liq1[1]", 178772048},
      {"Proc_MW_vap[1]", 178772544},
      {"Proc_entr_mol_vap[1]", 178773216},
      {"Proc_entr_mol_liq2[1]", 178773800},
      {"RK_Eqn90[1]", 178777912},
      {"RK_Eqn91[1_1]", 178778880},
      {"RK_Eqn92[1]", 178779976},
      {"RK_Eqn93[1]", 178780888}}},
};

TEST(PropsFlash2WEntr, MakesItsCallsInOrderUnderTheirNamesAndIdentifiers) {
    for (const FreeWaterEntrCase& c : kCalls) {
        SCOPED_TRACE(Text(c.options));
        // Only the last case, on "Procedure", gets TOLUENE as a third component; the others run
        // with two.
        FreeWaterEntr t(CallsComponents(c.options, {"WATER", "BENZENE"}, "TOLUENE"), {"SEG-A"});
        SetUpAs(t.model, c.options);
        EXPECT_THAT(Calls(t.model), ElementsAreArray(c.calls));
    }
}

// The polymer equilibrium rows keep the names of their statements.
TEST(PropsFlash2WEntr, NamesItsPolymerEquilibriumRowsByTheirStatements) {
    // The first pair is spelled out so that the list's element type can be deduced from it; the
    // second, in bare braces, is converted to that type.
    for (const auto& [efftype, names] :
         {std::pair{"Vaporization", std::vector<std::string>{"RK_Eqn41", "RK_Eqn41", "RK_Eqn42"}},
          {"Murphree", {"RK_Eqn43", "RK_Eqn43", "RK_Eqn44"}}}) {
        SCOPED_TRACE(efftype);
        FreeWaterEntr t({"WATER", "BENZENE"}, {"SEG-A"});
        SetUpAs(t.model, {"Equation", "Rigorous", "Yes", efftype});
        const std::vector<std::string> rows = t.RowNames();
        // The equilibrium rows are stated last, so they are read from the end. Two components give
        // the first name twice, and the single row after them has the next name. None has a
        // bracketed index, since these rows belong to no call.
        EXPECT_EQ(std::vector(rows.end() - 3, rows.end()), names);
    }
}

} // namespace
