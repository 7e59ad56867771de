// Control signals between variables: a connection makes the reading variable share the source's
// value, as connected ports share theirs.
#include "sim/flowsheet.h"

#include "tree.h"

#include <set>

namespace sim {
namespace {

// A mark set by the host; it outranks every library assignment.
bool Raise(RK_VarParamProp& attribute) {
    RK_Value v(true, RK_Value::kUserFlag);
    return attribute.Assign(&v) > 0;
}

} // namespace

// Only the paths are recorded and the two variables marked here; the values become one in
// ShareSignals, which looks the paths up again.
bool Flowsheet::ConnectSignal(const std::string& from, const std::string& to) {
    m_error.clear();
    auto* source = dynamic_cast<RK_REALVARIABLE*>(Find(from));
    auto* reader = dynamic_cast<RK_REALVARIABLE*>(Find(to));
    const std::string both = "cannot connect the signal " + from + " to " + to + ": ";
    if (!source || !reader || source == reader) {
        m_error = both + "both must be distinct real variables";
        return false;
    }
    for (const auto& [otherFrom, otherTo] : m_signals)
        if (Find(otherTo) == reader) {
            // A reader takes one source. The variables found are compared, not the paths, so a
            // second path to the same variable is refused too.
            m_error = both + to + " reads " + otherFrom + " already";
            return false;
        }
    if (!Raise(reader->ISCONNECTED()) || !Raise(source->ISCONNECTEDASOUTPUT())) {
        m_error = both + "the host could not mark the connection";
        return false;
    }
    m_signals.emplace_back(from, to);
    StructureChanged("the signal " + from + " was connected to " + to);
    return true;
}

std::string Flowsheet::SignalMismatch() const {
    std::string out;
    const auto spec = [](const RK_VarParam* v) { return IsUnknown(v) ? " (free)" : " (fixed)"; };
    for (const auto& [from, to] : m_signals) {
        const auto* source = dynamic_cast<const RK_VarParam*>(Find(from));
        const auto* reader = dynamic_cast<const RK_VarParam*>(Find(to));
        // A path that no longer finds its variable is passed over here; ShareSignals reports it as
        // an error.
        if (source && reader && IsUnknown(source) != IsUnknown(reader))
            out += (out.empty() ? "" : ", ") + to + spec(reader) + " reads " + from + spec(source);
    }
    if (out.empty()) return out;
    return "a signal's reader and its source must be both fixed or both free: " + out;
}

bool Flowsheet::ShareSignals() {
    std::set<const double*> shared;
    // The addresses of the cells in m_cells tell a shared cell from a variable's own. Variables
    // keep pointers to these cells, so adding one must not move the others.
    for (const double& cell : m_cells) shared.insert(&cell);
    for (const auto& [from, to] : m_signals) {
        auto* source = dynamic_cast<RK_REALVARIABLE*>(Find(from));
        auto* reader = dynamic_cast<RK_REALVARIABLE*>(Find(to));
        if (!source || !reader) {
            m_error = "the signal from " + from + " to " + to + " lost its variable";
            return false;
        }
        if (!shared.count(source->RealCell())) {
            // The new cell starts from the source's value, and the source moves onto it before any
            // reader does.
            m_cells.push_back(source->fv());
            source->ShareRealCell(&m_cells.back());
            shared.insert(&m_cells.back());
        }
        // The reader may share a cell already (a port's variable): all on it move over.
        double* cell = source->RealCell();
        double* old = reader->RealCell();
        if (old == cell) continue;
        // A cell outside m_cells is the reader's own, so no other variable has to follow it.
        if (!shared.count(old)) {
            reader->ShareRealCell(cell);
            continue;
        }
        // With B to C connected before A to B, B and C share one cell when A's turn comes. Moving
        // B alone would leave C on the old cell, cut off from A, so the walk moves every variable
        // found on it.
        for (const Root& r : m_roots)
            WalkAsItStands(r.object, 0, [&](RK_Containable* c, int) {
                auto* v = KindOf<RK_REALVARIABLE>(c);
                if (v && v->RealCell() == old) v->ShareRealCell(cell);
            });
    }
    return true;
}

} // namespace sim
