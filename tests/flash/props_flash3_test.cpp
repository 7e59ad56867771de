// The three-phase flash models' structure: their rows in the groups and counts of every
// configuration, the calls and labels of each basis and method, the key components, the
// assignments, and what set-up refuses.
#include "props_flash3_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace flash3test;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

// Sets the flash models up under chosen options and compares the rows and procedure calls in their
// books with fixed lists; no flash is solved here. RK_PROPS_FLASH3 stands alone, while the variant
// is reached as member F of a holder that has to be built first. SetUpFlash3 then assigns, writes
// the options and sets up, in that order. The tests of defaults, keys and refusals take these
// steps by hand, since they need the state between them. The two components below keep the
// expected lists short, and beside the three-component feed they show which counts grow with n.
const std::vector<std::string> kFlash3Two = {"N-HEXANE", "WATER"};

// Rows in all and per group, for 2 and 3 components, of every configuration of a model; the
// variant inside its enclosing model.
template <class M> void ExpectFlash3RowsOfEachConfiguration() {
    // Each flash option case comes four times, with the stability check and the damping each on
    // and off, so settings that should leave the rows alone are covered as well as those that
    // change them.
    for (const Flash3Options& o : Flash3OptionsOf<M>()) {
        for (const auto& components : {kFlash3Two, kHexaneWaterToluene}) {
            const int n = static_cast<int>(components.size());
            SCOPED_TRACE(Flash3Text(o) + " n=" + std::to_string(n));
            // Takes the model and its base so that one check serves both branches below. The
            // ASSERT inside leaves only this lambda, so a wrong count in one configuration does
            // not stop the sweep over the others.
            auto expect = [&](const RK_ModelType& model, int base) {
                const auto& rows = model.Book().rows;
                // The count comes first: with a row too many or too few, the group checks below
                // would only repeat the same failure row by row.
                ASSERT_EQ(static_cast<int>(rows.size()), Flash3Rows(o, n));
                // The first two rows have a group each and all later rows share the third: with
                // base 10, row 0 is in group 11, row 1 in 12, and rows 2, 3 and on in 13. The cap
                // at 2 gives this.
                for (size_t i = 0; i < rows.size(); ++i)
                    EXPECT_EQ(rows[i].group, base + std::min<int>(i, 2) + 1);
            };
            // The branch is taken at compile time, since the two models are attached differently.
            // The holder is built before the flash is set up, and the base is read inside
            // SetUpFlash3 after that, so groups the holder may have used do not shift the expected
            // numbers.
            if constexpr (std::is_same_v<M, RK_PROPS_FLASH3_EXT>) {
                Attached<RK_FLASH3HOLDER> holder(components);
                support::Build(holder.model);
                const int base = SetUpFlash3(holder.model.F, o);
                expect(holder.model.F, base);
            } else {
                Attached<M> t(components, {"SEG-A"});
                const int base = SetUpFlash3(t.model, o);
                expect(t.model, base);
            }
        }
    }
}

// Both models are held to the same formula, Flash3Rows: the variant may order its rows differently
// but must declare as many, in the same three groups.
TEST(ThreePhaseFlashes, DeclareTheRowsOfEachConfigurationInTheirGroups) {
    ExpectFlash3RowsOfEachConfiguration<RK_PROPS_FLASH3>();
    ExpectFlash3RowsOfEachConfiguration<RK_PROPS_FLASH3_EXT>();
}

// The rigorous flash by equations with the locks held at 0 has 10 + n explicit rows and
// 12 + 4n procedure rows; with the stability check the locks give way to the parameter
// update's three rows, unless the properties are the polymer's.
TEST(PropsFlash3, CountsItsExplicitAndProcedureRowsAsTheRigorousFlashNeeds) {
    // Splits the total that Flash3Rows gives into its two kinds. For three components with the
    // locks, 12 flash rows + 2 locks + 11 + 12 make 37, which is 13 explicit and 24 procedure
    // rows. With the update it is 38, as 11 and 27: two explicit rows go and three procedure rows
    // come.
    const struct {
        const char* stability;
        const char* polymer;
        int explicitRows, procedureRows;
        bool locks;
    } kCases[] = {
        {"Off", "No", 13, 24, true},
        {"On", "No", 11, 27, false},
        {"On", "Yes", 13, 24, true},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(std::string(k.stability) + " " + k.polymer);
        Attached<RK_PROPS_FLASH3> t(kHexaneWaterToluene, {"SEG-A"});
        SetUpFlash3(t.model,
                    {{"Equation", "Rigorous", k.polymer, "Vaporization"}, k.stability, "Off"});
        // Only the calls know how many rows they created, so the explicit rows are what remains of
        // the book after the sum over the calls is taken off.
        const int procedure = ProcedureRows(t.model);
        EXPECT_EQ(static_cast<int>(t.model.Book().rows.size()) - procedure, k.explicitRows);
        EXPECT_EQ(procedure, k.procedureRows);
        const auto names = t.RowNames();
        // True only when both lock rows are there exactly once, so a lock declared twice fails the
        // case just as a missing one does.
        const bool locks = std::count(names.begin(), names.end(), "RK_Eqn16") == 1 &&
                           std::count(names.begin(), names.end(), "RK_Eqn17") == 1;
        EXPECT_EQ(locks, k.locks);
        const auto update = std::find(names.begin(), names.end(), "Loc_flash3_par[1]");
        // The locks and the parameter update exclude each other: the update's first row has to be
        // present exactly when the locks are not.
        EXPECT_EQ(update != names.end(), !k.locks);
        // The expectation above does not stop the test when it fails, so this guard keeps the
        // range of three from being formed from the end iterator.
        if (update != names.end()) {
            EXPECT_THAT(std::vector<std::string>(update, update + 3),
                        ElementsAre("Loc_flash3_par[1]", "Loc_flash3_par[2]", "Loc_flash3_par[3]"));
        }
    }
}

// Each configuration's calls, by the first row's name and the identifier, in order.
struct Flash3NamedCalls {
    Flash3Options options;
    std::vector<std::pair<std::string, int>> calls;
};

// The order of calls is part of what is expected. By the local method the pair of equilibrium
// calls appears twice under the same identifiers, once for each of the two components, while a
// call labelled [1_1] covers the components in one go. The smooth basis has no Equilibrium5 to 7
// here because those are then explicit rows, not calls. The last case writes its basis in lower
// case and must still give the call 178206056 that "Procedure" gives in the next test.
const std::vector<Flash3NamedCalls> kFlash3Calls = {
    {{{"Equation", "Rigorous", "No", "Vaporization"}, "On", "Off"},
     {{"Equilibrium5[1]", 178135624},
      {"Equilibrium6[1]", 178136232},
      {"Equilibrium7[1]", 178136784},
      {"Loc_flash3_par[1]", 178142720},
      {"Rig_enth_mol_vap[1]", 178146496},
      {"Rig_dens_mol_vap[1]", 178147168},
      {"Rig_MW_liq1[1]", 178148672},
      {"Rig_MW_liq2[1]", 178149168},
      {"Rig_MW_vap[1]", 178149664},
      {"Rig_enth_mol_liq1[1]", 178150488},
      {"Rig_dens_mol_liq1[1]", 178151184},
      {"Rig_enth_mol_liq2[1]", 178151856},
      {"Rig_dens_mol_liq2[1]", 178152528},
      {"Rig_kvalues1[1_1]", 178153256},
      {"Rig_kvalues2[1_1]", 178154016},
      {"Rig_Equilibrium1a[1_1]", 178155208},
      {"Rig_Equilibrium2a[1_1]", 178156248}}},
    {{{"SmoothEquation", "Rigorous", "Yes", "Murphree"}, "On", "On"},
     {{"RK_Eqn35[1]", 178159568},
      {"RK_Eqn36[1]", 178160504},
      {"RK_Eqn37[1]", 178161416},
      {"RK_Eqn38[1]", 178162328},
      {"RK_Eqn39[1_1]", 178163312},
      {"RK_Eqn40[1_1]", 178164328}}},
    {{{"SmoothEquation", "Rigorous", "No", "Murphree"}, "On", "On"},
     {{"Loc_flash3_par[1]", 178145288},
      {"Rig_enth_mol_vap[1]", 178146496},
      {"Rig_dens_mol_vap[1]", 178147168},
      {"Rig_MW_liq1[1]", 178148672},
      {"Rig_MW_liq2[1]", 178149168},
      {"Rig_MW_vap[1]", 178149664},
      {"Rig_enth_mol_liq1[1]", 178150488},
      {"Rig_dens_mol_liq1[1]", 178151184},
      {"Rig_enth_mol_liq2[1]", 178151856},
      {"Rig_dens_mol_liq2[1]", 178152528},
      {"Rig_kvalues1[1_1]", 178153256},
      {"Rig_kvalues2[1_1]", 178154016},
      {"Rig_Equilibrium1b[1_1]", 178157440},
      {"Rig_Equilibrium2b[1_1]", 178158560}}},
    {{{"Equation", "Local", "No", "Vaporization"}, "Off", "Off"},
     {{"Equilibrium5[1]", 178135624},
      {"Equilibrium6[1]", 178136232},
      {"Equilibrium7[1]", 178136784},
      {"Loc_flash3_par[1]", 178171528},
      {"Loc_Equilibrium1a[1]", 178175368},
      {"Loc_Equilibrium2a[1]", 178176424},
      {"Loc_Equilibrium1a[1]", 178175368},
      {"Loc_Equilibrium2a[1]", 178176424},
      {"Loc_enth_mol_vap[1]", 178179656},
      {"Loc_dens_mol_vap[1]", 178180328},
      {"Loc_enth_mol_liq1[1]", 178181000},
      {"Loc_dens_mass_liq1[1]", 178181568},
      {"Loc_MW_liq1[1]", 178182144},
      {"Loc_enth_mol_liq2[1]", 178183312},
      {"Loc_dens_mass_liq2[1]", 178183976},
      {"Loc_MW_liq2[1]", 178184560},
      {"Loc_MW_vap[1]", 178185592},
      {"Loc_kvalues1[1_1]", 178186240},
      {"Loc_kvalues2[1_1]", 178186904}}},
    {{{"SmoothEquation", "Local", "No", "Murphree"}, "Off", "On"},
     {{"Loc_flash3_par[1]", 178174096},
      {"Loc_Equilibrium1b[1]", 178177744},
      {"Loc_Equilibrium2b[1]", 178178864},
      {"Loc_Equilibrium1b[1]", 178177744},
      {"Loc_Equilibrium2b[1]", 178178864},
      {"Loc_enth_mol_vap[1]", 178179656},
      {"Loc_dens_mol_vap[1]", 178180328},
      {"Loc_enth_mol_liq1[1]", 178181000},
      {"Loc_dens_mass_liq1[1]", 178181568},
      {"Loc_MW_liq1[1]", 178182144},
      {"Loc_enth_mol_liq2[1]", 178183312},
      {"Loc_dens_mass_liq2[1]", 178183976},
      {"Loc_MW_liq2[1]", 178184560},
      {"Loc_MW_vap[1]", 178185592},
      {"Loc_kvalues1[1_1]", 178186240},
      {"Loc_kvalues2[1_1]", 178186904}}},
    {{{"ProcedurePH", "Local", "No", "Murphree"}, "On", "On"},
     {{"Equilibrium5[1]", 178187632},
      {"Equilibrium6[1]", 178188240},
      {"Equilibrium7[1]", 178188792},
      {"Proc_flashPHKC[1]", 178190920},
      {"Proc_dens_mol_liq1[1]", 178207016},
      {"Proc_kvalues1[1_1]", 178207768},
      {"Proc_dens_mol_liq2[1]", 178208456},
      {"Proc_kvalues2[1_1]", 178209184},
      {"Proc_dens_mol_vap[1]", 178213824},
      {"Proc_MW_liq1[1]", 178215384},
      {"Proc_MW_liq2[1]", 178215880},
      {"Proc_MW_vap[1]", 178216376}}},
    {{{"procedure", "Rigorous", "Yes", "Vaporization"}, "On", "Off"},
     {{"Proc_flashPol[1_1]", 178206056},
      {"RK_Eqn83[1]", 178210216},
      {"RK_Eqn84[1_1]", 178211224},
      {"RK_Eqn85[1]", 178212152},
      {"RK_Eqn86[1_1]", 178213136},
      {"Proc_dens_mol_vap[1]", 178213824},
      {"Proc_MW_liq1[1]", 178215384},
      {"Proc_MW_liq2[1]", 178215880},
      {"Proc_MW_vap[1]", 178216376}}},
};

TEST(PropsFlash3, MakesTheCallsOfItsBasisAndMethodInOrder) {
    for (const Flash3NamedCalls& c : kFlash3Calls) {
        SCOPED_TRACE(Flash3Text(c.options));
        Attached<RK_PROPS_FLASH3> t(CallsComponents(c.options.flash, kFlash3Two, "TOLUENE"),
                                    {"SEG-A"});
        SetUpFlash3(t.model, c.options);
        // A copy, because the polymer case cuts it down. Five calls precede the slice: the
        // vapour's enthalpy and density and the three molecular weights. The six kept, at
        // positions 5 to 10, are the ones its list names.
        auto calls = Calls(t.model);
        // The polymer case lists its own calls only: those after the vapour's and the weights.
        if (std::string(c.options.flash.polymer) == "Yes" && !ByProcedure(c.options.flash))
            calls = {calls.begin() + 5, calls.begin() + 11};
        // The match covers length as well as order, so outside the cut polymer case an additional
        // call at the end fails too.
        EXPECT_THAT(calls, ElementsAreArray(c.calls));
    }
}

// Each procedure basis's flash call with its label and identifier, the enthalpy balance right
// before it unless H is given; the PH flash's rows with three components.
TEST(PropsFlash3, EachFlashBasisMakesItsOwnFlashCall) {
    // A null firstExt marks the polymer cases, for which only RK_PROPS_FLASH3 is checked; their
    // idExt of 0 is never compared.
    const struct {
        const char* basis;
        const char* polymer;
        const char* first;
        int id, idExt;
        const char* firstExt;
    } kCases[] = {
        {"ProcedurePH", "No", "Proc_flashPHKC[1]", 178190920, 178305936, "RK_Eqn58[1]"},
        {"ProcedurePH", "Yes", "Proc_flashPHPol[1]", 178192608, 0, nullptr},
        {"ProcedurePV", "No", "Proc_flashPVKC[1]", 178195504, 178308632, "Proc_flashPV[1]"},
        {"ProcedurePV", "Yes", "Proc_flashPVPol[1]", 178197104, 0, nullptr},
        {"ProcedureTV", "No", "Proc_flashTVKC[1]", 178199976, 178311304, "Proc_flashTV[1]"},
        {"ProcedureTV", "Yes", "Proc_flashTVPol[1]", 178201584, 0, nullptr},
        {"Procedure", "No", "Proc_flashKC[1_1]", 178204456, 178313976, "RK_Eqn64[1_1]"},
        {"Procedure", "Yes", "Proc_flashPol[1_1]", 178206056, 0, nullptr},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(std::string(k.basis) + " " + k.polymer);
        // With ProcedurePH the enthalpy is given to the flash, so no balance row precedes the call
        // and the call's own first row moves up into that place.
        const bool ph = std::string(k.basis) == "ProcedurePH";
        const Flash3Options o{{k.basis, "Rigorous", k.polymer, "Vaporization"}, "On", "Off"};
        Attached<RK_PROPS_FLASH3> t(kHexaneWaterToluene, {"SEG-A"});
        SetUpFlash3(t.model, o);
        // On "Procedure" the phase factors are rows of the model's own, not calls.
        const size_t at = std::string(k.basis) == "Procedure" ? 0 : 3;
        // Stops the test before the index is used if set-up made too few calls. At 3, the calls
        // for Equilibrium5 to 7 have been passed over.
        ASSERT_GT(Calls(t.model).size(), at);
        EXPECT_EQ(Calls(t.model)[at], std::make_pair(std::string(k.first), k.id));
        const auto names = t.RowNames();
        // Six rows come before: the two balances, the three phase factor rows and one more. Row 6
        // is therefore the enthalpy balance, or on ProcedurePH the first row of the flash itself.
        EXPECT_EQ(names[6], ph ? std::string(k.first) : "Enth_constraint");
        if (ph && std::string(k.polymer) == "No") {
            // The call returns two scalars, three arrays over the components and four more
            // scalars. With three components that is 2 + 9 + 4 = 15 rows, at positions 6 to 20,
            // and an array's rows carry the component's number after the underscore.
            EXPECT_THAT(
                std::vector<std::string>(names.begin() + 6, names.begin() + 21),
                ElementsAre("Proc_flashPHKC[1]", "Proc_flashPHKC[2]", "Proc_flashPHKC[3_1]",
                            "Proc_flashPHKC[3_2]", "Proc_flashPHKC[3_3]", "Proc_flashPHKC[4_1]",
                            "Proc_flashPHKC[4_2]", "Proc_flashPHKC[4_3]", "Proc_flashPHKC[5_1]",
                            "Proc_flashPHKC[5_2]", "Proc_flashPHKC[5_3]", "Proc_flashPHKC[6]",
                            "Proc_flashPHKC[7]", "Proc_flashPHKC[8]", "Proc_flashPHKC[9]"));
        }
        if (!k.firstExt) continue;
        Attached<RK_FLASH3HOLDER> holder(kHexaneWaterToluene);
        support::Build(holder.model);
        // The same options as for the model above, so the two differ only in label and identifier
        // while the call keeps its position in the list.
        SetUpFlash3(holder.model.F, o);
        ASSERT_GT(Calls(holder.model.F).size(), at);
        EXPECT_EQ(Calls(holder.model.F)[at], std::make_pair(std::string(k.firstExt), k.idExt));
    }
}

// The variant's own order of the rigorous properties and of those after a flash procedure.
TEST(PropsFlash3Ext, OrdersItsPropertiesItsOwnWay) {
    // Compared with the lists in kFlash3Calls, the rigorous equilibrium rows come before the
    // properties instead of after them, and the molecular weights come last instead of following
    // the vapour. After a flash procedure the vapour's density leads and the K-values close the
    // list. The totals still obey Flash3Rows: for two components 31 rows by equations and 20 + 10
    // = 30 by procedure.
    const struct {
        Flash3Options options;
        std::vector<std::string> names;
    } kCases[] = {
        {{{"SmoothEquation", "Rigorous", "No", "Murphree"}, "Off", "Off"},
         {"Phase_fractions",
          "Required_VF",
          "Enth_constraint",
          "Comp_constraint",
          "Comp_constraint",
          "Equilibrium3",
          "Equilibrium4",
          "Equilibrium5",
          "Equilibrium6",
          "Equilibrium7",
          "RK_Eqn16",
          "RK_Eqn17",
          "Rig_Equilibrium1b[1_1]",
          "Rig_Equilibrium1b[1_2]",
          "Rig_Equilibrium2b[1_1]",
          "Rig_Equilibrium2b[1_2]",
          "Rig_enth_mol_vap[1]",
          "Rig_dens_mol_vap[1]",
          "Rig_enth_mol_liq1[1]",
          "Rig_dens_mol_liq1[1]",
          "Rig_mole_dens_liq1",
          "Rig_enth_mol_liq2[1]",
          "Rig_dens_mol_liq2[1]",
          "Rig_mole_dens_liq2",
          "Rig_kvalues1[1_1]",
          "Rig_kvalues1[1_2]",
          "Rig_kvalues2[1_1]",
          "Rig_kvalues2[1_2]",
          "Rig_MW_liq1[1]",
          "Rig_MW_liq2[1]",
          "Rig_MW_vap[1]"}},
        {{{"ProcedurePV", "Local", "No", "Vaporization"}, "On", "On"},
         {"Phase_fractions",       "Required_VF",           "Equilibrium5[1]",
          "Equilibrium6[1]",       "Equilibrium7[1]",       "Equilibrium8",
          "Enth_constraint",       "Proc_flashPV[1]",       "Proc_flashPV[2_1]",
          "Proc_flashPV[2_2]",     "Proc_flashPV[3_1]",     "Proc_flashPV[3_2]",
          "Proc_flashPV[4_1]",     "Proc_flashPV[4_2]",     "Proc_flashPV[5]",
          "Proc_flashPV[6]",       "Proc_flashPV[7]",       "Proc_flashPV[8]",
          "Proc_dens_mol_vap[1]",  "Proc_dens_mol_liq1[1]", "Proc_mole_dens_liq1",
          "Proc_dens_mol_liq2[1]", "Proc_mole_dens_liq2",   "Proc_MW_liq1[1]",
          "Proc_MW_liq2[1]",       "Proc_MW_vap[1]",        "Proc_kvalues1[1_1]",
          "Proc_kvalues1[1_2]",    "Proc_kvalues2[1_1]",    "Proc_kvalues2[1_2]"}},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(Flash3Text(k.options));
        Attached<RK_FLASH3HOLDER> holder(kFlash3Two);
        support::Build(holder.model);
        SetUpFlash3(holder.model.F, k.options);
        std::vector<std::string> names;
        // Gathers explicit and procedure rows alike, in declaration order, so the lists also pin
        // where the plain rows stand between the calls.
        for (const auto& r : holder.model.F.Book().rows) names.push_back(r.name);
        EXPECT_THAT(names, ElementsAreArray(k.names));
    }
}

// The defaults: options from the globals, the rigour, the phases, no key components, the
// wide vapour fraction's range, fixed efficiencies and residuals, even compositions.
TEST(PropsFlash3, AssignsItsDefaults) {
    Attached<RK_PROPS_FLASH3> t(kHexaneWaterToluene, {"SEG-A"});
    RK_PROPS_FLASH3& f = t.model;
    // SetUpFlash3 is not used here because it writes the options after the assignments and would
    // hide the defaults. The dimensions come before the assignments, as they do there.
    f.SetDims();
    ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
    EXPECT_STREQ(f.FLASHBASIS.String(), "Equation");
    EXPECT_STREQ(f.PROPMODE.String(), "Rigorous");
    EXPECT_STREQ(f.LLSTABILITYCHECK.String(), "On");
    EXPECT_STREQ(f.PROPDAMPING.String(), "Off");
    EXPECT_STREQ(f.RIGOR.String(), "FULL");
    EXPECT_STREQ(f.EFFTYPE.String(), "Vaporization");
    EXPECT_STREQ(f.VALIDPHASES.String(), "Vapor-Liquid-Liquid");
    EXPECT_STREQ(f.POLYMERPROP.String(), "No");
    EXPECT_DOUBLE_EQ(f.FLASHSMOOTHTOL.v(), 1e-6);
    EXPECT_DOUBLE_EQ(f.VFR.LOWER().Real(), -1);
    EXPECT_DOUBLE_EQ(f.VFR.UPPER().Real(), 1001);
    EXPECT_DOUBLE_EQ(f.T.LOWER().Real(), -214);
    EXPECT_DOUBLE_EQ(f.P.UPPER().Real(), 500);
    // By default the set is empty rather than holding every component; the next test fills it.
    EXPECT_EQ(set_size(&f.KEYCOMPS.Value()), 0);
    for (const std::string& c : kHexaneWaterToluene) {
        // An even composition over three components is 1/3 each, whichever phase or feed it
        // belongs to.
        for (auto* x : {&f.X1, &f.X2, &f.Y, &f.Z}) EXPECT_DOUBLE_EQ((*x)(c.c_str()).v(), 1.0 / 3);
        for (auto* e : {&f.EFF1, &f.EFF2}) {
            EXPECT_DOUBLE_EQ((*e)(c.c_str()).v(), 1.0);
            // The specification matters as much as the value: were the efficiencies or residuals
            // free, the flash would have unknowns that its rows are not meant to determine.
            EXPECT_EQ((*e)(c.c_str()).CurrSpec(), RK_FIXED);
        }
        EXPECT_DOUBLE_EQ(f.RESID(c.c_str()).v(), 0.0);
        EXPECT_EQ(f.RESID(c.c_str()).CurrSpec(), RK_FIXED);
    }
}

// The key components' names run over the key components, each holding its own name: the literal
// "0" the index starts from holds no element. The liquids' parameter update takes them after
// LIQIDMETHOD.
TEST(PropsFlash3, NamesItsKeyComponentsOverTheKeys) {
    Attached<RK_PROPS_FLASH3> t(kHexaneWaterToluene, {"SEG-A"});
    RK_PROPS_FLASH3& f = t.model;
    f.SetDims();
    // This first pass runs with no keys given. The set is then assigned as a user's value, and the
    // second pass has to derive the names' index from it without putting the empty default back.
    ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
    RK_Value keys(RK_StrSetValue(TXValue::StringSet({"WATER", "TOLUENE"})), RK_Value::kUserFlag);
    ASSERT_GE(f.KEYCOMPS.Assign(&keys), 0);
    ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
    EXPECT_THAT(f.RK_KEYCOMPSA_SET1.Value().Strings(), ElementsAre("WATER", "TOLUENE"));
    EXPECT_STREQ(f.KEYCOMPSA("WATER").String(), "WATER");
    EXPECT_STREQ(f.KEYCOMPSA("TOLUENE").String(), "TOLUENE");
    // The lookup answers null for an index that has no element, which shows that the starting
    // literal left nothing behind.
    EXPECT_EQ(f.KEYCOMPSA.Lookup("0"), nullptr);
    SetOption(f.LIQIDMETHOD, "Key components");
    // Set up directly, because SetUpFlash3 would run the assignments again and write its own
    // options over this state.
    support::SetUp(f);
    // The keys add to what the parameter update reads, not to the rows it returns, so the count is
    // the usual 12 + 3 + 11 + 12 = 38 for three components.
    EXPECT_EQ(static_cast<int>(f.Book().rows.size()),
              Flash3Rows({{"Equation", "Rigorous", "No", "Vaporization"}, "On", "Off"}, 3));
}

// A basis that names none and a key component outside the component list fail the set-up,
// naming them: every flash and parameter update would otherwise fail at each evaluation.
TEST(PropsFlash3, RefusesWhatLeavesItUndeterminedAtSetUp) {
    // The bad key is tried both with a flash procedure and by equations, since the keys are
    // refused on either path. The unknown basis comes with an empty key set, so that only the
    // basis can be the cause.
    const struct {
        const char* name;
        const char* basis;
        std::vector<std::string> keys;
        const char* message;
    } kCases[] = {
        {"unknown basis", "Isothermal", {}, "FLASHBASIS \"Isothermal\" names no flash basis"},
        {"stranger key",
         "ProcedurePH",
         {"WATER", "BENZENE"},
         "KEYCOMPS: key component \"BENZENE\" is not in the component list"},
        {"stranger key by equations",
         "Equation",
         {"ETHANOL"},
         "KEYCOMPS: key component \"ETHANOL\" is not in the component list"},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        Attached<RK_PROPS_FLASH3> t(kHexaneWaterToluene, {"SEG-A"});
        t.model.SetDims();
        ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
        // Written after the assignments, so that the default basis does not replace it.
        SetOption(t.model.FLASHBASIS, k.basis);
        RK_Value keys(RK_StrSetValue(TXValue::StringSet(k.keys)), RK_Value::kUserFlag);
        ASSERT_GE(t.model.KEYCOMPS.Assign(&keys), 0);
        // Between starting the capture and collecting it only an EXPECT may stand: an ASSERT that
        // failed would leave the test with the output still captured.
        testing::internal::CaptureStdout();
        EXPECT_LT(t.model.SetUpEquations(), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_THAT(printed, HasSubstr("PROPS_FLASH3"));
        EXPECT_THAT(printed, HasSubstr(k.message));
        std::vector<double> out(8);
        // A refused set-up has to hold afterwards too: evaluating the model answers with an error
        // instead of residuals from a partly declared flash.
        EXPECT_LT(t.model.Residuals(out.data(), 0, 0), 0);
    }
}

// With the tolerance 0 and a phase factor equal to its fraction (both 0: the corner of the
// complementarity), the smooth rows are finite, with derivatives 0.5 toward either operand.
TEST(PropsFlash3, SmoothRowsStayFiniteAtTheCornerWithToleranceZero) {
    Attached<RK_PROPS_FLASH3> t(kHexaneWaterToluene, {"SEG-A"});
    // The smooth basis is needed here, since only then are Equilibrium5 to 7 explicit rows found
    // under their plain names; on "Equation" they are calls with an index in the label.
    SetUpFlash3(t.model, {{"SmoothEquation", "Rigorous", "No", "Vaporization"}, "Off", "Off"});
    *t.model.FLASHSMOOTHTOL.RealCell() = 0.0;
    // Each phase factor is zeroed together with its fraction, so all three rows stand at their
    // corner at once.
    for (RK_REALVARIABLE* v :
         std::initializer_list<RK_REALVARIABLE*>{&t.model.L1FACTOR, &t.model.LF1, &t.model.L2FACTOR,
                                                 &t.model.LF2, &t.model.VFACTOR, &t.model.VF})
        *v->RealCell() = 0.0;
    for (const char* row : {"Equilibrium5", "Equilibrium6", "Equilibrium7"}) {
        SCOPED_TRACE(row);
        const RowValues r = RowOf(t.model, row);
        // Compared exactly and without a tolerance: with every operand and the smoothing at 0, no
        // rounding can come in.
        EXPECT_EQ(r.residual, 0.0);
        // The count is asserted first, because the loop over the derivatives would pass on an
        // empty list.
        ASSERT_EQ(r.values.size(), 6u);
        for (double d : r.values) EXPECT_TRUE(std::isfinite(d));
    }
}

TEST(PropsFlash3, ItsArrayHoldsItAsAConditionalSubModel) {
    RK_PFLASH3_ARRAY array;
    // The element is handed out as the base type and never stored in the array here, so the test
    // owns it and deletes it below.
    RK_Type* element = array.NewElement();
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(dynamic_cast<RK_PROPS_FLASH3*>(element)->ContainerDerivesFrom(
        "model props_flash3\t2006.5"));
    delete element;
    // The wrapper reports the general matrix type as its base, not the flash's array type.
    RK_Virtual<RK_PFLASH3_ARRAY> wrapper;
    EXPECT_STREQ(wrapper.VirtualBaseType(), RK_Matrix::RK_ContainerId());
    RK_External<RK_PROPS_FLASH3_EXT> external;
    EXPECT_STREQ(external.ExternalTypeName(), "Model PROPS_FLASH3_EXT\t2006.5");
}

} // namespace
