// On the driver: a benzene/toluene feed in its two-phase region splits as the two-phase flash
// routine splits it, and the streams connected after it carry its state.
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string> kChainComponents = {"BENZENE", "TOLUENE"};
const std::vector<double> kChainZ = {0.4, 0.6};
constexpr double kChainT = 104, kChainP = 1.2, kChainF = 100;

double ChainValue(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

// FEED -> S2 -> S3; the feed given by temperature, pressure, mole flow and mole fractions, its
// flash on the smooth equation basis.
void Chain(sim::Flowsheet& sheet) {
    const std::vector<std::string> streams = {"FEED", "S2", "S3"};
    for (const std::string& s : streams) {
        if (!sheet.Find(s)) {
            ASSERT_TRUE(sheet.Add("MATERIALSTREAM", s)) << sheet.Error();
        }
        ASSERT_TRUE(sheet.SetComponents(s, kChainComponents));
        ASSERT_TRUE(sheet.SetText(s + ".VALIDPHASES", "Vapor-Liquid"));
        ASSERT_TRUE(sheet.SetText(s + ".FLASHBASIS", "SmoothEquation"));
    }
    ASSERT_TRUE(sheet.Connect("FEED.OUT_P", "S2.IN_F")) << sheet.Error();
    ASSERT_TRUE(sheet.Connect("S2.OUT_P", "S3.IN_F")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("FEED.T", kChainT));
    ASSERT_TRUE(sheet.SetValue("FEED.P", kChainP));
    ASSERT_TRUE(sheet.SetValue("FEED.FR", kChainF));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    // The specified fractions exist once the structure is built.
    for (size_t i = 0; i < kChainComponents.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("FEED.ZR." + kChainComponents[i], kChainZ[i]));
}

TEST(MaterialStreamOnDriver, AFeedSplitsAsTheFlashRoutineAndTheStreamsAfterItCarryItsState) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    Chain(sheet);
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;

    const std::vector<std::string_view> names(kChainComponents.begin(), kChainComponents.end());
    const auto set = props::ComponentSet::resolve(names);
    ASSERT_TRUE(set.ok());
    const auto flash = props::flash_tp(*set, kChainT, kChainP, kChainZ);
    ASSERT_TRUE(flash.ok()) << flash.message();
    ASSERT_GT(flash->vf, 0.05);
    ASSERT_LT(flash->vf, 0.95);
    // The smooth basis relaxes the phase closures by its tolerance: the split is the routine's
    // to within a few parts in a million.
    constexpr double kSmoothed = 5e-6;
    EXPECT_NEAR(ChainValue(sheet, "FEED.VF"), flash->vf, kSmoothed);
    for (size_t i = 0; i < kChainComponents.size(); ++i) {
        const std::string& c = kChainComponents[i];
        EXPECT_NEAR(ChainValue(sheet, "FEED.X." + c), flash->x[i], kSmoothed) << c;
        EXPECT_NEAR(ChainValue(sheet, "FEED.Y." + c), flash->y[i], kSmoothed) << c;
    }
    EXPECT_NEAR(ChainValue(sheet, "FEED.F"), kChainF, 1e-9);

    // Each connected stream passes the state through.
    for (const char* s : {"S2", "S3"})
        for (const std::string member : {"T", "P", "F", "H", "ZN.BENZENE", "ZN.TOLUENE"})
            EXPECT_NEAR(ChainValue(sheet, std::string(s) + "." + member),
                        ChainValue(sheet, "FEED." + member), 1e-9)
                << s << "." << member;
}

// With reverse flow on and the flows pressure driven, the chain's flow turns: material enters at
// the last stream's open outlet with that stream's specified composition and the outlet's
// reverse temperature, and its state passes back to the feed's inlet. The feed gives the flow
// (pressure-driven streams leave it free) and the last stream's pressure follows its inlet's
// (an open outlet would fix it).
TEST(MaterialStreamOnDriver, ReverseFlowCarriesTheOpenOutletsStateBackToTheFeed) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
    // The globals are the simulation's: set through one stream's links, all streams share them.
    ASSERT_TRUE(sheet.SetValue("FEED.GLOBALRFLOW", 1)) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.GLOBALPDRIVEN", 1)) << sheet.Error();
    Chain(sheet);
    ASSERT_TRUE(sheet.SetSpec("FEED.FR", RK_FIXED)) << sheet.Error();
    ASSERT_TRUE(sheet.SetSpec("S3.P", RK_FREE)) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const std::vector<double> back = {0.7, 0.3};
    constexpr double kBackT = 90;
    ASSERT_TRUE(sheet.SetValue("FEED.FR", -kChainF));
    ASSERT_TRUE(sheet.SetValue("S3.OUT_P.TREV", kBackT));
    for (size_t i = 0; i < kChainComponents.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("S3.ZR." + kChainComponents[i], back[i]));
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;

    for (const char* s : {"FEED", "S2", "S3"})
        EXPECT_NEAR(ChainValue(sheet, std::string(s) + ".F"), -kChainF, 1e-9) << s;
    for (const char* s : {"S2", "S3"})
        EXPECT_NEAR(ChainValue(sheet, std::string(s) + ".T"), kBackT, 1e-9) << s;
    EXPECT_NEAR(ChainValue(sheet, "FEED.IN_F.TREV"), kBackT, 1e-9);
    for (size_t i = 0; i < kChainComponents.size(); ++i)
        EXPECT_NEAR(ChainValue(sheet, "FEED.IN_F.ZREV." + kChainComponents[i]), back[i], 1e-9);

    // The enthalpy of what enters is the flash routine's at its state; the feed's inlet sees it.
    const std::vector<std::string_view> names(kChainComponents.begin(), kChainComponents.end());
    const auto set = props::ComponentSet::resolve(names);
    ASSERT_TRUE(set.ok());
    const auto flash = props::flash_tp(*set, kBackT, kChainP, back);
    ASSERT_TRUE(flash.ok()) << flash.message();
    const double h = ChainValue(sheet, "S3.OUT_P.HREV");
    EXPECT_NEAR(h, flash->enthalpy(), 5e-6 * std::abs(flash->enthalpy()));
    EXPECT_NEAR(ChainValue(sheet, "FEED.IN_F.HREV"), h, 1e-12);
}

} // namespace
