// The procedures' pre-calls before the first evaluation of a solve and their post-calls after it.
//
// A pre-call lets a procedure prepare what its later calls read: a parameter update fits its
// local data set there, under an identifier no other model's data set holds. Its outputs then
// start at what the pre-call made of them, call by call in the order the objects registered
// them, so that the calls after it (a local property call reading the data set's identifier)
// read them on the very first evaluation. A call that reads nothing asks for the host's state (the
// solution mode): its outputs start at its answer as well, so that the conditions reading them
// choose their branches by the solve at hand from the first evaluation on.
#include "sim/flowsheet.h"

#include "tree.h"
#include "zebexp/container.h"
#include "zebexp/procedures.h"

#include <algorithm>
#include <vector>

namespace sim {
namespace {

// Per row of an object: its output variable (the first pattern entry of a call's row), and
// whether it reads anything else.
struct RowOperands {
    std::vector<RK_VarParam*> output;
    std::vector<char> readsInput;

    explicit RowOperands(const zeb::EquationBook& book)
        : output(book.rows.size(), nullptr), readsInput(book.rows.size(), 0) {
        for (const zeb::EntryRecord& e : book.entries) {
            if (e.row < 0 || e.row >= static_cast<int>(output.size())) continue;
            if (!output[e.row])
                output[e.row] = e.operand;
            else if (e.operand != output[e.row])
                readsInput[e.row] = 1;
        }
    }
};

} // namespace

int Flowsheet::Precalls() {
    std::vector<double> residuals;
    for (const Driven& d : m_driven) {
        const zeb::EquationBook& book = d.object->Book();
        if (book.calls.empty()) continue;
        const RowOperands rows(book);
        for (const auto& call : book.calls) {
            if (!call.procedure) continue;
            m_calling = d.object;
            m_label = zeb::ProcedureLabel(*call.procedure);
            if (const int status = call.procedure->Precall(true); status < 0) {
                Blame(d.object, m_label, "the pre-call returned " + std::to_string(status));
                return status;
            }
            if (call.rows <= 0) continue;
            const auto first = rows.readsInput.begin() + call.firstRow;
            const bool query = std::find(first, first + call.rows, 1) == first + call.rows;
            if (!call.procedure->LastCall(RK_ProcedureType::ePrecall) && !query) continue;
            residuals.assign(call.rows, 0.0);
            int pos = 0;
            // A call that cannot be evaluated here leaves its outputs as they are: the solve's
            // first evaluation reports it.
            if (call.procedure->Residuals(residuals.data(), pos) < 0) continue;
            for (int k = 0; k < call.rows; ++k)
                if (RK_VarParam* output = rows.output[call.firstRow + k];
                    output && IsUnknown(output))
                    *output->RealCell() = output->fv() - residuals[k];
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
