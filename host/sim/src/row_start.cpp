// The models whose rows the start solves one at a time, as it does around an equilibrium model:
// those that declare it of themselves, and every object below one of them, whose rows hand the
// model's state down to its constants and rates. A block of one row is solved on the spot
// (start.cpp); a larger one is swept, each row solved for the unknown the block's matching pairs
// with it, the others at their values: the last row first, since a model's later rows read what
// its earlier rows hand down, and a value found at the end of such a chain (a composition at
// which a given rate holds) travels back up it by one row per sweep.
#include "sim/flowsheet.h"

#include "tree.h"
#include "zebexp/container.h"
#include "zebexp/row_start.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace sim {
namespace {

// Sweeps of one block at most, beyond the block's own number of rows.
constexpr size_t kExtraSweeps = 2;

} // namespace

std::vector<bool> Flowsheet::RowStartedOwners() const {
    std::vector<bool> started(m_evaluated.size(), false);
    for (size_t i = 0; i < m_evaluated.size(); ++i)
        for (const RK_Containable* c = m_evaluated[i].object; c && !started[i]; c = c->Owner())
            started[i] = KindOf<const RK_RowStartedModel>(c) != nullptr;
    return started;
}

double Flowsheet::BlockResidual(const Block& block, std::vector<double>& residuals) {
    std::set<int> owners;
    for (int r : block.rows) owners.insert(OwnerOfRow(r));
    for (int owner : owners) {
        const Driven& d = m_evaluated[owner];
        if (d.object->Residuals(residuals.data(), 0, d.firstRow) < 0)
            return std::numeric_limits<double>::infinity();
    }
    double sum = 0.0;
    for (int r : block.rows) sum += residuals[r] * residuals[r];
    return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
}

// A row written as an unknown less what it equals, or a procedure's row for one of its outputs,
// has the slope 1 in that unknown: the row defines it. A pairing of the block's rows with its
// unknowns that gives each row the unknown it defines wherever it can (the structural pairing is
// any one, and may give the product of activities' row an activity, and the activity's row a
// fugacity coefficient) lets a sweep carry a value along the chain that defines it: the
// composition at which a given rate holds, from the rate back to the composition.
std::vector<int> Flowsheet::DefinedUnknowns(const Block& block, std::vector<double>& all) {
    std::vector<int> localRow(m_rows, -1), localUnknown(m_unknowns.size(), -1);
    for (size_t k = 0; k < block.rows.size(); ++k) {
        localRow[block.rows[k]] = static_cast<int>(k);
        localUnknown[block.unknowns[k]] = static_cast<int>(k);
    }
    std::set<int> owners;
    for (int r : block.rows) owners.insert(OwnerOfRow(r));
    struct Candidate {
        int row, unknown;
        bool defined;
    };
    std::vector<Candidate> candidates;
    for (int owner : owners) {
        const Driven& d = m_evaluated[owner];
        const int lastEntry = d.firstEntry + static_cast<int>(d.object->Book().entries.size());
        std::fill(all.begin() + d.firstEntry, all.begin() + lastEntry, 0.0);
        if (d.object->Jacobian(all.data(), 0, d.firstEntry) < 0) return block.unknowns;
        for (int e = d.firstEntry; e < lastEntry; ++e) {
            const Entry& entry = m_entries[e];
            if (entry.unknown < 0 || localRow[entry.row] < 0 || localUnknown[entry.unknown] < 0)
                continue;
            candidates.push_back({localRow[entry.row], localUnknown[entry.unknown], all[e] == 1.0});
        }
    }
    // Each row takes the unknown it defines where that is free; a row left over then takes the
    // nearest pairing: the shortest chain of rows that hand their unknowns on, so that as few rows
    // as may be give up the unknown they define.
    const int n = static_cast<int>(block.rows.size());
    std::vector<std::vector<int>> ofRow(n);
    for (const bool defined : {true, false})
        for (const Candidate& c : candidates)
            if (c.defined == defined) ofRow[c.row].push_back(c.unknown);
    std::vector<int> rowOf(n, -1), unknownOf(n, -1);
    for (const Candidate& c : candidates)
        if (c.defined && unknownOf[c.row] < 0 && rowOf[c.unknown] < 0) {
            unknownOf[c.row] = c.unknown;
            rowOf[c.unknown] = c.row;
        }
    for (int r = 0; r < n; ++r) {
        if (unknownOf[r] >= 0) continue;
        std::vector<int> reachedFrom(n, -1), queue{r};
        int free = -1;
        for (size_t q = 0; q < queue.size() && free < 0; ++q)
            for (int u : ofRow[queue[q]]) {
                if (reachedFrom[u] >= 0) continue;
                reachedFrom[u] = queue[q];
                if (rowOf[u] < 0) {
                    free = u;
                    break;
                }
                queue.push_back(rowOf[u]);
            }
        if (free < 0) return block.unknowns;
        for (int u = free;;) {
            const int row = reachedFrom[u], before = unknownOf[row];
            unknownOf[row] = u;
            rowOf[u] = row;
            if (row == r) break;
            u = before;
        }
    }
    std::vector<int> unknowns(n);
    for (int k = 0; k < n; ++k) unknowns[k] = block.unknowns[unknownOf[k]];
    return unknowns;
}

// A sweep that leaves the block's rows further from holding than it found them is undone, and
// the sweeps end there: the solve then starts from the best state met.
void Flowsheet::SweepBlock(const Block& block, std::vector<double>& residuals,
                           std::vector<double>& all) {
    double best = BlockResidual(block, residuals);
    const std::vector<int> defined = DefinedUnknowns(block, all);
    std::vector<double> kept(block.unknowns.size());
    for (size_t sweep = 0; sweep < block.rows.size() + kExtraSweeps && best > 0.0; ++sweep) {
        for (size_t i = 0; i < kept.size(); ++i) kept[i] = *m_unknowns[block.unknowns[i]];
        for (size_t i = block.rows.size(); i-- > 0;)
            SolveSingleRow(block.rows[i], defined[i], residuals, all);
        const double now = BlockResidual(block, residuals);
        if (now < best) {
            best = now;
            continue;
        }
        for (size_t i = 0; i < kept.size(); ++i) *m_unknowns[block.unknowns[i]] = kept[i];
        break;
    }
}

} // namespace sim
