/*
 * Gives the engine tests a model whose equations and assignments come from callbacks, and a
 * procedure call that states output = 2 * input. During set-up the site's Size announces one
 * equation and two entries, and Create then submits that row with its terms. During evaluation the
 * procedure writes one residual and two derivatives, so its counts and order must agree with what
 * the site submitted.
 */
#include "engine/probe.h"

namespace enginetest {

void Probe::Members(tolvane::Members& m) {
    m.add(X, "X");
    m.add(Y, "Y");
    m.add(Z, "Z");
    m.add(OPTION, "OPTION");
    m.add(SET, "SET");
    m.add(ARR, "ARR");
}

void Probe::Dims() {
    ARR.SetDim(SET);
}

void Probe::IndexSets(tolvane::Assignments& a) {
    // A test that sets no callback leaves it empty, and calling an empty std::function would
    // throw; the other two hooks are guarded likewise.
    if (indexSets) indexSets(*this, a);
}

void Probe::Assignments(tolvane::Assignments& a) {
    if (assignments) assignments(*this, a);
}

void Probe::Equations(tolvane::Model& m) {
    if (declare) declare(*this, m);
}

void Probe::Values(double x, double y, double z) {
    *X.RealCell() = x;
    *Y.RealCell() = y;
    *Z.RealCell() = z;
}

void Probe::UseSet(std::vector<int> elements) {
    RK_Value v(TXValue::IntegerSet(std::move(elements)), RK_Value::kUserFlag);
    SET.Assign(&v);
}

// Moves the shared offset past its one row even when status reports a failure. With output 5 and
// input 2 it writes 5 - 4 = 1.
int DoublingProcedure::Residuals(double* residuals, int& pos) {
    residuals[pos++] = m_out.fv() - 2 * m_in.fv();
    return status;
}

// The output's derivative comes first because Create adds the output's term first.
int DoublingProcedure::Jacobian(double* values, int& pos) {
    values[pos++] = 1.0;
    values[pos++] = -2.0;
    return status;
}

// Holds the procedure of the latest Create, so a later call replaces the earlier one.
DoublingProcedure* DoublingSite::last = nullptr;

int DoublingSite::Size(RK_ModelType& model, int group, int& equations) {
    model.SetGroupLimits(group);
    ++equations;
    return 2;
}

namespace {
class DoublingEquation : public RK_EquationType {
public:
    DoublingEquation(RK_ProcedureType* p, int id) : RK_EquationType("[1]"), m_p(p), m_id(id) {}
    RK_ProcedureType* Procedure() const override { return m_p; }
    int ProcedureId() const override { return m_id; }

private:
    RK_ProcedureType* m_p;
    int m_id;
};
} // namespace

void DoublingSite::Create(RK_ModelType& model, int group, int id, int*& rows, int*& cols,
                          int& count, const char* label, int) {
    auto* p = new DoublingProcedure(m_out, m_in);
    last = p;
    model.AddEquation(new DoublingEquation(p, id), count, group);
    // AddEquation has already advanced count, so the new row is count - 1.
    model.AddProcExpression(p, 1, count - 1, label);
    model.AddTerm(m_out, rows, cols, count - 1);
    model.AddTerm(m_in, rows, cols, count - 1);
    if (m_registers) {
        model.AddProcCall(p, group);
    } else {
        model.AddProcCall(nullptr, group);
        delete p;
        last = nullptr;
    }
}

} // namespace enginetest

TOLVANE_DEFINE(enginetest::Probe);
