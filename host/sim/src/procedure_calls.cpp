// The procedures' pre-calls before the first evaluation of a solve and their post-calls after it.
//
// A pre-call lets a procedure prepare what its later calls read: a parameter update fits its
// local data set there, under an identifier no other model's data set holds. Its outputs then
// start at what the pre-call made of them, call by call in the order the objects registered
// them, so that the calls after it (a local property call reading the data set's identifier)
// read them on the very first evaluation.
#include "sim/flowsheet.h"

#include "tree.h"
#include "zebexp/container.h"
#include "zebexp/procedures.h"

#include <vector>

namespace sim {
namespace {

// The output variable of each row of a call: the first pattern entry of the row.
std::vector<RK_VarParam*> Outputs(const zeb::EquationBook& book,
                                  const zeb::EquationBook::ProcedureCall& call) {
    std::vector<RK_VarParam*> outputs(call.rows, nullptr);
    for (const zeb::EntryRecord& e : book.entries) {
        const int k = e.row - call.firstRow;
        if (k >= 0 && k < call.rows && !outputs[k]) outputs[k] = e.operand;
    }
    return outputs;
}

} // namespace

int Flowsheet::Precalls() {
    std::vector<double> residuals;
    for (const Driven& d : m_driven) {
        const zeb::EquationBook& book = d.object->Book();
        for (const auto& call : book.calls) {
            if (!call.procedure) continue;
            m_calling = d.object;
            m_label = zeb::ProcedureLabel(*call.procedure);
            if (const int status = call.procedure->Precall(true); status < 0) {
                Blame(d.object, m_label, "the pre-call returned " + std::to_string(status));
                return status;
            }
            if (!call.procedure->LastCall(RK_ProcedureType::ePrecall) || call.rows <= 0) continue;
            residuals.assign(call.rows, 0.0);
            int pos = 0;
            // A call that cannot be evaluated here leaves its outputs as they are: the solve's
            // first evaluation reports it.
            if (call.procedure->Residuals(residuals.data(), pos) < 0) continue;
            const std::vector<RK_VarParam*> outputs = Outputs(book, call);
            for (int k = 0; k < call.rows; ++k)
                if (outputs[k] && IsUnknown(outputs[k]))
                    *outputs[k]->RealCell() = outputs[k]->fv() - residuals[k];
        }
    }
    m_calling = nullptr;
    m_label.clear();
    return 0;
}

int Flowsheet::Postcalls() {
    for (const Driven& d : m_driven)
        for (const auto& call : d.object->Book().calls) {
            if (!call.procedure) continue;
            m_calling = d.object;
            m_label = zeb::ProcedureLabel(*call.procedure);
            if (const int status = call.procedure->Postcall(true); status < 0) {
                Blame(d.object, m_label, "the post-call returned " + std::to_string(status));
                return status;
            }
        }
    m_calling = nullptr;
    m_label.clear();
    return 0;
}

} // namespace sim
