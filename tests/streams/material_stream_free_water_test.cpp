// A heptane/water stream on "Vapor-Liquid-FreeWater" phases with its sensor computing the phase
// properties, whose own flash ("ProcedurePH") follows the stream's enthalpy: between the
// three-phase temperature and the dew point, where the vapour stands beside free water and the
// organic liquid is absent, and at the three-phase temperature itself, where the temperature
// does not fix the split. Each is compared with the free-water flash routine called directly.
#include "stream_start_fixture.h"

#include "props/phase_properties.h"
#include "props/three_phase_flash.h"
#include "zebexp/equilibrium.h"

#include <cmath>
#include <string_view>

namespace stream_start {
namespace {

const Feed kHeptaneWater{{"HEPTANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid-FreeWater", 1.0};
const std::string kStreamFlash = "S.PFLASH2W.1.";
const std::string kSensorFlash = "S.SSENSOR.1.PFLASH2W.1.";

props::ComponentSet HeptaneWater() {
    const std::vector<std::string_view> names(kHeptaneWater.components.begin(),
                                              kHeptaneWater.components.end());
    return *props::ComponentSet::resolve(names);
}

const props::LiquidSplit kFreeWater{props::SecondLiquid::FreeWater, {}};

const Basis kNamedBases[] = {{"Equation", 1e-7}, {"SmoothEquation", 1e-4}, {"Procedure", 1e-7}};

// Stream "S" of heptane and water given `given` ("T" or "VFR") as `value`, on `basis`, with its
// sensor's phase properties on, built.
std::unique_ptr<Sheet> SensedStream(const char* basis, const std::string& given, double value) {
    std::unique_ptr<Sheet> s = GivenStream(kHeptaneWater, basis, given);
    sim::Flowsheet& sheet = s->sheet;
    EXPECT_TRUE(sheet.SetText("S.SENSORACTIVE", "Yes"));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    EXPECT_TRUE(sheet.SetText("S.SSENSOR.1.CALCPHASEPROPS", "Yes"));
    EXPECT_TRUE(sheet.SetValue("S." + given, value));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    for (size_t i = 0; i < kHeptaneWater.components.size(); ++i)
        EXPECT_TRUE(sheet.SetValue("S.ZR." + kHeptaneWater.components[i], kHeptaneWater.z[i]));
    return s;
}

// Above the three-phase temperature the organic liquid is absent beside the vapour and the free
// water; the sensor's P-H flash holds its factor at its shortfall from forming, one less the
// sum of the liquid in equilibrium with the vapour, as the routine finds it.
TEST(MaterialStreamFreeWater, TheSensorsFlashOfAVapourBesideFreeWaterSolves) {
    const props::ComponentSet set = HeptaneWater();
    for (const Basis& basis : kNamedBases)
        for (double t : {80.0, 80.65}) {
            SCOPED_TRACE(std::string(basis.name) + " at " + std::to_string(t));
            const props::Result<props::ThreePhaseState> r =
                props::flash3_tp(set, t, kHeptaneWater.p, kHeptaneWater.z, kFreeWater);
            ASSERT_TRUE(r.ok()) << r.message();
            ASSERT_GT(r->vf, 0.0);
            ASSERT_GT(r->lf2, 0.0);
            ASSERT_LT(r->incipient_sum, 1.0);
            const std::unique_ptr<Sheet> s = SensedStream(basis.name, "T", t);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_FALSE(report.byBlocks);
            EXPECT_LE(report.iterations, 10);
            const sim::Flowsheet& sheet = s->sheet;
            EXPECT_NEAR(Value(sheet, kSensorFlash + "VF"), r->vf, basis.tolerance);
            EXPECT_NEAR(Value(sheet, kSensorFlash + "LF2"), r->lf2, basis.tolerance);
            EXPECT_NEAR(Value(sheet, kSensorFlash + "L1FACTOR"), 1.0 - r->incipient_sum,
                        basis.tolerance);
        }
}

// At the three-phase temperature the routine's T-P flash cannot fix the split, which runs from
// no vapour to no organic liquid there: the sensor's flash, handed the stream's temperature and
// enthalpy, reaches the routine's P-VF state and is accepted; a split moved along the same
// temperature is still refused.
TEST(MaterialStreamFreeWater, TheSensorsFlashAtTheThreePhaseTemperatureIsJudgedByItsEnthalpy) {
    const props::ComponentSet set = HeptaneWater();
    const props::Result<props::ThreePhaseState> r =
        props::flash3_pv(set, kHeptaneWater.p, 0.5, kHeptaneWater.z, kFreeWater);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_GT(r->lf1(), 0.0);
    ASSERT_GT(r->lf2, 0.0);
    const std::unique_ptr<Sheet> s = SensedStream("Equation", "VFR", 0.5);
    sim::Flowsheet& sheet = s->sheet;
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, 10);
    EXPECT_NEAR(Value(sheet, kSensorFlash + "T"), r->t, 1e-6);
    EXPECT_NEAR(Value(sheet, kSensorFlash + "VF"), r->vf, 1e-7);
    EXPECT_NEAR(Value(sheet, kSensorFlash + "LF1"), r->lf1(), 1e-7);
    EXPECT_NEAR(Value(sheet, kSensorFlash + "LF2"), r->lf2, 1e-7);
    auto* flash = dynamic_cast<RK_EquilibriumModel*>(sheet.Find("S.SSENSOR.1.PFLASH2W.1"));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->DisagreementWithRoutine(), "");
    ASSERT_TRUE(sheet.SetValue(kSensorFlash + "VF", r->vf - 0.1));
    ASSERT_TRUE(sheet.SetValue(kSensorFlash + "LF1", r->lf1() + 0.1));
    const std::string why = flash->DisagreementWithRoutine();
    EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
}

// Given a vapour fraction at which the organic liquid is absent (the vapour beside free water,
// or at the dew point with both liquids absent), the stream starts at the routine's flash of
// that vapour fraction and reaches it within a few steps on each basis that takes it.
TEST(MaterialStreamFreeWater, AVapourFractionWithALiquidAbsentSolvesToTheRoutinesFlash) {
    const props::ComponentSet set = HeptaneWater();
    for (const char* basis : {"Equation", "ProcedurePV"})
        for (double vf : {0.95, 1.0}) {
            SCOPED_TRACE(std::string(basis) + " at a vapour fraction of " + std::to_string(vf));
            const props::Result<props::ThreePhaseState> r =
                props::flash3_pv(set, kHeptaneWater.p, vf, kHeptaneWater.z, kFreeWater);
            ASSERT_TRUE(r.ok()) << r.message();
            ASSERT_LE(r->lf1(), 0.0);
            std::unique_ptr<Sheet> s = GivenStream(kHeptaneWater, basis, "VFR");
            sim::Flowsheet& sheet = s->sheet;
            ASSERT_TRUE(sheet.SetValue("S.VFR", vf));
            for (size_t i = 0; i < kHeptaneWater.components.size(); ++i)
                ASSERT_TRUE(
                    sheet.SetValue("S.ZR." + kHeptaneWater.components[i], kHeptaneWater.z[i]));
            const sim::SolveReport report = sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_FALSE(report.byBlocks);
            EXPECT_LE(report.iterations, 3);
            EXPECT_NEAR(Value(sheet, "S.T"), r->t, 1e-6);
            EXPECT_NEAR(Value(sheet, kStreamFlash + "VF"), r->vf, 1e-7);
            EXPECT_NEAR(Value(sheet, kStreamFlash + "LF2"), r->lf2, 1e-7);
        }
}

// All vapour, the free water absent: it starts, as the equations hold it, at its composition in
// equilibrium with the vapour, the vapour's water over its K-value from pure water, its factor
// closing it to one; the stream solves from the defaults without the blocks.
TEST(MaterialStreamFreeWater, AllVapourTheAbsentFreeWaterStandsInEquilibriumWithTheVapour) {
    const props::ComponentSet set = HeptaneWater();
    const std::vector<double> water = {0.0, 1.0};
    for (const char* basis : {"Equation", "SmoothEquation"})
        for (double t : {110.0, 134.0}) {
            SCOPED_TRACE(std::string(basis) + " at " + std::to_string(t));
            const double kw = std::exp(props::ln_k_values(set, t, kHeptaneWater.p, water).value[1]);
            const double incipient = kHeptaneWater.z[1] / kw;
            ASSERT_LT(incipient, 1.0);
            const std::unique_ptr<Sheet> s = Stream(kHeptaneWater, basis, t);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_FALSE(report.byBlocks);
            EXPECT_LE(report.iterations, 10);
            const sim::Flowsheet& sheet = s->sheet;
            EXPECT_NEAR(Value(sheet, kStreamFlash + "VF"), 1.0, 1e-3);
            EXPECT_NEAR(Value(sheet, kStreamFlash + "X2.WATER"), incipient, 1e-6);
            EXPECT_NEAR(Value(sheet, kStreamFlash + "L2FACTOR"), 1.0 - incipient, 1e-6);
        }
}

// A dry feed, water listed at 0, given its dew point on "SmoothEquation": the free water has no
// composition (its rows leave a rounding's leftover of water there, which normalised reads as
// pure water), nor has the routine's split of it, so nothing of it is compared. Water listed
// first and last.
TEST(MaterialStreamFreeWater, ADryFeedsDewPointIsNotJudgedByItsEmptyFreeWater) {
    const std::vector<std::vector<std::string>> dry = {
        {"BENZENE", "TOLUENE"}, {"METHANE"}, {"N-HEXANE", "N-HEPTANE"}, {"PROPANE", "N-BUTANE"}};
    for (const std::vector<std::string>& organic : dry)
        for (double p : {0.3, 0.5, 1.0, 3.0, 10.0})
            for (const bool waterFirst : {true, false}) {
                Feed feed{organic, std::vector<double>(organic.size(), 1.0 / organic.size()),
                          "Vapor-Liquid-FreeWater", p};
                feed.components.insert(waterFirst ? feed.components.begin() : feed.components.end(),
                                       "WATER");
                feed.z.insert(waterFirst ? feed.z.begin() : feed.z.end(), 0.0);
                SCOPED_TRACE(organic.front() + (waterFirst ? ", water first, at " : " at ") +
                             std::to_string(p) + " bar");
                const props::Result<props::ThreePhaseState> r =
                    props::flash3_pv(SetOf(feed), p, 1.0, feed.z, kFreeWater);
                ASSERT_TRUE(r.ok()) << r.message();
                std::unique_ptr<Sheet> s = GivenStream(feed, "SmoothEquation", "VFR");
                sim::Flowsheet& sheet = s->sheet;
                ASSERT_TRUE(sheet.SetValue("S.VFR", 1.0));
                for (size_t i = 0; i < feed.components.size(); ++i)
                    ASSERT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
                const sim::SolveReport report = sheet.Solve();
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_FALSE(report.byBlocks);
                EXPECT_LE(report.iterations, 10);
                // The smooth rows meet a vapour fraction of 1 short of the dew point, where the
                // organic liquid that forms beside the free water's shortfall of 1 holds
                // L^2 ((1 + 1/500)^2 - 1) = 1e-6: L = 0.016, some 0.2 K below it.
                EXPECT_NEAR(Value(sheet, "S.T"), r->t, 0.3);
                // The free water, short of forming by 1, at a quarter of the smoothing.
                EXPECT_LE(Value(sheet, kStreamFlash + "LF2"), 0.25e-6);
            }
}

// Dry methane, water listed at 0, on "Procedure": the free water's factor row, 1 - y / K2W, reads
// the vapour's water, exactly 0, over a K-value the routine puts below its type's bound (1e-17 at
// its bubble point at 0.3 bar, held at 1e-14). Its factor is 1, the rows' state the routine's.
TEST(MaterialStreamFreeWater, ADryFeedsFreeWaterFactorIsDeterminedBelowTheKValuesBound) {
    for (double p : {0.3, 1.0})
        for (double vf : {0.0, 1.0}) {
            SCOPED_TRACE(std::to_string(p) + " bar, a vapour fraction of " + std::to_string(vf));
            const Feed feed{{"METHANE", "WATER"}, {1.0, 0.0}, "Vapor-Liquid-FreeWater", p};
            const props::Result<props::ThreePhaseState> r =
                props::flash3_pv(SetOf(feed), p, vf, feed.z, kFreeWater);
            ASSERT_TRUE(r.ok()) << r.message();
            std::unique_ptr<Sheet> s = GivenStream(feed, "Procedure", "VFR");
            sim::Flowsheet& sheet = s->sheet;
            ASSERT_TRUE(sheet.SetValue("S.VFR", vf));
            ASSERT_TRUE(sheet.SetValue("S.ZR.METHANE", 1.0) && sheet.SetValue("S.ZR.WATER", 0.0));
            const sim::SolveReport report = sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_FALSE(report.byBlocks);
            EXPECT_LE(report.iterations, 10);
            EXPECT_NEAR(Value(sheet, "S.T"), r->t, 1e-6);
            EXPECT_NEAR(Value(sheet, kStreamFlash + "L2FACTOR"), 1.0, 1e-12);
        }
}

} // namespace
} // namespace stream_start
