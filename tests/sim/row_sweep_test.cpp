// The start's sweep of a block of rows started one at a time: each row is solved for an unknown
// in which its slope at the start is not zero, so that a value given at one end of a chain of
// rows reaches the other in one sweep.
#include "frame/container.h"
#include "sim/flowsheet.h"
#include "support/deadline.h"
#include "zebexp/globals.h"
#include "zebexp/row_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace row_sweep {

using tolvane::Model;

// A rate written as RATE E = 2 (K - F), E an expression of C the rate scales (C^6) and F a force
// of C (C^2): the rate given as 0 holds where F = K whatever E is, so only the force's row carries
// K back to C, the expression's row following C after.
class ChainModel : public RK_GENERICMODEL, public RK_RowStartedModel {
public:
    RK_REALVARIABLE C, F, E, K, RATE;

    TOLVANE_TYPE(ChainModel, RK_GENERICMODEL, "Model ROWSWEEP\t2006.5", Members, Equations);
};

void ChainModel::Members(tolvane::Members& m) {
    const std::pair<RK_REALVARIABLE*, const char*> members[] = {
        {&C, "C"}, {&F, "F"}, {&E, "E"}, {&K, "K"}, {&RATE, "RATE"}};
    for (const auto& [member, name] : members) m.add(*member, name);
}

void ChainModel::Equations(Model& m) {
    m.eq(E, pow(C, 6.0));
    m.eq(F, C * C);
    m.eq(RATE * E, 2.0 * (K - F));
}

// Over six decades of the given K, the start alone finds C = sqrt(K), and the solve takes it as it
// stands.
TEST(RowSweep, AGivenRateFindsItsStateDownTheChainWhoseSlopeIsNotZero) {
    for (int decade = -3; decade <= 3; ++decade) {
        const double k = std::pow(10.0, decade);
        SCOPED_TRACE(k);
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        auto* model = new ChainModel;
        model->AddRef();
        ASSERT_TRUE(sheet.Adopt(model, "N")) << sheet.Error();
        for (const char* given : {"N.K", "N.RATE"})
            ASSERT_TRUE(sheet.SetSpec(given, RK_FIXED)) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("N.K", k));
        ASSERT_TRUE(sheet.SetValue("N.RATE", 0.0));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const double c = std::sqrt(k);
        sim::Flowsheet::SteadySystem steady;
        ASSERT_EQ(sheet.Steady(steady), 0) << sheet.Error();
        const auto unknown = std::find(steady.names.begin(), steady.names.end(), "N.C");
        ASSERT_NE(unknown, steady.names.end());
        EXPECT_NEAR(steady.x[unknown - steady.names.begin()], c, 1e-12 * c);
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 1);
        EXPECT_NEAR(model->C.fv(), c, 1e-12 * c);
    }
}

// F = exp(C), F given: from the default C = 1 a Newton step toward an F of 1e15 goes to
// C = 4e14, where the exponential overflows, and its line search passes points where it does not
// (C = 368, a residual of -1.6e160) but its square does.
class ExponentialModel : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE C, F;

    TOLVANE_TYPE(ExponentialModel, RK_GENERICMODEL, "Model EXPONENTIAL\t2006.5", Members,
                 Equations);
};

void ExponentialModel::Members(tolvane::Members& m) {
    m.add(C, "C");
    m.add(F, "F");
}

void ExponentialModel::Equations(Model& m) {
    m.eq("Growth", F, exp(C));
}

// The same row, which the start solves one row at a time.
class StartedExponentialModel : public ExponentialModel, public RK_RowStartedModel {};

// Each solve takes milliseconds; a loaded machine may take many times that.
constexpr std::chrono::seconds kSolveLimit{120};

// A flowsheet of one exponential model, F given as `f`, C at the library's default.
struct Exponential {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
    ExponentialModel* model = nullptr;

    Exponential(ExponentialModel* made, double f) : model(made) {
        model->AddRef();
        EXPECT_TRUE(sheet.Adopt(model, "N")) << sheet.Error();
        EXPECT_TRUE(sheet.SetSpec("N.F", RK_FIXED)) << sheet.Error();
        EXPECT_TRUE(sheet.SetValue("N.F", f)) << sheet.Error();
        EXPECT_TRUE(sheet.Build()) << sheet.Error();
    }
};

// The decades of F from 1e-3 to 1e20, the host's range of real values.
constexpr int kFirstDecade = -3, kLastDecade = 20;

// How far from ln F the row lets C stand where it holds: within 1e-9, or 1e-13 of its terms
// F ln F, in F = exp(C), twice over for the rounding.
double Missed(double f) {
    return 2.0 * std::max(1e-9, 1e-13 * f * std::fabs(std::log(f))) / f;
}

// `check` of a fresh flowsheet of a `Made` model at each decade of F, one after the other while
// none fails.
template <class Made> void EachDecade(const std::function<void(Exponential&, double f)>& check) {
    const Deadline deadline(kSolveLimit);
    for (int decade = kFirstDecade; decade <= kLastDecade && !testing::Test::HasFailure();
         ++decade) {
        const double f = std::pow(10.0, decade);
        SCOPED_TRACE(f);
        Exponential t(new Made, f);
        if (!testing::Test::HasFailure()) check(t, f);
    }
}

// A converged solve reports no error: none is left from the trials it stepped back from.
void NoError(const sim::SolveReport& report) {
    for (const sim::Message& m : report.messages) EXPECT_GE(m.severity, 0) << m.Describe();
}

// From every decade of F the solve ends, at C = ln F.
TEST(RowSweep, AnExponentialFarFromItsRootEndsAtItsRootFromEveryDecade) {
    EachDecade<ExponentialModel>([](Exponential& t, double f) {
        const sim::SolveReport report = t.sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_NEAR(t.model->C.fv(), std::log(f), Missed(f));
        NoError(report);
    });
}

// A residual whose square would overflow the solver's norm, where the solve starts, cannot be
// measured: the solve is refused before its first step, naming the row and its residual.
TEST(RowSweep, AStartWhoseResidualIsBeyondMeasureIsRefused) {
    const Deadline deadline(kSolveLimit);
    for (const double c : {116.0, 368.0, 700.0}) {
        SCOPED_TRACE(c);
        Exponential t(new ExponentialModel, 1e15);
        if (HasFailure()) return;
        ASSERT_TRUE(t.sheet.SetValue("N.C", c)) << t.sheet.Error();
        const sim::SolveReport report = t.sheet.Solve();
        EXPECT_FALSE(report.converged);
        char residual[64];
        std::snprintf(residual, sizeof residual, "N (Growth): the residual is %.6g",
                      1e15 - std::exp(c));
        EXPECT_NE(report.message.find(residual), std::string::npos) << report.message;
        EXPECT_NE(report.message.find("beyond the largest the solve measures (1e+50)"),
                  std::string::npos)
            << report.message;
    }
}

// The start alone finds C = ln F for every decade of F (its row is solved one at a time), and
// the solve takes it as it stands.
TEST(RowSweep, AnUnknownInAnExponentialFarFromItsRootIsFoundByTheStart) {
    EachDecade<StartedExponentialModel>([](Exponential& t, double f) {
        sim::Flowsheet::SteadySystem steady;
        ASSERT_EQ(t.sheet.Steady(steady), 0) << t.sheet.Error();
        const auto unknown = std::find(steady.names.begin(), steady.names.end(), "N.C");
        ASSERT_NE(unknown, steady.names.end());
        EXPECT_NEAR(steady.x[unknown - steady.names.begin()], std::log(f), Missed(f));
        const sim::SolveReport report = t.sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_EQ(report.iterations, 0);
        EXPECT_NEAR(t.model->C.fv(), std::log(f), Missed(f));
        NoError(report);
    });
}

} // namespace row_sweep

TOLVANE_DEFINE(row_sweep::ChainModel);
TOLVANE_DEFINE(row_sweep::ExponentialModel);
