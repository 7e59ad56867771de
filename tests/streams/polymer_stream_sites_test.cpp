// The site attributes of the polymer stream: the free inlet's site form with its catalyst and
// initiator rows, and the derived live, aggregate, dissociated and catalyst site attributes. Which
// statements each configuration gives, in which order and group; the generic checks; the
// residuals and analytic derivatives of the statements against their closed forms; and the sum
// members against their definitions.
#include "polymer_stream_fixture.h"

#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/polymer/polymer_groups.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A model that states only the site statements, as the stream's 82nd group, under the stream's
// numbers and conditions, so that they are evaluated apart from the statements around them (the
// segment molecular-weight call among them, which the stand-in routines cannot answer).
class RK_POLYMERSITESHARNESS : public RK_GENERICMODEL {
public:
    RK_POLYMERSTREAM* stream = nullptr;
    TOLVANE_TYPE(RK_POLYMERSITESHARNESS, RK_GENERICMODEL, "Model POLYMERSITESHARNESS\t2006.5",
                 Equations);
};

void RK_POLYMERSITESHARNESS::Equations(tolvane::Model& m) {
    using namespace tolvane;
    RK_POLYMERSTREAM& s = *stream;
    const auto skip = [&](int first, int next) {
        m.when(false, [&] {
            for (int statement = first; statement < next; ++statement) m.eq(s.T, s.T);
        });
    };
    for (int group = 1; group < 82; ++group) m.group([] {});
    m.group([&] {
        const bool sites = s.SITES.Size() > 0;
        skip(1, 225);
        m.when(!Connected(s.IN_F) && sites, [&] { polymer::InletSiteAttributes(s, m); });
        skip(253, 362);
        m.when(is(s.DERIVEDATTRIBUTES, "YES") && sites,
               [&] { polymer::DerivedSiteAttributes(s, m); });
    });
}

TOLVANE_DEFINE(RK_POLYMERSITESHARNESS);

namespace {

using namespace polymertest;

const std::vector<std::string> kPolymerSitesAll = {
    "SZMOM",   "SSFLOW", "SSMOM",   "STMOM",   "SLCB",   "SSCB",    "SATFLOW", "LSSFLOW",
    "LSEFLOW", "LSSMOM", "ASSFLOW", "ASEFLOW", "ASSMOM", "DSSFLOW", "DSEFLOW", "DSSMOM"};
const std::vector<std::string> kPolymerSitesCatalyst = {"CPSFLOW", "CDSFLOW", "CVSFLOW", "CISFLOW",
                                                        "P0FLOW",  "PT0FLOW", "CIONFLOW"};

// One configuration: the polymer and catalyst attributes selected, the number of catalyst sites,
// the derived-attributes switch and the inlet's connection.
struct PolymerSitesOptions {
    std::vector<std::string> attributes;
    std::vector<std::string> catalyst = {};
    const char* sites = "2";
    const char* derived = "No";
    bool connected = false;
    std::vector<std::string> segments = {"STY", "BD"};
};

// A polystyrene stream of two segments (STY, BD) with TICL4 as catalyst, its equations built as
// the host builds them, every operand at a value of its own.
struct PolymerSitesStream {
    explicit PolymerSitesStream(const PolymerSitesOptions& o) {
        s().IN_F.SetConnected(o.connected);
        UserGlobal(*s().POLYMERSTREAMATTS, o.derived);
        t.Polymer(o.attributes);
        t.Option("Segments", o.segments);
        t.Option("Catalyst", {"TICL4"});
        t.Option("SITES", {o.sites});
        t.Option("CATA-ATT", o.catalyst);
    }
    RK_POLYMERSTREAM& s() { return t.s(); }

    // The whole stream's equations, set up as the host sets them up.
    void Whole() {
        base = BuildPolymerStream(t, [] {});
    }
    // The harness's equations on the assigned stream, every operand at a value of its own.
    RK_POLYMERSITESHARNESS& Apart() {
        EXPECT_EQ(t.Assign(), 0);
        h.stream = &s();
        support::Build(h);
        SpreadOperands(h);
        return h;
    }

    // The statement number of each row of the whole stream in the site ranges (the free inlet's
    // rows come first), in row order, with its group counted from the stream's first.
    std::vector<std::pair<int, int>> Statements() {
        std::vector<std::pair<int, int>> rows;
        for (const auto& [first, last] : {std::pair{225, 252}, std::pair{362, 394}})
            for (const auto& [name, group] : StatementRows(s(), base, first, last))
                rows.emplace_back(EquationNumber(name), group);
        return rows;
    }
    // The harness's `element`-th row of the statement, counted from 0.
    int Row(int number, int element) {
        const int row = RowIndex(h, "RK_Eqn" + std::to_string(number), element);
        EXPECT_GE(row, 0) << number;
        return row;
    }

    PolymerStream t;
    RK_POLYMERSITESHARNESS h;
    int base = 0;
};

// The statement numbers `runs` gives as (number, repeats) in order.
std::vector<int> PolymerSitesRuns(const std::vector<std::pair<int, int>>& runs) {
    std::vector<int> numbers;
    for (const auto& [number, repeats] : runs) numbers.insert(numbers.end(), repeats, number);
    return numbers;
}

// Two sites, two segments, the live pair selected: each site's segment rows of the first
// statement, then of the second.
std::vector<std::pair<int, int>> PolymerSitesPairRuns(int first) {
    return {{first, 2}, {first + 1, 2}, {first, 2}, {first + 1, 2}};
}

std::vector<int> PolymerSitesFreeInletAll() {
    std::vector<std::pair<int, int>> runs = {{225, 2}, {226, 1}, {227, 2}, {228, 2}, {229, 1},
                                             {228, 2}, {229, 1}, {230, 1}, {231, 2}, {233, 2},
                                             {234, 2}, {235, 2}, {236, 2}};
    for (int first : {237, 240, 243}) {
        const auto pair = PolymerSitesPairRuns(first);
        runs.insert(runs.end(), pair.begin(), pair.end());
        runs.push_back({first + 2, 2});
    }
    runs.insert(runs.end(), {{246, 1}, {247, 1}, {248, 2}, {249, 2}, {250, 2}, {251, 2}, {252, 2}});
    return PolymerSitesRuns(runs);
}

std::vector<int> PolymerSitesDerivedAll() {
    std::vector<std::pair<int, int>> runs = {{362, 1}, {363, 2}, {364, 1}, {365, 2}, {366, 2}};
    const auto segments = [&](int first) {
        runs.insert(runs.end(), {{first, 2}, {first + 1, 4}, {first + 2, 4}});
        for (int site = 0; site < 2; ++site)
            runs.insert(runs.end(), {{first + 3, 1}, {first + 4, 1}, {first + 5, 1}});
    };
    segments(367);
    for (int first : {373, 382}) {
        runs.insert(runs.end(), {{first, 2}, {first + 1, 2}, {first + 2, 2}});
        segments(first + 3);
    }
    runs.insert(runs.end(), {{391, 1}, {392, 1}, {393, 2}, {394, 2}});
    return PolymerSitesRuns(runs);
}

struct PolymerSitesStatementsCase {
    const char* name;
    PolymerSitesOptions options;
    std::vector<int> statements;
};

std::vector<int> PolymerSitesJoin(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<PolymerSitesStatementsCase> kPolymerSitesStatements = {
    {"free inlet, only what the relations need",
     {{}},
     PolymerSitesRuns(
         {{225, 2}, {226, 1}, {227, 2}, {228, 2}, {229, 1}, {228, 2}, {229, 1}, {232, 1}})},
    {"free inlet, everything selected",
     {kPolymerSitesAll, kPolymerSitesCatalyst},
     PolymerSitesFreeInletAll()},
    {"free inlet, one of each pair and only the initiator P0",
     {{"LSSFLOW", "ASEFLOW", "DSSMOM"}, {"P0FLOW"}},
     PolymerSitesRuns({{225, 2},
                       {226, 1},
                       {227, 2},
                       {228, 2},
                       {229, 1},
                       {228, 2},
                       {229, 1},
                       {232, 1},
                       {245, 2},
                       {250, 2}})},
    {"free inlet with derived attributes",
     {kPolymerSitesAll, kPolymerSitesCatalyst, "2", "YES"},
     PolymerSitesJoin(PolymerSitesFreeInletAll(), PolymerSitesDerivedAll())},
    {"connected inlet with derived attributes",
     {kPolymerSitesAll, kPolymerSitesCatalyst, "2", "Yes", true},
     PolymerSitesDerivedAll()},
    {"connected inlet, a moment without its end-segment flows, segments without moments",
     {{"LSSMOM", "LSSFLOW", "ASEFLOW", "ASSFLOW"}, {"CVSFLOW"}, "2", "YES", true},
     PolymerSitesRuns({{376, 2},
                       {377, 4},
                       {378, 4},
                       {379, 1},
                       {380, 1},
                       {381, 1},
                       {379, 1},
                       {380, 1},
                       {381, 1},
                       {393, 2}})},
    {"connected inlet without derived attributes",
     {kPolymerSitesAll, kPolymerSitesCatalyst, "2", "No", true},
     {}},
    {"no sites: the composite form", {kPolymerSitesAll, kPolymerSitesCatalyst, "0", "YES"}, {}},
};

// A point at which every row's terms stay within a few orders of one another, so that finite
// differences resolve each derivative: the operands near 0.01, the flows that the factors 1e6 and
// 1e9 multiply far smaller.
void PolymerSitesBalanced(RK_POLYMERSITESHARNESS& h) {
    RK_POLYMERSTREAM& s = *h.stream;
    double v = 0.01;
    for (const zeb::EntryRecord& e : h.Book().entries)
        if (e.operand) *e.operand->RealCell() = (v += 1e-4);
    const auto scale = [](RK_VarParam& x, double factor) { *x.RealCell() *= factor; };
    for (int i : s.SITES.Value().Integers()) {
        for (auto* initiator : {&s.P0FLOW, &s.PT0FLOW, &s.CIONFLOW}) scale((*initiator)(i), 1e-5);
        for (const std::string& g : s.SEGMENTS.Value().Strings())
            for (auto* flows : {&s.ASEFLOW, &s.DSEFLOW, &s.ASSFLOW, &s.DSSFLOW})
                scale((*flows)(g.c_str(), i), 1e-4);
    }
}

// Which statements exist, in which order, all in the stream's attribute group.
TEST(PolymerSites, StatementsFollowTheSelection) {
    for (const PolymerSitesStatementsCase& c : kPolymerSitesStatements) {
        SCOPED_TRACE(c.name);
        PolymerSitesStream h(c.options);
        h.Whole();
        std::vector<std::pair<int, int>> expected;
        for (int number : c.statements) expected.emplace_back(number, 82);
        EXPECT_EQ(h.Statements(), expected);
    }
}

// Every configuration that reaches the site statements passes the engine's generic checks.
TEST(PolymerSites, PassTheGenericChecks) {
    for (const PolymerSitesStatementsCase& c : kPolymerSitesStatements) {
        if (c.statements.empty()) continue;
        SCOPED_TRACE(c.name);
        PolymerSitesStream h(c.options);
        RK_POLYMERSITESHARNESS& apart = h.Apart();
        support::CheckEquations(apart, {[&] { PolymerSitesBalanced(apart); }});
    }
}

// The loops of the site-segment rows: the free inlet's pairs site by site, each statement over
// all segments; the derived flows segment by segment, each over all sites.
TEST(PolymerSites, SiteAndSegmentLoopsRunInTheirOrder) {
    PolymerSitesStream h({kPolymerSitesAll, {}, "2", "YES"});
    RK_POLYMERSTREAM& s = h.s();
    const auto& book = h.Apart().Book();
    const auto first = [&](int number, int element) {
        const int row = h.Row(number, element);
        for (const zeb::EntryRecord& e : book.entries)
            if (e.row == row) return e.operand;
        return static_cast<RK_VarParam*>(nullptr);
    };
    const std::vector<std::pair<const char*, int>> bySite = {
        {"STY", 1}, {"BD", 1}, {"STY", 2}, {"BD", 2}};
    for (int k = 0; k < 4; ++k) {
        const auto [g, i] = bySite[k];
        EXPECT_EQ(first(237, k), &s.IN_F.POLSITESEG(g, i, "LSSFLOW"));
        EXPECT_EQ(first(238, k), &s.IN_F.POLSITESEG(g, i, "LSEFLOW"));
        EXPECT_EQ(first(228, k), &s.SSFRAC(g, i));
    }
    const std::vector<std::pair<const char*, int>> bySegment = {
        {"STY", 1}, {"STY", 2}, {"BD", 1}, {"BD", 2}};
    for (int k = 0; k < 4; ++k) {
        const auto [g, i] = bySegment[k];
        EXPECT_EQ(first(368, k), &s.LSEFLOW(g, i));
        EXPECT_EQ(first(377, k), &s.ASEFLOW(g, i));
        EXPECT_EQ(first(387, k), &s.DSSFLOW(g, i));
    }
}

double PolymerSitesValue(RK_VarParam& x) {
    return *x.RealCell();
}

// The sum of the inlet's site attribute over both sites, and of its site-segment attribute over
// both segments and sites.
double PolymerSitesOverSites(RK_POLYMERSTREAM& s, const char* attribute) {
    return PolymerSitesValue(s.IN_F.POLSITE(1, attribute)) +
           PolymerSitesValue(s.IN_F.POLSITE(2, attribute));
}
double PolymerSitesOverPairs(RK_POLYMERSTREAM& s, const char* attribute) {
    double sum = 0;
    for (const char* g : {"STY", "BD"})
        for (int i : {1, 2}) sum += PolymerSitesValue(s.IN_F.POLSITESEG(g, i, attribute));
    return sum;
}

// x / (rate + EPS) / POLSCALES(attribute) - p: a stream flow per unit mass flow, as the inlet's
// scaled attribute p.
RowValues PolymerSitesScaledTie(RK_POLYMERSTREAM& s, RK_VarParam& x, RK_VarParam& rate,
                                const char* attribute, RK_VarParam& p) {
    auto v = PolymerSitesValue;
    RK_VarParam& a = s.POLSCALES(attribute);
    const double q = v(s.EPS) + v(rate), derivative = -(v(x) / (q * q)) * (1 / v(a));
    return {v(x) / q / v(a) - v(p),
            {{&x, (1 / q) * (1 / v(a))},
             {&rate, derivative},
             {&s.EPS, derivative},
             {&a, -((v(x) / q) / (v(a) * v(a)))},
             {&p, -1}}};
}

// The closed form of the `element`-th row of a statement: its residual and its derivatives with
// their operands in pattern order, from the stream's current values.
struct PolymerSitesClosedForm {
    int number;
    int element;
    std::function<RowValues(RK_POLYMERSTREAM&)> expected;
};

const std::vector<PolymerSitesClosedForm> kPolymerSitesClosedForms = {
    {225, 1,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &z = s.IN_F.POLSITE(2, "SZMOM"), &a = s.POLSCALES("SZMOM");
         RK_VarParam &n = s.SDPN(2), &w = s.SMWSEG(2);
         return {v(s.SPFRAC(2)) - v(n) * v(w) * (v(z) * v(a)),
                 {{&s.SPFRAC(2), 1},
                  {&n, -v(a) * v(z) * v(w)},
                  {&w, -v(a) * v(z) * v(n)},
                  {&z, -v(w) * v(n) * v(a)},
                  {&a, -v(w) * v(n) * v(z)}}};
     }},
    {226, 0,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam& a = s.POLSCALES("SZMOM");
         const double sum = PolymerSitesOverSites(s, "SZMOM");
         return {v(s.ZMOMC) - 1000 * (sum * v(a)),
                 {{&s.ZMOMC, 1},
                  {&s.IN_F.POLSITE(1, "SZMOM"), -1000 * v(a)},
                  {&s.IN_F.POLSITE(2, "SZMOM"), -1000 * v(a)},
                  {&a, -1000 * sum}}};
     }},
    {229, 0,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RowValues r{v(s.SMWSEG(1)), {{&s.SMWSEG(1), 1}}};
         for (const char* g : {"STY", "BD"}) {
             r.residual -= v(s.MWSEGS(g)) * v(s.SSFRAC(g, 1));
             r.entries.push_back({&s.MWSEGS(g), -v(s.SSFRAC(g, 1))});
             r.entries.push_back({&s.SSFRAC(g, 1), -v(s.MWSEGS(g))});
         }
         return r;
     }},
    {234, 0,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &x = s.SFLCB(1), &p = s.SPFRAC(1), &scale = s.POLSCALES("SLCB");
         const double g = v(s.SMWSEG(1)) + v(s.EPS), d = 1000 * v(scale) * g, n = v(p) * v(x);
         const double weight = -(n / (d * d)) * 1000 * v(scale);
         return {n / d - v(s.IN_F.POLSITE(1, "SLCB")),
                 {{&x, v(p) / d},
                  {&p, v(x) / d},
                  {&scale, -(n / (d * d)) * 1000 * g},
                  {&s.SMWSEG(1), weight},
                  {&s.EPS, weight},
                  {&s.IN_F.POLSITE(1, "SLCB"), -1}}};
     }},
    {237, 1,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &f = s.LSSFRAC("BD", 1), &n = s.LSDPN(1), &p = s.LSPFRAC(1);
         RK_VarParam &z = s.IN_F.POLSITE(1, "SZMOM"), &a = s.POLSCALES("SZMOM");
         RK_VarParam& c = s.POLSCALES("LSSFLOW");
         RK_VarParam& attribute = s.IN_F.POLSITESEG("BD", 1, "LSSFLOW");
         const double product = v(f) * v(n) * v(p) * v(z) * v(a);
         return {v(attribute) - product / v(c),
                 {{&attribute, 1},
                  {&f, -v(n) * v(p) * v(z) * v(a) / v(c)},
                  {&n, -v(f) * v(p) * v(z) * v(a) / v(c)},
                  {&p, -v(f) * v(n) * v(z) * v(a) / v(c)},
                  {&z, -v(f) * v(n) * v(p) * v(a) / v(c)},
                  {&a, -v(f) * v(n) * v(p) * v(z) / v(c)},
                  {&c, product / (v(c) * v(c))}}};
     }},
    {241, 3,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &e = s.ASEFRAC("BD", 2), &p = s.ASPFRAC(2), &z = s.IN_F.POLSITE(2, "SZMOM");
         RK_VarParam& attribute = s.IN_F.POLSITESEG("BD", 2, "ASEFLOW");
         return {v(attribute) - 1e6 * v(e) * v(p) * v(z),
                 {{&attribute, 1},
                  {&e, -1e6 * v(p) * v(z)},
                  {&p, -1e6 * v(e) * v(z)},
                  {&z, -1e6 * v(e) * v(p)}}};
     }},
    {246, 0,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &q = s.IN_F.CATSCALAR("CPSFLOW"), &a = s.POLSCALES("CPSFLOW");
         const double f = v(s.CPSFRAC), m = v(s.MAX_SITES);
         return {v(q) - f * m / v(a),
                 {{&q, 1},
                  {&s.CPSFRAC, -m / v(a)},
                  {&s.MAX_SITES, -f / v(a)},
                  {&a, m * f / (v(a) * v(a))}}};
     }},
    {250, 1,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam& q = s.IN_F.CATSITE(2, "P0FLOW");
         return {v(q) - 1e9 * v(s.P0FLOW(2)), {{&q, 1}, {&s.P0FLOW(2), -1e9}}};
     }},
    {362, 0,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &a = s.POLSCALES("SATFLOW"), &b = s.POLSCALES("SSFLOW");
         const double n = PolymerSitesOverSites(s, "SATFLOW");
         const double q = PolymerSitesOverPairs(s, "SSFLOW") + v(s.EPS);
         const double m = v(a) * (-1 / v(b)), guard = -(n / (q * q)) * m;
         RowValues r{v(s.ATFRAC) - n / q * v(a) / v(b), {{&s.ATFRAC, 1}}};
         for (int i : {1, 2}) r.entries.push_back({&s.IN_F.POLSITE(i, "SATFLOW"), m / q});
         r.entries.push_back({&s.EPS, guard});
         for (const char* g : {"STY", "BD"})
             for (int i : {1, 2}) r.entries.push_back({&s.IN_F.POLSITESEG(g, i, "SSFLOW"), guard});
         r.entries.push_back({&a, n / q * (-1 / v(b))});
         r.entries.push_back({&b, v(a) * n / q / (v(b) * v(b))});
         return r;
     }},
    {363, 1,
     [](RK_POLYMERSTREAM& s) {
         return PolymerSitesScaledTie(s, s.LSSMOM(2), s.RATE_POL, "LSSMOM",
                                      s.IN_F.POLSITE(2, "LSSMOM"));
     }},
    {366, 0,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &m = s.LSMWW(1), &d = s.LSDPW(1);
         const double w = v(s.LSMWSEG(1)) + v(s.EPS), weight = -((v(m) * 0.001) / (w * w));
         return {0.001 * v(m) / w - 0.001 * v(d),
                 {{&m, 0.001 * (1 / w)}, {&s.LSMWSEG(1), weight}, {&s.EPS, weight}, {&d, -0.001}}};
     }},
    {372, 1,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RowValues r{v(s.LSMWSEG(2)), {{&s.LSMWSEG(2), 1}}};
         for (const char* g : {"STY", "BD"}) {
             r.residual -= v(s.LSSFRAC(g, 2)) * v(s.MWSEGS(g));
             r.entries.push_back({&s.LSSFRAC(g, 2), -v(s.MWSEGS(g))});
             r.entries.push_back({&s.MWSEGS(g), -v(s.LSSFRAC(g, 2))});
         }
         return r;
     }},
    {377, 2,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &x = s.ASEFLOW("BD", 1), &p = s.IN_F.POLSITESEG("BD", 1, "ASEFLOW");
         const double q = v(s.EPS) + v(s.RATE_POL), rate = -((v(x) * 1e9) / (q * q));
         return {1e9 * v(x) / q - v(p),
                 {{&x, (1 / q) * 1e9}, {&s.RATE_POL, rate}, {&s.EPS, rate}, {&p, -1}}};
     }},
    {383, 1,
     [](RK_POLYMERSTREAM& s) -> RowValues {
         auto v = PolymerSitesValue;
         RK_VarParam &p = s.DSPDI(2), &n = s.DSDPN(2), &w = s.DSDPW(2);
         return {0.001 * v(p) * v(n) - 0.001 * v(w),
                 {{&p, v(n) * 0.001}, {&n, v(p) * 0.001}, {&w, -0.001}}};
     }},
    {394, 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerSitesScaledTie(s, s.CISFLOW(1), s.RATE_CAT, "CISFLOW",
                                      s.IN_F.CATSITE(1, "CISFLOW"));
     }},
};

// The residuals and derivatives of the statements equal their closed forms.
TEST(PolymerSites, ResidualsAndDerivativesFollowTheirClosedForms) {
    PolymerSitesStream h({kPolymerSitesAll, kPolymerSitesCatalyst, "2", "YES"});
    RK_POLYMERSITESHARNESS& apart = h.Apart();
    RK_POLYMERSTREAM& s = h.s();
    // The guard at its assigned value, far below the values it is added to.
    *s.EPS.RealCell() = 1e-10;
    for (const PolymerSitesClosedForm& c : kPolymerSitesClosedForms) {
        SCOPED_TRACE("RK_Eqn" + std::to_string(c.number));
        ExpectClosedForm(EvaluateRow(apart, h.Row(c.number, c.element)), c.expected(s));
    }
}

// Without segments each site keeps its segment-weight and moment rows with empty sums, and the
// composite atactic fraction its guard and scales.
TEST(PolymerSites, NoSegmentsLeaveTheSiteRowsTheirEmptySums) {
    PolymerSitesOptions o{kPolymerSitesAll, {}, "2", "YES"};
    o.segments = {};
    PolymerSitesStream h(o);
    RK_POLYMERSITESHARNESS& apart = h.Apart();
    std::vector<int> numbers;
    for (const auto& [name, group] : StatementRows(apart, 0, 225, 394))
        numbers.push_back(EquationNumber(name));
    std::vector<std::pair<int, int>> runs = {
        {225, 2}, {226, 1}, {229, 2}, {230, 1}, {231, 2}, {233, 2}, {234, 2}, {235, 2}, {236, 2},
        {239, 2}, {242, 2}, {245, 2}, {362, 1}, {363, 2}, {364, 1}, {365, 2}, {366, 2}, {367, 2}};
    const auto moments = [&](int first) {
        for (int site = 0; site < 2; ++site)
            runs.insert(runs.end(), {{first, 1}, {first + 1, 1}, {first + 2, 1}});
    };
    moments(370);
    for (int first : {373, 382}) {
        runs.insert(runs.end(), {{first, 2}, {first + 1, 2}, {first + 2, 2}, {first + 3, 2}});
        moments(first + 6);
    }
    EXPECT_EQ(numbers, PolymerSitesRuns(runs));
    // The atactic fraction: itself, the sites' atactic flows, the guard and the two scales.
    EXPECT_EQ(EvaluateRow(apart, h.Row(362, 0)).entries.size(), 6u);
    EXPECT_EQ(EvaluateRow(apart, h.Row(372, 1)).entries.size(), 1u);
    support::CheckEquations(apart, {[&] { PolymerSitesBalanced(apart); }});
}

// The sum members answer the sums their statements hold.
TEST(PolymerSites, SumMembersAnswerTheirSums) {
    PolymerSitesStream h({kPolymerSitesAll, kPolymerSitesCatalyst, "2", "YES"});
    h.Apart();
    RK_POLYMERSTREAM& s = h.s();
    auto v = PolymerSitesValue;
    const TXValue segments = TXValue::StringSet({"BD"});
    RK_StringSetIter bd(segments);
    bd.Next();
    const TXValue sites = TXValue::IntegerSet({2});
    RK_IntegerSetIter two(sites);
    two.Next();
    const auto overSites = [&](auto term) { return term(1) + term(2); };
    const auto overSegments = [&](auto term) { return term("STY") + term("BD"); };
    const std::vector<std::pair<double, double>> cases = {
        {s.Sigma181575600(), overSites([&](int i) { return v(s.IN_F.POLSITE(i, "SZMOM")); })},
        {s.Sigma181576224(bd),
         overSites([&](int i) { return v(s.IN_F.POLSITESEG("BD", i, "SSFLOW")); })},
        {s.Sigma181577792(two),
         overSegments([&](const char* g) { return v(s.MWSEGS(g)) * v(s.SSFRAC(g, 2)); })},
        {s.Sigma181579056(), overSites([&](int i) { return v(s.IN_F.POLSITE(i, "SSMOM")); })},
        {s.Sigma181685512(), overSites([&](int i) { return v(s.IN_F.POLSITE(i, "SATFLOW")); })},
        {s.Sigma181685784(), overSegments([&](const char* g) {
             return overSites([&](int i) { return v(s.IN_F.POLSITESEG(g, i, "SSFLOW")); });
         })},
        {s.Sigma181687536(), overSites([&](int i) { return v(s.LSSMOM(i)); })},
        {s.Sigma181691088(two), overSegments([&](const char* g) { return v(s.LSEFLOW(g, 2)); })},
        {s.Sigma181691496(two), overSegments([&](const char* g) { return v(s.LSSFLOW(g, 2)); })},
        {s.Sigma181692136(two),
         overSegments([&](const char* g) { return v(s.LSSFRAC(g, 2)) * v(s.MWSEGS(g)); })},
        {s.Sigma181696896(two), overSegments([&](const char* g) { return v(s.ASEFLOW(g, 2)); })},
        {s.Sigma181697304(two), overSegments([&](const char* g) { return v(s.ASSFLOW(g, 2)); })},
        {s.Sigma181697944(two),
         overSegments([&](const char* g) { return v(s.ASSFRAC(g, 2)) * v(s.MWSEGS(g)); })},
        {s.Sigma181702696(two), overSegments([&](const char* g) { return v(s.DSEFLOW(g, 2)); })},
        {s.Sigma181703104(two), overSegments([&](const char* g) { return v(s.DSSFLOW(g, 2)); })},
        {s.Sigma181703744(two),
         overSegments([&](const char* g) { return v(s.DSSFRAC(g, 2)) * v(s.MWSEGS(g)); })},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        EXPECT_NE(cases[k].second, 0.0) << k;
        EXPECT_NEAR(cases[k].first, cases[k].second, 1e-13 * std::fabs(cases[k].second)) << k;
    }
}

} // namespace
