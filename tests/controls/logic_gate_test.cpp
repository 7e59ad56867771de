// The logic gate: members and assignments, each gate type's rows, the truth tables with ties and
// inputs that are not numbers, the NOT gate over several inputs, the delay gates and the latch,
// set-up refusals, the generic checks, and solves on the driver.
#include "controls/logic_gate.h"

#include "block_fixture.h"
#include "frame/engine/status.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using controltest::Block;
using controltest::Set;
using controltest::User;
using testing::ElementsAre;
using testing::HasSubstr;

extern "C" RK_LOGICGATE* LOGICGATEFactory();

namespace {

using Gate = Block<RK_LOGICGATE>;

// A gate of the type given, with `n` inputs when n > 0 (else the count its type assigns).
struct Made {
    Made(const char* type, int n = 0)
        : t([&](RK_LOGICGATE& g) {
              User(g.LOGICGA, type);
              if (n > 0) User(g.NINPUTS, n);
          }) {}
    void Inputs(const std::vector<double>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            Set(t.b.INPUT_(static_cast<int>(i) + 1), values[i]);
    }
    Gate t;
};

TEST(LogicGate, RegistersItsMembersAndAssignsItsInputs) {
    Gate t;
    RK_LOGICGATE& g = t.b;
    EXPECT_THAT(controltest::PropertyNames(g),
                ElementsAre("GLOBALTIMESCALER", "LOGICGA", "TIMESCALER", "NINPUTS",
                            "RK_INPUT__SET1", "INPUT_", "OUTPUT_", "DURATION", "DEFAULT",
                            "INPUTFILTER"));
    EXPECT_STREQ(g.INPUT_.Description(), "Binary input");
    EXPECT_FALSE(g.NINPUTS.HasDescription());
    EXPECT_STREQ(g.LOGICGA.String(), "AND");
    EXPECT_EQ(g.NINPUTS.Integer(), 1);
    EXPECT_EQ(g.DURATION.v(), 10);
    EXPECT_EQ(g.INPUTFILTER.v(), 1.0 / 30);
    EXPECT_EQ(g.INPUTFILTER.LOWER().Real(), 0.001);
    EXPECT_EQ(g.DEFAULT.CurrSpec(), RK_FIXED);
    EXPECT_EQ(g.TIMESCALER.v(), 3600);
    EXPECT_TRUE(g.OUTPUT_.RECORD().Logical());

    // The numbers: the global, the index set, then the assignments, the loops one each.
    support::Recording recording;
    ASSERT_EQ(g.ExecuteAssignments(100, 0), 0);
    std::vector<std::string> numbers;
    for (const zeb::RecordedCall& call : zeb::Recorded())
        if (call.op == "Assign") numbers.push_back(call.args[2]);
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                     "13", "2"));

    RK_LOGICGATE* made = LOGICGATEFactory();
    ASSERT_NE(made, nullptr);
    made->Release();
}

// XOR, XNOR and the latch take two inputs; every input the index set holds is a fixed,
// recorded input once the host's assignments settle. Only the latch's memory is a state.
TEST(LogicGate, TwoInputGatesGetTwoFixedInputs) {
    const struct {
        const char* type;
        int inputs;
    } cases[] = {{"AND", 1}, {"xor", 2}, {"XNOR", 2}, {"Latch", 2}, {"OnDelay", 1}};
    for (const auto& c : cases) {
        Made m(c.type);
        RK_LOGICGATE& g = m.t.b;
        EXPECT_EQ(g.NINPUTS.Integer(), c.inputs) << c.type;
        ASSERT_EQ(g.INPUT_.ElementCount(), c.inputs) << c.type;
        EXPECT_EQ(g.DEFAULT.CurrSpec(), std::string(c.type) == "Latch" ? RK_INITIAL : RK_FIXED);
        for (int i = 1; i <= c.inputs; ++i) {
            EXPECT_EQ(g.INPUT_(i).CurrSpec(), RK_FIXED) << c.type << " " << i;
            EXPECT_TRUE(g.INPUT_(i).RECORD().Logical()) << c.type << " " << i;
        }
    }
}

// With the output at 0 every residual is minus the gate's output.
TEST(LogicGate, TruthTables) {
    const struct {
        std::vector<double> inputs;
        double output[7]; // AND, OR, XOR, NOT, NAND, NOR, XNOR
    } rows[] = {
        {{1, 0}, {0, 1, 1, 0, 1, 0, 0}},    {{0, 1}, {0, 1, 1, 1, 1, 0, 0}},
        {{1, 1}, {1, 1, 0, 0, 0, 0, 1}},    {{0, 0}, {0, 0, 0, 1, 1, 1, 1}},
        {{0, 0, 1}, {0, 1, 1, 1, 1, 0, 0}},
    };
    const char* types[] = {"AND", "OR", "XOR", "NOT", "NAND", "NOR", "XNOR"};
    for (const auto& row : rows) {
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(std::string(types[k]) + " of " + std::to_string(row.inputs.size()));
            Made m(types[k], static_cast<int>(row.inputs.size()));
            m.Inputs(row.inputs);
            Set(m.t.b.OUTPUT_, 0);
            EXPECT_EQ(m.t.Residuals()[0], -row.output[k]);
        }
    }
}

// Every input equal to the minimum (maximum) takes the full derivative.
TEST(LogicGate, TiesShareTheDerivative) {
    const struct {
        const char* type;
        std::vector<double> inputs;
        std::vector<double> values;
    } cases[] = {
        {"AND", {0, 0, 1}, {1, -1, -1, 0}}, {"OR", {1, 0, 1}, {1, -1, 0, -1}},
        {"NAND", {0, 1, 0}, {1, 1, 0, 1}},  {"NOR", {1, 1, 1}, {1, 1, 1, 1}},
        {"XOR", {0, 1}, {1, 1, 0, 0, -1}},  {"XNOR", {1, 1}, {1, 1, 1, -1, -1}},
    };
    for (const auto& c : cases) {
        Made m(c.type, static_cast<int>(c.inputs.size()));
        m.Inputs(c.inputs);
        EXPECT_EQ(m.t.Jacobian(), c.values) << c.type;
    }
}

// One output cannot be the inverse of several inputs: NOT inverts the first.
TEST(LogicGate, NotOverSeveralInputsInvertsTheFirst) {
    Made m("NOT", 3);
    EXPECT_EQ(m.t.structure.rows, 1);
    EXPECT_EQ(m.t.b.Book().entries.size(), 2u);
    m.Inputs({0, 1, 1});
    Set(m.t.b.OUTPUT_, 1);
    EXPECT_EQ(m.t.Residuals()[0], 0);
    EXPECT_EQ(m.t.Jacobian(), (std::vector<double>{1, 1}));
}

TEST(LogicGate, DelayGatesPassTheirInputWithItsDelayTimeSubmitted) {
    const struct {
        const char* type;
        const char* names[3]; // then, condition, else
        int on;               // the input value of the then-branch
    } cases[] = {{"OnDelay", {"RK_Eqn8", "RK_If9", "RK_Eqn9"}, 1},
                 {"OffDelay", {"RK_Eqn10", "RK_If11", "RK_Eqn11"}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Made m(c.type);
        const std::string g = std::to_string(m.t.base + 1);
        EXPECT_THAT(
            m.t.Submitted(),
            ElementsAre(std::string("AddEquation ") + c.names[0] + " 0 " + g, "AddConditional",
                        std::string("AddCondExpress 0 ") + c.names[1] + " 1",
                        std::string("AddEquation ") + c.names[2] + " 0 " + g, "AddConditional"));
        bool delay = false, minutes = false;
        for (const zeb::Token& token : m.t.b.Book().rows[0].tokens) {
            delay = delay || (token.kind == zeb::Token::Kind::Op && token.code == 57);
            minutes = minutes ||
                      (token.kind == zeb::Token::Kind::Real && token.real == 0.016666666666666666);
        }
        EXPECT_TRUE(delay && minutes);
        for (double input : {0.0, 1.0, std::nan("")}) {
            m.Inputs({input});
            Set(m.t.b.OUTPUT_, 0.25);
            std::vector<double> r(1);
            testing::internal::CaptureStdout();
            const int result = m.t.b.Residuals(r.data(), 0, 0);
            testing::internal::GetCapturedStdout();
            if (std::isnan(input)) {
                // Not a number fails the test and reaches the output: no residual to use.
                EXPECT_EQ(result, tolvane::kEngineNonFinite);
                continue;
            }
            EXPECT_EQ(r[0], 0.25 - input);
            std::vector<double> values(6, -7);
            ASSERT_EQ(m.t.b.Jacobian(values.data(), 0, 0), 6);
            const std::vector<double> then = {1, -1, 0, 0, -7, -7};
            const std::vector<double> otherwise = {-7, -7, -7, -7, 1, -1};
            EXPECT_EQ(values, input == c.on ? then : otherwise);
        }
    }
}

TEST(LogicGate, TheLatchFollowsWhileEnabledAndRoundsItsMemory) {
    Made m("Latch");
    RK_LOGICGATE& g = m.t.b;
    EXPECT_EQ(m.t.structure.rows, 2);
    // Enabled: 3600 $DEFAULT / TS - (60 / INPUTFILTER) (INPUT_(1) - DEFAULT).
    m.Inputs({1, 1});
    Set(g.DEFAULT, 0.25);
    Set(g.DEFAULT.DERIVATIVE(), 0.5);
    Set(g.OUTPUT_, 0);
    EXPECT_DOUBLE_EQ(m.t.Residuals()[0], 0.5 - 60 * 30 * 0.75);
    for (double enable : {0.0, std::nan(""), 0.999}) {
        m.Inputs({1, enable});
        EXPECT_EQ(m.t.Residuals()[0], 0.5) << enable;
    }
    const struct {
        double memory, output;
    } rounding[] = {{0.5, 1}, {-0.5, -1}, {0.49, 0}, {1.2, 1}};
    for (const auto& r : rounding) {
        Set(g.DEFAULT, r.memory);
        EXPECT_EQ(m.t.Residuals()[1], -r.output) << r.memory;
    }
}

TEST(LogicGate, PassesTheGenericChecksForEveryType) {
    const struct {
        const char* type;
        std::vector<double> inputs;
    } cases[] = {{"AND", {0.2, 0.7, 0.5}}, {"OR", {0.2, 0.7}},   {"XOR", {0.2, 0.7}},
                 {"NOT", {0.3, 0.6}},      {"NAND", {0.9, 0.4}}, {"NOR", {0.1, 0.3}},
                 {"XNOR", {0.6, 0.2}},     {"OnDelay", {1}},     {"OffDelay", {0}},
                 {"Latch", {0.7, 1}},      {"Latch", {0.7, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Made m(c.type, static_cast<int>(c.inputs.size()));
        m.Inputs(c.inputs);
        Set(m.t.b.DEFAULT, 0.3);
        Set(m.t.b.DEFAULT.DERIVATIVE(), 0.2);
        support::CheckEquations(m.t.b, {[] {}, [&] { Set(m.t.b.INPUT_(1), 0.55); }});
    }
}

TEST(LogicGate, AGateWithoutInputsOrTimeScalerIsRefusedAtSetUp) {
    const struct {
        const char* type;
        int inputs;
        double timescaler;
        const char* message;
    } cases[] = {
        {"AND", -1, 3600, "the gate has no input (NINPUTS is 0)"},
        {"OnDelay", 1, 0, "the parameter TIMESCALER is 0, and the equations divide by it"},
        {"Latch", 2, 0, "the parameter TIMESCALER is 0, and the equations divide by it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        RK_GlobalRegistry registry;
        RK_LOGICGATE g;
        User(g.LOGICGA, c.type);
        User(g.NINPUTS, c.inputs < 0 ? 0 : c.inputs);
        controltest::Assign(g);
        Set(g.TIMESCALER, c.timescaler);
        testing::internal::CaptureStdout();
        EXPECT_EQ(g.SetUpEquations(), tolvane::kEngineBadDeclaration);
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(c.message));
    }
    // A gate of no known type has no rows and divides by nothing.
    RK_GlobalRegistry registry;
    RK_LOGICGATE g;
    RK_Value any(TXValue(), 0);
    ASSERT_GE(g.LOGICGA.VALID().Assign(&any), 0);
    User(g.LOGICGA, "MAYBE");
    controltest::Assign(g);
    Set(g.TIMESCALER, 0);
    EXPECT_EQ(g.SetUpEquations(), 0);
}

// A latch filter constant of zero is a failed evaluation naming its row.
TEST(LogicGate, AZeroLatchFilterFailsTheEvaluation) {
    Made m("Latch");
    m.Inputs({1, 1});
    Set(m.t.b.INPUTFILTER, 0);
    std::vector<double> r(2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(m.t.b.Residuals(r.data(), 0, 0), tolvane::kEngineNonFinite);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("\"RK_Eqn12\""));
}

TEST(LogicGate, SolvesOnTheDriver) {
    const struct {
        const char* type;
        double ninputs; // 0: as the gate type assigns
        std::vector<double> inputs;
        double output;
    } cases[] = {
        {"AND", 2, {1, 0}, 0}, {"XOR", 0, {1, 0}, 1}, {"XNOR", 0, {1, 1}, 1}, {"NOT", 0, {1}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        controltest::OnDriver d("LOGICGATE");
        d.Text("LOGICGA", c.type);
        d.Set({});
        if (c.ninputs > 0) d.Set({{"NINPUTS", c.ninputs}});
        std::vector<std::pair<std::string, double>> inputs;
        for (size_t i = 0; i < c.inputs.size(); ++i)
            inputs.emplace_back("INPUT_." + std::to_string(i + 1), c.inputs[i]);
        d.Set(inputs);
        d.Solve();
        EXPECT_EQ(d["OUTPUT_"], c.output);
    }
}

} // namespace
