// The polymer stream on its default phases ("Vapor-Liquid") and flash basis, with no polymer in
// its feed, solved from the library's defaults: its flash starts as the material stream's does,
// and it reaches the state the material stream reaches on the "Procedure" basis.
#include "stream_start_fixture.h"

namespace stream_start {

TEST(PolymerStreamStart, ADefaultStreamWithoutPolymerSolvesFromItsDefaults) {
    const Feed feed{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, nullptr, 1.01325};
    for (double t : {85.0, 95.0, 105.0}) {
        SCOPED_TRACE(t);
        const std::unique_ptr<Sheet> s = Stream(feed, nullptr, t, "POLYMERSTREAM");
        const sim::SolveReport report = s->sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        const std::unique_ptr<Sheet> reference = Stream(feed, "Procedure", t);
        ASSERT_TRUE(reference->sheet.Solve().converged);
        for (const char* v : {"S.VF", "S.LF", "S.T", "S.F"})
            EXPECT_NEAR(Value(s->sheet, v), Value(reference->sheet, v),
                        1e-7 * std::max(1.0, std::fabs(Value(reference->sheet, v))))
                << v;
    }
}

} // namespace stream_start
