#pragma once
// Test types for the engine: a model whose declaration each test supplies, and a procedure call
// site with its procedure object (output O = 2 * input I).
#include "brenik/generic.h"
#include "frame/container.h"
#include "support/recording.h"
#include "types/variables/arrays.h"

#include <functional>
#include <string>

namespace enginetest {

using support::G;

class Probe : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X;
    RK_REALVARIABLE Y;
    RK_REALVARIABLE Z;
    RK_STRINGPARAMETER OPTION;
    RK_INTEGERSET SET;
    RK_ARRAY_I<RK_REALVARIABLE, RK_REALVARIABLE> ARR; // indexed by SET
    std::function<void(Probe&, tolvane::Model&)> declare;
    std::function<void(Probe&, tolvane::Assignments&)> indexSets;
    std::function<void(Probe&, tolvane::Assignments&)> assignments;

    // Sets the values of X, Y and Z.
    void Values(double x, double y, double z);
    void UseSet(std::vector<int> elements);

    TOLVANE_TYPE(Probe, RK_GENERICMODEL, "Model PROBE\t2006.5", Members, Dims, IndexSets,
                 Assignments, Equations);
};

class DoublingProcedure : public RK_ProcedureType {
public:
    DoublingProcedure(RK_VarParam& output, RK_VarParam& input) : m_out(output), m_in(input) {}
    int Residuals(double* residuals, int& pos) override;
    int Jacobian(double* values, int& pos) override;
    int status = 0;

private:
    RK_VarParam& m_out;
    RK_VarParam& m_in;
};

// `register` false: the call creates its row but hands the host no procedure object.
class DoublingSite : public tolvane::CallSite {
public:
    DoublingSite(RK_VarParam& output, RK_VarParam& input, bool registers = true)
        : m_out(output), m_in(input), m_registers(registers) {}
    int Check(std::string&) override { return 0; }
    int Size(RK_ModelType& model, int group, int& equations) override;
    void Create(RK_ModelType& model, int group, int id, int*& rows, int*& cols, int& count,
                const char* label, int flag) override;
    static DoublingProcedure* last;

private:
    RK_VarParam& m_out;
    RK_VarParam& m_in;
    bool m_registers;
};

} // namespace enginetest
