// The three-phase flash model with entropy: its rows of each configuration with the entropy
// balance in a group of its own, its calls in order under their names and identifiers, the
// engine's generic checks, and on the driver the plain flash's phases with the phase entropies of
// the entropy routines.
#include "properties/flash/three_phase/props_flash3_entr.h"

#include "model_sheet.h"
#include "props_flash3_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace flash3test;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

const std::vector<std::string> kFlash3EntrTwo = {"N-HEXANE", "WATER"};

// The plain flash's rows, the entropy balance and the phase entropies (three calls of one row,
// and in the local method the three entropy data sets).
int Flash3EntrRows(const Flash3Options& o, int n) {
    const bool local = !ByProcedure(o.flash) && std::string(o.flash.propmode) != "Rigorous";
    return Flash3Rows(o, n) + 1 + (local ? 6 : 3);
}

TEST(PropsFlash3Entr, DeclaresTheRowsOfEachConfigurationInItsFourGroups) {
    for (const Flash3Options& o : Flash3OptionsOf<RK_PROPS_FLASH3_ENTR>()) {
        for (const auto& components : {kFlash3EntrTwo, kHexaneWaterToluene}) {
            const int n = static_cast<int>(components.size());
            SCOPED_TRACE(Flash3Text(o) + " n=" + std::to_string(n));
            Attached<RK_PROPS_FLASH3_ENTR> t(components, {"SEG-A"});
            const int base = SetUpFlash3(t.model, o);
            const auto& rows = t.model.Book().rows;
            ASSERT_EQ(static_cast<int>(rows.size()), Flash3EntrRows(o, n));
            for (size_t i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i].group, base + std::min<int>(i, 3) + 1);
            EXPECT_EQ(rows[2].name, "Entr_constraint");
        }
    }
}

// The plain flash's members with the entropies after VFR and their data sets after DSID.
TEST(PropsFlash3Entr, RegistersItsAddedMembersInPlace) {
    RK_PROPS_FLASH3_ENTR f;
    const std::vector<std::string> names = PropertyNames(f);
    ASSERT_EQ(names.size(), 68u);
    EXPECT_THAT(std::vector<std::string>(names.begin() + 30, names.begin() + 36),
                ElementsAre("VFR", "S", "SL1", "SL2", "SV", "H"));
    EXPECT_THAT(
        std::vector<std::string>(names.begin() + 59, names.begin() + 64),
        ElementsAre("DSID", "DSID_ENTR_VAP", "DSID_ENTR_LIQ1", "DSID_ENTR_LIQ2", "POLYMERPROP"));
    EXPECT_EQ(names.back(), "SMOMC");
    EXPECT_TRUE(f.ContainerDerivesFrom("model props_flash3_entr\t2006.5"));
    EXPECT_FALSE(f.ContainerDerivesFrom(RK_PROPS_FLASH3::RK_ContainerId()));
}

struct Flash3EntrCalls {
    Flash3Options options;
    std::vector<std::pair<std::string, int>> calls;
};

// Each method's calls with the entropies beside the enthalpies (in the local method after the
// entropy data sets, which follow the equilibrium), and after a flash procedure each liquid's
// entropy after its K-values and the vapour's after the density links.
const std::vector<Flash3EntrCalls> kFlash3EntrCalls = {
    {{{"Equation", "Rigorous", "No", "Vaporization"}, "On", "Off"},
     {{"Equilibrium5[1]", 178374960},        {"Equilibrium6[1]", 178375568},
      {"Equilibrium7[1]", 178376120},        {"Loc_flash3_par[1]", 178382064},
      {"Rig_enth_mol_vap[1]", 178385840},    {"Rig_entr_mol_vap[1]", 178386512},
      {"Rig_dens_mol_vap[1]", 178387184},    {"Rig_MW_liq1[1]", 178388688},
      {"Rig_MW_liq2[1]", 178389192},         {"Rig_MW_vap[1]", 178389688},
      {"Rig_enth_mol_liq1[1]", 178390584},   {"Rig_entr_mol_liq1[1]", 178391280},
      {"Rig_dens_mol_liq1[1]", 178391952},   {"Rig_enth_mol_liq2[1]", 178392624},
      {"Rig_entr_mol_liq2[1]", 178393304},   {"Rig_dens_mol_liq2[1]", 178393952},
      {"Rig_kvalues1[1_1]", 178394680},      {"Rig_kvalues2[1_1]", 178395424},
      {"Rig_Equilibrium1a[1_1]", 178396616}, {"Rig_Equilibrium2a[1_1]", 178397648}}},
    {{{"SmoothEquation", "Rigorous", "Yes", "Vaporization"}, "On", "On"},
     {{"Rig_enth_mol_vap[1]", 178385840},
      {"Rig_entr_mol_vap[1]", 178386512},
      {"Rig_dens_mol_vap[1]", 178387184},
      {"Rig_MW_liq1[1]", 178388688},
      {"Rig_MW_liq2[1]", 178389192},
      {"Rig_MW_vap[1]", 178389688},
      {"RK_Eqn39[1]", 178401040},
      {"RK_Eqn40[1]", 178401984},
      {"RK_Eqn41[1]", 178402896},
      {"RK_Eqn42[1]", 178403808},
      {"RK_Eqn43[1]", 178404720},
      {"RK_Eqn44[1]", 178405608},
      {"RK_Eqn45[1_1]", 178406592},
      {"RK_Eqn46[1_1]", 178407592},
      {"Rig_Equilibrium1a[1_1]", 178408984},
      {"Rig_Equilibrium2a[1_1]", 178410264}}},
    {{{"Equation", "Local", "No", "Murphree"}, "Off", "On"},
     {{"Equilibrium5[1]", 178374960},       {"Equilibrium6[1]", 178375568},
      {"Equilibrium7[1]", 178376120},       {"Loc_flash3_par[1]", 178417408},
      {"Loc_Equilibrium1b[1]", 178421096},  {"Loc_Equilibrium2b[1]", 178422216},
      {"Loc_Equilibrium1b[1]", 178421096},  {"Loc_Equilibrium2b[1]", 178422216},
      {"Loc_entr_liq1_par[1]", 178422944},  {"Loc_entr_liq2_par[1]", 178423624},
      {"Loc_entr_vap_par[1]", 178424304},   {"Loc_enth_mol_vap[1]", 178425024},
      {"Loc_entr_mol_vap[1]", 178425808},   {"Loc_dens_mol_vap[1]", 178426456},
      {"Loc_enth_mol_liq1[1]", 178427128},  {"Loc_entr_mol_liq1[1]", 178427904},
      {"Loc_dens_mass_liq1[1]", 178428472}, {"Loc_MW_liq1[1]", 178429048},
      {"Loc_enth_mol_liq2[1]", 178430184},  {"Loc_entr_mol_liq2[1]", 178430888},
      {"Loc_dens_mass_liq2[1]", 178431456}, {"Loc_MW_liq2[1]", 178432032},
      {"Loc_MW_vap[1]", 178433104},         {"Loc_kvalues1[1_1]", 178433752},
      {"Loc_kvalues2[1_1]", 178434424}}},
    {{{"ProcedurePV", "Local", "No", "Murphree"}, "On", "On"},
     {{"Equilibrium5[1]", 178435152},
      {"Equilibrium6[1]", 178435760},
      {"Equilibrium7[1]", 178436312},
      {"Proc_flashPVKC[1]", 178443024},
      {"Proc_dens_mol_liq1[1]", 178454536},
      {"Proc_kvalues1[1_1]", 178455288},
      {"Proc_entr_mol_liq1[1]", 178455976},
      {"Proc_dens_mol_liq2[1]", 178456648},
      {"Proc_kvalues2[1_1]", 178457376},
      {"Proc_entr_mol_liq2[1]", 178458080},
      {"Proc_dens_mol_vap[1]", 178464544},
      {"Proc_entr_mol_vap[1]", 178466208},
      {"Proc_MW_liq1[1]", 178466704},
      {"Proc_MW_liq2[1]", 178467200},
      {"Proc_MW_vap[1]", 178467696}}},
    {{{"Procedure", "Rigorous", "Yes", "Vaporization"}, "On", "Off"},
     {{"Proc_flashPol[1_1]", 178453568},
      {"RK_Eqn97[1]", 178459096},
      {"RK_Eqn98[1_1]", 178460104},
      {"RK_Eqn99[1]", 178461032},
      {"RK_Eqn100[1]", 178461944},
      {"RK_Eqn101[1_1]", 178462928},
      {"RK_Eqn102[1]", 178463872},
      {"Proc_dens_mol_vap[1]", 178464544},
      {"Proc_entr_mol_vap[1]", 178466208},
      {"Proc_MW_liq1[1]", 178466704},
      {"Proc_MW_liq2[1]", 178467200},
      {"Proc_MW_vap[1]", 178467696}}},
};

TEST(PropsFlash3Entr, MakesItsCallsInOrderUnderTheirNamesAndIdentifiers) {
    for (const Flash3EntrCalls& c : kFlash3EntrCalls) {
        SCOPED_TRACE(Flash3Text(c.options));
        Attached<RK_PROPS_FLASH3_ENTR> t(
            CallsComponents(c.options.flash, kFlash3EntrTwo, "TOLUENE"), {"SEG-A"});
        SetUpFlash3(t.model, c.options);
        EXPECT_THAT(Calls(t.model), ElementsAreArray(c.calls));
    }
}

// The locks held at 0 and the polymer Murphree rows number on from the entropy balance.
TEST(PropsFlash3Entr, NumbersItsUnlabelledRowsOnFromTheEntropyBalance) {
    Attached<RK_PROPS_FLASH3_ENTR> t(kFlash3EntrTwo, {"SEG-A"});
    SetUpFlash3(t.model, {{"Equation", "Rigorous", "Yes", "Murphree"}, "On", "Off"});
    const auto names = t.RowNames();
    for (const char* name : {"RK_Eqn17", "RK_Eqn18"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    for (const char* name : {"RK_Eqn49", "RK_Eqn50"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 2) << name;
}

// The generic checks at a three-phase state where finite differences can follow the calls (as
// for the plain flash): the rigorous flash by equations without the stability check, and the
// non-polymer flash procedures but the enthalpy-given one of three components.
bool Flash3EntrChecked(const Flash3Options& o, size_t components) {
    if (std::string(o.flash.polymer) != "No") return false;
    if (!ByProcedure(o.flash))
        return std::string(o.flash.propmode) == "Rigorous" && std::string(o.stability) == "Off";
    return !(std::string(o.flash.basis) == "ProcedurePH" && components == 3);
}

TEST(PropsFlash3Entr, PassesTheGenericChecks) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<double>>> feeds = {
        {kFlash3EntrTwo, {0.2, 0.8}}, {kHexaneWaterToluene, kFeed}};
    for (const Flash3Options& o : Flash3OptionsOf<RK_PROPS_FLASH3_ENTR>()) {
        for (const auto& [components, z] : feeds) {
            if (!Flash3EntrChecked(o, components.size())) continue;
            SCOPED_TRACE(Flash3Text(o) + " n=" + std::to_string(components.size()));
            Attached<RK_PROPS_FLASH3_ENTR> t(components, {"SEG-A"});
            CheckAtThreePhases(t.model, o, components, z);
        }
    }
}

// A three-phase flash of type `type` on the driver at kFeedT and kFeedP by a basis with the
// rigorous properties and the locks held at 0, started near the routines' state.
class Flash3EntrSheet : public Flash3FeedSheet {
public:
    Flash3EntrSheet(const std::string& type, const std::string& basis)
        : Flash3FeedSheet(type, {{"FLASHBASIS", basis}, {"LLSTABILITYCHECK", "Off"}}) {
        Fix("DSID");
        if (type == "PROPS_FLASH3_ENTR")
            for (const char* unused : {"DSID_ENTR_VAP", "DSID_ENTR_LIQ1", "DSID_ENTR_LIQ2"})
                Fix(unused);
        if (basis == "Procedure")
            for (const char* lock : {"LOCK1", "LOCK2"}) Fix(lock, 0.0);
    }
};

TEST(PropsFlash3EntrOnDriver, LandsOnThePlainFlashsPhasesWithTheRoutinesEntropies) {
    const std::vector<std::string_view> names(kHexaneWaterToluene.begin(),
                                              kHexaneWaterToluene.end());
    auto set = props::ComponentSet::resolve(names);
    ASSERT_TRUE(set.ok());
    for (const char* basis : {"Equation", "Procedure"}) {
        SCOPED_TRACE(basis);
        Flash3EntrSheet plain("PROPS_FLASH3", basis);
        Flash3EntrSheet entr("PROPS_FLASH3_ENTR", basis);
        if (!plain.Solve() || !entr.Solve()) continue;
        std::vector<std::string> members = {"VF", "LF1", "LF2", "H", "HV", "HL1", "HL2"};
        for (const std::string& c : kHexaneWaterToluene)
            for (const char* array : {"X1.", "X2.", "Y."}) members.push_back(array + c);
        for (const std::string& m : members) EXPECT_LT(Relative(entr[m], plain[m]), 1e-9) << m;
        auto composition = [&](const char* array) {
            std::vector<double> x;
            for (const std::string& c : kHexaneWaterToluene) x.push_back(entr[array + c]);
            return x;
        };
        const double sv = props::vapour_entropy(*set, kFeedT, kFeedP, composition("Y.")).value;
        const double sl1 = props::liquid_entropy(*set, kFeedT, kFeedP, composition("X1.")).value;
        const double sl2 = props::liquid_entropy(*set, kFeedT, kFeedP, composition("X2.")).value;
        EXPECT_LT(Relative(entr["SV"], sv), 1e-10);
        EXPECT_LT(Relative(entr["SL1"], sl1), 1e-10);
        EXPECT_LT(Relative(entr["SL2"], sl2), 1e-10);
        EXPECT_LT(Relative(entr["S"], entr["VF"] * sv + entr["LF1"] * sl1 + entr["LF2"] * sl2),
                  1e-10);
    }
}

} // namespace
