// The product side of a polymer stream fed through its inlet and the abscissa of its sampled
// distribution: the rows of each branch with their names and groups, their derivatives and
// residuals against closed forms, the sum members, and the generic checks.
#include "polymer_stream_fixture.h"

#include "streams/material/stream_terms.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace polymertest;
using tolvane::Components;

// One configuration of the stream.
struct PolymerProductOptions {
    // Connected by default, so that a case with empty options already states the product rows; a
    // free inlet states none of 164 to 175.
    bool inlet = true;
    // Sets PASSTHROUGH to cut, which removes the product rows even though the inlet is connected.
    // The abscissa rows do not depend on it: the case with a cut inlet and three points still
    // expects 177 three times.
    bool cut = false;
    bool frGiven = true;
    // A total read from a signal counts like a given one: with frGiven false and this true the
    // case table expects 170, not the free form 171.
    bool frConnected = false;
    bool fmrGiven = false;
    bool slipMatched = false;
    int points = 0; // sampled distribution points; 0 leaves the distribution off
    // Chooses what the abscissa is: cld, in either letter case, gives the chain length rows 176,
    // while MWD gives 177, or 178 with sites.
    const char* distType = "MWD";
    bool sites = false;
    bool segments = true; // the segments STY and BD, else none
};

constexpr auto PolymerProductWith = OptionsWith<PolymerProductOptions>;

// A polymer stream of three components in the configuration, built as the host builds it,
// every operand at a value of its own.
struct PolymerProductSide {
    explicit PolymerProductSide(const PolymerProductOptions& o,
                                const std::vector<std::string>& components = kKnownComponents)
        : t(components) {
        RK_POLYMERSTREAM& s = t.s();
        const std::vector<std::string> segments =
            o.segments ? std::vector<std::string>{"STY", "BD"} : std::vector<std::string>{};
        // Without components there is nothing to name as the polymer, so the stream is built with
        // neither segments nor attributes.
        if (!components.empty()) {
            if (o.sites)
                KnownPolymer(t, segments, {"SZMOM", "SSFLOW", "SSMOM"}, "2");
            else
                KnownPolymer(t, segments, {"ZMOM", "SFLOW", "SMOM"});
        }
        s.IN_F.SetConnected(o.inlet);
        if (o.cut) SetOption(s.PASSTHROUGH, "cut");
        if (o.points > 0) {
            UserGlobal(*s.DISTRIBUTION, "On");
            UserGlobal(*s.NPTSMWD, o.points);
            UserGlobal(*s.UPPER, 1000);
        }
        // Set even when no points are asked for, where it brings no rows, since the abscissa rows
        // come only with the distribution on.
        UserGlobal(*s.DISTTYPE, o.distType);
        base = BuildPolymerStream(
            t, [&] { UserFlowSpecs(s, o.frGiven, o.fmrGiven, o.frConnected, o.slipMatched); });
        SpreadOperands(s);
    }

    RK_POLYMERSTREAM& s() { return t.s(); }
    std::vector<std::pair<std::string, int>> Own() { return StatementRows(s(), base, 164, 178); }

    PolymerStream t;
    int base = 0;
};

double PolymerProductV(RK_VarParam& x) {
    return *x.RealCell();
}

// Statements up to 175 belong to the product side in group 80, those from 176 on to the abscissa
// in group 81. {176, 4} becomes four equal entries RK_Eqn176 in group 81, one for each point.
std::vector<std::pair<std::string, int>>
PolymerProductRows(std::initializer_list<std::pair<int, int>> statements) {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& [number, times] : statements)
        rows.insert(rows.end(), times,
                    {"RK_Eqn" + std::to_string(number), number <= 175 ? 80 : 81});
    return rows;
}

// The product side of three components with the rows chosen for the mole flow, the mass flow and
// the slip.
std::vector<std::pair<std::string, int>> PolymerProductDerived(int mole, int mass, int slip) {
    // Three statements give one row for each of the three components and six give a single row, so
    // the list has 9 + 6 = 15 entries. The arguments choose 170 or 171, 172 or 173, and 174 or
    // 175.
    return PolymerProductRows({{164, 3},
                               {165, 3},
                               {166, 3},
                               {167, 1},
                               {168, 1},
                               {169, 1},
                               {mole, 1},
                               {mass, 1},
                               {slip, 1}});
}

// Takes the first list by value and appends to that copy. The order counts, since the whole list
// is compared: the product rows come before the abscissa rows.
std::vector<std::pair<std::string, int>>
PolymerProductJoin(std::vector<std::pair<std::string, int>> first,
                   const std::vector<std::pair<std::string, int>>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct PolymerProductCase {
    const char* name;
    PolymerProductOptions options;
    std::vector<std::pair<std::string, int>> rows; // names and groups, in order
};

const std::vector<PolymerProductCase>& PolymerProductCases() {
    static const std::vector<PolymerProductCase> cases = {
        {"free inlet", PolymerProductWith([](auto& o) { o.inlet = false; }), {}},
        {"cut", PolymerProductWith([](auto& o) { o.cut = true; }), {}},
        {"given total, slip not matched", {}, PolymerProductDerived(170, 173, 175)},
        {"totals read from a signal and given, slip matched", PolymerProductWith([](auto& o) {
             o.frGiven = false;
             o.frConnected = true;
             o.fmrGiven = true;
             o.slipMatched = true;
         }),
         PolymerProductDerived(170, 172, 174)},
        {"free totals", PolymerProductWith([](auto& o) { o.frGiven = false; }),
         PolymerProductDerived(171, 173, 175)},
        {"chain lengths on a free inlet", PolymerProductWith([](auto& o) {
             o.inlet = false;
             o.points = 4;
             o.distType = "cld";
         }),
         PolymerProductRows({{176, 4}})},
        {"molecular weights without sites, inlet cut", PolymerProductWith([](auto& o) {
             o.cut = true;
             o.points = 3;
         }),
         PolymerProductRows({{177, 3}})},
        {"molecular weights with sites", PolymerProductWith([](auto& o) {
             o.sites = true;
             o.points = 2;
         }),
         PolymerProductJoin(PolymerProductDerived(170, 173, 175), PolymerProductRows({{178, 2}}))},
    };
    return cases;
}

TEST(PolymerProduct, EachBranchStatesItsRowsInItsGroup) {
    for (const PolymerProductCase& c : PolymerProductCases()) {
        SCOPED_TRACE(c.name);
        PolymerProductSide p(c.options);
        EXPECT_EQ(p.Own(), c.rows);
    }
}

// Without components the product side keeps its scalar rows, the mass flow over an empty sum.
TEST(PolymerProduct, NoComponentsLeaveTheScalarRows) {
    // The three statements that run over the components, 164 to 166, vanish, and the totals and
    // the slip keep the rows of the default options.
    PolymerProductSide p({}, {});
    EXPECT_EQ(p.Own(),
              PolymerProductRows({{167, 1}, {168, 1}, {169, 1}, {170, 1}, {173, 1}, {175, 1}}));
    // With an empty sum the residual of the mass flow row is FM itself, so FM is the one operand
    // left, with derivative 1.
    ExpectClosedForm(EvaluateRow(p.s(), RowIndex(p.s(), "RK_Eqn167", 0)),
                     {PolymerProductV(p.s().FM), {{&p.s().FM, 1}}});
}

using PolymerProductEntries = std::vector<std::pair<const RK_VarParam*, double>>;

// A row's residual and entries in closed form, from the stream's values, at the position of the
// row's element in its loop's set (the components, RSET).
struct PolymerProductForm {
    const char* name;
    PolymerProductOptions options;
    const char* row;
    int element;
    std::function<std::pair<double, PolymerProductEntries>(RK_POLYMERSTREAM&, int)> form;
};

const char* PolymerProductComponent(RK_POLYMERSTREAM& s, int k) {
    // Static, so that the returned pointer outlives the call. The next call replaces the list, so
    // a form uses the name of one component only; k must be below the number of components.
    static std::vector<std::string> names;
    names = Components(s).Strings();
    return names[k].c_str();
}

// Turns a row's position, counted from 0, into the point's number in RSET. The forms need the
// number itself, because it enters the residual as a value and selects N(k).
int PolymerProductPoint(RK_POLYMERSTREAM& s, int position) {
    return s.RSET.Value().Integers()[position];
}

std::vector<PolymerProductForm> PolymerProductForms() {
    using V = RK_VarParam;
    // The forms are run after this function has returned, so they capture this function pointer,
    // and the abscissa helper below, by copy and not by reference.
    const auto val = PolymerProductV;
    const auto sites = PolymerProductWith([](auto& o) {
        o.sites = true;
        o.points = 3;
    });
    const auto composite = PolymerProductWith([](auto& o) { o.points = 3; });
    // The mass abscissa at point k of its segment flows (each with entry 1) and scale.
    const auto abscissa = [val](RK_POLYMERSTREAM& s, int k, double sum, PolymerProductEntries e,
                                const char* scale) {
        V& n = s.N(k);
        V& f = s.POLSCALES(scale);
        // The added 1e-5 keeps the quotient k / d finite when N(k) or the scale is 0. With k = 2,
        // N = 4 and a scale of 0.5, d is 2.00001 and k / d is close to 1; the derivatives are then
        // about 0.25 for N and 2 for the scale.
        const double d = val(n) * val(f) + 1e-5;
        // A null operand stands for the point number k, which is a loop index and no variable of
        // the stream, yet has a derivative in the row.
        e.emplace_back(nullptr, -1.0 / d);
        e.emplace_back(&n, k * val(f) / (d * d));
        e.emplace_back(&f, k * val(n) / (d * d));
        return std::make_pair(sum - k / d, e);
    };
    return {
        {"component flow",
         {},
         "RK_Eqn164",
         1,
         [val](RK_POLYMERSTREAM& s, int k) {
             const char* c = PolymerProductComponent(s, k);
             return std::make_pair(val(s.FCN(c)) - val(s.F) * val(s.ZN(c)),
                                   PolymerProductEntries{{&s.FCN(c), 1},
                                                         {&s.F, -val(s.ZN(c))},
                                                         {&s.ZN(c), -val(s.F)}});
         }},
        {"mass fraction",
         {},
         "RK_Eqn165",
         2,
         [val](RK_POLYMERSTREAM& s, int k) {
             const char* c = PolymerProductComponent(s, k);
             double sum = 0;
             // The total over all components, by which the mass fraction is multiplied; the row
             // has no division, so a total of 0 still leaves it finite. With ZN = 0.25, MWC = 100
             // and a total of 50, ZMN = 0.5 gives 25 - 25 = 0.
             for (const std::string& j : Components(s).Strings())
                 sum = val(s.ZN(j.c_str())) * val(s.MWC(j.c_str())) + sum;
             PolymerProductEntries e{{&s.ZMN(c), sum}};
             for (const std::string& j : Components(s).Strings()) {
                 e.emplace_back(&s.ZN(j.c_str()), val(s.MWC(j.c_str())) * val(s.ZMN(c)));
                 e.emplace_back(&s.MWC(j.c_str()), val(s.ZN(j.c_str())) * val(s.ZMN(c)));
             }
             // The row's own component is also in the sum, so its ZN and MWC stand twice in the
             // entries and their derivative is the total of both. In the numbers above, ZN gets
             // 100 * 0.5 - 100 = -50.
             e.emplace_back(&s.ZN(c), -val(s.MWC(c)));
             e.emplace_back(&s.MWC(c), -val(s.ZN(c)));
             return std::make_pair(val(s.ZMN(c)) * sum - val(s.ZN(c)) * val(s.MWC(c)), e);
         }},
        {"component mass flow",
         {},
         "RK_Eqn166",
         0,
         [val](RK_POLYMERSTREAM& s, int k) {
             const char* c = PolymerProductComponent(s, k);
             return std::make_pair(val(s.FMCN(c)) - val(s.FCN(c)) * val(s.MWC(c)),
                                   PolymerProductEntries{{&s.FMCN(c), 1},
                                                         {&s.FCN(c), -val(s.MWC(c))},
                                                         {&s.MWC(c), -val(s.FCN(c))}});
         }},
        {"mass flow",
         {},
         "RK_Eqn167",
         0,
         [val](RK_POLYMERSTREAM& s, int) {
             double sum = 0;
             PolymerProductEntries e{{&s.FM, 1}};
             for (const std::string& j : Components(s).Strings()) {
                 sum = val(s.FMCN(j.c_str())) + sum;
                 e.emplace_back(&s.FMCN(j.c_str()), -1);
             }
             return std::make_pair(val(s.FM) - sum, e);
         }},
        {"volume flow",
         {},
         "RK_Eqn168",
         0,
         [val](RK_POLYMERSTREAM& s, int) {
             return std::make_pair(
                 val(s.F) - val(s.FV) * val(s.RHO),
                 PolymerProductEntries{{&s.F, 1}, {&s.FV, -val(s.RHO)}, {&s.RHO, -val(s.FV)}});
         }},
        {"density",
         {},
         "RK_Eqn169",
         0,
         [val](RK_POLYMERSTREAM& s, int) {
             // States the density as the reciprocal of the inlet's V without dividing: V = 0.125
             // and RHO = 8 give 1 - 1 = 0.
             return std::make_pair(
                 1 - val(s.IN_F.V) * val(s.RHO),
                 PolymerProductEntries{{&s.IN_F.V, -val(s.RHO)}, {&s.RHO, -val(s.IN_F.V)}});
         }},
        {"given mole flow",
         {},
         "RK_Eqn170",
         0,
         [val](RK_POLYMERSTREAM& s, int) {
             // A given total is scaled by the inlet's AV, which therefore has a derivative too;
             // the free form 171 sets F equal to FR alone.
             return std::make_pair(val(s.F) - val(s.FR) * val(s.IN_F.AV),
                                   PolymerProductEntries{{&s.F, 1},
                                                         {&s.FR, -val(s.IN_F.AV)},
                                                         {&s.IN_F.AV, -val(s.FR)}});
         }},
        {"free mole flow", PolymerProductWith([](auto& o) { o.frGiven = false; }), "RK_Eqn171", 0,
         [val](RK_POLYMERSTREAM& s, int) {
             return std::make_pair(val(s.F) - val(s.FR),
                                   PolymerProductEntries{{&s.F, 1}, {&s.FR, -1}});
         }},
        {"given mass flow", PolymerProductWith([](auto& o) { o.fmrGiven = true; }), "RK_Eqn172", 0,
         [val](RK_POLYMERSTREAM& s, int) {
             return std::make_pair(val(s.FM) - val(s.FMR) * val(s.IN_F.AV),
                                   PolymerProductEntries{{&s.FM, 1},
                                                         {&s.FMR, -val(s.IN_F.AV)},
                                                         {&s.IN_F.AV, -val(s.FMR)}});
         }},
        {"free mass flow",
         {},
         "RK_Eqn173",
         0,
         [val](RK_POLYMERSTREAM& s, int) {
             return std::make_pair(val(s.FM) - val(s.FMR),
                                   PolymerProductEntries{{&s.FM, 1}, {&s.FMR, -1}});
         }},
        {"matched slip", PolymerProductWith([](auto& o) { o.slipMatched = true; }), "RK_Eqn174", 0,
         [val](RK_POLYMERSTREAM& s, int) {
             return std::make_pair(val(s.OUT_P.SLIP) - val(s.IN_F.SLIP),
                                   PolymerProductEntries{{&s.OUT_P.SLIP, 1}, {&s.IN_F.SLIP, -1}});
         }},
        {"unmatched slip",
         {},
         "RK_Eqn175",
         0,
         [val](RK_POLYMERSTREAM& s, int) {
             // The residual is 0 at a slip of 1, and the inlet's slip does not enter, unlike in
             // the matched form 174.
             return std::make_pair(-1 + val(s.OUT_P.SLIP),
                                   PolymerProductEntries{{&s.OUT_P.SLIP, 1}});
         }},
        {"chain length", PolymerProductWith([](auto& o) {
             o.points = 3;
             o.distType = "CLD";
         }),
         "RK_Eqn176", 2,
         [val](RK_POLYMERSTREAM& s, int position) {
             const int k = PolymerProductPoint(s, position);
             // The row sets N(k) to the point's own number, so the null entry for k has the
             // derivative -1.
             return std::make_pair(val(s.N(k)) - k,
                                   PolymerProductEntries{{&s.N(k), 1}, {nullptr, -1}});
         }},
        {"composite abscissa", composite, "RK_Eqn177", 1,
         [val, abscissa](RK_POLYMERSTREAM& s, int position) {
             const int k = PolymerProductPoint(s, position);
             double sum = 0;
             PolymerProductEntries e;
             // Each segment flow enters the residual directly, with derivative 1; the part that
             // depends on the point is added by the helper.
             for (const std::string& j : s.SEGMENTS.Value().Strings()) {
                 V& flow = s.IN_F.POLSEG(j.c_str(), "SFLOW");
                 sum = val(flow) + sum;
                 e.emplace_back(&flow, 1);
             }
             return abscissa(s, k, sum, e, "SFLOW");
         }},
        {"site abscissa", sites, "RK_Eqn178", 2,
         [val, abscissa](RK_POLYMERSTREAM& s, int position) {
             const int k = PolymerProductPoint(s, position);
             double sum = 0;
             PolymerProductEntries e;
             // Segments are the outer loop and sites the inner one, the order that
             // SumMembersAnswerTheRowsSums also uses for its expected sum.
             for (const std::string& j : s.SEGMENTS.Value().Strings())
                 for (int i : s.SITES.Value().Integers()) {
                     V& flow = s.IN_F.POLSITESEG(j.c_str(), i, "SSFLOW");
                     sum = val(flow) + sum;
                     e.emplace_back(&flow, 1);
                 }
             return abscissa(s, k, sum, e, "SSFLOW");
         }},
    };
}

TEST(PolymerProduct, ResidualsAndDerivativesHaveTheirClosedForms) {
    for (const PolymerProductForm& f : PolymerProductForms()) {
        SCOPED_TRACE(f.name);
        PolymerProductSide p(f.options);
        const int row = RowIndex(p.s(), f.row, f.element);
        // Stops before a row that was not found is evaluated; the remaining forms are then not
        // run.
        ASSERT_GE(row, 0);
        const auto [residual, entries] = f.form(p.s(), f.element);
        ExpectClosedForm(EvaluateRow(p.s(), row), {residual, entries});
    }
}

// The sum members answer the sums of the rows they serve.
TEST(PolymerProduct, SumMembersAnswerTheRowsSums) {
    PolymerProductSide composite(PolymerProductWith([](auto& o) { o.points = 2; }));
    RK_POLYMERSTREAM& s = composite.s();
    double molar = 0, mass = 0, flows = 0;
    for (const std::string& j : Components(s).Strings()) {
        // The comparisons below are exact, so the terms must be added in the order the member
        // uses: in floating point, another order can change the last digits.
        molar = PolymerProductV(s.ZN(j.c_str())) * PolymerProductV(s.MWC(j.c_str())) + molar;
        mass = PolymerProductV(s.FMCN(j.c_str())) + mass;
    }
    for (const std::string& j : s.SEGMENTS.Value().Strings())
        flows = PolymerProductV(s.IN_F.POLSEG(j.c_str(), "SFLOW")) + flows;
    // The member is called for a row's component and so needs a current one. The expected sum runs
    // over all components and does not depend on which is chosen.
    tolvane::stream::StandingOn on("TOLUENE");
    EXPECT_EQ(s.Sigma181305912(*on), molar);
    EXPECT_EQ(s.Sigma181307584(), mass);
    RK_IntegerSetIter point(s.RSET);
    // The iterator has to be moved onto a first point before it can be passed on, and the
    // assertion also shows that RSET is not empty. The segment flows summed are the same for each
    // point.
    ASSERT_TRUE(point.Next());
    EXPECT_EQ(s.Sigma181534952(point), flows);
    // Without this, a sum over no segments would be 0 on both sides and the comparison would prove
    // nothing.
    EXPECT_GT(flows, 0);

    // A second stream is needed because the attributes, composite or by site, are chosen before
    // the build and the site sum needs SSFLOW.
    PolymerProductSide sites(PolymerProductWith([](auto& o) {
        o.sites = true;
        o.points = 2;
    }));
    RK_POLYMERSTREAM& t = sites.s();
    double siteFlows = 0;
    for (const std::string& j : t.SEGMENTS.Value().Strings())
        for (int i : t.SITES.Value().Integers())
            siteFlows = PolymerProductV(t.IN_F.POLSITESEG(j.c_str(), i, "SSFLOW")) + siteFlows;
    RK_IntegerSetIter at(t.RSET);
    ASSERT_TRUE(at.Next());
    EXPECT_EQ(t.Sigma181535760(at), siteFlows);
    EXPECT_GT(siteFlows, 0);
}

// A free inlet's segment molecular weights come from a procedure that the package answers for no
// segment only: the free inlets are checked without segments.
TEST(PolymerProduct, PassesTheGenericChecks) {
    for (const PolymerProductCase& c : PolymerProductCases()) {
        SCOPED_TRACE(c.name);
        // A copy, because the table is constant and shared with the test of the rows. Cases with a
        // connected inlet, the cut ones among them, keep their segments.
        PolymerProductOptions o = c.options;
        o.segments = o.inlet;
        PolymerProductSide p(o);
        support::CheckEquations(p.s());
    }
}

} // namespace
