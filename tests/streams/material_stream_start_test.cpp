// A material stream solved from the library's defaults (components, T, P, flow and composition
// given, nothing else) reaches the state that the same stream reaches on the "Procedure" basis,
// where the rigorous flash routine itself splits the phases: liquid, two-phase and vapour, on
// every flash basis, in a few Newton steps, and again after its feed moves without a rebuild.
#include "stream_start_fixture.h"

#include "props/two_phase_flash.h"

#include <string_view>

namespace stream_start {

const Feed kBenzeneToluene{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, nullptr, 1.01325};

// The same stream solved on the "Procedure" basis at `t`: the phase fractions and compositions
// within `tolerance`, the flow, enthalpy and temperature within it relatively.
void ExpectProcedureState(const sim::Flowsheet& sheet, double t, double tolerance) {
    const std::unique_ptr<Sheet> reference = Stream(kBenzeneToluene, "Procedure", t);
    const sim::SolveReport solved = reference->sheet.Solve();
    ASSERT_TRUE(solved.converged) << solved.message;
    const sim::Flowsheet& expected = reference->sheet;
    for (const char* fraction : {"S.VF", "S.LF"})
        EXPECT_NEAR(Value(sheet, fraction), Value(expected, fraction), tolerance) << fraction;
    for (const char* phase : {"S.X.", "S.Y."}) {
        const std::vector<std::string>& c = kBenzeneToluene.components;
        const std::vector<double> x = Phase(sheet, phase, c), y = Phase(expected, phase, c);
        for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], y[i], tolerance) << phase << c[i];
    }
    ExpectTotals(sheet, expected, tolerance);
}

// The stream given the vapour fraction `vf` and the feed's composition solves in a few Newton
// steps from its defaults, without the blocks.
void SolvesInAFewStepsAt(const Feed& feed, sim::Flowsheet& sheet, double vf) {
    ASSERT_TRUE(sheet.SetValue("S.VFR", vf));
    for (size_t i = 0; i < feed.components.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, 10);
    EXPECT_FALSE(report.byBlocks);
}

// Liquid, two-phase and vapour at 1.01325 bar.
const double kTemperatures[] = {85, 95, 105};

TEST(MaterialStreamStart, EachPhaseRegionSolvesFromTheDefaultsOnEveryBasis) {
    for (const Basis& basis : kBases)
        for (double t : kTemperatures) {
            SCOPED_TRACE(std::string(basis.name ? basis.name : "default basis") + " at " +
                         std::to_string(t));
            const std::unique_ptr<Sheet> s = Stream(kBenzeneToluene, basis.name, t);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            ExpectProcedureState(s->sheet, t, basis.tolerance);
        }
}

// Solved at 95 degC, then moved through the liquid, a cold liquid, the two-phase region and the
// vapour without a rebuild: each solve starts where the last one ended.
TEST(MaterialStreamStart, ASweepOfTheFeedTemperatureSolvesWithoutARebuild) {
    for (const Basis& basis : kBases) {
        SCOPED_TRACE(basis.name ? basis.name : "default basis");
        const std::unique_ptr<Sheet> s = Stream(kBenzeneToluene, basis.name, 95);
        for (double t : {95.0, 80.0, 20.0, 110.0, 200.0}) {
            SCOPED_TRACE(t);
            ASSERT_TRUE(s->sheet.SetValue("S.T", t));
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            ExpectProcedureState(s->sheet, t, basis.tolerance);
        }
    }
}

} // namespace stream_start

namespace stream_start {

// The stream's sensor computing the phase split of the stream it sits on: its own flash starts
// from the stream's state at each solve of the sweep, from the library's defaults.
TEST(MaterialStreamStart, TheSensorsPhaseSplitFollowsASweepWithoutARebuild) {
    const Feed withSensor{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "Vapor-Liquid", 1.01325};
    const std::unique_ptr<Sheet> s = Stream(withSensor, nullptr, 95);
    sim::Flowsheet& sheet = s->sheet;
    ASSERT_TRUE(sheet.SetText("S.SENSORACTIVE", "Yes"));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.SSENSOR.1.CALCPHASEPROPS", "Yes"));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (double t : {95.0, 80.0, 20.0, 110.0, 200.0, 100.0, 130.0}) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(sheet.SetValue("S.T", t));
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        const std::unique_ptr<Sheet> reference = Stream(withSensor, "Procedure", t);
        ASSERT_TRUE(reference->sheet.Solve().converged);
        EXPECT_NEAR(Value(sheet, "S.SSENSOR.1.VF"), Value(reference->sheet, "S.VF"), 1e-7);
        EXPECT_NEAR(Value(sheet, "S.VF"), Value(reference->sheet, "S.VF"), 1e-7);
    }
}

// Methanol and water given their dew point on "Procedure", with the sensor computing the phase
// split by its P-H flash: the stream's enthalpy lies within rounding of the sensor's dew point,
// where the flash's slope in H is a hundred times steeper on the vapour's side. Each flash's
// difference keeps to the side of its state's phases, and the stream and its sensor solve in a
// few steps, without the blocks, at the dew point of the routine's P-VF flash called directly.
TEST(MaterialStreamStart, TheSensorOfAStreamAtItsDewPointSolvesOnProcedure) {
    const Feed feed{{"METHANOL", "WATER"}, {0.5, 0.5}, "Vapor-Liquid", 1.01325};
    const std::unique_ptr<Sheet> s = GivenStream(feed, "Procedure", "VFR");
    sim::Flowsheet& sheet = s->sheet;
    ASSERT_TRUE(sheet.SetText("S.SENSORACTIVE", "Yes"));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("S.SSENSOR.1.CALCPHASEPROPS", "Yes"));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    SolvesInAFewStepsAt(feed, sheet, 1.0);
    const std::vector<std::string_view> names(feed.components.begin(), feed.components.end());
    const props::Result<props::TwoPhaseState> dew =
        props::flash_pv(*props::ComponentSet::resolve(names), feed.p, 1.0, feed.z);
    ASSERT_TRUE(dew.ok()) << dew.message();
    EXPECT_NEAR(Value(sheet, "S.T"), dew->t, 1e-6);
    EXPECT_NEAR(Value(sheet, "S.SSENSOR.1.T"), dew->t, 1e-6);
    EXPECT_NEAR(Value(sheet, "S.SSENSOR.1.VF"), 1.0, 1e-7);
}

// A change of flash basis rebuilds the structure; the solve after it starts from the routine's
// answer again and reaches the same state.
TEST(MaterialStreamStart, AChangeOfBasisAfterASolveSolvesAgain) {
    const std::unique_ptr<Sheet> s = Stream(kBenzeneToluene, nullptr, 95);
    sim::Flowsheet& sheet = s->sheet;
    ASSERT_TRUE(sheet.Solve().converged);
    for (const Basis& basis : kBases) {
        SCOPED_TRACE(basis.name ? basis.name : "default basis");
        ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", basis.name ? basis.name : "Equation"));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        ExpectProcedureState(sheet, 95, basis.tolerance);
    }
}

} // namespace stream_start

namespace stream_start {

// Pure nitrogen at 25 degC and 1 bar, far above its critical temperature (-147 degC): all
// vapour on every basis, the absent liquid carried at its incipient composition within the
// bounds of its properties.
TEST(MaterialStreamStart, PureNitrogenAtAtmosphericPressureIsAllVapourOnEveryBasis) {
    const Feed nitrogen{{"NITROGEN"}, {1.0}, nullptr, 1.0};
    for (const Basis& basis : kBases) {
        SCOPED_TRACE(basis.name ? basis.name : "default basis");
        const std::unique_ptr<Sheet> s = Stream(nitrogen, basis.name, 25);
        const sim::SolveReport report = s->sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        EXPECT_NEAR(Value(s->sheet, "S.VF"), 1.0, basis.tolerance);
        EXPECT_NEAR(Value(s->sheet, "S.Y.NITROGEN"), 1.0, basis.tolerance);
    }
}

// n-butane/n-pentane at 0.1 bar given its bubble point (-39.6 degC), from the defaults (25 degC,
// all vapour): the search for the temperature steps along the nearly flat wide vapour fraction
// of the vapour to the lower bound on T, where the routine refuses the model's state; it steps
// back from there to the two-phase side and reaches the routine's P-VF flash called directly.
TEST(MaterialStreamStart, ABubblePointFarBelowTheStartIsReachedOnTheEquationBases) {
    const Feed feed{{"N-BUTANE", "N-PENTANE"}, {0.5, 0.5}, "Vapor-Liquid", 0.1};
    const std::vector<std::string_view> names(feed.components.begin(), feed.components.end());
    const props::Result<props::TwoPhaseState> bubble =
        props::flash_pv(*props::ComponentSet::resolve(names), feed.p, 0.0, feed.z);
    ASSERT_TRUE(bubble.ok()) << bubble.message();
    // The smooth rows relax the vanishing vapour, which moves the bubble point by some 0.01 K.
    const struct {
        const char* basis;
        double tolerance; // K
    } kCases[] = {{"Equation", 1e-6}, {"SmoothEquation", 0.05}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.basis);
        const std::unique_ptr<Sheet> s = GivenStream(feed, c.basis, "VFR");
        SolvesInAFewStepsAt(feed, s->sheet, 0.0);
        EXPECT_NEAR(Value(s->sheet, "S.T"), bubble->t, c.tolerance);
    }
}

} // namespace stream_start
