// The checks of the values a user fixes, declared with a type's equations: registered for the
// object when its equations are set up, made by the host's CheckInputs (never by the rows), only
// over values all fixed, each refusal printed naming the object and the values; a branch left out
// declares none, and a new set-up replaces them. The checks of the solved state run only after a
// solve and only warn.
#include "engine/probe.h"
#include "frame/engine/status.h"
#include "support/engine_checks.h"
#include "zebexp/input_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using enginetest::Probe;
using namespace tolvane;

namespace {

void Fix(RK_REALVARIABLE& v, double value) {
    RK_Value spec(RK_FIXED, RK_Value::kUserFlag);
    v.SPEC().Assign(&spec);
    *v.RealCell() = value;
}

struct Checked {
    int status;
    std::string printed;
};

Checked Check(const Probe& p, zeb::CheckTime time = zeb::CheckTime::kBeforeSolve) {
    testing::internal::CaptureStdout();
    const int status = zeb::CheckInputs(p, time);
    return {status, testing::internal::GetCapturedStdout()};
}

// Refused, printing `printed`, or (`printed` "") neither refused nor printing anything.
void ExpectRefusal(const Checked& r, const char* printed) {
    EXPECT_EQ(r.status, *printed ? kEngineInputRefused : 0);
    if (*printed)
        EXPECT_NE(r.printed.find(printed), std::string::npos) << r.printed;
    else
        EXPECT_EQ(r.printed, "");
}

// ARR(1), ARR(2) as fractions by `rule`, X not negative, Y not below Z.
std::unique_ptr<Probe> Declared(FractionRule rule) {
    auto p = std::make_unique<Probe>();
    p->UseSet({1, 2});
    p->SetDims();
    p->declare = [rule](Probe& t, Model& m) {
        m.fractions("ARR", t.SET.Value(), t.ARR, rule);
        m.notNegative(t.X, "it is a flow");
        m.notBelow(t.Y, t.Z);
        m.eq(t.X, 1.0);
    };
    support::SetUp(*p);
    return p;
}

TEST(InputChecks, RefuseFixedValuesTheTypeCannotTakeNamingThem) {
    struct Case {
        const char* name;
        double a1, a2, x, y, z;
        int status;
        const char* printed; // "" when nothing is
    };
    const Case cases[] = {
        {"sound", 0.25, 0.75, 1, 2, 1, 0, ""},
        {"within rounding", 0.25 + 1e-7, 0.75, 0, 2, 2, 0, ""},
        {"over one", 0.6, 0.6, 1, 2, 1, kEngineInputRefused,
         "Error: PROBE: the fixed fractions ARR(1) = 0.6, ARR(2) = 0.6 sum to 1.2, not to one"},
        {"all zero", 0, 0, 1, 2, 1, kEngineInputRefused,
         "the fixed fractions ARR(1) = 0, ARR(2) = 0 are all zero"},
        {"negative", 0.5, 0.5, -2, 2, 1, kEngineInputRefused,
         "the fixed X = -2 is negative (it is a flow)"},
        {"below", 0.5, 0.5, 1, 1, 2, kEngineInputRefused, "the fixed Y = 1 is below Z = 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Declared(kRefused);
        Fix(p->ARR(1), c.a1);
        Fix(p->ARR(2), c.a2);
        Fix(p->X, c.x);
        Fix(p->Y, c.y);
        Fix(p->Z, c.z);
        const Checked r = Check(*p);
        EXPECT_EQ(r.status, c.status);
        if (*c.printed)
            EXPECT_NE(r.printed.find(c.printed), std::string::npos) << r.printed;
        else
            EXPECT_EQ(r.printed, "");
        // The rows are evaluated whatever the values.
        double residual = -9;
        EXPECT_EQ(p->Residuals(&residual, 0, 0), 1);
    }
}

// X above Y at every solve and run; X + Z above zero before a run only, and only while Y is
// below 1 (the condition the type gives).
TEST(InputChecks, OrderAndRunChecksRefuseOnlyWhereAndWhenTheyApply) {
    struct Case {
        const char* name;
        double x, y, z;
        zeb::CheckTime time;
        const char* printed; // "" when nothing is refused
    };
    const Case cases[] = {
        {"above", 2, 1, -1, zeb::CheckTime::kBeforeSolve, ""},
        {"equal", 1, 1, 0, zeb::CheckTime::kBeforeSolve, "the fixed X = 1 is not above Y = 1"},
        {"below, before a run", 0, 1, 0, zeb::CheckTime::kBeforeRun,
         "the fixed X = 0 is not above Y = 1"},
        {"sum not positive, solve", 2, 0.5, -2, zeb::CheckTime::kBeforeSolve, ""},
        {"sum not positive, run", 2, 0.5, -2, zeb::CheckTime::kBeforeRun,
         "the fixed X = 2, Z = -2 sum to 0, not above zero (a reason)"},
        {"sum not positive, run, condition false", 3, 1.5, -3, zeb::CheckTime::kBeforeRun, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_unique<Probe>();
        p->declare = [](Probe& t, Model& m) {
            m.above(t.X, t.Y);
            m.positiveInRuns({&t.X, &t.Z}, "a reason", [&t] { return t.Y.fv() < 1; });
            m.eq(t.X, 1.0);
        };
        support::SetUp(*p);
        Fix(p->X, c.x);
        Fix(p->Y, c.y);
        Fix(p->Z, c.z);
        const Checked r = Check(*p, c.time);
        ExpectRefusal(r, c.printed);
    }
}

// The weights of a row's mixture, free variables, are checked only once the start has put them:
// refused where they sum to no more than the floor, each named with its value.
TEST(InputChecks, WeightsAreCheckedAfterTheStartAgainstTheirFloor) {
    struct Case {
        const char* name;
        double x, y;
        zeb::CheckTime time;
        const char* printed; // "" when nothing is refused
    };
    const Case cases[] = {
        {"both zero, before the solve", 0, 0, zeb::CheckTime::kBeforeSolve, ""},
        {"both zero, after the solve", 0, 0, zeb::CheckTime::kAfterSolve, ""},
        {"both zero", 0, 0, zeb::CheckTime::kAfterStart,
         "at the start X + Y = 0, not above 1e-09: no mixture"},
        {"a rounding", 1e-13, 0, zeb::CheckTime::kAfterStart,
         "at the start X + Y = 1e-13, not above 1e-09: no mixture"},
        {"above the floor", 0, 2e-9, zeb::CheckTime::kAfterStart, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_unique<Probe>();
        p->declare = [](Probe& t, Model& m) {
            m.weights({&t.X, &t.Y}, 1e-9, "no mixture");
            m.eq(t.X, 1.0);
        };
        support::SetUp(*p);
        *p->X.RealCell() = c.x;
        *p->Y.RealCell() = c.y;
        const Checked r = Check(*p, c.time);
        ExpectRefusal(r, c.printed);
    }
}

// A run's check of one value alone names it, not its sum.
TEST(InputChecks, ARunCheckOfOneValueNamesItAlone) {
    const struct {
        double x;
        const char* printed; // "" when nothing is refused
    } cases[] = {{-2, "the fixed X = -2 is not above zero (a reason)"},
                 {0, "the fixed X = 0 is not above zero (a reason)"},
                 {3, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        auto p = std::make_unique<Probe>();
        p->declare = [](Probe& t, Model& m) {
            m.positiveInRuns({&t.X}, "a reason");
            m.eq(t.X, 1.0);
        };
        support::SetUp(*p);
        Fix(p->X, c.x);
        const Checked r = Check(*p, zeb::CheckTime::kBeforeRun);
        ExpectRefusal(r, c.printed);
    }
}

// X not below the number 1; Y refused for a reason the declaration knows, while it is given.
TEST(InputChecks, ANumberBoundAndADeclaredRefusalNameTheValue) {
    struct Case {
        const char* name;
        double x;
        bool yFixed;
        const char* printed; // "" when nothing is refused
    };
    const Case cases[] = {
        {"at the bound, Y free", 1, false, ""},
        {"below the bound", 0.8, false, "the fixed X = 0.8 is below 1"},
        {"Y given", 2, true, "the rows cannot hold (with the fixed Y = 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_unique<Probe>();
        p->declare = [](Probe& t, Model& m) {
            m.notBelow(t.X, 1);
            m.refused(t.Y, "the rows cannot hold");
            m.eq(t.X, 1.0);
        };
        support::SetUp(*p);
        Fix(p->X, c.x);
        if (c.yFixed) Fix(p->Y, 3);
        const Checked r = Check(*p);
        ExpectRefusal(r, c.printed);
    }
}

TEST(InputChecks, CheckOnlyValuesAllFixed) {
    auto p = Declared(kRefused);
    for (int i : {1, 2}) *p->ARR(i).RealCell() = 0.6;
    *p->X.RealCell() = -1;
    Fix(p->Y, 1);
    *p->Z.RealCell() = 2;
    Fix(p->ARR(1), 0.6);
    EXPECT_EQ(Check(*p).status, 0);
    Fix(p->Z, 2);
    EXPECT_EQ(Check(*p).status, kEngineInputRefused);
}

TEST(InputChecks, NormalisedFractionsDrawOneWarningPerSum) {
    auto p = Declared(kNormalised);
    Fix(p->ARR(1), 0.6);
    Fix(p->ARR(2), 0.6);
    Checked r = Check(*p);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.printed.find("PROBE: the fixed fractions ARR(1) = 0.6, ARR(2) = 0.6 sum to 1.2, "
                             "not to one (within 1e-06); each is taken divided by their sum"),
              std::string::npos)
        << r.printed;
    EXPECT_EQ(r.printed.rfind("Error", 0), std::string::npos) << r.printed;
    EXPECT_EQ(Check(*p).printed, "");
    Fix(p->ARR(2), 0.2);
    EXPECT_NE(Check(*p).printed.find("sum to 0.8"), std::string::npos);
    // Below the floor the rows divide by in place of a smaller sum they are refused.
    Fix(p->ARR(1), 0.003);
    Fix(p->ARR(2), 0.002);
    r = Check(*p);
    EXPECT_EQ(r.status, kEngineInputRefused);
    EXPECT_NE(r.printed.find("sum to 0.005, below 0.01, the least sum taken to normalise them"),
              std::string::npos)
        << r.printed;
    // All zero is refused all the same.
    Fix(p->ARR(1), 0);
    Fix(p->ARR(2), 0);
    EXPECT_EQ(Check(*p).status, kEngineInputRefused);
}

TEST(InputChecks, AGivenSumTheSolvedStateContradictsDrawsAWarningAfterTheSolve) {
    struct Case {
        const char* name;
        double a1, a2, x;
        const char* printed; // after the solve; "" when nothing is
    };
    const Case cases[] = {
        {"agrees", 4, 6, 10, ""},
        {"within a relative 1e-6", 4, 6, 10 * (1 + 5e-7), ""},
        {"apart", 4, 6, 9.73,
         "PROBE: the fixed ARR(1) = 4, ARR(2) = 6 sum to 10, not to X = 9.73 (the "
         "solved total) within a relative 1e-06"},
        {"below", 4, 6, 10.01, "sum to 10, not to X = 10.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        p.UseSet({1, 2});
        p.SetDims();
        p.declare = [](Probe& t, Model& m) {
            m.sumAgrees("ARR", t.SET.Value(), t.ARR, t.X, "the solved total");
            m.eq(t.X, 1.0);
        };
        support::SetUp(p);
        Fix(p.ARR(1), c.a1);
        Fix(p.ARR(2), c.a2);
        *p.X.RealCell() = c.x;
        const Checked before = Check(p);
        EXPECT_EQ(before.status, 0);
        EXPECT_EQ(before.printed, "");
        const Checked after = Check(p, zeb::CheckTime::kAfterSolve);
        EXPECT_EQ(after.status, 0);
        if (*c.printed)
            EXPECT_NE(after.printed.find(c.printed), std::string::npos) << after.printed;
        else
            EXPECT_EQ(after.printed, "");
        // Each solve's report carries it.
        EXPECT_EQ(Check(p, zeb::CheckTime::kAfterSolve).printed, after.printed);
        // A value the solver moves is never checked.
        *p.ARR(2).RealCell() = c.a2;
        RK_Value free(RK_FREE, RK_Value::kUserFlag);
        p.ARR(2).SPEC().Assign(&free);
        EXPECT_EQ(Check(p, zeb::CheckTime::kAfterSolve).printed, "");
    }
}

// The checks of what is given run before a solve only.
TEST(InputChecks, RefusalsAreMadeBeforeTheSolveOnly) {
    auto p = Declared(kRefused);
    Fix(p->ARR(1), 0.6);
    Fix(p->ARR(2), 0.6);
    EXPECT_EQ(Check(*p).status, kEngineInputRefused);
    const Checked after = Check(*p, zeb::CheckTime::kAfterSolve);
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.printed, "");
}

TEST(InputChecks, ABranchLeftOutDeclaresNoneAndASetUpReplacesThem) {
    Probe p;
    p.UseSet({1, 2});
    p.SetDims();
    bool taken = false;
    p.declare = [&](Probe& t, Model& m) {
        m.when(taken, [&] { m.notNegative(t.X); });
        m.eq(t.X, 1.0);
    };
    Fix(p.X, -1);
    support::SetUp(p);
    EXPECT_EQ(Check(p).status, 0);
    taken = true;
    support::SetUp(p);
    EXPECT_EQ(Check(p).status, kEngineInputRefused);
    taken = false;
    support::SetUp(p);
    EXPECT_EQ(Check(p).status, 0);
}

} // namespace
