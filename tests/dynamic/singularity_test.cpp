// A numerically singular Jacobian named by its rows and unknowns: a hand-made matrix, and the
// steady state of a tank under an on/off controller in automatic, whose output no steady row
// determines; and a run whose Jacobian is singular where its rows stay consistent.
#include "first_order_models.h"
#include "sim/flowsheet.h"
#include "sim/singularity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// x + y = 1, 2x + 2y = 2 (the first row twice) and z = 3: rank 2, z determined, x and y not.
TEST(Singularity, NamesTheDependentRowsAndTheUndeterminedUnknowns) {
    sim::SparseSystem system;
    system.rows = system.unknowns = 3;
    system.entryRow = {0, 0, 1, 1, 2, 1};
    system.entryUnknown = {0, 1, 0, 1, 2, 1};
    const std::vector<double> values = {1, 1, 2, 1.5, 3, 0.5}; // two entries of row 1 add up
    const sim::Singularity s = sim::FindSingularity(system, values);
    EXPECT_EQ(s.rank, 2);
    ASSERT_EQ(s.rows.size(), 1u);
    ASSERT_EQ(s.unknowns.size(), 1u);
    EXPECT_NE(s.rows[0], 2);
    EXPECT_NE(s.unknowns[0], 2);
    const std::string text = sim::DescribeSingularity(s, 3, {"R0", "R1", "R2"}, {"X", "Y", "Z"});
    EXPECT_EQ(text.rfind("the Jacobian is singular (rank 2 of 3): the rows R", 0), 0u) << text;
    EXPECT_EQ(sim::DescribeSingularity(sim::FindSingularity(system, {1, 0, 0, 1, 3, 0}), 3, {}, {}),
              "");
}

TEST(Singularity, AnOnOffLoopInAutomaticHasNoSteadyOutput) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    auto* tank = new dynamic_test::Lag;
    tank->AddRef();
    ASSERT_TRUE(sheet.Adopt(tank, "TANK")) << sheet.Error();
    ASSERT_TRUE(sheet.Add("ONOFFCONTROL", "C")) << sheet.Error();
    ASSERT_TRUE(sheet.ConnectSignal("TANK.X", "C.PV")) << sheet.Error();
    ASSERT_TRUE(sheet.ConnectSignal("C.OP", "TANK.U")) << sheet.Error();
    ASSERT_TRUE(sheet.SetSpec("TANK.U", RK_FREE));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    // The solve's own report names what leaves the loop undetermined.
    const sim::SolveReport report = sheet.Solve();
    EXPECT_FALSE(report.converged);
    EXPECT_NE(report.message.find("C.OPMAN"), std::string::npos) << report.message;
    sim::Flowsheet::SteadySystem steady;
    ASSERT_EQ(sheet.Steady(steady), 0) << sheet.Error();
    std::vector<double> values(steady.system.entryRow.size());
    ASSERT_GE(steady.system.jacobian(steady.x.data(), values.data()), 0);
    const sim::Singularity s = sim::FindSingularity(steady.system, values);
    const std::string text = sim::DescribeSingularity(s, steady.system.unknowns,
                                                      std::vector<std::string>(), steady.names);
    EXPECT_LT(s.rank, steady.system.unknowns);
    EXPECT_NE(text.find("C.OPMAN"), std::string::npos) << text;
}

// A B = C + D t, A = B. With C = D = 0, A and B stay at their root 0, where the first row's slopes
// vanish and the integrator's matrix is singular the whole run: the rows stay consistent, the step
// holds one of them, and the run completes. With C = 0.5, D = -1, A = sqrt(0.5 - t) meets 0 at half
// an hour, past which no A holds the row: the run stops there, and takes no state the rows do not
// hold.
TEST(Singularity, ARunHoldsWhatConsistentRowsLeaveUndeterminedAndNothingElse) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    for (const bool consistent : {true, false}) {
        SCOPED_TRACE(consistent ? "A at 0 throughout" : "A meeting 0 at 0.5 h");
        sim::Flowsheet sheet{&library};
        auto* touch = new dynamic_test::Touch;
        touch->AddRef();
        ASSERT_TRUE(sheet.Adopt(touch, "M")) << sheet.Error();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        if (!consistent) {
            ASSERT_TRUE(sheet.SetValue("M.C", 0.5));
            ASSERT_TRUE(sheet.SetValue("M.D", -1.0));
            ASSERT_TRUE(sheet.SetValue("M.A", 1.0));
            ASSERT_TRUE(sheet.SetValue("M.B", 1.0));
            ASSERT_TRUE(sheet.Build()) << sheet.Error();
        }
        sim::DynamicOptions options;
        options.endTime = 1.0;
        options.interval = 0.125;
        options.relativeTolerance = 1e-8;
        options.absoluteTolerance = 1e-10;
        options.record = {"M.V", "M.A"};
        const sim::DynamicReport r = sheet.RunDynamic(options);
        const std::vector<double> a = r.table.Column("M.A");
        for (size_t k = 0; k < r.table.times.size(); ++k) {
            const double t = r.table.times[k];
            EXPECT_NEAR(a[k], consistent ? 0.0 : std::sqrt(0.5 - t), 1e-4) << t;
        }
        if (consistent) {
            EXPECT_TRUE(r.completed) << r.message;
            EXPECT_EQ(r.table.times.size(), 9u);
        } else {
            EXPECT_FALSE(r.completed);
            EXPECT_NEAR(r.reachedTime, 0.5, 1e-3) << r.message;
        }
    }
}

} // namespace
