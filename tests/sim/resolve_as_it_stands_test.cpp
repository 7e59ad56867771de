// A stream solved once and solved again as it stands, nothing moved: the driver keeps the
// converged state and the re-solve takes no step. Started again, the state walked away: a
// heptane/water stream on "Procedure" given a vapour fraction of 0 by mass, whose search over the
// molar fraction from the converged 0 stops some 6e-9 inside it, and the same pair beside a
// 1e-9 trace of toluene on "Equation" given a vapour fraction of 0.2, both failed to converge
// again; a three-phase stream on "SmoothEquation" near its bubble point took 17 steps.
#include "streams/stream_start_fixture.h"

namespace resolve_as_it_stands {

using stream_start::Value;

struct Case {
    stream_start::Feed feed;
    const char* basis;
    const char* given; // "T", or the member fixed in its place
    double value;
};

TEST(ResolveAsItStands, AConvergedStateSolvedAgainAsItStandsTakesNoStep) {
    const std::vector<std::string> hw = {"HEPTANE", "WATER"};
    const std::vector<std::string> hwt = {"HEPTANE", "WATER", "TOLUENE"};
    const Case cases[] = {
        {{hw, {0.5, 0.5}, "Vapor-Liquid-Liquid", 1.0}, "Procedure", "VFMR", 0.0},
        {{hwt, {0.5 - 1e-9, 0.5, 1e-9}, "Vapor-Liquid-Liquid", 1.0}, "Equation", "VFR", 0.2},
        {{{"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid-Liquid", 1.0},
         "SmoothEquation",
         "T",
         67.3},
        {{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, "Vapor-Liquid", 1.01325}, "Equation", "T", 95.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.feed.phases) + " " + c.basis + " given " + c.given);
        std::unique_ptr<stream_start::Sheet> s =
            stream_start::GivenStream(c.feed, c.basis, c.given);
        sim::Flowsheet& sheet = s->sheet;
        ASSERT_TRUE(sheet.SetValue(std::string("S.") + c.given, c.value)) << sheet.Error();
        for (size_t i = 0; i < c.feed.components.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("S.ZR." + c.feed.components[i], c.feed.z[i]));
        const sim::SolveReport fresh = sheet.Solve();
        ASSERT_TRUE(fresh.converged) << fresh.message;
        const double t = Value(sheet, "S.T"), vf = Value(sheet, "S.VF");
        const sim::SolveReport again = sheet.Solve();
        ASSERT_TRUE(again.converged) << again.message;
        EXPECT_EQ(again.iterations, 0);
        EXPECT_EQ(Value(sheet, "S.T"), t);
        EXPECT_EQ(Value(sheet, "S.VF"), vf);
    }
}

} // namespace resolve_as_it_stands
