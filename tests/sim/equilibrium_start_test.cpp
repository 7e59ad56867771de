// The driver's side of the equilibrium models: before a solve each one is started once, after
// what it reads has been solved in an order of solving; after a converged solve each is asked
// whether its state is the routine's, and a disagreement is no convergence.
#include "frame/container.h"
#include "ports/heat_stream.h"
#include "sim/flowsheet.h"
#include "zebexp/equilibrium.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <string>

namespace equilibrium_start {

using tolvane::Model;

// A model that answers as an equilibrium model: two unknowns solved together from the heat flow
// at its inlet (A + B = Q, A = 4 B). It records the inlet's heat flow it saw when it was started,
// starts where the answer is, and disagrees with the routine as it is told to.
class CoupledModel : public RK_GENERICMODEL, public RK_EquilibriumModel {
public:
    RK_HEATPORT IN_HS;
    RK_REALVARIABLE A;
    RK_REALVARIABLE B;

    int StartFromRoutine() override {
        ++starts;
        inletAtStart = IN_HS.Q.fv();
        *A.RealCell() = 0.8 * inletAtStart;
        *B.RealCell() = 0.2 * inletAtStart;
        return 0;
    }
    std::string DisagreementWithRoutine() override { return disagreement; }

    int starts = 0;
    double inletAtStart = 0;
    std::string disagreement;

    TOLVANE_TYPE(CoupledModel, RK_GENERICMODEL, "Model COUPLEDSTART\t2006.5", Members, Equations);
};

void CoupledModel::Members(tolvane::Members& m) {
    TOLVANE_PORT(IN_HS, "Input", tolvane::kInlet, tolvane::kWorkHeatPorts);
    TOLVANE_ADD(A);
    TOLVANE_ADD(B);
}

void CoupledModel::Equations(Model& m) {
    m.eq(A + B, IN_HS.Q);
    m.eq(A, 4.0 * B);
}

struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
    CoupledModel* model = new CoupledModel;

    // S1 -> N, the heat flow given on S1.
    void Build() {
        model->AddRef();
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        ASSERT_TRUE(sheet.Add("HEATSTREAM", "S1"));
        ASSERT_TRUE(sheet.Adopt(model, "N")) << sheet.Error();
        ASSERT_TRUE(sheet.Connect("S1.OUT_HS", "N.IN_HS")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S1.Q", 5.0));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
    }
};

TEST(EquilibriumStart, EachModelStartsOnceFromWhatIsSolvedBeforeIt) {
    Sheet s;
    s.Build();
    // Where a solve begins: the inlet's heat flow, an unknown, is solved before the model starts
    // from it.
    sim::Flowsheet::SteadySystem steady;
    ASSERT_EQ(s.sheet.Steady(steady), 0) << s.sheet.Error();
    EXPECT_EQ(s.model->starts, 1);
    EXPECT_EQ(s.model->inletAtStart, 5.0);
    EXPECT_DOUBLE_EQ(s.model->A.fv(), 4.0);
    const sim::SolveReport report = s.sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(s.model->starts, 2);
    EXPECT_DOUBLE_EQ(s.model->B.fv(), 1.0);
}

TEST(EquilibriumStart, AStateTheRoutineDoesNotGiveIsNoConvergence) {
    Sheet s;
    s.Build();
    s.model->disagreement = "converged to a vapour fraction of 1 where the routine gives 0.5";
    const sim::SolveReport report = s.sheet.Solve();
    EXPECT_FALSE(report.converged);
    EXPECT_EQ(report.message, "N " + s.model->disagreement);
}

} // namespace equilibrium_start

TOLVANE_DEFINE(equilibrium_start::CoupledModel);
