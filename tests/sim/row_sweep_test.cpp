// The start's sweep of a block of rows started one at a time: each row is solved for an unknown
// in which its slope at the start is not zero, so that a value given at one end of a chain of
// rows reaches the other in one sweep.
#include "frame/container.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/row_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

} // namespace row_sweep

TOLVANE_DEFINE(row_sweep::ChainModel);
