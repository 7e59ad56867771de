// Where a solve starts, and what a converged solve is checked against.
//
// The unknowns that the equilibrium models read or that read them, directly or through other
// rows, are visited in an order of solving (the blocks of the system, each after those it reads).
// A block of one row and one unknown is solved for it on the spot, so that what comes after reads
// the state it hands on: a stream's flash then holds the temperature, pressure and composition its
// stream and the stream before it give it. A larger block that holds rows of an equilibrium model
// starts that model at the rigorous flash routine's answer for what it holds.
// Neither is needed for a solve to be right; both let the Newton iteration start where it is
// regular and near the answer, from the library's own defaults.
#include "sim/flowsheet.h"

#include "tree.h"
#include "zebexp/container.h"
#include "zebexp/equilibrium.h"
#include "zebexp/procedures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace sim {
namespace {

// Newton steps on one row for its one unknown, and how closely the row must then hold.
constexpr int kSingleRowSteps = 8;
constexpr double kSingleRowTolerance = 1e-10;

} // namespace

int Flowsheet::OwnerOfRow(int row) const {
    const auto after = std::upper_bound(m_evaluated.begin(), m_evaluated.end(), row,
                                        [](int r, const Driven& d) { return r < d.firstRow; });
    return static_cast<int>(after - m_evaluated.begin()) - 1;
}

bool Flowsheet::SolveSingleRow(int row, int unknown, std::vector<double>& residuals,
                               std::vector<double>& all) {
    const int owner = OwnerOfRow(row);
    if (owner < 0) return false;
    const Driven& d = m_evaluated[owner];
    const RK_VarParam& variable = *m_unknownVariables[unknown];
    const double lower = zeb::LowerBound(variable), upper = zeb::UpperBound(variable);
    double& x = *m_unknowns[unknown];
    const double start = x;
    const int lastEntry = d.firstEntry + static_cast<int>(d.object->Book().entries.size());
    for (int step = 0; step <= kSingleRowSteps; ++step) {
        if (d.object->Residuals(residuals.data(), 0, d.firstRow) < 0) break;
        const double r = residuals[row];
        if (!std::isfinite(r)) break;
        if (std::fabs(r) <= kSingleRowTolerance * std::max(1.0, std::fabs(x))) return true;
        if (step == kSingleRowSteps) break;
        std::fill(all.begin() + d.firstEntry, all.begin() + lastEntry, 0.0);
        if (d.object->Jacobian(all.data(), 0, d.firstEntry) < 0) break;
        double slope = 0.0;
        for (int e = d.firstEntry; e < lastEntry; ++e)
            if (m_entries[e].row == row && m_entries[e].unknown == unknown) slope += all[e];
        if (!std::isfinite(slope) || slope == 0.0) break;
        const double next = x - r / slope;
        if (!std::isfinite(next) || next < lower || next > upper) break;
        x = next;
    }
    x = start;
    return false;
}

RK_EquilibriumModel* Flowsheet::EquilibriumOfRow(int row) const {
    const int owner = OwnerOfRow(row);
    return owner < 0 ? nullptr : dynamic_cast<RK_EquilibriumModel*>(m_evaluated[owner].object);
}

void Flowsheet::StartUnknowns(const SparseSystem& system, std::vector<double>& all) {
    const std::vector<Block> blocks = Blocks(system);
    std::vector<int> blockOfUnknown(system.unknowns, -1);
    std::vector<int> blockOfRow(system.rows, -1);
    for (size_t b = 0; b < blocks.size(); ++b) {
        for (int u : blocks[b].unknowns) blockOfUnknown[u] = static_cast<int>(b);
        for (int r : blocks[b].rows) blockOfRow[r] = static_cast<int>(b);
    }
    // Each block's neighbours both ways: the blocks it reads and those that read it.
    std::vector<std::vector<int>> linked(blocks.size());
    for (size_t e = 0; e < system.entryRow.size(); ++e) {
        const int from = blockOfRow[system.entryRow[e]];
        const int to = blockOfUnknown[system.entryUnknown[e]];
        if (from >= 0 && to >= 0 && from != to) {
            linked[from].push_back(-1 - to);
            linked[to].push_back(from);
        }
    }
    // Only what the equilibrium models read and what reads them is moved: a flowsheet without
    // one starts where its values stand.
    std::vector<bool> equilibrium(blocks.size(), false);
    for (size_t b = 0; b < blocks.size(); ++b)
        for (int r : blocks[b].rows) equilibrium[b] = equilibrium[b] || EquilibriumOfRow(r);
    const auto closure = [&](bool upstream) {
        std::vector<bool> reached = equilibrium;
        std::vector<int> pending;
        for (size_t b = 0; b < blocks.size(); ++b)
            if (reached[b]) pending.push_back(static_cast<int>(b));
        while (!pending.empty()) {
            const int b = pending.back();
            pending.pop_back();
            for (int link : linked[b]) {
                if ((link < 0) != upstream) continue;
                const int to = link < 0 ? -1 - link : link;
                if (!reached[to]) {
                    reached[to] = true;
                    pending.push_back(to);
                }
            }
        }
        return reached;
    };
    const std::vector<bool> read = closure(true), reading = closure(false);
    std::vector<double> residuals(m_rows, 0.0);
    std::set<RK_EquilibriumModel*> started;
    for (size_t b = 0; b < blocks.size(); ++b) {
        if (!read[b] && !reading[b]) continue;
        if (blocks[b].rows.size() == 1) {
            SolveSingleRow(blocks[b].rows[0], blocks[b].unknowns[0], residuals, all);
            continue;
        }
        for (int row : blocks[b].rows)
            // A state the routine cannot take leaves the model as it stands: the solve reports
            // what is wrong with it.
            if (RK_EquilibriumModel* model = EquilibriumOfRow(row);
                model && started.insert(model).second)
                model->StartFromRoutine();
    }
}

std::string Flowsheet::EquilibriumDisagreement() const {
    for (const Driven& d : m_evaluated)
        if (auto* model = dynamic_cast<RK_EquilibriumModel*>(d.object))
            if (std::string why = model->DisagreementWithRoutine(); !why.empty())
                return PathOf(d.object) + " " + why;
    return "";
}

} // namespace sim
