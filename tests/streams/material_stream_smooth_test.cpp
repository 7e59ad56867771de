// On the driver: a pure component on "SmoothEquation" given a temperature just above its boiling
// point. The smooth rows hold each phase's fraction times its factor at a quarter of the
// smoothing tolerance e; the vapour's factor closes it (y = 1 - FV) and the liquid's is then
// FL = 1 - (1 - FV) P / Psat whatever the split: the liquid stands near e / (4 (1 - P / Psat)),
// beyond the square root of e within some hundredths of a kelvin of the boiling point, and the
// check accepts it.
//
// A binary near a boundary, fresh from the defaults and re-solved as it stands: the smooth rows'
// state is the split of the routine's K-values at which the closure holds, sum z (K - 1) / (1 + V
// (K - 1)) = e / 4 (1 / (1 - V) - 1 / V), found here by bisection. Near the dew point of a close-
// boiling pair its liquid stands beyond the square root of e from the routine's, and the check
// accepts it; a re-solve starts on it and takes no step.
#include "props/phase_properties.h"
#include "props/pure_component.h"
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"
#include "props/units.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kSmoothP = 1.01325;      // bar
constexpr double kSmoothTolerance = 1e-6; // the flash models' default FLASHSMOOTHTOL

double SmoothValueOf(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

TEST(MaterialStreamSmooth, APureComponentBesideItsBoilingPointHoldsTheSmoothedLiquid) {
    const std::vector<std::string_view> names{"BENZENE"};
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    const std::vector<double> z{1.0};
    const double boiling = props::flash_pv(set, kSmoothP, 1.0, z).value().t;
    for (const double above : {2e-4, 1e-3, 1e-2}) {
        const double t = boiling + above;
        SCOPED_TRACE(std::to_string(above) + " K above the boiling point");
        const double psat = std::exp(props::ln_vapour_pressure(set[0], props::to_kelvin(t)).value);
        double vf = 1.0, lf = 0.0;
        for (int i = 0; i < 50; ++i) {
            const double fv = kSmoothTolerance / (4.0 * vf);
            lf = kSmoothTolerance / (4.0 * (1.0 - (1.0 - fv) * kSmoothP / psat));
            vf = 1.0 - lf;
        }
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("S", {"BENZENE"})) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "SmoothEquation")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.P", kSmoothP) && sheet.SetSpec("S.P", RK_FIXED));
        ASSERT_TRUE(sheet.SetValue("S.T", t)) << sheet.Error();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const sim::SolveReport report = sheet.Solve({});
        ASSERT_TRUE(report.converged) << report.message;
        const double liquid = 1.0 - SmoothValueOf(sheet, "S.VF");
        EXPECT_NEAR(liquid, lf, 1e-6 * lf + 1e-9);
    }
}

// The smooth rows' vapour fraction at the routine's K-values `k` for the feed `z`, by bisection,
// at their tolerance `e`.
double SmoothVapourFraction(const std::vector<double>& k, const std::vector<double>& z,
                            double e = kSmoothTolerance) {
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double v = 0.5 * (lo + hi);
        double miss = e / 4.0 * (1.0 / v - 1.0 / (1.0 - v));
        for (size_t j = 0; j < z.size(); ++j)
            miss += z[j] * (k[j] - 1.0) / (1.0 + v * (k[j] - 1.0));
        (miss > 0.0 ? lo : hi) = v;
    }
    return 0.5 * (lo + hi);
}

struct NearBoundary {
    const char* name;
    bool enthalpy; // given the routine's enthalpy at `t`, else `t` itself
    double from;   // the boundary: 0 the bubble point, 1 the dew point
    double offset; // K from it
    long steps;    // of the re-solve: none where the start holds every row but the properties'
};

TEST(MaterialStreamSmooth, ABinaryNearABoundaryIsTheSmoothRowsSplitAndReSolvesOnIt) {
    const std::vector<std::string> names{"BENZENE", "TOLUENE"};
    const std::vector<std::string_view> views(names.begin(), names.end());
    const props::ComponentSet set = props::ComponentSet::resolve(views).value();
    const std::vector<double> z{0.5, 0.5};
    const NearBoundary cases[] = {
        {"T above the bubble point", false, 0.0, 0.15, 0},
        {"T just below the dew point", false, 1.0, -5e-4, 0},
        // The temperature moves the K-values the start scaled to close the phases.
        {"H above the bubble point", true, 0.0, 0.3, 2},
    };
    for (const NearBoundary& c : cases) {
        SCOPED_TRACE(c.name);
        const double t = props::flash_pv(set, kSmoothP, c.from, z).value().t + c.offset;
        const props::TwoPhaseState routine = props::flash_tp(set, t, kSmoothP, z).value();
        ASSERT_GT(routine.vf, 0.0);
        ASSERT_LT(routine.vf, 1.0);
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("S", names)) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "SmoothEquation")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.P", kSmoothP) && sheet.SetSpec("S.P", RK_FIXED));
        if (c.enthalpy) {
            ASSERT_TRUE(sheet.SetSpec("S.H", RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
            ASSERT_TRUE(sheet.SetValue("S.H", routine.enthalpy())) << sheet.Error();
        } else {
            ASSERT_TRUE(sheet.SetValue("S.T", t)) << sheet.Error();
        }
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("S.ZR." + names[i], z[i])) << sheet.Error();
        const sim::SolveReport fresh = sheet.Solve({});
        ASSERT_TRUE(fresh.converged) << fresh.message;
        const sim::SolveReport again = sheet.Solve({});
        ASSERT_TRUE(again.converged) << again.message;
        EXPECT_LE(again.iterations, c.steps);
        if (c.enthalpy) {
            // The temperature moves with the split by some hundredths of a kelvin at most.
            EXPECT_NEAR(SmoothValueOf(sheet, "S.T"), t, 0.05);
            EXPECT_NEAR(SmoothValueOf(sheet, "S.VF"), routine.vf, std::sqrt(kSmoothTolerance));
        } else {
            std::vector<double> k(z.size());
            for (size_t i = 0; i < z.size(); ++i) k[i] = routine.y[i] / routine.x[i];
            const double vf = SmoothValueOf(sheet, "S.VF");
            EXPECT_NEAR(vf, SmoothVapourFraction(k, z), 1e-7);
            // Beside the dew point the smooth liquid stands beyond the square root of e.
            if (c.from == 1.0) {
                EXPECT_GT(std::fabs(vf - routine.vf), std::sqrt(kSmoothTolerance));
            }
        }
    }
}

// A light gas far above its dew point, given a smoothing tolerance e by the user
// (GLOBALFLASHSMOOTHTOL, which the flash models copy), holds its absent liquid at a fraction L
// whose factor F closes the phases, F L = e / 4: with the vapour's factor e / (4 V) in the
// closure, F = 1 - sum x + e / (4 V) exceeds 1, the factor's bound, by up to e / 4 where the
// incipient liquid's sum x vanishes. The state is the smooth rows' split of the routine's
// K-values.
struct LightGas {
    std::vector<std::string> names;
    std::vector<double> z;
    double t, p, smoothing;
};

TEST(MaterialStreamSmooth, ALightGasHoldsItsAbsentLiquidsFactorPastOne) {
    const LightGas cases[] = {
        {{"NITROGEN", "OXYGEN"}, {0.79, 0.21}, -39.0, 1.0, 1e-2},
        {{"HYDROGEN", "METHANE"}, {0.5, 0.5}, -28.0, 1.0, 1e-2},
        {{"NITROGEN", "OXYGEN"}, {0.79, 0.21}, 25.0, 1.0, 0.1},
    };
    for (const LightGas& c : cases) {
        SCOPED_TRACE(c.names[0] + " at " + std::to_string(c.t) + " degC, tolerance " +
                     std::to_string(c.smoothing));
        const std::vector<std::string_view> views(c.names.begin(), c.names.end());
        const props::ComponentSet set = props::ComponentSet::resolve(views).value();
        const props::TwoPhaseState routine = props::flash_tp(set, c.t, c.p, c.z).value();
        ASSERT_EQ(routine.vf, 1.0);
        // The K-values depend on the liquid's composition: at the split's, from the routine's
        // incipient liquid on.
        std::vector<double> x = routine.x, k(c.z.size());
        double vf = 0.0;
        for (int pass = 0; pass < 50; ++pass) {
            props::ln_k_values(set, c.t, c.p, x, k);
            for (double& v : k) v = std::exp(v);
            vf = SmoothVapourFraction(k, c.z, c.smoothing);
            double sum = 0.0;
            for (size_t i = 0; i < x.size(); ++i) sum += x[i] = c.z[i] / (1.0 + vf * (k[i] - 1.0));
            for (double& v : x) v /= sum;
        }

        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("S", c.names)) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "SmoothEquation")) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.P", c.p) && sheet.SetSpec("S.P", RK_FIXED));
        ASSERT_TRUE(sheet.SetValue("S.T", c.t)) << sheet.Error();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.PFLASH2.1.GLOBALFLASHSMOOTHTOL", c.smoothing));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        ASSERT_EQ(SmoothValueOf(sheet, "S.PFLASH2.1.FLASHSMOOTHTOL"), c.smoothing);
        for (size_t i = 0; i < c.names.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("S.ZR." + c.names[i], c.z[i])) << sheet.Error();
        const sim::SolveReport report = sheet.Solve({});
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_NEAR(SmoothValueOf(sheet, "S.VF"), vf, 1e-8);
        const double factor = SmoothValueOf(sheet, "S.PFLASH2.1.LFACTOR");
        EXPECT_GT(factor, 1.0);
        EXPECT_LE(factor, 1.0 + c.smoothing / 2.0);
    }
}

} // namespace

constexpr double kOneBar = 1.0;

// Stream "S" of `names` (fed `z`) on `phases` and "SmoothEquation" at 1 bar, given `value` of
// `given` ("S.T", or the member fixed in its place), built.
struct SmoothStream {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
    void Build(const std::vector<std::string>& names, const std::vector<double>& z,
               const char* phases, const std::string& given, double value) {
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("S", names)) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.VALIDPHASES", phases)) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "SmoothEquation")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.P", kOneBar) && sheet.SetSpec("S.P", RK_FIXED));
        if (given != "S.T") {
            ASSERT_TRUE(sheet.SetSpec(given, RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
        }
        ASSERT_TRUE(sheet.SetValue(given, value)) << sheet.Error();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("S.ZR." + names[i], z[i])) << sheet.Error();
    }
};

// Three phases given a wide vapour fraction of 1: VF - VFACTOR + 1000 L1FACTOR L2FACTOR = 1. The
// smooth rows hold the water that forms at the dew point at a factor F2 with F2 L2 = e / 4, and
// the organic liquid, short of forming by F1, at its factor; the product 1000 F1 F2 then holds
// the water's fraction at L2^2 = 250 F1 e (0.006 for F1 = 0.15), short of the dew point. The
// state is the routine's at its temperature, its wide vapour fraction that of the routine's
// state with each liquid's factor and fraction as the smooth rows hold them (F - L as the
// routine's, F L = e / 4); the check accepts it, and a re-solve starts on it.
TEST(MaterialStreamSmooth, ThreePhasesGivenAVapourFractionOf1StandShortOfTheDewPoint) {
    const std::vector<std::string> names{"HEPTANE", "WATER"};
    const std::vector<std::string_view> views(names.begin(), names.end());
    const props::ComponentSet set = props::ComponentSet::resolve(views).value();
    const std::vector<double> z{0.5, 0.5};
    const struct {
        const char* phases;
        props::SecondLiquid second;
    } cases[] = {{"Vapor-Liquid-FreeWater", props::SecondLiquid::FreeWater},
                 {"Vapor-Liquid-Liquid", props::SecondLiquid::Density}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phases);
        const props::LiquidSplit split{c.second, {}};
        SmoothStream stream;
        ASSERT_NO_FATAL_FAILURE(stream.Build(names, z, c.phases, "S.VFR", 1.0));
        sim::Flowsheet& sheet = stream.sheet;
        const sim::SolveReport report = sheet.Solve({});
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        // Re-solved as it stands, it starts on the smooth rows' state.
        const sim::SolveReport again = sheet.Solve({});
        ASSERT_TRUE(again.converged) << again.message;
        EXPECT_LE(again.iterations, 3);
        const double t = SmoothValueOf(sheet, "S.T");
        const props::ThreePhaseState routine = props::flash3_tp(set, t, kOneBar, z, split).value();
        // The water forms, the organic liquid is absent: its shortfall at its incipient x1.
        ASSERT_GT(routine.lf2, 0.0);
        ASSERT_EQ(routine.lf1(), 0.0);
        std::vector<double> lnk(names.size());
        props::ln_k_values(set, t, kOneBar, routine.x1, lnk);
        double sum = 0.0;
        for (size_t i = 0; i < names.size(); ++i) sum += routine.y[i] / std::exp(lnk[i]);
        const double f1 = 1.0 - sum;
        const double f2 =
            0.5 * (-routine.lf2 + std::sqrt(routine.lf2 * routine.lf2 + kSmoothTolerance));
        EXPECT_NEAR(routine.vf + 1000.0 * f1 * f2, 1.0, 1e-4);
        EXPECT_NEAR(SmoothValueOf(sheet, "S.VF"), routine.vf, 1e-4);
        EXPECT_NEAR(1.0 - SmoothValueOf(sheet, "S.VF"), std::sqrt(250.0 * f1 * kSmoothTolerance),
                    2e-4);
        // Some 0.15 K below the dew point.
        const double dew = props::flash3_pv(set, kOneBar, 1.0, z, split).value().t;
        EXPECT_GT(dew - t, 0.1);
        EXPECT_LT(dew - t, 0.2);
    }
}

// Free water beside its organic liquid, the vapour absent (short of forming by F, 0.05 at 77.45
// degC): the smooth rows hold the vapour at a fraction of e / (4 F), some 5e-6. Re-solved as it
// stands, the start puts it there, off its bound, and the iteration takes a step or two.
TEST(MaterialStreamSmooth, FreeWaterWithTheVapourAbsentReSolvesAsItStands) {
    const std::vector<std::string> names{"HEPTANE", "WATER"};
    const std::vector<std::string_view> views(names.begin(), names.end());
    const props::ComponentSet set = props::ComponentSet::resolve(views).value();
    const std::vector<double> z{0.5, 0.5};
    constexpr double kT = 77.45;
    const props::ThreePhaseState routine =
        props::flash3_tp(set, kT, kOneBar, z, {props::SecondLiquid::FreeWater, {}}).value();
    ASSERT_EQ(routine.vf, 0.0);
    const double shortfall = 1.0 - routine.incipient_sum;
    ASSERT_GT(shortfall, 0.01);
    SmoothStream stream;
    ASSERT_NO_FATAL_FAILURE(stream.Build(names, z, "Vapor-Liquid-FreeWater", "S.T", kT));
    sim::Flowsheet& sheet = stream.sheet;
    const sim::SolveReport fresh = sheet.Solve({});
    ASSERT_TRUE(fresh.converged) << fresh.message;
    const sim::SolveReport again = sheet.Solve({});
    ASSERT_TRUE(again.converged) << again.message;
    EXPECT_LE(again.iterations, 3);
    const double vf = SmoothValueOf(sheet, "S.VF");
    EXPECT_NEAR(vf, kSmoothTolerance / (4.0 * shortfall), 0.02 * vf);
}

namespace {

// Three phases given a vapour fraction of 1 at a smoothing of 1e-4, near the point where both
// liquids form: each liquid's factor stands within the square root of the smoothing of forming,
// and the wide vapour fraction VF - VFACTOR + 1000 L1FACTOR L2FACTOR magnifies their product. Read
// off the routine's state one factor at a time, the state's wide vapour fraction came out 1.018
// for hexane/water/toluene (the check refused the converged state); the feed split by the
// routine's K-values under the smooth rows reads the 1 given. The stream solves from the defaults
// and its phases stand within twice the square root of the smoothing of the routine's at its
// temperature.
// Stream "S" of `names` fed `z` on `phases` and "SmoothEquation" at 1 bar, given `value` of
// `given` ("S.T", or the member fixed in its place, its temperature then free) and the smooth
// rows' tolerance `smoothing`, built; false where the sheet refuses a step.
bool SmoothThreePhases(sim::Flowsheet& sheet, const char* phases,
                       const std::vector<std::string>& names, const std::vector<double>& z,
                       const std::string& given, double value, double smoothing) {
    bool built =
        sheet.Add("MATERIALSTREAM", "S") && sheet.SetComponents("S", names) &&
        sheet.SetText("S.VALIDPHASES", phases) && sheet.SetText("S.FLASHBASIS", "SmoothEquation") &&
        sheet.SetText("S.COMPBASIS", "Mole-Frac") && sheet.SetValue("S.P", 1.0) &&
        sheet.SetSpec("S.P", RK_FIXED) &&
        (given == "S.T" || (sheet.SetSpec(given, RK_FIXED) && sheet.SetSpec("S.T", RK_FREE))) &&
        sheet.SetValue(given, value) && sheet.Build();
    const std::string flash = sheet.Find("S.PFLASH3.1") ? "S.PFLASH3.1" : "S.PFLASH2W.1";
    built = built && sheet.SetValue(flash + ".GLOBALFLASHSMOOTHTOL", smoothing) && sheet.Build();
    for (size_t i = 0; built && i < names.size(); ++i)
        built = sheet.SetValue("S.ZR." + names[i], z[i]);
    return built;
}

struct NearBothLiquids {
    const char* phases;
    std::vector<std::string> names;
    std::vector<double> z;
    props::SecondLiquid second;
};

TEST(MaterialStreamSmooth, ThreePhasesAtAVapourFractionOfOneBesideBothLiquidsPassTheCheck) {
    const double smoothing = 1e-4;
    const NearBothLiquids cases[] = {
        {"Vapor-Liquid-Liquid",
         {"N-HEXANE", "WATER", "TOLUENE"},
         {0.4 * 0.8 + 0.2 / 3.0, 0.4 * 0.8 + 0.2 / 3.0, 0.2 * 0.8 + 0.2 / 3.0},
         props::SecondLiquid::Density},
        {"Vapor-Liquid-FreeWater",
         {"N-HEPTANE", "WATER", "TOLUENE"},
         {0.5 * 0.8 + 0.2 / 3.0, 0.5 * 0.8 + 0.2 / 3.0, 0.2 / 3.0},
         props::SecondLiquid::FreeWater},
    };
    for (const NearBothLiquids& c : cases) {
        SCOPED_TRACE(c.phases);
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(SmoothThreePhases(sheet, c.phases, c.names, c.z, "S.VFR", 1.0, smoothing))
            << sheet.Error();
        const std::string flash = sheet.Find("S.PFLASH3.1") ? "S.PFLASH3.1" : "S.PFLASH2W.1";
        const sim::SolveReport report = sheet.Solve({});
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_FALSE(report.byBlocks);
        EXPECT_LE(report.iterations, 10);

        const std::vector<std::string_view> views(c.names.begin(), c.names.end());
        const props::ComponentSet set = props::ComponentSet::resolve(views).value();
        const double t = SmoothValueOf(sheet, "S.T");
        const props::ThreePhaseState routine =
            props::flash3_tp(set, t, 1.0, c.z, props::LiquidSplit{c.second, {}}).value();
        const double near = 2.0 * std::sqrt(smoothing);
        EXPECT_NEAR(SmoothValueOf(sheet, "S.VF"), routine.vf, near);
        EXPECT_NEAR(SmoothValueOf(sheet, "S.LF1"), routine.lf1(), near);
        EXPECT_NEAR(SmoothValueOf(sheet, "S.LF2"), routine.lf2, near);
        // Both liquids stand within the smoothing's square root of forming.
        EXPECT_LT(SmoothValueOf(sheet, flash + ".L1FACTOR"), std::sqrt(smoothing));
        EXPECT_LT(SmoothValueOf(sheet, flash + ".L2FACTOR"), std::sqrt(smoothing));
    }
}

} // namespace

namespace {

// Three phases given their enthalpy at a smoothing of 1e-8, re-solved at a solve tolerance of
// 1e-12 after the enthalpy moved 10 K across the three-phase region, from the routine's state:
// within 5 steps. (Started with each factor as the smooth rows hold it beside the routine's
// fraction, the move to 75 degC did not solve.)
TEST(MaterialStreamSmooth, ThreePhasesGivenTheirEnthalpyReSolveOnTheSmoothRows) {
    const std::vector<std::string> names = {"N-HEXANE", "WATER", "TOLUENE"};
    const std::vector<double> z = {0.4, 0.4, 0.2};
    const std::vector<std::string_view> views(names.begin(), names.end());
    const props::ComponentSet set = props::ComponentSet::resolve(views).value();
    const props::LiquidSplit split{props::SecondLiquid::Density, {}};
    for (const double t : {66.0, 70.0, 75.0, 77.0}) {
        SCOPED_TRACE(t);
        const double from = props::flash3_tp(set, t - 10.0, 1.0, z, split).value().enthalpy();
        const double to = props::flash3_tp(set, t, 1.0, z, split).value().enthalpy();
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(SmoothThreePhases(sheet, "Vapor-Liquid-Liquid", names, z, "S.H", from, 1e-8))
            << sheet.Error();
        sim::SolveOptions options;
        options.tolerance = 1e-12;
        const sim::SolveReport first = sheet.Solve(options);
        ASSERT_TRUE(first.converged) << first.message;
        ASSERT_TRUE(sheet.SetValue("S.H", to));
        const sim::SolveReport moved = sheet.Solve(options);
        ASSERT_TRUE(moved.converged) << moved.message;
        EXPECT_FALSE(moved.byBlocks);
        EXPECT_LE(moved.iterations, 5);
        EXPECT_NEAR(SmoothValueOf(sheet, "S.T"), t, 0.01);
    }
}

} // namespace

namespace {

// Three phases just above their bubble point (a vapour fraction of 0.03 to 0.06), solved fresh,
// re-solved as it stands and re-solved after a move of 0.05 K (of the temperature, or to the
// routine's enthalpy there). The smooth rows hold the small vapour's factor at a quarter of the
// smoothing over its fraction (some 7e-6 at 1e-6 beside 0.036), so a start at the routine's own
// factors (0 for a phase present) stood far from the smooth state: re-solved as it stood (at
// 67.3 degC), 17 steps at 1e-6 and the blocks at 1e-4; given the temperature and moved, 7 steps
// (three liquids) and 17 (free water) at 1e-4. A converged state re-solved as it stands is kept
// (no step), and one given its temperature and moved starts on the smooth rows beside the
// routine's K-values: a few steps, as given the enthalpy. At the default smoothing the state is
// the routine's within twice its square root.
struct NearTheBubblePoint {
    const char* phases;
    std::vector<std::string> names;
    props::SecondLiquid second;
    double above; // K above the routine's bubble point
};

TEST(MaterialStreamSmooth, ThreePhasesNearTheirBubblePointReSolveInAFewSteps) {
    const std::vector<double> z{0.4, 0.4, 0.2};
    const NearTheBubblePoint cases[] = {
        {"Vapor-Liquid-Liquid",
         {"N-HEXANE", "WATER", "TOLUENE"},
         props::SecondLiquid::Density,
         0.2},
        {"Vapor-Liquid-Liquid",
         {"N-HEXANE", "WATER", "TOLUENE"},
         props::SecondLiquid::Density,
         0.3},
        {"Vapor-Liquid-FreeWater",
         {"N-HEPTANE", "WATER", "TOLUENE"},
         props::SecondLiquid::FreeWater,
         0.01},
    };
    for (const NearTheBubblePoint& c : cases)
        for (const std::string given : {"S.T", "S.H"})
            for (const double smoothing : {kSmoothTolerance, 1e-4}) {
                SCOPED_TRACE(std::string(c.phases) + " " + std::to_string(c.above) +
                             " K above the bubble point, given " + given + ", smoothing " +
                             std::to_string(smoothing));
                const std::vector<std::string_view> views(c.names.begin(), c.names.end());
                const props::ComponentSet set = props::ComponentSet::resolve(views).value();
                const props::LiquidSplit split{c.second, {}};
                const double t = props::flash3_pv(set, 1.0, 0.0, z, split).value().t + c.above;
                const props::ThreePhaseState at = props::flash3_tp(set, t, 1.0, z, split).value();
                ASSERT_GT(at.vf, 0.0);
                ASSERT_LT(at.vf, 0.06);
                ASSERT_GT(at.lf1(), 0.0);
                ASSERT_GT(at.lf2, 0.0);
                const auto valueAt = [&](double temperature) {
                    return given == "S.T" ? temperature
                                          : props::flash3_tp(set, temperature, 1.0, z, split)
                                                .value()
                                                .enthalpy();
                };
                sim::Library library{TOLVANE_LIBRARY_PATH};
                RK_GlobalRegistry globals;
                sim::Flowsheet sheet{&library};
                ASSERT_TRUE(
                    SmoothThreePhases(sheet, c.phases, c.names, z, given, valueAt(t), smoothing))
                    << sheet.Error();
                const sim::SolveReport fresh = sheet.Solve({});
                ASSERT_TRUE(fresh.converged) << fresh.message;
                EXPECT_LE(fresh.iterations, 5);
                const double vf = SmoothValueOf(sheet, "S.VF");
                const sim::SolveReport again = sheet.Solve({});
                ASSERT_TRUE(again.converged) << again.message;
                EXPECT_LE(again.iterations, 1);
                EXPECT_EQ(SmoothValueOf(sheet, "S.VF"), vf);
                if (smoothing == kSmoothTolerance) {
                    const props::ThreePhaseState routine =
                        props::flash3_tp(set, SmoothValueOf(sheet, "S.T"), 1.0, z, split).value();
                    const double near = 2.0 * std::sqrt(smoothing);
                    EXPECT_NEAR(vf, routine.vf, near);
                    // The equations do not name the liquids: either order is the routine's.
                    const double lf1 = SmoothValueOf(sheet, "S.LF1");
                    EXPECT_TRUE(std::fabs(lf1 - routine.lf1()) <= near ||
                                std::fabs(lf1 - routine.lf2) <= near)
                        << lf1 << " where the routine gives " << routine.lf1() << ", "
                        << routine.lf2;
                }
                ASSERT_TRUE(sheet.SetValue(given, valueAt(t + 0.05)));
                const sim::SolveReport moved = sheet.Solve({});
                ASSERT_TRUE(moved.converged) << moved.message;
                EXPECT_FALSE(moved.byBlocks);
                EXPECT_LE(moved.iterations, 3);
            }
}

} // namespace
