// The routines read the component list that the properties-call bracket makes current, in the
// list's order, and only while it is current.
#include "wyl/routine_harness.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

std::vector<double> molecular_weights(const Library& wyl, std::size_t n) {
    const Block::Result r = Block().outs(n).call(wyl.routine("TX55IF_gpizw0"));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    return r.outputs;
}

TEST(ComponentList, RoutinesSeeTheCurrentListInItsOrder) {
    const Library wyl("wyl");
    {
        const ActiveComponents list({"WATER", "n-hexane", "CO2"});
        EXPECT_EQ(molecular_weights(wyl, 3), (std::vector<double>{18.015, 86.177, 44.010}));
    }
    {
        const ActiveComponents list({"CO2", "WATER"});
        EXPECT_EQ(molecular_weights(wyl, 2), (std::vector<double>{44.010, 18.015}));
        // A bracket inside another makes its own list current until it ends.
        {
            const ActiveComponents inner({"METHANE"});
            EXPECT_EQ(molecular_weights(wyl, 1), (std::vector<double>{16.043}));
        }
        EXPECT_EQ(molecular_weights(wyl, 2), (std::vector<double>{44.010, 18.015}));
    }
    EXPECT_NE(Block().outs(0).call(wyl.routine("TX55IF_gpizw0")).ifail, RK_IFAIL_SUCCESS);
}

// Each call reads the list current for it, however the lists follow one another: more lists than
// the routines keep resolved, in turn and then again, and one list whose components are replaced
// by as many others while it stays current.
TEST(ComponentList, EachCallReadsTheListCurrentForIt) {
    const Library wyl("wyl");
    const std::vector<std::pair<std::string, double>> known = {
        {"WATER", 18.015}, {"n-hexane", 86.177}, {"CO2", 44.010}, {"METHANE", 16.043}};
    for (int round = 0; round < 2; ++round)
        for (const auto& [first, first_weight] : known)
            for (const auto& [second, second_weight] : known) {
                if (first == second) continue;
                SCOPED_TRACE(first + ", " + second);
                const ActiveComponents list({first, second});
                EXPECT_EQ(molecular_weights(wyl, 2),
                          (std::vector<double>{first_weight, second_weight}));
            }
    ActiveComponents list({"WATER", "CO2"});
    EXPECT_EQ(molecular_weights(wyl, 2), (std::vector<double>{18.015, 44.010}));
    list.replace({"CO2", "METHANE"});
    EXPECT_EQ(molecular_weights(wyl, 2), (std::vector<double>{44.010, 16.043}));
    list.replace({"CO2", "XENON"});
    EXPECT_NE(Block().outs(2).call(wyl.routine("TX55IF_gpizw0")).ifail, RK_IFAIL_SUCCESS);
    EXPECT_NE(wyl.last_failure().find("unknown component \"XENON\""), std::string::npos)
        << wyl.last_failure();
}

// The same feed in the reverse order gives the same phases in the reverse order.
TEST(ComponentList, FlashFollowsTheListsOrder) {
    const Library wyl("wyl");
    std::vector<std::vector<double>> results;
    for (const bool reversed : {false, true}) {
        std::vector<std::string> names{"BENZENE", "TOLUENE", "PROPANE"};
        std::vector<double> z{0.4, 0.5, 0.1};
        if (reversed) {
            std::reverse(names.begin(), names.end());
            std::reverse(z.begin(), z.end());
        }
        const ActiveComponents list(names);
        Block b = Block().real(90.0).real(1.5).reals(z).outs(3).outs(3).out().out().out();
        const Block::Result r = b.call(wyl.routine("TX55IF_gpi2fe"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        results.push_back(r.outputs);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(results[0][i], results[1][2 - i], 1e-12);
        EXPECT_NEAR(results[0][3 + i], results[1][5 - i], 1e-12);
    }
    EXPECT_NEAR(results[0][6], results[1][6], 1e-12);
}

} // namespace
