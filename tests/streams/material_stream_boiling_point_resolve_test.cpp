// On the driver: a stream whose feed boils at one temperature (water, or water with a 1e-9 trace
// of methanol, which boils over some 5e-8 K), solved, then given a vapour fraction of 0 or 1 and
// solved again without a rebuild. Its temperature then stands a rounding past the boiling point,
// where the T-P flash puts the feed wholly in one phase: the start must still place it at its
// boiling point in the phase given, on every basis, molar and by mass. Each state is the routine's
// P-VF flash of the feed, called directly.
#include "props/two_phase_flash.h"
#include "streams/stream_start_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr long kResolveSteps = 5;

TEST(MaterialStreamAtABoilingPoint, ResolvedAtAVapourFractionOfZeroOrOneMeetsTheRoutinesState) {
    constexpr double kAtm = 1.01325;
    const stream_start::Feed kFeeds[] = {
        {{"WATER"}, {1.0}, "Vapor-Liquid", kAtm},
        {{"METHANOL", "WATER"}, {1e-9, 1.0 - 1e-9}, "Vapor-Liquid", kAtm}};
    for (const stream_start::Feed& feed : kFeeds) {
        const props::ComponentSet set =
            props::ComponentSet::resolve(
                std::vector<std::string_view>(feed.components.begin(), feed.components.end()))
                .value();
        for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePV"})
            for (const char* given : {"VFR", "VFMR"})
                for (const double vf : {0.0, 1.0})
                    for (const double from : {0.5, vf}) {
                        SCOPED_TRACE(std::to_string(feed.components.size()) + " components on " +
                                     basis + ", " + given + " from " + std::to_string(from) +
                                     " to " + std::to_string(vf));
                        const auto s = stream_start::GivenStream(feed, basis, given);
                        sim::Flowsheet& sheet = s->sheet;
                        ASSERT_TRUE(sheet.SetValue(std::string("S.") + given, from));
                        for (size_t i = 0; i < feed.components.size(); ++i)
                            ASSERT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
                        const sim::SolveReport first = sheet.Solve({});
                        ASSERT_TRUE(first.converged) << first.message;
                        ASSERT_TRUE(sheet.SetValue(std::string("S.") + given, vf));
                        const sim::SolveReport report = sheet.Solve({});
                        ASSERT_TRUE(report.converged) << report.message;
                        EXPECT_FALSE(report.byBlocks);
                        EXPECT_LE(report.iterations, kResolveSteps);

                        const props::TwoPhaseState routine =
                            props::flash_pv(set, kAtm, vf, feed.z).value();
                        // The smooth rows move a boundary by up to some 0.03 K and hold a
                        // vanishing phase at a fraction of some 5e-4.
                        const bool smooth = std::string(basis) == "SmoothEquation";
                        EXPECT_NEAR(stream_start::Value(sheet, "S.T"), routine.t,
                                    smooth ? 0.05 : 1e-6);
                        if (!smooth) {
                            EXPECT_NEAR(stream_start::Value(sheet, "S.H"), routine.enthalpy(),
                                        1e-9);
                        }
                    }
    }
}

} // namespace
