// The free-water flash model with external state: its externals registered before what it owns,
// its refusal to run without an enclosing model, its assignments through the holder's members,
// and its own statement order, names and call identifiers.
#include "props_flash2w_fixture.h"
#include "sim/flowsheet.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

using namespace flash2wtest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

TEST(PropsFlash2WExt, RegistersItsExternalsBeforeWhatItOwns) {
    RK_PROPS_FLASH2W_EXT f;
    const std::vector<std::string> names = PropertyNames(f);
    ASSERT_EQ(names.size(), 50u);
    EXPECT_THAT(std::vector<std::string>(names.begin() + 10, names.begin() + 24),
                ElementsAre("EFFTYPE", "HL1", "HL2", "HV", "LF1", "LF2", "MWV", "P", "RHOV", "T",
                            "VF", "X1", "X2", "Y"));
    EXPECT_THAT(
        std::vector<std::string>(names.begin() + 24, names.begin() + 30),
        ElementsAre("PROPMODE", "FLASHBASIS", "RIGOR", "PROPDAMPING", "FLASHSMOOTHTOL", "Z"));
    EXPECT_EQ(names.back(), "DSID");
    EXPECT_FALSE(f.EFFTYPE.HasDescription());
    EXPECT_STREQ(f.EFF2.Description(), "Liquid 2 component efficiency");
    EXPECT_TRUE(f.ContainerDerivesFrom("MODEL PROPS_FLASH2W_EXT\t2006.5"));
    EXPECT_FALSE(f.ContainerDerivesFrom(RK_PROPS_FLASH2W::RK_ContainerId()));
}

// As a root nothing stands behind the externals: the assignments and the set-up fail with a
// message naming the first, and nothing reads through it.
TEST(PropsFlash2WExt, RefusesToRunWithoutAnEnclosingModel) {
    Attached<RK_PROPS_FLASH2W_EXT> root({"WATER"});
    root.model.SetDims();
    testing::internal::CaptureStdout();
    EXPECT_EQ(root.model.ExecuteAssignments(7, 3), tolvane::kAssignmentFailed);
    EXPECT_LT(root.model.SetUpEquations(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, HasSubstr("PROPS_FLASH2W_EXT"));
    EXPECT_THAT(printed, HasSubstr("the external 'EFFTYPE' stands for no member"));
    std::vector<double> out(8);
    EXPECT_LT(root.model.Residuals(out.data(), 0, 0), 0);

    // Created by name as a root on the driver, it is refused the same way.
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.Add("PROPS_FLASH2W_EXT", "F")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("F", {"WATER"}));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sheet.Build());
    testing::internal::GetCapturedStdout();
}

// Inside its holder: 28 assignment numbers after the ten globals' (none for EFFTYPE, the
// compositions or a polymer option); the bounds go to the holder's T and P; Z keeps its type's
// value.
TEST(PropsFlash2WExt, AssignsThroughItsHoldersMembers) {
    Attached<RK_FLASH2WHOLDER> holder({"WATER", "METHANOL"});
    support::Build(holder.model);
    RK_PROPS_FLASH2W_EXT& f = holder.model.F;
    f.SetDims();
    const double z = f.Z("WATER").v();
    support::Recording recording;
    ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
    std::vector<int> numbers;
    for (const zeb::RecordedCall& call : zeb::Recorded())
        if (call.op == "Assign") numbers.push_back(std::stoi(call.args[2]));
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                     19, 20, 21, 22, 23, 23, 24, 24, 25, 26, 27, 27, 28, 28));
    EXPECT_EQ(holder.model.T.LOWER().Real(), -214);
    EXPECT_EQ(holder.model.T.UPPER().Real(), 1995);
    EXPECT_EQ(holder.model.P.LOWER().Real(), 1e-5);
    EXPECT_EQ(f.Z("WATER").v(), z);
    EXPECT_EQ(f.VFR.UPPER().Real(), 1001);
    EXPECT_STREQ(f.RIGOR.String(), "DECANT");
    EXPECT_STREQ(holder.model.EFFTYPE.String(), "Vaporization");
}

struct FreeWaterExtCase {
    Options options;
    std::vector<std::string> names;
    std::vector<std::pair<std::string, int>> calls;
};
// Its own order: with the rigorous method the equilibrium pair first and the three densities
// together; under a procedure basis liquid 1's density right after the vapour's.
const FreeWaterExtCase kFreeWaterExtNamed[] = {
    {{"Equation", "Rigorous", "No", "Murphree"},
     {"Phase_fractions",
      "Required_VF",
      "RK_Eqn3",
      "Enth_constraint",
      "Mole_fractions",
      "Mole_fractions",
      "Equilibrium3",
      "Equilibrium4",
      "Equilibrium5[1]",
      "Equilibrium6[1]",
      "Equilibrium7[1]",
      "Equilibrium8",
      "FW_Constraint",
      "Rig_Equilibrium1b[1_1]",
      "Rig_Equilibrium1b[1_2]",
      "Rig_Equilibrium2b",
      "Rig_dens_mol_vap[1]",
      "Rig_dens_mol_liq1[1]",
      "Rig_dens_mol_liq2[1]",
      "Rig_mole_dens_liq1",
      "Rig_mole_dens_liq2",
      "Rig_MW_liq1[1]",
      "Rig_MW_vap[1]",
      "Rig_enth_mol_vap[1]",
      "Rig_enth_mol_liq1[1]",
      "Rig_enth_mol_liq2[1]",
      "Rig_kvalues1[1_1]",
      "Rig_kvalues1[1_2]",
      "Rig_kvalues2[1]",
      "Rig_kvalues2[2]"},
     {{"Equilibrium5[1]", 178618984},
      {"Equilibrium6[1]", 178619592},
      {"Equilibrium7[1]", 178620144},
      {"Rig_Equilibrium1b[1_1]", 178626056},
      {"Rig_dens_mol_vap[1]", 178627528},
      {"Rig_dens_mol_liq1[1]", 178628200},
      {"Rig_dens_mol_liq2[1]", 178628784},
      {"Rig_MW_liq1[1]", 178630288},
      {"Rig_MW_vap[1]", 178630784},
      {"Rig_enth_mol_vap[1]", 178631456},
      {"Rig_enth_mol_liq1[1]", 178632200},
      {"Rig_enth_mol_liq2[1]", 178632784},
      {"Rig_kvalues1[1_1]", 178633512},
      {"Rig_kvalues2[1]", 178634352}}},
    {{"ProcedurePH", "Local", "No", "Vaporization"},
     {"Phase_fractions",       "Required_VF",          "RK_Eqn3",
      "Equilibrium5",          "Equilibrium6",         "Equilibrium7",
      "Equilibrium8",          "RK_Eqn54[1]",          "RK_Eqn54[2]",
      "RK_Eqn54[3_1]",         "RK_Eqn54[3_2]",        "RK_Eqn54[4_1]",
      "RK_Eqn54[4_2]",         "RK_Eqn54[5_1]",        "RK_Eqn54[5_2]",
      "RK_Eqn54[6]",           "RK_Eqn54[7]",          "RK_Eqn54[8]",
      "RK_Eqn54[9]",           "Proc_dens_mol_vap[1]", "Proc_dens_mol_liq1[1]",
      "Proc_dens_mol_liq2[1]", "Proc_mole_dens_liq1",  "Proc_mole_dens_liq2",
      "Proc_MW_liq1[1]",       "Proc_MW_vap[1]",       "Proc_kvalues1[1_1]",
      "Proc_kvalues1[1_2]",    "Proc_kvalues2[1]",     "Proc_kvalues2[2]"},
     {{"RK_Eqn54[1]", 178651312},
      {"Proc_dens_mol_vap[1]", 178659600},
      {"Proc_dens_mol_liq1[1]", 178660272},
      {"Proc_dens_mol_liq2[1]", 178660856},
      {"Proc_MW_liq1[1]", 178662376},
      {"Proc_MW_vap[1]", 178662872},
      {"Proc_kvalues1[1_1]", 178663608},
      {"Proc_kvalues2[1]", 178664448}}},
};

TEST(PropsFlash2WExt, StatesItsRowsAndCallsInItsOwnOrder) {
    for (const FreeWaterExtCase& c : kFreeWaterExtNamed) {
        SCOPED_TRACE(Text(c.options));
        Attached<RK_FLASH2WHOLDER> holder({"WATER", "BENZENE"});
        support::Build(holder.model);
        SetUpAs(holder.model.F, c.options);
        std::vector<std::string> names;
        for (const auto& r : holder.model.F.Book().rows) names.push_back(r.name);
        EXPECT_THAT(names, ElementsAreArray(c.names));
        EXPECT_THAT(Calls(holder.model.F), ElementsAreArray(c.calls));
    }
}

// The other flash calls and the local calls, each with its identifier; the plain flash call
// unlabelled.
TEST(PropsFlash2WExt, EveryOtherCallCarriesItsIdentifier) {
    const struct {
        Options options;
        std::vector<std::pair<std::string, int>> calls;
    } kCases[] = {
        {{"ProcedurePV", "Rigorous", "No", "Vaporization"}, {{"Proc_flashPV[1]", 178653832}}},
        {{"ProcedureTV", "Rigorous", "No", "Vaporization"}, {{"Proc_flashTV[1]", 178656328}}},
        {{"Procedure", "Rigorous", "No", "Vaporization"}, {{"RK_Eqn60[1_1]", 178658824}}},
        {{"SmoothEquation", "Local", "No", "Vaporization"},
         {{"Loc_Equilibrium1a[1]", 178635600},
          {"Loc_Equilibrium1a[1]", 178635600},
          {"Loc_flash2w_par[1]", 178640000},
          {"Loc_enth_mol_vap[1]", 178640752},
          {"Loc_dens_mol_vap[1]", 178641424},
          {"Loc_enth_mol_liq1[1]", 178642096},
          {"Loc_dens_mass_liq1[1]", 178642704},
          {"Loc_molewt_liq1[1]", 178643288},
          {"Loc_enth_mol_liq2[1]", 178644368},
          {"Loc_dens_mass_liq2[1]", 178645024},
          {"Loc_molewt_vap[1]", 178646056},
          {"Loc_kvalues1[1_1]", 178646704},
          {"Loc_kvalues2[1]", 178647664}}},
        {{"SmoothEquation", "Local", "No", "Murphree"},
         {{"Loc_Equilibrium1b[1]", 178637344}, {"Loc_Equilibrium1b[1]", 178637344}}},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(Text(k.options));
        Attached<RK_FLASH2WHOLDER> holder(
            CallsComponents(k.options, {"WATER", "BENZENE"}, "TOLUENE"));
        support::Build(holder.model);
        SetUpAs(holder.model.F, k.options);
        const auto calls = Calls(holder.model.F);
        // The phase-factor calls of the procedure bases but "Procedure", whose factors are rows.
        const size_t first =
            ByProcedure(k.options) && std::string(k.options.basis) != "Procedure" ? 3 : 0;
        ASSERT_GE(calls.size(), first + k.calls.size());
        EXPECT_EQ(std::vector(calls.begin() + first, calls.begin() + first + k.calls.size()),
                  k.calls);
    }
}

} // namespace
