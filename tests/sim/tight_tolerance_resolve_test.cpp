// A bubble or a dew point of a feed that forms two liquids, re-solved from a vapour fraction of
// 0.5 at a solve tolerance of 1e-12 on the procedure bases. The liquid last to form or cease
// holds a component at a trace whose K-value is large (hexane at 3e-6 in the water-rich liquid,
// K 1.25e5), and the rows of those K-values stand at their rounding, some 1e-9, which moves at
// every trial point: the re-solve lands on the routine's state in a few steps all the same,
// without the blocks.
#include "streams/stream_start_fixture.h"

#include "props/two_phase_flash.h"

namespace tight_tolerance_resolve {

TEST(TightToleranceResolve, ABubbleOrDewPointOfTwoLiquidsIsReachedAt1e12) {
    const stream_start::Feed feeds[] = {
        {{"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid", 1.0},
        {{"HEPTANE", "WATER"}, {0.5, 0.5}, "Vapor-Liquid", 1.0},
    };
    const sim::SolveOptions tight{.tolerance = 1e-12, .maxIterations = 25};
    for (const stream_start::Feed& feed : feeds)
        for (const char* basis : {"Procedure", "ProcedurePV"})
            for (double vf : {0.0, 1.0}) {
                SCOPED_TRACE(feed.components[0] + " " + basis + " VF " + std::to_string(vf));
                const std::unique_ptr<stream_start::Sheet> s =
                    stream_start::GivenStream(feed, basis, "VFR");
                sim::Flowsheet& sheet = s->sheet;
                ASSERT_TRUE(sheet.SetValue("S.VFR", 0.5));
                for (size_t i = 0; i < feed.z.size(); ++i)
                    ASSERT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
                const sim::SolveReport first = sheet.Solve(tight);
                ASSERT_TRUE(first.converged) << first.message;
                ASSERT_TRUE(sheet.SetValue("S.VFR", vf));
                const sim::SolveReport report = sheet.Solve(tight);
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_LE(report.iterations, 5);
                EXPECT_FALSE(report.byBlocks);
                const props::Result<props::TwoPhaseState> r =
                    props::flash_pv(stream_start::SetOf(feed), feed.p, vf, feed.z);
                ASSERT_TRUE(r) << r.message();
                EXPECT_NEAR(stream_start::Value(sheet, "S.T"), r->t, 1e-6);
            }
}

} // namespace tight_tolerance_resolve
