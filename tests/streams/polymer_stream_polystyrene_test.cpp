// On the driver: a liquid polystyrene solution in styrene, fed on a polymer stream and passed to a
// stream connected after it, solves with the property package's own data for both components;
// its average molecular weights follow from the degree of polymerisation, the polydispersity
// and the styrene segment's weight, and its enthalpy is the package's liquid enthalpy. A longer
// chain, every stream with its derived attributes, solves under the solver's default options.
#include "props/component_set.h"
#include "props/phase_properties.h"
#include "sim/flowsheet.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string> kSolution = {"STYRENE", "PS"};
constexpr double kPolystyreneFraction = 0.05; // mole fraction of repeat units
constexpr double kT = 80, kP = 1.5, kF = 100;
constexpr double kDpn = 1000, kPdi = 2;

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

// The streams named, each after the one before it, on `phases` (liquid only unless named); the
// first (FEED) is fed the solution of `polymer` mole fraction of repeat units, and the derived
// attributes are asked for on those named in `derived`.
void PolystyreneChain(sim::Flowsheet& sheet, const std::vector<std::string>& streams,
                      const std::vector<std::string>& derived, double polymer,
                      const char* phases = "Liquid-Only") {
    for (size_t k = 0; k < streams.size(); ++k) {
        const std::string& s = streams[k];
        ASSERT_TRUE(sheet.Add("POLYMERSTREAM", s)) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents(s, kSolution));
        ASSERT_TRUE(sheet.SetListOption(s, "Polymer", TXValue::StringSet({"PS"})));
        ASSERT_TRUE(sheet.SetListOption(s, "Segments", TXValue::StringSet({"STY"})));
        ASSERT_TRUE(
            sheet.SetListOption(s, "POLY-ATT", TXValue::StringSet({"ZMOM", "SFLOW", "SMOM"})));
        ASSERT_TRUE(sheet.SetText(s + ".VALIDPHASES", phases));
        if (k > 0) {
            ASSERT_TRUE(sheet.Connect(streams[k - 1] + ".OUT_P", s + ".IN_F")) << sheet.Error();
        }
    }
    for (const std::string& s : derived) {
        ASSERT_TRUE(sheet.SetText(s + ".POLYMERSTREAMATTS", "Yes")) << sheet.Error();
    }
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("FEED.T", kT));
    ASSERT_TRUE(sheet.SetValue("FEED.P", kP));
    ASSERT_TRUE(sheet.SetValue("FEED.FR", kF));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.ZR.STYRENE", 1 - polymer));
    ASSERT_TRUE(sheet.SetValue("FEED.ZR.PS", polymer));
    ASSERT_TRUE(sheet.SetValue("FEED.SFRAC.STY", 1));
    ASSERT_TRUE(sheet.SetValue("FEED.DPN", kDpn));
    ASSERT_TRUE(sheet.SetValue("FEED.DPW", kPdi * kDpn));
}

class PolystyreneOnDriver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        PolystyreneChain(sheet, {"FEED", "S2"}, {"FEED"}, kPolystyreneFraction);
        report = sheet.Solve();
    }
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    sim::SolveReport report;
};

TEST_F(PolystyreneOnDriver, TheFeedAndTheStreamAfterItSolve) {
    ASSERT_TRUE(report.converged) << report.message;
    const props::SegmentData* sty = props::find_segment("STY");
    ASSERT_NE(sty, nullptr);
    const double mn = kDpn * sty->mw;
    for (const std::string s : {"FEED", "S2"}) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(Value(sheet, s + ".PDI"), kPdi, 1e-7 * kPdi);
        EXPECT_NEAR(Value(sheet, s + ".MWN"), mn, 1e-7 * mn);
        EXPECT_NEAR(Value(sheet, s + ".MWW"), kPdi * mn, 1e-7 * kPdi * mn);
        EXPECT_NEAR(Value(sheet, s + ".T"), kT, 1e-7 * kT);
    }
}

TEST_F(PolystyreneOnDriver, TheEnthalpyIsThePackagesLiquidEnthalpy) {
    ASSERT_TRUE(report.converged) << report.message;
    const std::vector<std::string_view> names(kSolution.begin(), kSolution.end());
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    const std::vector<double> x{1 - kPolystyreneFraction, kPolystyreneFraction};
    const double h = props::liquid_enthalpy(set, kT, kP, x).value;
    for (const std::string s : {"FEED", "S2"})
        EXPECT_NEAR(Value(sheet, s + ".H"), h, 1e-7 * std::fabs(h)) << s;
}

// Three streams at 30 % repeat units, each with its derived attributes, solve under the default
// options to the feed's averages.
TEST(PolystyreneChainOnDriver, SolvesUnderTheDefaultOptions) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    const std::vector<std::string> streams{"FEED", "S2", "S3"};
    PolystyreneChain(sheet, streams, streams, 0.3);
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    for (const std::string& s : streams) {
        EXPECT_NEAR(Value(sheet, s + ".DPN"), kDpn, 1e-7 * kDpn) << s;
        EXPECT_NEAR(Value(sheet, s + ".PDI"), kPdi, 1e-7 * kPdi) << s;
    }
}

// On "Vapor-Liquid-Liquid" the polymer stream's three-phase flash keeps its rows, where the
// polymer's K-values of 0 leave its share of each liquid free (a plain stream is refused there):
// a liquid feed, which its start meets at once, solves at the package's liquid state.
TEST(PolystyreneChainOnDriver, ALiquidFeedOnThreePhasesIsNotRefused) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    const std::vector<std::string> streams{"FEED", "S2"};
    PolystyreneChain(sheet, streams, {}, kPolystyreneFraction, "Vapor-Liquid-Liquid");
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    const std::vector<std::string_view> names(kSolution.begin(), kSolution.end());
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    const std::vector<double> x{1 - kPolystyreneFraction, kPolystyreneFraction};
    const double h = props::liquid_enthalpy(set, kT, kP, x).value;
    for (const std::string& s : streams) {
        EXPECT_NEAR(Value(sheet, s + ".T"), kT, 1e-7 * kT) << s;
        EXPECT_NEAR(Value(sheet, s + ".H"), h, 1e-7 * std::fabs(h)) << s;
    }
}

} // namespace
