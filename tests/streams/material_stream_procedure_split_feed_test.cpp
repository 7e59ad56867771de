// On the driver: hexane, water and toluene (0.4, 0.4, 0.2) at 1 bar on "Vapor-Liquid", whose one
// liquid would split into two, given a vapour fraction of 0.5 on "Procedure". The routine meets
// 0.5 only on the feed's own liquid past where its states turn back in T, at 55.907 C, where its
// T-P flash of the feed alone gives 0.456 and just above which it jumps to the organic liquid:
// the stream must reach the routine's P-VF state from the library's defaults in a few steps, and
// again after a move of the fraction further past the turn. (The sweep holds the same stream
// with its sensor, whose P-H flash meets the stream's enthalpy, which the T-P states jump
// across, on the same liquid.)
#include "streams/stream_start_fixture.h"

#include "props/two_phase_flash.h"

#include <string_view>

namespace procedure_split_feed {

using stream_start::Value;

const stream_start::Feed kSplitFeed{
    {"N-HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid", 1.0};
constexpr long kFreshSteps = 10, kMovedSteps = 5;

props::TwoPhaseState RoutineAt(double vf) {
    const std::vector<std::string_view> names(kSplitFeed.components.begin(),
                                              kSplitFeed.components.end());
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    return props::flash_pv(set, kSplitFeed.p, vf, kSplitFeed.z).value();
}

// The stream stands at the routine's state of vapour fraction vf.
void ExpectState(const sim::Flowsheet& sheet, double vf) {
    const props::TwoPhaseState routine = RoutineAt(vf);
    EXPECT_NEAR(Value(sheet, "S.T"), routine.t, 1e-6);
    EXPECT_NEAR(Value(sheet, "S.VF"), vf, 1e-8);
    const std::vector<double> x = stream_start::Phase(sheet, "S.X.", kSplitFeed.components);
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], routine.x[i], 1e-7) << i;
}

TEST(MaterialStreamProcedure, AFeedThatWouldSplitIntoTwoLiquidsMeetsAVapourFractionPastTheTurn) {
    auto s = std::make_unique<stream_start::Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("S", kSplitFeed.components));
    ASSERT_TRUE(sheet.SetText("S.VALIDPHASES", kSplitFeed.phases));
    ASSERT_TRUE(sheet.SetText("S.FLASHBASIS", "Procedure"));
    ASSERT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("S.P", kSplitFeed.p) && sheet.SetSpec("S.P", RK_FIXED));
    ASSERT_TRUE(sheet.SetValue("S.FR", 100));
    ASSERT_TRUE(sheet.SetSpec("S.VFR", RK_FIXED) && sheet.SetSpec("S.T", RK_FREE));
    ASSERT_TRUE(sheet.SetValue("S.VFR", 0.5) && sheet.Build()) << sheet.Error();
    for (size_t i = 0; i < kSplitFeed.z.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("S.ZR." + kSplitFeed.components[i], kSplitFeed.z[i]));
    const sim::SolveReport fresh = sheet.Solve({});
    ASSERT_TRUE(fresh.converged) << fresh.message;
    EXPECT_FALSE(fresh.byBlocks);
    EXPECT_LE(fresh.iterations, kFreshSteps);
    ExpectState(sheet, 0.5);
    ASSERT_TRUE(sheet.SetValue("S.VFR", 0.52));
    const sim::SolveReport moved = sheet.Solve({});
    ASSERT_TRUE(moved.converged) << moved.message;
    EXPECT_FALSE(moved.byBlocks);
    EXPECT_LE(moved.iterations, kMovedSteps);
    ExpectState(sheet, 0.52);
}

} // namespace procedure_split_feed
