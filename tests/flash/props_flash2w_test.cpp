// The free-water flash model: its members and assignments, the rows and calls of each flash
// basis and property method (with their fixed names and identifiers), a few worked rows, what it
// refuses at set-up, and the row counts of all three free-water flash models.
#include "props_flash2w_fixture.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace flash2wtest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

using Flash2W = Attached<RK_PROPS_FLASH2W>;
// Water stands second, so the row counts are also met where it is not the first component. Three
// components are enough for "Procedure" to flash by temperature and pressure.
const std::vector<std::string> kThree = {"METHANOL", "WATER", "ETHANOL"};

TEST(PropsFlash2W, RegistersItsLinksThenItsMembers) {
    RK_PROPS_FLASH2W f;
    // The whole order is fixed here, ten links first and then 45 members. The entropy model's test
    // relies on the same positions: VFR is at index 25 and DSID at 49 before its own members are
    // added.
    EXPECT_THAT(PropertyNames(f),
                ElementsAre("GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPDAMPING",
                            "GLOBALPROPMODE", "MWW", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "WATERID",
                            "PROPMODE", "EFFTYPE", "FLASHBASIS", "RIGOR", "PROPDAMPING",
                            "FLASHSMOOTHTOL", "T", "P", "X1", "X2", "Y", "Z", "LF1", "LF2", "VF",
                            "VFR", "H", "HL1", "HL2", "HV", "RHOL1", "RHOL2", "RHOV", "MWL1",
                            "MWL2", "MWV", "EFF1", "EFF2", "YIN", "RESID", "K1", "K1W", "K2W",
                            "RHOML1", "RHOML2", "VFACTOR", "L1FACTOR", "L2FACTOR", "ZFACTOR",
                            "DSID", "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"));
    EXPECT_STREQ(f.EFF1.Description(), "Liquid 1 component efficiency");
    EXPECT_STREQ(f.EFF2.Description(), "Liquid 2 component efficiency");
    EXPECT_STREQ(f.PROPMODE.Description(), "Property calculation method");
    EXPECT_FALSE(f.RIGOR.HasDescription());
    EXPECT_FALSE(f.MWW.HasDescription());
    // Identifiers compare without regard to case, as the default description below has the
    // capitals. The match is on the whole name: PROPS_FLASH2, one letter shorter, is refused.
    EXPECT_TRUE(f.ContainerDerivesFrom("model props_flash2w\t2006.5"));
    EXPECT_FALSE(f.ContainerDerivesFrom("Model PROPS_FLASH2\t2006.5"));
    EXPECT_STREQ(f.RK_DefaultDESCRIPTION(), "Model PROPS_FLASH2W\t2006.5");
}

TEST(PropsFlash2W, AssignsItsOptionsBoundsAndStartsInTheirOrder) {
    // With four components a statement over the components shows up as four equal numbers, and the
    // even starting composition is 1/4, which is exact in binary.
    Flash2W t({"METHANOL", "WATER", "ETHANOL", "BENZENE"});
    RK_PROPS_FLASH2W& f = t.model;
    // The dimensions come first, because the assignments over the components need their arrays
    // sized.
    f.SetDims();
    support::Recording recording;
    ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
    std::vector<int> numbers;
    for (const zeb::RecordedCall& call : zeb::Recorded())
        if (call.op == "Assign") numbers.push_back(std::stoi(call.args[2]));
    // Ten globals, then one number per statement (a statement over the components one for all
    // four); the last, PROPMODE for polymer systems, is not made.
    std::vector<int> expected;
    // Eight of the 34 numbers are statements over the components, so the list has 8*4 + 26 = 58
    // entries. Numbers 1 to 10 are the globals', and the model's own statements start at 11.
    for (int k = 1; k <= 34; ++k) {
        const bool each = (k >= 21 && k <= 24) || k == 28 || k == 29 || k == 32 || k == 33;
        expected.insert(expected.end(), each ? 4 : 1, k);
    }
    EXPECT_THAT(numbers, ElementsAreArray(expected));
    for (const char* c : {"METHANOL", "WATER", "ETHANOL", "BENZENE"}) {
        for (auto* a : {&f.X1, &f.X2, &f.Y, &f.Z}) EXPECT_EQ((*a)(c).v(), 0.25) << c;
        EXPECT_EQ(f.EFF1(c).v(), 1);
        // Efficiencies and residuals start as fixed values, so they count as given and not as
        // unknowns to solve for.
        EXPECT_EQ(f.EFF1(c).CurrSpec(), RK_FIXED);
        EXPECT_EQ(f.RESID(c).v(), 0);
        EXPECT_EQ(f.RESID(c).CurrSpec(), RK_FIXED);
    }
    // EFF2 is read without a component, unlike EFF1: the second liquid has one equilibrium row,
    // the water's, and so needs one efficiency.
    EXPECT_EQ(f.EFF2.v(), 1);
    EXPECT_EQ(f.EFF2.CurrSpec(), RK_FIXED);
    // The bounds follow from the Required_VF row, which gives VFR = VF - VFACTOR +
    // 1000*L1FACTOR*L2FACTOR. With each term on the right between 0 and 1, the least value is 0 -
    // 1 + 0 = -1 and the greatest 1 - 0 + 1000 = 1001.
    EXPECT_EQ(f.VFR.LOWER().Real(), -1);
    EXPECT_EQ(f.VFR.UPPER().Real(), 1001);
    EXPECT_EQ(f.T.LOWER().Real(), -214);
    EXPECT_EQ(f.P.UPPER().Real(), 500);
    // The second liquid is free water, so its molecular weight starts at that of water and is not
    // left to a property call.
    EXPECT_EQ(f.MWL2.v(), 18.01528);
    EXPECT_STREQ(f.RIGOR.String(), "DECANT");
    EXPECT_STREQ(f.EFFTYPE.String(), "Vaporization");
    EXPECT_STREQ(f.FLASHBASIS.String(), "Equation");
    EXPECT_STREQ(f.PROPMODE.String(), "Rigorous");
    // The default is spelled "Water" while the component is "WATER"; the set-up matches the two
    // without regard to case. WATERID is a link to a global, hence the dereference.
    EXPECT_STREQ((*f.WATERID).String(), "Water");
}

// A polymer system takes the rigorous method whatever the global says.
TEST(PropsFlash2W, ForcesRigorousForPolymers) {
    for (const char* polymer : {"No", "Yes"}) {
        Flash2W t({"WATER"});
        t.model.SetDims();
        // The first run fills in the defaults. The two user values set after it must survive the
        // second run, which then derives PROPMODE from them.
        t.model.ExecuteAssignments(7, 3);
        User(*t.model.GLOBALPROPMODE, "Local");
        SetOption(t.model.POLYMERPROP, polymer);
        ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
        // With "No" PROPMODE simply follows the global to "Local". With "Yes" the last assignment,
        // which is made for polymer systems alone, puts "Rigorous" over it.
        EXPECT_STREQ(t.model.PROPMODE.String(),
                     std::string(polymer) == "No" ? "Local" : "Rigorous");
    }
}

struct FreeWaterCase {
    Options options;
    // The names cover every row, including those that belong to no call, so this list fixes the
    // statement order as well as the labels.
    std::vector<std::string> names;
    std::vector<std::pair<std::string, int>> calls;
};
// A bracketed index marks a row filled by a call: [3_2] is the second component of the call's
// third result, and a name without brackets is an equation of the model. So Equilibrium5[1] under
// Equation becomes plain Equilibrium5 under SmoothEquation, which also drops Equilibrium8 and has
// 29 rows instead of 30. Two bases are written in lower case to show that the option is read
// without regard to case.
const FreeWaterCase kFreeWaterNamed[] = {
    {{"Equation", "Rigorous", "No", "Vaporization"},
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
      "Rig_dens_mol_vap[1]",
      "Rig_mole_dens_liq1",
      "Rig_mole_dens_liq2",
      "Rig_MW_liq1[1]",
      "Rig_MW_vap[1]",
      "Rig_enth_mol_vap[1]",
      "Rig_dens_mol_liq2[1]",
      "Rig_enth_mol_liq2[1]",
      "Rig_dens_mol_liq1[1]",
      "Rig_enth_mol_liq1[1]",
      "Rig_kvalues1[1_1]",
      "Rig_kvalues1[1_2]",
      "Rig_kvalues2[1]",
      "Rig_kvalues2[2]",
      "Rig_Equilibrium1a[1_1]",
      "Rig_Equilibrium1a[1_2]",
      "Rig_Equilibrium2a"},
     {{"Equilibrium5[1]", 178518696},
      {"Equilibrium6[1]", 178519304},
      {"Equilibrium7[1]", 178519856},
      {"Rig_dens_mol_vap[1]", 178523888},
      {"Rig_MW_liq1[1]", 178525408},
      {"Rig_MW_vap[1]", 178525904},
      {"Rig_enth_mol_vap[1]", 178526592},
      {"Rig_dens_mol_liq2[1]", 178527176},
      {"Rig_enth_mol_liq2[1]", 178527760},
      {"Rig_dens_mol_liq1[1]", 178528584},
      {"Rig_enth_mol_liq1[1]", 178529280},
      {"Rig_kvalues1[1_1]", 178530008},
      {"Rig_kvalues2[1]", 178530848},
      {"Rig_Equilibrium1a[1_1]", 178531824}}},
    {{"smoothequation", "Rigorous", "Yes", "Murphree"},
     {"Phase_fractions",
      "Required_VF",
      "RK_Eqn3",
      "Enth_constraint",
      "Mole_fractions",
      "Mole_fractions",
      "Equilibrium3",
      "Equilibrium4",
      "Equilibrium5",
      "Equilibrium6",
      "Equilibrium7",
      "FW_Constraint",
      "Rig_dens_mol_vap[1]",
      "Rig_mole_dens_liq1",
      "Rig_mole_dens_liq2",
      "Rig_MW_liq1[1]",
      "Rig_MW_vap[1]",
      "Rig_enth_mol_vap[1]",
      "Rig_dens_mol_liq2[1]",
      "Rig_enth_mol_liq2[1]",
      "RK_Eqn32[1]",
      "RK_Eqn33[1]",
      "RK_Eqn34[1_1]",
      "RK_Eqn34[1_2]",
      "RK_Eqn35[1]",
      "RK_Eqn35[2]",
      "RK_Eqn38",
      "RK_Eqn38",
      "RK_Eqn39"},
     {{"Rig_dens_mol_vap[1]", 178523888},
      {"Rig_MW_liq1[1]", 178525408},
      {"Rig_MW_vap[1]", 178525904},
      {"Rig_enth_mol_vap[1]", 178526592},
      {"Rig_dens_mol_liq2[1]", 178527176},
      {"Rig_enth_mol_liq2[1]", 178527760},
      {"RK_Eqn32[1]", 178535200},
      {"RK_Eqn33[1]", 178536136},
      {"RK_Eqn34[1_1]", 178537128},
      {"RK_Eqn35[1]", 178538224}}},
    {{"Equation", "Local", "No", "Murphree"},
     {"Phase_fractions",       "Required_VF",          "RK_Eqn3",
      "Enth_constraint",       "Mole_fractions",       "Mole_fractions",
      "Equilibrium3",          "Equilibrium4",         "Equilibrium5[1]",
      "Equilibrium6[1]",       "Equilibrium7[1]",      "Equilibrium8",
      "FW_Constraint",         "Loc_Equilibrium1b[1]", "Loc_Equilibrium1b[1]",
      "Loc_Equilibrium2b",     "Loc_flash2w_par[1]",   "Loc_enth_mol_vap[1]",
      "Loc_dens_mol_vap[1]",   "Loc_enth_mol_liq1[1]", "Loc_dens_mass_liq1[1]",
      "Loc_molewt_liq1[1]",    "Loc_mole_dens_liq1",   "Loc_enth_mol_liq2[1]",
      "Loc_dens_mass_liq2[1]", "Loc_mole_dens_liq2",   "Loc_molewt_vap[1]",
      "Loc_kvalues1[1_1]",     "Loc_kvalues1[1_2]",    "Loc_K1W",
      "Loc_kvalues2[1]"},
     {{"Equilibrium5[1]", 178518696},
      {"Equilibrium6[1]", 178519304},
      {"Equilibrium7[1]", 178519856},
      {"Loc_Equilibrium1b[1]", 178544064},
      {"Loc_Equilibrium1b[1]", 178544064},
      {"Loc_flash2w_par[1]", 178546800},
      {"Loc_enth_mol_vap[1]", 178547552},
      {"Loc_dens_mol_vap[1]", 178548224},
      {"Loc_enth_mol_liq1[1]", 178548904},
      {"Loc_dens_mass_liq1[1]", 178549512},
      {"Loc_molewt_liq1[1]", 178550088},
      {"Loc_enth_mol_liq2[1]", 178551168},
      {"Loc_dens_mass_liq2[1]", 178551824},
      {"Loc_molewt_vap[1]", 178552856},
      {"Loc_kvalues1[1_1]", 178553504},
      {"Loc_kvalues2[1]", 178554464}}},
    {{"ProcedurePH", "Rigorous", "No", "Vaporization"},
     {"Phase_fractions",     "Required_VF",           "RK_Eqn3",
      "Equilibrium5",        "Equilibrium6",          "Equilibrium7",
      "Equilibrium8",        "Proc_flashPH[1]",       "Proc_flashPH[2]",
      "Proc_flashPH[3_1]",   "Proc_flashPH[3_2]",     "Proc_flashPH[4_1]",
      "Proc_flashPH[4_2]",   "Proc_flashPH[5_1]",     "Proc_flashPH[5_2]",
      "Proc_flashPH[6]",     "Proc_flashPH[7]",       "Proc_flashPH[8]",
      "Proc_flashPH[9]",     "Proc_dens_mol_vap[1]",  "Proc_dens_mol_liq2[1]",
      "Proc_mole_dens_liq1", "Proc_mole_dens_liq2",   "Proc_MW_liq1[1]",
      "Proc_MW_vap[1]",      "Proc_dens_mol_liq1[1]", "Proc_kvalues1[1_1]",
      "Proc_kvalues1[1_2]",  "Proc_kvalues2[1]",      "Proc_kvalues2[2]"},
     {{"Proc_flashPH[1]", 178558264},
      {"Proc_dens_mol_vap[1]", 178573688},
      {"Proc_dens_mol_liq2[1]", 178574272},
      {"Proc_MW_liq1[1]", 178575832},
      {"Proc_MW_vap[1]", 178576328},
      {"Proc_dens_mol_liq1[1]", 178577152},
      {"Proc_kvalues1[1_1]", 178577904},
      {"Proc_kvalues2[1]", 178578744}}},
    {{"procedurepv", "Local", "Yes", "Vaporization"},
     {"Phase_fractions",      "Required_VF",          "RK_Eqn3",
      "Equilibrium5[1]",      "Equilibrium6[1]",      "Equilibrium7[1]",
      "Equilibrium8",         "Enth_constraint",      "Proc_flashPVPol[1]",
      "Proc_flashPVPol[2_1]", "Proc_flashPVPol[2_2]", "Proc_flashPVPol[3_1]",
      "Proc_flashPVPol[3_2]", "Proc_flashPVPol[4_1]", "Proc_flashPVPol[4_2]",
      "Proc_flashPVPol[5]",   "Proc_flashPVPol[6]",   "Proc_flashPVPol[7]",
      "Proc_flashPVPol[8]",   "Proc_dens_mol_vap[1]", "Proc_dens_mol_liq2[1]",
      "Proc_mole_dens_liq1",  "Proc_mole_dens_liq2",  "Proc_MW_liq1[1]",
      "Proc_MW_vap[1]",       "RK_Eqn82[1]",          "RK_Eqn83[1_1]",
      "RK_Eqn83[1_2]",        "RK_Eqn84[1]",          "RK_Eqn84[2]"},
     {{"Equilibrium5[1]", 178555176},
      {"Equilibrium6[1]", 178555784},
      {"Equilibrium7[1]", 178556336},
      {"Proc_flashPVPol[1]", 178564296},
      {"Proc_dens_mol_vap[1]", 178573688},
      {"Proc_dens_mol_liq2[1]", 178574272},
      {"Proc_MW_liq1[1]", 178575832},
      {"Proc_MW_vap[1]", 178576328},
      {"RK_Eqn82[1]", 178579760},
      {"RK_Eqn83[1_1]", 178580728},
      {"RK_Eqn84[1]", 178581832}}},
};

TEST(PropsFlash2W, NamesItsRowsAndCallsInTheOrderOfItsBasisAndMethod) {
    for (const FreeWaterCase& c : kFreeWaterNamed) {
        SCOPED_TRACE(Text(c.options));
        // Both lists are written for exactly these two components. No case uses "Procedure", so no
        // third component is needed to reach a particular flash call.
        Flash2W t({"WATER", "BENZENE"}, {"SEG-A"});
        SetUpAs(t.model, c.options);
        // The matcher compares length, order and content, so an additional or a missing row fails
        // as surely as a renamed one.
        EXPECT_THAT(t.RowNames(), ElementsAreArray(c.names));
        EXPECT_THAT(Calls(t.model), ElementsAreArray(c.calls));
    }
}

// The other flash calls: each basis's with its label and identifier, plain and polymer.
TEST(PropsFlash2W, EachFlashBasisMakesItsOwnFlashCall) {
    const struct {
        const char* basis;
        const char* polymer;
        const char* first;
        int id;
    } kCases[] = {
        {"ProcedurePH", "Yes", "Proc_flashPHPol[1]", 178559976},
        {"ProcedurePV", "No", "Proc_flashPV[1]", 178562672},
        {"ProcedureTV", "No", "Proc_flashTV[1]", 178566968},
        {"ProcedureTV", "Yes", "Proc_flashTVPol[1]", 178568592},
        {"Procedure", "No", "Proc_flash[1_1]", 178571264},
        {"Procedure", "Yes", "Proc_flashPol[1_1]", 178572880},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(std::string(k.basis) + " " + k.polymer);
        // Both "Procedure" cases need the third component: with two, the model would flash by
        // enthalpy and make a different call from the one listed.
        Flash2W t(CallsComponents({k.basis, "Rigorous", k.polymer, "Vaporization"},
                                  {"WATER", "BENZENE"}, "TOLUENE"),
                  {"SEG-A"});
        SetUpAs(t.model, {k.basis, "Rigorous", k.polymer, "Vaporization"});
        const auto calls = Calls(t.model);
        // On "Procedure" and "ProcedurePH" the phase factors are rows of the model's own, not
        // calls.
        const bool rows =
            std::string(k.basis) == "Procedure" || std::string(k.basis) == "ProcedurePH";
        // Where the phase factors are calls, Equilibrium5, Equilibrium6 and Equilibrium7 take the
        // places 0 to 2, which leaves the flash call at 3.
        const size_t at = rows ? 0 : 3;
        ASSERT_GT(calls.size(), at);
        EXPECT_EQ(calls[at], std::make_pair(std::string(k.first), k.id));
        // Every basis but PH gives the enthalpy balance right before its flash call.
        const bool ph = std::string(k.basis) == "ProcedurePH";
        // Index 7 is the first row after the three balances and the four rows Equilibrium5 to
        // Equilibrium8. On ProcedurePH the flash call itself starts there; on the other bases it
        // starts one row later.
        EXPECT_EQ(t.RowNames()[7], ph ? std::string(k.first) : "Enth_constraint");
    }
}

// Rows per group and in all, by the counts of each basis and method, for 1 and 3 components
// (water among them), for each of the three free-water flash models.
template <class M> void ExpectRowsOfEachConfiguration(bool entropy) {
    // The variant with externals has no polymer option, so OptionsOf leaves the polymer cases out
    // for it.
    for (const Options& o : OptionsOf<M>()) {
        for (const std::vector<std::string>& components :
             {std::vector<std::string>{"WATER"}, kThree}) {
            const int n = static_cast<int>(components.size());
            SCOPED_TRACE(Text(o) + " n=" + std::to_string(n));
            const int balances = entropy ? 4 : 3;
            // The variant refuses to be set up as a root, since its externals would stand for
            // nothing. It is therefore built as the member F of a holder, and the rows are read
            // from F's own book.
            if constexpr (std::is_same_v<M, RK_PROPS_FLASH2W_EXT>) {
                Attached<RK_FLASH2WHOLDER> holder(components);
                support::Build(holder.model);
                const int base = SetUpAs(holder.model.F, o);
                const auto& rows = holder.model.F.Book().rows;
                // For Equation with the rigorous method and no entropy, one component gives 3 + 0
                // + 23 = 26 rows and three give 9 + 2 + 23 = 34. The entropy model adds 4 to
                // these, or 7 with the local method.
                ASSERT_EQ(static_cast<int>(rows.size()), Flash2WRows(o, n, entropy));
                for (size_t i = 0; i < rows.size(); ++i)
                    EXPECT_EQ(rows[i].group, base + std::min<int>(i, balances) + 1);
            } else {
                Attached<M> t(components, {"SEG-A"});
                const int base = SetUpAs(t.model, o);
                const auto& rows = t.model.Book().rows;
                ASSERT_EQ(static_cast<int>(rows.size()), Flash2WRows(o, n, entropy));
                // Each balance has a group to itself and all later rows share the next one.
                // Without entropy, rows 0 to 2 are in base + 1 to base + 3 and the rest in base +
                // 4; with entropy the shared group is base + 5.
                for (size_t i = 0; i < rows.size(); ++i)
                    EXPECT_EQ(rows[i].group, base + std::min<int>(i, balances) + 1);
            }
        }
    }
}

TEST(FreeWaterFlashes, DeclareTheRowsOfEachConfigurationInTheirGroups) {
    ExpectRowsOfEachConfiguration<RK_PROPS_FLASH2W>(false);
    ExpectRowsOfEachConfiguration<RK_PROPS_FLASH2W_EXT>(false);
    ExpectRowsOfEachConfiguration<RK_PROPS_FLASH2W_ENTR>(true);
}

// The worked rows: the wide vapour fraction where the vapour vanishes and where both liquids
// do, the free water's density link on MWW, and the water's two equilibrium forms.
TEST(PropsFlash2W, WorkedRows) {
    Flash2W t({"WATER", "BENZENE"});
    RK_PROPS_FLASH2W& f = t.model;
    SetUpAs(f, {"Equation", "Rigorous", "No", "Vaporization"});
    *f.VF.RealCell() = 0.5;
    *f.VFACTOR.RealCell() = 0.5;
    *f.VFR.RealCell() = 0.25;
    *f.L1FACTOR.RealCell() = 0;
    *f.L2FACTOR.RealCell() = 0;
    // The row is VFR - VF + VFACTOR - 1000*L1FACTOR*L2FACTOR. With both liquid factors at 0 this
    // is 0.25 - 0.5 + 0.5 = 0.25.
    auto wide = RowOf(f, "Required_VF");
    EXPECT_EQ(wide.residual, 0.25);
    *f.L1FACTOR.RealCell() = 0.5;
    *f.L2FACTOR.RealCell() = 0.5;
    wide = RowOf(f, "Required_VF");
    // The liquid factors enter as a product, so the large term acts only when both liquids fall
    // short: 1000*0.5*0.5 = 250. With either factor at 0 it would vanish.
    EXPECT_EQ(wide.residual, 0.25 - 250);
    // The order is VFR, VF, VFACTOR, L1FACTOR, L2FACTOR. Each liquid factor's derivative is -1000
    // times the other factor, here -500.
    EXPECT_THAT(wide.values, ElementsAre(1, -1, 1, -500, -500));

    *f.RHOML2.RealCell() = 1000;
    *f.RHOL2.RealCell() = 50;
    const auto link = RowOf(f, "Rig_mole_dens_liq2");
    // The row is 0.05*(RHOML2/MWW - RHOL2): dividing by the molecular weight turns the mass
    // density into a molar one, about 55.51 against 50, and 0.05 scales the difference. The
    // division is inexact, hence the tolerance.
    EXPECT_NEAR(link.residual, 0.05 * 1000 / 18.01528 - 2.5, 1e-15);
    // MWW counts as a variable of the row beside the two densities, although it is reached through
    // a link.
    EXPECT_EQ(link.values.size(), 3u);

    *f.EFF2.RealCell() = 0.5;
    *f.K2W.RealCell() = 0.4;
    *f.X2("WATER").RealCell() = 1;
    *f.Y("WATER").RealCell() = 0.3;
    const auto vaporization = RowOf(f, "Rig_Equilibrium2a");
    // The row is EFF2*K2W*X2 - Y for water: 0.5*0.4*1 - 0.3 = -0.1.
    EXPECT_DOUBLE_EQ(vaporization.residual, 0.2 - 0.3);
    // In the order EFF2, K2W, X2, Y: K2W*X2 = 0.4, EFF2*X2 = 0.5, EFF2*K2W = 0.2, and -1 for Y.
    EXPECT_THAT(vaporization.values, ElementsAre(0.4, 0.5, 0.2, -1));
}

// A basis that names none, a WATERID outside the list (or no list at all) and an MWW that is no
// weight fail the set-up, naming them, where the model would otherwise be left without its
// flash or address water rows that do not exist.
TEST(PropsFlash2W, RefusesWhatLeavesItUndeterminedAtSetUp) {
    // Each case spoils one input and keeps the others acceptable, so the message can come from
    // that input alone. The last one writes "water" for the component "WATER", which still
    // matches, and so gets as far as the check of the weight.
    const struct {
        const char* name;
        std::vector<std::string> components;
        const char* basis;
        const char* waterid;
        double mww;
        // A part of the printed text is enough, as the test searches for it and does not compare
        // the whole output.
        const char* message;
    } kCases[] = {
        {"unknown basis",
         {"WATER"},
         "Isothermal",
         "Water",
         18,
         "FLASHBASIS \"Isothermal\" names no flash basis"},
        {"no water",
         {"METHANOL", "BENZENE"},
         "Equation",
         "Water",
         18,
         "WATERID \"Water\" names no component of the list"},
        {"no components", {}, "ProcedurePH", "Water", 18, "WATERID \"Water\" names no component"},
        {"another name", {"WATER"}, "Equation", "H2O", 18, "WATERID \"H2O\" names no component"},
        {"weight 0", {"WATER"}, "SmoothEquation", "water", 0, "MWW 0.000000 is no molecular"},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        Flash2W t(k.components);
        t.model.SetDims();
        ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
        // The bad values are set after the assignments, which succeed in every case; it is the
        // set-up that has to notice them. WATERID and MWW are links, so the writes go through to
        // the globals.
        SetOption(t.model.FLASHBASIS, k.basis);
        User(*t.model.WATERID, k.waterid);
        RK_Value mww = RK_Value::User(k.mww);
        ASSERT_GE((*t.model.MWW).Assign(&mww), 0);
        // The capture starts after the last ASSERT and is closed before the next one could return,
        // so a failing case cannot leave the output captured for the cases after it.
        testing::internal::CaptureStdout();
        EXPECT_LT(t.model.SetUpEquations(), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_THAT(printed, HasSubstr("PROPS_FLASH2W"));
        EXPECT_THAT(printed, HasSubstr(k.message));
        std::vector<double> out(8);
        // A failed set-up also leaves the model refusing evaluation, so a caller that ignores the
        // first error gets a second one and no residuals.
        EXPECT_LT(t.model.Residuals(out.data(), 0, 0), 0);
    }
}

TEST(PropsFlash2W, ItsArrayHoldsItAsAConditionalSubModel) {
    RK_PFLASH2W_ARRAY array;
    // The element arrives as a pointer to the base type and belongs to the caller, who has to
    // delete it, as is done below.
    RK_Type* element = array.NewElement();
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(dynamic_cast<RK_PROPS_FLASH2W*>(element)->ContainerDerivesFrom(
        RK_PROPS_FLASH2W::RK_ContainerId()));
    delete element;
    RK_Virtual<RK_PFLASH2W_ARRAY> wrapper;
    // The wrapper reports the matrix type as its base and not the model that the array's elements
    // are.
    EXPECT_STREQ(wrapper.VirtualBaseType(), RK_Matrix::RK_ContainerId());
    RK_External<RK_PROPS_FLASH2W> external;
    // An external knows the type it stands for before it is tied to any member, so the name can be
    // read from a bare one.
    EXPECT_STREQ(external.ExternalTypeName(), "Model PROPS_FLASH2W\t2006.5");
}

} // namespace
