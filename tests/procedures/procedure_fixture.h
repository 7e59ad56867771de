#pragma once
// Procedure classes of the tests, a scripted routine that stands in for every routine of the
// library "testlib", and a model that takes procedure rows the way a host model does.
#include "procedures/machinery/procedure_class.h"
#include "zebexp/container.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Scalars: two real inputs, one real output.
TOLVANE_PROCEDURE(TProc_Two, "t_two", "testlib", RK_ProcedureType_F, 2, NoList, (), (true, true),
                  (0, 0, 0), (4, 4, 4), 1);
// A scalar and a vector in, a scalar and a vector out.
TOLVANE_PROCEDURE(TProc_Wide, "t_wide", "testlib", RK_ProcedureType_F, 2, NoList, (), (true, true),
                  (0, 1, 0, 1), (4, 4, 4, 4), 2);
// A vector in, a vector out.
TOLVANE_PROCEDURE(TProc_Vec, "t_vec", "testlib", RK_ProcedureType_F, 2, NoList, (), (true), (1, 1),
                  (4, 4), 1);
// One real in, one out.
TOLVANE_PROCEDURE(TProc_One, "t_one", "testlib", RK_ProcedureType_F, 2, NoList, (), (true), (0, 0),
                  (4, 4), 1);
// One real in; a vector, then the fractions of two of a flash's three phases out.
TOLVANE_PROCEDURE(TProc_Phases, "t_phases", "testlib", RK_ProcedureType_F, 2, NoList,
                  (TOLVANE_PHASE_FRACTIONS(1, 2)), (true), (0, 1, 0, 0), (4, 4, 4, 4), 3);
// No inputs.
TOLVANE_PROCEDURE(TProc_None, "t_none", "testlib", RK_ProcedureType_F, 2, NoList, (), (), (0), (4),
                  1);
TOLVANE_PROCEDURE(TProc_Always, "t_always", "testlib", RK_ProcedureType_F, 2, NoList,
                  (TOLVANE_ALWAYS_CALL), (true), (0, 0), (4, 4), 1);
// Derivatives from the routine: a constant and a vector in.
TOLVANE_PROCEDURE(TProc_Deriv, "t_deriv", "testlib", RK_ProcedureType_F, 2, NoList,
                  (TOLVANE_RETURNS_DERIVATIVES), (false, true), (0, 1, 0), (4, 4, 4), 1);
TOLVANE_PROCEDURE(TProc_Deriv16, "t_deriv16", "testlib", RK_ProcedureType_F, 4, NoList,
                  (TOLVANE_RETURNS_DERIVATIVES), (false, true), (0, 0, 0), (4, 4, 4), 1);
// Inputs written back: integer, real, a constant, a string vector, and a real that is not a
// variable input.
TOLVANE_PROCEDURE(TProc_Post, "t_post", "testlib", RK_ProcedureType_F, 2, NoList,
                  (TOLVANE_POSTSET_INPUTS), (true, true, true, true, false), (0, 0, 0, 1, 0, 0),
                  (2, 4, 4, 5, 4, 4), 1);
TOLVANE_PROCEDURE(TProc_Calls, "t_calls", "testlib", RK_ProcedureType_F, 2, NoList,
                  (TOLVANE_PRECALL TOLVANE_POSTCALL TOLVANE_PRESET_OUTPUTS), (true), (0, 0), (4, 4),
                  1);
// Starts from its outputs' values, keeping no state between calls.
TOLVANE_PROCEDURE(TProc_Preset, "t_preset", "testlib", RK_ProcedureType_F, 2, NoList,
                  (TOLVANE_PRESET_OUTPUTS), (true), (0, 0), (4, 4), 1);
TOLVANE_PROCEDURE(TProc_List, "t_list", "testlib", RK_ProcedureType_F, 2, WithList, (), (true),
                  (0, 0), (4, 4), 1);
// The C convention: a string, a string vector and a real in.
TOLVANE_PROCEDURE(TProc_C, "t_c", "testlib", RK_ProcedureType_C, 2, NoList, (), (true, true, true),
                  (0, 1, 0, 0), (5, 5, 4, 4), 1);
// The 16-argument form and the 14-argument form of the recording library.
TOLVANE_PROCEDURE(TProc_Rec14, "RecSquares14", "recording", RK_ProcedureType_F, 2, NoList,
                  (TOLVANE_RETURNS_DERIVATIVES), (true, true), (0, 0, 0), (4, 4, 4), 1);
TOLVANE_PROCEDURE(TProc_Rec16, "RecSquares16", "recording", RK_ProcedureType_F, 4, NoList, (),
                  (true, true), (0, 0, 0), (4, 4, 4), 1);
TOLVANE_PROCEDURE(TProc_RecFail, "RecFail14", "recording", RK_ProcedureType_F, 1, NoList, (),
                  (true), (0, 0), (4, 4), 1);
TOLVANE_PROCEDURE(TProc_RecList, "RecSquares14", "recording", RK_ProcedureType_F, 2, WithList, (),
                  (true), (0, 0), (4, 4), 1);

namespace proctest {

// One call the scripted routine received, with the routine's view of its arguments.
struct RoutineCall {
    std::string routine;
    int form = 0;
    int type = 0;
    int ifailOnEntry = 0;
    int mode = 0;
    int nReals = 0;
    bool realsGiven = false;
    int nOutputs = -1;
    int nInputValues = -1;
    int scratch[4] = {-1, -1, -1, -1};
    int activeComponents = 0;
    // Live during the call only.
    double* block = nullptr;
    const int* inputDims = nullptr;
    const int* outputDims = nullptr;
    const int* inputOffsets = nullptr;
    const int* outputOffsets = nullptr;
    double* reals = nullptr;
    double* workspace = nullptr;
    int* ifail = nullptr;

    // Input value j of a block of reals (Fortran base), and output value o.
    double In(int j) const { return block[inputOffsets[0] - 1 + j]; }
    double& Out(int o) const { return block[outputOffsets[0] - 1 + o]; }
};

// Stands in for every routine of "testlib": records each call, then runs the test's behaviour
// (by default y_o = (o + 1) * sum of the input values, all reals).
class ScriptedRoutines {
public:
    ScriptedRoutines();
    ~ScriptedRoutines();
    std::function<void(RoutineCall&)> behaviour;
    std::vector<RoutineCall> calls;
    int Count() const { return static_cast<int>(calls.size()); }

    static void Default(RoutineCall& call);
};

// A model that takes a procedure's rows as a host model does: the sizing object declares them,
// the kept object creates them.
class ProcedureModel : public testing::Test {
protected:
    // Sizes, creates and registers a procedure of class P; `declare` states its arguments.
    template <class P, class... Extra>
    P* Make(const std::function<void(P&)>& declare, Extra... extra) {
        model.SetUpEquations();
        int rowsDeclared = 0;
        {
            P sizing(true, 0, extra...);
            declare(sizing);
            model.m_nNonZeros += sizing.NZAndEqnContribution(&model, kGroup, rowsDeclared);
        }
        model.SetLocalEqnCount(rowsDeclared);
        patternRows.assign(model.m_nNonZeros, -1);
        patternCols.assign(model.m_nNonZeros, -1);
        int* rows = patternRows.data();
        int* cols = patternCols.data();
        model.ResetExpressions();
        model.JacPattern(rows, cols, nullptr);
        P* p = new P(false, 0, extra...);
        for (int pass = 0; pass < 2; ++pass) {
            declare(*p);
            lastArgument = p->LastArgument();
        }
        int count = 0;
        p->CreateEquationsAndSetGroup(kGroup, kId, rows, cols, count, &model, "RK_Eqn4", 0);
        rowsCreated = count;
        return model.Book().calls.empty() ? nullptr
                                          : static_cast<P*>(model.Book().calls.back().procedure);
    }

    // A procedure whose arguments are the given scalars, in order.
    template <class P, class... V> P* Scalars(V&... arguments) {
        return Make<P>([&](P& p) { (p.Argument(arguments), ...); });
    }

    // The registered procedure's residuals and Jacobian through the host's look-ups.
    int Residuals(std::vector<double>& out);
    int Jacobian(std::vector<double>& out);

    static constexpr int kGroup = 3;
    static constexpr int kId = 4711;
    RK_ModelTypeEx model;
    ScriptedRoutines routines;
    std::vector<int> patternRows;
    std::vector<int> patternCols;
    int lastArgument = 0;
    int rowsCreated = 0;
};

// The recording routines (procedures/recording) are built into the tests' own routine directory,
// outside the one the host loads libraries from; every test program of this directory registers
// them with the host under the library name "recording", at its start and again wherever a test
// clears the registered routines. The library's handle, for the routines' own log.
void* RegisterRecordingRoutines();

// Values of real variables.
void Set(RK_REALVARIABLE& v, double x);
void Fix(RK_REALVARIABLE& v);
void Bound(RK_REALVARIABLE& v, double lower, double upper);

} // namespace proctest
