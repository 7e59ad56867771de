// The polymer stream's assignments: the polymer configuration its component list names, the
// attribute specifications of a feed, the sub-models' polymer switches, the sampled chain lengths
// of the distribution, and the checks on what the list and the globals hand it.
#include "polymer_stream_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace polymertest;

// Runs fixture streams through Assign and compares the resulting sets, specifications, values and
// statement numbers with expected ones. One row of this struct is one scenario: setUp changes a
// fresh stream before the first Assign, and the other fields are read only after the second. An
// empty list in filled demands that no index set is filled, because that list is compared whole,
// whereas an empty list in the other fields checks nothing. The tests after the table start from
// fresh streams too, and cover numbering, sampling, site counts and the attributes added for a
// polymer.
struct PolymerStreamCase {
    const char* name;
    std::function<void(PolymerStream&)> setUp;
    std::vector<std::string> filled;               // the index sets holding elements at the end
    std::vector<std::pair<const char*, int>> sets; // set, size
    std::vector<std::pair<const char*, int>> specs;
    std::vector<std::pair<const char*, double>> values;
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<int> numbers; // running numbers that must be among those used
    std::vector<int> unused;  // running numbers that must not be
};

// The rows build on one another: a bare stream, then polymer, sites, catalyst alone, a connected
// inlet, the same inlet cut, the sensor and the distribution. A number listed as used in one row
// and unused in another marks a branch, such as 233, used only by the row with catalyst and no
// polymer.
const PolymerStreamCase kPolymerStreamCases[] = {
    {"no polymer",
     [](PolymerStream&) {},
     {"RK_PFLASH2_SET1"},
     {{"POLYMER", 0}, {"ATTS", 0}, {"ALLATTS", 0}, {"IN_F.SEGMENTS", 0}, {"RSET", 0}},
     {{"DPN", RK_FREE}, {"FR", RK_FIXED}, {"FCR(PS)", RK_FIXED}, {"T", RK_FIXED}},
     {{"EPS", 1e-10}, {"ZN(PS)", 1.0 / 3}, {"IN_F.Z(PS)", 1.0 / 3}},
     {{"POLYMER_IN_STREAM", "No"},
      {"CATALYST_IN_STREAM", "No"},
      {"DERIVEDATTRIBUTES", "No"},
      {"PFLASH2(1).FLASHBASIS", "Equation"}},
     {57, 74, 75, 92, 103, 110, 114, 119, 130, 148, 232},
     {233, 246, 266, 313, 319}},
    {"polymer without catalyst sites",
     [](PolymerStream& t) {
         // The five attributes spread over three classes: ZMOM and SMOM in ATTS, SFLOW and LSFLOW
         // in SEGATTS, SSMOM in SITEATTS. SMOM makes DPW given, while DPZ stays free because TMOM
         // is not selected. No sites are named, so SITES stays empty although a site attribute is
         // selected.
         t.Polymer({"ZMOM", "SFLOW", "SMOM", "LSFLOW", "SSMOM"});
     },
     {"RK_PFLASH2_SET1"},
     {{"ATTS", 2},
      {"SEGATTS", 2},
      {"SITEATTS", 1},
      {"ALLATTS", 5},
      {"IN_F.SEGMENTS", 2},
      {"OUT_P.ATTS", 2},
      {"OUT_P.SEGATTS", 2},
      {"SITES", 0}},
     {{"DPN", RK_FIXED},
      {"SFRAC(BD)", RK_FIXED},
      {"DPW", RK_FIXED},
      {"DPZ", RK_FREE},
      {"LEFRAC(STY)", RK_FREE},
      {"LDPW", RK_FREE}},
     {{"POLSCALES(ZMOM)", 0.001},
      {"POLSCALES(SFLOW)", 0.001},
      {"POLSCALES(SMOM)", 1.0},
      {"POLSCALES(LSFLOW)", 1e-6},
      {"POLSCALES(SSMOM)", 1.0},
      {"SFRAC(STY)", 1},
      {"MAX_SITES", 1.0}},
     {{"POLYMER_IN_STREAM", "Yes"}, {"ASEG", "BD"}, {"PFLASH2(1).POLYMERPROP", "yes"}},
     {246, 263, 266, 267, 268, 319, 320},
     {233, 264, 283, 325}},
    {"polymer with catalyst sites",
     [](PolymerStream& t) {
         // With site attributes the averages are given per site, so SDPN is fixed and the
         // composite DPN is free. The five polymer attributes and the two of the catalyst make the
         // 7 in ALLATTS, and two sites share the polymer evenly, 1 / 2 = 0.5 each.
         t.Polymer({"SZMOM", "SSFLOW", "SSMOM", "LSSFLOW", "LSEFLOW"});
         t.Option("Catalyst", {"TICL4"});
         t.Option("SITES", {"2"});
         t.Option("CATA-ATT", {"CPSFLOW", "CVSFLOW"});
     },
     {"RK_PFLASH2_SET1"},
     {{"SITES", 2}, {"IN_F.SITES", 2}, {"CATATTS", 1}, {"CATSITEATTS", 1}, {"ALLATTS", 7}},
     {{"SDPN(2)", RK_FIXED},
      {"SPFRAC(1)", RK_FIXED},
      {"SDPW(1)", RK_FIXED},
      {"SDPZ(1)", RK_FREE},
      {"LSPFRAC(2)", RK_FIXED},
      {"LSDPN(1)", RK_FIXED},
      {"ASPFRAC(1)", RK_FREE},
      {"CPSFRAC", RK_FIXED},
      {"CDSFRAC", RK_FREE},
      {"CVSFRAC(2)", RK_FIXED},
      {"DPN", RK_FREE}},
     {{"NSITES", 2}, {"SPFRAC(2)", 0.5}, {"POLSCALES(CVSFLOW)", 1e-6}, {"CPSFRAC", 1}},
     {{"CATALYST_IN_STREAM", "Yes"}},
     {283, 284, 285, 286, 291, 294, 306, 308},
     {233, 266, 296, 307}},
    {"catalyst only",
     [](PolymerStream& t) {
         // The same catalyst options without the Polymer call: the sites still reach the inlet
         // port, but its segments and attributes stay empty and DPN stays free.
         t.Option("Catalyst", {"TICL4"});
         t.Option("SITES", {"2"});
         t.Option("CATA-ATT", {"CPSFLOW", "CVSFLOW"});
     },
     {"RK_PFLASH2_SET1"},
     {{"IN_F.SITES", 2}, {"OUT_P.CATATTS", 1}, {"IN_F.SEGMENTS", 0}, {"IN_F.ATTS", 0}},
     {{"CPSFRAC", RK_FIXED}, {"CVSFRAC(1)", RK_FIXED}, {"DPN", RK_FREE}},
     {},
     {{"POLYMER_IN_STREAM", "No"}, {"CATALYST_IN_STREAM", "Yes"}},
     {233, 238, 239, 241},
     {246, 306, 319}},
    {"polymer behind a connected inlet",
     [](PolymerStream& t) {
         t.Polymer({"ZMOM", "SFLOW"});
         // A connected inlet brings its own state, so the flow and pressure that a feed would be
         // given are free here, and the flash's index set stays empty.
         t.s().IN_F.SetConnected(true);
     },
     {},
     {{"IN_F.SEGMENTS", 2}, {"OUT_P.SEGATTS", 1}, {"VCOMPS", 0}},
     {{"DPN", RK_FREE}, {"SFRAC(STY)", RK_FREE}, {"FR", RK_FREE}, {"P", RK_FREE}},
     {},
     {{"POLYMER_IN_STREAM", "Yes"}},
     {106, 126, 246, 263},
     {114, 266, 319}},
    {"polymer behind a connected inlet cut off",
     [](PolymerStream& t) {
         t.Polymer({"ZMOM", "SFLOW"});
         t.s().IN_F.SetConnected(true);
         // Cutting the connected inlet makes the temperature and component flows given again, and
         // statements 114 and 119 run as they do for a feed. FR stays free, unlike in the first
         // row, where it is fixed beside them.
         SetOption(t.s().PASSTHROUGH, "Cut");
     },
     {},
     {{"FEEDINDEX", 3}, {"VCOMPS", 0}},
     {{"FCR(PS)", RK_FIXED}, {"T", RK_FIXED}, {"FR", RK_FREE}},
     {},
     {},
     {78, 114, 119},
     {80}},
    {"the sensor on",
     [](PolymerStream& t) {
         t.Polymer({"ZMOM", "SFLOW"});
         SetOption(t.s().SENSORACTIVE, "Yes");
     },
     {"RK_PFLASH2_SET1", "RK_SSENSOR_SET1"},
     {{"SSENSOR(1).SEGMENTS", 2}},
     {},
     {},
     {{"SSENSOR(1).VALIDPHASES", "Vapor-Liquid"},
      {"SSENSOR(1).POLYMER_IN_STREAM", "yes"},
      {"PFLASH2(1).POLYMERPROP", "yes"}},
     {129, 319, 325, 326},
     {}},
    {"the distribution on",
     [](PolymerStream& t) {
         t.Polymer({"ZMOM", "SFLOW"});
         // The expected lengths are UPPER^(i / NPTSMWD) cut to whole numbers: 1000^(1/4) = 5.62
         // gives 5, 1000^(2/4) = 31.6 gives 31, 1000^(3/4) = 177.8 gives 177, and the last point
         // is 1000 itself. All four differ, so RSET holds four elements.
         UserGlobal(*t.s().DISTRIBUTION, "On");
         UserGlobal(*t.s().NPTSMWD, 4);
         UserGlobal(*t.s().UPPER, 1000);
     },
     {"RK_PFLASH2_SET1", "RK_RARRAY_SET1"},
     {{"RSET", 4}, {"IN_F.RSET", 4}, {"OUT_P.RSET", 4}},
     {{"IN_F.W(31)", RK_FIXED}, {"IN_F.W(1000)", RK_FIXED}},
     {{"RARRAY(1)", 5}, {"RARRAY(2)", 31}, {"RARRAY(3)", 177}, {"RARRAY(4)", 1000}},
     {},
     {231, 232, 264, 265},
     {}},
};

TEST(PolymerStreamAssignments, FollowTheComponentListAndOptionsOfEachCase) {
    for (const PolymerStreamCase& c : kPolymerStreamCases) {
        SCOPED_TRACE(c.name);
        PolymerStream t;
        c.setUp(t);
        ASSERT_EQ(t.Assign(), 0);
        ASSERT_EQ(t.Assign(), 0) << "a second call settles what the first one created";
        EXPECT_EQ(FilledSets(t.s()), c.filled);
        // The casts are to references, so a path that names a member of another type throws and
        // fails the test instead of being read as something else.
        for (const auto& [set, size] : c.sets)
            EXPECT_EQ(dynamic_cast<RK_SetBase&>(Member(t.s(), set)).Size(), size) << set;
        for (const auto& [path, spec] : c.specs)
            EXPECT_EQ(dynamic_cast<RK_Variable&>(Member(t.s(), path)).CurrSpec(), spec) << path;
        for (const auto& [path, value] : c.values)
            EXPECT_DOUBLE_EQ(Member(t.s(), path).Real(), value) << path;
        // The comparison is case-sensitive, and the table relies on it: the stream's own switches
        // read "Yes" while the sub-models' read "yes".
        for (const auto& [path, text] : c.texts)
            EXPECT_STREQ(Member(t.s(), path).String(), text) << path;
        for (int n : c.numbers) EXPECT_THAT(t.numbers, testing::Contains(n)) << n;
        for (int n : c.unused) EXPECT_THAT(t.numbers, testing::Not(testing::Contains(n))) << n;
    }
}

// Global values, index sets in both passes and assignments number on in one sequence.
TEST(PolymerStreamAssignments, NumberGlobalsIndexSetsAndStatementsInOneSequence) {
    PolymerStream t;
    ASSERT_EQ(t.Assign(), 0);
    // Only the leading 57 numbers must run without a gap. Later ones may skip, since a statement
    // whose condition does not hold leaves its number unused.
    const std::vector<int> first(t.numbers.begin(), t.numbers.begin() + 57);
    std::vector<int> expected(57);
    for (int k = 0; k < 57; ++k) expected[k] = k + 1;
    EXPECT_EQ(first, expected);
    // 232 is the last number a stream without polymer reaches; the statements for catalyst and
    // polymer are numbered from 233 on.
    EXPECT_EQ(*std::max_element(t.numbers.begin(), t.numbers.end()), 232);
}

// The worked sampling: 100 points up to 100000 give the chain lengths 1 (six times), 2, ..., 10
// at the twentieth point, ... and 100000, 89 distinct lengths in all.
TEST(PolymerStreamAssignments, SampleTheDistributionGeometrically) {
    PolymerStream t;
    t.Polymer({"ZMOM", "SFLOW"});
    // Only the switch is set, so the number of points and the upper length are the defaults. Point
    // i is then 10^(i / 20) cut to a whole number: the sixth is 1.995, hence 1, and the seventh
    // 2.24, hence 2.
    UserGlobal(*t.s().DISTRIBUTION, "On");
    ASSERT_EQ(t.Assign(), 0);
    RK_POLYMERSTREAM& s = t.s();
    ASSERT_EQ(s.RARRAY.ElementCount(), 100);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.RARRAY(i).Integer(), 1) << i;
    EXPECT_EQ(s.RARRAY(7).Integer(), 2);
    EXPECT_EQ(s.RARRAY(20).Integer(), 10);
    EXPECT_EQ(s.RARRAY(100).Integer(), 100000);
    // Repeats cost 11 of the 100 points: five at length 1, two each at 2 and 3, and one each at 5
    // and 7. From the twentieth point on the lengths all differ.
    EXPECT_EQ(s.RSET.Size(), 89);
    EXPECT_EQ(s.N.ElementCount(), 89);
    // Switching off on the same stream must empty what the earlier Assign filled, not merely stop
    // further sampling.
    UserGlobal(*s.DISTRIBUTION, "Off");
    ASSERT_EQ(t.Assign(), 0);
    EXPECT_EQ(s.RSET.Size(), 0);
    EXPECT_EQ(s.RARRAY.ElementCount(), 0);
}

// Each stream keeps its own set of sample points: another stream's answer leaves it as it was.
TEST(PolymerStreamAssignments, KeepTheSamplePointsOfEachStream) {
    PolymerStream t;
    t.Polymer({"ZMOM", "SFLOW"});
    UserGlobal(*t.s().DISTRIBUTION, "On");
    UserGlobal(*t.s().NPTSMWD, 4);
    ASSERT_EQ(t.Assign(), 0);
    // The reference is held while the second stream is built and asked, so storage shared between
    // streams would show as equal addresses or as a changed size in the last check.
    const RK_SetValue& mine = t.s().UnionFn175455376();
    EXPECT_EQ(mine.Value().SetSize(), 4);
    RK_POLYMERSTREAM other;
    const RK_SetValue& theirs = other.UnionFn175455376();
    EXPECT_NE(&theirs, &mine);
    EXPECT_EQ(theirs.Value().SetSize(), 0);
    EXPECT_EQ(mine.Value().SetSize(), 4);
}

// The number of site types is outside input: what is no number reads as none, what is out of
// range is reported and reads as none.
TEST(PolymerStreamAssignments, CheckTheNumberOfSiteTypes) {
    struct PolymerStreamSites {
        std::vector<std::string> option;
        int sites;
        bool fails;
    };
    // Only the first element counts, and a leading blank is skipped, so " 4" before "7" gives 4.
    // "99999999999" does not fit an int and reads as no number, without an error, whereas "5000"
    // and "-2" are read as numbers and rejected for their range.
    const PolymerStreamSites cases[] = {
        {{"3"}, 3, false}, {{" 4", "7"}, 4, false},     {{"abc"}, 0, false}, {{}, 0, false},
        {{"-2"}, 0, true}, {{"99999999999"}, 0, false}, {{"5000"}, 0, true}};
    for (const PolymerStreamSites& c : cases) {
        SCOPED_TRACE(c.option.empty() ? "none" : c.option.front());
        PolymerStream t;
        t.Polymer({"SZMOM", "SSFLOW"});
        t.Option("SITES", c.option);
        EXPECT_EQ(t.Assign(), c.fails ? tolvane::kAssignmentFailed : 0);
        EXPECT_EQ(t.s().NSITES.Integer(), c.sites);
        // The set must agree with NSITES after a failed Assign too, so a rejected count leaves no
        // sites behind.
        EXPECT_EQ(t.s().SITES.Size(), c.sites);
    }
}

// Whenever there is polymer, the attributes its relations read are tracked, selected or not.
TEST(PolymerStreamAssignments, TrackTheAttributesThePolymerRelationsNeed) {
    // TMOM alone pulls in the lower moments ZMOM and SMOM and the segment flow SFLOW. The added
    // ZMOM also gets its scale, the same 0.001 as when it is selected.
    PolymerStream composite;
    composite.Polymer({"TMOM"});
    ASSERT_EQ(composite.Assign(), 0);
    EXPECT_EQ(composite.s().ATTS.Value(), TXValue::StringSet({"TMOM", "ZMOM", "SMOM"}));
    EXPECT_EQ(composite.s().SEGATTS.Value(), TXValue::StringSet({"SFLOW"}));
    EXPECT_DOUBLE_EQ(composite.s().POLSCALES("ZMOM").Real(), 0.001);

    PolymerStream sites;
    sites.Polymer({"STMOM"});
    sites.Option("SITES", {"2"});
    ASSERT_EQ(sites.Assign(), 0);
    EXPECT_EQ(sites.s().SITEATTS.Value(), TXValue::StringSet({"STMOM", "SZMOM", "SSMOM"}));
    EXPECT_EQ(sites.s().SITESEGATTS.Value(), TXValue::StringSet({"SSFLOW"}));

    // A second moment of live, aggregate or dissociated polymer brings its segment flows.
    PolymerStream split;
    // Each second moment brings the flow of its own kind, LSSMOM bringing LSSFLOW and so on,
    // beside the SSFLOW that any site polymer needs.
    split.Polymer({"LSSMOM", "ASSMOM", "DSSMOM"});
    split.Option("SITES", {"2"});
    ASSERT_EQ(split.Assign(), 0);
    EXPECT_EQ(split.s().SITESEGATTS.Value(),
              TXValue::StringSet({"SSFLOW", "LSSFLOW", "ASSFLOW", "DSSFLOW"}));
    PolymerStream live;
    live.Polymer({"LSMOM"});
    ASSERT_EQ(live.Assign(), 0);
    EXPECT_EQ(live.s().SEGATTS.Value(), TXValue::StringSet({"SFLOW", "LSFLOW"}));

    // Without the Polymer call the option alone adds nothing: TMOM stays the only attribute, which
    // shows that the additions hang on there being polymer.
    PolymerStream none;
    none.Option("POLY-ATT", {"TMOM"});
    ASSERT_EQ(none.Assign(), 0);
    EXPECT_EQ(none.s().ATTS.Value(), TXValue::StringSet({"TMOM"}));

    // An attribute class redefined without one of them cannot carry it: that is reported.
    PolymerStream redefined;
    redefined.Polymer({"SMOM"});
    // The class now offers SMOM but not ZMOM, which the polymer needs whatever is selected, so
    // Assign has to fail.
    UserSet(*redefined.s().ATTSET, {"SMOM"});
    EXPECT_EQ(redefined.Assign(), tolvane::kAssignmentFailed);
}

// The sampling globals enter a logarithm and a division: unusable ones are reported and sample
// nothing; no points is no sampling.
TEST(PolymerStreamAssignments, CheckTheSamplingGlobals) {
    struct PolymerStreamSampling {
        int points;
        int upper;
        bool fails;
    };
    // An upper length of 0 or below has no usable logarithm, and 20000 points are too many. With
    // three points up to 1 every length is 1^(i / 3) = 1, giving three array elements but a single
    // member of RSET.
    const PolymerStreamSampling cases[] = {{10, 0, true},   {10, -5, true},  {20000, 100, true},
                                           {-1, 100, true}, {0, 100, false}, {3, 1, false}};
    for (const PolymerStreamSampling& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " up to " + std::to_string(c.upper));
        PolymerStream t;
        t.Polymer({"ZMOM", "SFLOW"});
        UserGlobal(*t.s().DISTRIBUTION, "On");
        UserGlobal(*t.s().NPTSMWD, c.points);
        UserGlobal(*t.s().UPPER, c.upper);
        EXPECT_EQ(t.Assign(), c.fails ? tolvane::kAssignmentFailed : 0);
        EXPECT_EQ(t.s().RARRAY.ElementCount(), c.fails ? 0 : std::max(c.points, 0));
        // The three-point row is the only one that samples anything, so its point count stands for
        // it here; a new row that samples needs its own expected size.
        EXPECT_EQ(t.s().RSET.Size(), c.points == 3 ? 1 : 0);
    }
}

} // namespace
