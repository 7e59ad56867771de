// What a user fixes as a flash's feed: fractions that do not sum to one, or that are all zero,
// are refused before the solve by the free-water, three-phase and four-phase flashes and their
// variants, as by the two-phase flash; the refusal names the object, each fraction and the sum,
// and reaches the caller through the report alone.
#include "props_flash4_balance.h"

#include "model_sheet.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace flash4test;

namespace {

// A flash of the hexane, water and toluene at kFeedT and kFeedP, its feed fixed at the given
// fractions: a root model "M" of a type, or an enclosing model "M" holding it as "F"; `fixed`
// fixes what no row of its defaults determines.
class FeedSheet : public ModelSheet {
public:
    using Fixes = std::function<void(FeedSheet&)>;
    FeedSheet(const std::string& type, const std::vector<double>& z, const Fixes& fixed) {
        EXPECT_TRUE(m_sheet.Add(type, "M")) << m_sheet.Error();
        Given("", z, fixed);
    }
    FeedSheet(RK_ModelType* holder, const std::vector<double>& z, const Fixes& fixed) {
        holder->AddRef();
        EXPECT_TRUE(m_sheet.Adopt(holder, "M")) << m_sheet.Error();
        Given("F.", z, fixed);
    }
    // The solve's outcome: whether it converged, and what it said; nothing reaches standard
    // error meanwhile.
    std::pair<bool, std::string> Outcome() {
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        testing::internal::CaptureStderr();
        const sim::SolveReport report = m_sheet.Solve();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        std::string said = report.message;
        for (const sim::Message& m : report.messages) said += "\n" + m.Describe();
        return {report.converged, said};
    }

private:
    void Given(const std::string& flash, const std::vector<double>& z, const Fixes& fixed) {
        EXPECT_TRUE(m_sheet.SetComponents("M", kHexaneWaterToluene)) << m_sheet.Error();
        if (auto* f4 = dynamic_cast<RK_FLASH4BALANCE*>(m_sheet.Find("M")))
            f4->F.POLYNRTL.SetComponents(kHexaneWaterToluene);
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        for (size_t i = 0; i < z.size(); ++i) Fix(flash + "Z." + kHexaneWaterToluene[i], z[i]);
        Fix("T", kFeedT);
        Fix("P", kFeedP);
        fixed(*this);
    }
    RK_GlobalRegistry m_registry;
};

// The fixes of a flash's members `unused` and of its entering vapour YIN; `flash` is "" for a
// root flash, "F." for one held.
FeedSheet::Fixes Unused(const std::string& flash, std::vector<std::string> unused) {
    return [=](FeedSheet& s) {
        for (const std::string& m : unused) s.Fix(m);
        for (const std::string& c : kHexaneWaterToluene) s.Fix(flash + "YIN." + c);
    };
}

TEST(FlashInputChecks, AFeedThatDoesNotSumToOneIsRefused) {
    const std::vector<double> over = {0.6, 0.6, 0.4}, under = {0.3, 0.3, 0.3}, zero = {0, 0, 0};
    const std::vector<std::string> polymerMoments = {"ZMOMC", "SMOMC"};
    std::vector<std::string> freeWater = polymerMoments;
    freeWater.push_back("DSID");
    const auto root = [](const char* type, const FeedSheet::Fixes& fixed) {
        return [=](const std::vector<double>& z) { return new FeedSheet(type, z, fixed); };
    };
    const struct {
        const char* object;
        std::function<FeedSheet*(const std::vector<double>&)> sheet;
    } kFlashes[] = {
        {"PROPS_FLASH2W M", root("PROPS_FLASH2W", Unused("", freeWater))},
        {"PROPS_FLASH2W_ENTR M", root("PROPS_FLASH2W_ENTR", Unused("", freeWater))},
        {"PROPS_FLASH3 M", root("PROPS_FLASH3", Unused("", polymerMoments))},
        {"PROPS_FLASH3_ENTR M", root("PROPS_FLASH3_ENTR", Unused("", polymerMoments))},
        {"PROPS_FLASH2W_EXT M.F",
         [&](auto& z) { return new FeedSheet(new RK_FLASH2WHOLDER, z, Unused("F.", {"F.DSID"})); }},
        {"PROPS_FLASH3_EXT M.F",
         [&](auto& z) { return new FeedSheet(new RK_FLASH3HOLDER, z, Unused("F.", {})); }},
        {"PROPS_FLASH4 M.F",
         [](auto& z) {
             return new FeedSheet(new RK_FLASH4BALANCE, z,
                                  [](FeedSheet& s) { FixUndetermined(s, false); });
         }},
    };
    const struct {
        const std::vector<double>* z;
        std::vector<std::string> said;
    } kFeeds[] = {
        {&over, {"Z(N-HEXANE) = 0.6", "Z(WATER) = 0.6", "Z(TOLUENE) = 0.4", "sum to 1.6"}},
        {&under, {"Z(N-HEXANE) = 0.3", "Z(TOLUENE) = 0.3", "sum to 0.9"}},
        {&zero, {"Z(N-HEXANE) = 0", "Z(WATER) = 0", "are all zero"}},
    };
    for (const auto& flash : kFlashes)
        for (const auto& feed : kFeeds) {
            SCOPED_TRACE(std::string(flash.object) + ", " + feed.said.back());
            std::unique_ptr<FeedSheet> sheet(flash.sheet(*feed.z));
            const auto [converged, said] = sheet->Outcome();
            EXPECT_FALSE(converged);
            for (const std::string& text : feed.said)
                EXPECT_NE(said.find(text), std::string::npos) << text << " in:\n" << said;
            EXPECT_NE(said.find(flash.object), std::string::npos) << said;
        }
}

} // namespace
