// Dynamic runs on the driver: what they integrate, the time table, the solution mode the library
// reads, what they refuse and how they fail.
#include "first_order_models.h"
#include "sim/flowsheet.h"
#include "support/engine_checks.h"
#include "zebexp/simulation_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

using dynamic_test::DelayedGain;
using dynamic_test::DelayedLag;
using dynamic_test::Lag;
using dynamic_test::Sine;
using dynamic_test::Total;

namespace {

// Writes straight into the variable's own cell, so that a model built alone, with no flowsheet and
// no paths, can be moved to a chosen point. It serves a derivative in the same way as a value.
void Put(RK_VarParam& target, double value) {
    *target.RealCell() = value;
}

// Each model is built alone and its rows are checked at the points the lambdas set. The
// derivatives are put at nonzero values so that the der terms contribute to the rows.
TEST(DynamicModels, PassTheGenericChecks) {
    Lag lag;
    support::Build(lag);
    support::CheckEquations(lag, {[&] {
                                      Put(lag.X, 0.7);
                                      Put(lag.X.DERIVATIVE(), -1.3);
                                  },
                                  [&] { Put(lag.X.DERIVATIVE(), 4.0); }});
    Total total;
    support::Build(total);
    support::CheckEquations(total, {[&] { Put(total.V.DERIVATIVE(), 2.5); }});
    DelayedLag delayed;
    support::Build(delayed);
    support::CheckEquations(delayed, {[&] { Put(delayed.X.DERIVATIVE(), -0.4); }});
    DelayedGain gain;
    support::Build(gain);
    support::CheckEquations(gain, {[&] { Put(gain.X.DERIVATIVE(), 0.3); }});
    dynamic_test::Heating heating;
    support::Build(heating);
    support::CheckEquations(heating, {[&] {
                                Put(heating.Q, 80.0);
                                Put(heating.H.DERIVATIVE(), 0.02);
                            }});
    Sine sine;
    support::Build(sine);
    // The point lies on the unit circle (0.36 + 0.64 = 1), and the derivative of S fits the first
    // row at the default W: 10 * -0.8 = -8.
    support::CheckEquations(sine, {[&] {
                                Put(sine.S, 0.6);
                                Put(sine.C, -0.8);
                                Put(sine.S.DERIVATIVE(), -8.0);
                            }});
}

// Adopts a new model under the name and returns it, so that a test can read its members directly.
// The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
template <class T> T* Add(sim::Flowsheet& sheet, const char* name) {
    auto* model = new T;
    model->AddRef();
    EXPECT_TRUE(sheet.Adopt(model, name)) << sheet.Error();
    return model;
}

// A built flowsheet of one lag M from X to U with time constant TAU.
void BuildLag(sim::Flowsheet& sheet, double x, double u, double tau, int spec = RK_FREE) {
    Add<Lag>(sheet, "M");
    ASSERT_TRUE(sheet.SetValue("M.X", x));
    ASSERT_TRUE(sheet.SetValue("M.U", u));
    // The values and the spec go in before Build: setting M.TAU after it makes a run refuse with
    // "structure changed", as a case further down shows.
    ASSERT_TRUE(sheet.SetValue("M.TAU", tau));
    ASSERT_TRUE(sheet.SetSpec("M.X", spec));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
}

// The tolerances are far tighter than the 1e-6 and 1e-9 margins of the tests that compare with
// closed forms, so that the integration error does not use those margins up. A case that needs
// another setting changes the returned copy.
sim::DynamicOptions Options(double endTime, double interval, std::vector<std::string> record) {
    sim::DynamicOptions o;
    o.endTime = endTime;
    o.interval = interval;
    o.record = std::move(record);
    o.relativeTolerance = 1e-8;
    o.absoluteTolerance = 1e-10;
    return o;
}

// From X(0) = 1 toward U = 0.3 the lag follows 0.3 + 0.7 exp(-t/TAU); a lag of spec "rate
// initial" starts at rest, at its input, and stays there.
TEST(DynamicRuns, AFirstOrderLagFollowsItsExponential) {
    struct Case {
        int spec;
        double expectedStart;
    };
    // With the spec "rate initial" the given 1.0 does not survive the initialisation: the rate is
    // 0 at the start, so the row TAU * 0 + X = U puts X at 0.3.
    for (const Case c : {Case{RK_FREE, 1.0}, Case{RK_RATEINITIAL, 0.3}}) {
        sim::Flowsheet sheet;
        const double tau = 0.5;
        ASSERT_NO_FATAL_FAILURE(BuildLag(sheet, 1.0, 0.3, tau, c.spec));
        // The run lasts 2.5 with a row every 0.125, which is 20 intervals and, with the row at
        // time 0, 21 rows.
        const sim::DynamicReport report = sheet.RunDynamic(Options(5 * tau, tau / 4, {"M.X"}));
        ASSERT_TRUE(report.completed) << report.message;
        EXPECT_TRUE(report.initialisation.converged);
        EXPECT_EQ(report.reachedTime, 5 * tau);
        ASSERT_EQ(report.table.times.size(), 21u);
        const std::vector<double> x = report.table.Column("M.X");
        for (size_t k = 0; k < x.size(); ++k) {
            const double t = report.table.times[k];
            EXPECT_NEAR(t, tau / 4 * static_cast<double>(k), 1e-12);
            // At t = 0.5 the free lag is at 0.3 + 0.7 * 0.3679 = 0.5575. For the other case the
            // factor before the exponential is 0, so the expected curve is flat.
            EXPECT_NEAR(x[k], 0.3 + (c.expectedStart - 0.3) * std::exp(-t / tau), 1e-6)
                << "spec " << c.spec << ", t = " << t;
        }
    }
}

// V stands in no row as a value, only as der(V), so the run has to find the state through its
// derivative. The second half uses the resulting table to check the printed layout.
TEST(DynamicRuns, AStateNamedOnlyThroughItsDerivativeIsIntegrated) {
    sim::Flowsheet sheet;
    Add<Total>(sheet, "T");
    ASSERT_TRUE(sheet.SetValue("T.V", 2.0));
    ASSERT_TRUE(sheet.SetValue("T.RATE", 0.5));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const sim::DynamicReport report = sheet.RunDynamic(Options(3.0, 1.0, {"T.V", "T.RATE"}));
    ASSERT_TRUE(report.completed) << report.message;
    const std::vector<double> v = report.table.Column("T.V");
    ASSERT_EQ(v.size(), 4u);
    // The expected rows are 2, 2.5, 3 and 3.5.
    for (size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(v[k], 2.0 + 0.5 * k, 1e-9);
    // RATE is fixed, so its column must repeat the given value exactly, with no tolerance.
    EXPECT_EQ(report.table.Column("T.RATE"), std::vector<double>(4, 0.5));

    std::ostringstream printed;
    report.table.Print(printed);
    std::istringstream lines(printed.str());
    std::string header, row;
    std::getline(lines, header);
    EXPECT_NE(header.find("time"), std::string::npos) << header;
    int rows = 0;
    while (std::getline(lines, row)) {
        ++rows;
        // Each column's path ends where its values end.
        EXPECT_EQ(row.size(), header.size()) << header << '\n' << row;
        for (const std::string path : {"T.V", "T.RATE"}) {
            // One past the last letter of the path in the header. The values are right-aligned, so
            // the character before this position must belong to a number, and the one at it must
            // be a space unless the line ends there; the length is tested first to keep the index
            // within the row.
            const size_t end = header.find(path) + path.size();
            EXPECT_TRUE(end == row.size() || row[end] == ' ') << header << '\n' << row;
            EXPECT_NE(row[end - 1], ' ') << header << '\n' << row;
        }
    }
    EXPECT_EQ(rows, 4);
}

// A value settled at 0 prints as 0, beside the column's values that count.
TEST(DynamicRuns, ThePrintedTableShowsASettledZeroAsZero) {
    // The table is filled by hand, with one inner vector for each time, so that printing is tested
    // without a run.
    sim::TimeTable table;
    table.columns = {"OP"};
    table.times = {0, 1, 2, 3};
    // Beside 100, the two tiny values count as settled and must read back as 0, while 1e-3 must
    // still be shown.
    table.values = {{100}, {2.4e-23}, {-2e-33}, {1e-3}};
    std::ostringstream printed;
    table.Print(printed);
    std::istringstream lines(printed.str());
    std::string line;
    std::getline(lines, line);
    std::vector<double> shown;
    for (double t, v; lines >> t >> v;) shown.push_back(v);
    EXPECT_EQ(shown, (std::vector<double>{100, 0, 0, 1e-3}));
    // The header is cut off with its newline before the search, because its word "time" itself
    // contains an "e".
    const std::string rows = printed.str().substr(line.size() + 1);
    EXPECT_EQ(rows.find('e'), std::string::npos) << rows; // no exponent
}

// SOLMODE is filled by the procedure call in the lag's own rows, so its recorded column shows
// which mode the library saw during the run: 2 there, and 1 in the steady solve afterwards.
TEST(DynamicRuns, TheLibraryReadsTheDynamicModeOnlyDuringTheRun) {
    sim::Flowsheet sheet;
    Lag* lag = Add<Lag>(sheet, "M");
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const sim::DynamicReport report = sheet.RunDynamic(Options(1.0, 0.25, {"M.SOLMODE"}));
    ASSERT_TRUE(report.completed) << report.message;
    EXPECT_EQ(report.table.Column("M.SOLMODE"), std::vector<double>(5, 2.0));
    EXPECT_EQ(zeb::SimulationMode(), zeb::kSteadyState);
    // The derivatives are back at 0, so a steady solve after the run is the steady state.
    EXPECT_EQ(lag->X.DERIVATIVE().fv(), 0.0);
    const sim::SolveReport steady = sheet.Solve();
    ASSERT_TRUE(steady.converged) << steady.message;
    EXPECT_EQ(lag->SOLMODE.fv(), 1.0);
    // With the derivative at 0 the lag's row reduces to X = U, whatever TAU is.
    EXPECT_NEAR(lag->X.fv(), lag->U.fv(), 1e-12);
}

// Each case starts from a sheet with one lag that is not yet built, lets prepare bring in a single
// obstacle, and then expects a refusal that leaves the state, the table and the solution mode as
// they were.
TEST(DynamicRuns, WhatARunCannotDoIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        // Returns void, so the lambdas can use ASSERT; a failed one leaves only the lambda, and
        // the case still goes on to its run.
        std::function<void(sim::Flowsheet&, sim::DynamicOptions&)> prepare;
        const char* says;
    };
    const Case cases[] = {
        {"not built", [](sim::Flowsheet&, sim::DynamicOptions&) {}, "call Build"},
        {"changed since the build",
         [](sim::Flowsheet& s, sim::DynamicOptions&) {
             ASSERT_TRUE(s.Build());
             ASSERT_TRUE(s.SetValue("M.TAU", 2.0));
         },
         "structure changed"},
        {"no free state",
         [](sim::Flowsheet& s, sim::DynamicOptions&) {
             // Fixing X while freeing U keeps as many unknowns as rows, so the model still builds,
             // but the run is left without a state.
             ASSERT_TRUE(s.SetSpec("M.X", RK_FIXED));
             ASSERT_TRUE(s.SetSpec("M.U", RK_FREE));
             ASSERT_TRUE(s.Build());
         },
         "nothing to integrate"},
        {"end time zero",
         [](sim::Flowsheet& s, sim::DynamicOptions& o) {
             ASSERT_TRUE(s.Build());
             o.endTime = 0.0;
         },
         "end time must be a positive number"},
        {"interval not a number",
         [](sim::Flowsheet& s, sim::DynamicOptions& o) {
             ASSERT_TRUE(s.Build());
             // A NaN compares false with everything, so a plain test for "zero or less" would let
             // it through.
             o.interval = std::nan("");
         },
         "interval must be a positive number"},
        {"negative tolerance",
         [](sim::Flowsheet& s, sim::DynamicOptions& o) {
             ASSERT_TRUE(s.Build());
             o.absoluteTolerance = -1e-8;
         },
         "tolerances must be positive"},
        {"a tolerance by path not a number",
         [](sim::Flowsheet& s, sim::DynamicOptions& o) {
             ASSERT_TRUE(s.Build());
             o.absoluteTolerances = {{"M.X", std::nan("")}};
         },
         "the absolute tolerance of M.X must be a positive number, not nan"},
        {"a tolerance by path for a fixed value",
         [](sim::Flowsheet& s, sim::DynamicOptions& o) {
             ASSERT_TRUE(s.Build());
             // M.U exists but is fixed, so it is no unknown whose error a tolerance could control.
             // The next case names a path that does not exist at all.
             o.absoluteTolerances = {{"M.U", 1e-9}};
         },
         "cannot take the absolute tolerance of M.U: no unknown of the run has that path"},
        {"a tolerance by a path that names nothing",
         [](sim::Flowsheet& s, sim::DynamicOptions& o) {
             ASSERT_TRUE(s.Build());
             o.absoluteTolerances = {{"M.NOPE", 1e-9}};
         },
         "cannot take the absolute tolerance of M.NOPE"},
        {"a relative tolerance below the floor",
         [](sim::Flowsheet& s, sim::DynamicOptions& o) {
             ASSERT_TRUE(s.Build());
             // Positive, so it passes the sign check and has to be caught by the floor.
             o.relativeTolerance = 1e-14;
         },
         "the relative tolerance 1e-14 is below the floor 1e-13"},
        {"unknown path recorded",
         [](sim::Flowsheet& s, sim::DynamicOptions& o) {
             ASSERT_TRUE(s.Build());
             // The first path is valid, so the refusal must pick out the second.
             o.record = {"M.X", "M.NOPE"};
         },
         "cannot record M.NOPE"},
        {"a delayed expression",
         [](sim::Flowsheet& s, sim::DynamicOptions&) {
             // The lag M is still there with its free state, so the refusal comes from the delayed
             // product GAIN * U alone.
             auto* delayed = new DelayedGain;
             delayed->AddRef();
             ASSERT_TRUE(s.Adopt(delayed, "D"));
             ASSERT_TRUE(s.Build());
         },
         "D equation RK_Eqn1 delays an expression, and a run delays only a variable"},
    };
    for (const Case& c : cases) {
        sim::Flowsheet sheet;
        Add<Lag>(sheet, "M");
        // A value other than the start of a plain lag, which the check after the refusal must find
        // untouched.
        ASSERT_TRUE(sheet.SetValue("M.X", 0.75));
        sim::DynamicOptions options = Options(1.0, 0.5, {"M.X"});
        c.prepare(sheet, options);
        const sim::DynamicReport report = sheet.RunDynamic(options);
        EXPECT_FALSE(report.completed) << c.name;
        EXPECT_EQ(report.status, -1) << c.name;
        EXPECT_NE(report.message.find(c.says), std::string::npos)
            << c.name << ": " << report.message;
        EXPECT_EQ(sheet.Error(), report.message) << c.name;
        // Not even the row at time 0 may be written.
        EXPECT_TRUE(report.table.times.empty()) << c.name;
        EXPECT_EQ(dynamic_cast<RK_VarParam*>(sheet.Find("M.X"))->fv(), 0.75) << c.name;
        EXPECT_EQ(zeb::SimulationMode(), zeb::kSteadyState) << c.name;
    }
}

// A lag without a time constant cannot start. One that grows as exp(10 t) passes 1e20 at t = 4.6:
// the table ends at 4, the run stops after it. Both are failures that say what went wrong.
TEST(DynamicRuns, AFailedRunIsReportedAsFailed) {
    struct Case {
        double tau;
        bool initialised;
        double reachedAtLeast;
        size_t tableRows;
        const char* says;
    };
    // With TAU = 0 the derivative drops out of the row, so nothing determines it and the failure
    // comes before the first table row. With TAU = -0.1 the rows at 0, 1, 2, 3 and 4 are written:
    // exp(40) is about 2.4e17, still in range, while exp(50), about 5e21, is not.
    const Case cases[] = {
        {0.0, false, 0.0, 0,
         "the initialisation at time 0 failed: the blocks, restarted from the start: the Jacobian "
         "could not be factored"},
        {-0.1, true, 4.0, 5, "beyond the range of real values"},
    };
    for (const Case& c : cases) {
        sim::Flowsheet sheet;
        // The input is 0, so the row becomes TAU dX/dt = -X, and TAU = -0.1 gives pure growth from
        // 1.
        ASSERT_NO_FATAL_FAILURE(BuildLag(sheet, 1.0, 0.0, c.tau));
        const sim::DynamicReport report = sheet.RunDynamic(Options(10.0, 1.0, {"M.X"}));
        EXPECT_FALSE(report.completed) << c.tau;
        EXPECT_NE(report.status, 0) << c.tau;
        EXPECT_EQ(report.initialisation.converged, c.initialised) << c.tau;
        EXPECT_NE(report.message.find(c.says), std::string::npos) << report.message;
        EXPECT_EQ(sheet.Error(), report.message);
        // Only a lower bound, since the time at which the integrator gives up depends on its
        // steps.
        EXPECT_GE(report.reachedTime, c.reachedAtLeast) << c.tau;
        EXPECT_LT(report.reachedTime, 10.0) << c.tau;
        EXPECT_EQ(report.table.times.size(), c.tableRows) << c.tau;
        EXPECT_EQ(zeb::SimulationMode(), zeb::kSteadyState);
    }
}

} // namespace
