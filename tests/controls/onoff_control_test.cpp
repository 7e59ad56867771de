// The on/off controller: members and defaults, the structure of its eleven groups, the branch
// each group writes at the band edges and mode limits, the generic checks in every branch, its
// divisors, its script, and a steady state on the driver, over output ranges that leave out the
// library's default output and a steady output within, below and above its range.
#include "controls/onoff_control.h"

#include "block_fixture.h"
#include "frame/engine/status.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

using controltest::Block;
using controltest::Set;
using controltest::User;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

extern "C" RK_ONOFFCONTROL* ONOFFCONTROLFactory();

namespace {

using Controller = Block<RK_ONOFFCONTROL>;

// The output lag constant, 3600 * 0.00001 as the product rounds.
const double kLag = std::bit_cast<double>(std::uint64_t{0x3FA26E978D4FDF3C});

TEST(OnOffControl, RegistersItsLinkThenItsMembers) {
    RK_ONOFFCONTROL c;
    EXPECT_THAT(controltest::PropertyNames(c),
                ElementsAre("GLOBALTIMESCALER", "ACTION", "PVCLIPPING", "SPCLIPPING", "OPCLIPPING",
                            "PVTRACK", "TIMESCALER", "PV", "OP", "SP", "AUTOMAN", "SPO", "DBLOW",
                            "DBHI", "OPMAN", "OPSS", "OPMIN", "OPMAX", "PVMIN", "PVMAX", "PVFILTER",
                            "SPFILTER", "OPS", "PVS", "PVSF", "SPS", "DBHIS", "DBLOWS", "TOL",
                            "OPMANS", "SOLMODE"));
    EXPECT_STREQ(c.AUTOMAN.Description(), "0=Auto, 1=Manual");
    EXPECT_STREQ(c.DBHIS.Description(), "Scaled Upper dead band");
    for (const RK_Containable* none : {static_cast<const RK_Containable*>(&c.TIMESCALER),
                                       static_cast<const RK_Containable*>(&c.SPFILTER),
                                       static_cast<const RK_Containable*>(&c.PVSF),
                                       static_cast<const RK_Containable*>(&c.SOLMODE)})
        EXPECT_FALSE(none->HasDescription()) << none->Name();
    EXPECT_TRUE(c.ContainerDerivesFrom("model onoffcontrol\t2006.5"));
    EXPECT_TRUE(c.ContainerDerivesFrom(RK_GENERICMODEL::RK_ContainerId()));
    EXPECT_FALSE(c.ContainerDerivesFrom("Model LOGICGATE\t2006.5"));

    RK_ONOFFCONTROL* made = ONOFFCONTROLFactory();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->RefCount(), 1u);
    made->Release();
}

TEST(OnOffControl, AFreshBlockStartsMidRangeWithItsInputsFixed) {
    Controller t;
    RK_ONOFFCONTROL& c = t.b;
    EXPECT_EQ(c.PV.v(), 1.0);
    for (RK_REALVARIABLE* mid :
         std::initializer_list<RK_REALVARIABLE*>{&c.SP, &c.SPO, &c.OPMAN, &c.OPSS, &c.OPS, &c.PVS,
                                                 &c.PVSF, &c.SPS, &c.DBHIS, &c.DBLOWS, &c.OPMANS})
        EXPECT_EQ(mid->v(), 50.0) << mid->Name();
    EXPECT_EQ(c.OPMIN.v(), 0.0);
    EXPECT_EQ(c.OPMAX.v(), 100.0);
    EXPECT_EQ(c.PVMIN.v(), 0.0);
    EXPECT_EQ(c.PVMAX.v(), 100.0);
    EXPECT_EQ(c.DBLOW.v(), 1.0);
    EXPECT_EQ(c.DBHI.v(), 1.0);
    EXPECT_EQ(c.PVFILTER.v(), 1.0 / 30);
    EXPECT_EQ(c.PVFILTER.LOWER().Real(), 0.001);
    EXPECT_EQ(c.SPFILTER.v(), 1.0 / 60);
    EXPECT_EQ(c.TOL.v(), 0.0001);
    EXPECT_EQ(c.TIMESCALER.v(), 3600.0);
    EXPECT_EQ(c.SOLMODE.v(), 4.0);
    EXPECT_EQ(c.AUTOMAN.v(), 0.0);
    for (RK_YESNO* option : {&c.PVCLIPPING, &c.SPCLIPPING, &c.OPCLIPPING, &c.PVTRACK})
        EXPECT_STREQ(option->String(), "Yes");
    EXPECT_STREQ(c.ACTION.String(), "Direct");

    for (RK_REALVARIABLE* fixed : std::initializer_list<RK_REALVARIABLE*>{
             &c.PV, &c.AUTOMAN, &c.SPO, &c.DBLOW, &c.DBHI, &c.OPSS, &c.OPMIN, &c.OPMAX, &c.PVMIN,
             &c.PVMAX, &c.PVFILTER})
        EXPECT_EQ(fixed->CurrSpec(), RK_FIXED) << fixed->Name();
    EXPECT_EQ(c.SP.CurrSpec(), RK_INITIAL);
    EXPECT_EQ(c.OPMAN.CurrSpec(), RK_INITIAL);
    EXPECT_EQ(c.PVSF.CurrSpec(), RK_RATEINITIAL);

    std::vector<std::string> recorded;
    for (const RK_Containable* p : c.Properties())
        if (const auto* v = dynamic_cast<const RK_REALVARIABLE*>(p))
            if (const_cast<RK_REALVARIABLE*>(v)->RECORD().Logical()) recorded.push_back(v->Name());
    EXPECT_THAT(recorded, ElementsAre("PV", "OP", "SP", "OPS", "PVS", "PVSF", "SPS"));
}

// Assignments are numbered 1 (the time scaler's global) to 50; the 51st frees a connected PV.
TEST(OnOffControl, AConnectedMeasurementIsFreedByTheLastAssignment) {
    for (bool connected : {false, true}) {
        RK_GlobalRegistry registry;
        RK_ONOFFCONTROL c;
        if (connected) User(c.PV.ISCONNECTED(), true);
        support::Recording recording;
        ASSERT_EQ(c.ExecuteAssignments(100, 0), 0);
        std::vector<int> numbers;
        for (const zeb::RecordedCall& call : zeb::Recorded())
            if (call.op == "Assign") numbers.push_back(std::stoi(call.args[2]));
        std::vector<int> expected;
        for (int n = 1; n <= (connected ? 51 : 50); ++n) expected.push_back(n);
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(c.PV.CurrSpec(), connected ? RK_FREE : RK_FIXED);
    }
}

TEST(OnOffControl, TheTimeScalerFollowsItsGlobal) {
    Controller t;
    RK_TIMESCALERPARAMETER& global = *t.b.GLOBALTIMESCALER;
    EXPECT_EQ(global.v(), 3600.0);
    User(global, 60.0);
    ASSERT_EQ(t.b.ExecuteAssignments(100, 0), 0);
    EXPECT_EQ(t.b.TIMESCALER.v(), 60.0);
}

std::string Eq(const char* name, int row, int group) {
    return std::string("AddEquation ") + name + " " + std::to_string(row) + " " +
           std::to_string(group);
}
std::string If(int row, const char* name, int depth) {
    return "AddCondExpress " + std::to_string(row) + " " + name + " " + std::to_string(depth);
}
const std::string kEnd = "AddConditional";

// The submission in words: "RK_EqnN r" opens row r (in group r + 1), "RK_IfN r d" is a condition
// of row r at depth d, "|" ends a branch.
std::vector<std::string> Expand(int base, const std::string& words) {
    std::istringstream in(words);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        int row = 0, depth = 0;
        if (word == "|") {
            out.push_back(kEnd);
        } else if (word.starts_with("RK_Eqn") && in >> row) {
            out.push_back(Eq(word.c_str(), row, base + row + 1));
        } else if (in >> row >> depth) {
            out.push_back(If(row, word.c_str(), depth));
        }
    }
    return out;
}

// Each group's rows, branches and conditions in the order the host receives them, after the
// solution-mode query's row, with the options at their defaults and with them all "No" and OP
// connected as an output.
TEST(OnOffControl, SubmitsElevenRowsWithTheirBranchesInOrder) {
    const struct {
        const char* what;
        void (*prepare)(RK_ONOFFCONTROL&);
        const char* submitted;
    } cases[] = {
        {"defaults", [](RK_ONOFFCONTROL&) {},
         "RK_Eqn2 1 | RK_If2 1 1 RK_Eqn3 1 | RK_Eqn4 2 RK_Eqn6 3 RK_Eqn7 4 RK_Eqn8 5 RK_Eqn9 6 "
         "RK_Eqn10 7 RK_Eqn11 8 | RK_If5 8 2 RK_Eqn13 8 | | RK_If4 8 1 RK_Eqn14 8 | RK_If7 8 2 "
         "RK_Eqn16 8 | | RK_Eqn23 9 | RK_If17 9 3 RK_Eqn24 9 | RK_If18 9 4 RK_Eqn25 9 | | | "
         "RK_If16 9 2 RK_Eqn26 9 | | RK_If15 9 1 RK_Eqn27 9 | RK_Eqn28 10"},
        {"options No, OP connected",
         [](RK_ONOFFCONTROL& c) {
             for (RK_YESNO* option : {&c.SPCLIPPING, &c.OPCLIPPING, &c.PVTRACK})
                 User(*option, "No");
             User(c.OP.ISCONNECTEDASOUTPUT(), true);
         },
         "RK_Eqn2 1 | RK_If2 1 1 RK_Eqn3 1 | RK_Eqn5 2 RK_Eqn6 3 RK_Eqn7 4 RK_Eqn8 5 RK_Eqn9 6 "
         "RK_Eqn10 7 RK_Eqn12 8 | RK_If5 8 2 RK_Eqn13 8 | | RK_If4 8 1 RK_Eqn15 8 | RK_If7 8 2 "
         "RK_Eqn16 8 | | RK_Eqn17 9 | RK_If12 9 3 RK_Eqn18 9 | RK_If13 9 4 RK_Eqn19 9 | | | "
         "RK_If11 9 2 RK_Eqn20 9 | | RK_If10 9 1 RK_Eqn21 9 | RK_If14 9 2 RK_Eqn22 9 | | "
         "RK_Eqn29 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Controller t(c.prepare);
        EXPECT_EQ(t.structure.rows, 11);
        const auto submitted = t.Submitted();
        ASSERT_GE(submitted.size(), 1u);
        EXPECT_THAT(submitted[0], HasSubstr(" 0 " + std::to_string(t.base + 1)));
        EXPECT_THAT(std::vector<std::string>(submitted.begin() + 1, submitted.end()),
                    ElementsAreArray(Expand(t.base, c.submitted)));
    }
}

// The texts the host receives between two marks of the recording, the marks included.
std::vector<std::string> Between(const std::vector<std::string>& texts, const std::string& from,
                                 const std::string& to) {
    std::vector<std::string> out;
    for (const std::string& s : texts) {
        if (out.empty() && s != from) continue;
        out.push_back(s);
        if (s.rfind(to, 0) == 0) break;
    }
    return out;
}

TEST(OnOffControl, SubmitsItsConditionsAndLagAsTheHostReadsThem) {
    Controller t;
    RK_ModelType::m_stLastGroup = t.base;
    t.b.SetUpEquations();
    std::vector<int> rows(t.b.m_nNonZeros + 1), cols(rows.size());
    int* r = rows.data();
    int* c = cols.data();
    support::Recording recording;
    t.b.JacPattern(r, c, nullptr);
    const auto texts = recording.Texts(&t.b);
    EXPECT_THAT(Between(texts, If(1, "RK_If2", 1), "EndCondExpress"),
                ElementsAre(If(1, "RK_If2", 1), "AddOp 5 1", "AddOp 8 1", "AddTerm \"Yes\" 1",
                            "AddTerm PVCLIPPING 1", "AddOp 9 1", "AddOp 39 1", "AddOp 19 1",
                            "AddTerm -1 1", "AddTerm SOLMODE 1", "AddTerm TOL 1",
                            "EndCondExpress 1"));
    EXPECT_THAT(Between(texts, If(9, "RK_If18", 4), "EndCondExpress"),
                ElementsAre(If(9, "RK_If18", 4), "AddOp 6 9", "AddOp 5 9", "AddOp 9 9",
                            "AddOp 20 9", "AddTerm SPS 9", "AddTerm PVSF 9", "AddTerm int:0 9",
                            "AddOp 8 9", "AddTerm \"Direct\" 9", "AddTerm ACTION 9", "AddOp 5 9",
                            "AddOp 10 9", "AddOp 20 9", "AddTerm SPS 9", "AddTerm PVSF 9",
                            "AddTerm int:0 9", "AddOp 8 9", "AddTerm \"Reverse\" 9",
                            "AddTerm ACTION 9", "EndCondExpress 9"));
    EXPECT_THAT(Between(texts, Eq("RK_Eqn24", 9, t.base + 10), "AddConditional"),
                ElementsAre(Eq("RK_Eqn24", 9, t.base + 10), "AddOp 19 9", "AddOp 22 9",
                            "AddOp 22 9", "AddOp 21 9", "AddTerm 0.036000000000000004 9",
                            testing::_, "AddTerm TIMESCALER 9", "AddOp 20 9", "AddTerm OPMAX 9",
                            "AddTerm OPMIN 9", "AddOp 20 9", "AddTerm OPMAN 9", "AddTerm OPMIN 9",
                            kEnd));
    // The lag constant reaches the host to the last bit, before the derivative of OPMAN.
    bool found = false;
    const auto& tokens = t.b.Book().rows[9].tokens;
    for (size_t k = 0; k + 1 < tokens.size(); ++k)
        found = found || (tokens[k].kind == zeb::Token::Kind::Real && tokens[k].real == kLag &&
                          tokens[k + 1].operand == &t.b.OPMAN.DERIVATIVE());
    EXPECT_TRUE(found);
}

// The variables the truth tables set; PV and OP ranges 0..100, so scaled values are raw.
struct State {
    double solmode = 2, automan = 0;
    double sps = 50, pvsf = 50, dblows = 1, dbhis = 1;
    const char* action = "Direct";
};

void Apply(RK_ONOFFCONTROL& c, const State& s) {
    Set(c.SOLMODE, s.solmode);
    Set(c.AUTOMAN, s.automan);
    Set(c.SPS, s.sps);
    Set(c.PVSF, s.pvsf);
    Set(c.DBLOWS, s.dblows);
    Set(c.DBHIS, s.dbhis);
    User(c.ACTION, s.action);
}

// The output group at the band edges: an error exactly on an edge is outside the band, a zero
// error outside a band of zero width drives to OPMAX whatever the action, and AUTOMAN 0.5 is
// neither automatic nor manual.
TEST(OnOffControl, TheOutputGroupSwitchesAtTheBandEdges) {
    enum Branch { kHold, kToMin, kToMax, kSteady };
    const struct {
        const char* what;
        State state;
        Branch branch;
    } cases[] = {
        {"inside", {}, kHold},
        {"inside, off centre", {.sps = 50.5, .pvsf = 50}, kHold},
        {"on the lower edge, direct", {.sps = 51, .pvsf = 50}, kToMin},
        {"on the upper edge, direct", {.sps = 49, .pvsf = 50}, kToMax},
        {"on the lower edge, reverse", {.sps = 51, .pvsf = 50, .action = "Reverse"}, kToMax},
        {"on the upper edge, reverse", {.sps = 49, .pvsf = 50, .action = "reverse"}, kToMin},
        {"no band, no error", {.dblows = 0, .dbhis = 0, .action = "Reverse"}, kToMax},
        {"far below, direct", {.sps = 50, .pvsf = 10}, kToMin},
        {"a measurement not a number", {.pvsf = NAN}, kToMax},
        {"manual", {.automan = 1, .sps = 60}, kHold},
        {"half way between the modes", {.automan = 0.5, .sps = 60}, kHold},
        {"steady state", {.solmode = 1, .sps = 60}, kSteady},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Controller t;
        Apply(t.b, c.state);
        Set(t.b.OPMAN, 30);
        Set(t.b.OPMAN.DERIVATIVE(), 0.5);
        Set(t.b.OP, 20);
        const double lag = kLag * 0.5 / 3600 / 100;
        const double expected[] = {0.5, lag + 30, lag - 70, 20 - 50};
        EXPECT_EQ(t.Residuals(10)[9], expected[c.branch]);
    }
}

TEST(OnOffControl, TheSetPointHoldsOrTracksByModeAndRun) {
    const struct {
        const char* what;
        double solmode, automan;
        double expected;
    } cases[] = {
        // 3600 $SP / TS / 100 - (60 / SPFILTER) / 100 (PV - SP), SPFILTER 1/60 minute.
        {"dynamic, manual, tracking", 2, 1, 0.2 / 100 - 3600.0 / 100 * (1 - 40)},
        {"dynamic, automatic", 2, 0, 0.2},
        {"dynamic, half way", 2, 0.5, 0.2},
        {"steady, manual, tracking", 1, 1, 40 - 1},
        {"steady, automatic", 1, 0, 40 - 50},
        {"steady, at the upper mode limit", 1, 1.5, 40 - 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Controller t;
        Set(t.b.SOLMODE, c.solmode);
        Set(t.b.AUTOMAN, c.automan);
        Set(t.b.SP, 40);
        Set(t.b.SP.DERIVATIVE(), 0.2);
        EXPECT_NEAR(t.Residuals(9)[8], c.expected, 1e-9);
    }
}

// The PV is clipped in dynamic runs only; a solution mode exactly TOL from 1 is steady.
TEST(OnOffControl, ThePVIsClippedInDynamicRunsOnly) {
    const struct {
        double solmode;
        double expected;
    } cases[] = {{2, 80 - 100}, {1, 80 - 150}, {1.5, 80 - 150}, {1.5000001, 80 - 100}};
    for (const auto& c : cases) {
        Controller t;
        Set(t.b.TOL, 0.5);
        Set(t.b.SOLMODE, c.solmode);
        Set(t.b.PV, 150);
        Set(t.b.PVS, 80);
        EXPECT_EQ(t.Residuals(2)[1], c.expected) << c.solmode;
    }
}

TEST(OnOffControl, PassesTheGenericChecksInEveryBranch) {
    const auto dynamic = [](RK_ONOFFCONTROL& c, const State& s, double pv) {
        Apply(c, s);
        Set(c.PV, pv);
        Set(c.SP, 45);
        Set(c.OPMAN, 30);
        Set(c.OP, 35);
        Set(c.OPMAN.DERIVATIVE(), 0.7);
        Set(c.SP.DERIVATIVE(), 0.3);
        Set(c.PVSF.DERIVATIVE(), 0.4);
    };
    {
        Controller t;
        RK_ONOFFCONTROL& c = t.b;
        support::CheckEquations(
            c, {[&] { dynamic(c, {.solmode = 1}, 30); },
                [&] { dynamic(c, {.solmode = 1, .automan = 1}, 130); },
                [&] { dynamic(c, {.sps = 60, .pvsf = 40}, 150); },
                [&] { dynamic(c, {.sps = 40, .pvsf = 60, .action = "Reverse"}, 20); },
                [&] { dynamic(c, {.sps = 50.2, .pvsf = 50}, 20); },
                [&] { dynamic(c, {.automan = 1, .sps = 60}, 20); }});
    }
    {
        Controller t([](RK_ONOFFCONTROL& c) {
            for (RK_YESNO* option : {&c.PVCLIPPING, &c.SPCLIPPING, &c.OPCLIPPING, &c.PVTRACK})
                User(*option, "No");
            User(c.OP.ISCONNECTEDASOUTPUT(), true);
        });
        RK_ONOFFCONTROL& c = t.b;
        support::CheckEquations(c, {[&] { dynamic(c, {.solmode = 1}, 30); },
                                    [&] { dynamic(c, {.solmode = 1, .automan = 1}, 30); },
                                    [&] { dynamic(c, {.sps = 60, .pvsf = 40}, 30); },
                                    [&] { dynamic(c, {.automan = 1}, 30); }});
    }
}

// At a tie in a clip both operands get the factor 1.
TEST(OnOffControl, ATieInTheOutputClipDifferentiatesBothOperands) {
    Controller t;
    Set(t.b.SOLMODE, 1);
    Set(t.b.OPSS, 0);
    const auto v = t.Jacobian();
    // The steady output row's entries come last in the output group: OP, OPMIN, OPSS, OPMAX.
    const auto& entries = t.b.Book().entries;
    std::vector<double> output;
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k].row == 9) output.push_back(v[k]);
    ASSERT_GE(output.size(), 4u);
    const std::vector<double> steady(output.end() - 4, output.end());
    EXPECT_THAT(steady, ElementsAre(1, -1, -1, 0));
}

TEST(OnOffControl, AZeroTimeScalerOrTrackingFilterIsRefusedAtSetUp) {
    const struct {
        const char* what;
        bool tracking;
        double timescaler, spfilter;
        bool refused;
    } cases[] = {
        {"time scaler", true, 0, 1, true},
        {"tracking filter", true, 3600, 0, true},
        {"filter of no tracking", false, 3600, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RK_GlobalRegistry registry;
        RK_ONOFFCONTROL block;
        if (!c.tracking) User(block.PVTRACK, "No");
        controltest::Assign(block);
        Set(block.TIMESCALER, c.timescaler);
        Set(block.SPFILTER, c.spfilter);
        testing::internal::CaptureStdout();
        const int result = block.SetUpEquations();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (!c.refused) {
            EXPECT_EQ(result, 11);
            continue;
        }
        EXPECT_EQ(result, tolvane::kEngineBadDeclaration);
        EXPECT_THAT(printed, HasSubstr(std::string("the parameter ") +
                                       (c.timescaler == 0 ? "TIMESCALER" : "SPFILTER") +
                                       " is 0, and the equations divide by it"));
    }
}

// A range of zero width is a failed evaluation naming the row, not a residual.
TEST(OnOffControl, AZeroRangeFailsTheEvaluation) {
    for (bool pv : {true, false}) {
        Controller t;
        Set(pv ? t.b.PVMAX : t.b.OPMAX, 0);
        std::vector<double> r(11);
        testing::internal::CaptureStdout();
        EXPECT_EQ(t.b.Residuals(r.data(), 0, 0), tolvane::kEngineNonFinite);
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    HasSubstr(pv ? "\"RK_Eqn6\"" : "\"RK_Eqn8\""));
    }
}

TEST(OnOffControl, HandsTheHostItsInitialisationScript) {
    int lines = 0;
    for (const char* const* line = RK_ONOFFCONTROL::kScriptLines + 1; *line; ++line) ++lines;
    EXPECT_EQ(lines, 43);
    EXPECT_EQ(tolvane::ScriptLength(RK_ONOFFCONTROL::kScriptLines), 1287);
    RK_GlobalRegistry registry;
    RK_ONOFFCONTROL c;
    const std::string text = controltest::ScriptText(c, "Initialize");
    EXPECT_EQ(text.size(), 1287u);
    EXPECT_THAT(text, testing::StartsWith("' Initialize controller parameters"));
    EXPECT_THAT(text, HasSubstr("    ' Set the output range \n    If ManipVal>0.0 Then \n"));
    EXPECT_EQ(controltest::ScriptText(c, "Reconcile"), "");
}

// On the driver at steady state: the output sits at OPSS, the set point at SPO (or at the PV in
// manual with tracking), the scaled and filtered measurement at the scaled PV.
TEST(OnOffControl, SolvesASteadyStateOnTheDriver) {
    for (bool manual : {false, true}) {
        controltest::OnDriver d("ONOFFCONTROL");
        // The solution mode starts at the steady state's; its own start value, 4, is a dynamic
        // run's, whose rows alone would leave the steady state singular.
        d.Set({{"PV", 30}, {"OPSS", 70}, {"AUTOMAN", manual ? 1 : 0}, {"SOLMODE", 1}});
        d.Solve();
        EXPECT_NEAR(d["SOLMODE"], 1, 1e-12);
        EXPECT_NEAR(d["OP"], 70, 1e-9);
        EXPECT_NEAR(d["OPMAN"], 70, 1e-9);
        EXPECT_NEAR(d["OPS"], 70, 1e-9);
        EXPECT_NEAR(d["SP"], manual ? 30 : 50, 1e-9);
        EXPECT_NEAR(d["SPS"], manual ? 30 : 50, 1e-9);
        EXPECT_NEAR(d["PVS"], 30, 1e-9);
        EXPECT_NEAR(d["PVSF"], 30, 1e-9);
        EXPECT_NEAR(d["DBHIS"], 1, 1e-9);
    }
}

// The steady output over output ranges, the library's default output of 50 within some and
// beyond others (where the clip of the manual output has no slope at the start), and a steady
// output within, below and above each, in manual and in automatic: the output is OPSS clipped to
// its range, the manual output clips to it (equal to it within the range), and both scale to
// percent of the range.
TEST(OnOffControl, SolvesTheSteadyOutputOverOutputRangesThatLeaveOutItsDefault) {
    const struct {
        double low, high;
    } ranges[] = {{0, 100}, {0, 40}, {60, 100}, {-50, -10}, {-100, 0}, {1000, 1000.5}, {49, 49.5}};
    for (const auto& range : ranges)
        for (const double share : {0.25, -0.5, 1.5})
            for (const bool manual : {false, true}) {
                const double span = range.high - range.low, opss = range.low + share * span;
                SCOPED_TRACE(testing::Message() << range.low << ".." << range.high << ", OPSS "
                                                << opss << (manual ? ", manual" : ", automatic"));
                controltest::OnDriver d("ONOFFCONTROL");
                d.Set({{"OPMIN", range.low},
                       {"OPMAX", range.high},
                       {"OPSS", opss},
                       {"AUTOMAN", manual ? 1 : 0}});
                d.Solve();
                const double op = share < 0 ? range.low : share > 1 ? range.high : opss;
                const double percent = share < 0 ? 0 : share > 1 ? 100 : 100 * share;
                EXPECT_NEAR(d["OP"], op, 1e-9 * std::fmax(1, std::fabs(op)));
                EXPECT_NEAR(std::clamp(d["OPMAN"], range.low, range.high), op,
                            1e-9 * std::fmax(1, std::fabs(op)));
                if (share > 0 && share < 1) {
                    EXPECT_NEAR(d["OPMAN"], opss, 1e-9 * std::fabs(op));
                }
                EXPECT_NEAR(d["OPS"], percent, 1e-6);
                EXPECT_NEAR(d["OPMANS"], 100 * (d["OPMAN"] - range.low) / span, 1e-6);
            }
}

// The solution mode counts as steady within TOL of 1: a negative TOL is refused before the solve,
// naming it and why; 0 takes the steady mode exactly.
TEST(OnOffControl, ANegativeSolutionModeToleranceIsRefusedNamingIt) {
    const struct {
        double tol;
        const char* named; // "" where it is taken
    } cases[] = {{-1.0, "TOL = -1 is negative"}, {-1e-12, "TOL = -1e-12 is negative"}, {0.0, ""}};
    for (const auto& [tol, named] : cases) {
        SCOPED_TRACE(tol);
        controltest::OnDriver d("ONOFFCONTROL");
        d.Set({{"AUTOMAN", 1}, {"OPSS", 70}, {"TOL", tol}});
        ASSERT_TRUE(d.sheet.Build()) << d.sheet.Error();
        const auto report = d.sheet.Solve();
        if (tol == 0) {
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_EQ(d["OP"], 70);
            continue;
        }
        EXPECT_FALSE(report.converged);
        EXPECT_EQ(report.iterations, 0);
        EXPECT_THAT(report.message, HasSubstr(named));
        EXPECT_THAT(report.message, HasSubstr("no solve is steady"));
    }
}

} // namespace
