#include "frame/engine/level.h"

#include "frame/engine/builder.h"
#include "frame/engine/input_checks.h"
#include "frame/engine/status.h"
#include "frame/engine/tape.h"
#include "frame/printer.h"
#include "zebexp/input_checks.h"

#include <string>

namespace tolvane {

EquationLevel& EquationLevel::operator=(const EquationLevel& other) {
    m_iGroupBase = other.m_iGroupBase;
    m_nLocalEqns = other.m_nLocalEqns;
    m_nLocalNZs = other.m_nLocalNZs;
    return *this;
}

namespace {
void DropChecks(engine::InputChecks*& checks) {
    zeb::ForgetInputChecks(checks);
    delete checks;
    checks = nullptr;
}
} // namespace

EquationLevel::~EquationLevel() {
    engine::Tape::Destroy(m_tape);
    DropChecks(m_checks);
}

namespace {
// The type as messages name it: its container id up to the release.
std::string TypeName(const RK_ModelType& model) {
    const std::string id = model.RK_DefaultDESCRIPTION();
    return id.substr(0, id.find('\t'));
}
} // namespace

// A declaration that fails (a mistake, a missing array element, a procedure call its class
// refuses) declares nothing: its message goes to the printer and the status up to the host.
int EquationLevel::SetUp(RK_ModelType& model, int n, void* self, Declaration declare) {
    if (n < 0) return n;
    m_iGroupBase = RK_ModelType::m_stLastGroup;
    m_nLocalEqns = 0;
    model.WithdrawGroups(this);
    engine::Tape::Destroy(m_tape);
    m_tape = nullptr;
    DropChecks(m_checks);
    if (declare) {
        FailureSink sink(TypeName(model));
        engine::Builder builder(model);
        Model m(builder);
        declare(self, m);
        builder.Finish();
        engine::Tape* tape = sink.Failed() ? nullptr : engine::Tape::Compile(builder);
        if (sink.Failed()) {
            engine::Tape::Destroy(tape);
            TxPrint(-1, "%s", sink.Message().c_str());
            return kEngineBadDeclaration;
        }
        if (!tape) return kEngineOutOfMemory;
        m_tape = tape;
        // The driver runs the checks before a solve and after a converged one; the rows never do.
        if (!builder.checks.empty()) {
            m_checks = new engine::InputChecks(std::move(builder.checks));
            zeb::RegisterInputChecks(
                model, m_checks, [](void* checks, const RK_ModelType& m, zeb::CheckTime time) {
                    return static_cast<engine::InputChecks*>(checks)->Run(m, time);
                });
        }
        const int e = n;
        m_tape->Declare(model, m_iGroupBase, n);
        m_nLocalEqns = n - e;
        if (m_tape->Groups() > 0)
            model.OfferGroups(this, m_iGroupBase + 1, m_iGroupBase + m_tape->Groups(), &OneGroup);
    }
    return model.SetLocalEqnCount(n);
}

// What a request for the group through Residuals or Jacobian evaluates, once the host has put
// its marks where that request leaves them.
int EquationLevel::OneGroup(void* level, RK_ModelType& model, int group, double* out, int at,
                            bool derivatives) {
    auto& self = *static_cast<EquationLevel*>(level);
    if (!self.m_tape) return kEngineNotSetUp;
    if (!self.m_tape->Current()) return kEngineStructureChanged;
    const int k = group - self.m_iGroupBase;
    return derivatives ? self.m_tape->Jacobian(model, k, k, out, at)
                       : self.m_tape->Residuals(model, k, k, out, at);
}

int EquationLevel::Pattern(RK_ModelType& model, int count, int*& rows, int*& cols) {
    const int* start = rows;
    if (m_tape) m_tape->Submit(model, m_iGroupBase, count, rows, cols);
    m_nLocalNZs = static_cast<int>(rows - start);
    return count;
}

namespace {
// The walk both evaluation members share: the base's result, the early answers, the host's skip
// of every group not asked for, and the offset past the level once the asked group is written.
template <class Skip, class Write>
int Walk(RK_ModelType& model, engine::Tape* tape, bool declares, int count, int base, int group,
         int offset, Skip skip, Write write) {
    if (offset < 0) return offset;
    const int end = offset + count;
    if (!model.ContainsGroup(group)) return end;
    if (!declares) return offset;
    if (!tape) return kEngineNotSetUp;
    if (!tape->Current()) return kEngineStructureChanged;
    if (group == 0) {
        if (tape->Groups() == 0) return offset;
        const int r = write(1, tape->Groups(), offset);
        return r < 0 ? r : offset;
    }
    for (int k = 1; k <= tape->Groups(); ++k) {
        if (group != base + k) {
            skip(base + k, offset);
            continue;
        }
        const int r = write(k, k, offset);
        return r < 0 ? r : end;
    }
    return offset;
}
} // namespace

int EquationLevel::Residuals(RK_ModelType& model, bool declares, double* residuals, int group,
                             int offset) {
    return Walk(
        model, m_tape, declares, m_nLocalEqns, m_iGroupBase, group, offset,
        [&](int g, int& at) { model.AddEqnsInGroup(g, at); },
        [&](int first, int last, int& at) {
            return m_tape->Residuals(model, first, last, residuals, at);
        });
}

int EquationLevel::Jacobian(RK_ModelType& model, bool declares, double* values, int group,
                            int offset) {
    return Walk(
        model, m_tape, declares, m_nLocalNZs, m_iGroupBase, group, offset,
        [&](int g, int& at) { model.AddNZsandProcsInGroup(g, at); },
        [&](int first, int last, int& at) {
            return m_tape->Jacobian(model, first, last, values, at);
        });
}

} // namespace tolvane
