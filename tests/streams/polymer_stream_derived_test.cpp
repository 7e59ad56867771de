// The polymer stream's derived attributes: the polymer mass flow, the composite attributes of a
// stream without sites and the site-resolved moments, averages and branching, in the attribute
// group, with their closed-form derivatives and the sums the stream answers as members.
#include "polymer_stream_fixture.h"

#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace polymertest;

// A stream to derive attributes: its options, and what it builds. Its components are known to the
// property package, whose molecular-weight routines its other rows call; the package knows no
// segments, so that the streams whose residuals are evaluated have none.
struct PolymerDerivedOptions {
    const char* derived = "Yes"; // the global POLYMERSTREAMATTS
    // Zero leaves the SITES option unset, which selects the composite rows. A positive count goes
    // in as text and selects the site rows.
    int sites = 0;
    // Passed to the inlet's SetConnected. The case table expects the same rows with it on as with
    // it off.
    bool connected = false;
    // Names BENZENE as the catalyst. In the case table this decides, for a stream with sites,
    // whether RK_Eqn330 is expected.
    bool catalyst = true;
    std::vector<std::string> attributes; // POLY-ATT
    // The names used here are among the four components the stream is built with, so their mole
    // fractions and molecular weights can be looked up.
    std::vector<std::string> polymers = {"METHANOL"};
    // Tests that evaluate residuals or derivatives must empty this list. Those that read rows and
    // tokens, or call the sum members, can keep it.
    std::vector<std::string> segments = {"STY", "BD"};
};

// The trace label of a case. Polymers and segments appear as counts, so the default options read
// "Yes sites 0 free polymers 1 segments 2".
std::string PolymerDerivedText(const PolymerDerivedOptions& o) {
    std::string text = std::string(o.derived) + " sites " + std::to_string(o.sites) +
                       (o.connected ? " connected" : " free") + (o.catalyst ? "" : " no catalyst");
    for (const std::string& a : o.attributes) text += " " + a;
    return text + " polymers " + std::to_string(o.polymers.size()) + " segments " +
           std::to_string(o.segments.size());
}

// One built stream with the queries the tests put to it. Everything the options decide is set in
// the constructor, because the rows are stated there once and the queries read what was recorded.
struct PolymerDerivedStream {
    // The order matters: options, global setting and connection come first, since BuildEquations
    // states the rows from them, and the operands get their values after that.
    explicit PolymerDerivedStream(const PolymerDerivedOptions& o)
        : t({"WATER", "METHANOL", "ETHANOL", "BENZENE"}) {
        t.Polymer(o.attributes);
        t.Option("Polymer", o.polymers);
        t.Option("Segments", o.segments);
        if (o.catalyst) t.Option("Catalyst", {"BENZENE"});
        if (o.sites > 0) t.Option("SITES", {std::to_string(o.sites)});
        UserGlobal(*t.s().POLYMERSTREAMATTS, o.derived);
        t.s().IN_F.SetConnected(o.connected);
        // Kept so that Groups can express each row's group as an offset from the stream's own
        // base.
        base = BuildEquations(t);
        SpreadOperands(t.s());
    }
    RK_POLYMERSTREAM& s() { return t.s(); }

    // The rows of the statements 309 to 361, as "RK_Eqn<n>" with the number of rows each.
    std::vector<std::pair<std::string, int>> Rows() const {
        // Run-length form of the record: neighbouring rows of one name are folded into one pair,
        // so two RK_Eqn311 rows in succession give {"RK_Eqn311", 2}. Comparing the result
        // therefore checks the order of the rows as well as their number.
        std::vector<std::pair<std::string, int>> rows;
        for (const zeb::RowRecord& r : t.t.model.Book().rows) {
            const int n = EquationNumber(r.name);
            if (n < 309 || n > 361) continue;
            // Looks at the last pair alone. A name that came back after a different one would open
            // a second pair and show up as a mismatch.
            if (!rows.empty() && rows.back().first == r.name)
                ++rows.back().second;
            else
                rows.emplace_back(r.name, 1);
        }
        return rows;
    }
    // The groups of those rows, from the stream's base.
    std::vector<int> Groups() const {
        // One offset per row, without folding, so a single row in a wrong group is seen.
        std::vector<int> groups;
        for (const zeb::RowRecord& r : t.t.model.Book().rows) {
            const int n = EquationNumber(r.name);
            if (n >= 309 && n <= 361) groups.push_back(r.group - base);
        }
        return groups;
    }
    // The object's row of the `element`-th row named `name`, or -1.
    int Row(const std::string& name, int element = 0) const {
        const auto& rows = t.t.model.Book().rows;
        // The countdown runs on matching names alone, because && skips it otherwise. With element
        // 1 the first match fails the test for zero and lowers it to 0, and the second match is
        // returned.
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].name == name && element-- == 0) return static_cast<int>(r);
        // Reached both when the name does not occur and when it has too few rows, which is how a
        // test can show that a row is the last of its name.
        return -1;
    }
    // The derivatives the Jacobian writes for a row, with their operands, in pattern order.
    std::vector<std::pair<const RK_VarParam*, double>> Derivatives(int row) {
        // Evaluates the whole stream and then keeps the entries of one row. Operands are returned
        // as pointers into this stream, so they must be compared with members of the same object
        // while it lives.
        const auto& entries = s().Book().entries;
        // Starting from NaN exposes an entry the Jacobian leaves unwritten: no tolerance accepts
        // NaN, whereas a zero could pass for a real derivative.
        std::vector<double> values(entries.size(), std::nan(""));
        std::vector<double> residuals(s().Book().rows.size());
        // A negative return counts as failure. The checks are EXPECT and not ASSERT, since a fatal
        // assertion cannot stand in a function that returns a value, so after a failure the
        // function still runs to its end.
        EXPECT_GE(s().Residuals(residuals.data(), 0, 0), 0);
        EXPECT_GE(s().Jacobian(values.data(), 0, 0), 0);
        std::vector<std::pair<const RK_VarParam*, double>> written;
        // Pattern order is kept and nothing is merged, so an operand that occurs twice in a row
        // yields two pairs. The expected lists must repeat it in the same places.
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e].row == row) written.emplace_back(entries[e].operand, values[e]);
        return written;
    }
    double Residual(int row) {
        // All residuals are computed even though one is wanted, hence the need for a stream that
        // can be evaluated as a whole. A row of -1 makes at() throw instead of reading outside the
        // vector.
        std::vector<double> residuals(s().Book().rows.size());
        EXPECT_GE(s().Residuals(residuals.data(), 0, 0), 0);
        return residuals.at(row);
    }

    PolymerStream t;
    int base = 0;
};

using PolymerDerivedRows = std::vector<std::pair<std::string, int>>;

// Appends the parts in order without folding equal names where two parts meet. Rows does fold
// them, so a name's rows must not be split over two parts or the comparison could not hold.
PolymerDerivedRows PolymerDerivedJoin(std::initializer_list<PolymerDerivedRows> parts) {
    PolymerDerivedRows all;
    for (const PolymerDerivedRows& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Two segments; with sites, two sites.
const PolymerDerivedRows kPolymerDerivedCompositeHead = {
    {"RK_Eqn309", 1}, {"RK_Eqn310", 1}, {"RK_Eqn311", 2}, {"RK_Eqn312", 1}, {"RK_Eqn313", 1}};
// Expected once for SMOM, for TMOM, or for both together: the two attributes share this block.
const PolymerDerivedRows kPolymerDerivedSecondMoment = {
    {"RK_Eqn314", 1}, {"RK_Eqn315", 1}, {"RK_Eqn316", 1}};
// The rows counted twice here, RK_Eqn325 and RK_Eqn327, have one row for each of the two segments.
const PolymerDerivedRows kPolymerDerivedLive = {{"RK_Eqn324", 1}, {"RK_Eqn325", 2},
                                                {"RK_Eqn326", 1}, {"RK_Eqn327", 2},
                                                {"RK_Eqn328", 1}, {"RK_Eqn329", 1}};
// The counts follow the sets a row runs over. RK_Eqn333 has 4 rows for two segments at two sites,
// RK_Eqn334 has 2 for the segments, and RK_Eqn335 has 2 for the sites. With one site they become
// 2, 2 and 1, as the one-site case spells out.
const PolymerDerivedRows kPolymerDerivedSiteHead = {
    {"RK_Eqn331", 2}, {"RK_Eqn332", 1}, {"RK_Eqn333", 4}, {"RK_Eqn334", 2},
    {"RK_Eqn335", 2}, {"RK_Eqn336", 1}, {"RK_Eqn337", 1}, {"RK_Eqn338", 1},
    {"RK_Eqn339", 1}, {"RK_Eqn340", 2}, {"RK_Eqn341", 2}};
// The rows of all five site attributes in the order they are stated. A case that selects one
// attribute lists its part by hand, such as RK_Eqn354 to RK_Eqn356 for SLCB.
const PolymerDerivedRows kPolymerDerivedSiteBlocks = {
    {"RK_Eqn342", 2}, {"RK_Eqn343", 2}, {"RK_Eqn344", 2}, {"RK_Eqn345", 1}, {"RK_Eqn346", 1},
    {"RK_Eqn347", 1}, {"RK_Eqn348", 1}, {"RK_Eqn349", 2}, {"RK_Eqn350", 2}, {"RK_Eqn351", 1},
    {"RK_Eqn352", 1}, {"RK_Eqn353", 1}, {"RK_Eqn354", 2}, {"RK_Eqn355", 1}, {"RK_Eqn356", 1},
    {"RK_Eqn357", 2}, {"RK_Eqn358", 1}, {"RK_Eqn359", 1}, {"RK_Eqn360", 2}, {"RK_Eqn361", 1}};
const std::vector<std::string> kPolymerDerivedAllComposite = {"SMOM",  "TMOM",   "LCB",   "SCB",
                                                              "LSMOM", "LEFLOW", "LSFLOW"};
const std::vector<std::string> kPolymerDerivedAllSite = {"SSMOM", "STMOM", "SLCB", "SSCB",
                                                         "SATFLOW"};

// Options paired with the folded rows they must give. The rows assume the options' own segments,
// so they no longer apply once a test empties that list.
struct PolymerDerivedCase {
    PolymerDerivedOptions options;
    PolymerDerivedRows rows;
};

// Starts from the default options and applies one change, so a case names just what differs from
// the defaults.
template <class F> PolymerDerivedOptions PolymerDerivedWith(F change) {
    PolymerDerivedOptions o;
    change(o);
    return o;
}

// Shared by the row test, which compares the rows, and by the generic checks, which take the
// options alone.
std::vector<PolymerDerivedCase> PolymerDerivedCases() {
    // RK_Eqn309 and RK_Eqn330 are kept apart from the shared site rows because the case without a
    // catalyst drops RK_Eqn330 but keeps RK_Eqn309.
    const PolymerDerivedRows siteHead =
        PolymerDerivedJoin({{{"RK_Eqn309", 1}, {"RK_Eqn330", 1}}, kPolymerDerivedSiteHead});
    return {
        // Without sites: the head whatever is selected, each block with its attributes.
        {{}, kPolymerDerivedCompositeHead},
        {PolymerDerivedWith([](auto& o) { o.connected = true; }), kPolymerDerivedCompositeHead},
        {PolymerDerivedWith([&](auto& o) { o.attributes = kPolymerDerivedAllComposite; }),
         PolymerDerivedJoin({kPolymerDerivedCompositeHead,
                             kPolymerDerivedSecondMoment,
                             {{"RK_Eqn317", 1}, {"RK_Eqn318", 1}},
                             {{"RK_Eqn319", 1}, {"RK_Eqn320", 1}},
                             {{"RK_Eqn321", 1}, {"RK_Eqn322", 1}, {"RK_Eqn323", 1}},
                             kPolymerDerivedLive})},
        {PolymerDerivedWith([&](auto& o) {
             // Repeats the case before it with the inlet connected, and the expected rows do not
             // change.
             o.attributes = kPolymerDerivedAllComposite;
             o.connected = true;
         }),
         PolymerDerivedJoin({kPolymerDerivedCompositeHead,
                             kPolymerDerivedSecondMoment,
                             {{"RK_Eqn317", 1}, {"RK_Eqn318", 1}},
                             {{"RK_Eqn319", 1}, {"RK_Eqn320", 1}},
                             {{"RK_Eqn321", 1}, {"RK_Eqn322", 1}, {"RK_Eqn323", 1}},
                             kPolymerDerivedLive})},
        // The third moment brings the second; live segments need both live flows.
        {PolymerDerivedWith([](auto& o) {
             // SMOM is left out, yet RK_Eqn314 to RK_Eqn316 are expected through TMOM. LEFLOW
             // without LSFLOW adds nothing, and SCB adds RK_Eqn320.
             o.attributes = {"TMOM", "LEFLOW", "SCB"};
         }),
         PolymerDerivedJoin({kPolymerDerivedCompositeHead,
                             kPolymerDerivedSecondMoment,
                             {{"RK_Eqn317", 1}, {"RK_Eqn318", 1}, {"RK_Eqn320", 1}}})},
        {PolymerDerivedWith([](auto& o) {
             // Both live flows are present, here in the reverse of their usual order, which shows
             // that the order of the selection does not matter.
             o.attributes = {"LSFLOW", "LEFLOW"};
         }),
         PolymerDerivedJoin({kPolymerDerivedCompositeHead, kPolymerDerivedLive})},
        // Two polymers: one mass-flow row all the same.
        {PolymerDerivedWith([](auto& o) {
             o.polymers = {"METHANOL", "ETHANOL"};
         }),
         kPolymerDerivedCompositeHead},
        // With sites.
        {PolymerDerivedWith([](auto& o) { o.sites = 2; }), siteHead},
        {PolymerDerivedWith([](auto& o) {
             o.sites = 2;
             o.connected = true;
         }),
         siteHead},
        {PolymerDerivedWith([](auto& o) {
             o.sites = 2;
             // Without a catalyst there is no catalyst mass flow to state, so RK_Eqn330 goes while
             // the polymer's RK_Eqn309 stays.
             o.catalyst = false;
         }),
         PolymerDerivedJoin({{{"RK_Eqn309", 1}}, kPolymerDerivedSiteHead})},
        {PolymerDerivedWith([&](auto& o) {
             o.sites = 2;
             o.attributes = kPolymerDerivedAllSite;
         }),
         PolymerDerivedJoin({siteHead, kPolymerDerivedSiteBlocks})},
        {PolymerDerivedWith([&](auto& o) {
             o.sites = 2;
             o.connected = true;
             o.attributes = kPolymerDerivedAllSite;
         }),
         PolymerDerivedJoin({siteHead, kPolymerDerivedSiteBlocks})},
        // The blocks read the site attributes only, not the composite ones.
        {PolymerDerivedWith([](auto& o) {
             o.sites = 2;
             // SLCB brings its three rows. SMOM and LCB would bring rows in a stream without sites
             // but add none here.
             o.attributes = {"SLCB", "SMOM", "LCB"};
         }),
         PolymerDerivedJoin({siteHead, {{"RK_Eqn354", 2}, {"RK_Eqn355", 1}, {"RK_Eqn356", 1}}})},
        {PolymerDerivedWith([](auto& o) {
             // A single site separates rows counted by site from those counted by segment, which
             // two sites and two segments cannot tell apart: RK_Eqn340 keeps 2 rows while
             // RK_Eqn341 falls to 1.
             o.sites = 1;
             o.attributes = {"SATFLOW"};
         }),
         {{"RK_Eqn309", 1},
          {"RK_Eqn330", 1},
          {"RK_Eqn331", 1},
          {"RK_Eqn332", 1},
          {"RK_Eqn333", 2},
          {"RK_Eqn334", 2},
          {"RK_Eqn335", 1},
          {"RK_Eqn336", 1},
          {"RK_Eqn337", 1},
          {"RK_Eqn338", 1},
          {"RK_Eqn339", 1},
          {"RK_Eqn340", 2},
          {"RK_Eqn341", 1},
          {"RK_Eqn360", 1},
          {"RK_Eqn361", 1}}},
        // Without derived attributes, none of them.
        {PolymerDerivedWith([&](auto& o) {
             // Every composite attribute is selected, so the empty result must come from the
             // global setting and not from a lack of attributes.
             o.derived = "No";
             o.attributes = kPolymerDerivedAllComposite;
         }),
         {}},
        {PolymerDerivedWith([&](auto& o) {
             o.derived = "No";
             o.sites = 2;
             o.attributes = kPolymerDerivedAllSite;
         }),
         {}},
    };
}

// Each case gets a new stream, so rows from one set of options cannot leak into the next. The
// trace names the case that fails.
TEST(PolymerDerived, StateTheirRowsInTheAttributeGroup) {
    for (const PolymerDerivedCase& c : PolymerDerivedCases()) {
        SCOPED_TRACE(PolymerDerivedText(c.options));
        PolymerDerivedStream f(c.options);
        EXPECT_EQ(f.Rows(), c.rows);
        // The offset is the same for all these rows, whichever block or attribute they belong to.
        for (int g : f.Groups()) EXPECT_EQ(g, 82);
    }
}

TEST(PolymerDerived, PassTheGenericChecks) {
    for (const PolymerDerivedCase& c : PolymerDerivedCases()) {
        PolymerDerivedOptions o = c.options;
        // The generic checks run on a stream without segments, so the case's list is replaced. The
        // case's expected rows are not used here for that reason.
        o.segments = {};
        SCOPED_TRACE(PolymerDerivedText(o));
        PolymerDerivedStream f(o);
        support::CheckEquations(f.s());
    }
}

// Two polymers make one mass flow, the sum of their inlet flows: one row, which holds where the
// mass flow is that sum and not where it is either polymer's alone.
TEST(PolymerDerived, SumThePolymersIntoOneMassFlow) {
    // Residual evaluates the whole stream, so the segments are emptied as well.
    PolymerDerivedStream f(PolymerDerivedWith([](auto& o) {
        o.polymers = {"METHANOL", "ETHANOL"};
        o.segments = {};
    }));
    RK_POLYMERSTREAM& s = f.s();
    const int row = f.Row("RK_Eqn309");
    ASSERT_GE(row, 0);
    // Asking for a second row of the name and getting -1 proves that two polymers did not make two
    // rows.
    EXPECT_EQ(f.Row("RK_Eqn309", 1), -1);
    *s.IN_F.F.RealCell() = 10.0;
    *s.IN_F.Z("METHANOL").RealCell() = 0.25;
    *s.IN_F.Z("ETHANOL").RealCell() = 0.5;
    *s.MWC("METHANOL").RealCell() = 104.0;
    *s.MWC("ETHANOL").RealCell() = 28.0;
    // The flows are 0.25 * 10 * 104 = 260 and 0.5 * 10 * 28 = 140, 400 together. The amounts
    // differ so that neither polymer can stand in for the other.
    const double first = 0.25 * 10.0 * 104.0, second = 0.5 * 10.0 * 28.0;
    for (double rate : {first + second, first, second}) {
        *s.RATE_POL.RealCell() = rate;
        // The residual is the rate less the sum: 0 at 400, -140 at 260 and -260 at 140. The last
        // two would be zero if the row counted one polymer alone.
        EXPECT_DOUBLE_EQ(f.Residual(row), rate - (first + second));
    }
}

// The submitted rows of the worked examples, operators and constants as they stand and operands
// by the labels given.
std::vector<std::string>
PolymerDerivedTokens(const PolymerDerivedStream& f, int row,
                     const std::vector<std::pair<const RK_VarParam*, std::string>>& labels) {
    std::vector<std::string> tokens;
    // A row of -1 makes at() throw, so asking for a row that was not stated ends the test as a
    // failure.
    for (const zeb::Token& t : f.t.t.model.Book().rows.at(row).tokens) {
        if (t.kind == zeb::Token::Kind::Op) {
            tokens.push_back(std::to_string(t.code));
        } else if (t.kind == zeb::Token::Kind::Real) {
            // The two constants the worked rows use are recognised by exact comparison. Another
            // value becomes "?" and fails the match against the expected tokens.
            tokens.push_back(t.real == 0.001 ? "0.001" : t.real == 1000.0 ? "1000" : "?");
        } else {
            // Operands are matched by address, so one that has no label, or that belongs to
            // another stream, stays "?" and cannot pass unnoticed.
            std::string label = "?";
            for (const auto& [operand, name] : labels)
                if (operand == t.operand) label = name;
            tokens.push_back(label);
        }
    }
    return tokens;
}

// The rows are compared token by token, which pins the operand order and the nesting. Equal
// derivatives alone would not do that.
TEST(PolymerDerived, SubmitTheWorkedRowsInPrefixOrder) {
    // The tokens are read from the record and nothing is evaluated, so the default two segments
    // can stay and the segment sums have terms to show.
    PolymerDerivedStream composite({});
    RK_POLYMERSTREAM& c = composite.s();
    const std::vector<std::pair<const RK_VarParam*, std::string>> own = {
        {&c.ZMOM, "ZMOM"},
        {&c.RATE_POL, "RATE_POL"},
        {&c.EPS, "EPS"},
        {&c.POLSCALES("ZMOM"), "PS(ZMOM)"},
        {&c.IN_F.POLSCALAR("ZMOM"), "IN(ZMOM)"},
        {&c.MWN, "MWN"},
        {&c.MWSEG, "MWSEG"},
        {&c.DPN, "DPN"},
        {&c.FMOM, "FMOM"},
        {&c.SFLOW("STY"), "SFLOW(STY)"},
        {&c.SFLOW("BD"), "SFLOW(BD)"}};
    using Tokens = std::vector<std::string>;
    // Set beside the formula of Tie, which the derivative test uses for this same row, the tokens
    // read as ZMOM / (RATE_POL + EPS) / PS(ZMOM) - IN(ZMOM), each operator standing before its two
    // arguments.
    EXPECT_EQ(PolymerDerivedTokens(composite, composite.Row("RK_Eqn310"), own),
              (Tokens{"20", "22", "22", "ZMOM", "19", "RATE_POL", "EPS", "PS(ZMOM)", "IN(ZMOM)"}));
    EXPECT_EQ(
        PolymerDerivedTokens(composite, composite.Row("RK_Eqn313"), own),
        (Tokens{"20", "22", "21", "0.001", "MWN", "19", "MWSEG", "EPS", "21", "0.001", "DPN"}));
    // The sum takes a varying number of terms, so it is a list closed by "0": FMOM less the flows
    // of STY and BD.
    EXPECT_EQ(PolymerDerivedTokens(composite, composite.Row("RK_Eqn312"), own),
              (Tokens{"20", "FMOM", "44", "SFLOW(STY)", "SFLOW(BD)", "0"}));

    PolymerDerivedStream sites(PolymerDerivedWith([](auto& o) {
        o.sites = 2;
        // SLCB is what brings RK_Eqn356 into the stream. RK_Eqn334 is there whatever is selected.
        o.attributes = {"SLCB"};
    }));
    RK_POLYMERSTREAM& s = sites.s();
    std::vector<std::pair<const RK_VarParam*, std::string>> labels = {
        {&s.FLCB, "FLCB"}, {&s.EPS, "EPS"}, {&s.SFLOW("STY"), "SFLOW(STY)"}};
    // Sites are numbered from 1, both in the labels and in the calls that index them.
    for (int i : {1, 2}) {
        const std::string site = std::to_string(i);
        labels.emplace_back(&s.IN_F.POLSITE(i, "SLCB"), "IN(" + site + ",SLCB)");
        labels.emplace_back(&s.SSFLOW("STY", i), "SSFLOW(STY," + site + ")");
        for (const char* g : {"STY", "BD"})
            labels.emplace_back(&s.IN_F.POLSITESEG(g, i, "SSFLOW"),
                                std::string("IN(") + g + "," + site + ",SSFLOW)");
    }
    labels.emplace_back(&s.POLSCALES("SLCB"), "PS(SLCB)");
    labels.emplace_back(&s.POLSCALES("SSFLOW"), "PS(SSFLOW)");
    // Row takes the first RK_Eqn334, which is that of STY, and its sum runs over the sites with
    // the segment held fixed.
    EXPECT_EQ(PolymerDerivedTokens(sites, sites.Row("RK_Eqn334"), labels),
              (Tokens{"20", "SFLOW(STY)", "44", "SSFLOW(STY,1)", "SSFLOW(STY,2)", "0"}));
    // Read outwards, this is 1000 times the SLCB sum, over EPS plus the SSFLOW sum, times
    // PS(SLCB), over PS(SSFLOW), all taken from FLCB. The double sum has one closing "0" and lists
    // both sites of STY before those of BD.
    EXPECT_EQ(PolymerDerivedTokens(sites, sites.Row("RK_Eqn356"), labels),
              (Tokens{"20",
                      "FLCB",
                      "22",
                      "21",
                      "22",
                      "21",
                      "1000",
                      "44",
                      "IN(1,SLCB)",
                      "IN(2,SLCB)",
                      "0",
                      "19",
                      "EPS",
                      "44",
                      "IN(STY,1,SSFLOW)",
                      "IN(STY,2,SSFLOW)",
                      "IN(BD,1,SSFLOW)",
                      "IN(BD,2,SSFLOW)",
                      "0",
                      "PS(SLCB)",
                      "PS(SSFLOW)"}));
}

// ---- Closed-form derivatives ----

using PolymerDerivedEntries = std::vector<std::pair<const RK_VarParam*, double>>;

double PolymerDerivedValue(const RK_VarParam& x) {
    return tolvane::helper::AsValue{}(x);
}

// The expected derivatives of each form of row, worked out by hand at the stream's current values.
// Each method returns its entries in the order the row names its operands, because the test
// compares position by position. It holds a reference, so the stream must outlive it.
struct PolymerDerivedFormulas {
    RK_POLYMERSTREAM& s;
    double v(const RK_VarParam& x) const { return PolymerDerivedValue(x); }
    double eps() const { return v(s.EPS); }

    // X / (RATE_POL + EPS) / POLSCALES(a) - P.
    PolymerDerivedEntries Tie(RK_VarParam& x, const char* a, RK_VarParam& p) const {
        // RATE_POL and EPS enter through their sum q alone and so share one derivative. With X =
        // 6, q = 2 and c = 3 the entries are 1/6 for X, -0.5 for each of the two, -1/3 for the
        // scale and -1 for P.
        const double q = v(s.RATE_POL) + eps(), c = v(s.POLSCALES(a)), X = v(x);
        const double rate = -(X / (q * q)) * (1 / c);
        return {{&x, (1 / q) * (1 / c)},
                {&s.RATE_POL, rate},
                {&s.EPS, rate},
                {&s.POLSCALES(a), -(X / q) / (c * c)},
                {&p, -1.0}};
    }
    // 0.001 * M / (W + EPS) - 0.001 * D.
    PolymerDerivedEntries MolecularWeight(RK_VarParam& m, RK_VarParam& w, RK_VarParam& d) const {
        // The weight and EPS act through their sum and share dw. With M = 4000 and q = 2, M gets
        // 0.0005 and both of the others get -(4) / 4 = -1.
        const double q = v(w) + eps();
        const double dw = -(0.001 * v(m)) / (q * q);
        return {{&m, 0.001 / q}, {&w, dw}, {&s.EPS, dw}, {&d, -0.001}};
    }
    // 0.001 * (I * N) - 0.001 * V.
    PolymerDerivedEntries Polydispersity(RK_VarParam& i, RK_VarParam& n, RK_VarParam& w) const {
        // The product rule: each factor's derivative is the other factor times 0.001. With I = 2
        // and N = 1000 they are 1 and 0.002.
        return {{&i, 0.001 * v(n)}, {&n, 0.001 * v(i)}, {&w, -0.001}};
    }
    // Y - the sum of the terms.
    PolymerDerivedEntries Total(RK_VarParam& y, const std::vector<RK_VarParam*>& terms) const {
        // An empty list of terms is valid and leaves the entry of Y alone, as for RK_Eqn312 in a
        // stream without segments.
        PolymerDerivedEntries e{{&y, 1.0}};
        for (RK_VarParam* t : terms) e.emplace_back(t, -1.0);
        return e;
    }
    std::vector<std::string> Segments() const { return s.SEGMENTS.Value().Strings(); }
    // Y - the sum over the segments of A(g) * B(g).
    template <class A, class B> PolymerDerivedEntries Average(RK_VarParam& y, A& a, B& b) const {
        // Each segment adds two entries, A's before B's, so the caller must pass the arrays in the
        // order the row multiplies them: LSFRAC first for RK_Eqn324 but MWSEGS first for
        // RK_Eqn337. Without segments the entry of Y is all that remains.
        PolymerDerivedEntries e{{&y, 1.0}};
        for (const std::string& segment : Segments()) {
            const char* g = segment.c_str();
            e.emplace_back(&a(g), -v(b(g)));
            e.emplace_back(&b(g), -v(a(g)));
        }
        return e;
    }
    // kY * Y - k * N / (EPS + D) * POLSCALES(a) / POLSCALES(b).
    PolymerDerivedEntries Ratio(RK_VarParam& y, double ky, double k,
                                const std::vector<RK_VarParam*>& numerator,
                                const std::vector<RK_VarParam*>& denominator, const char* a,
                                const char* b) const {
        // Two sums over each other, rescaled by pa / pb. With k = 1, n = 6, d + EPS = 2, pa = 4
        // and pb = 8, r is 3. Each numerator term gets -0.25, EPS and each denominator term 0.75,
        // POLSCALES(a) -0.375 and POLSCALES(b) 0.1875.
        double n = 0, d = 0;
        for (RK_VarParam* t : numerator) n += v(*t);
        for (RK_VarParam* t : denominator) d += v(*t);
        const double pa = v(s.POLSCALES(a)), pb = v(s.POLSCALES(b));
        // Either sum may be empty. Without numerator terms r is 0, and so are the entries of EPS,
        // the denominator and the scales. Without denominator terms the quotient rests on EPS
        // alone, which must then not be zero.
        const double r = k * n / (eps() + d);
        const double dd = -((n * k) / ((d + eps()) * (d + eps()))) * (pa * (1 / pb) * -1);
        PolymerDerivedEntries e{{&y, ky}};
        for (RK_VarParam* t : numerator)
            e.emplace_back(t, k * (1 / (d + eps())) * (pa * (1 / pb) * -1));
        // EPS comes before the denominator's terms because the row adds it in front of the sum.
        e.emplace_back(&s.EPS, dd);
        for (RK_VarParam* t : denominator) e.emplace_back(t, dd);
        e.emplace_back(&s.POLSCALES(a), r * (1 / pb) * -1);
        e.emplace_back(&s.POLSCALES(b), -((pa * r) / (pb * pb)) * -1);
        return e;
    }
    // RATE - the inlet's mass flow of the components.
    PolymerDerivedEntries MassFlow(RK_VarParam& rate, const std::vector<const char*>& cs) const {
        // The inlet's total flow gets an entry for every component and these are not added up, so
        // two components give seven entries. At Z = 0.25, F = 10 and MWC = 104 a component's three
        // are -1040, -26 and -2.5.
        PolymerDerivedEntries e{{&rate, 1.0}};
        for (const char* c : cs) {
            e.emplace_back(&s.IN_F.Z(c), -v(s.IN_F.F) * v(s.MWC(c)));
            e.emplace_back(&s.IN_F.F, -v(s.IN_F.Z(c)) * v(s.MWC(c)));
            e.emplace_back(&s.MWC(c), -v(s.IN_F.Z(c)) * v(s.IN_F.F));
        }
        return e;
    }
    // Sites 1 and 2 are fixed here, so this suits streams built with two sites.
    std::vector<RK_VarParam*> SiteAttribute(const char* a) const {
        return {&s.IN_F.POLSITE(1, a), &s.IN_F.POLSITE(2, a)};
    }
    // Segments outer and sites inner, the order of the double sum in the rows. It is empty for a
    // stream without segments.
    std::vector<RK_VarParam*> SegmentSiteFlows() const {
        std::vector<RK_VarParam*> all;
        for (const std::string& g : Segments())
            for (int i : {1, 2}) all.push_back(&s.IN_F.POLSITESEG(g.c_str(), i, "SSFLOW"));
        return all;
    }
};

// The expected entries come from a function and not a stored list, because their operands and
// values belong to a stream that is built later, in the test's loop. The element counts from zero
// among the rows of that name.
struct PolymerDerivedEntryCase {
    PolymerDerivedOptions options;
    const char* row;
    int element;
    std::function<PolymerDerivedEntries(const PolymerDerivedFormulas&)> expected;
};

// The streams are evaluated whole, without segments (see PolymerDerivedStream): the segment
// loops have no rows and the segment sums no terms.
TEST(PolymerDerived, WriteTheClosedFormDerivatives) {
    using F = const PolymerDerivedFormulas&;
    // All attributes are selected so that one set of options offers every composite row the cases
    // ask for.
    const PolymerDerivedOptions composite = PolymerDerivedWith([&](auto& o) {
        o.attributes = kPolymerDerivedAllComposite;
        o.segments = {};
    });
    const PolymerDerivedOptions sites = PolymerDerivedWith([&](auto& o) {
        o.sites = 2;
        o.connected = true;
        o.attributes = kPolymerDerivedAllSite;
        o.segments = {};
    });
    const PolymerDerivedOptions polymers = PolymerDerivedWith([](auto& o) {
        o.polymers = {"METHANOL", "ETHANOL"};
        o.segments = {};
    });
    const std::vector<PolymerDerivedEntryCase> cases = {
        {polymers, "RK_Eqn309", 0,
         [](F f) {
             return f.MassFlow(f.s.RATE_POL, {"METHANOL", "ETHANOL"});
         }},
        {composite, "RK_Eqn310", 0,
         [](F f) { return f.Tie(f.s.ZMOM, "ZMOM", f.s.IN_F.POLSCALAR("ZMOM")); }},
        {composite, "RK_Eqn312", 0, [](F f) { return f.Total(f.s.FMOM, {}); }},
        {composite, "RK_Eqn313", 0,
         [](F f) { return f.MolecularWeight(f.s.MWN, f.s.MWSEG, f.s.DPN); }},
        {composite, "RK_Eqn314", 0,
         [](F f) { return f.Tie(f.s.SMOM, "SMOM", f.s.IN_F.POLSCALAR("SMOM")); }},
        {composite, "RK_Eqn315", 0,
         [](F f) { return f.Polydispersity(f.s.PDI, f.s.DPN, f.s.DPW); }},
        {composite, "RK_Eqn318", 0,
         [](F f) { return f.MolecularWeight(f.s.MWZ, f.s.MWSEG, f.s.DPZ); }},
        {composite, "RK_Eqn320", 0,
         [](F f) { return f.Tie(f.s.SCB, "SCB", f.s.IN_F.POLSCALAR("SCB")); }},
        {composite, "RK_Eqn322", 0,
         [](F f) { return f.MolecularWeight(f.s.LMWW, f.s.LMWSEG, f.s.LDPW); }},
        {composite, "RK_Eqn323", 0,
         [](F f) { return f.Polydispersity(f.s.LPDI, f.s.LDPN, f.s.LDPW); }},
        {composite, "RK_Eqn324", 0,
         [](F f) { return f.Average(f.s.LMWSEG, f.s.LSFRAC, f.s.MWSEGS); }},
        {composite, "RK_Eqn329", 0,
         [](F f) { return f.MolecularWeight(f.s.LMWN, f.s.LMWSEG, f.s.LDPN); }},
        {sites, "RK_Eqn330", 0, [](F f) { return f.MassFlow(f.s.RATE_CAT, {"BENZENE"}); }},
        {sites, "RK_Eqn331", 1,
         [](F f) { return f.Tie(f.s.SZMOM(2), "SZMOM", f.s.IN_F.POLSITE(2, "SZMOM")); }},
        {sites, "RK_Eqn332", 0,
         [](F f) {
             return f.Total(f.s.ZMOM, {&f.s.SZMOM(1), &f.s.SZMOM(2)});
         }},
        {sites, "RK_Eqn335", 1, [](F f) { return f.Total(f.s.SFMOM(2), {}); }},
        {sites, "RK_Eqn336", 0,
         [](F f) {
             return f.Total(f.s.FMOM, {&f.s.SFMOM(1), &f.s.SFMOM(2)});
         }},
        {sites, "RK_Eqn337", 0, [](F f) { return f.Average(f.s.MWSEG, f.s.MWSEGS, f.s.SFRAC); }},
        {sites, "RK_Eqn338", 0,
         [](F f) {
             // Without segments the numerator has no terms, so this case checks the entries of
             // DPN, EPS, the two SZMOM terms and the scales, with all but the first at zero.
             return f.Ratio(f.s.DPN, 0.001, 0.001, f.SegmentSiteFlows(), f.SiteAttribute("SZMOM"),
                            "SSFLOW", "SZMOM");
         }},
        {sites, "RK_Eqn339", 0, [](F f) { return f.MolecularWeight(f.s.MWN, f.s.MWSEG, f.s.DPN); }},
        {sites, "RK_Eqn341", 1,
         [](F f) { return f.MolecularWeight(f.s.SMWN(2), f.s.SMWSEG(2), f.s.SDPN(2)); }},
        {sites, "RK_Eqn342", 1,
         [](F f) { return f.Tie(f.s.SSMOM(2), "SSMOM", f.s.IN_F.POLSITE(2, "SSMOM")); }},
        {sites, "RK_Eqn343", 0,
         [](F f) { return f.Polydispersity(f.s.SPDI(1), f.s.SDPN(1), f.s.SDPW(1)); }},
        {sites, "RK_Eqn344", 1,
         [](F f) { return f.MolecularWeight(f.s.SMWW(2), f.s.SMWSEG(2), f.s.SDPW(2)); }},
        {sites, "RK_Eqn345", 0,
         [](F f) {
             return f.Total(f.s.SMOM, {&f.s.SSMOM(1), &f.s.SSMOM(2)});
         }},
        {sites, "RK_Eqn346", 0,
         [](F f) {
             // The reverse of RK_Eqn338: the segment flows now stand below, and with no terms
             // there the quotient divides by EPS alone.
             return f.Ratio(f.s.DPW, 0.001, 0.001, f.SiteAttribute("SSMOM"), f.SegmentSiteFlows(),
                            "SSMOM", "SSFLOW");
         }},
        {sites, "RK_Eqn347", 0, [](F f) { return f.MolecularWeight(f.s.MWW, f.s.MWSEG, f.s.DPW); }},
        {sites, "RK_Eqn348", 0, [](F f) { return f.Polydispersity(f.s.PDI, f.s.DPN, f.s.DPW); }},
        {sites, "RK_Eqn350", 0,
         [](F f) { return f.MolecularWeight(f.s.SMWZ(1), f.s.SMWSEG(1), f.s.SDPZ(1)); }},
        {sites, "RK_Eqn351", 0,
         [](F f) {
             return f.Total(f.s.TMOM, {&f.s.STMOM(1), &f.s.STMOM(2)});
         }},
        {sites, "RK_Eqn352", 0,
         [](F f) {
             // Both sums run over sites alone, so this ratio has terms above and below even
             // without segments and tests every branch of the formula.
             return f.Ratio(f.s.DPZ, 0.001, 0.001, f.SiteAttribute("STMOM"),
                            f.SiteAttribute("SSMOM"), "STMOM", "SSMOM");
         }},
        {sites, "RK_Eqn354", 0,
         [](F f) { return f.Tie(f.s.SLCB(1), "SLCB", f.s.IN_F.POLSITE(1, "SLCB")); }},
        {sites, "RK_Eqn355", 0,
         [](F f) {
             return f.Total(f.s.LCB, {&f.s.SLCB(1), &f.s.SLCB(2)});
         }},
        {sites, "RK_Eqn356", 0,
         [](F f) {
             // Here the 1000 multiplies the numerator and FLCB stands unscaled, whereas the DPN,
             // DPW and DPZ rows carry 0.001 on both sides.
             return f.Ratio(f.s.FLCB, 1.0, 1000.0, f.SiteAttribute("SLCB"), f.SegmentSiteFlows(),
                            "SLCB", "SSFLOW");
         }},
        {sites, "RK_Eqn357", 1,
         [](F f) { return f.Tie(f.s.SSCB(2), "SSCB", f.s.IN_F.POLSITE(2, "SSCB")); }},
        {sites, "RK_Eqn359", 0,
         [](F f) {
             return f.Ratio(f.s.FSCB, 1.0, 1000.0, f.SiteAttribute("SSCB"), f.SegmentSiteFlows(),
                            "SSCB", "SSFLOW");
         }},
        {sites, "RK_Eqn360", 0,
         [](F f) { return f.Tie(f.s.SATFLOW(1), "SATFLOW", f.s.IN_F.POLSITE(1, "SATFLOW")); }},
        {sites, "RK_Eqn361", 0,
         [](F f) {
             return f.Total(f.s.ATFLOW, {&f.s.SATFLOW(1), &f.s.SATFLOW(2)});
         }},
    };
    for (const PolymerDerivedEntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " #" + std::to_string(c.element));
        // A new stream for each case keeps the operands' values independent of the cases before
        // it.
        PolymerDerivedStream f(c.options);
        const int row = f.Row(c.row, c.element);
        // Fatal, since a row of -1 would match no entry and hide the real cause behind a
        // difference in size.
        ASSERT_GE(row, 0);
        const PolymerDerivedEntries written = f.Derivatives(row);
        const PolymerDerivedEntries expected = c.expected(PolymerDerivedFormulas{f.s()});
        // Also fatal, as the loop below indexes both lists by the size of one.
        ASSERT_EQ(written.size(), expected.size());
        for (size_t e = 0; e < written.size(); ++e) {
            SCOPED_TRACE(e);
            // Operands are compared by address and position, so two entries with equal values in
            // swapped places are still told apart.
            EXPECT_EQ(written[e].first, expected[e].first);
            // The tolerance is relative: an expected 1000 allows 1e-10, and an expected zero must
            // be met exactly.
            EXPECT_NEAR(written[e].second, expected[e].second,
                        1e-13 * std::fabs(expected[e].second));
        }
    }
}

// ---- The sums answered as members ----

// Every element of the arrays of `holder` at a value of its own.
void PolymerDerivedSpreadArrays(RK_Containable& holder, double& value) {
    // The running value is a reference, so a second call goes on where the first stopped. From 0.1
    // the elements get 0.113, 0.126 and so on. Properties that are not arrays, and elements that
    // are not variables, are passed over by the casts.
    for (RK_Containable* p : holder.Properties())
        if (auto* array = dynamic_cast<RK_BASE*>(p))
            for (int k = 0; k < array->ElementCount(); ++k)
                if (auto* x = dynamic_cast<RK_VarParam*>(array->ElementAt(k)))
                    *x->RealCell() = (value += 0.013);
}

// Each sum member answers its sum at the current values, a double sum with segments outer.
TEST(PolymerDerived, AnswerTheirSumsAsMembers) {
    // The sum members are called directly and the residuals are not evaluated, so the stream can
    // keep its two segments and give the double sums four terms.
    PolymerDerivedStream f(PolymerDerivedWith([&](auto& o) {
        o.sites = 2;
        o.attributes = kPolymerDerivedAllSite;
    }));
    RK_POLYMERSTREAM& s = f.s();
    double value = 0.1;
    PolymerDerivedSpreadArrays(s, value);
    PolymerDerivedSpreadArrays(s.IN_F, value);
    const PolymerDerivedFormulas formulas{s};
    const auto total = [&](const std::vector<RK_VarParam*>& terms) {
        double sum = 0;
        // The terms are added one at a time from the first to the last. The comparison below is
        // exact and rounding depends on that order, so the lists must be in the order the members
        // use.
        for (RK_VarParam* t : terms) sum = PolymerDerivedValue(*t) + sum;
        return sum;
    };
    const auto sites = [&](auto& a) { return std::vector<RK_VarParam*>{&a(1), &a(2)}; };
    const auto segments = [&](auto& a) { return std::vector<RK_VarParam*>{&a("STY"), &a("BD")}; };
    // A set holding the one element `e`, and an iterator standing on it.
    TXValue segment = TXValue::StringSet({"BD"});
    // The iterator must be advanced once before it stands on an element, hence the checked call to
    // Next before it is handed to a sum.
    RK_StringSetIter onSegment(segment);
    ASSERT_TRUE(onSegment.Next());
    TXValue site = TXValue::IntegerSet({2});
    RK_IntegerSetIter onSite(site);
    ASSERT_TRUE(onSite.Next());
    // Four terms, STY at both sites and then BD at both. Several members answer this same double
    // sum.
    const double flows = total(formulas.SegmentSiteFlows());
    // Members that take an iterator sum over the other index: with the segment on BD they add its
    // two sites, with the site on 2 they add its two segments. Sigma181670456 takes a segment as
    // well but is expected to answer the full double sum.
    const std::vector<std::pair<double, double>> cases = {
        {s.Sigma181651392(), total(segments(s.SFLOW))},
        {s.Sigma181661504(), total(segments(s.LEFLOW))},
        {s.Sigma181662560(), total(segments(s.LSFLOW))},
        {s.Sigma181664912(), total(sites(s.SZMOM))},
        {s.Sigma181666048(onSegment), total({&s.SSFLOW("BD", 1), &s.SSFLOW("BD", 2)})},
        {s.Sigma181666584(onSite), total({&s.SSFLOW("STY", 2), &s.SSFLOW("BD", 2)})},
        {s.Sigma181667008(), total(sites(s.SFMOM))},
        {s.Sigma181668384(), flows},
        {s.Sigma181668696(), total(formulas.SiteAttribute("SZMOM"))},
        {s.Sigma181670184(onSegment),
         total({&s.IN_F.POLSITESEG("BD", 1, "SSFLOW"), &s.IN_F.POLSITESEG("BD", 2, "SSFLOW")})},
        {s.Sigma181670456(onSegment), flows},
        {s.Sigma181673408(), total(sites(s.SSMOM))},
        {s.Sigma181673848(), total(formulas.SiteAttribute("SSMOM"))},
        {s.Sigma181674160(), flows},
        {s.Sigma181677464(), total(sites(s.STMOM))},
        {s.Sigma181677904(), total(formulas.SiteAttribute("STMOM"))},
        {s.Sigma181678216(), total(formulas.SiteAttribute("SSMOM"))},
        {s.Sigma181680456(), total(sites(s.SLCB))},
        {s.Sigma181680856(), total(formulas.SiteAttribute("SLCB"))},
        {s.Sigma181681168(), flows},
        {s.Sigma181682784(), total(sites(s.SSCB))},
        {s.Sigma181683184(), total(formulas.SiteAttribute("SSCB"))},
        {s.Sigma181683496(), flows},
        {s.Sigma181685112(), total(sites(s.SATFLOW))},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        // Guards the equality below against passing on two zeros, as an empty sum on both sides
        // would.
        EXPECT_GT(cases[k].second, 0.0);
        EXPECT_EQ(cases[k].first, cases[k].second);
    }
    // The products of a segment's fraction and weight.
    double live = 0, whole = 0;
    for (const char* g : {"STY", "BD"}) {
        // Accumulated in the same way as `total`, product first and STY before BD, so that the
        // result can be compared without a tolerance.
        live = PolymerDerivedValue(s.LSFRAC(g)) * PolymerDerivedValue(s.MWSEGS(g)) + live;
        whole = PolymerDerivedValue(s.MWSEGS(g)) * PolymerDerivedValue(s.SFRAC(g)) + whole;
    }
    EXPECT_EQ(s.Sigma181659976(), live);
    EXPECT_EQ(s.Sigma181667520(), whole);
}

} // namespace
