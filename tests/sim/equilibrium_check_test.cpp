// The check after a converged solve judges a stream's flash by what the stream is given: a
// vapour fraction of 0 or 1 met anywhere beyond the bubble or dew point (where the T-P flash's
// vapour fraction is flat) is refused, as is a composition the routine does not give, or a state
// on one of two liquids where the routine's flash of what is given takes the other; the right
// split of a pure component at a vapour fraction, which the T-P flash cannot make at its boiling
// point, is accepted.
#include "props/two_phase_flash.h"
#include "streams/stream_start_fixture.h"
#include "zebexp/equilibrium.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace equilibrium_check {

using stream_start::Sheet;
using stream_start::Value;

const stream_start::Feed kBinary{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "Vapor-Liquid", 1.01325};
const stream_start::Feed kWater{{"WATER"}, {1.0}, "Vapor-Liquid", 1.01325};

// Stream "S" of `feed` on `basis`, given its pressure and its vapour fraction `vf`, built.
std::unique_ptr<Sheet> AtVapourFraction(const stream_start::Feed& feed, const char* basis,
                                        double vf) {
    std::unique_ptr<Sheet> s = stream_start::GivenStream(feed, basis, "VFR");
    EXPECT_TRUE(s->sheet.SetValue("S.VFR", vf));
    for (size_t i = 0; i < feed.components.size(); ++i)
        EXPECT_TRUE(s->sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
    return s;
}

// Given a vapour fraction of 0 (or 1), the state solved on each basis is the bubble (or dew)
// point of the routine's P-VF flash, called directly, and accepted; moved by hand 5 K into the
// single-phase range, where every row of the procedure bases holds too (the vapour fraction flat
// at 0 or 1), it is refused, naming the temperature the routine gives.
TEST(EquilibriumCheck, AVapourFractionOfZeroOrOneBeyondItsBoilingEndIsNoEquilibriumState) {
    const std::vector<std::string_view> names{"BENZENE", "TOLUENE"};
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH"})
        for (const double vf : {0.0, 1.0}) {
            SCOPED_TRACE(std::string(basis) + ", VF = " + std::to_string(vf));
            const double t = props::flash_pv(set, kBinary.p, vf, kBinary.z).value().t;
            const std::unique_ptr<Sheet> s = AtVapourFraction(kBinary, basis, vf);
            sim::Flowsheet& sheet = s->sheet;
            const sim::SolveReport report = sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            auto* flash = dynamic_cast<RK_EquilibriumModel*>(sheet.Find("S.PFLASH2.1"));
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flash->Given(), EquilibriumGiven::kVapourFraction);
            EXPECT_EQ(flash->DisagreementWithRoutine(), "");
            // The smooth rows relax the complementarity, which moves the vapour fraction by some
            // square root of their tolerance, 1e-3 here, and the temperature by 0.01 K.
            const bool smooth = std::string(basis) == "SmoothEquation";
            EXPECT_NEAR(Value(sheet, "S.T"), t, smooth ? 0.05 : 1e-6);
            ASSERT_TRUE(sheet.SetValue("S.PFLASH2.1.T", Value(sheet, "S.T") + (vf > 0 ? 5 : -5)));
            const std::string why = flash->DisagreementWithRoutine();
            char routine[32];
            std::snprintf(routine, sizeof routine, "T = %.6g for", t);
            EXPECT_NE(why.find(routine), std::string::npos) << why;
            EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
        }
}

TEST(EquilibriumCheck, APhaseCompositionTheRoutineDoesNotGiveIsRefused) {
    const std::unique_ptr<Sheet> s = AtVapourFraction(kBinary, "Equation", 0.5);
    sim::Flowsheet& sheet = s->sheet;
    ASSERT_TRUE(sheet.Solve().converged);
    auto* flash = dynamic_cast<RK_EquilibriumModel*>(sheet.Find("S.PFLASH2.1"));
    ASSERT_NE(flash, nullptr);
    ASSERT_EQ(flash->DisagreementWithRoutine(), "");
    // The vapour's composition moved, its fraction as it was.
    ASSERT_TRUE(
        sheet.SetValue("S.PFLASH2.1.Y.BENZENE", Value(sheet, "S.PFLASH2.1.Y.BENZENE") + 0.01));
    ASSERT_TRUE(
        sheet.SetValue("S.PFLASH2.1.Y.TOLUENE", Value(sheet, "S.PFLASH2.1.Y.TOLUENE") - 0.01));
    const std::string why = flash->DisagreementWithRoutine();
    EXPECT_NE(why.find("vapour mole fraction of"), std::string::npos) << why;
    EXPECT_NE(why.find("of component 1"), std::string::npos) << why;
}

// Water of quality 0.5 at 1 atm: at 100 degC on every basis of the model's own equations, split
// half and half, and accepted.
TEST(EquilibriumCheck, APureComponentAtAVapourFractionSolvesAndIsAccepted) {
    for (const char* basis : {"Equation", "SmoothEquation"}) {
        SCOPED_TRACE(basis);
        const std::unique_ptr<Sheet> s = AtVapourFraction(kWater, basis, 0.5);
        const sim::SolveReport report = s->sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        EXPECT_NEAR(Value(s->sheet, "S.T"), 100, 0.1);
        EXPECT_NEAR(Value(s->sheet, "S.VF"), 0.5, 1e-3);
    }
}

// Hexane/water/toluene 0.4/0.4/0.2 at 1 bar: as a vapour it forms a hexane-rich and a water-rich
// liquid, the first ceasing at 73.32 degC, the second at the dew point, 75.88 degC. The T-P flash
// splits the feed on the first up to 73.32 degC and on the second above, its enthalpy stepping
// down there, so that the enthalpy of its state at 72 degC is met again at 74.70 degC; the
// routine's P-H flash takes the higher, the state on the liquid last to cease.
const stream_start::Feed kTwoLiquids{
    {"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid", 1.0};

// Given a vapour fraction of 1, each basis solves to the dew point of the routine's P-VF flash
// called directly, from the defaults and re-solved after a move from 0.5 (from the hexane-rich
// liquid's state, at a solve tolerance of 1e-10), and is accepted; moved by hand to where the
// hexane-rich liquid ceases, a root of the same rows on the other liquid, it is refused.
TEST(EquilibriumCheck, TheDewPointIsWhereTheLastOfTwoLiquidsCeasesAndNoOther) {
    const props::ComponentSet set = stream_start::SetOf(kTwoLiquids);
    const double dew = props::flash_pv(set, kTwoLiquids.p, 1.0, kTwoLiquids.z).value().t;
    ASSERT_NEAR(dew, 75.8815, 1e-3);
    for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePV"})
        for (const double from : {1.0, 0.5}) {
            SCOPED_TRACE(std::string(basis) + " from " + std::to_string(from));
            const std::unique_ptr<Sheet> s = AtVapourFraction(kTwoLiquids, basis, from);
            sim::Flowsheet& sheet = s->sheet;
            sim::SolveReport report = sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            if (from != 1.0) {
                ASSERT_TRUE(sheet.SetValue("S.VFR", 1.0));
                sim::SolveOptions options;
                options.tolerance = 1e-10;
                report = sheet.Solve(options);
                ASSERT_TRUE(report.converged) << report.message;
            }
            EXPECT_LE(report.iterations, from == 1.0 ? 10 : 5);
            EXPECT_FALSE(report.byBlocks);
            const bool smooth = std::string(basis) == "SmoothEquation";
            EXPECT_NEAR(Value(sheet, "S.T"), dew, smooth ? 0.05 : 1e-6);
            auto* flash = dynamic_cast<RK_EquilibriumModel*>(sheet.Find("S.PFLASH2.1"));
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flash->DisagreementWithRoutine(), "");
            ASSERT_TRUE(sheet.SetValue("S.PFLASH2.1.T", 73.317745));
            const std::string why = flash->DisagreementWithRoutine();
            EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
        }
}

// Given the enthalpy of the T-P state at 72 degC, the model solves from the defaults to the
// routine's P-H state at 74.70 degC and is accepted. The T-P state at 72 degC, written by hand
// into the model (its temperature, vapour fraction and phases), meets every row and the T-P
// flash there, yet is refused: the routine's P-H flash puts that enthalpy at 74.70 degC.
TEST(EquilibriumCheck, AnEnthalpyMetOnTwoLiquidsIsTheRoutinesStateAndNoOther) {
    const props::ComponentSet set = stream_start::SetOf(kTwoLiquids);
    const props::TwoPhaseState low =
        props::flash_tp(set, 72.0, kTwoLiquids.p, kTwoLiquids.z).value();
    const double t = props::flash_ph(set, kTwoLiquids.p, low.enthalpy(), kTwoLiquids.z).value().t;
    ASSERT_NEAR(t, 74.6983, 1e-3);
    for (const char* basis : {"Equation", "ProcedurePH"}) {
        SCOPED_TRACE(basis);
        std::unique_ptr<Sheet> s = stream_start::GivenStream(kTwoLiquids, basis, "H");
        sim::Flowsheet& sheet = s->sheet;
        ASSERT_TRUE(sheet.SetValue("S.H", low.enthalpy()));
        for (size_t i = 0; i < kTwoLiquids.components.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("S.ZR." + kTwoLiquids.components[i], kTwoLiquids.z[i]));
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        EXPECT_NEAR(Value(sheet, "S.T"), t, 1e-6);
        auto* flash = dynamic_cast<RK_EquilibriumModel*>(sheet.Find("S.PFLASH2.1"));
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->DisagreementWithRoutine(), "");
        ASSERT_TRUE(sheet.SetValue("S.PFLASH2.1.T", 72.0));
        ASSERT_TRUE(sheet.SetValue("S.PFLASH2.1.VF", low.vf));
        for (size_t i = 0; i < kTwoLiquids.components.size(); ++i) {
            const std::string c = kTwoLiquids.components[i];
            ASSERT_TRUE(sheet.SetValue("S.PFLASH2.1.Y." + c, low.y[i]));
            ASSERT_TRUE(sheet.SetValue("S.PFLASH2.1.X." + c, low.x[i]));
        }
        const std::string why = flash->DisagreementWithRoutine();
        EXPECT_NE(why.find("T = 74.6983 for the enthalpy"), std::string::npos) << why;
        EXPECT_NE(why.find("not an equilibrium state"), std::string::npos) << why;
    }
}

} // namespace equilibrium_check
