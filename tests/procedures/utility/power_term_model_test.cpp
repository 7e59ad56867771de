// A model whose power term comes from its routine and whose mode flag follows the host's
// simulation mode, through the equation engine's checks and on the simulation driver.
#include "frame/container.h"
#include "procedures/machinery/procedure_call_site.h"
#include "procedures/utility/utility_procedures.h"
#include "sim/flowsheet.h"
#include "support/engine_checks.h"
#include "zebexp/parameters.h"
#include "zebexp/simulation_mode.h"

#include "brenik/generic.h"

#include <gtest/gtest.h>

namespace {

// C + TERM = 6 with TERM = max(C, EPS)^N by the power routine, and SOLMODE by the mode routine.
class PowerTermModel : public RK_GENERICMODEL {
public:
    // Three unknowns meet three rows: the sum equation, one row for the power routine's output and
    // one for the mode routine's.
    RK_REALVARIABLE C, TERM, SOLMODE;
    RK_REALPARAMETER N, EPS;

    TOLVANE_TYPE(PowerTermModel, RK_GENERICMODEL, "Model POWERTERM\t1", Members, Equations);
};

void PowerTermModel::Members(tolvane::Members& m) {
    TOLVANE_ADD(C);
    TOLVANE_ADD(TERM);
    TOLVANE_ADD(SOLMODE);
    TOLVANE_ADD(N);
    TOLVANE_ADD(EPS);
}

void PowerTermModel::Equations(tolvane::Model& m) {
    m.eq(C + TERM, 6.0);
    // The arguments go by position: base, exponent, floor, and the output TERM last. With C 2, N 2
    // and EPS 1e-35 the routine gives 4, so that 2 + 4 = 6.
    m.call(tolvane::Procedure<RKProc_PPOW>(0,
                                           [this](auto& p) {
                                               p.Argument(C);
                                               p.Argument(N);
                                               p.Argument(EPS);
                                               p.Argument(TERM);
                                           }),
           4101, 0);
    m.call(tolvane::Procedure<RKProc_PSOLMODE>(0, [this](auto& p) { p.Argument(SOLMODE); }), 4102,
           0);
}

} // namespace

TOLVANE_DEFINE(PowerTermModel);

namespace {

void Assign(RK_VarParamProp& target, double value) {
    RK_Value v = RK_Value::User(value);
    target.Assign(&v);
}

class PowerTermModels : public testing::Test {
protected:
    // The simulation mode outlives a test, and the driver test ends in kInitialisation; without
    // this reset a later test would start in that mode.
    void TearDown() override { zeb::SetSimulationMode(zeb::kSteadyState); }
};

TEST_F(PowerTermModels, PassTheGenericChecksWithTheRoutinesDerivatives) {
    PowerTermModel model;
    support::Build(model);
    // Gives a function that puts the model into one state when it is run. The numbers are captured
    // by value because the parameters are gone by then; the model is captured by reference and
    // must outlive the function.
    auto at = [&](double c, double n, double eps) {
        return [&model, c, n, eps] {
            *model.C.RealCell() = c;
            Assign(model.N, n);
            Assign(model.EPS, eps);
        };
    };
    // In the third state C 0.05 lies below EPS 0.1, so TERM is 0.1^0.5, about 0.316, and does not
    // change with C.
    support::CheckEquations(model, {at(2.0, 2.0, 1e-35), at(0.7, -1.5, 1e-35), at(0.05, 0.5, 0.1)});
}

TEST_F(PowerTermModels, SolveOnTheDriverWithTheHostsMode) {
    struct Case {
        int mode;
        double solmode;
    };
    for (const Case c : {Case{zeb::kSteadyState, 1.0}, Case{zeb::kDynamic, 2.0},
                         Case{zeb::kInitialisation, 3.0}}) {
        ASSERT_TRUE(zeb::SetSimulationMode(c.mode));
        sim::Flowsheet sheet;
        auto* model = new PowerTermModel;
        model->AddRef();
        ASSERT_TRUE(sheet.Adopt(model, "M")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("M.N", 2.0));
        ASSERT_TRUE(sheet.SetValue("M.EPS", 1e-35));
        // This is only a start value, since nothing fixes C. C + C^2 = 6 has the roots 2 and -3,
        // but the floor replaces a negative C, which leaves 2.
        ASSERT_TRUE(sheet.SetValue("M.C", 1.0));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        EXPECT_EQ(sheet.Rows(), 3);
        EXPECT_EQ(sheet.Unknowns(), 3);
        const auto report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_NEAR(model->C.Real(), 2.0, 1e-8);
        EXPECT_NEAR(model->TERM.Real(), 4.0, 1e-8);
        EXPECT_EQ(model->SOLMODE.Real(), c.solmode);
    }
}

} // namespace
