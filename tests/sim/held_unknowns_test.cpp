// The solve's report names each unknown that the step of consistent rows held where it stood:
// water beside n-hexane at 0 on "Vapor-Liquid-FreeWater" by "Equation", liquid, holds what its
// absent vapour holds of the n-hexane at 0 (nothing fixes it but its bound); the same stream
// holding both components, and the water alone on "Vapor-Liquid", hold none.
#include "streams/stream_start_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace held_unknowns {

struct Case {
    const char* what;
    stream_start::Feed feed;
    // The paths the report names, each held at 0.
    std::vector<std::string> held;
};

TEST(HeldUnknowns, TheReportNamesEachUnknownTheSolveHeldAndWhere) {
    const Case cases[] = {
        {"water, n-hexane at 0, beside free water",
         {{"WATER", "N-HEXANE"}, {1.0, 0.0}, "Vapor-Liquid-FreeWater", 1.0},
         {"S.PFLASH2W.1.Y.N-HEXANE"}},
        {"water and n-hexane, beside free water",
         {{"WATER", "N-HEXANE"}, {0.5, 0.5}, "Vapor-Liquid-FreeWater", 1.0},
         {}},
        {"water, n-hexane at 0, two phases",
         {{"WATER", "N-HEXANE"}, {1.0, 0.0}, "Vapor-Liquid", 1.0},
         {}},
    };
    for (const Case& c : cases) {
        const auto s = stream_start::Stream(c.feed, "Equation", 40.0);
        const sim::SolveReport report = s->sheet.Solve();
        ASSERT_TRUE(report.converged) << c.what << ": " << report.message;
        std::vector<std::string> held;
        for (const sim::HeldUnknown& h : report.held) {
            held.push_back(h.path);
            EXPECT_EQ(h.value, 0.0) << c.what << ": " << h.path;
            EXPECT_EQ(stream_start::Value(s->sheet, h.path), h.value) << c.what << ": " << h.path;
        }
        EXPECT_EQ(held, c.held) << c.what;
    }
}

} // namespace held_unknowns
