// On the driver: a chain of polymer streams (FEED -> S2 -> S3) fed polystyrene dissolved in
// styrene, given as a new user gives it (components, polymer, segments, tracked attributes,
// phases, state, flow, fractions and averages; everything else at the library's defaults),
// solves from those defaults within a few Newton steps, without the blocks, and every stream's
// moments and averages are those worked by hand from what the feed is given: the segments are the
// polymer's mass over the mean segment weight, the chains the segments over DPN, the second
// moment the segments times DPW. The case, then a sweep around it over the attributes tracked,
// the averages, the chain's length, the composition, the segments and the phases.
#include "props/component_set.h"
#include "sim/flowsheet.h"
#include "zebexp/procedures.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace polymer_chain_defaults {

const std::vector<std::string> kComponents = {"STYRENE", "PS"};
const std::vector<std::string> kStreams = {"FEED", "S2", "S3"};
constexpr double kF = 100, kT = 60, kP = 1.2;
constexpr int kMostSteps = 10;
// Solved values against the hand-worked ones, relative.
constexpr double kClose = 1e-9;

// What the feed is given besides its averages where the attribute is tracked: the z average, the
// branching frequencies, the live polymer's share, averages and fractions (evenly over the
// segments), the head-to-head fraction and the initiator fragments.
constexpr double kDpzOverDpw = 1.5, kFlcb = 0.5, kFscb = 2, kLpfrac = 0.1;
constexpr double kLdpnOverDpn = 0.5, kLdpwOverDpw = 0.8, kHthfrac = 0.01, kFragflow = 1e-3;

struct Segment {
    std::string name;
    double fraction;
};

struct Chain {
    const char* phases;
    std::vector<std::string> attributes;
    std::vector<Segment> segments;
    double polymer; // mole fraction of repeat units
    double dpn, dpw;
    size_t length; // streams
    bool Tracks(const char* attribute) const {
        return std::find(attributes.begin(), attributes.end(), attribute) != attributes.end();
    }
};

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

// The chain built and its feed given; the derived attributes are asked for (on every stream,
// the switch being a simulation global).
void Build(sim::Flowsheet& sheet, const Chain& c) {
    std::vector<std::string> segments;
    for (const Segment& g : c.segments) segments.push_back(g.name);
    for (size_t k = 0; k < c.length; ++k) {
        const std::string& s = kStreams[k];
        ASSERT_TRUE(sheet.Add("POLYMERSTREAM", s)) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents(s, kComponents));
        ASSERT_TRUE(sheet.SetListOption(s, "Polymer", TXValue::StringSet({"PS"})));
        ASSERT_TRUE(sheet.SetListOption(s, "Segments", TXValue::StringSet(segments)));
        ASSERT_TRUE(sheet.SetListOption(s, "POLY-ATT", TXValue::StringSet(c.attributes)));
        ASSERT_TRUE(sheet.SetText(s + ".VALIDPHASES", c.phases));
        if (k > 0) {
            ASSERT_TRUE(sheet.Connect(kStreams[k - 1] + ".OUT_P", s + ".IN_F")) << sheet.Error();
        }
    }
    ASSERT_TRUE(sheet.SetText("FEED.POLYMERSTREAMATTS", "Yes")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("FEED.T", kT));
    ASSERT_TRUE(sheet.SetValue("FEED.P", kP));
    ASSERT_TRUE(sheet.SetValue("FEED.FR", kF));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    // Set once the structure holds them; only what the tracked attributes make given, so that
    // nothing else starts nearer the answer than the library's defaults.
    const auto set = [&](const std::string& member, double value) {
        ASSERT_TRUE(sheet.SetValue("FEED." + member, value)) << member;
    };
    set("ZR.STYRENE", 1 - c.polymer);
    set("ZR.PS", c.polymer);
    set("DPN", c.dpn);
    for (const Segment& g : c.segments) set("SFRAC." + g.name, g.fraction);
    if (c.Tracks("SMOM")) set("DPW", c.dpw);
    if (c.Tracks("TMOM")) set("DPZ", kDpzOverDpw * c.dpw);
    if (c.Tracks("LCB")) set("FLCB", kFlcb);
    if (c.Tracks("SCB")) set("FSCB", kFscb);
    if (c.Tracks("LSMOM")) set("LDPW", kLdpwOverDpw * c.dpw);
    if (c.Tracks("LSFLOW") && c.Tracks("LEFLOW")) {
        set("LPFRAC", kLpfrac);
        set("LDPN", kLdpnOverDpn * c.dpn);
        for (const Segment& g : c.segments) {
            set("LSFRAC." + g.name, 1.0 / c.segments.size());
            set("LEFRAC." + g.name, 1.0 / c.segments.size());
        }
    }
    if (c.Tracks("HTHFLOW")) set("HTHFRAC", kHthfrac);
    if (c.Tracks("FRAGFLOW")) set("FRAGFLOW", kFragflow);
}

// The polymer's mass flow and the mean segment weight, from the package's weights of the
// polymer and its segments.
struct Polymer {
    double mass, mwseg;
};
Polymer PolymerOf(const Chain& c) {
    const auto set = props::ComponentSet::resolve(std::vector<std::string_view>{"PS"});
    EXPECT_TRUE(set.ok());
    Polymer p{kF * c.polymer * (*set)[0].mw, 0.0};
    for (const Segment& g : c.segments) {
        const props::SegmentData* segment = props::find_segment(g.name);
        EXPECT_NE(segment, nullptr) << g.name;
        p.mwseg += g.fraction * (segment ? segment->mw : std::nan(""));
    }
    return p;
}

// Each stream's members worked by hand. The ports carry the attributes per unit polymer mass
// over their scales: the chains of a free inlet 1 / (ZMOM scale * DPN * MWSEG), its segments
// 1 / (SFLOW scale * MWSEG). A stream behind the inlet divides by them with the guard EPS added,
// which its DPN and DPW carry, a relative EPS / attribute.
std::vector<std::pair<std::string, double>> HandWorked(const sim::Flowsheet& sheet, const Chain& c,
                                                       size_t k) {
    const Polymer p = PolymerOf(c);
    const double fmom = p.mass / p.mwseg;
    const double zmom = fmom / c.dpn;
    const double eps = Value(sheet, "FEED.EPS");
    const double chains = 1 / (Value(sheet, "FEED.POLSCALES.ZMOM") * c.dpn * p.mwseg);
    const double segments = 1 / (Value(sheet, "FEED.POLSCALES.SFLOW") * p.mwseg);
    const bool behind = k > 0;
    const double dpn = behind ? c.dpn * chains / (chains + eps) : c.dpn;
    const double dpw = behind ? c.dpw * segments / (segments + eps) : c.dpw;
    std::vector<std::pair<std::string, double>> v = {
        {"T", kT},      {"P", kP},      {"RATE_POL", p.mass}, {"MWSEG", p.mwseg},
        {"FMOM", fmom}, {"ZMOM", zmom}, {"DPN", dpn},         {"MWN", dpn * p.mwseg},
    };
    for (const Segment& g : c.segments) v.emplace_back("SFLOW." + g.name, g.fraction * fmom);
    // The free inlet's moments per unit polymer mass, which its property model reads.
    if (!behind) {
        v.emplace_back("ZMOMC", 1000 / (c.dpn * p.mwseg));
        for (const Segment& g : c.segments)
            v.emplace_back("SFLOWC." + g.name, 1000 * g.fraction / p.mwseg);
        v.emplace_back("SMOMC", c.Tracks("SMOM") ? c.dpw / p.mwseg : 0.0);
    }
    if (c.Tracks("SMOM")) {
        v.insert(
            v.end(),
            {{"SMOM", fmom * c.dpw}, {"DPW", dpw}, {"PDI", dpw / dpn}, {"MWW", dpw * p.mwseg}});
    }
    if (c.Tracks("TMOM")) v.emplace_back("TMOM", fmom * c.dpw * kDpzOverDpw * c.dpw);
    // Branches per 1000 segments.
    if (c.Tracks("LCB")) v.emplace_back("LCB", kFlcb * fmom / 1000);
    if (c.Tracks("SCB")) v.emplace_back("SCB", kFscb * fmom / 1000);
    if (c.Tracks("LSFLOW") && c.Tracks("LEFLOW")) {
        const double live = kLpfrac * zmom;
        v.emplace_back("LZMOM", live);
        v.emplace_back("LFMOM", kLdpnOverDpn * c.dpn * live);
        if (c.Tracks("LSMOM"))
            v.emplace_back("LSMOM", kLdpnOverDpn * c.dpn * live * kLdpwOverDpw * c.dpw);
    }
    if (c.Tracks("HTHFLOW")) v.emplace_back("HTHFRAC", kHthfrac);
    if (c.Tracks("FRAGFLOW")) v.emplace_back("FRAGFLOW", kFragflow);
    return v;
}

// The third moment the feed is given, where it exceeds what its variable holds, is refused
// before the solve, naming it.
bool ThirdMomentBeyond(const sim::Flowsheet& sheet, const Chain& c) {
    if (!c.Tracks("TMOM")) return false;
    const Polymer p = PolymerOf(c);
    const auto* tmom = dynamic_cast<const RK_VarParam*>(sheet.Find("FEED.TMOM"));
    EXPECT_NE(tmom, nullptr);
    return tmom && p.mass / p.mwseg * c.dpw * kDpzOverDpw * c.dpw > zeb::UpperBound(*tmom);
}

// The chain solved from its defaults as the case expects: within kMostSteps Newton steps, without
// the blocks, to the hand-worked values; or refused where its third moment lies beyond its bound.
void ExpectSolves(sim::Flowsheet& sheet, const Chain& c) {
    const sim::SolveReport report = sheet.Solve();
    if (ThirdMomentBeyond(sheet, c)) {
        EXPECT_FALSE(report.converged);
        EXPECT_EQ(report.iterations, 0);
        EXPECT_NE(report.message.find("FEED.TMOM"), std::string::npos) << report.message;
        EXPECT_NE(report.message.find("upper bound"), std::string::npos) << report.message;
        return;
    }
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, kMostSteps);
    EXPECT_FALSE(report.byBlocks);
    for (size_t k = 0; k < c.length; ++k)
        for (const auto& [member, expected] : HandWorked(sheet, c, k)) {
            const std::string path = kStreams[k] + "." + member;
            EXPECT_NEAR(Value(sheet, path), expected, kClose * std::fabs(expected)) << path;
        }
}

class PolymerChainFromDefaults : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.IsOpen()) << library.Error(); }
    sim::Library library{TOLVANE_LIBRARY_PATH};
};

const std::vector<Segment> kStyrene = {{"STY", 1}};
const std::vector<Segment> kCopolymer = {{"STY", 0.8}, {"BD", 0.2}};

// The case: liquid only, 30 % repeat units, DPN 1000 and DPW 2000, three streams. Its moments:
// 100 * 0.3 = 30 kmol/h of styrene segments, 30 / 1000 = 0.03 chains, 30 * 2000 = 60000.
TEST_F(PolymerChainFromDefaults, ThePolystyreneChainSolvesWithinAFewStepsWithoutTheBlocks) {
    const Chain c{"Liquid-Only", {"ZMOM", "SFLOW", "SMOM"}, kStyrene, 0.3, 1000, 2000, 3};
    sim::Flowsheet sheet{&library};
    Build(sheet, c);
    ExpectSolves(sheet, c);
    for (const std::string& s : kStreams) {
        EXPECT_NEAR(Value(sheet, s + ".FMOM"), 30, 30 * kClose) << s;
        EXPECT_NEAR(Value(sheet, s + ".ZMOM"), 0.03, 0.03 * kClose) << s;
        EXPECT_NEAR(Value(sheet, s + ".SMOM"), 60000, 60000 * kClose) << s;
    }

    // Moved without a rebuild, the chain starts again from what it was given.
    Chain moved = c;
    moved.polymer = 0.1;
    moved.dpn = 300;
    moved.dpw = 900;
    ASSERT_TRUE(sheet.SetValue("FEED.ZR.STYRENE", 1 - moved.polymer));
    ASSERT_TRUE(sheet.SetValue("FEED.ZR.PS", moved.polymer));
    ASSERT_TRUE(sheet.SetValue("FEED.DPN", moved.dpn));
    ASSERT_TRUE(sheet.SetValue("FEED.DPW", moved.dpw));
    ExpectSolves(sheet, moved);
}

// The sweep: every tracked set, average and length on each phase basis, the composition and the
// segments turning with the point.
const std::vector<std::vector<std::string>> kAttributeSets = {
    {"ZMOM", "SFLOW"},
    {"ZMOM", "SFLOW", "SMOM"},
    {"ZMOM", "SFLOW", "SMOM", "TMOM"},
    {"ZMOM", "SFLOW", "SMOM", "LCB", "SCB"},
    {"ZMOM", "SFLOW", "SMOM", "LSFLOW", "LEFLOW", "LSMOM", "HTHFLOW", "FRAGFLOW"},
};
struct Averages {
    double dpn, pdi;
};
const Averages kAverages[] = {{1000, 2}, {100, 1.1}, {10000, 5}};
const double kPolymerFractions[] = {0.3, 0.05, 0.6};
const std::vector<Segment>* const kSegmentSets[] = {&kStyrene, &kCopolymer};

// The sanitized build runs every fifth point.
#ifdef TOLVANE_SANITIZED_SLICE
constexpr size_t kEvery = 5;
#else
constexpr size_t kEvery = 1;
#endif

void Sweep(sim::Library& library, const char* phases) {
    size_t n = 0;
    for (const std::vector<std::string>& attributes : kAttributeSets)
        for (const Averages& a : kAverages)
            for (size_t length = 1; length <= kStreams.size(); ++length)
                for (const double polymer : kPolymerFractions) {
                    const Chain c{phases,        attributes, *kSegmentSets[n % 2], polymer, a.dpn,
                                  a.pdi * a.dpn, length};
                    if (n++ % kEvery) continue;
                    SCOPED_TRACE(testing::Message()
                                 << phases << ", " << attributes.size() << " attributes, DPN "
                                 << c.dpn << ", DPW " << c.dpw << ", " << length << " streams, "
                                 << polymer << " polymer, " << c.segments.size() << " segments");
                    sim::Flowsheet sheet{&library};
                    Build(sheet, c);
                    ExpectSolves(sheet, c);
                }
}

TEST_F(PolymerChainFromDefaults, LiquidChainsSolveAcrossAttributesAveragesAndLengths) {
    Sweep(library, "Liquid-Only");
}

TEST_F(PolymerChainFromDefaults, VapourLiquidChainsSolveAcrossAttributesAveragesAndLengths) {
    Sweep(library, "Vapor-Liquid");
}

TEST_F(PolymerChainFromDefaults, ThreePhaseChainsSolveAcrossAttributesAveragesAndLengths) {
    Sweep(library, "Vapor-Liquid-Liquid");
}

} // namespace polymer_chain_defaults
