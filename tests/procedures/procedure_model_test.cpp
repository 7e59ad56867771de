// A model type whose equations call a procedure, through the equation engine, the generic
// checks and the simulation driver.
#include "frame/container.h"
#include "procedures/machinery/procedure_call_site.h"
#include "procedures/procedure_fixture.h"
#include "sim/flowsheet.h"
#include "support/engine_checks.h"

#include "brenik/generic.h"

#include <gmock/gmock.h>

// Asks for no derivatives, so the Jacobian has to come from differencing repeated calls.
TOLVANE_PROCEDURE(TProc_Squares, "RecSquares14", "recording", RK_ProcedureType_F, 2, NoList, (),
                  (true, true), (0, 0, 0), (4, 4, 4), 1);
// The same routine with derivatives requested, so that both ways to a Jacobian can be checked on
// one model.
TOLVANE_PROCEDURE(TProc_SquaresD, "RecSquares14", "recording", RK_ProcedureType_F, 2, NoList,
                  (TOLVANE_RETURNS_DERIVATIVES), (true, true), (0, 0, 0), (4, 4, 4), 1);
// Its routine sets the flag to 3 and writes no output.
TOLVANE_PROCEDURE(TProc_Failing, "RecFail14", "recording", RK_ProcedureType_F, 2, NoList, (),
                  (true, true), (0, 0, 0), (4, 4, 4), 1);

namespace {

// Y = X1^2 + 2 X2^2 by the routine (first a row of its own), then Z = Y + 1.
template <class Proc> class SquaresModel : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X1, X2, Y, Z;
    TOLVANE_TYPE(SquaresModel, RK_GENERICMODEL, "Model SQUARES\t1", Members, Equations);
};

template <class Proc> void SquaresModel<Proc>::Members(tolvane::Members& m) {
    m.add(X1, "X1");
    m.add(X2, "X2");
    m.add(Y, "Y");
    m.add(Z, "Z");
}

// The declaration captures a local by reference: the call site records the arguments at once
// and keeps nothing of this frame.
template <class Proc> void SquaresModel<Proc>::Equations(tolvane::Model& m) {
    // Ties X1 to X2, so fixing X2 alone determines the whole model.
    m.eq(X1, X2 - 1.0);
    RK_REALVARIABLE& output = Y;
    // Arguments are declared in the order of the class's lists: the two inputs, then the output.
    m.call(tolvane::Procedure<Proc>(0,
                                    [&](auto& p) {
                                        p.Argument(X1);
                                        p.Argument(X2);
                                        p.Argument(output);
                                    }),
           177831896, 0);
    m.eq(Z, Y + 1.0);
}

template <class Proc> void SetInputs(SquaresModel<Proc>& m, double x1, double x2) {
    *m.X1.RealCell() = x1;
    *m.X2.RealCell() = x2;
}

// The call takes one equation number between its neighbours, and its rows are indexed from 1
// within it, hence "RK_Eqn2[1]" followed by "RK_Eqn3".
TEST(ProcedureCallSite, SizesCreatesAndNamesTheCallsRowsInItsGroup) {
    SquaresModel<TProc_Squares> model;
    const auto s = support::Build(model);
    EXPECT_EQ(s.setUp, 3);
    // The first equation involves X1 and X2, the procedure row Y, X1 and X2, and the last one Z
    // and Y, which makes seven nonzeros.
    EXPECT_EQ(model.m_nNonZeros, 2 + 3 + 2);
    std::vector<std::string> names;
    std::vector<int> groups;
    for (const auto& r : model.Book().rows) {
        names.push_back(r.name);
        groups.push_back(r.group);
    }
    EXPECT_THAT(names, testing::ElementsAre("RK_Eqn1", "RK_Eqn2[1]", "RK_Eqn3"));
    EXPECT_EQ(groups[1], groups[0] + 1);
    EXPECT_EQ(groups[2], groups[0] + 2);
    ASSERT_EQ(model.Book().calls.size(), 1u);
    EXPECT_EQ(model.Book().calls[0].id, 177831896);
}

// The first point satisfies X1 = X2 - 1 and the second does not, so the checks also run away from
// a solution. The negative X1 makes the sign of 2 X1 matter: dY/dX1 is 1 at the first point and -4
// at the second.
TEST(ProcedureCallSite, PassesTheGenericChecksWithDifferencedDerivatives) {
    SquaresModel<TProc_Squares> model;
    support::Build(model);
    support::CheckEquations(
        model, {[&] { SetInputs(model, 0.5, 1.5); }, [&] { SetInputs(model, -2.0, 3.0); }});
}

// Uses the same points as the differenced case, but here the derivatives are those RecSquares14
// writes into its real array.
TEST(ProcedureCallSite, PassesTheGenericChecksWithTheRoutinesDerivatives) {
    SquaresModel<TProc_SquaresD> model;
    support::Build(model);
    support::CheckEquations(
        model, {[&] { SetInputs(model, 0.5, 1.5); }, [&] { SetInputs(model, -2.0, 3.0); }});
}

// The procedure sits between two plain equations, so its error code has to come out as the result
// of the model's whole evaluation, for both residuals and Jacobian.
TEST(ProcedureCallSite, ARoutineFailureEndsTheModelsResidualsAndJacobian) {
    SquaresModel<TProc_Failing> model;
    support::Build(model);
    std::vector<double> residuals(3), values(model.m_nNonZeros);
    EXPECT_EQ(model.Residuals(residuals.data(), 0, 0), kProcRoutineFailed);
    EXPECT_EQ(model.Jacobian(values.data(), 0, 0), kProcRoutineFailed);
}

// A model whose one call declares what each case gives it.
class Declared : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X1, X2, Y;
    // Has to be set before the equations are set up, since calling an empty std::function throws.
    std::function<void(tolvane::ArgumentRecord&)> arguments;
    TOLVANE_TYPE(Declared, RK_GENERICMODEL, "Model DECLARED\t1", Members, Equations);
};

void Declared::Members(tolvane::Members& m) {
    m.add(X1, "X1");
    m.add(X2, "X2");
    m.add(Y, "Y");
}

void Declared::Equations(tolvane::Model& m) {
    m.eq(X1, 1.0);
    // The argument function runs inside this call, and the given name is what the refusal message
    // shows.
    m.call(tolvane::Procedure<TProc_Squares>(0, [&](auto& p) { arguments(p); }), 177831896, 0,
           "Rig_squares");
}

// TProc_Squares takes three scalars, the last one an output. A wrong argument is reported by its
// position counted from 1, so a surplus one is number 4. A missing one has no position, so the
// message gives the number of arguments received instead.
TEST(ProcedureCallSite, ADeclarationItsClassRefusesFailsTheSetUpNamingTheArgument) {
    const struct {
        const char* name;
        std::function<void(Declared&, tolvane::ArgumentRecord&)> declare;
        const char* message;
    } cases[] = {
        {"too many arguments",
         [](Declared& d, tolvane::ArgumentRecord& p) {
             p.Argument(d.X1);
             p.Argument(d.X2);
             p.Argument(d.Y);
             p.Argument(d.Y);
         },
         "is refused by its procedure at argument 4"},
        {"a constant for the output",
         [](Declared& d, tolvane::ArgumentRecord& p) {
             p.Argument(d.X1);
             p.Argument(d.X2);
             p.Argument(1.0);
         },
         "is refused by its procedure at argument 3"},
        {"an array where a scalar belongs",
         [](Declared& d, tolvane::ArgumentRecord& p) {
             // Without a value, Argument opens an array, which then gets its size and its
             // elements. The refusal is expected at argument 1, where a scalar belongs.
             p.Argument();
             p.SetDimensionSize(1);
             p.Element(d.X1);
         },
         "is refused by its procedure at argument 1"},
        {"too few arguments",
         [](Declared& d, tolvane::ArgumentRecord& p) {
             p.Argument(d.X1);
             p.Argument(d.X2);
         },
         "is refused by its procedure after its 2 arguments"},
    };
    for (const auto& c : cases) {
        Declared d;
        // Captures the model and the case by reference; both outlive the set-up below, which is
        // where the function is called.
        d.arguments = [&](tolvane::ArgumentRecord& p) { c.declare(d, p); };
        // The refusal is printed to standard output, so the capture encloses the set-up. It ends
        // before the checks, which keeps their own failure messages visible.
        testing::internal::CaptureStdout();
        const int status = d.SetUpEquations();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_LT(status, 0) << c.name;
        EXPECT_THAT(out, testing::HasSubstr(std::string("Model DECLARED: the procedure call "
                                                        "Rig_squares ") +
                                            c.message))
            << c.name;
    }
}

// Four variables with X2 fixed leave three unknowns for three rows. With X2 = 3 the solution is X1
// = 2, Y = 4 + 2 * 9 = 22 and Z = 23.
TEST(ProcedureCallSite, AModelWithAProcedureCallSolvesOnTheDriver) {
    sim::Flowsheet sheet;
    auto* model = new SquaresModel<TProc_Squares>;
    model->AddRef();
    ASSERT_TRUE(sheet.Adopt(model, "M")) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("M.X2", 3.0));
    ASSERT_TRUE(sheet.SetSpec("M.X2", RK_FIXED));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    EXPECT_EQ(sheet.Rows(), 3);
    EXPECT_EQ(sheet.Unknowns(), 3);
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_NEAR(model->X1.Real(), 2.0, 1e-8);
    EXPECT_NEAR(model->Y.Real(), 4.0 + 18.0, 1e-6);
    EXPECT_NEAR(model->Z.Real(), 23.0, 1e-6);
}

} // namespace

// The template needs a definition for each procedure class it is used with in the tests.
TOLVANE_DEFINE(SquaresModel<TProc_Squares>);
TOLVANE_DEFINE(SquaresModel<TProc_SquaresD>);
TOLVANE_DEFINE(SquaresModel<TProc_Failing>);
TOLVANE_DEFINE(Declared);
