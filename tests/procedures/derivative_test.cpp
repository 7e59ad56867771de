#include "procedures/procedure_fixture.h"
#include "support/recording.h"
#include "zebexp/parameters.h"
#include "zebexp/simulation_mode.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using proctest::ProcedureModel;
using proctest::RoutineCall;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

namespace {

constexpr double kMax = 1.79769313486231e+308;

// The step of the forward difference for a value and its bounds: up by 1e-6 (relative above 1),
// down where up leaves the bounds, else to the bound with more room.
struct StepCase {
    const char* name;
    double x, lower, upper;
    double point; // where the routine is called; NaN when it is not
};

class ForwardStep : public ProcedureModel, public testing::WithParamInterface<StepCase> {};

TEST_P(ForwardStep, PerturbsWithinTheBounds) {
    const StepCase& c = GetParam();
    RK_REALVARIABLE x, y;
    proctest::Bound(x, c.lower, c.upper);
    proctest::Set(x, c.x);
    ASSERT_NE(Scalars<TProc_One>(x, y), nullptr);
    std::vector<double> seen;
    routines.behaviour = [&](RoutineCall& call) {
        seen.push_back(call.In(0));
        call.Out(0) = 3.0 * call.In(0);
    };
    std::vector<double> values(2);
    EXPECT_EQ(Jacobian(values), 0);
    EXPECT_EQ(x.Real(), c.x);
    if (std::isnan(c.point)) {
        EXPECT_THAT(seen, ElementsAre(c.x));
        EXPECT_THAT(values, ElementsAre(1.0, 0.0));
    } else {
        EXPECT_THAT(seen, ElementsAre(c.x, c.point));
        EXPECT_NEAR(values[1], -3.0, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardStep,
    testing::Values(StepCase{"Up", 0.5, 0.0, 1.0, 0.5 + 1e-6},
                    StepCase{"UpRelative", 2500.0, 0.0, 1e6, 2500.0 + 2.5e-3},
                    StepCase{"DownFromTheUpperBound", 1.0, 0.0, 1.0, 1.0 - 1e-6},
                    StepCase{"ToTheUpperBound", 0.5, 0.5, 0.5000001, 0.5000001},
                    StepCase{"ToTheLowerBound", 0.5000001, 0.5, 0.5000001, 0.5},
                    StepCase{"NoRoomAtAll", 0.5, 0.5, 0.5, std::nan("")}),
    [](const auto& info) { return std::string(info.param.name); });

// A phase fraction (an output bounded by 0 and 1) that reaches a bound within the forward step,
// its phase vanishing there, is differenced on the other side, where the phase stays; one at a
// bound at the state keeps the forward step into where its phase forms in a steady solve, but in a
// run takes the other side too, where its phase stays absent; and where both sides reach a bound
// the forward difference stands.
struct SideCase {
    const char* name;
    double x;
    double (*fraction)(double);
    std::vector<double> points; // where the routine is called, the state first
    double entry;               // the output's row's entry for the input (negated)
    int mode = zeb::kSteadyState;
};

// The simulation mode for the scope's life, steady state again after it.
class Mode {
public:
    explicit Mode(int mode) { zeb::SetSimulationMode(mode); }
    ~Mode() { zeb::SetSimulationMode(zeb::kSteadyState); }
    Mode(const Mode&) = delete;
    Mode& operator=(const Mode&) = delete;
};

constexpr double kH = 1e-6;

class DifferenceSide : public ProcedureModel, public testing::WithParamInterface<SideCase> {};

TEST_P(DifferenceSide, KeepsTheStatesPhases) {
    const SideCase& c = GetParam();
    RK_REALVARIABLE x, y;
    proctest::Set(x, c.x);
    proctest::Bound(y, 0.0, 1.0);
    ASSERT_NE(Scalars<TProc_One>(x, y), nullptr);
    std::vector<double> seen;
    routines.behaviour = [&](RoutineCall& call) {
        seen.push_back(call.In(0));
        call.Out(0) = c.fraction(call.In(0));
    };
    std::vector<double> values(2);
    {
        const Mode mode(c.mode);
        EXPECT_EQ(Jacobian(values), 0);
    }
    EXPECT_EQ(x.Real(), c.x);
    EXPECT_THAT(seen, Pointwise(DoubleNear(1e-15), c.points));
    EXPECT_NEAR(values[1], c.entry, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DifferenceSide,
    testing::Values(
        SideCase{"VanishingWithinTheStep",
                 0.5 - 1e-9,
                 [](double x) { return std::min(1.0, 2.0 * x); },
                 {0.5 - 1e-9, 0.5 - 1e-9 + kH, 0.5 - 1e-9 - kH},
                 -2.0},
        SideCase{"FormingWithinTheStep",
                 0.5,
                 [](double x) { return std::max(0.0, 2.0 * x - 1.0); },
                 {0.5, 0.5 + kH},
                 -2.0},
        SideCase{"FormingWithinTheStepOfARun",
                 0.5,
                 [](double x) { return std::max(0.0, 2.0 * x - 1.0); },
                 {0.5, 0.5 + kH, 0.5 - kH},
                 0.0,
                 zeb::kDynamic},
        SideCase{"NoBoundReached", 0.25, [](double x) { return 2.0 * x; }, {0.25, 0.25 + kH}, -2.0},
        SideCase{"NoBoundReachedInARun",
                 0.25,
                 [](double x) { return 2.0 * x; },
                 {0.25, 0.25 + kH},
                 -2.0,
                 zeb::kDynamic},
        SideCase{"BothSidesReachABound",
                 0.5,
                 [](double x) { return std::fabs(x - 0.5) < 1e-7 ? 0.5
                                       : x < 0.5                 ? 0.0
                                                                 : 1.0; },
                 {0.5, 0.5 + kH, 0.5 - kH, 0.5 + kH},
                 -0.5 / kH}),
    [](const auto& info) { return std::string(info.param.name); });

// The phase that a procedure's phase fractions leave out (the rest of 1), 1e-9 at the state,
// vanishes as the forward step passes x = 0.5. Short of it that phase turns into the vapour as x
// rises (V = 2x - 1/2, L = 1/2); beyond it the vapour turns into the liquid, slowly (V = 1/2 +
// (x - 1/2) / 1000). The columns are differenced on the state's side, where its three phases
// stay: -dV/dx = -2 and -dL/dx = 0, where the forward step would give about -2e-3 and +1e-3.
// The vector ahead of the fractions places them among the outputs.
TEST_F(ProcedureModel, APhaseLeftOutOfThePhaseFractionsIsDifferencedWhereItStays) {
    constexpr double kState = 0.5 - 1e-9 / 2.0;
    RK_REALVARIABLE x, w1, w2, vapour, liquid;
    proctest::Set(x, kState);
    for (RK_REALVARIABLE* f : {&vapour, &liquid}) proctest::Bound(*f, 0.0, 1.0);
    ASSERT_NE(Make<TProc_Phases>([&](TProc_Phases& p) {
                  p.Argument(x);
                  p.Argument();
                  p.SetDimensionSize(2);
                  p.Element(w1);
                  p.Element(w2);
                  p.Argument(vapour);
                  p.Argument(liquid);
              }),
              nullptr);
    std::vector<double> seen;
    routines.behaviour = [&](RoutineCall& call) {
        const double at = call.In(0);
        seen.push_back(at);
        call.Out(0) = at;
        call.Out(1) = 2.0 * at;
        call.Out(2) = at < 0.5 ? 2.0 * at - 0.5 : 0.5 + (at - 0.5) / 1000.0;
        call.Out(3) = at < 0.5 ? 0.5 : 1.0 - call.Out(2);
    };
    std::vector<double> values(4 * 2);
    EXPECT_EQ(Jacobian(values), 0);
    EXPECT_THAT(seen, Pointwise(DoubleNear(1e-15), {kState, kState + kH, kState - kH}));
    EXPECT_THAT(values, Pointwise(DoubleNear(1e-6), {1.0, -1.0, 1.0, -2.0, 1.0, -2.0, 1.0, 0.0}));
}

// A quotient that would overflow is the largest value with the quotient's sign.
struct OverflowCase {
    const char* name;
    double change;
    double entry;
};

class Overflow : public ProcedureModel, public testing::WithParamInterface<OverflowCase> {};

TEST_P(Overflow, SaturatesOnlyWhatWouldOverflow) {
    const OverflowCase& c = GetParam();
    RK_REALVARIABLE x, y;
    proctest::Set(x, 0.5);
    ASSERT_NE(Scalars<TProc_One>(x, y), nullptr);
    routines.behaviour = [&](RoutineCall& call) { call.Out(0) = call.In(0) == 0.5 ? 0 : c.change; };
    std::vector<double> values(2);
    EXPECT_EQ(Jacobian(values), 0);
    EXPECT_DOUBLE_EQ(values[1], c.entry);
}

INSTANTIATE_TEST_SUITE_P(Cases, Overflow,
                         testing::Values(OverflowCase{"Up", 1e305, -kMax},
                                         OverflowCase{"Down", -1e305, kMax},
                                         OverflowCase{"Representable", 1e300, -1e300 / 1e-6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Differences taken at a state are held while nothing they read moves and the routine is not
// called: another Jacobian there, or the state's residuals, calls nothing, nor does a moved
// output the routine starts from (as the skip rule keeps the state's outputs). A moved input or
// bound differences again, and so does every Jacobian of a routine that keeps state between
// calls.
struct HeldCase {
    const char* name;
    const char* procedure;
    const char* steps; // J Jacobian, R residuals, X input up by 1, B input's upper bound to it,
                       // Y output moved
    std::vector<double> points; // where the routine is called
};

class HeldDifferences : public ProcedureModel, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldDifferences, CallTheRoutineOnlyWhereWhatTheyReadMoved) {
    const HeldCase& c = GetParam();
    RK_REALVARIABLE x, y;
    proctest::Bound(x, 0.0, 10.0);
    proctest::Set(x, 0.5);
    const std::string name = c.procedure;
    const RK_ProcedureType* p = nullptr;
    if (name == "one") p = Scalars<TProc_One>(x, y);
    if (name == "preset") p = Scalars<TProc_Preset>(x, y);
    if (name == "calls") p = Scalars<TProc_Calls>(x, y);
    ASSERT_NE(p, nullptr);
    std::vector<double> seen;
    routines.behaviour = [&](RoutineCall& call) {
        seen.push_back(call.In(0));
        call.Out(0) = 3.0 * call.In(0) * call.In(0);
    };
    std::vector<double> values(2), residuals(1);
    for (const char* s = c.steps; *s; ++s) {
        switch (*s) {
        case 'J':
            values = {9.0, 9.0};
            EXPECT_EQ(Jacobian(values), 0);
            EXPECT_EQ(values[0], 1.0);
            EXPECT_NEAR(values[1], -6.0 * x.Real(), 1e-5) << "at " << x.Real();
            break;
        case 'R':
            EXPECT_EQ(Residuals(residuals), 0);
            EXPECT_DOUBLE_EQ(residuals[0], y.Real() - 3.0 * x.Real() * x.Real());
            break;
        case 'X':
            proctest::Set(x, x.Real() + 1.0);
            break;
        case 'B':
            proctest::Bound(x, 0.0, x.Real());
            break;
        case 'Y':
            proctest::Set(y, y.Real() + 1.0);
            break;
        }
    }
    EXPECT_THAT(seen, Pointwise(DoubleNear(1e-15), c.points));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldDifferences,
    testing::Values(HeldCase{"AnotherJacobianAtTheState", "one", "JJ", {0.5, 0.5 + kH}},
                    HeldCase{"TheStatesResidualsAfterIt", "one", "JRJ", {0.5, 0.5 + kH}},
                    HeldCase{"AMovedInput", "one", "JXJ", {0.5, 0.5 + kH, 1.5, 1.5 + 1.5 * kH}},
                    HeldCase{"AMovedBound", "one", "JBJ", {0.5, 0.5 + kH, 0.5 - kH}},
                    HeldCase{"AnOutputNotStartedFrom", "one", "JYJ", {0.5, 0.5 + kH}},
                    HeldCase{"AMovedOutputStartedFrom", "preset", "JYJ", {0.5, 0.5 + kH}},
                    HeldCase{
                        "ARoutineThatKeepsState", "calls", "JJ", {0.5, 0.5 + kH, 0.5, 0.5 + kH}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcedureModel, AFailedPerturbedCallWritesZeroForItsColumn) {
    RK_REALVARIABLE a, b, y;
    proctest::Set(a, 1.0);
    proctest::Set(b, 2.0);
    ASSERT_NE(Scalars<TProc_Two>(a, b, y), nullptr);
    routines.behaviour = [](RoutineCall& call) {
        if (call.In(0) != 1.0) *call.ifail = 4;
        proctest::ScriptedRoutines::Default(call);
    };
    std::vector<double> values(3, 9.0);
    EXPECT_EQ(Jacobian(values), kProcRoutineFailed);
    EXPECT_THAT(values, Pointwise(DoubleNear(1e-6), {1.0, 0.0, -1.0}));
    EXPECT_EQ(a.Real(), 1.0);
}

// A value still at its default is perturbed and restored by assignment, any other by writing
// the current value.
TEST_F(ProcedureModel, PerturbedInputsAreRestoredTheWayTheyWerePerturbed) {
    RK_REALVARIABLE untouched, user, y;
    RK_Value three = RK_Value::User(3.0);
    user.Assign(&three);
    ASSERT_NE(Scalars<TProc_Two>(untouched, user, y), nullptr);
    std::vector<double> values(3);
    support::Recording recording;
    EXPECT_EQ(Jacobian(values), 0);
    EXPECT_EQ(recording.Calls(&untouched, {"Assign"}).size(), 2u);
    EXPECT_EQ(recording.Calls(&untouched, {"SetCurrentValue"}).size(), 0u);
    EXPECT_EQ(recording.Calls(&user, {"Assign"}).size(), 0u);
    EXPECT_EQ(recording.Calls(&user, {"SetCurrentValue"}).size(), 2u);
    EXPECT_EQ(untouched.Real(), 1.0);
    EXPECT_EQ(user.Real(), 3.0);
}

// The derivative matrix has a column per input value, constants included; the rows take the
// solver variables' columns, negated.
TEST_F(ProcedureModel, AnalyticDerivativesPassOverConstantsAndParameters) {
    RK_REALVARIABLE x1, x2, y;
    RK_REALPARAMETER parameter;
    ASSERT_NE(Make<TProc_Deriv>([&](auto& p) {
                  p.Argument(2.0);
                  p.Argument();
                  p.SetDimensionSize(3);
                  p.Element(x1);
                  p.Element(parameter);
                  p.Element(x2);
                  p.Argument(y);
              }),
              nullptr);
    ASSERT_EQ(model.m_nNonZeros, 3);
    routines.behaviour = [](RoutineCall& call) {
        for (int j = 0; j < call.nInputValues; ++j) call.reals[j] = 10.0 * (j + 1);
    };
    std::vector<double> r(1), values(3);
    EXPECT_EQ(Residuals(r), 0);
    EXPECT_EQ(Jacobian(values), 0);
    EXPECT_THAT(values, ElementsAre(1.0, -20.0, -40.0));
    EXPECT_EQ(routines.Count(), 1);
    EXPECT_EQ(routines.calls[0].nReals, 4);
}

} // namespace
