// A chain of identical material streams takes as many Newton steps as one stream: the solve of
// the whole chain is no slower to converge for its length. The first stream is a benzene/toluene
// feed in its two-phase region; every other stream starts from the library's defaults.
#include "sim/flowsheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

long StepsOfChain(int length) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    for (int k = 1; k <= length; ++k) {
        const std::string name = "S" + std::to_string(k);
        EXPECT_TRUE(sheet.Add("MATERIALSTREAM", name)) << sheet.Error();
        EXPECT_TRUE(sheet.SetComponents(name, {"BENZENE", "TOLUENE"}));
        if (k > 1) {
            EXPECT_TRUE(sheet.Connect("S" + std::to_string(k - 1) + ".OUT_P", name + ".IN_F"))
                << sheet.Error();
        }
    }
    EXPECT_TRUE(sheet.SetText("S1.COMPBASIS", "Mole-Frac"));
    EXPECT_TRUE(sheet.SetValue("S1.T", 95));
    EXPECT_TRUE(sheet.SetValue("S1.P", 1.01325));
    EXPECT_TRUE(sheet.SetValue("S1.FR", 1.0));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    EXPECT_TRUE(sheet.SetValue("S1.ZR.BENZENE", 0.5));
    EXPECT_TRUE(sheet.SetValue("S1.ZR.TOLUENE", 0.5));
    const sim::SolveReport report = sheet.Solve();
    EXPECT_TRUE(report.converged) << report.message;
    // The whole iteration converges by itself: the blocks never take over.
    EXPECT_FALSE(report.byBlocks);
    return report.iterations;
}

TEST(Chain, OneTenAndAHundredStreamsTakeTheSameSteps) {
    const long one = StepsOfChain(1);
    EXPECT_GE(one, 1);
    EXPECT_LE(one, 10);
    EXPECT_EQ(StepsOfChain(10), one);
    EXPECT_EQ(StepsOfChain(100), one);
}

} // namespace
