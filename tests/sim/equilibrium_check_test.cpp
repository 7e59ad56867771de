// The check after a converged solve judges a stream's flash by what the stream is given: a
// vapour fraction of 0 or 1 met anywhere beyond the bubble or dew point (where the T-P flash's
// vapour fraction is flat) is refused, as is a composition the routine does not give; the right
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

} // namespace equilibrium_check
