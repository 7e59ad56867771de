// A numerically singular Jacobian named by its rows and unknowns: a hand-made matrix, and the
// steady state of a tank under an on/off controller in automatic, whose output no steady row
// determines.
#include "first_order_models.h"
#include "sim/flowsheet.h"
#include "sim/singularity.h"

#include <gtest/gtest.h>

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

} // namespace
