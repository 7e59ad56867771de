// The liquid-free-water model: its members and assignments, its nine groups by flash basis and
// property method, its worked rows, the set-up checks of its water parameters, and a free-water
// split on the driver.
#include "properties/liquid_liquid/props_lwe.h"

#include "property_model_fixture.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <string>
#include <vector>

using namespace proptest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

using FreeWater = Attached<RK_PROPS_LWE>;
// Water and two others: the free-water constraint has a row for each component other than water,
// so this list gives it two.
const std::vector<std::string> kWaterAndTwo = {"WATER", "METHANOL", "N-HEXANE"};

TEST(PropsLwe, RegistersItsLinksThenItsMembers) {
    RK_PROPS_LWE w;
    EXPECT_THAT(PropertyNames(w),
                ElementsAre("GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPMODE", "MWW",
                            "P_MAX", "P_MIN", "T_MAX", "T_MIN", "WATERID", "PROPMODE", "FLASHBASIS",
                            "FLASHSMOOTHTOL", "T", "P", "X1", "X2", "Z", "LF1", "LF2", "H", "HL1",
                            "HL2", "RHOL1", "RHOL2", "MWL1", "MWL2", "EFF", "KLW", "RHOML1",
                            "RHOML2", "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID", "POLYMERPROP",
                            "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"));
    EXPECT_STREQ(w.EFF.Description(), "Water equilibrium efficiency");
    EXPECT_STREQ(w.FLASHSMOOTHTOL.Description(), "Tolerance for SmoothEquation Flash");
    EXPECT_TRUE(w.ContainerDerivesFrom("model props_lwe\t2006.5"));
}

TEST(PropsLwe, AssignsOptionsBoundsCompositionsAndTheWaterWeight) {
    FreeWater t(kWaterAndTwo);
    t.model.SetDims();
    // Recording starts after SetDims, so the list below holds the calls of the assignments alone.
    support::Recording recording;
    ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    EXPECT_STREQ(t.model.FLASHBASIS.String(), "Equation");
    EXPECT_DOUBLE_EQ(t.model.FLASHSMOOTHTOL.v(), 1e-6);
    EXPECT_DOUBLE_EQ(t.model.T.LOWER().Real(), -214);
    EXPECT_DOUBLE_EQ(t.model.P.UPPER().Real(), 500);
    for (auto* x : {&t.model.X1, &t.model.X2, &t.model.Z})
        EXPECT_DOUBLE_EQ((*x)("N-HEXANE").v(), 1.0 / 3);
    // The second liquid is water alone, so its weight is assigned as a number. This is also why
    // the rigorous rows below include Rig_molweight1 but no counterpart for the second liquid.
    EXPECT_DOUBLE_EQ(t.model.MWL2.v(), 18.01528);
    EXPECT_EQ(t.model.EFF.SPEC().Integer(), RK_FIXED);
    EXPECT_DOUBLE_EQ(t.model.EFF.v(), 1);
    std::vector<std::string> numbers;
    // The third argument of a recorded Assign is the number of the assignment. Numbers 17, 18 and
    // 19 come three times, once for each component, so 23 assignments make 29 calls.
    for (const zeb::RecordedCall& c : zeb::Recorded())
        if (c.op == "Assign") numbers.push_back(c.args[2]);
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                     "13", "14", "15", "16", "17", "17", "17", "18", "18", "18",
                                     "19", "19", "19", "20", "21", "22", "23"));
}

// Rows per group (base + 1 .. base + 9) and the names of the property group, by flash basis and
// property method, with water and two other components.
struct LweCase {
    const char* flashbasis;
    const char* propmode;
    const char* polymerprop;
    // Index 0 is group base + 1. The 3 in second place counts the components, the 2 in eighth
    // place the components other than water, and the last count must equal the length of
    // properties.
    std::vector<int> rows;
    std::vector<std::string> properties;
};
const std::vector<std::string> kRigorousLwe = {
    "Rig_enth_mol_liq2[1]", "Rig_dens_mol_liq2[1]", "Rig_molweight1[1]",    "Rig_mole_dens_liq1",
    "Rig_mole_dens_liq2",   "Rig_enth_mol_liq1[1]", "Rig_dens_mol_liq1[1]", "Rig_klwvalues[1]"};
// The first five rows are those of the rigorous list; RK_Eqn21 to RK_Eqn23 replace the first
// liquid's enthalpy and density calls and the KLW call.
const std::vector<std::string> kPolymerLwe = {
    "Rig_enth_mol_liq2[1]", "Rig_dens_mol_liq2[1]", "Rig_molweight1[1]", "Rig_mole_dens_liq1",
    "Rig_mole_dens_liq2",   "RK_Eqn21[1]",          "RK_Eqn22[1]",       "RK_Eqn23[1]"};
const std::vector<std::string> kLocalLwe = {
    "Loc_lwe_par[1]",        "Loc_enth_mol_liq1[1]", "Loc_dens_mass_liq1[1]",
    "Loc_molewt_liq1[1]",    "Loc_mole_dens_liq1",   "Loc_enth_mol_liq2[1]",
    "Loc_dens_mass_liq2[1]", "Loc_mole_dens_liq2",   "Loc_klwvalues[1]"};
// Group 7 drops from three rows to two with the smooth basis, and the procedure bases keep three.
// A PROPMODE of "Other" gives the local rows, where POLYMERPROP has no effect. The mixed spelling
// shows that options match without regard to case.
const LweCase kLweCases[] = {
    {"Equation", "Rigorous", "No", {1, 3, 1, 1, 1, 1, 3, 2, 8}, kRigorousLwe},
    {"smoothequation", "Local", "No", {1, 3, 1, 1, 1, 1, 2, 2, 9}, kLocalLwe},
    {"ProcedurePH", "RIGOROUS", "Yes", {1, 3, 1, 1, 1, 1, 3, 2, 8}, kPolymerLwe},
    {"SmoothEquation", "rigorous", "no", {1, 3, 1, 1, 1, 1, 2, 2, 8}, kRigorousLwe},
    {"Procedure", "Other", "Yes", {1, 3, 1, 1, 1, 1, 3, 2, 9}, kLocalLwe},
};

TEST(PropsLwe, HasNineGroupsWithTheRowsOfItsOptions) {
    for (const LweCase& c : kLweCases) {
        SCOPED_TRACE(std::string(c.flashbasis) + "/" + c.propmode + "/" + c.polymerprop);
        FreeWater t(kWaterAndTwo, {"SEG-A"});
        // SetUpIn takes only the other two options, so the flash basis has to be in place before
        // it: the set-up fixes the rows of group 7.
        SetOption(t.model.FLASHBASIS, c.flashbasis);
        const int base = SetUpIn(t, c.propmode, c.polymerprop);
        std::vector<int> rows(9);
        std::vector<std::string> properties;
        for (const auto& r : t.model.Book().rows) {
            ASSERT_GT(r.group, base);
            ASSERT_LE(r.group, base + 9);
            ++rows[r.group - base - 1];
            if (r.group == base + 9) properties.push_back(r.name);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_THAT(properties, ElementsAreArray(c.properties));
        EXPECT_EQ(t.model.Book().rows.front().name, "RK_Eqn1");
    }
}

// Water alone: no free-water constraint; Equilibrium2 over one fraction each.
TEST(PropsLwe, WithWaterAloneHasNoFreeWaterConstraint) {
    FreeWater t({"WATER"});
    const int base = SetUpIn(t, "Rigorous", "No");
    for (const auto& r : t.model.Book().rows) EXPECT_NE(r.group, base + 8) << r.name;
    // Three components give 1 + 3 + 1 + 1 + 1 + 1 + 3 + 2 + 8 = 21 rows. With water alone group 2
    // keeps one of its three and group 8 loses both, which leaves 17.
    EXPECT_EQ(t.model.Book().rows.size(), 17u);
}

// The first row and the first pattern entry of a group.
int FirstRow(const zeb::EquationBook& book, int group) {
    // Relies on the rows standing in ascending order of group. For a group without rows it gives
    // the first row of the next group, or the size of the book when none follows, so callers must
    // ask for a group that has rows.
    int k = 0;
    while (k < static_cast<int>(book.rows.size()) && book.rows[k].group < group) ++k;
    return k;
}
int FirstEntry(const zeb::EquationBook& book, int group) {
    int k = 0;
    while (k < static_cast<int>(book.entries.size()) && book.entries[k].group < group) ++k;
    return k;
}

// "Phase_fractions" alone: 1 - (LF1 + LF2), slopes -1 and -1. "Equilibrium3" at the tie
// L1FACTOR = LF1 = 0: -0.5 sqrt(tol), slopes 1, -0.5, 0.5, 0, 0 and -1 / (4 sqrt(tol)).
TEST(PropsLwe, WorkedRows) {
    FreeWater t(kWaterAndTwo);
    SetOption(t.model.FLASHBASIS, "SmoothEquation");
    const int base = SetUpIn(t, "Rigorous", "No");
    RK_PROPS_LWE& w = t.model;
    const zeb::EquationBook& book = w.Book();
    *w.LF1.RealCell() = 0;
    *w.LF2.RealCell() = 0.2;
    *w.L1FACTOR.RealCell() = 0;
    // Both buffers span the whole book although one group is asked for at a time, since the calls
    // return the full length and each group writes at its own place.
    std::vector<double> r(book.rows.size()), j(book.entries.size());
    EXPECT_EQ(w.Residuals(r.data(), base + 4, 0), static_cast<int>(r.size()));
    // LF1 = 0 and LF2 = 0.2 give 1 - (0 + 0.2) = 0.8.
    EXPECT_NEAR(r[FirstRow(book, base + 4)], 0.8, 1e-15);
    EXPECT_EQ(w.Jacobian(j.data(), base + 4, 0), static_cast<int>(j.size()));
    const int f = FirstEntry(book, base + 4);
    EXPECT_THAT(std::vector<double>(j.begin() + f, j.begin() + f + 2), ElementsAre(-1, -1));

    w.Residuals(r.data(), base + 7, 0);
    EXPECT_NEAR(r[FirstRow(book, base + 7)], -0.0005, 1e-15);
    w.Jacobian(j.data(), base + 7, 0);
    const int e = FirstEntry(book, base + 7);
    EXPECT_THAT(std::vector<double>(j.begin() + e, j.begin() + e + 5),
                ElementsAre(1, -0.5, 0.5, 0, 0));
    // The sixth entry is the slope with respect to the tolerance, -1 / (4 * 0.001) = -250. It
    // depends on a square root, so it is compared with a margin, unlike the five before it.
    EXPECT_NEAR(j[e + 5], -1 / (4 * std::sqrt(1e-6)), 1e-9);
}

// A WATERID naming no component and an MWW that is no weight fail the set-up, named; a smoothing
// tolerance of 0 at the tie gives finite slopes, not NaN.
TEST(PropsLwe, WaterParametersThatCannotHoldFailTheirSetUp) {
    struct Fault {
        const char* what;
        std::vector<std::string> components;
        const char* waterid;
        double mww;
        const char* message;
    };
    // Each case has one thing wrong, so the message can be tied to it. The first two pair a usable
    // weight with a component list that lacks water; the last two pair a weight that is not above
    // zero with a list that has it.
    const Fault faults[] = {
        {"unknown water", {"METHANOL", "N-HEXANE"}, "Water", 18, "WATERID \"Water\" names no"},
        {"no components", {}, "Water", 18, "WATERID \"Water\" names no"},
        {"water weight 0", kWaterAndTwo, "water", 0, "MWW 0.000000 is no molecular weight"},
        {"negative weight", kWaterAndTwo, "WATER", -18, "MWW -18.000000 is no molecular weight"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        FreeWater t(f.components);
        t.model.SetDims();
        ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
        // WATERID and MWW are links, so the values are set on what they point to. This happens
        // after the assignments, which must succeed, and before the set-up, which is where the two
        // are judged.
        User(*t.model.WATERID, f.waterid);
        RK_Value mww = RK_Value::User(f.mww);
        ASSERT_GE((*t.model.MWW).Assign(&mww), 0);
        testing::internal::CaptureStdout();
        EXPECT_LT(t.model.SetUpEquations(), 0);
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(f.message));
    }

    FreeWater t(kWaterAndTwo);
    SetOption(t.model.FLASHBASIS, "SmoothEquation");
    RK_Value zero = RK_Value::User(0.0);
    // The slope with respect to the tolerance, -1 / (4 sqrt(tol)) in the test above, has no finite
    // value at 0, so this case cannot be evaluated by that formula.
    ASSERT_GE(t.model.FLASHSMOOTHTOL.Assign(&zero), 0);
    SetUpIn(t, "Rigorous", "No");
    *t.model.T.RealCell() = 25;
    *t.model.LF1.RealCell() = 0.4;
    *t.model.L1FACTOR.RealCell() = 0.4;
    // With the tolerance 0 the smooth row is min(L1FACTOR, LF1): at the tie its derivatives are
    // the mean of the two sides', finite.
    std::vector<double> out(t.model.m_nNonZeros + 8);
    testing::internal::CaptureStdout();
    const int end = t.model.Jacobian(out.data(), 0, 0);
    // An evaluation that meets a value that is not finite names the row on standard output, so
    // silence is part of the check.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(end, t.model.m_nNonZeros);
    for (int k = 0; k < end; ++k) EXPECT_TRUE(std::isfinite(out[k])) << k;
}

TEST(PropsLwe, PassesTheGenericChecks) {
    for (const char* flashbasis : {"Equation", "SmoothEquation"}) {
        for (const char* polymer : {"No", "Yes"}) {
            // Water alone is the case without a free-water constraint, so the checks cover the
            // book both with and without group 8.
            for (const auto& components :
                 {std::vector<std::string>{"WATER"}, std::vector<std::string>(kWaterAndTwo)}) {
                SCOPED_TRACE(std::string(flashbasis) + "/" + polymer +
                             " n=" + std::to_string(components.size()));
                FreeWater t(components, {"SEG-A"});
                User(t.model.FLASHBASIS, flashbasis);
                User(t.model.POLYMERPROP, polymer);
                support::Build(t.model);
                *t.model.T.RealCell() = 30;
                *t.model.P.RealCell() = 2;
                *t.model.LF1.RealCell() = 0.6;
                *t.model.LF2.RealCell() = 0.4;
                *t.model.L2FACTOR.RealCell() = 0.01;
                support::CheckEquations(t.model);
            }
        }
    }
}

// Water with n-hexane splits into an organic liquid and free water of water alone; the organic
// liquid holds what the free-water flash gives it, by either method.
TEST(PropsLwe, OnTheDriverSplitsOffFreeWaterAsTheFlashDoes) {
    // With FreeWater the flash takes the second liquid as pure water, the same assumption as the
    // model's; the Density choice used for the liquid-liquid model would give another split.
    const props::ThreePhaseState flash = WaterHexaneFlash(props::SecondLiquid::FreeWater);
    for (const char* method : {"Rigorous", "Local"}) {
        SCOPED_TRACE(method);
        std::vector<std::string> unused = {"ZMOMC", "SMOMC"};
        // The rigorous rows have no Loc_lwe_par, so DSID stands in no equation there. The local
        // method uses it, and naming it as unused would then be wrong.
        if (std::string(method) == "Rigorous") unused.push_back("DSID");
        // Started apart, as two liquids, not at the one liquid where the split is undetermined.
        OnDriver d("PROPS_LWE", method, "Z", kWaterHexane, kWaterHexaneFeed, kWaterHexaneT,
                   kWaterHexaneP, unused,
                   {{"X1.WATER", 0.001},
                    {"X1.N-HEXANE", 0.999},
                    {"X2.WATER", 1},
                    {"X2.N-HEXANE", 0},
                    {"LF1", 0.6},
                    {"LF2", 0.4},
                    {"KLW", 1000}});
        // The free-water constraint sets this fraction directly, so it is held far tighter than
        // the organic liquid's fractions, which depend on the equilibrium and allow 1e-8.
        EXPECT_NEAR(d["X2.WATER"], 1.0, 1e-12);
        EXPECT_NEAR(d["X1.WATER"], flash.x1[0], 1e-8);
        EXPECT_NEAR(d["X1.N-HEXANE"], flash.x1[1], 1e-8);
        EXPECT_NEAR(d["LF2"], flash.lf2, 1e-8);
    }
}

} // namespace
