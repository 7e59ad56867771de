// The derived attributes of a stream behind a connected inlet: which statements each selection
// of attributes and sites gives, in which order and group, the generic checks, the analytic
// derivatives against their closed forms, the sum members against their definitions, and an
// inlet without segment flow.
#include "polymer_stream_fixture.h"

#include "streams/polymer/polymer_groups.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A model that states only the derived attributes of a connected inlet, as the stream's 82nd
// group and under the stream's numbers, so that they are evaluated apart from the stream's other
// statements.
class RK_POLYMERDERIVEDINLETHARNESS : public RK_GENERICMODEL {
public:
    // Not owned. It must point to a stream whose sets are already assigned before the equations
    // are built, since Equations dereferences it and branches on its sites.
    RK_POLYMERSTREAM* stream = nullptr;
    TOLVANE_TYPE(RK_POLYMERDERIVEDINLETHARNESS, RK_GENERICMODEL,
                 "Model POLYMERDERIVEDINLETHARNESS\t2006.5", Equations);
};

// States the derived attributes at the place they have in the full stream: group 82, statements
// from 254 on. The numbers come from counting, so the empty groups and the inactive statements
// exist to advance the counters.
void RK_POLYMERDERIVEDINLETHARNESS::Equations(tolvane::Model& m) {
    RK_POLYMERSTREAM& s = *stream;
    for (int group = 1; group < 82; ++group) m.group([] {});
    m.group([&] {
        // A false condition adds no rows, yet the 253 statements inside take the numbers 1 to 253,
        // so the first derived statement becomes RK_Eqn254. T equated to itself is just a
        // placeholder.
        m.when(false, [&] {
            for (int statement = 1; statement < 254; ++statement) m.eq(s.T, s.T);
        });
        // A stream without sites states the composite form, numbered 254 to 272, and one with
        // sites the site form, numbered 273 to 308. Both branches belong to the one conditional,
        // so the site statements keep their numbers although the composite ones are inactive.
        m.when(
            s.SITES.Size() == 0, [&] { tolvane::polymer::DerivedCompositeFromInlet(s, m); },
            [&] { tolvane::polymer::DerivedSiteFromInlet(s, m); });
    });
}

TOLVANE_DEFINE(RK_POLYMERDERIVEDINLETHARNESS);

namespace {

using namespace polymertest;

using PolymerDerivedInletEntries = std::vector<std::pair<RK_VarParam*, double>>;

// One configuration: the polymer attributes selected, two catalyst sites or none with the
// catalyst attributes selected, the derived-attributes switch and the inlet's connection.
struct PolymerDerivedInletOptions {
    // The cases below fill this structure by position, attributes first, then sites, catalyst,
    // switch, connection and segments, so the order of the fields is part of their meaning and a
    // new field belongs at the end.
    std::vector<std::string> attributes;
    bool sites = false;
    std::vector<std::string> catalyst = {};
    const char* derived = "Yes";
    bool connected = true;
    // The closed forms address STY and BD by name and hold just for this default. An empty list is
    // used to see which rows survive without segments.
    std::vector<std::string> segments = {"STY", "BD"};
};

// These are attribute names as used for selection and as keys, so the cis isomer is written
// CIS-FLOW here although the matching members have an underscore.
const std::vector<std::string> kPolymerDerivedInletComposite = {
    "ZMOM",  "SFLOW",    "SMOM",    "TMOM",     "LCB",      "SCB",     "LSFLOW", "LEFLOW",
    "LSMOM", "FRAGFLOW", "HTHFLOW", "CIS-FLOW", "TRANSFLO", "TDBFLOW", "XFLOW"};
const std::vector<std::string> kPolymerDerivedInletSite = {
    "SZMOM",   "SSFLOW", "SSMOM",   "STMOM",   "SLCB",   "SSCB",    "SATFLOW", "LSSFLOW",
    "LSEFLOW", "LSSMOM", "ASSFLOW", "ASEFLOW", "ASSMOM", "DSSFLOW", "DSEFLOW", "DSSMOM"};
const std::vector<std::string> kPolymerDerivedInletCatalyst = {"CPSFLOW", "CDSFLOW", "CVSFLOW",
                                                               "CISFLOW"};

double PolymerDerivedInletValue(RK_VarParam& x) {
    return *x.RealCell();
}

// A polystyrene stream of two segments in the configuration, at a state where every operand has
// a value of its own, with its equations built as the host builds them: the whole stream's, or
// those of its derived attributes alone (the harness), which no other statement can disturb.
struct PolymerDerivedInletStream {
    // The order matters: selections and connection first, since they decide which rows exist, then
    // the build, then the operand values of the model built.
    explicit PolymerDerivedInletStream(const PolymerDerivedInletOptions& o, bool whole = false) {
        t.Polymer(o.attributes);
        t.Option("Segments", o.segments);
        if (o.sites) {
            t.Option("Catalyst", {"TICL4"});
            // The option is a count given as text: 2 makes the sites 1 and 2 that the closed forms
            // use as keys.
            t.Option("SITES", {"2"});
            t.Option("CATA-ATT", o.catalyst);
        }
        UserGlobal(*s().POLYMERSTREAMATTS, o.derived);
        s().IN_F.SetConnected(o.connected);
        if (whole) {
            base = BuildEquations(t);
        } else {
            // Assigns the stream without building its own equations, so that the harness alone
            // contributes rows. A constructor cannot hold a fatal assertion, hence EXPECT.
            EXPECT_EQ(t.Assign(), 0);
            h.stream = &s();
            // The last group is a static that building moves on, so it is read before Build.
            // Subtracting it later turns a running group number into one counted from this model:
            // with 100 groups before, row group 182 becomes 82.
            base = RK_ModelType::m_stLastGroup;
            support::Build(h);
        }
        built = whole ? static_cast<RK_ModelType*>(&s()) : &h;
        SpreadOperands(*built);
    }
    RK_POLYMERSTREAM& s() { return t.s(); }

    // The statement number of every row from RK_Eqn254 to RK_Eqn308, in row order.
    std::vector<int> Statements() {
        // The range 254 to 308 covers both branches, composite and site. With the whole stream
        // built it filters out the other statements, so stream and harness can share one
        // expectation.
        std::vector<int> numbers;
        for (const zeb::RowRecord& row : built->Book().rows) {
            const int n = EquationNumber(row.name);
            if (n >= 254 && n <= 308) numbers.push_back(n);
        }
        return numbers;
    }
    // The groups of those rows, counted from the first of the equations built.
    std::vector<int> Groups() {
        std::vector<int> groups;
        for (const zeb::RowRecord& row : built->Book().rows) {
            const int n = EquationNumber(row.name);
            if (n >= 254 && n <= 308) groups.push_back(row.group - base);
        }
        return groups;
    }
    // The row of the `element`-th row named `name`.
    int Row(const std::string& name, int element) {
        // The element is counted from zero among the rows of that name. The decrement sits behind
        // the name test, so rows of other names do not use it up: for element 1 the first match
        // brings it to 0 and the second match is returned.
        const auto& rows = built->Book().rows;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].name == name && element-- == 0) return static_cast<int>(r);
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    // The derivatives the Jacobian writes for a row, with their operands, in pattern order.
    PolymerDerivedInletEntries Entries(int row) {
        // The Jacobian is written for the whole model, parallel to the pattern's entries, and then
        // reduced to the row wanted. An operand that occurs twice in a row keeps two separate
        // entries.
        const auto& entries = built->Book().entries;
        std::vector<double> values(entries.size());
        EXPECT_GE(built->Jacobian(values.data(), 0, 0), 0);
        PolymerDerivedInletEntries written;
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e].row == row) written.emplace_back(entries[e].operand, values[e]);
        return written;
    }

    // Declared before the harness, so destroyed after it: the harness holds a pointer into this
    // stream.
    PolymerStream t;
    RK_POLYMERDERIVEDINLETHARNESS h;
    // Points at a member of this object, the stream in t or h itself. A copy would still point
    // into the old object, so pass it by reference, as PolymerDerivedInletExpectEntries does.
    RK_ModelType* built = nullptr;
    int base = 0;
};

// A run of n rows of the statement `number`.
std::vector<int> PolymerDerivedInletRows(std::vector<int> numbers, int number, int n = 2) {
    // The list is taken by value, so calls can be nested to append one run after another. Two is
    // the default because both the segments and the sites come in twos here.
    numbers.insert(numbers.end(), n, number);
    return numbers;
}

struct PolymerDerivedInletStatementsCase {
    const char* name;
    PolymerDerivedInletOptions options;
    std::function<std::vector<int>()> statements;
};

// Repeats the rows for site 1 as a block for site 2, since the loop over the sites encloses the
// per-site statements: all of 273 to 296 for one site, then again for the other.
std::vector<int> PolymerDerivedInletSiteRows(const std::vector<int>& perSite) {
    std::vector<int> rows = perSite;
    rows.insert(rows.end(), perSite.begin(), perSite.end());
    return rows;
}

const PolymerDerivedInletStatementsCase kPolymerDerivedInletStatementCases[] = {
    {"the needed attributes alone",
     {{"ZMOM", "SFLOW"}},
     [] {
         return std::vector<int>{254, 254, 255, 256};
     }},
    {"every composite attribute",
     {kPolymerDerivedInletComposite},
     [] {
         // Ten rows here, then 263 and 264 twice, 265 to 267 once and 268 to 272 twice, one row
         // per segment where a number repeats: 10 + 4 + 3 + 10 = 27. Each run is completed before
         // the next number starts.
         std::vector<int> r = {254, 254, 255, 256, 257, 258, 259, 260, 261, 262};
         r = PolymerDerivedInletRows(PolymerDerivedInletRows(r, 263), 264);
         r.insert(r.end(), {265, 266, 267});
         for (int n : {268, 269, 270, 271, 272}) r = PolymerDerivedInletRows(r, n);
         return r;
     }},
    {"live segments without their ends, the cross links without the isomers",
     {{"ZMOM", "SFLOW", "LSFLOW", "LSMOM", "XFLOW", "CIS-FLOW"}},
     [] { return std::vector<int>{254, 254, 255, 256, 265, 268, 268, 272, 272}; }},
    {"sites with the needed attributes alone",
     {{"SZMOM", "SSFLOW"}, true},
     [] {
         return PolymerDerivedInletSiteRows({273, 274, 275, 275, 296});
     }},
    {"sites with every attribute",
     {kPolymerDerivedInletSite, true, kPolymerDerivedInletCatalyst},
     [] {
         // The 24 numbers 273 to 296 with seven of them doubled over the segments make 31 rows per
         // site and 62 for both.
         std::vector<int> site = {273, 274, 275, 275, 276, 277, 278, 279, 280, 281, 282,
                                  283, 283, 284, 284, 285, 286, 287, 288, 288, 289, 289,
                                  290, 291, 292, 293, 293, 294, 294, 295, 296};
         std::vector<int> r = PolymerDerivedInletSiteRows(site);
         // Here the segment loop is the outer one: 297 to 300 for STY, then the same four for BD,
         // unlike the composite rows where each number finishes its run first.
         for (int segment = 0; segment < 2; ++segment) r.insert(r.end(), {297, 298, 299, 300});
         // 307 and 308 are the catalyst attributes held per site and have two rows; 301 to 306
         // have one. With the blocks above the total is 62 + 8 + 10 = 80.
         r.insert(r.end(), {301, 302, 303, 304, 305, 306, 307, 307, 308, 308});
         return r;
     }},
    {"sites with halves of pairs and one catalyst attribute",
     {{"SZMOM", "SSFLOW", "ASSFLOW", "ASSMOM", "LSSFLOW", "DSEFLOW"}, true, {"CVSFLOW"}},
     [] {
         // Some averages need two attributes. ASSFLOW with ASSMOM is enough for 290, but ASSFLOW
         // without ASEFLOW gives no 286 to 289, and neither LSSFLOW nor DSEFLOW alone adds a row.
         std::vector<int> r = PolymerDerivedInletSiteRows({273, 274, 275, 275, 290, 296});
         return PolymerDerivedInletRows(r, 307);
     }},
    {"no segments",
     {{"ZMOM", "SFLOW", "LSFLOW", "LEFLOW", "XFLOW"}, false, {}, "Yes", true, {}},
     [] {
         // The rows per segment, 254, 263, 264 and 272, vanish with the segments, while the single
         // rows stay, with sums over no terms.
         return std::vector<int>{255, 256, 261, 262};
     }},
    {"sites without segments",
     {{"SZMOM", "SSFLOW", "LSSFLOW", "LSEFLOW"}, true, {}, "Yes", true, {}},
     [] {
         std::vector<int> r = PolymerDerivedInletSiteRows({273, 274, 281, 282, 296});
         r.insert(r.end(), {301, 302, 303, 304});
         return r;
     }},
    {"derived attributes off",
     {kPolymerDerivedInletComposite, false, {}, "No"},
     [] { return std::vector<int>{}; }},
    {"a free inlet",
     {kPolymerDerivedInletSite, true, kPolymerDerivedInletCatalyst, "Yes", false},
     [] { return std::vector<int>{}; }},
};

// The derived attributes stated alone: the rows of each selection, all in group 82, and the
// generic checks over them.
TEST(PolymerDerivedInlet, StatementsRowsAndGroupFollowTheSelection) {
    for (const PolymerDerivedInletStatementsCase& c : kPolymerDerivedInletStatementCases) {
        // The harness states the rows without looking at the switch or the connection, so the two
        // cases that expect no rows make sense just for the whole stream and are left out here.
        if (!c.options.connected || std::strcmp(c.options.derived, "Yes") != 0) continue;
        SCOPED_TRACE(c.name);
        PolymerDerivedInletStream f(c.options);
        const std::vector<int> statements = f.Statements();
        EXPECT_EQ(statements, c.statements());
        EXPECT_EQ(f.Groups(), std::vector<int>(statements.size(), 82));
        support::CheckEquations(f.h);
    }
}

// The whole stream holds the same rows in the same group, and none where the derived attributes
// are off or the inlet is free.
TEST(PolymerDerivedInlet, WholeStreamHoldsTheSelectedStatements) {
    for (const PolymerDerivedInletStatementsCase& c : kPolymerDerivedInletStatementCases) {
        SCOPED_TRACE(c.name);
        PolymerDerivedInletStream f(c.options, true);
        const std::vector<int> statements = f.Statements();
        EXPECT_EQ(statements, c.statements());
        EXPECT_EQ(f.Groups(), std::vector<int>(statements.size(), 82));
    }
}

// ---- Closed forms ----

// k_y * Y - (((k * N) / (EPS + D)) * a) / b, the scales a and b left out where null: the
// entries of Y, of each term of N, of EPS, of each term of D, of a and of b.
PolymerDerivedInletEntries PolymerDerivedInletRatio(RK_POLYMERSTREAM& s, RK_VarParam& y, double ky,
                                                    double k, const std::vector<RK_VarParam*>& n,
                                                    const std::vector<RK_VarParam*>& d,
                                                    RK_VarParam* a = nullptr,
                                                    RK_VarParam* b = nullptr) {
    const auto total = [](const std::vector<RK_VarParam*>& terms) {
        double sum = 0.0;
        for (RK_VarParam* term : terms) sum += PolymerDerivedInletValue(*term);
        return sum;
    };
    const double N = total(n);
    const double q = PolymerDerivedInletValue(s.EPS) + total(d);
    const double A = a ? PolymerDerivedInletValue(*a) : 1.0;
    const double B = b ? PolymerDerivedInletValue(*b) : 1.0;
    // The entries are listed in the order in which the row names its operands; the comparison goes
    // by position, so this order has to be kept. With k = 1, N = 2, q = 4 and no scales, a term of
    // N gives -0.25 and EPS gives 2 / 16 = 0.125.
    PolymerDerivedInletEntries e = {{&y, ky}};
    for (RK_VarParam* term : n) e.emplace_back(term, -(k / q) * (A / B));
    e.emplace_back(&s.EPS, k * N * A / (B * q * q));
    // An operand in both N and D gets an entry here besides the one from N; the two are not added
    // together.
    for (RK_VarParam* term : d) e.emplace_back(term, k * N * A / (B * q * q));
    if (a) e.emplace_back(a, -(k * N / q) / B);
    if (b) e.emplace_back(b, (k * N / q) * A / (B * B));
    return e;
}

// The elements of `array` at `attribute` over the segments, or over the sites.
std::vector<RK_VarParam*> PolymerDerivedInletSegments(RK_POLYMERSTREAM& s, const char* attribute) {
    return {&s.IN_F.POLSEG("STY", attribute), &s.IN_F.POLSEG("BD", attribute)};
}
std::vector<RK_VarParam*> PolymerDerivedInletSiteSegments(RK_POLYMERSTREAM& s,
                                                          const char* attribute, int site) {
    return {&s.IN_F.POLSITESEG("STY", site, attribute), &s.IN_F.POLSITESEG("BD", site, attribute)};
}
std::vector<RK_VarParam*> PolymerDerivedInletPairs(RK_POLYMERSTREAM& s, const char* attribute) {
    std::vector<RK_VarParam*> pairs;
    for (const char* segment : {"STY", "BD"})
        for (int site : {1, 2}) pairs.push_back(&s.IN_F.POLSITESEG(segment, site, attribute));
    return pairs;
}
RK_VarParam* PolymerDerivedInletScale(RK_POLYMERSTREAM& s, const char* attribute) {
    return &s.POLSCALES(attribute);
}

// Y - Σ_j (+1) X_j: the entries of a sum row.
PolymerDerivedInletEntries PolymerDerivedInletTotal(RK_VarParam& y,
                                                    const std::vector<RK_VarParam*>& terms) {
    PolymerDerivedInletEntries e = {{&y, 1.0}};
    for (RK_VarParam* term : terms) e.emplace_back(term, -1.0);
    return e;
}

// Y - Σ_j MWSEGS(j) * F_j over the two segments.
PolymerDerivedInletEntries PolymerDerivedInletWeight(RK_POLYMERSTREAM& s, RK_VarParam& y,
                                                     RK_VarParam& sty, RK_VarParam& bd) {
    // Each product gives two entries, that of MWSEGS first, and each holds the negated value of
    // the other factor. With MWSEGS = 3 and a fraction of 0.5 they are -0.5 and -3.
    return {{&y, 1.0},
            {&s.MWSEGS("STY"), -PolymerDerivedInletValue(sty)},
            {&sty, -PolymerDerivedInletValue(s.MWSEGS("STY"))},
            {&s.MWSEGS("BD"), -PolymerDerivedInletValue(bd)},
            {&bd, -PolymerDerivedInletValue(s.MWSEGS("BD"))}};
}

// attribute - (fraction * MAX_SITES) / POLSCALES(name).
PolymerDerivedInletEntries PolymerDerivedInletCatalyst(RK_POLYMERSTREAM& s, RK_VarParam& attribute,
                                                       RK_VarParam& fraction, const char* name) {
    // For a fraction of 2, MAX_SITES of 3 and a scale of 4 the entries are 1, -3/4, -2/4 and 6/16
    // = 0.375. The last is positive because a larger scale lowers the subtracted quotient.
    const double x = PolymerDerivedInletValue(fraction);
    const double max = PolymerDerivedInletValue(s.MAX_SITES);
    const double c = PolymerDerivedInletValue(s.POLSCALES(name));
    return {{&attribute, 1.0},
            {&fraction, -max / c},
            {&s.MAX_SITES, -x / c},
            {&s.POLSCALES(name), x * max / (c * c)}};
}

// IN_F.POLSEG(j, A) - ((F(j) * base) * POLSCALES("SFLOW")) / POLSCALES(A), base one term or
// a sum.
PolymerDerivedInletEntries PolymerDerivedInletFractionFlow(RK_POLYMERSTREAM& s, const char* segment,
                                                           const char* attribute,
                                                           RK_VarParam& fraction,
                                                           const std::vector<RK_VarParam*>& base) {
    // The base is the plain sum of its terms, without EPS, as it multiplies rather than divides.
    // With f = 2, b = 3, p = 4 and c = 8 the entries after the first are -1.5, -1 per base term,
    // -0.75 and 0.375.
    double b = 0.0;
    for (RK_VarParam* term : base) b += PolymerDerivedInletValue(*term);
    const double f = PolymerDerivedInletValue(fraction);
    const double p = PolymerDerivedInletValue(s.POLSCALES("SFLOW"));
    const double c = PolymerDerivedInletValue(s.POLSCALES(attribute));
    PolymerDerivedInletEntries e = {{&s.IN_F.POLSEG(segment, attribute), 1.0},
                                    {&fraction, -b * p / c}};
    for (RK_VarParam* term : base) e.emplace_back(term, -f * p / c);
    e.emplace_back(&s.POLSCALES("SFLOW"), -f * b / c);
    e.emplace_back(&s.POLSCALES(attribute), f * b * p / (c * c));
    return e;
}

struct PolymerDerivedInletEntriesCase {
    const char* row;
    // Counted from zero among the rows of that name. For a statement over segments within sites, 0
    // and 1 are STY and BD at site 1, 2 and 3 the same at site 2.
    int element;
    std::function<PolymerDerivedInletEntries(RK_POLYMERSTREAM&)> expected;
};

const PolymerDerivedInletEntriesCase kPolymerDerivedInletCompositeEntries[] = {
    {"RK_Eqn254", 1,
     [](RK_POLYMERSTREAM& s) {
         // The BD flow is both the numerator and a term of the denominator, so the row has five
         // entries: SFRAC, the flow, EPS and the two flows of the sum. No scale is needed, as both
         // parts carry that of SFLOW.
         return PolymerDerivedInletRatio(s, s.SFRAC("BD"), 1.0, 1.0,
                                         {&s.IN_F.POLSEG("BD", "SFLOW")},
                                         PolymerDerivedInletSegments(s, "SFLOW"));
     }},
    {"RK_Eqn255", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletWeight(s, s.MWSEG, s.SFRAC("STY"), s.SFRAC("BD"));
     }},
    {"RK_Eqn256", 0,
     [](RK_POLYMERSTREAM& s) {
         // The factor 0.001 stands on both sides, so it scales the row without changing DPN, which
         // is total segment flow over ZMOM in unscaled units.
         return PolymerDerivedInletRatio(
             s, s.DPN, 0.001, 0.001, PolymerDerivedInletSegments(s, "SFLOW"),
             {&s.IN_F.POLSCALAR("ZMOM")}, PolymerDerivedInletScale(s, "SFLOW"),
             PolymerDerivedInletScale(s, "ZMOM"));
     }},
    {"RK_Eqn257", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.DPW, 0.001, 0.001, {&s.IN_F.POLSCALAR("SMOM")},
                                         PolymerDerivedInletSegments(s, "SFLOW"),
                                         PolymerDerivedInletScale(s, "SMOM"),
                                         PolymerDerivedInletScale(s, "SFLOW"));
     }},
    {"RK_Eqn258", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(
             s, s.DPZ, 0.001, 0.001, {&s.IN_F.POLSCALAR("TMOM")}, {&s.IN_F.POLSCALAR("SMOM")},
             PolymerDerivedInletScale(s, "TMOM"), PolymerDerivedInletScale(s, "SMOM"));
     }},
    {"RK_Eqn260", 0,
     [](RK_POLYMERSTREAM& s) {
         // Here 1000 is on the right side alone, so FSCB counts branches per thousand segments: 2
         // branches to 500 segments give 4.
         return PolymerDerivedInletRatio(s, s.FSCB, 1.0, 1000.0, {&s.IN_F.POLSCALAR("SCB")},
                                         PolymerDerivedInletSegments(s, "SFLOW"),
                                         PolymerDerivedInletScale(s, "SCB"),
                                         PolymerDerivedInletScale(s, "SFLOW"));
     }},
    {"RK_Eqn261", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(
             s, s.LDPN, 0.001, 0.001, PolymerDerivedInletSegments(s, "LSFLOW"),
             PolymerDerivedInletSegments(s, "LEFLOW"), PolymerDerivedInletScale(s, "LSFLOW"),
             PolymerDerivedInletScale(s, "LEFLOW"));
     }},
    {"RK_Eqn262", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(
             s, s.LPFRAC, 1.0, 1.0, PolymerDerivedInletSegments(s, "LEFLOW"),
             {&s.IN_F.POLSCALAR("ZMOM")}, PolymerDerivedInletScale(s, "LEFLOW"),
             PolymerDerivedInletScale(s, "ZMOM"));
     }},
    {"RK_Eqn264", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.LEFRAC("STY"), 1.0, 1.0,
                                         {&s.IN_F.POLSEG("STY", "LEFLOW")},
                                         PolymerDerivedInletSegments(s, "LEFLOW"));
     }},
    {"RK_Eqn265", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.LDPW, 0.001, 0.001, {&s.IN_F.POLSCALAR("LSMOM")},
                                         PolymerDerivedInletSegments(s, "LSFLOW"),
                                         PolymerDerivedInletScale(s, "LSMOM"),
                                         PolymerDerivedInletScale(s, "LSFLOW"));
     }},
    {"RK_Eqn266", 0,
     [](RK_POLYMERSTREAM& s) {
         const double f = PolymerDerivedInletValue(s.FRAGFLOW);
         const double c = PolymerDerivedInletValue(s.POLSCALES("FRAGFLOW"));
         return PolymerDerivedInletEntries{{&s.IN_F.POLSCALAR("FRAGFLOW"), 1.0},
                                           {&s.FRAGFLOW, -1.0 / c},
                                           {&s.POLSCALES("FRAGFLOW"), f / (c * c)}};
     }},
    {"RK_Eqn267", 0,
     [](RK_POLYMERSTREAM& s) {
         const auto v = PolymerDerivedInletValue;
         const double total = v(s.IN_F.POLSEG("STY", "SFLOW")) + v(s.IN_F.POLSEG("BD", "SFLOW"));
         const double x = v(s.HTHFRAC);
         const double ps = v(s.POLSCALES("SFLOW"));
         const double pz = v(s.POLSCALES("ZMOM"));
         const double zmom = v(s.IN_F.POLSCALAR("ZMOM"));
         const double h = v(s.POLSCALES("HTHFLOW"));
         // The head-to-head flow is a fraction of the segment flow minus ZMOM. Both are brought to
         // unscaled units before the subtraction because their scales differ: a total of 5 with
         // scale 2 and a ZMOM of 3 with scale 1 give 7, and a fraction of 0.5 with an HTHFLOW
         // scale of 2 then gives 1.75.
         const double g = total * ps - zmom * pz;
         return PolymerDerivedInletEntries{{&s.IN_F.POLSCALAR("HTHFLOW"), 1.0},
                                           {&s.HTHFRAC, -g / h},
                                           {&s.IN_F.POLSEG("STY", "SFLOW"), -x * ps / h},
                                           {&s.IN_F.POLSEG("BD", "SFLOW"), -x * ps / h},
                                           {&s.POLSCALES("SFLOW"), -x * total / h},
                                           {&s.IN_F.POLSCALAR("ZMOM"), x * pz / h},
                                           {&s.POLSCALES("ZMOM"), x * zmom / h},
                                           {&s.POLSCALES("HTHFLOW"), x * g / (h * h)}};
     }},
    {"RK_Eqn268", 1,
     [](RK_POLYMERSTREAM& s) {
         // The cis flow is a fraction of the segment's own flow; compare 270, whose base is the
         // total over the segments.
         return PolymerDerivedInletFractionFlow(s, "BD", "CIS-FLOW", s.CIS_FRAC("BD"),
                                                {&s.IN_F.POLSEG("BD", "SFLOW")});
     }},
    {"RK_Eqn270", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletFractionFlow(s, "STY", "TDBFLOW", s.TDBFRAC("STY"),
                                                PolymerDerivedInletSegments(s, "SFLOW"));
     }},
    {"RK_Eqn271", 1,
     [](RK_POLYMERSTREAM& s) {
         const auto v = PolymerDerivedInletValue;
         // A positive EPS guards the division by the segment's own flow, so a segment absent from
         // the inlet still gives a finite term. With x = 2, r = 4 and p = 0.5 the entries of
         // XDENSITY, EPS and the scale are 0.5, -0.25 and -2.
         const double r = v(s.EPS) + v(s.IN_F.POLSEG("BD", "SFLOW"));
         const double p = v(s.POLSCALES("SFLOW"));
         const double x = v(s.XDENSITY("BD"));
         return PolymerDerivedInletEntries{{&s.VINYLFRA("BD"), 1.0},
                                           {&s.CIS_FRAC("BD"), 1.0},
                                           {&s.TRANSFRA("BD"), 1.0},
                                           {&s.XDENSITY("BD"), (1.0 / r) * (1.0 / p)},
                                           {&s.EPS, -(x / (r * r)) * (1.0 / p)},
                                           {&s.IN_F.POLSEG("BD", "SFLOW"), -(x / (r * r)) / p},
                                           {&s.POLSCALES("SFLOW"), -(x / r) / (p * p)}};
     }},
    {"RK_Eqn272", 0,
     [](RK_POLYMERSTREAM& s) {
         const double x = PolymerDerivedInletValue(s.XDENSITY("STY"));
         const double c = PolymerDerivedInletValue(s.POLSCALES("XFLOW"));
         return PolymerDerivedInletEntries{{&s.IN_F.POLSEG("STY", "XFLOW"), 1.0},
                                           {&s.XDENSITY("STY"), -1.0 / c},
                                           {&s.POLSCALES("XFLOW"), x / (c * c)}};
     }},
};

const PolymerDerivedInletEntriesCase kPolymerDerivedInletSiteEntries[] = {
    {"RK_Eqn273", 1,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(
             s, s.SDPN(2), 0.001, 0.001, PolymerDerivedInletSiteSegments(s, "SSFLOW", 2),
             {&s.IN_F.POLSITE(2, "SZMOM")}, PolymerDerivedInletScale(s, "SSFLOW"),
             PolymerDerivedInletScale(s, "SZMOM"));
     }},
    {"RK_Eqn274", 0,
     [](RK_POLYMERSTREAM& s) {
         // The denominator runs over both sites, so the flows of site 1 occur in both parts: 1 + 2
         // + 1 + 4 = 8 entries.
         return PolymerDerivedInletRatio(s, s.SPFRAC(1), 1.0, 1.0,
                                         PolymerDerivedInletSiteSegments(s, "SSFLOW", 1),
                                         PolymerDerivedInletPairs(s, "SSFLOW"));
     }},
    {"RK_Eqn275", 3,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.SSFRAC("BD", 2), 1.0, 1.0,
                                         {&s.IN_F.POLSITESEG("BD", 2, "SSFLOW")},
                                         PolymerDerivedInletSiteSegments(s, "SSFLOW", 2));
     }},
    {"RK_Eqn278", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.SFLCB(1), 1.0, 1000.0, {&s.IN_F.POLSITE(1, "SLCB")},
                                         PolymerDerivedInletSiteSegments(s, "SSFLOW", 1),
                                         PolymerDerivedInletScale(s, "SLCB"),
                                         PolymerDerivedInletScale(s, "SSFLOW"));
     }},
    {"RK_Eqn280", 1,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.SATFRAC(2), 1.0, 1.0, {&s.IN_F.POLSITE(2, "SATFLOW")},
                                         PolymerDerivedInletSiteSegments(s, "SSFLOW", 2),
                                         PolymerDerivedInletScale(s, "SATFLOW"),
                                         PolymerDerivedInletScale(s, "SSFLOW"));
     }},
    {"RK_Eqn282", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(
             s, s.LSPFRAC(1), 1.0, 1.0, PolymerDerivedInletSiteSegments(s, "LSEFLOW", 1),
             {&s.IN_F.POLSITE(1, "SZMOM")}, PolymerDerivedInletScale(s, "LSEFLOW"),
             PolymerDerivedInletScale(s, "SZMOM"));
     }},
    {"RK_Eqn284", 2,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.LSEFRAC("STY", 2), 1.0, 1.0,
                                         {&s.IN_F.POLSITESEG("STY", 2, "LSEFLOW")},
                                         PolymerDerivedInletSiteSegments(s, "LSEFLOW", 2));
     }},
    {"RK_Eqn286", 0,
     [](RK_POLYMERSTREAM& s) {
         // The left factor is 0.001 and the right one almost 1, so ASDPN is about 1000 times the
         // ratio of the flows. No POLSCALES operand takes part in the row, and the last digit of
         // the constant is checked by the bit patterns below.
         return PolymerDerivedInletRatio(s, s.ASDPN(1), 0.001, 0.9999999999999999,
                                         PolymerDerivedInletSiteSegments(s, "ASSFLOW", 1),
                                         PolymerDerivedInletSiteSegments(s, "ASEFLOW", 1));
     }},
    {"RK_Eqn287", 1,
     [](RK_POLYMERSTREAM& s) {
         // The written digits name the double next above 1e-6. The tolerance of this comparison
         // could not tell it from 1e-6; that takes the test of the exact bits.
         return PolymerDerivedInletRatio(s, s.ASPFRAC(2), 1.0, 1.0000000000000002e-06,
                                         PolymerDerivedInletSiteSegments(s, "ASEFLOW", 2),
                                         {&s.IN_F.POLSITE(2, "SZMOM")});
     }},
    {"RK_Eqn290", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.ASDPW(1), 0.001, 1.0, {&s.IN_F.POLSITE(1, "ASSMOM")},
                                         PolymerDerivedInletSiteSegments(s, "ASSFLOW", 1));
     }},
    {"RK_Eqn293", 1,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.DSSFRAC("BD", 1), 1.0, 1.0,
                                         {&s.IN_F.POLSITESEG("BD", 1, "DSSFLOW")},
                                         PolymerDerivedInletSiteSegments(s, "DSSFLOW", 1));
     }},
    {"RK_Eqn295", 1,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(s, s.DSDPW(2), 0.001, 1.0, {&s.IN_F.POLSITE(2, "DSSMOM")},
                                         PolymerDerivedInletSiteSegments(s, "DSSFLOW", 2));
     }},
    {"RK_Eqn296", 1,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletWeight(s, s.SMWSEG(2), s.SSFRAC("STY", 2), s.SSFRAC("BD", 2));
     }},
    {"RK_Eqn297", 1,
     [](RK_POLYMERSTREAM& s) {
         // The composite value is the sum over sites of the stream's own LSEFLOW members, not of
         // the inlet's attributes, so the entries are plain ones and minus ones.
         return PolymerDerivedInletTotal(s.LEFLOW("BD"),
                                         {&s.LSEFLOW("BD", 1), &s.LSEFLOW("BD", 2)});
     }},
    {"RK_Eqn299", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(
             s, s.LSFRAC("STY"), 1.0, 1.0,
             {&s.IN_F.POLSITESEG("STY", 1, "LSSFLOW"), &s.IN_F.POLSITESEG("STY", 2, "LSSFLOW")},
             PolymerDerivedInletPairs(s, "LSSFLOW"));
     }},
    {"RK_Eqn301", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletTotal(s.LZMOM, {&s.LEFLOW("STY"), &s.LEFLOW("BD")});
     }},
    {"RK_Eqn303", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletRatio(
             s, s.LDPN, 0.001, 0.001, PolymerDerivedInletPairs(s, "LSSFLOW"),
             PolymerDerivedInletPairs(s, "LSEFLOW"), PolymerDerivedInletScale(s, "LSSFLOW"),
             PolymerDerivedInletScale(s, "LSEFLOW"));
     }},
    {"RK_Eqn304", 0,
     [](RK_POLYMERSTREAM& s) {
         // With sites there is no composite ZMOM in the row: its place is taken by SZMOM summed
         // over the sites, guarded by EPS like the other denominators.
         return PolymerDerivedInletRatio(
             s, s.LPFRAC, 1.0, 1.0, PolymerDerivedInletPairs(s, "LSEFLOW"),
             {&s.IN_F.POLSITE(1, "SZMOM"), &s.IN_F.POLSITE(2, "SZMOM")},
             PolymerDerivedInletScale(s, "LSEFLOW"), PolymerDerivedInletScale(s, "SZMOM"));
     }},
    {"RK_Eqn306", 0,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletCatalyst(s, s.IN_F.CATSCALAR("CDSFLOW"), s.CDSFRAC, "CDSFLOW");
     }},
    {"RK_Eqn307", 1,
     [](RK_POLYMERSTREAM& s) {
         return PolymerDerivedInletCatalyst(s, s.IN_F.CATSITE(2, "CVSFLOW"), s.CVSFRAC(2),
                                            "CVSFLOW");
     }},
};

void PolymerDerivedInletExpectEntries(PolymerDerivedInletStream& f,
                                      const PolymerDerivedInletEntriesCase& c) {
    SCOPED_TRACE(std::string(c.row) + " element " + std::to_string(c.element));
    const PolymerDerivedInletEntries written = f.Entries(f.Row(c.row, c.element));
    const PolymerDerivedInletEntries expected = c.expected(f.s());
    ASSERT_EQ(written.size(), expected.size());
    for (size_t e = 0; e < expected.size(); ++e) {
        SCOPED_TRACE("entry " + std::to_string(e));
        // Operands are compared by address, so two variables that happen to hold equal values are
        // still told apart.
        EXPECT_EQ(written[e].first, expected[e].first);
        // The tolerance is relative: an expected -0.25 allows a difference of 2.5e-14, enough for
        // a different order of the multiplications.
        EXPECT_NEAR(written[e].second, expected[e].second, 1e-13 * std::abs(expected[e].second));
    }
}

TEST(PolymerDerivedInlet, CompositeDerivativesEqualTheirClosedForms) {
    PolymerDerivedInletStream f({kPolymerDerivedInletComposite});
    for (const PolymerDerivedInletEntriesCase& c : kPolymerDerivedInletCompositeEntries)
        PolymerDerivedInletExpectEntries(f, c);
}

TEST(PolymerDerivedInlet, SiteDerivativesEqualTheirClosedForms) {
    PolymerDerivedInletStream f({kPolymerDerivedInletSite, true, kPolymerDerivedInletCatalyst});
    for (const PolymerDerivedInletEntriesCase& c : kPolymerDerivedInletSiteEntries)
        PolymerDerivedInletExpectEntries(f, c);
}

// The aggregate and dissociated averages carry the constants bit for bit: the largest double
// below 1 and the double next above 1e-6.
TEST(PolymerDerivedInlet, SplitPolymerConstantsAreSubmittedExactly) {
    PolymerDerivedInletStream f({kPolymerDerivedInletSite, true});
    const std::map<std::string, unsigned long long> bits = {{"RK_Eqn286", 0x3FEFFFFFFFFFFFFFull},
                                                            {"RK_Eqn291", 0x3FEFFFFFFFFFFFFFull},
                                                            {"RK_Eqn287", 0x3EB0C6F7A0B5ED8Eull},
                                                            {"RK_Eqn292", 0x3EB0C6F7A0B5ED8Eull}};
    for (const auto& [name, pattern] : bits) {
        SCOPED_TRACE(name);
        std::vector<double> reals;
        for (const zeb::Token& token : f.built->Book().rows[f.Row(name, 0)].tokens)
            if (token.kind == zeb::Token::Kind::Real) reals.push_back(token.real);
        ASSERT_FALSE(reals.empty());
        unsigned long long submitted = 0;
        // The constant is taken as the last real in the row. Copying the bytes gives the bit
        // pattern without converting the value, and so separates neighbouring doubles.
        std::memcpy(&submitted, &reals.back(), sizeof submitted);
        EXPECT_EQ(submitted, pattern);
    }
}

// ---- Sum members ----

TEST(PolymerDerivedInlet, SumMembersEqualTheirDefinitions) {
    PolymerDerivedInletStream f({kPolymerDerivedInletSite, true});
    RK_POLYMERSTREAM& s = f.s();
    const auto total = [](const std::vector<RK_VarParam*>& terms) {
        double sum = 0.0;
        for (RK_VarParam* term : terms) sum += PolymerDerivedInletValue(*term);
        return sum;
    };
    // An iterator stands on no element until Next is called. Two steps put it on site 2 and one
    // step puts the segment on STY; the expected sums below are written for those positions.
    RK_IntegerSetIter site(s.SITES);
    ASSERT_TRUE(site.Next());
    ASSERT_TRUE(site.Next());
    RK_StringSetIter segment(s.SEGMENTS);
    ASSERT_TRUE(segment.Next());
    EXPECT_DOUBLE_EQ(s.Sigma181619376(site),
                     total(PolymerDerivedInletSiteSegments(s, "SSFLOW", 2)));
    EXPECT_DOUBLE_EQ(s.Sigma181620592(site), total(PolymerDerivedInletPairs(s, "SSFLOW")));
    // Passing the segment iterator does not restrict the sum: it stands on STY, yet the result
    // covers both segments at site 2.
    EXPECT_DOUBLE_EQ(s.Sigma181621224(site, segment),
                     total(PolymerDerivedInletSiteSegments(s, "SSFLOW", 2)));
    EXPECT_DOUBLE_EQ(
        s.Sigma181639696(site),
        PolymerDerivedInletValue(s.MWSEGS("STY")) * PolymerDerivedInletValue(s.SSFRAC("STY", 2)) +
            PolymerDerivedInletValue(s.MWSEGS("BD")) * PolymerDerivedInletValue(s.SSFRAC("BD", 2)));
    EXPECT_DOUBLE_EQ(s.Sigma181641720(segment), total({&s.IN_F.POLSITESEG("STY", 1, "LSSFLOW"),
                                                       &s.IN_F.POLSITESEG("STY", 2, "LSSFLOW")}));
    EXPECT_DOUBLE_EQ(s.Sigma181640928(segment),
                     total({&s.LSEFLOW("STY", 1), &s.LSEFLOW("STY", 2)}));
    EXPECT_DOUBLE_EQ(s.Sigma181644384(), total(PolymerDerivedInletPairs(s, "LSEFLOW")));
    EXPECT_DOUBLE_EQ(s.Sigma181645432(),
                     total({&s.IN_F.POLSITE(1, "SZMOM"), &s.IN_F.POLSITE(2, "SZMOM")}));

    PolymerDerivedInletStream composite({kPolymerDerivedInletComposite});
    RK_POLYMERSTREAM& c = composite.s();
    RK_StringSetIter first(c.SEGMENTS);
    ASSERT_TRUE(first.Next());
    EXPECT_DOUBLE_EQ(c.Sigma181600992(first), total(PolymerDerivedInletSegments(c, "SFLOW")));
    EXPECT_DOUBLE_EQ(c.Sigma181611096(first), total(PolymerDerivedInletSegments(c, "LEFLOW")));
    EXPECT_DOUBLE_EQ(
        c.Sigma181601568(),
        PolymerDerivedInletValue(c.MWSEGS("STY")) * PolymerDerivedInletValue(c.SFRAC("STY")) +
            PolymerDerivedInletValue(c.MWSEGS("BD")) * PolymerDerivedInletValue(c.SFRAC("BD")));
}

// ---- An inlet without segment flow ----

// With no segment flow at the inlet, the segment fractions are zero and finite, their rows are
// evaluated as a success, and so are their derivatives: the guard keeps the quotient from 0 / 0.
TEST(PolymerDerivedInlet, ZeroInletSegmentFlowGivesFiniteFractions) {
    PolymerDerivedInletStream f({{"ZMOM", "SFLOW"}});
    RK_POLYMERSTREAM& s = f.s();
    *s.EPS.RealCell() = 1e-10;
    // The zeros go in after construction, because spreading the operands there would overwrite
    // them.
    for (const char* segment : {"STY", "BD"}) *s.IN_F.POLSEG(segment, "SFLOW").RealCell() = 0.0;
    const auto& rows = f.h.Book().rows;
    std::vector<double> residuals(rows.size());
    ASSERT_GE(f.h.Residuals(residuals.data(), 0, 0), 0);
    std::vector<double> values(f.h.Book().entries.size());
    ASSERT_GE(f.h.Jacobian(values.data(), 0, 0), 0);
    int fractions = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].name != "RK_Eqn254") continue;
        // Rows come in segment order, so the first RK_Eqn254 is STY and the next BD; the increment
        // also counts them for the check after the loop.
        const char* segment = fractions++ == 0 ? "STY" : "BD";
        // The quotient is 0 / (1e-10 + 0) = 0, so the residual is SFRAC itself, exactly, and the
        // row is satisfied by a fraction of zero.
        EXPECT_EQ(residuals[r], PolymerDerivedInletValue(s.SFRAC(segment)));
    }
    EXPECT_EQ(fractions, 2);
    // The derivative of a fraction row by its own flow in the numerator is -1 / 1e-10 = -1e10, big
    // but finite.
    for (double v : values) EXPECT_TRUE(std::isfinite(v));
}

} // namespace
