// The liquid-liquid and liquid-free-water models on the driver from the library's defaults:
// heptane/water and hexane/water/toluene at 25 and 60 degC split as the three-phase flash routine
// splits them, on each flash basis and property method, within a few steps, also at a pressure
// where the routine boils the feed (a liquid split there is the routine's at the pressure where
// the feed starts to boil); a state of two identical liquids is never reported as converged.
#include "property_model_fixture.h"
#include "zebexp/equilibrium.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using namespace proptest;

namespace {

struct Mixture {
    std::vector<std::string> components;
    std::vector<double> z;
};

const Mixture kHeptaneWater{{"N-HEPTANE", "WATER"}, {0.5, 0.5}};
const Mixture kHexaneWaterToluene{{"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}};
constexpr double kSplitP = 1.01325;

struct Basis {
    const char* name;
    double tolerance;
};
// The smooth rows at their default tolerance hold the split to about their tolerance.
const Basis kSplitBases[] = {{"Equation", 1e-7}, {"SmoothEquation", 1e-4}, {"Procedure", 1e-7}};

// The three-phase flash routine's split of the mixture at `t` and `p`, or, where it boils there
// (`boils`), at the pressure where it starts to boil.
props::ThreePhaseState RoutineSplit(const Mixture& m, double t, double p, props::SecondLiquid kind,
                                    bool boils) {
    const std::vector<std::string_view> names(m.components.begin(), m.components.end());
    auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    auto flash = props::flash3_tp(*set, t, p, m.z, props::LiquidSplit{kind, {}});
    EXPECT_TRUE(flash.ok()) << flash.message();
    EXPECT_EQ(flash->vf > 0.0, boils) << flash->vf;
    if (boils) flash = props::flash3_tv(*set, t, 0.0, m.z, props::LiquidSplit{kind, {}});
    EXPECT_TRUE(flash.ok()) << flash.message();
    return *flash;
}

// The model "M" with only what a user gives: components, method, basis, T, P and the feed; the
// members no equation of the case reads fixed where they stand.
struct SplitSheet {
    SplitSheet(const char* type, const Mixture& m, double t, double p, const char* propmode,
               const char* basis) {
        EXPECT_TRUE(sheet.Add(type, "M")) << sheet.Error();
        EXPECT_TRUE(sheet.SetComponents("M", m.components)) << sheet.Error();
        EXPECT_TRUE(sheet.SetText("M.PROPMODE", propmode)) << sheet.Error();
        EXPECT_TRUE(sheet.SetText("M.FLASHBASIS", basis)) << sheet.Error();
        EXPECT_TRUE(sheet.Build()) << sheet.Error();
        std::vector<std::pair<std::string, double>> given = {{"T", t}, {"P", p}};
        for (size_t i = 0; i < m.components.size(); ++i)
            given.emplace_back("Z." + m.components[i], m.z[i]);
        for (const auto& [member, value] : given) {
            EXPECT_TRUE(sheet.SetValue("M." + member, value)) << member;
            EXPECT_TRUE(sheet.SetSpec("M." + member, RK_FIXED)) << member;
        }
        std::vector<std::string> unused = {"ZMOMC", "SMOMC"};
        if (std::string(basis) == "SmoothEquation") unused.push_back("ZFACTOR");
        for (const std::string& u : unused) EXPECT_TRUE(sheet.SetSpec("M." + u, RK_FIXED)) << u;
        EXPECT_TRUE(sheet.Build()) << sheet.Error();
    }
    double operator[](const std::string& member) const {
        auto* v = dynamic_cast<RK_VarParam*>(sheet.Find("M." + member));
        return v ? v->fv() : std::nan("");
    }
    RK_EquilibriumModel* Model() { return dynamic_cast<RK_EquilibriumModel*>(sheet.Find("M")); }
    // The liquids as the routine gives them, within `tolerance`.
    void ExpectSplit(const Mixture& m, const props::ThreePhaseState& split, double tolerance) {
        EXPECT_NEAR((*this)["LF1"], split.lf1(), tolerance);
        EXPECT_NEAR((*this)["LF2"], split.lf2, tolerance);
        for (size_t i = 0; i < m.components.size(); ++i) {
            const std::string& c = m.components[i];
            EXPECT_NEAR((*this)["X1." + c], split.x1[i], tolerance) << c;
            EXPECT_NEAR((*this)["X2." + c], split.x2[i], tolerance) << c;
        }
    }
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
};

struct SplitCase {
    const char* type;
    const Mixture* mixture;
    double t, p;
    props::SecondLiquid kind;
};

// The last of each type at a pressure where the routine boils the feed.
const SplitCase kSplitCases[] = {
    {"PROPS_LLE", &kHeptaneWater, 25, kSplitP, props::SecondLiquid::Density},
    {"PROPS_LLE", &kHeptaneWater, 60, kSplitP, props::SecondLiquid::Density},
    {"PROPS_LLE", &kHexaneWaterToluene, 25, kSplitP, props::SecondLiquid::Density},
    {"PROPS_LLE", &kHexaneWaterToluene, 60, kSplitP, props::SecondLiquid::Density},
    {"PROPS_LLE", &kHexaneWaterToluene, 60, 0.3, props::SecondLiquid::Density},
    {"PROPS_LWE", &kHeptaneWater, 25, kSplitP, props::SecondLiquid::FreeWater},
    {"PROPS_LWE", &kHeptaneWater, 60, kSplitP, props::SecondLiquid::FreeWater},
    {"PROPS_LWE", &kHeptaneWater, 60, 0.3, props::SecondLiquid::FreeWater},
};

TEST(LiquidSplitStart, EachSplitSolvesFromTheDefaultsToTheRoutinesSplit) {
    for (const SplitCase& c : kSplitCases)
        for (const Basis& basis : kSplitBases)
            for (const char* propmode : {"Rigorous", "Local"}) {
                SCOPED_TRACE(std::string(c.type) + " " +
                             std::to_string(c.mixture->components.size()) + " components at " +
                             std::to_string(c.t) + " and " + std::to_string(c.p) + " " +
                             basis.name + " " + propmode);
                SplitSheet s(c.type, *c.mixture, c.t, c.p, propmode, basis.name);
                const sim::SolveReport report = s.sheet.Solve();
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_LE(report.iterations, 10);
                s.ExpectSplit(*c.mixture, RoutineSplit(*c.mixture, c.t, c.p, c.kind, c.p < kSplitP),
                              basis.tolerance);
                EXPECT_EQ(s.Model()->DisagreementWithRoutine(), "");
            }
}

// The trivial state the smooth rows admit (both liquids at the feed's composition, half and half)
// is told with both answers; solved again from there, the model starts at the routine's split and
// reaches it.
TEST(LiquidSplitStart, TwoIdenticalLiquidsAreNoConvergence) {
    const Mixture& m = kHexaneWaterToluene;
    SplitSheet s("PROPS_LLE", m, 25, kSplitP, "Rigorous", "SmoothEquation");
    ASSERT_TRUE(s.sheet.Solve().converged);
    EXPECT_EQ(s.Model()->DisagreementWithRoutine(), "");
    for (const char* fraction : {"LF1", "LF2"})
        ASSERT_TRUE(s.sheet.SetValue(std::string("M.") + fraction, 0.5));
    for (size_t i = 0; i < m.components.size(); ++i)
        for (const char* liquid : {"M.X1.", "M.X2."})
            ASSERT_TRUE(s.sheet.SetValue(liquid + m.components[i], m.z[i]));
    const std::string why = s.Model()->DisagreementWithRoutine();
    EXPECT_NE(why.find("converged to liquid fractions 0.5, 0.5 of compositions (0.4, 0.4, 0.2), "
                       "(0.4, 0.4, 0.2) where the flash routine gives"),
              std::string::npos)
        << why;
    EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
    const sim::SolveReport again = s.sheet.Solve();
    ASSERT_TRUE(again.converged) << again.message;
    EXPECT_LE(again.iterations, 10);
    s.ExpectSplit(m, RoutineSplit(m, 25, kSplitP, props::SecondLiquid::Density, false), 1e-4);
}

// Solved at 25 degC and moved to 60 degC without a rebuild, the split follows the routine's.
TEST(LiquidSplitStart, ASolvedSplitFollowsItsTemperature) {
    const Mixture& m = kHexaneWaterToluene;
    for (const Basis& basis : kSplitBases) {
        SCOPED_TRACE(basis.name);
        SplitSheet s("PROPS_LLE", m, 25, kSplitP, "Rigorous", basis.name);
        ASSERT_TRUE(s.sheet.Solve().converged);
        ASSERT_TRUE(s.sheet.SetValue("M.T", 60));
        const sim::SolveReport moved = s.sheet.Solve();
        ASSERT_TRUE(moved.converged) << moved.message;
        EXPECT_LE(moved.iterations, 10);
        s.ExpectSplit(m, RoutineSplit(m, 60, kSplitP, props::SecondLiquid::Density, false),
                      basis.tolerance);
    }
}

// A feed that forms one liquid (hexane and toluene mix; water below its solubility in heptane;
// water alone, whose organic liquid and free water are alike, here above its boiling point, where
// the routine at the boiling pressure calls it the organic liquid) stays one liquid at the feed's
// composition on every basis: the smooth rows hold it as two alike halves, which is that one
// liquid. (The start takes the water's K-value from the routine by the water's name as the
// component set finds it, without regard to case: "Water" names the component "WATER".)
struct OneLiquidCase {
    const char* type;
    const Mixture* mixture;
    double t;
};
const Mixture kMiscible{{"N-HEXANE", "TOLUENE"}, {0.5, 0.5}};
const Mixture kDissolvedWater{{"N-HEPTANE", "WATER"}, {0.9999, 0.0001}};
const Mixture kWater{{"WATER"}, {1.0}};
const OneLiquidCase kOneLiquidCases[] = {{"PROPS_LLE", &kMiscible, 25},
                                         {"PROPS_LLE", &kDissolvedWater, 25},
                                         {"PROPS_LWE", &kDissolvedWater, 25},
                                         {"PROPS_LWE", &kWater, 25},
                                         {"PROPS_LWE", &kWater, 112}};

TEST(LiquidSplitStart, OneLiquidStaysOneOnEveryBasis) {
    for (const OneLiquidCase& c : kOneLiquidCases)
        for (const Basis& basis : kSplitBases) {
            SCOPED_TRACE(std::string(c.type) + " " + c.mixture->components[0] + " " + basis.name);
            SplitSheet s(c.type, *c.mixture, c.t, kSplitP, "Rigorous", basis.name);
            const sim::SolveReport report = s.sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            EXPECT_NEAR(s["LF1"] + s["LF2"], 1.0, 1e-12);
            for (const char* liquid : {"1", "2"}) {
                if (s[std::string("LF") + liquid] < basis.tolerance) continue;
                for (size_t i = 0; i < c.mixture->components.size(); ++i) {
                    const std::string& name = c.mixture->components[i];
                    EXPECT_NEAR(s[std::string("X") + liquid + "." + name], c.mixture->z[i],
                                basis.tolerance)
                        << liquid << name;
                }
            }
            EXPECT_EQ(s.Model()->DisagreementWithRoutine(), "");
        }
}

// At a smoothing of 0 the smooth rows are min(F, L), which hold two alike liquids at any share:
// the one liquid starts whole, as the routine has it, the other absent at its factor's shortfall,
// and the whole iteration keeps it so within two steps, without the blocks.
TEST(LiquidSplitStart, AtASmoothingOfZeroOneLiquidStaysWhole) {
    for (const OneLiquidCase& c : kOneLiquidCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.mixture->components[0] + " at " +
                     std::to_string(c.t));
        SplitSheet s(c.type, *c.mixture, c.t, kSplitP, "Rigorous", "SmoothEquation");
        ASSERT_TRUE(s.sheet.SetValue("M.GLOBALFLASHSMOOTHTOL", 0.0)) << s.sheet.Error();
        ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
        ASSERT_EQ(s["FLASHSMOOTHTOL"], 0.0);
        const sim::SolveReport report = s.sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_FALSE(report.byBlocks);
        EXPECT_LE(report.iterations, 2);
        EXPECT_NEAR(std::max(s["LF1"], s["LF2"]), 1.0, 1e-9);
        EXPECT_EQ(s.Model()->DisagreementWithRoutine(), "");
    }
}

} // namespace
