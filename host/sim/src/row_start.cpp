// The models whose rows the start solves one at a time, as it does around an equilibrium model:
// those that declare it of themselves, and every object below one of them, whose rows hand the
// model's state down to its constants and rates. A block of one row is solved on the spot
// (start.cpp); a larger one is swept, each row solved for the unknown it defines where a pairing
// allows, the others at their values, each row after the rows that find what it reads: a value
// found at the start of a chain (an activity from the pressure) travels down it, and one found at
// its end (a composition at which a given rate holds) back up it, within one sweep.
#include "sim/flowsheet.h"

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
            started[i] = dynamic_cast<const RK_RowStartedModel*>(c) != nullptr;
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

bool Flowsheet::BlockJacobian(const Block& block, std::vector<double>& all,
                              std::vector<BlockEntry>& entries) {
    std::vector<int> localRow(m_rows, -1), localUnknown(m_unknowns.size(), -1);
    for (size_t k = 0; k < block.rows.size(); ++k) {
        localRow[block.rows[k]] = static_cast<int>(k);
        localUnknown[block.unknowns[k]] = static_cast<int>(k);
    }
    std::set<int> owners;
    for (int r : block.rows) owners.insert(OwnerOfRow(r));
    entries.clear();
    for (int owner : owners) {
        const Driven& d = m_evaluated[owner];
        const int lastEntry = d.firstEntry + static_cast<int>(d.object->Book().entries.size());
        std::fill(all.begin() + d.firstEntry, all.begin() + lastEntry, 0.0);
        if (d.object->Jacobian(all.data(), 0, d.firstEntry) < 0) return false;
        for (int e = d.firstEntry; e < lastEntry; ++e) {
            const Entry& entry = m_entries[e];
            if (entry.unknown < 0 || localRow[entry.row] < 0 || localUnknown[entry.unknown] < 0)
                continue;
            entries.push_back({localRow[entry.row], localUnknown[entry.unknown], all[e]});
        }
    }
    return true;
}

namespace {

// A row written as an unknown less what it equals, or a procedure's row for one of its outputs,
// has the slope 1 in that unknown: the row defines it. A pairing of the block's rows with its
// unknowns that gives each row the unknown it defines wherever it can (the structural pairing is
// any one, and may give the product of activities' row an activity, and the activity's row a
// fugacity coefficient) lets a sweep carry a value along the chain that defines it: the
// composition at which a given rate holds, from the rate back to the composition. The unknown of
// each of the `n` rows, by its place in the block, through the entries whose slope at the start is
// not zero unless `zeroSlopes`; empty where no pairing was found.
std::vector<int> Paired(int n, const std::vector<BlockEntry>& entries, bool zeroSlopes) {
    // Each row takes the unknown it defines where that is free; a row left over then takes the
    // nearest pairing: the shortest chain of rows that hand their unknowns on, so that as few rows
    // as may be give up the unknown they define.
    std::vector<std::vector<int>> ofRow(n);
    for (const bool defined : {true, false})
        for (const BlockEntry& e : entries)
            if ((e.value == 1.0) == defined && (zeroSlopes || e.value != 0.0))
                ofRow[e.row].push_back(e.unknown);
    std::vector<int> rowOf(n, -1), unknownOf(n, -1);
    for (const BlockEntry& e : entries)
        if (e.value == 1.0 && unknownOf[e.row] < 0 && rowOf[e.unknown] < 0) {
            unknownOf[e.row] = e.unknown;
            rowOf[e.unknown] = e.row;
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
        if (free < 0) return {};
        for (int u = free;;) {
            const int row = reachedFrom[u], before = unknownOf[row];
            unknownOf[row] = u;
            rowOf[u] = row;
            if (row == r) break;
            u = before;
        }
    }
    return unknownOf;
}

// A row is solved for its unknown by its slope in it: a row whose slope in an unknown is zero at
// the start (a rate row times an adsorption expression, the rate given as 0) cannot find that
// unknown, and the row it leaves (the expression's own) finds nothing either, so the pairing goes
// through the entries of slopes not zero where one does, through any where none does.
std::vector<int> DefinedUnknowns(int n, const std::vector<BlockEntry>& entries) {
    std::vector<int> unknownOf = Paired(n, entries, false);
    return unknownOf.empty() ? Paired(n, entries, true) : unknownOf;
}

// The order in which a sweep solves the block's rows, by their places in it: each row after the
// rows that find what it reads, as far as the rows do not read one another round in a cycle, so
// that a value handed down a chain of rows (a fugacity coefficient to an activity, to the law's
// concentration, to its power, to the driving force) reaches its end in one sweep, as a value
// handed back up one (the composition at which a given rate holds) does. A row reads an unknown
// where its slope in it is not zero at the start: a row that only might read it (a fugacity
// coefficient of the ideal gas, in the composition) closes no cycle. The rows of a cycle that
// remains come last row first, each sweep carrying a value one row further round it.
std::vector<int> SweepOrder(int n, const std::vector<int>& unknownOf,
                            const std::vector<BlockEntry>& entries) {
    SparseSystem reads;
    reads.rows = reads.unknowns = n;
    for (const BlockEntry& e : entries)
        if (e.value != 0.0 || e.unknown == unknownOf[e.row]) {
            reads.entryRow.push_back(e.row);
            reads.entryUnknown.push_back(e.unknown);
        }
    std::vector<int> order;
    for (const Block& cycle : Blocks(reads))
        order.insert(order.end(), cycle.rows.rbegin(), cycle.rows.rend());
    return order;
}

} // namespace

// The sweeps go on while each leaves the block's rows nearer holding than the sweep before it,
// and the solve starts from the best state met. A sweep may first leave them further from holding
// than the start: a row solved against values that rows of a cycle have yet to hand round, which
// the next sweep then finds handed on.
void Flowsheet::SweepBlock(const Block& block, std::vector<double>& residuals,
                           std::vector<double>& all) {
    double best = BlockResidual(block, residuals);
    const int n = static_cast<int>(block.rows.size());
    std::vector<BlockEntry> entries;
    std::vector<int> unknownOf, order;
    if (BlockJacobian(block, all, entries)) unknownOf = DefinedUnknowns(n, entries);
    if (unknownOf.empty()) {
        for (int k = 0; k < n; ++k) unknownOf.push_back(k);
        for (int k = n; k-- > 0;) order.push_back(k);
    } else {
        order = SweepOrder(n, unknownOf, entries);
    }
    std::vector<double> kept(block.unknowns.size());
    const auto keep = [&] {
        for (size_t i = 0; i < kept.size(); ++i) kept[i] = *m_unknowns[block.unknowns[i]];
    };
    keep();
    double last = std::numeric_limits<double>::infinity();
    for (size_t sweep = 0; sweep < block.rows.size() + kExtraSweeps && best > 0.0; ++sweep) {
        for (const int k : order)
            SolveSingleRow(block.rows[k], block.unknowns[unknownOf[k]], residuals, all);
        const double now = BlockResidual(block, residuals);
        if (now < best) {
            best = now;
            keep();
        }
        if (!(now < last)) break;
        last = now;
    }
    for (size_t i = 0; i < kept.size(); ++i) *m_unknowns[block.unknowns[i]] = kept[i];
}

} // namespace sim
