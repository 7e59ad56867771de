// The models whose rows the start solves one at a time, as it does around an equilibrium model:
// those that declare it of themselves, and every object below one of them, whose rows hand the
// model's state down to its constants and rates. A block of one row is solved on the spot
// (start.cpp); a larger one is swept, each row solved for the unknown the block's matching pairs
// with it, the others at their values: the last row first, since a model's later rows read what
// its earlier rows hand down, and a value found at the end of such a chain (a composition at
// which a given rate holds) travels back up it by one row per sweep.
#include "sim/flowsheet.h"

#include "zebexp/container.h"
#include "zebexp/row_start.h"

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

// A sweep that leaves the block's rows further from holding than it found them is undone, and
// the sweeps end there: the solve then starts from the best state met.
void Flowsheet::SweepBlock(const Block& block, std::vector<double>& residuals,
                           std::vector<double>& all) {
    double best = BlockResidual(block, residuals);
    std::vector<double> kept(block.unknowns.size());
    for (size_t sweep = 0; sweep < block.rows.size() + kExtraSweeps && best > 0.0; ++sweep) {
        for (size_t i = 0; i < kept.size(); ++i) kept[i] = *m_unknowns[block.unknowns[i]];
        for (size_t i = block.rows.size(); i-- > 0;)
            SolveSingleRow(block.rows[i], block.unknowns[i], residuals, all);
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
