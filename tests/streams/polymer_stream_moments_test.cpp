// The polymer moments of a polymer stream: tied to its property sub-model and its sensor, and
// taken from a connected inlet's attributes; the rows of each branch with their names and group,
// their residuals and derivatives against closed forms, the sum members, a zero scale reported
// by the evaluation, and the generic checks.
#include "polymer_stream_fixture.h"

#include "frame/engine/status.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace polymertest;

// Builds a polymer stream for each set of options and compares the rows of statements 395 to 423
// with two tables: one gives the names and groups each branch states, the other a residual and its
// derivatives in closed form. The constructor of PolymerMomentsStream sets attributes, connection
// and options, then builds, then spreads values over the operands, and the forms read those same
// values back. The last tests take single points: the tokens of an untracked moment, the sum
// members and a scale of 0.
struct PolymerMomentsOptions {
    bool polymer = true;
    bool inlet = false;
    const char* phases = "Vapor-Liquid";
    bool sensor = false;
    bool sites = false;
    bool secondMoment = true; // SMOM (SSMOM with sites) tracked
    bool segments = true;     // the segments STY and BD, else none
    // The sub-model's and the sensor's segments, when not the stream's.
    std::vector<std::string> subSegments;
};

constexpr auto PolymerMomentsWith = OptionsWith<PolymerMomentsOptions>;

// A stream of two segments in the configuration, built as the host builds it, every operand at
// a value of its own.
struct PolymerMomentsStream {
    explicit PolymerMomentsStream(const PolymerMomentsOptions& o) {
        RK_POLYMERSTREAM& s = t.s();
        const std::vector<std::string> segments =
            o.segments ? std::vector<std::string>{"STY", "BD"} : std::vector<std::string>{};
        if (o.polymer && o.sites) {
            std::vector<std::string> attributes = {"SZMOM", "SSFLOW"};
            // Leaving this attribute out is what makes the second moment untracked: a connected
            // stream with sites then states 423, which holds the moment at 0, in place of 422.
            if (o.secondMoment) attributes.push_back("SSMOM");
            KnownPolymer(t, segments, attributes, "3");
        } else if (o.polymer) {
            std::vector<std::string> attributes = {"ZMOM", "SFLOW"};
            if (o.secondMoment) attributes.push_back("SMOM");
            KnownPolymer(t, segments, attributes);
        }
        s.IN_F.SetConnected(o.inlet);
        SetOption(s.VALIDPHASES, o.phases);
        SetOption(s.SENSORACTIVE, o.sensor ? "yes" : "No");
        // base is the offset of the stream's groups: the row tables name group 83, and
        // AZeroScaleFailsTheEvaluation asks for base + 83.
        base = BuildPolymerStream(t, [&] {
            if (o.subSegments.empty()) return;
            // A configuration need not have all of these members, so each is looked up first and
            // an absent one is skipped. The sensor is listed so that its segments differ from the
            // stream's too.
            for (const char* x : {"PVAP(1)", "PLIQ(1)", "PLIQW(1)", "PFLASH2(1)", "PFLASH2W(1)",
                                  "PFLASH3(1)", "SSENSOR(1)"})
                if (At(s, x)) UserSet(Member(s, std::string(x) + ".SEGMENTS"), o.subSegments);
        });
        // Distinct values let the closed forms tell operands apart: with equal values, a row that
        // read the wrong moment could still give the right residual.
        SpreadOperands(s);
    }
    RK_POLYMERSTREAM& s() { return t.s(); }
    std::vector<std::pair<std::string, int>> Own() { return StatementRows(s(), base, 395, 423); }

    PolymerStream t{kKnownComponents};
    int base = 0;
};

// Expands each pair of statement number and count in the order given: {396, 2} becomes two equal
// entries RK_Eqn396 in group 83, one for each of the segments STY and BD.
std::vector<std::pair<std::string, int>>
PolymerMomentsRows(std::initializer_list<std::pair<int, int>> statements) {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& [number, times] : statements)
        rows.insert(rows.end(), times, {"RK_Eqn" + std::to_string(number), 83});
    return rows;
}

struct PolymerMomentsCase {
    const char* name;
    PolymerMomentsOptions options;
    std::vector<std::pair<std::string, int>> rows; // names and groups, in order
};

const std::vector<PolymerMomentsCase>& PolymerMomentsCases() {
    // Leaves the inlet free, so the phases choose the sub-model rows and the sensor adds 413 to
    // 415. One case writes vapor-only and another Vapor-Only, both expecting 395 to 397, so letter
    // case must not matter.
    const auto phase = [](const char* phases, bool sensor = false) {
        return PolymerMomentsWith([phases, sensor](auto& o) {
            o.phases = phases;
            o.sensor = sensor;
        });
    };
    // The sensor is on here because a connected inlet without it is expected to state no moment
    // rows at all. The two flags choose the last three statements: 416 and 417 with 418 or 419 for
    // composite attributes, 420 and 421 with 422 or 423 for sites.
    const auto connected = [](bool sites, bool secondMoment) {
        return PolymerMomentsWith([sites, secondMoment](auto& o) {
            o.inlet = true;
            o.sensor = true;
            o.sites = sites;
            o.secondMoment = secondMoment;
        });
    };
    static const std::vector<PolymerMomentsCase> cases = {
        {"no polymer",
         PolymerMomentsWith([](auto& o) {
             o.polymer = false;
             o.sensor = true;
         }),
         {}},
        {"connected inlet without sensor", PolymerMomentsWith([](auto& o) { o.inlet = true; }), {}},
        {"vapour", phase("vapor-only"), PolymerMomentsRows({{395, 1}, {396, 2}, {397, 1}})},
        {"liquid", phase("Liquid-Only"), PolymerMomentsRows({{398, 1}, {399, 2}, {400, 1}})},
        {"liquid and free water", phase("Liquid-FreeWater"),
         PolymerMomentsRows({{401, 1}, {402, 2}, {403, 1}})},
        {"vapour and liquid", phase("Vapor-Liquid"),
         PolymerMomentsRows({{404, 1}, {405, 2}, {406, 1}})},
        {"vapour, liquid and free water", phase("Vapor-Liquid-FreeWater"),
         PolymerMomentsRows({{407, 1}, {408, 2}, {409, 1}})},
        {"two liquids", phase("Vapor-Liquid-Liquid"),
         PolymerMomentsRows({{410, 1}, {411, 2}, {412, 1}})},
        {"free inlet with sensor", phase("Vapor-Only", true),
         PolymerMomentsRows({{395, 1}, {396, 2}, {397, 1}, {413, 1}, {414, 2}, {415, 1}})},
        {"no segment in common", PolymerMomentsWith([](auto& o) {
             // Segment rows are expected only for segments that the stream shares with the other
             // side. With STY and BD here and OTHER there none is shared, so 405 and 414 vanish,
             // while the scalar moments 404, 406, 413 and 415 stay.
             o.sensor = true;
             o.subSegments = {"OTHER"};
         }),
         PolymerMomentsRows({{404, 1}, {406, 1}, {413, 1}, {415, 1}})},
        {"composite inlet", connected(false, true),
         PolymerMomentsRows({{413, 1}, {414, 2}, {415, 1}, {416, 1}, {417, 2}, {418, 1}})},
        {"composite inlet without second moment", connected(false, false),
         PolymerMomentsRows({{413, 1}, {414, 2}, {415, 1}, {416, 1}, {417, 2}, {419, 1}})},
        {"site inlet", connected(true, true),
         PolymerMomentsRows({{413, 1}, {414, 2}, {415, 1}, {420, 1}, {421, 2}, {422, 1}})},
        {"site inlet without second moment", connected(true, false),
         PolymerMomentsRows({{413, 1}, {414, 2}, {415, 1}, {420, 1}, {421, 2}, {423, 1}})},
    };
    return cases;
}

TEST(PolymerMoments, EachBranchStatesItsRowsInTheLastGroup) {
    for (const PolymerMomentsCase& c : PolymerMomentsCases()) {
        SCOPED_TRACE(c.name);
        PolymerMomentsStream p(c.options);
        EXPECT_EQ(p.Own(), c.rows);
    }
}

// A free inlet's segment molecular weights come from a procedure that the package answers for no
// segment only: the free inlets are checked without segments.
TEST(PolymerMoments, PassTheGenericChecks) {
    for (const PolymerMomentsCase& c : PolymerMomentsCases()) {
        SCOPED_TRACE(c.name);
        PolymerMomentsOptions o = c.options;
        // A case with a free inlet therefore runs here without its segment rows; their names are
        // still checked by the test above.
        o.segments = o.inlet;
        PolymerMomentsStream p(o);
        support::CheckEquations(p.s());
    }
}

double PolymerMomentsV(RK_VarParam& x) {
    return *x.RealCell();
}

using PolymerMomentsEntries = std::vector<std::pair<const RK_VarParam*, double>>;

// A row's residual and entries in closed form, from the stream's values, at the position of the
// row's element in its loop's set.
struct PolymerMomentsForm {
    const char* name;
    PolymerMomentsOptions options;
    const char* row;
    int element;
    // Takes the stream as an argument because the entries are keyed by the addresses of its
    // operands, which exist only once this form's own stream is built.
    std::function<RowValues(RK_POLYMERSTREAM&, int)> form;
};

const char* PolymerMomentsSegment(RK_POLYMERSTREAM& s, int position) {
    // Static, so that the returned pointer outlives the call. The next call overwrites the string,
    // so a form must finish with one segment before asking for another. position must be below the
    // number of segments.
    static std::string name;
    name = s.SEGMENTS.Value().Strings()[position];
    return name.c_str();
}

// The tie of a member of a sub-model or the sensor to the stream's.
RowValues PolymerMomentsTie(RK_VarParam& theirs, RK_VarParam& ours) {
    return {PolymerMomentsV(theirs) - PolymerMomentsV(ours), {{&theirs, 1}, {&ours, -1}}};
}

// x / scale - attribute, with `factor` on x (the composite form).
RowValues PolymerMomentsScaled(double factor, RK_VarParam& x, RK_VarParam& scale,
                               RK_VarParam& attribute) {
    // With factor 0.001, x = 2000, scale 4 and attribute 0.5 the residual is 2 / 4 - 0.5 = 0. The
    // derivatives are 0.00025 for x, -2 / 16 = -0.125 for the scale and -1 for the attribute.
    const double v = PolymerMomentsV(x), f = PolymerMomentsV(scale);
    return {factor * v / f - PolymerMomentsV(attribute),
            {{&x, factor / f}, {&scale, -(factor * v) / (f * f)}, {&attribute, -1}}};
}

// x - factor * (Σ over the sites of `attribute(i)`) * scale (the site form).
RowValues PolymerMomentsSummed(RK_POLYMERSTREAM& s, double factor, RK_VarParam& x,
                               RK_VarParam& scale,
                               const std::function<RK_VarParam&(int)>& attribute) {
    // With factor 1000, scale 2 and two sites at 3 and 4 the sum is 7 and the residual is x -
    // 14000. Each site's attribute gets the derivative -2000 and the scale gets -7000.
    const double f = PolymerMomentsV(scale);
    double sum = 0;
    PolymerMomentsEntries e{{&x, 1}};
    for (int i : s.SITES.Value().Integers()) {
        sum = PolymerMomentsV(attribute(i)) + sum;
        e.emplace_back(&attribute(i), -factor * f);
    }
    e.emplace_back(&scale, -factor * sum);
    return {PolymerMomentsV(x) - factor * (sum * f), e};
}

std::vector<PolymerMomentsForm> PolymerMomentsForms() {
    const auto withSensor = PolymerMomentsWith([](auto& o) {
        o.phases = "Vapor-Liquid-Liquid";
        o.sensor = true;
    });
    const auto composite = PolymerMomentsWith([](auto& o) {
        o.inlet = true;
        o.sensor = true;
    });
    auto sites = composite;
    sites.sites = true;
    auto untracked = sites;
    untracked.secondMoment = false;
    // Of the sub-model ties only 410 to 412 have a closed form here; 395 to 409, for the other
    // phases, are covered by the case table.
    return {
        {"sub-model zeroth moment", withSensor, "RK_Eqn410", 0,
         [](RK_POLYMERSTREAM& s, int) { return PolymerMomentsTie(s.PFLASH3(1).ZMOMC, s.ZMOMC); }},
        {"sub-model segment flow", withSensor, "RK_Eqn411", 1,
         [](RK_POLYMERSTREAM& s, int k) {
             const char* j = PolymerMomentsSegment(s, k);
             return PolymerMomentsTie(s.PFLASH3(1).SFLOWC(j), s.SFLOWC(j));
         }},
        {"sub-model second moment", withSensor, "RK_Eqn412", 0,
         [](RK_POLYMERSTREAM& s, int) { return PolymerMomentsTie(s.PFLASH3(1).SMOMC, s.SMOMC); }},
        {"sensor zeroth moment", withSensor, "RK_Eqn413", 0,
         [](RK_POLYMERSTREAM& s, int) { return PolymerMomentsTie(s.SSENSOR(1).ZMOMC, s.ZMOMC); }},
        {"sensor segment flow", composite, "RK_Eqn414", 0,
         [](RK_POLYMERSTREAM& s, int k) {
             const char* j = PolymerMomentsSegment(s, k);
             return PolymerMomentsTie(s.SSENSOR(1).SFLOWC(j), s.SFLOWC(j));
         }},
        {"sensor second moment", composite, "RK_Eqn415", 0,
         [](RK_POLYMERSTREAM& s, int) { return PolymerMomentsTie(s.SSENSOR(1).SMOMC, s.SMOMC); }},
        {"inlet zeroth moment", composite, "RK_Eqn416", 0,
         [](RK_POLYMERSTREAM& s, int) {
             // The composite form multiplies the moment by 0.001 where the site form multiplies
             // the sum by 1000, which is the same relation. The second moment has the factor 1 in
             // both forms.
             return PolymerMomentsScaled(0.001, s.ZMOMC, s.POLSCALES("ZMOM"),
                                         s.IN_F.POLSCALAR("ZMOM"));
         }},
        {"inlet segment flow", composite, "RK_Eqn417", 1,
         [](RK_POLYMERSTREAM& s, int k) {
             const char* j = PolymerMomentsSegment(s, k);
             return PolymerMomentsScaled(0.001, s.SFLOWC(j), s.POLSCALES("SFLOW"),
                                         s.IN_F.POLSEG(j, "SFLOW"));
         }},
        {"inlet second moment", composite, "RK_Eqn418", 0,
         [](RK_POLYMERSTREAM& s, int) {
             return PolymerMomentsScaled(1.0, s.SMOMC, s.POLSCALES("SMOM"),
                                         s.IN_F.POLSCALAR("SMOM"));
         }},
        {"second moment not tracked", PolymerMomentsWith([](auto& o) {
             o.inlet = true;
             o.sensor = true;
             o.secondMoment = false;
         }),
         "RK_Eqn419", 0,
         [](RK_POLYMERSTREAM& s, int) {
             return RowValues{PolymerMomentsV(s.SMOMC), {{&s.SMOMC, 1}}};
         }},
        {"site zeroth moment", sites, "RK_Eqn420", 0,
         [](RK_POLYMERSTREAM& s, int) {
             return PolymerMomentsSummed(
                 s, 1000.0, s.ZMOMC, s.POLSCALES("SZMOM"),
                 [&](int i) -> RK_VarParam& { return s.IN_F.POLSITE(i, "SZMOM"); });
         }},
        {"site segment flow", sites, "RK_Eqn421", 1,
         [](RK_POLYMERSTREAM& s, int k) {
             const char* j = PolymerMomentsSegment(s, k);
             return PolymerMomentsSummed(
                 s, 1000.0, s.SFLOWC(j), s.POLSCALES("SSFLOW"),
                 [&](int i) -> RK_VarParam& { return s.IN_F.POLSITESEG(j, i, "SSFLOW"); });
         }},
        {"site second moment", sites, "RK_Eqn422", 0,
         [](RK_POLYMERSTREAM& s, int) {
             return PolymerMomentsSummed(
                 s, 1.0, s.SMOMC, s.POLSCALES("SSMOM"),
                 [&](int i) -> RK_VarParam& { return s.IN_F.POLSITE(i, "SSMOM"); });
         }},
        {"site second moment not tracked", untracked, "RK_Eqn423", 0,
         [](RK_POLYMERSTREAM& s, int) {
             return RowValues{PolymerMomentsV(s.SMOMC), {{&s.SMOMC, 1}}};
         }},
    };
}

TEST(PolymerMoments, ResidualsAndDerivativesHaveTheirClosedForms) {
    for (const PolymerMomentsForm& f : PolymerMomentsForms()) {
        SCOPED_TRACE(f.name);
        PolymerMomentsStream p(f.options);
        const int row = RowIndex(p.s(), f.row, f.element);
        // Stops before a row that was not found is evaluated. It leaves the whole test, so the
        // forms after this one do not run either.
        ASSERT_GE(row, 0);
        ExpectClosedForm(EvaluateRow(p.s(), row), f.form(p.s(), f.element));
    }
}

// The rows that hold the moment at 0 while the second moment is not tracked are the operand
// itself, not a difference.
TEST(PolymerMoments, AnUntrackedSecondMomentIsTheOperandItself) {
    for (const bool sites : {false, true}) {
        SCOPED_TRACE(sites);
        PolymerMomentsStream p(PolymerMomentsWith([sites](auto& o) {
            o.inlet = true;
            o.sensor = true;
            o.sites = sites;
            o.secondMoment = false;
        }));
        const int row = RowIndex(p.s(), sites ? "RK_Eqn423" : "RK_Eqn419", 0);
        ASSERT_GE(row, 0);
        const auto& tokens = p.s().Book().rows[row].tokens;
        // Two tokens are the residual mark and one operand. Written as a difference from 0 the row
        // would need more, and the count also guards the indexing of tokens[1] below.
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].code, EOp_Residual);
        // Compares addresses, so another operand that happens to hold the same value does not
        // pass.
        EXPECT_EQ(tokens[1].operand, &p.s().SMOMC);
    }
}

// The sum members answer the site sums of the rows they serve.
TEST(PolymerMoments, SumMembersAnswerTheSiteSums) {
    PolymerMomentsStream p(PolymerMomentsWith([](auto& o) {
        o.inlet = true;
        o.sensor = true;
        o.sites = true;
    }));
    RK_POLYMERSTREAM& s = p.s();
    double zeroth = 0, second = 0, flows = 0;
    for (int i : s.SITES.Value().Integers()) {
        // The sums are compared with EXPECT_EQ, without tolerance, so the sites must be added in
        // the order the member uses: in floating point, another order can change the last digits.
        zeroth = PolymerMomentsV(s.IN_F.POLSITE(i, "SZMOM")) + zeroth;
        second = PolymerMomentsV(s.IN_F.POLSITE(i, "SSMOM")) + second;
        flows = PolymerMomentsV(s.IN_F.POLSITESEG("BD", i, "SSFLOW")) + flows;
    }
    EXPECT_EQ(s.Sigma181720920(), zeroth);
    EXPECT_EQ(s.Sigma181722376(), second);
    // This sum is taken for one segment, so the member needs a current element; BD matches the
    // segment summed in the loop above.
    tolvane::stream::StandingOn on("BD");
    EXPECT_EQ(s.Sigma181721616(*on), flows);
    // A zero in any of the three sums makes the product 0, so sums that agree only because they
    // are empty do not pass.
    EXPECT_GT(zeroth * second * flows, 0);
}

// A zero scale makes the inlet's moment infinite: the evaluation fails and names the row.
TEST(PolymerMoments, AZeroScaleFailsTheEvaluation) {
    PolymerMomentsStream p(PolymerMomentsWith([](auto& o) {
        o.inlet = true;
        o.sensor = true;
    }));
    *p.s().POLSCALES("ZMOM").RealCell() = 0;
    // Sized for every row of the stream, although only one group is evaluated below.
    std::vector<double> r(p.s().Book().rows.size());
    // The capture starts just before the evaluation, so the text searched for RK_Eqn416 is what
    // the evaluation printed; GetCapturedStdout then ends it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(p.s().Residuals(r.data(), p.base + 83, 0), tolvane::kEngineNonFinite);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("RK_Eqn416"), std::string::npos);
}

} // namespace
