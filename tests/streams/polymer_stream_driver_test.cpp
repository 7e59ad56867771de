// On the driver: a liquid polymer feed given by its state, its polymer's segment fractions and
// its number- and weight-average degrees of polymerisation solves; its moments follow from that
// specification, every stream's averages are those of its moments, and the streams connected
// after it carry its attributes. The polymer PS, dissolved in STYRENE, is a styrene-butadiene
// copolymer here: its segments are styrene and butadiene.
#include "props/component_set.h"
#include "sim/flowsheet.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kPolymerChainComponents = {"STYRENE", "PS"};
const std::vector<std::string> kPolymerChainSegments = {"STY", "BD"};
const std::vector<double> kPolymerChainSegmentFractions = {0.8, 0.2};
constexpr double kPolymerChainF = 100, kPolymerChainPolymerFraction = 0.3;
constexpr double kPolymerChainDpn = 500, kPolymerChainDpw = 1000;
const std::vector<std::string> kPolymerChainStreams = {"FEED", "S2", "S3"};

double PolymerChainValue(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

// FEED -> S2 -> S3, liquid only, each list naming the polymer, its segments and the attributes
// tracked (the second moment with them); the derived attributes are asked for.
void PolymerChain(sim::Flowsheet& sheet) {
    for (const std::string& s : kPolymerChainStreams) {
        ASSERT_TRUE(sheet.Add("POLYMERSTREAM", s)) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents(s, kPolymerChainComponents));
        ASSERT_TRUE(sheet.SetListOption(s, "Polymer", TXValue::StringSet({"PS"})));
        ASSERT_TRUE(sheet.SetListOption(s, "Segments", TXValue::StringSet(kPolymerChainSegments)));
        ASSERT_TRUE(
            sheet.SetListOption(s, "POLY-ATT", TXValue::StringSet({"ZMOM", "SFLOW", "SMOM"})));
        ASSERT_TRUE(sheet.SetText(s + ".VALIDPHASES", "Liquid-Only"));
    }
    ASSERT_TRUE(sheet.SetText("FEED.POLYMERSTREAMATTS", "Yes")) << sheet.Error();
    ASSERT_TRUE(sheet.Connect("FEED.OUT_P", "S2.IN_F")) << sheet.Error();
    ASSERT_TRUE(sheet.Connect("S2.OUT_P", "S3.IN_F")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("FEED.T", 40));
    ASSERT_TRUE(sheet.SetValue("FEED.P", 1.2));
    ASSERT_TRUE(sheet.SetValue("FEED.FR", kPolymerChainF));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    // The fractions and the segment arrays exist once the structure is built; the feed's
    // averages and segment fractions are fixed by the stream itself.
    ASSERT_TRUE(sheet.SetValue("FEED.ZR.STYRENE", 1 - kPolymerChainPolymerFraction));
    ASSERT_TRUE(sheet.SetValue("FEED.ZR.PS", kPolymerChainPolymerFraction));
    for (size_t g = 0; g < kPolymerChainSegments.size(); ++g)
        ASSERT_TRUE(sheet.SetValue("FEED.SFRAC." + kPolymerChainSegments[g],
                                   kPolymerChainSegmentFractions[g]));
    ASSERT_TRUE(sheet.SetValue("FEED.DPN", kPolymerChainDpn));
    ASSERT_TRUE(sheet.SetValue("FEED.DPW", kPolymerChainDpw));
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
}

void ExpectRelativelyNear(double actual, double expected, double tolerance,
                          const std::string& what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

// The chain built and solved.
class PolymerStreamOnDriver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        PolymerChain(sheet);
    }
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
};

TEST_F(PolymerStreamOnDriver, TheFeedsMomentsFollowFromItsPolymerSpecification) {
    const auto value = [&](const std::string& member) {
        return PolymerChainValue(sheet, "FEED." + member);
    };

    // The mean segment weight from the package's segment weights.
    double mwseg = 0;
    for (size_t g = 0; g < kPolymerChainSegments.size(); ++g) {
        const props::SegmentData* segment = props::find_segment(kPolymerChainSegments[g]);
        ASSERT_NE(segment, nullptr) << kPolymerChainSegments[g];
        mwseg += kPolymerChainSegmentFractions[g] * segment->mw;
    }
    const auto set = props::ComponentSet::resolve(std::vector<std::string_view>{"PS"});
    ASSERT_TRUE(set.ok());
    const double polymerMass = kPolymerChainF * kPolymerChainPolymerFraction * (*set)[0].mw;
    // Segments = polymer mass / mean segment weight; chains = segments / DPN; second moment =
    // segments * DPW.
    const double segments = polymerMass / mwseg;
    constexpr double kExact = 1e-12;
    ExpectRelativelyNear(value("MWSEG"), mwseg, kExact, "MWSEG");
    ExpectRelativelyNear(value("RATE_POL"), polymerMass, kExact, "RATE_POL");
    ExpectRelativelyNear(value("FMOM"), segments, 1e-9, "FMOM");
    ExpectRelativelyNear(value("ZMOM"), segments / kPolymerChainDpn, 1e-9, "ZMOM");
    ExpectRelativelyNear(value("SMOM"), segments * kPolymerChainDpw, 1e-9, "SMOM");
    for (size_t g = 0; g < kPolymerChainSegments.size(); ++g)
        ExpectRelativelyNear(value("SFLOW." + kPolymerChainSegments[g]),
                             kPolymerChainSegmentFractions[g] * segments, 1e-9,
                             "SFLOW." + kPolymerChainSegments[g]);

    // The liquid model reads the stream's moments, all of them positive.
    for (const std::string moment : {"ZMOMC", "SMOMC", "SFLOWC.STY", "SFLOWC.BD"}) {
        EXPECT_GT(value(moment), 0) << moment;
        EXPECT_EQ(value("PLIQ.1." + moment), value(moment)) << moment;
    }
}

// Each stream's averages against their definitions from its moments, and against the feed's
// specification. Behind the inlet the quotients carry the stream's guard EPS = 1e-10 in their
// denominators, a relative 1e-8 at these moments.
TEST_F(PolymerStreamOnDriver, EveryStreamsAveragesAreThoseOfItsMoments) {
    constexpr double kGuarded = 1e-7;

    struct Definition {
        const char* average;
        double specified;
        std::function<double(const std::function<double(const char*)>&)> fromMoments;
    };
    const double pdi = kPolymerChainDpw / kPolymerChainDpn;
    const Definition definitions[] = {
        {"DPN", kPolymerChainDpn, [](const auto& v) { return v("FMOM") / v("ZMOM"); }},
        {"DPW", kPolymerChainDpw, [](const auto& v) { return v("SMOM") / v("FMOM"); }},
        {"PDI", pdi, [](const auto& v) { return v("SMOM") * v("ZMOM") / (v("FMOM") * v("FMOM")); }},
        {"MWN", kPolymerChainDpn * PolymerChainValue(sheet, "FEED.MWSEG"),
         [](const auto& v) { return v("MWSEG") * v("FMOM") / v("ZMOM"); }},
        {"MWW", kPolymerChainDpw * PolymerChainValue(sheet, "FEED.MWSEG"),
         [](const auto& v) { return v("MWSEG") * v("SMOM") / v("FMOM"); }},
        {"FMOM", PolymerChainValue(sheet, "FEED.FMOM"),
         [](const auto& v) { return v("SFLOW.STY") + v("SFLOW.BD"); }},
    };
    for (const std::string& s : kPolymerChainStreams) {
        const auto v = [&](const char* member) {
            return PolymerChainValue(sheet, s + "." + member);
        };
        for (const Definition& d : definitions) {
            const std::string what = s + "." + d.average;
            ExpectRelativelyNear(v(d.average), d.fromMoments(v), kGuarded, what);
            ExpectRelativelyNear(v(d.average), d.specified, kGuarded, what);
        }
    }
}

TEST_F(PolymerStreamOnDriver, ConnectedStreamsCarryTheFeedsAttributesAndState) {
    // The ports' attributes, per unit polymer mass, pass unchanged; the stream's moments and
    // state follow from them and the flows.
    const std::vector<std::string> attributes = {"POLSCALAR.ZMOM", "POLSCALAR.SMOM",
                                                 "POLSEG.STY,SFLOW", "POLSEG.BD,SFLOW"};
    const std::vector<std::string> carried = {"T",    "P",    "F",         "RATE_POL", "ZMOM",
                                              "SMOM", "FMOM", "SFLOW.STY", "SFLOW.BD", "MWSEG"};
    for (const std::string s : {"S2", "S3"}) {
        for (const std::string& a : attributes) {
            const double fed = PolymerChainValue(sheet, "FEED.OUT_P." + a);
            EXPECT_GT(fed, 0) << a;
            EXPECT_EQ(PolymerChainValue(sheet, s + ".IN_F." + a), fed) << s << "." << a;
            EXPECT_EQ(PolymerChainValue(sheet, s + ".OUT_P." + a), fed) << s << "." << a;
        }
        for (const std::string& member : carried)
            ExpectRelativelyNear(PolymerChainValue(sheet, s + "." + member),
                                 PolymerChainValue(sheet, "FEED." + member), 1e-7,
                                 s + "." + member);
    }
}

} // namespace
