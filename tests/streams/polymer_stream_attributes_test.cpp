// The polymer and catalyst attributes of a stream up to the derived block: which statements each
// branch of the attribute group holds (polymer or catalyst only, sites, inlet connection,
// derived attributes, distribution, attribute selections), their names and group, the ties over
// the ports' own sets, the segment molecular-weight calls, the generic checks, the analytic
// derivatives against their closed forms, the sum members, and the catalyst mass flow of two
// catalyst components.
#include "polymer_stream_fixture.h"

#include "frame/engine/status.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/polymer/polymer_attribute_terms.h"
#include "streams/polymer/polymer_groups.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A model that states the attribute statements up to the derived block as the stream's 82nd
// group, under the stream's numbers and in the stream's branches, so that they are evaluated
// apart from the stream's other statements. The segment molecular-weight calls are only counted:
// their routine answers no segment.
class RK_POLYMERATTRIBUTESHARNESS : public RK_GENERICMODEL {
public:
    // Equations dereferences this without a null check, so it must be set before the harness is
    // built. Apart does so between the assignments and the build. The harness does not own the
    // stream.
    RK_POLYMERSTREAM* stream = nullptr;
    TOLVANE_TYPE(RK_POLYMERATTRIBUTESHARNESS, RK_GENERICMODEL,
                 "Model POLYMERATTRIBUTESHARNESS\t2006.5", Equations);
};

// Runs while the harness is built. The branches are picked from the sites, the inlet connection
// and the yes/no answers as they stand at that moment, so later changes to them do not move a
// statement into another branch.
void RK_POLYMERATTRIBUTESHARNESS::Equations(tolvane::Model& m) {
    using namespace tolvane;
    RK_POLYMERSTREAM& s = *stream;
    // Opens 81 empty groups, so that the group below is the 82nd, as in the stream.
    for (int group = 1; group < 82; ++group) m.group([] {});
    m.group([&] {
        // The loop states 178 statements in a closed branch. They add no rows but use up the
        // numbers 1 to 178, so the first statement of the catalyst branch becomes RK_Eqn179. The
        // tests look rows up by these names, so a changed loop bound would shift them all.
        m.when(false, [&] {
            for (int statement = 1; statement < 179; ++statement) m.eq(s.T, s.T);
        });
        const bool sites = s.SITES.Size() > 0;
        const bool free = !Connected(s.IN_F);
        m.when(
            is(s.POLYMER_IN_STREAM, "No"),
            [&] {
                // Both the answer and a non-empty site set are needed. A catalyst without sites
                // leaves this branch without rows, whatever the answer.
                m.when(is(s.CATALYST_IN_STREAM, "Yes") && sites,
                       [&] { polymer::CatalystOnlyAttributes(s, m); });
            },
            [&] {
                polymer::AttributeTies(s, m);
                // The composite form belongs to a free inlet without sites. With sites or a
                // connected inlet the harness holds only the ties of the polymer branch.
                m.when(free && !sites, [&] {
                    // A closed branch again: the call's statement keeps its number, 204, without
                    // adding rows, so the composite attributes after it start at RK_Eqn205 as they
                    // do in the stream.
                    m.when(false, [&] { polymer::InletSegmentWeights(s, m); });
                    polymer::InletCompositeAttributes(s, m);
                });
            });
    });
}

TOLVANE_DEFINE(RK_POLYMERATTRIBUTESHARNESS);

namespace {

using namespace polymertest;

// Eight of these are scalar and seven are carried per segment: SFLOW, LSFLOW, LEFLOW, CIS-FLOW,
// TRANSFLO, TDBFLOW and XFLOW. The row counts expected below follow from that split, so a name
// added here changes them.
const std::vector<std::string> kPolymerAttributesAll = {
    "ZMOM",  "SFLOW",    "SMOM",    "TMOM",     "LCB",      "SCB",     "LSFLOW", "LEFLOW",
    "LSMOM", "FRAGFLOW", "HTHFLOW", "CIS-FLOW", "TRANSFLO", "TDBFLOW", "XFLOW"};
// CPSFLOW and CDSFLOW have one value per port, the other five one value per site. With two sites
// that gives the 2 rows of statement 179 and the 5 x 2 = 10 rows of statement 180.
const std::vector<std::string> kPolymerAttributesCatalyst = {
    "CPSFLOW", "CDSFLOW", "CVSFLOW", "CISFLOW", "P0FLOW", "PT0FLOW", "CIONFLOW"};

// One configuration. The polymer and catalyst options come from the component list; `polymer`
// and `catalyst`, when given, replace the values the assignments chose, in the letters given.
struct PolymerAttributesOptions {
    bool hasPolymer = true;
    std::vector<std::string> attributes = kPolymerAttributesAll;
    std::vector<std::string> segments = {"STY", "BD"};
    bool hasCatalyst = false;
    // Null leaves the option unset, which is how a case gets a catalyst without sites.
    const char* sites = nullptr; // the component list's number of sites
    std::vector<std::string> catalystAttributes = kPolymerAttributesCatalyst;
    std::vector<std::string> catalysts = {"TICL4"};
    bool connected = false;
    const char* derived = "No";
    const char* distribution = "Off";
    // Null keeps what the assignments chose. A value here can contradict the component list, such
    // as a polymer component with the answer "NO", which shows that the branch follows the answer.
    const char* polymer = nullptr;
    const char* catalyst = nullptr;
    // Changes to the ports' sets after the assignments.
    std::function<void(RK_POLYMERSTREAM&)> ports;
};

// A polystyrene (and catalyst) stream in the configuration; its assignments as the host makes
// them, with the configuration's changes after them.
struct PolymerAttributesStream {
    // The body reads the member o, since the parameter has been moved from. It only sets options
    // and globals; nothing is assigned or built until Whole or Apart is called.
    explicit PolymerAttributesStream(PolymerAttributesOptions options) : o(std::move(options)) {
        if (o.hasPolymer) {
            t.Option("Polymer", {"PS"});
            t.Option("Segments", o.segments);
            t.Option("POLY-ATT", o.attributes);
        }
        if (o.hasCatalyst) {
            t.Option("Catalyst", o.catalysts);
            t.Option("CATA-ATT", o.catalystAttributes);
        }
        if (o.sites) t.Option("SITES", {o.sites});
        UserGlobal(*s().POLYMERSTREAMATTS, o.derived);
        UserGlobal(*s().DISTRIBUTION, o.distribution);
        // The three points match the three rows that the distribution cases expect of statement
        // 203.
        UserGlobal(*s().NPTSMWD, 3);
        UserGlobal(*s().UPPER, 1000);
        s().IN_F.SetConnected(o.connected);
    }
    RK_POLYMERSTREAM& s() { return t.s(); }
    // The fixture's assignments come first because they choose the answers and fill the ports'
    // sets; changes made before them could be overwritten. The ports callback runs last, so it
    // edits the sets as assigned. The status returned is that of the assignments alone.
    long Assign() {
        const long status = t.Assign();
        if (o.polymer) SetOption(s().POLYMER_IN_STREAM, o.polymer);
        if (o.catalyst) SetOption(s().CATALYST_IN_STREAM, o.catalyst);
        if (o.ports) o.ports(s());
        return status;
    }

    // The whole stream's equations, set up as the host sets them up.
    void Whole() { base = BuildEquations(*this); }
    // The harness's equations, built on the assigned stream, every operand at a value of its own.
    void Apart() {
        EXPECT_GE(Assign(), 0);
        // Has to come before the build, which runs Equations and reads the stream through this
        // pointer.
        h.stream = &s();
        support::Build(h);
        // Comes after the build, which makes the operands known to the harness. With a different
        // value in each operand, a derivative taken from the wrong one shows up as a wrong number
        // instead of matching by chance.
        SpreadOperands(h);
    }

    // Whether n is one of the statements under test: RK_Eqn179 to RK_Eqn224 and RK_Eqn253.
    static bool Tested(int n) { return (n >= 179 && n <= 224) || n == 253; }
    // The statements under test of `model`, as runs {statement, rows} in row order.
    static std::vector<std::pair<int, int>> Runs(RK_ModelType& model) {
        // A new run starts whenever the statement number changes between tested rows; untested
        // rows in between are skipped and do not split a run. Rows numbered 197, 197, 198, 197
        // give {197, 2}, {198, 1}, {197, 1}, so a comparison checks the order as well as the
        // counts.
        std::vector<std::pair<int, int>> runs;
        for (const zeb::RowRecord& row : model.Book().rows) {
            const int n = EquationNumber(row.name);
            if (!Tested(n)) continue;
            if (runs.empty() || runs.back().first != n) runs.emplace_back(n, 0);
            ++runs.back().second;
        }
        return runs;
    }
    // The groups of those rows, counted from the model's first.
    static std::vector<int> Groups(RK_ModelType& model, int first) {
        // One entry per tested row, repeats included. Subtracting `first` makes the result
        // independent of where the model's groups begin.
        std::vector<int> groups;
        for (const zeb::RowRecord& row : model.Book().rows) {
            const int n = EquationNumber(row.name);
            if (Tested(n)) groups.push_back(row.group - first);
        }
        return groups;
    }

    // The row of the harness of the `element`-th row named `name`.
    int Row(const std::string& name, int element = 0) {
        // The count goes down only on rows whose name matches, because the && stops before the
        // decrement on the others. Element 1 of RK_Eqn183 is therefore the second row of that
        // name, wherever it lies in the book.
        const auto& rows = h.Book().rows;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].name == name && element-- == 0) return static_cast<int>(r);
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    // The derivatives the harness's Jacobian writes for a row, with their operands, in order.
    std::vector<std::pair<RK_VarParam*, double>> Entries(int row) {
        // The Jacobian fills one value for each entry of the book, in the same order, so the index
        // e pairs a value with its row and operand. An operand that occurs twice in a row keeps
        // two entries; nothing is summed here.
        const auto& entries = h.Book().entries;
        std::vector<double> values(entries.size());
        EXPECT_GE(h.Jacobian(values.data(), 0, 0), 0);
        std::vector<std::pair<RK_VarParam*, double>> written;
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e].row == row) written.emplace_back(entries[e].operand, values[e]);
        return written;
    }
    // The harness's residual of a row.
    double Residual(int row) {
        // The engine evaluates every row at once, so the buffer must hold them all even though one
        // value is returned.
        std::vector<double> residuals(h.Book().rows.size());
        EXPECT_GE(h.Residuals(residuals.data(), 0, 0), 0);
        return residuals[row];
    }

    // The order matters: o is filled before the constructor body reads it, and h, which points
    // into the stream held by t, is declared after t and so destroyed before it.
    PolymerAttributesOptions o;
    PolymerStream t;
    RK_POLYMERATTRIBUTESHARNESS h;
    // Set by Whole only. After Apart it is still zero, so groups should be counted from it only
    // for the whole stream.
    int base = 0;
};

constexpr auto PolymerAttributesWith = OptionsWith<PolymerAttributesOptions>;

// A catalyst with two sites and no polymer.
PolymerAttributesOptions
PolymerAttributesCatalystOnly(const std::function<void(PolymerAttributesOptions&)>& change) {
    // The change runs after the catalyst defaults are set, so a case can take one back, as the
    // cases without sites do by setting the sites to null.
    return PolymerAttributesWith([&](PolymerAttributesOptions& o) {
        o.hasPolymer = false;
        o.hasCatalyst = true;
        o.sites = "2";
        change(o);
    });
}

using PolymerAttributesRuns = std::vector<std::pair<int, int>>;

// The ties of a polymer of two segments with every composite attribute (8 scalar, 7 per segment).
const PolymerAttributesRuns kPolymerAttributesTies = {{197, 8}, {198, 14}};
// The composite form of a free inlet with every composite attribute and two segments.
const PolymerAttributesRuns kPolymerAttributesComposite = {
    {204, 2}, {205, 1}, {206, 1}, {207, 2}, {208, 1}, {209, 2}, {210, 1},
    {211, 1}, {213, 1}, {214, 1}, {215, 1}, {216, 1}, {217, 1}, {218, 2},
    {219, 2}, {220, 2}, {221, 2}, {222, 2}, {223, 2}, {224, 1}};

// The composite form of a free inlet with only the attributes every polymer carries: two segments.
const PolymerAttributesRuns kPolymerAttributesLeast = {{204, 2}, {205, 1}, {206, 1}, {207, 2},
                                                       {208, 1}, {209, 2}, {212, 1}};

// The catalyst branch: the ties of two sites and every catalyst attribute, the attributes of a
// free inlet, those of a connected inlet with derived attributes, and the derived flows.
const PolymerAttributesRuns kPolymerAttributesCatalystTies = {{179, 2}, {180, 10}};
// Statements 181 and 182 take the two scalar attributes, one row each; 183 to 187 take the
// per-site attributes, one row for each of the two sites.
const PolymerAttributesRuns kPolymerAttributesCatalystFree = {
    {181, 1}, {182, 1}, {183, 2}, {184, 2}, {185, 2}, {186, 2}, {187, 2}};
// One row each for the two scalar attributes, then one per site for two of the site attributes.
// The initiator attributes have no statement here.
const PolymerAttributesRuns kPolymerAttributesCatalystConnected = {
    {188, 1}, {189, 1}, {190, 2}, {191, 2}};
// Statement 192, the catalyst mass flow, needs no selected attribute. The others do: 193 and 194
// go with the scalar attributes and 195 and 196 with site attributes.
const PolymerAttributesRuns kPolymerAttributesCatalystDerived = {
    {192, 1}, {193, 1}, {194, 1}, {195, 2}, {196, 2}};

// Plain concatenation: neighbouring runs are not merged or sorted, so the parts must be given in
// the row order of the model.
PolymerAttributesRuns PolymerAttributesJoin(std::vector<PolymerAttributesRuns> parts) {
    PolymerAttributesRuns all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The name is printed when a check fails. Empty runs mean that none of the statements under test
// may have a row.
struct PolymerAttributesCase {
    const char* name;
    PolymerAttributesOptions options;
    PolymerAttributesRuns runs;
};

const std::vector<PolymerAttributesCase>& PolymerAttributesCases() {
    // Built on the first call and kept for the whole run, so the reference returned stays valid.
    static const std::vector<PolymerAttributesCase> cases = {
        {"no polymer and no catalyst",
         PolymerAttributesWith([](auto& o) { o.hasPolymer = false; }),
         {}},
        {"catalyst without sites",
         PolymerAttributesCatalystOnly([](auto& o) { o.sites = nullptr; }),
         {}},
        {"catalyst answering yes in small letters, no sites",
         PolymerAttributesCatalystOnly([](auto& o) {
             o.sites = nullptr;
             o.catalyst = "yes";
         }),
         {}},
        {"catalyst only, free inlet", PolymerAttributesCatalystOnly([](auto&) {}),
         PolymerAttributesJoin({kPolymerAttributesCatalystTies, kPolymerAttributesCatalystFree})},
        {"catalyst only, free inlet, derived",
         PolymerAttributesCatalystOnly([](auto& o) { o.derived = "YES"; }),
         PolymerAttributesJoin({kPolymerAttributesCatalystTies, kPolymerAttributesCatalystFree,
                                kPolymerAttributesCatalystDerived})},
        {"catalyst only, connected inlet",
         PolymerAttributesCatalystOnly([](auto& o) { o.connected = true; }),
         kPolymerAttributesCatalystTies},
        {"catalyst only, connected inlet, derived in mixed letters",
         PolymerAttributesCatalystOnly([](auto& o) {
             // The connection replaces statements 181 to 187 by 188 to 191, and those appear only
             // with derived attributes, as the case above without them shows.
             o.connected = true;
             o.derived = "Yes";
         }),
         PolymerAttributesJoin({kPolymerAttributesCatalystTies, kPolymerAttributesCatalystConnected,
                                kPolymerAttributesCatalystDerived})},
        {"catalyst only, initiators and scalar attributes only",
         PolymerAttributesCatalystOnly([](auto& o) {
             // One scalar and one per-site attribute at two sites: 179 has 1 row and 180 has 2.
             // CPSFLOW brings 181 and 193, P0FLOW brings the two rows of 185, and 192 stands
             // without an attribute.
             o.catalystAttributes = {"CPSFLOW", "P0FLOW"};
             o.derived = "YES";
         }),
         {{179, 1}, {180, 2}, {181, 1}, {185, 2}, {192, 1}, {193, 1}}},
        {"catalyst only, a site and an attribute on one port only",
         PolymerAttributesCatalystOnly([](auto& o) {
             // Only what both ports carry is tied. The outlet's single scalar attribute leaves 1
             // row in 179, and the inlet's single site, 2, with five site attributes leaves 1 x 5
             // = 5 rows in 180.
             o.connected = true;
             o.ports = [](RK_POLYMERSTREAM& s) {
                 UserSet(s.OUT_P.CATATTS, {"CPSFLOW"});
                 RK_Value one(TXValue::IntegerSet({2}), RK_Value::kUserFlag);
                 ASSERT_GE(s.IN_F.SITES.Assign(&one), 0);
             };
         }),
         {{179, 1}, {180, 5}}},
        {"polymer answering no in small letters, no catalyst",
         PolymerAttributesWith([](auto& o) { o.polymer = "no"; }),
         {}},
        {"polymer answering NO with catalyst sites", PolymerAttributesWith([](auto& o) {
             // The polymer component and its attributes remain selected, yet no polymer row is
             // expected: the answer decides the branch, not the component list.
             o.polymer = "NO";
             o.hasCatalyst = true;
             o.sites = "2";
             o.attributes = {"SZMOM", "SSFLOW"};
         }),
         PolymerAttributesJoin({kPolymerAttributesCatalystTies, kPolymerAttributesCatalystFree})},
        {"polymer, free inlet", PolymerAttributesWith([](auto&) {}),
         PolymerAttributesJoin({kPolymerAttributesTies, kPolymerAttributesComposite})},
        {"polymer, free inlet, derived: no call for a connected inlet",
         PolymerAttributesWith([](auto& o) { o.derived = "YES"; }),
         PolymerAttributesJoin({kPolymerAttributesTies, kPolymerAttributesComposite})},
        {"polymer, distribution on in small letters",
         PolymerAttributesWith([](auto& o) {
             o.distribution = "on";
             o.connected = true;
         }),
         {{197, 8}, {198, 14}, {203, 3}}},
        {"polymer, distribution on",
         PolymerAttributesWith([](auto& o) {
             o.distribution = "On";
             o.connected = true;
         }),
         {{197, 8}, {198, 14}, {203, 3}}},
        {"polymer, connected inlet", PolymerAttributesWith([](auto& o) { o.connected = true; }),
         kPolymerAttributesTies},
        {"polymer, connected inlet, derived", PolymerAttributesWith([](auto& o) {
             // Statement 253 is the segment-weight call of a connected inlet, one row per segment.
             // It needs both settings: the connected case above and the derived case with a free
             // inlet have no such rows.
             o.connected = true;
             o.derived = "YES";
         }),
         PolymerAttributesJoin({kPolymerAttributesTies, {{253, 2}}})},
        {"polymer with catalyst: the catalyst only branch gives way",
         PolymerAttributesWith([](auto& o) {
             // The polymer branch has catalyst ties of its own. Without sites only the two scalar
             // catalyst attributes are tied, by statement 201.
             o.hasCatalyst = true;
             o.connected = true;
         }),
         {{197, 8}, {198, 14}, {201, 2}}},
        {"polymer with sites, free inlet: the site form follows the call",
         PolymerAttributesWith([](auto& o) {
             // Three scalar attributes at two sites give 6 rows in 199, and SSFLOW at two sites
             // and two segments gives 4 in 200. CPSFLOW gives 1 row in 201 and CVSFLOW 2 in 202.
             // Of the free inlet's statements only the call, 204, remains; the composite ones from
             // 205 on are absent.
             o.hasCatalyst = true;
             o.sites = "2";
             o.attributes = {"SZMOM", "SSFLOW", "SSMOM", "SLCB"};
             o.catalystAttributes = {"CPSFLOW", "CVSFLOW"};
         }),
         {{199, 6}, {200, 4}, {201, 1}, {202, 2}, {204, 2}}},
        {"polymer, the least attributes: the second moment held at zero",
         PolymerAttributesWith([](auto& o) {
             // Statement 212 stands in place of 210 and 211, which need SMOM. The ties shrink to 1
             // scalar row and one row for each of the two segments.
             o.attributes = {"ZMOM", "SFLOW"};
         }),
         PolymerAttributesJoin({{{197, 1}, {198, 2}}, kPolymerAttributesLeast})},
        {"polymer, one of the live segment attributes", PolymerAttributesWith([](auto& o) {
             // LSFLOW adds its two ties, so 198 grows from 2 rows to 4, but its inlet statement,
             // 222, does not appear: this attribute is not enough on its own.
             o.attributes = {"ZMOM", "SFLOW", "LSFLOW"};
         }),
         PolymerAttributesJoin({{{197, 1}, {198, 4}}, kPolymerAttributesLeast})},
        {"polymer without segments",
         PolymerAttributesWith([](auto& o) {
             // Everything per segment vanishes, including the call and the ties of TDBFLOW. The
             // statements with a single row, such as 205 with its sum over the segments, remain.
             o.segments = {};
             o.attributes = {"ZMOM", "HTHFLOW", "TDBFLOW"};
         }),
         {{197, 2}, {205, 1}, {206, 1}, {208, 1}, {212, 1}, {217, 1}}},
        {"polymer, attributes on one port only",
         PolymerAttributesWith([](auto& o) {
             // The scalar sets share only ZMOM, which gives 1 row. The segment sets have nothing
             // in common, so statement 198 has no rows at all.
             o.connected = true;
             o.ports = [](RK_POLYMERSTREAM& s) {
                 UserSet(s.OUT_P.ATTS, {"ZMOM", "LCB"});
                 UserSet(s.IN_F.ATTS, {"ZMOM", "SMOM"});
                 UserSet(s.OUT_P.SEGATTS, {"SFLOW"});
                 UserSet(s.IN_F.SEGATTS, {"XFLOW"});
             };
         }),
         {{197, 1}}},
    };
    return cases;
}

TEST(PolymerAttributesStatements, EachBranchHoldsItsStatementsInGroup82) {
    for (const PolymerAttributesCase& c : PolymerAttributesCases()) {
        SCOPED_TRACE(c.name);
        PolymerAttributesStream t(c.options);
        t.Whole();
        EXPECT_EQ(PolymerAttributesStream::Runs(t.s()), c.runs);
        // Passes without a check when no tested row exists; the comparison of the runs is what
        // catches missing rows.
        for (int group : PolymerAttributesStream::Groups(t.s(), t.base)) EXPECT_EQ(group, 82);
    }
}

// The segment molecular-weight calls: their identifiers, one procedure row per segment, in group
// 82; none without segments.
TEST(PolymerAttributesStatements, SegmentWeightCalls) {
    const struct {
        const char* name;
        PolymerAttributesOptions options;
        int id;
        int rows;
    } cases[] = {
        {"free inlet", PolymerAttributesWith([](auto&) {}), 181556496, 2},
        {"connected inlet, derived", PolymerAttributesWith([](auto& o) {
             o.connected = true;
             o.derived = "YES";
         }),
         181600376, 2},
        {"free inlet without segments", PolymerAttributesWith([](auto& o) {
             o.segments = {};
             o.attributes = {"ZMOM"};
         }),
         181556496, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PolymerAttributesStream t(c.options);
        t.Whole();
        // Rows are added up over all calls with the identifier, so it does not matter whether the
        // segments share a call or have one each. Zero does not tell a call without rows from no
        // call.
        int rows = 0;
        for (const auto& call : t.s().Book().calls)
            if (call.id == c.id && call.rows > 0) {
                EXPECT_EQ(call.group - t.base, 82);
                rows += call.rows;
            }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(PolymerAttributesEngine, GenericChecks) {
    const struct {
        const char* name;
        PolymerAttributesOptions options;
    } cases[] = {
        {"catalyst only, free inlet, derived",
         PolymerAttributesCatalystOnly([](auto& o) { o.derived = "YES"; })},
        {"catalyst only, connected inlet, derived, two catalysts",
         PolymerAttributesCatalystOnly([](auto& o) {
             o.connected = true;
             o.derived = "YES";
             o.catalysts = {"TICL4", "STYRENE"};
         })},
        {"polymer, free inlet, distribution on",
         PolymerAttributesWith([](auto& o) { o.distribution = "On"; })},
        {"polymer, the least attributes", PolymerAttributesWith([](auto& o) {
             o.attributes = {"ZMOM", "SFLOW"};
         })},
        {"polymer without segments", PolymerAttributesWith([](auto& o) {
             o.segments = {};
             o.attributes = {"ZMOM", "HTHFLOW"};
         })},
        {"polymer with sites and catalyst", PolymerAttributesWith([](auto& o) {
             o.hasCatalyst = true;
             o.sites = "2";
             o.attributes = {"SZMOM", "SSFLOW", "SSMOM"};
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PolymerAttributesStream t(c.options);
        t.Apart();
        // The initiator attributes are a thousand million times the flows: flows of that order
        // below the attributes keep the residuals of the order of the values, where differences
        // can follow them.
        RK_POLYMERSTREAM& s = t.s();
        // The factor of 1e-9 offsets the 1e9 by which the attribute exceeds the flow. It
        // multiplies in place, so a second run without fresh values would shrink the flows again.
        // With an empty site set it does nothing, which lets the polymer cases use it too.
        const auto initiators = [&s] {
            tolvane::EachElement(s.SITES.Value(), [&](int i) {
                for (auto flow : {&RK_POLYMERSTREAM::P0FLOW, &RK_POLYMERSTREAM::PT0FLOW,
                                  &RK_POLYMERSTREAM::CIONFLOW})
                    *(s.*flow)(i).RealCell() *= 1e-9;
            });
        };
        support::CheckEquations(t.h, {initiators});
    }
}

// ---- Closed forms ----

using PolymerAttributesExpected = std::vector<std::pair<RK_VarParam*, double>>;

// Reads the current value of the operand, so expected values have to be computed after Apart has
// spread them.
double PolymerAttributesV(RK_VarParam& x) {
    return *x.RealCell();
}

// Entries are compared in written order, operands by address and values to a relative 1e-13, so an
// expected zero must be met exactly. If the number of entries differs, only this helper returns;
// the calling test goes on to its next row.
void PolymerAttributesCompare(PolymerAttributesStream& t, const std::string& name, int element,
                              const PolymerAttributesExpected& expected) {
    SCOPED_TRACE(name + " " + std::to_string(element));
    const auto written = t.Entries(t.Row(name, element));
    ASSERT_EQ(written.size(), expected.size());
    for (size_t e = 0; e < expected.size(); ++e) {
        EXPECT_EQ(written[e].first, expected[e].first) << "entry " << e;
        EXPECT_NEAR(written[e].second, expected[e].second, 1e-13 * std::fabs(expected[e].second))
            << "entry " << e;
    }
}

TEST(PolymerAttributesClosedForms, CatalystOnlyBranch) {
    PolymerAttributesStream t(PolymerAttributesCatalystOnly([](auto& o) { o.derived = "YES"; }));
    t.Apart();
    RK_POLYMERSTREAM& s = t.s();
    const auto v = PolymerAttributesV;
    const char* a = "CVSFLOW";
    // Goes with element 1 in the lookups below: rows are counted from zero and sites from one.
    // Changing one means changing the other.
    const int site = 2;
    RK_VarParam& scale = s.POLSCALES(a);
    // The derivative of -x / scale by x, the common factor of the two product terms in RK_Eqn183.
    // It is formed as a reciprocal times -1.
    const double n = (1.0 / v(scale)) * -1.0;
    // The inlet's attribute from the site fraction.
    PolymerAttributesCompare(
        t, "RK_Eqn183", 1,
        {{&s.IN_F.CATSITE(site, a), 1.0},
         {&s.CVSFRAC(site), v(s.MAX_SITES) * n},
         {&s.MAX_SITES, v(s.CVSFRAC(site)) * n},
         {&scale, -((v(s.MAX_SITES) * v(s.CVSFRAC(site))) / (v(scale) * v(scale))) * -1.0}});
    // The initiator flow, whatever the values.
    PolymerAttributesCompare(t, "RK_Eqn186", 0,
                             {{&s.IN_F.CATSITE(1, "PT0FLOW"), 1.0}, {&s.PT0FLOW(1), -1e9}});
    // The catalyst mass flow.
    PolymerAttributesCompare(t, "RK_Eqn192", 0,
                             {{&s.RATE_CAT, 1.0},
                              {&s.IN_F.Z("TICL4"), v(s.IN_F.F) * (v(s.MWC("TICL4")) * -1.0)},
                              {&s.IN_F.F, v(s.IN_F.Z("TICL4")) * (v(s.MWC("TICL4")) * -1.0)},
                              {&s.MWC("TICL4"), (v(s.IN_F.F) * v(s.IN_F.Z("TICL4"))) * -1.0}});
    // The site flow per unit of catalyst mass flow: the scale is the second entry.
    const double q = v(s.EPS) + v(s.RATE_CAT);
    const double x = v(s.CVSFLOW(site));
    // The mass flow and EPS enter only through their sum q, so their derivatives are the same: for
    // (x / scale) / q it is -(x / scale) / q².
    const double rate = -((x / v(scale)) / (q * q));
    PolymerAttributesCompare(t, "RK_Eqn195", 1,
                             {{&s.CVSFLOW(site), (1.0 / v(scale)) * (1.0 / q)},
                              {&scale, -(x / (v(scale) * v(scale))) * (1.0 / q)},
                              {&s.RATE_CAT, rate},
                              {&s.EPS, rate},
                              {&s.IN_F.CATSITE(site, a), -1.0}});
    // The outlet's attribute tied to the inlet's: the first row is the first site's first common
    // attribute.
    std::string first;
    // The order in which the set yields its elements need not be that of the option list, so the
    // first common attribute is asked for instead of being assumed.
    tolvane::EachElement(tolvane::polymer::PortsCommon(s, &RK_MATERIALPORTRP::CATSITEATTS),
                         [&](const char* e) {
                             if (first.empty()) first = e;
                         });
    PolymerAttributesCompare(
        t, "RK_Eqn180", 0,
        {{&s.OUT_P.CATSITE(1, first.c_str()), 1.0}, {&s.IN_F.CATSITE(1, first.c_str()), -1.0}});
}

TEST(PolymerAttributesClosedForms, CompositeFormOfAFreeInlet) {
    PolymerAttributesStream t(PolymerAttributesWith([](auto&) {}));
    t.Apart();
    RK_POLYMERSTREAM& s = t.s();
    RK_MATERIALPORTRP& in = s.IN_F;
    const auto v = PolymerAttributesV;
    const auto ps = [&](const char* a) -> RK_VarParam& { return s.POLSCALES(a); };
    const char* g = "BD";
    // The sum over both segments that RK_Eqn217 and RK_Eqn220 hold. Each segment's flow therefore
    // has an entry in every row of these statements, not just in its own.
    double flows = 0.0;
    for (const char* segment : {"STY", "BD"}) flows += v(s.SFLOWC(segment));

    // The row is MWSEG minus the sum of MWSEGS times SFRAC. Each product gives two entries, each
    // being minus the other factor, segment by segment.
    PolymerAttributesCompare(t, "RK_Eqn205", 0,
                             {{&s.MWSEG, 1.0},
                              {&s.MWSEGS("STY"), -v(s.SFRAC("STY"))},
                              {&s.SFRAC("STY"), -v(s.MWSEGS("STY"))},
                              {&s.MWSEGS("BD"), -v(s.SFRAC("BD"))},
                              {&s.SFRAC("BD"), -v(s.MWSEGS("BD"))}});
    const double z = v(in.POLSCALAR("ZMOM"));
    // The row is 1 minus a product of four factors, so each derivative is minus the product of the
    // other three and the constant leaves no entry.
    PolymerAttributesCompare(t, "RK_Eqn206", 0,
                             {{&ps("ZMOM"), -v(s.DPN) * v(s.MWSEG) * z},
                              {&s.DPN, -v(ps("ZMOM")) * v(s.MWSEG) * z},
                              {&s.MWSEG, -v(ps("ZMOM")) * v(s.DPN) * z},
                              {&in.POLSCALAR("ZMOM"), -v(ps("ZMOM")) * v(s.DPN) * v(s.MWSEG)}});
    PolymerAttributesCompare(t, "RK_Eqn208", 0,
                             {{&s.ZMOMC, 0.001 / v(ps("ZMOM"))},
                              {&ps("ZMOM"), -0.001 * v(s.ZMOMC) / (v(ps("ZMOM")) * v(ps("ZMOM")))},
                              {&in.POLSCALAR("ZMOM"), -1.0}});
    const double smom = v(in.POLSCALAR("SMOM"));
    PolymerAttributesCompare(t, "RK_Eqn210", 0,
                             {{&s.DPW, 0.001},
                              {&in.POLSCALAR("SMOM"), -0.001 * v(ps("SMOM")) * v(s.MWSEG)},
                              {&ps("SMOM"), -0.001 * smom * v(s.MWSEG)},
                              {&s.MWSEG, -0.001 * smom * v(ps("SMOM"))}});
    const double tm = v(ps("TMOM"));
    PolymerAttributesCompare(t, "RK_Eqn213", 0,
                             {{&s.DPZ, smom * v(ps("SMOM")) / tm},
                              {&in.POLSCALAR("SMOM"), v(s.DPZ) * v(ps("SMOM")) / tm},
                              {&ps("SMOM"), v(s.DPZ) * smom / tm},
                              {&ps("TMOM"), -v(s.DPZ) * smom * v(ps("SMOM")) / (tm * tm)},
                              {&in.POLSCALAR("TMOM"), -1.0}});
    // The row is FLCB / d minus the attribute. MWSEG and EPS appear only as a sum inside d, so
    // both have the derivative mw.
    const double d = 1000.0 * v(ps("LCB")) * (v(s.MWSEG) + v(s.EPS));
    const double mw = -1000.0 * v(ps("LCB")) * v(s.FLCB) / (d * d);
    PolymerAttributesCompare(t, "RK_Eqn214", 0,
                             {{&s.FLCB, 1.0 / d},
                              {&ps("LCB"), -1000.0 * (v(s.MWSEG) + v(s.EPS)) * v(s.FLCB) / (d * d)},
                              {&s.MWSEG, mw},
                              {&s.EPS, mw},
                              {&in.POLSCALAR("LCB"), -1.0}});
    const double p = v(ps("HTHFLOW"));
    // ZMOMC is subtracted from the segment flows inside a term that is itself subtracted, so its
    // derivative is positive while those of the flows are negative.
    PolymerAttributesCompare(
        t, "RK_Eqn217", 0,
        {{&in.POLSCALAR("HTHFLOW"), 1.0},
         {&s.HTHFRAC, -0.001 * (flows - v(s.ZMOMC)) / p},
         {&s.SFLOWC("STY"), -0.001 * v(s.HTHFRAC) / p},
         {&s.SFLOWC("BD"), -0.001 * v(s.HTHFRAC) / p},
         {&s.ZMOMC, 0.001 * v(s.HTHFRAC) / p},
         {&ps("HTHFLOW"), 0.001 * v(s.HTHFRAC) * (flows - v(s.ZMOMC)) / (p * p)}});
    const double pt = v(ps("TDBFLOW"));
    PolymerAttributesCompare(t, "RK_Eqn220", 1,
                             {{&in.POLSEG(g, "TDBFLOW"), 1.0},
                              {&s.TDBFRAC(g), -0.001 * flows / pt},
                              {&s.SFLOWC("STY"), -0.001 * v(s.TDBFRAC(g)) / pt},
                              {&s.SFLOWC("BD"), -0.001 * v(s.TDBFRAC(g)) / pt},
                              {&ps("TDBFLOW"), 0.001 * flows * v(s.TDBFRAC(g)) / (pt * pt)}});
    // The numerator of RK_Eqn222 is the product of these five. The order must match `operands`
    // below, since index k pairs a factor with its operand and the result is compared in written
    // order.
    const double factors[] = {v(s.LSFRAC(g)), v(s.LDPN), v(s.LPFRAC), z, v(ps("ZMOM"))};
    RK_VarParam* operands[] = {&s.LSFRAC(g), &s.LDPN, &s.LPFRAC, &in.POLSCALAR("ZMOM"),
                               &ps("ZMOM")};
    const double qs = v(ps("LSFLOW"));
    double numerator = 1.0;
    for (double f : factors) numerator *= f;
    PolymerAttributesExpected live = {{&in.POLSEG(g, "LSFLOW"), 1.0}};
    // Dividing the full product by one factor leaves the product of the other four, which requires
    // that no factor is zero.
    for (int k = 0; k < 5; ++k) live.emplace_back(operands[k], -(numerator / factors[k]) / qs);
    live.emplace_back(&ps("LSFLOW"), numerator / (qs * qs));
    PolymerAttributesCompare(t, "RK_Eqn222", 1, live);
}

// Residuals that the Part's tables give as plain arithmetic, at the spread values.
TEST(PolymerAttributesClosedForms, Residuals) {
    PolymerAttributesStream t(PolymerAttributesWith([](auto&) {}));
    t.Apart();
    RK_POLYMERSTREAM& s = t.s();
    RK_MATERIALPORTRP& in = s.IN_F;
    const auto v = PolymerAttributesV;
    const auto ps = [&](const char* a) { return v(s.POLSCALES(a)); };
    const double z = v(in.POLSCALAR("ZMOM"));
    // The sign follows each statement: 209 and 211 take the formula minus the attribute, while
    // 216, 221, 223 and 224 take the attribute minus the formula. Element 1 is the row of the
    // second segment, BD.
    const struct {
        const char* name;
        int element;
        double expected;
    } rows[] = {
        {"RK_Eqn206", 0, 1.0 - ps("ZMOM") * v(s.DPN) * (v(s.MWSEG) * z)},
        {"RK_Eqn209", 0, 0.001 * v(s.SFLOWC("STY")) / ps("SFLOW") - v(in.POLSEG("STY", "SFLOW"))},
        {"RK_Eqn211", 0, v(s.SMOMC) / ps("SMOM") - v(in.POLSCALAR("SMOM"))},
        {"RK_Eqn216", 0, v(in.POLSCALAR("FRAGFLOW")) - v(s.FRAGFLOW) / ps("FRAGFLOW")},
        {"RK_Eqn221", 1, v(in.POLSEG("BD", "XFLOW")) - v(s.XDENSITY("BD")) / ps("XFLOW")},
        {"RK_Eqn223", 0,
         v(in.POLSEG("STY", "LEFLOW")) -
             v(s.LEFRAC("STY")) * v(s.LPFRAC) * (z * ps("ZMOM")) / ps("LEFLOW")},
        {"RK_Eqn224", 0,
         v(in.POLSCALAR("LSMOM")) -
             v(s.LDPN) * v(s.LPFRAC) * (z * ps("ZMOM") * v(s.LDPW)) / ps("LSMOM")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(t.Residual(t.Row(r.name, r.element)), r.expected,
                    1e-13 * std::fabs(r.expected));
    }
}

// The sum members answer the sums their statements hold.
TEST(PolymerAttributesSums, MembersAnswerTheirSums) {
    PolymerAttributesStream t(PolymerAttributesWith([](auto&) {}));
    t.Apart();
    RK_POLYMERSTREAM& s = t.s();
    const auto v = PolymerAttributesV;
    double weights = 0.0;
    double flows = 0.0;
    for (const char* g : {"STY", "BD"}) {
        weights += v(s.MWSEGS(g)) * v(s.SFRAC(g));
        flows += v(s.SFLOWC(g));
    }
    EXPECT_DOUBLE_EQ(s.Sigma181557424(), weights);
    EXPECT_DOUBLE_EQ(s.Sigma181566488(), flows);
    // This member takes a segment iterator, which has to be moved onto a segment first. Its answer
    // is still the sum over both segments, not the flow of the one it stands on.
    RK_StringSetIter at(s.SEGMENTS.Value());
    at.Next();
    EXPECT_DOUBLE_EQ(s.Sigma181569296(at), flows);
}

// Two catalyst components give the catalyst mass flow one row, the sum of their mass flows,
// instead of one row each fixing the same flow.
TEST(PolymerAttributesMassFlow, TwoCatalystsShareOneRow) {
    PolymerAttributesStream t(PolymerAttributesCatalystOnly([](auto& o) {
        o.derived = "YES";
        o.catalysts = {"TICL4", "STYRENE"};
    }));
    t.Apart();
    RK_POLYMERSTREAM& s = t.s();
    const auto v = PolymerAttributesV;
    int rows = 0;
    // Each comparison adds 0 or 1, so this counts the rows with the name.
    for (const zeb::RowRecord& row : t.h.Book().rows) rows += row.name == "RK_Eqn192";
    EXPECT_EQ(rows, 1);
    double mass = 0.0;
    PolymerAttributesExpected expected = {{&s.RATE_CAT, 1.0}};
    for (const char* c : {"TICL4", "STYRENE"}) {
        const double z = v(s.IN_F.Z(c));
        const double mw = v(s.MWC(c));
        mass += z * v(s.IN_F.F) * mw;
        // IN_F.F occurs once in each component's product, and the Jacobian keeps an entry for
        // each. It is therefore expected twice in the row, and its full derivative is the sum of
        // the two.
        expected.push_back({&s.IN_F.Z(c), -v(s.IN_F.F) * mw});
        expected.push_back({&s.IN_F.F, -z * mw});
        expected.push_back({&s.MWC(c), -z * v(s.IN_F.F)});
    }
    PolymerAttributesCompare(t, "RK_Eqn192", 0, expected);
    // The tolerance is scaled by the mass rather than by the residual, because the subtraction can
    // leave a small difference that carries the rounding of larger terms.
    EXPECT_NEAR(t.Residual(t.Row("RK_Eqn192")), v(s.RATE_CAT) - mass, 1e-13 * mass);
}

// A zero scale divides the attribute rows by zero: the evaluation fails, naming the row, and
// writes no value that passes for one.
TEST(PolymerAttributesEngine, ZeroScaleFailsTheEvaluation) {
    PolymerAttributesStream t(PolymerAttributesWith([](auto&) {}));
    // The scale is set to zero only after this call, since spreading the operands would give it a
    // new value. RK_Eqn208, which divides ZMOMC by this scale, is then not finite.
    t.Apart();
    *t.s().POLSCALES("ZMOM").RealCell() = 0.0;
    std::vector<double> residuals(t.h.Book().rows.size());
    EXPECT_EQ(t.h.Residuals(residuals.data(), 0, 0), tolvane::kEngineNonFinite);
}

} // namespace
