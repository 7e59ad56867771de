// A stream given its pressure and its enthalpy (or its vapour fraction) in place of its
// temperature, the temperature left at the default of 25 degC: the driver starts its flash where
// the flash routine gives what it is handed, and the solve lands on the state the same stream
// given by its temperature reaches on the "Procedure" basis (the routine's own flash), in the
// liquid below and above the start, across the boiling range and in the vapour near and far from
// its dew point.
#include "streams/stream_start_fixture.h"

#include "props/phase_properties.h"
#include "props/three_phase_flash.h"

#include <algorithm>
#include <cmath>

namespace temperature_start {

using stream_start::Basis;
using stream_start::kBases;
using stream_start::Sheet;
using stream_start::Value;

const std::vector<std::string> kComponents = {"BENZENE", "TOLUENE"};
constexpr double kP = 1.01325;

// The stream of `feed` at its default temperature, `given` fixed at `value` and T free.
std::unique_ptr<Sheet> GivenInPlaceOfT(const stream_start::Feed& feed, const char* basis,
                                       const char* given, double value) {
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    EXPECT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    EXPECT_TRUE(sheet.SetComponents("S", feed.components));
    EXPECT_TRUE(sheet.SetText("S.VALIDPHASES", feed.phases));
    if (basis) {
        EXPECT_TRUE(sheet.SetText("S.FLASHBASIS", basis));
    }
    EXPECT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac"));
    EXPECT_TRUE(sheet.SetValue("S.P", feed.p));
    EXPECT_TRUE(sheet.SetSpec("S.P", RK_FIXED));
    EXPECT_TRUE(sheet.SetValue("S.FR", 100));
    EXPECT_TRUE(sheet.SetValue(std::string("S.") + given, value)) << sheet.Error();
    EXPECT_TRUE(sheet.SetSpec(std::string("S.") + given, RK_FIXED)) << sheet.Error();
    EXPECT_TRUE(sheet.SetSpec("S.T", RK_FREE)) << sheet.Error();
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    for (size_t i = 0; i < feed.components.size(); ++i)
        EXPECT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
    return s;
}

const stream_start::Feed kFeed{kComponents, {0.5, 0.5}, "Vapor-Liquid", kP};

TEST(TemperatureStart, AStreamGivenByPressureAndEnthalpySolvesFromTheDefaultTemperature) {
    for (double t : {10.0, 85.0, 95.0, 105.0, 300.0}) {
        const std::unique_ptr<Sheet> reference = stream_start::Stream(kFeed, "Procedure", t);
        const sim::SolveReport solved = reference->sheet.Solve();
        ASSERT_TRUE(solved.converged) << solved.message;
        const double h = Value(reference->sheet, "S.H");
        const double vf = Value(reference->sheet, "S.VF");
        for (const Basis& basis : kBases) {
            SCOPED_TRACE(std::string(basis.name ? basis.name : "default basis") + " at " +
                         std::to_string(t));
            const std::unique_ptr<Sheet> s = GivenInPlaceOfT(kFeed, basis.name, "H", h);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            // On "Procedure" the flash's phase factor is undetermined in one phase while its
            // temperature is an unknown (the routine's vapour fraction does not move with it), so
            // the whole iteration's Jacobian there is singular and the blocks solve the stream.
            const bool singularInOnePhase =
                basis.name && std::string(basis.name) == "Procedure" && t != 95.0;
            EXPECT_LE(report.iterations, singularInOnePhase ? 30 : 10);
            // The start's search for the temperature leaves no error behind.
            for (const sim::Message& m : report.messages) EXPECT_GE(m.severity, 0) << m.Describe();
            EXPECT_NEAR(Value(s->sheet, "S.T"), t, basis.tolerance * std::max(1.0, t));
            EXPECT_NEAR(Value(s->sheet, "S.VF"), vf, basis.tolerance);
            const std::vector<double> y = stream_start::Phase(s->sheet, "S.Y.", kComponents);
            const std::vector<double> expected =
                stream_start::Phase(reference->sheet, "S.Y.", kComponents);
            for (size_t i = 0; i < y.size(); ++i)
                EXPECT_NEAR(y[i], expected[i], basis.tolerance) << kComponents[i];
        }
    }
}

// Given its vapour fraction inside the boiling range, the temperature is where the routine splits
// the feed so.
TEST(TemperatureStart, AStreamGivenByPressureAndVapourFractionSolvesFromTheDefaultTemperature) {
    const std::unique_ptr<Sheet> reference = stream_start::Stream(kFeed, "Procedure", 95);
    ASSERT_TRUE(reference->sheet.Solve().converged);
    const double vf = Value(reference->sheet, "S.VF");
    ASSERT_GT(vf, 0.1);
    ASSERT_LT(vf, 0.9);
    for (const Basis& basis : kBases) {
        SCOPED_TRACE(basis.name ? basis.name : "default basis");
        const std::unique_ptr<Sheet> s = GivenInPlaceOfT(kFeed, basis.name, "VFR", vf);
        const sim::SolveReport report = s->sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        EXPECT_NEAR(Value(s->sheet, "S.T"), 95, basis.tolerance * 95);
        EXPECT_NEAR(Value(s->sheet, "S.H"), Value(reference->sheet, "S.H"),
                    basis.tolerance * std::fabs(Value(reference->sheet, "S.H")));
    }
}

// Given its vapour fraction by mass, which the stream relates to the flash's molar one through the
// vapour's molar mass, the start finds the temperature as well: the solve needs no more steps
// than given the molar one and no help from the blocks. The routine's own flash at the
// temperature found splits the feed so by mass.
TEST(TemperatureStart, AStreamGivenByPressureAndMassVapourFractionSolvesFromTheDefaultTemperature) {
    for (double vfm : {0.2, 0.5, 0.8}) {
        for (const Basis& basis : kBases) {
            SCOPED_TRACE(std::string(basis.name ? basis.name : "default basis") + " at " +
                         std::to_string(vfm));
            const std::unique_ptr<Sheet> s = GivenInPlaceOfT(kFeed, basis.name, "VFMR", vfm);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            EXPECT_FALSE(report.byBlocks);
            for (const sim::Message& m : report.messages) EXPECT_GE(m.severity, 0) << m.Describe();
            const double t = Value(s->sheet, "S.T");
            const std::unique_ptr<Sheet> reference = stream_start::Stream(kFeed, "Procedure", t);
            ASSERT_TRUE(reference->sheet.Solve().converged);
            const std::vector<double> y =
                stream_start::Phase(reference->sheet, "S.Y.", kComponents);
            double mwz = 0.0, mwy = 0.0;
            for (size_t i = 0; i < y.size(); ++i) {
                const double mw = Value(reference->sheet, "S.MWC." + kComponents[i]);
                mwz += mw * kFeed.z[i];
                mwy += mw * y[i];
            }
            EXPECT_NEAR(Value(reference->sheet, "S.VF") * mwy / mwz, vfm, basis.tolerance);
            EXPECT_NEAR(Value(s->sheet, "S.VF"), Value(reference->sheet, "S.VF"), basis.tolerance);
        }
    }
}

// The three-phase and free-water flashes of a stream given its enthalpy start the same way, on
// the equation bases. (On "Procedure" the blocks finish those with a phase absent, and on
// "Equation" the free-water stream given the enthalpy of its all-vapour state at 90 degC starts
// near its dew point and then meets a Jacobian the linear solver finds singular.)
TEST(TemperatureStart, ThreePhaseAndFreeWaterStreamsGivenTheirEnthalpySolveFromTheDefaults) {
    struct Case {
        stream_start::Feed feed;
        std::string flash;
        double t;
    };
    const stream_start::Feed vll{
        {"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid-Liquid", 1.0};
    const stream_start::Feed freeWater{
        {"HEPTANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid-FreeWater", 1.0};
    const Case cases[] = {{vll, "S.PFLASH3.1.", 60},
                          {vll, "S.PFLASH3.1.", 74},
                          {vll, "S.PFLASH3.1.", 90},
                          {freeWater, "S.PFLASH2W.1.", 60},
                          {freeWater, "S.PFLASH2W.1.", 74}};
    for (const Case& c : cases) {
        const std::unique_ptr<Sheet> reference = stream_start::Stream(c.feed, "Procedure", c.t);
        ASSERT_TRUE(reference->sheet.Solve().converged);
        const double h = Value(reference->sheet, "S.H");
        for (const Basis& basis : {kBases[0], kBases[1]}) {
            SCOPED_TRACE(std::string(c.feed.phases) + " " +
                         (basis.name ? basis.name : "default basis") + " at " +
                         std::to_string(c.t));
            const std::unique_ptr<Sheet> s = GivenInPlaceOfT(c.feed, basis.name, "H", h);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            EXPECT_FALSE(report.byBlocks);
            EXPECT_NEAR(Value(s->sheet, "S.T"), c.t, basis.tolerance * c.t);
            for (const char* fraction : {"VF", "LF1", "LF2"})
                EXPECT_NEAR(Value(s->sheet, c.flash + fraction),
                            Value(reference->sheet, c.flash + fraction), basis.tolerance)
                    << fraction;
        }
    }
}

// Methane beside water at 3 bar, 10 K below the temperature where its vapour forms: two liquids,
// the water-rich one's water at a K-value the routine puts below the K-value type's bound (5e-15
// against 1e-14). Given the enthalpy on the procedure bases, the flash's rows are each solved
// alone at the start; that K-value's row holds within the absolute tolerance already at 1e-11,
// a decade off the bound on the way down to it, and the whole iteration crawled from there
// along the bound, the blocks finishing in 23 steps. It starts at the bound, where the liquid's
// closure max(0, 1 - sum y / K) is 0 as at the routine's K-values.
TEST(TemperatureStart, TwoLiquidsBesideAColdGasStartWithAKValueAtItsBound) {
    const stream_start::Feed vll{{"METHANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid-Liquid", 3.0};
    const stream_start::Feed freeWater{
        {"METHANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid-FreeWater", 3.0};
    const props::ComponentSet set = stream_start::SetOf(vll);
    const struct {
        const stream_start::Feed& feed;
        props::SecondLiquid second;
        std::string flash;
    } kCases[] = {{vll, props::SecondLiquid::Density, "S.PFLASH3.1."},
                  {freeWater, props::SecondLiquid::FreeWater, "S.PFLASH2W.1."}};
    for (const auto& c : kCases) {
        const props::LiquidSplit split{c.second, {}};
        const auto bubble = props::flash3_pv(set, c.feed.p, 0.0, c.feed.z, split);
        ASSERT_TRUE(bubble) << bubble.message();
        const double t = bubble->t - 10.0;
        const auto state = props::flash3_tp(set, t, c.feed.p, c.feed.z, split);
        ASSERT_TRUE(state) << state.message();
        ASSERT_EQ(state->vf, 0.0);
        ASSERT_LT(props::exponential(props::ln_k_values(set, t, c.feed.p, state->x2)).value[1],
                  1e-14);
        for (const char* basis : {"Procedure", "ProcedurePH"}) {
            SCOPED_TRACE(std::string(c.feed.phases) + " on " + basis);
            const std::unique_ptr<Sheet> s = GivenInPlaceOfT(c.feed, basis, "H", state->enthalpy());
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 2);
            EXPECT_FALSE(report.byBlocks);
            EXPECT_NEAR(Value(s->sheet, "S.T"), t, 1e-3);
            EXPECT_NEAR(Value(s->sheet, c.flash + "LF2"), state->lf2, 1e-6);
        }
    }
}

} // namespace temperature_start
