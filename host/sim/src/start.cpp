// Where a solve starts, and what a converged solve is checked against.
//
// The unknowns that the equilibrium models and the models started by rows (row_start.cpp) read,
// and those that read them or a given value moved since the last solve, directly or through other
// rows, are visited in an order of solving (the blocks of the system, each after those it reads).
// A block of one row and one unknown is solved for it on the spot, so that what comes after reads
// the state it hands on: a stream's flash then holds the temperature, pressure and composition its
// stream and the stream before it give it. A larger block that holds rows of an equilibrium model
// starts that model at the rigorous flash routine's answer for what it holds; where the model is
// given its enthalpy or vapour fraction in place of its temperature, at the temperature where
// that answer gives it, whether it is given directly or found from the model's state by rows of
// other objects in its block (a molar vapour fraction so found, as from one by mass, at the
// routine's flash of the molar fraction whose state gives it back).
// Neither is needed for a solve to be right; both let the Newton iteration start where it is
// regular and near the answer, from the library's own defaults.
#include "sim/flowsheet.h"

#include "bounds.h"
#include "narrowed.h"
#include "tree.h"
#include "zebexp/container.h"
#include "zebexp/equilibrium.h"
#include "zebexp/procedures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <queue>
#include <set>
#include <span>
#include <utility>

namespace sim {
namespace {

// Newton steps on one row for its one unknown, and how closely the row must then hold.
constexpr int kSingleRowSteps = 40;
// What is left of the distance to a bound after a step that would pass it.
constexpr double kToBound = 0.1;
constexpr double kSingleRowTolerance = 1e-10;
// How often a step that leaves the row no nearer holding is halved at most: to 1e-30 of itself.
constexpr int kStepHalvings = 100;
// How closely, relative to itself, a row that holds is to fix its unknown.
constexpr double kRefinedUnknown = 1e-13;
// Within this relative difference a row's slope is the same at two points.
constexpr double kLinearSlope = 1e-9;
// Evaluations of the search for a temperature from an enthalpy or a vapour fraction, and its first
// step and the width at which its bracket is taken, relative to the start's temperature (at least
// 1): the rounding of the temperature's digits, so that the row of what is given holds at its own
// terms (a bracket of 1e-9 of T left the smooth rows' vapour fraction given 0, of terms 1e-3,
// 6e-12 off).
constexpr int kSearchEvaluations = 80;
constexpr double kSearchFirstStep = 0.01;
constexpr double kSearchWidth = 1e-13;
// The intervals of the grid a search over a bounded range falls back on.
constexpr int kGridIntervals = 20;
// The search over a molar vapour fraction: where it starts at the latest (the fraction the model
// holds, kept this far from 0 and 1) and how close to 0 and 1 it goes.
constexpr double kFractionStart = 0.01;
constexpr double kFractionInside = 1e-9;
// A bracket of a function meant to be continuous, narrowed to a point where the function keeps
// more than this share of its values at the bracket's ends, held a jump, not a root (the routine's
// flash by vapour fraction stepping from one branch to another).
constexpr double kJumpShare = 1e-3;
// How closely the row of a fraction given at its end holds at the routine's state of that end.
constexpr double kEndResidual = 1e-6;

// f within the search's budget of evaluations.
Trial Counted(const Trial& f) {
    return [&f, evaluations = 0](double t, double& value) mutable {
        return ++evaluations <= kSearchEvaluations && f(t, value);
    };
}

// The bracket [a, c] of a sign change of f narrowed as Narrowed does: none, where f is
// `continuous`, when the bracket held a jump of f rather than a root.
std::optional<double> NarrowedRoot(const Trial& at, double a, double fa, double c, double fc,
                                   double width, bool continuous) {
    double left = 0.0;
    const double t = Narrowed(at, a, fa, c, fc, width, &left);
    if (continuous && left > kJumpShare * std::max(std::fabs(fa), std::fabs(fc)))
        return std::nullopt;
    return t;
}

// A root of f in the direction of its secant at t0 (f(t0) = f0): the secant's step, doubled
// until f changes sign or `lower` or `upper` is reached, then the bracket narrowed. A step to
// where f cannot be evaluated (a model whose routine refuses its state at a bound of T) gives way
// to the midpoint of it and the last point evaluated, as in the narrowing, and the doubling goes
// on from the step taken. None when f keeps its sign, or cannot be evaluated short of the last
// point, or, where f is `continuous`, when the sign change is a jump.
std::optional<double> RootAlongSecant(const Trial& f, double t0, double f0, double lower,
                                      double upper, bool continuous = false) {
    const double scale = std::max(1.0, std::fabs(t0));
    const Trial at = Counted(f);
    double probe = 0.0;
    const double small = std::min(upper, t0 + kSearchFirstStep * scale);
    if (small == t0 || !at(small, probe) || probe == f0) return std::nullopt;
    double step = -f0 * (small - t0) / (probe - f0);
    double a = t0, fa = f0, c = t0, fc = f0;
    while ((fc > 0) == (fa > 0)) {
        a = c;
        fa = fc;
        const double tried = std::clamp(a + step, lower, upper);
        double next = tried;
        while (next != a && !at(next, fc)) next = 0.5 * (a + next);
        if (next == a) return std::nullopt;
        c = next;
        step = 2.0 * (next == tried ? step : next - a);
    }
    return NarrowedRoot(at, a, fa, c, fc, kSearchWidth * scale, continuous);
}

// A root of f in [lower, upper] found across the range, where f cannot be evaluated in places
// (the secant's way from t0 meets such a place or keeps the sign): of the sign changes between
// neighbouring points of an even grid where f can be evaluated, the one nearest t0 that narrows
// to a root of the continuous f (not to a jump).
std::optional<double> RootOnGrid(const Trial& f, double t0, double lower, double upper) {
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k <= kGridIntervals; ++k) {
        const double t = lower + (upper - lower) * k / kGridIntervals;
        if (double value = 0.0; f(t, value)) points.emplace_back(t, value);
    }
    std::vector<std::pair<double, size_t>> brackets; // a bracket's distance, its first point
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const auto& [a, fa] = points[k];
        const auto& [c, fc] = points[k + 1];
        if ((fa > 0) == (fc > 0) && fa != 0.0) continue;
        brackets.emplace_back(std::fabs(0.5 * (a + c) - t0), k);
    }
    std::sort(brackets.begin(), brackets.end());
    for (const auto& [distance, k] : brackets) {
        const auto& [a, fa] = points[k];
        const auto& [c, fc] = points[k + 1];
        if (fa == 0.0) return a;
        if (const std::optional<double> t = NarrowedRoot(
                Counted(f), a, fa, c, fc, kSearchWidth * std::max(1.0, std::fabs(t0)), true))
            return t;
    }
    return std::nullopt;
}

// Each block's neighbours both ways, each once in ascending order: the blocks it reads (as
// -1 - b) and those that read it; block b's at [start[b], start[b + 1]) of `links`.
struct Links {
    std::vector<int> start, links;
    std::span<const int> operator[](size_t b) const {
        return {links.data() + start[b], links.data() + start[b + 1]};
    }
};

Links LinksOf(const SparseSystem& system, const BlockOrder& blocks,
              const std::vector<int>& blockOfRow, const std::vector<int>& blockOfUnknown) {
    Links l;
    l.start.assign(blocks.size() + 1, 0);
    const auto crossing = [&](size_t e, int& from, int& to) {
        from = blockOfRow[system.entryRow[e]];
        to = blockOfUnknown[system.entryUnknown[e]];
        return from >= 0 && to >= 0 && from != to;
    };
    int from = 0, to = 0;
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        if (crossing(e, from, to)) {
            ++l.start[from + 1];
            ++l.start[to + 1];
        }
    for (size_t b = 0; b < blocks.size(); ++b) l.start[b + 1] += l.start[b];
    l.links.resize(l.start.back());
    std::vector<int> next(l.start.begin(), l.start.end() - 1);
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        if (crossing(e, from, to)) {
            l.links[next[from]++] = -1 - to;
            l.links[next[to]++] = from;
        }
    // Each block's links sorted and made unique, moved down over the duplicates dropped.
    int kept = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const auto first = l.links.begin() + l.start[b];
        const auto last = l.links.begin() + l.start[b + 1];
        std::sort(first, last);
        const auto end = std::unique(first, last);
        l.start[b] = kept;
        kept = static_cast<int>(std::copy(first, end, l.links.begin() + kept) - l.links.begin());
    }
    l.start.back() = kept;
    l.links.resize(kept);
    return l;
}

// The order in which the start visits the blocks: each after those it reads, and of those ready,
// the blocks of no equilibrium model first, so that a model starts from all it reads solved, not
// only from what comes before its first block in the system's order (a flash given its vapour
// fraction, met first in the block of its phase fractions, before its feed's composition is
// solved).
std::vector<int> StartOrder(const Links& linked, const std::vector<bool>& equilibrium) {
    const size_t blocks = equilibrium.size();
    std::vector<int> waiting(blocks, 0), order;
    order.reserve(blocks);
    // The least (equilibrium, block) ready first.
    std::priority_queue<std::pair<bool, int>, std::vector<std::pair<bool, int>>, std::greater<>>
        ready;
    for (size_t b = 0; b < blocks; ++b) {
        const std::span<const int> links = linked[b];
        waiting[b] = static_cast<int>(
            std::count_if(links.begin(), links.end(), [](int link) { return link < 0; }));
        if (waiting[b] == 0) ready.emplace(equilibrium[b], static_cast<int>(b));
    }
    while (!ready.empty()) {
        const int b = ready.top().second;
        ready.pop();
        order.push_back(b);
        for (int reader : linked[b])
            if (reader >= 0 && --waiting[reader] == 0) ready.emplace(equilibrium[reader], reader);
    }
    return order;
}

} // namespace

int Flowsheet::OwnerOfRow(int row) const {
    return row >= 0 && row < static_cast<int>(m_rowGroups.size()) ? m_rowGroups[row].owner : -1;
}

// The start's evaluations of a row are its trials, as the line search's are the solve's: what a
// refused one issued (a residual not finite after a step too long) is withdrawn at once, before
// any other object speaks. The solve says what is wrong with the state it starts from itself.
int Flowsheet::GroupResiduals(const RowGroup& g, std::vector<double>& residuals) {
    const Driven& d = m_evaluated[g.owner];
    const size_t told = m_messages.size();
    int status = d.object->EvaluateGroup(g.group, residuals.data(), d.firstRow, g.firstRow, false);
    if (status == RK_ModelType::kNoGroupOffer)
        status = std::min(0, d.object->Residuals(residuals.data(), 0, d.firstRow));
    if (status < 0) Withdraw(told);
    return status;
}

int Flowsheet::GroupJacobian(const RowGroup& g, std::vector<double>& all) {
    const Driven& d = m_evaluated[g.owner];
    const size_t told = m_messages.size();
    // A branch not in force keeps what its entries held: the entries read start from 0.
    std::fill(all.begin() + g.firstEntry, all.begin() + g.endEntry, 0.0);
    int status = d.object->EvaluateGroup(g.group, all.data(), d.firstEntry, g.firstEntry, true);
    if (status == RK_ModelType::kNoGroupOffer) {
        const int lastEntry = d.firstEntry + static_cast<int>(d.object->Book().entries.size());
        std::fill(all.begin() + d.firstEntry, all.begin() + lastEntry, 0.0);
        status = std::min(0, d.object->Jacobian(all.data(), 0, d.firstEntry));
    }
    if (status < 0) Withdraw(told);
    return status;
}

// A row that holds within the absolute tolerance may still leave a small unknown uncertain in
// most of its digits: a trace's K-value of 1e-10, reached from 1 in one step, keeps only the
// rounding of 1 in the difference. Newton steps, at the slope and the size of terms found where
// the row first held (its residuals alone evaluated), go on while they exceed kRefinedUnknown of
// the unknown and shrink; a step after which the row no longer holds is undone. A root past a
// bound of the unknown is refined to the bound, the nearest point within: the descent toward a
// bound stops a decade short of it wherever the row first holds, and a K-value whose root the
// routine puts below its type's bound of 1e-14 (water's in a liquid beside methane at -156 degC,
// 5e-15) held at 1e-11 stood three decades off the state the rows hold, which the whole
// iteration then crawled to along the bound.
void Flowsheet::Refine(int row, const RowGroup& group, double& x, double r, double slope,
                       double terms, double lower, double upper, std::vector<double>& residuals) {
    if (slope == 0.0) return;
    double step = r / slope;
    for (int k = 0; k < kSingleRowSteps && std::fabs(step) > kRefinedUnknown * std::fabs(x); ++k) {
        const double held = x, root = x - step, next = std::clamp(root, lower, upper);
        if (next == held) return;
        x = next;
        if (GroupResiduals(group, residuals) < 0 ||
            !WithinTerms(residuals[row], terms,
                         kSingleRowTolerance * std::max(1.0, std::fabs(x)))) {
            x = held;
            return;
        }
        if (next != root) return;
        const double after = residuals[row] / slope;
        if (!(std::fabs(after) < std::fabs(step))) return;
        step = after;
    }
}

// Moves `x`, where the row is flat in it (a concentration below the floor a law takes it at,
// max(c, 1e-35)), out both ways in turn by steps that double from a thousandth of its size (of 1
// at least), within [lower, upper], to the nearest point where its slope is not zero; `r` and
// `slope` are the row's there. False, x where it stood, where none is found.
template <class Evaluate>
bool OffFlat(double& x, double lower, double upper, double& r, double& slope,
             const Evaluate& evaluate) {
    const double from = x;
    double step = kFlatFirstStep * std::max(1.0, std::fabs(from));
    for (int k = 0; k < kFlatDoublings; ++k, step *= 2)
        for (const double to : {from + step, from - step}) {
            if (!(to >= lower && to <= upper)) continue;
            x = to;
            if (evaluate(r, slope) && slope != 0.0) return true;
        }
    x = from;
    return false;
}

// The row's group alone is evaluated where its object offers it: its other rows do not bear on
// the row, and a step of each of an object's rows in turn would otherwise cost the object's
// every row (its procedure calls among them) once a step.
bool Flowsheet::SolveSingleRow(int row, int unknown, std::vector<double>& residuals,
                               std::vector<double>& all, bool bounded) {
    const int owner = OwnerOfRow(row);
    if (owner < 0) return false;
    const Driven& d = m_evaluated[owner];
    m_calling = d.object;
    const RowGroup group = GroupOfRow(row);
    const double lower = bounded ? m_unknownBounds[2 * unknown] : -HUGE_VAL;
    const double upper = bounded ? m_unknownBounds[2 * unknown + 1] : HUGE_VAL;
    double& x = *m_unknowns[unknown];
    const double start = x;
    // The row's residual and its slope in the unknown at x, and the size of its terms (as the
    // solve judges them); false where either is not usable.
    double terms = 0.0;
    const auto evaluate = [&](double& r, double& slope) {
        if (GroupResiduals(group, residuals) < 0) return false;
        r = residuals[row];
        if (GroupJacobian(group, all) < 0) return false;
        slope = terms = 0.0;
        for (int e = group.firstEntry; e < group.endEntry; ++e) {
            const Entry& entry = m_entries[e];
            if (entry.row != row) continue;
            if (entry.unknown < 0) {
                if (entry.operand && !entry.state) terms += std::fabs(all[e] * entry.operand->fv());
                continue;
            }
            if (entry.unknown == unknown) slope += all[e];
            terms += std::fabs(all[e] * *m_unknowns[entry.unknown]);
        }
        return std::isfinite(r) && std::isfinite(slope);
    };
    // A step that leaves the row no nearer holding, or where it cannot be evaluated, is taken
    // back and halved: a steep row (an exponential of its unknown) overshoots its root by decades
    // from below, where the next step would crawl back one unit at a time. The Newton step is a
    // way down |r| in one unknown, so a short enough step along it is nearer, unless the slope
    // is wrong; then the row is given up. Whether x is now nearer.
    const auto nearer = [&](double r, double step) {
        const double from = x;
        for (int k = 0; k <= kStepHalvings; ++k, step *= 0.5) {
            x = from + step;
            if (x == from) break;
            // A residual not finite there is no nearer (NaN compares false).
            if (GroupResiduals(group, residuals) >= 0 && std::fabs(residuals[row]) < std::fabs(r))
                return true;
        }
        return false;
    };
    double r = 0.0, slope = 0.0;
    bool searched = false; // in the unknown's logarithm, below it
    for (int step = 0; step <= kSingleRowSteps; ++step) {
        if (!evaluate(r, slope)) break;
        if (WithinTerms(r, terms, kSingleRowTolerance * std::max(1.0, std::fabs(x)))) {
            if (x >= lower && x <= upper)
                Refine(row, group, x, r, slope, terms, lower, upper, residuals);
            // A row that holds where its unknown already stands beyond a bound (put there by a
            // procedure's call before the start) holds there only if nowhere within.
            return !((x < lower || x > upper) && BeyondBound(row, unknown, x, slope, evaluate));
        }
        if (slope == 0.0 && !OffFlat(x, lower, upper, r, slope, evaluate)) break;
        double next = x - r / slope;
        if (!std::isfinite(next)) break;
        if ((next < lower || next > upper) && BeyondBound(row, unknown, next, slope, evaluate))
            break;
        if (step == kSingleRowSteps) break;
        // A positive unknown whose step would take it to 0 or below its positive bound is
        // searched for in its logarithm, below it: a power of a concentration or an activity,
        // decades below its start, floored where it is not positive.
        if (const double floor = std::max(lower, 0.0); x > 0.0 && next <= floor && !searched) {
            searched = true;
            const double from = x;
            const Trial residual = [&](double t, double& value) {
                x = t;
                if (GroupResiduals(group, residuals) < 0) return false;
                value = residuals[row];
                return std::isfinite(value);
            };
            const std::optional<double> root =
                RootInLogarithm(residual, from, r, floor, kRefinedUnknown);
            x = root.value_or(from);
            if (root) continue;
        }
        // A row whose own step at the bound still points past it, and that holds there within the
        // tolerance, holds pinned (RowHolds): the bound, not the row, fixes the unknown (a trace's
        // K-value the routine puts below the bound its type declares).
        if (next < lower || next > upper) {
            const double from = x;
            x = next < lower ? lower : upper;
            double there = 0.0, slopeThere = 0.0;
            if (evaluate(there, slopeThere) && std::fabs(there) <= kSingleRowTolerance &&
                slopeThere != 0.0 &&
                (x - there / slopeThere < lower || x - there / slopeThere > upper))
                return true;
            x = from;
        }
        // Otherwise a step past a bound goes most of the way to it: a row whose unknown lies
        // decades from its start gets there a decade a step.
        if (next < lower) next = lower + kToBound * (x - lower);
        if (next > upper) next = upper - kToBound * (upper - x);
        if (!nearer(r, next - x)) break;
    }
    x = start;
    return false;
}

// A row whose one unknown is all it does not take as given, and in which that unknown stands
// linearly (the same slope at its bound as at the start), gives the unknown a value beyond its
// bound: the given values are beyond what the object that reads the unknown takes (a stream
// fixed at a temperature its flash cannot hold), and the solve is refused before it starts. So
// is one whose row, not linear, holds only beyond the bound (a lone vapour given an enthalpy of
// its vapour colder than its property model takes). Operands found by earlier one-row blocks of
// the start count as given.
bool Flowsheet::BeyondBound(int row, int unknown, double value, double slope,
                            const Evaluation& evaluate) {
    const int owner = OwnerOfRow(row);
    const Driven& d = m_evaluated[owner];
    const int lastEntry = d.firstEntry + static_cast<int>(d.object->Book().entries.size());
    std::string given, found;
    // Each operand named once, however often the row reads it.
    std::set<const RK_VarParam*> named;
    const auto name = [&](std::string& list, const RK_VarParam* operand, double value) {
        if (named.insert(operand).second)
            list += (list.empty() ? "" : ", ") + PathOf(operand) + " = " + Number(value);
    };
    for (int e = d.firstEntry; e < lastEntry; ++e) {
        const Entry& entry = m_entries[e];
        if (entry.row != row || entry.unknown == unknown) continue;
        if (entry.unknown >= 0 && static_cast<size_t>(entry.unknown) < m_settled.size() &&
            m_settled[entry.unknown]) {
            name(found, m_unknownVariables[entry.unknown], *m_unknowns[entry.unknown]);
            continue;
        }
        if (entry.unknown >= 0 || !entry.operand) return false;
        name(given, entry.operand, entry.operand->fv());
    }
    const RK_VarParam& variable = *m_unknownVariables[unknown];
    const Bounds bounds = BoundsOf(variable);
    double& x = *m_unknowns[unknown];
    const double at = x;
    const double bound = Inside(value, bounds);
    // A step past the bound by no more than the row's rounding takes nothing beyond it.
    if (std::fabs(value - bound) <= kSingleRowTolerance * std::max(1.0, std::fabs(bound)))
        return false;
    x = bound;
    double r = 0.0, slopeThere = 0.0;
    const bool usable = evaluate(r, slopeThere);
    const bool linear =
        usable && std::fabs(slopeThere - slope) <= kLinearSlope * std::fabs(slope) &&
        std::fabs(x - r / slopeThere - value) <= kLinearSlope * std::max(1.0, std::fabs(value));
    // A row not linear in its unknown (the enthalpy of a lone phase in its temperature) that,
    // rising or falling the same way at the bound as at the start, keeps its residual's sign
    // there holds beyond the bound: Newton steps from the bound find where.
    const double startResidual = slope * (at - value);
    bool beyond = linear;
    if (!linear && usable && r != 0.0 && (slopeThere > 0) == (slope > 0) &&
        (r > 0) == (startResidual > 0)) {
        const bool below = value < bound;
        for (int step = 0; step < kSingleRowSteps && !beyond; ++step) {
            const double next = x - r / slopeThere;
            if (!std::isfinite(next) || (below ? next >= bound : next <= bound)) break;
            beyond = std::fabs(next - x) <= kSingleRowTolerance * std::max(1.0, std::fabs(next));
            x = next;
            if (!beyond && (!evaluate(r, slopeThere) || slopeThere == 0.0)) break;
        }
        if (beyond) value = x;
    }
    x = at;
    if (!beyond) return false;
    RefuseStart(variable, PathOf(&variable) + " would be " + Number(value) + ", " +
                              Outside(value, bounds) + ", for " + RowName(row) + " to hold" +
                              (given.empty() ? "" : " with the given " + given) +
                              (found.empty() ? "" : (given.empty() ? " with " : " and ") + found));
    return true;
}

// The model's unknowns at the routine's state. A Newton step from there follows the phases
// present at the start's temperature across a phase boundary (a liquid heated to 200 degC where
// the enthalpy given is that of a boiling mixture) and leaves the flash far from its split; so
// where the model's temperature is still to be found and what is given in its place is one of
// the flash routine's own alternatives, the enthalpy or the vapour fraction (the models' members
// H and VFR), the start is the routine's state at the temperature where the one model row that
// reads it holds. It is given where it is fixed or found by a block before that row's, or found in
// the model's own block, one row at a time, from the model's state at each trial temperature.
void Flowsheet::StartEquilibrium(int owner, int first, const std::vector<int>& blockOfUnknown,
                                 const std::vector<int>& blockOfRow,
                                 std::vector<double>& residuals) {
    static constexpr std::pair<const char*, EquilibriumGiven> kGiven[] = {
        {".H", EquilibriumGiven::kEnthalpy}, {".VFR", EquilibriumGiven::kVapourFraction}};
    const Driven& d = m_evaluated[owner];
    auto* model = dynamic_cast<RK_EquilibriumModel*>(d.object);
    if (!model) return;
    // Rows declared for another state than the model now holds are built again before the solve.
    m_calling = d.object;
    model->FindRowState();
    if (model->RowsOutOfDate()) {
        if (m_rowsOutOfDate.empty()) m_rowsOutOfDate = PathOf(d.object);
        return;
    }
    const std::string path = PathOf(d.object);
    const int firstEntry = d.firstEntry;
    const int lastEntry = firstEntry + static_cast<int>(d.object->Book().entries.size());
    // The model's temperature, an unknown not found before the model is met.
    int temperature = MemberUnknown(owner, ".T");
    if (temperature >= 0 && blockOfUnknown[temperature] < first) temperature = -1;
    const auto* t = dynamic_cast<const RK_VarParam*>(Find(path + ".T"));
    // Where what is given to the model is an unknown of its own block, read by rows of other
    // objects there (a stream given its vapour fraction by mass, which reads the flash's molar
    // one and its vapour's composition): those rows in an order in which each, the model's
    // state known, has one unknown left to find, paired with it, the last finding `member`;
    // empty where the block does not fall into such a chain.
    const auto chainTo = [&](int member) {
        std::vector<bool> found(blockOfUnknown.size(), false);
        int left = 0;
        for (size_t u = 0; u < blockOfUnknown.size(); ++u) left += blockOfUnknown[u] == first;
        for (int e = firstEntry; e < lastEntry; ++e)
            if (const int u = m_entries[e].unknown;
                u >= 0 && u != member && blockOfUnknown[u] == first && !found[u]) {
                found[u] = true;
                --left;
            }
        std::vector<int> rows;
        for (size_t r = 0; r < blockOfRow.size(); ++r)
            if (blockOfRow[r] == first && OwnerOfRow(static_cast<int>(r)) != owner)
                rows.push_back(static_cast<int>(r));
        // The one unknown of `r` still to be found, or -1 (none or several).
        const auto lastUnknown = [&](int r) {
            const Driven& o = m_evaluated[OwnerOfRow(r)];
            const int end = o.firstEntry + static_cast<int>(o.object->Book().entries.size());
            int one = -1;
            for (int e = o.firstEntry; e < end; ++e)
                if (const int u = m_entries[e].unknown;
                    m_entries[e].row == r && u >= 0 && blockOfUnknown[u] == first && !found[u]) {
                    if (one >= 0 && one != u) return -1;
                    one = u;
                }
            return one;
        };
        std::vector<std::pair<int, int>> order;
        if (static_cast<int>(rows.size()) != left) return order;
        while (order.size() < rows.size()) {
            const auto next = std::find_if(rows.begin(), rows.end(),
                                           [&](int r) { return r >= 0 && lastUnknown(r) >= 0; });
            if (next == rows.end()) return std::vector<std::pair<int, int>>{};
            const int u = lastUnknown(*next);
            order.emplace_back(*next, u);
            found[u] = true;
            *next = -1;
        }
        if (order.back().second != member) order.clear();
        return order;
    };
    // The one row of the model that reads `given`, if it is given there (and the unknown that
    // holds it, or -1 where it is fixed) or found in the model's block by `chain`; otherwise -1.
    int held = -1;
    std::vector<std::pair<int, int>> chain;
    const auto givenRow = [&](const RK_VarParam* given) {
        int row = -1;
        for (int e = firstEntry; e < lastEntry; ++e) {
            const Entry& entry = m_entries[e];
            if (entry.operand != given) continue;
            if (row >= 0 && row != entry.row) return -1;
            row = entry.row;
            held = entry.unknown;
        }
        if (row < 0 || held < 0 || blockOfUnknown[held] < blockOfRow[row]) return row;
        if (blockOfUnknown[held] != first || blockOfRow[row] != first) return -1;
        chain = chainTo(held);
        return chain.empty() ? -1 : row;
    };
    int row = -1;
    EquilibriumGiven handed = EquilibriumGiven::kTemperature;
    const RK_VarParam* givenVariable = nullptr;
    for (const auto& [member, what] : kGiven)
        if (const auto* given = dynamic_cast<const RK_VarParam*>(Find(path + member));
            given && row < 0 && temperature >= 0) {
            row = givenRow(given);
            if (row >= 0) {
                handed = what;
                givenVariable = given;
            }
        }
    // What is given whose state lies at a temperature beyond the bounds of the model's T is no
    // state of the model: the solve is refused, naming it, that temperature and the bound. (A
    // model whose rows each read its enthalpy and one unknown is handed nothing as a whole for its
    // start, and names its enthalpy; the check judges it by that enthalpy.)
    if (!givenVariable && temperature >= 0)
        if ((givenVariable = EnthalpyGivenBefore(owner, first, blockOfUnknown)))
            handed = EquilibriumGiven::kEnthalpy;
    // The check after the solve judges the state by the routine's flash of what is given.
    model->Give(handed);
    const auto beyond = [&](double at) {
        const std::string where = Outside(at, BoundsOf(*t));
        if (where.empty() || !givenVariable) return false;
        RefuseStart(*givenVariable, PathOf(givenVariable) + " = " + Number(givenVariable->fv()) +
                                        " lies at " + PathOf(t) + " = " + Number(at) + ", " +
                                        where);
        return true;
    };
    // Nor is what is given that the routine refuses, or that the basis's flash cannot take: the
    // solve is refused in the routine's words.
    if (chain.empty()) {
        std::optional<double> at;
        StartHanded(owner, *model, [&] {
            at = model->GivenTemperature();
            return 0;
        });
        if (!model->Refusal().empty() || (at && beyond(*at))) return;
    }
    // Its temperature given with its vapour fraction, its pressure still to be found in its block
    // (a lone flash given T and VFR), the model starts from the routine's flash of the two: from
    // its T-P split at the pressure it holds, a Newton step in the pressure crosses the phase
    // boundaries as one in the temperature does.
    if (row < 0 && temperature < 0 && StartByPressure(owner, first, blockOfUnknown, *model)) return;
    // A state the routine cannot take leaves the model as it stands: where it is the state the
    // model is handed, its temperature known, the routine's refusal refuses the solve; otherwise
    // the solve reports what is wrong with it.
    if (row < 0) {
        if (temperature < 0)
            StartHanded(owner, *model, [&] { return model->StartFromRoutine(); });
        else
            model->StartFromRoutine();
        return;
    }
    // The routine's start sets the model's every unknown, the one that holds what is given too:
    // that is then put back, or found again from the model's new state by the chain.
    double givenValue = held >= 0 ? *m_unknowns[held] : 0.0;
    double& x = *m_unknowns[temperature];
    // What is given known before the model is met, the model starts from the routine's flash of
    // it, where it has one: the search below meets a flat function outside the two-phase region
    // and a step at a pure component's boiling point.
    if (chain.empty() && model->StartFromGiven() >= 0) {
        if (held >= 0) *m_unknowns[held] = givenValue;
        return;
    }
    std::vector<double> scratch(chain.empty() ? 0 : m_entries.size(), 0.0);
    // The chain's rows solved in turn from the model's state, once the model has started with
    // `status`: that status, or -1 where a row cannot be solved (within the bounds of its unknown
    // where `bounded`).
    const auto chained = [&](int status, bool bounded) {
        for (const auto& [r, u] : chain)
            if (status < 0 || !SolveSingleRow(r, u, residuals, scratch, bounded)) return -1;
        return status;
    };
    // Where `direct`, what is given is held at `givenValue` as if given directly, the chain aside.
    bool direct = chain.empty();
    // What the model and the routine report concerns the model, also between the rows of other
    // objects solved on the way. The searches' trial states may take the chain's unknowns past
    // their bounds (a light vapour's molar fraction above 1 at a split by mass), the state they
    // find holds them within.
    const auto start = [&](bool bounded) {
        m_calling = d.object;
        const int status = model->StartFromRoutine();
        if (direct) {
            if (held >= 0) *m_unknowns[held] = givenValue;
            return status;
        }
        return chained(status, bounded);
    };
    // The residual of the model's row of what is given, once `starting` has set the model's
    // state.
    const auto rowAfter = [&](const std::function<int()>& starting, double& residual) {
        if (starting() < 0) return false;
        m_calling = d.object;
        if (d.object->Residuals(residuals.data(), 0, d.firstRow) < 0) return false;
        residual = residuals[row];
        return std::isfinite(residual);
    };
    const double from = x;
    double residual = 0.0;
    // The model started at the temperature where its row of what is given holds, searched for
    // from `at`; without a root, at the routine's state for `at`.
    const auto searchTemperature = [&](double at) {
        const auto f = [&](double value, double& r) {
            x = value;
            return rowAfter([&] { return start(false); }, r);
        };
        std::optional<double> found;
        if (f(at, residual) && residual != 0.0)
            found = RootAlongSecant(f, at, residual, zeb::LowerBound(*t), zeb::UpperBound(*t));
        x = found.value_or(at);
        // A vapour fraction of 0 or 1 given of a feed that boils over a range holds exactly on the
        // side of the bubble or dew point where the T-P flash has one phase, and the Newton step
        // has no derivative there toward the other: the model starts at the nearest temperature
        // toward the two-phase range where the row keeps a slope, while it holds there closely.
        const double fraction = held >= 0 ? givenValue : givenVariable->fv();
        if (direct && handed == EquilibriumGiven::kVapourFraction &&
            (fraction == 0.0 || fraction == 1.0) && f(x, residual) && residual == 0.0) {
            const double onSide = x;
            const double inward = fraction == 0.0 ? 1.0 : -1.0;
            double inside = onSide;
            for (double step = kSearchWidth * std::max(1.0, std::fabs(onSide));
                 step <= kSearchFirstStep; step *= 2.0) {
                if (!f(onSide + inward * step, residual)) break;
                if (residual == 0.0) continue;
                if (std::fabs(residual) <= kEndResidual) inside = onSide + inward * step;
                break;
            }
            x = inside;
        }
        start(true);
    };
    // A molar vapour fraction found by the chain from the model's state (one given by mass) is
    // searched for among the routine's flashes by vapour fraction, the temperature following:
    // over the molar fraction the row is continuous and bounded, where over the temperature it
    // steps at a pure component's boiling point. The search keeps inside the two-phase range,
    // where that flash starts the model: a fraction at its end (0 or 1 by mass is 0 or 1 molar)
    // is met before it where the model's start refuses that flash, and after it where the start
    // takes it.
    if (!chain.empty() && handed == EquilibriumGiven::kVapourFraction) {
        // Where the search finds nothing, the block is put back as it stood.
        std::vector<std::pair<int, double>> standing;
        for (size_t u = 0; u < blockOfUnknown.size(); ++u)
            if (blockOfUnknown[u] == first) standing.emplace_back(u, *m_unknowns[u]);
        for (int e = firstEntry; e < lastEntry; ++e)
            if (const int u = m_entries[e].unknown; u >= 0 && blockOfUnknown[u] != first)
                standing.emplace_back(u, *m_unknowns[u]);
        double& molar = *m_unknowns[held];
        const double v0 = std::clamp(molar, kFractionStart, 1.0 - kFractionStart);
        // A fraction at its end whose flash the model's start refuses (of a feed that boils over a
        // range) is that molar fraction wherever the model's row of what is given holds at the
        // routine's T-P state at the end's temperature, the chain following: the model then starts
        // as one given that molar fraction directly, by the search over T on its own row. The
        // search over the molar fraction below keeps 1e-9 inside the end, and would start the
        // model a rounding across the bubble or dew point, where the T-P flash has no second phase
        // and the Newton step no derivative toward it. An end tried in vain leaves the block as
        // it stood, for the search to start from.
        const auto restore = [&] {
            for (const auto& [u, value] : standing) *m_unknowns[u] = value;
        };
        // Where the routine refuses the flash of every molar fraction tried (above the critical
        // pressure of each of the feed's components), no state of the model's holds what is
        // given: the solve is refused in the routine's words.
        std::vector<std::string> refused;
        bool answered = false;
        const auto tried = [&](bool answer) {
            if (answer || model->Refusal().empty())
                answered = true;
            else if (std::find(refused.begin(), refused.end(), model->Refusal()) == refused.end())
                refused.push_back(model->Refusal());
        };
        for (const double end : {0.0, 1.0}) {
            molar = end;
            m_calling = d.object;
            const std::optional<double> at = model->GivenTemperature();
            tried(at.has_value());
            if (at && Outside(*at, BoundsOf(*t)).empty() && model->StartFromGiven() < 0) {
                x = *at;
                if (rowAfter([&] { return start(false); }, residual) &&
                    std::fabs(residual) <= kEndResidual) {
                    direct = true;
                    givenValue = end;
                    searchTemperature(*at);
                    direct = false;
                    chained(0, true);
                    return;
                }
            }
            restore();
        }
        const auto byFraction = [&](double value, double& r) {
            return rowAfter(
                [&] {
                    molar = value;
                    m_calling = d.object;
                    const int status = model->StartFromGiven();
                    tried(status >= 0);
                    return chained(status, false);
                },
                r);
        };
        std::optional<double> v;
        if (byFraction(v0, residual))
            v = residual == 0.0 ? v0
                                : RootAlongSecant(byFraction, v0, residual, kFractionInside,
                                                  1.0 - kFractionInside, true);
        if (!v) v = RootOnGrid(byFraction, v0, kFractionInside, 1.0 - kFractionInside);
        if (v && byFraction(*v, residual)) {
            beyond(x);
            return;
        }
        // A fraction at its end whose flash the model's start takes (a feed that boils at one
        // temperature, or a model that starts at the routine's flash of either end) starts there,
        // in the phase given, where the row of what is given holds: the search over the molar
        // fraction keeps 1e-9 inside the end, and the one over T meets a step there.
        for (const double end : {0.0, 1.0})
            if (byFraction(end, residual) && std::fabs(residual) <= kEndResidual) {
                beyond(x);
                return;
            }
        // A fraction at its end, whose state the routine puts beyond the bounds of T, where the
        // model's row of what is given holds there, refuses the solve.
        for (const double end : {0.0, 1.0}) {
            molar = end;
            m_calling = d.object;
            const std::optional<double> at = model->GivenTemperature();
            if (!at || Outside(*at, BoundsOf(*t)).empty()) continue;
            x = *at;
            if (!rowAfter([&] { return start(false); }, residual) ||
                !(std::fabs(residual) <= kEndResidual))
                continue;
            molar = end;
            if (beyond(*at)) return;
        }
        restore();
        if (!answered && !refused.empty()) {
            std::string why = refused.front();
            for (size_t k = 1; k < refused.size(); ++k) why += "; " + refused[k];
            RefuseStart(d.object, std::move(why));
            return;
        }
    }
    searchTemperature(from);
}

int Flowsheet::MemberUnknown(int owner, const char* member) const {
    const Driven& d = m_evaluated[owner];
    const auto* t = dynamic_cast<const RK_VarParam*>(Find(PathOf(d.object) + member));
    const int lastEntry = d.firstEntry + static_cast<int>(d.object->Book().entries.size());
    for (int e = d.firstEntry; e < lastEntry && t; ++e)
        if (m_entries[e].operand == t && m_entries[e].unknown >= 0) return m_entries[e].unknown;
    return -1;
}

const RK_VarParam* Flowsheet::EnthalpyGivenBefore(int owner, int block,
                                                  const std::vector<int>& blockOfUnknown) const {
    const Driven& d = m_evaluated[owner];
    const auto* h = dynamic_cast<const RK_VarParam*>(Find(PathOf(d.object) + ".H"));
    const int lastEntry = d.firstEntry + static_cast<int>(d.object->Book().entries.size());
    for (int e = d.firstEntry; e < lastEntry && h; ++e)
        if (const Entry& entry = m_entries[e]; entry.operand == h)
            if (entry.unknown < 0 || blockOfUnknown[entry.unknown] < block) return h;
    return nullptr;
}

bool Flowsheet::StartByPressure(int owner, int first, const std::vector<int>& blockOfUnknown,
                                RK_EquilibriumModel& model) {
    const int pressure = MemberUnknown(owner, ".P");
    if (pressure < 0 || blockOfUnknown[pressure] < first) return false;
    const Driven& d = m_evaluated[owner];
    const auto* vfr = dynamic_cast<const RK_VarParam*>(Find(PathOf(d.object) + ".VFR"));
    const int lastEntry = d.firstEntry + static_cast<int>(d.object->Book().entries.size());
    bool read = false;
    for (int e = d.firstEntry; e < lastEntry && vfr; ++e)
        if (const Entry& entry = m_entries[e]; entry.operand == vfr) {
            if (entry.unknown >= 0 && blockOfUnknown[entry.unknown] >= first) return false;
            read = true;
        }
    if (!read) return false;
    model.Give(EquilibriumGiven::kTemperatureVapourFraction);
    const int started = StartHanded(owner, model, [&] { return model.StartFromGiven(); });
    if (started < 0 && model.Refusal().empty()) model.StartFromRoutine();
    // A state the routine puts at a pressure beyond the bounds of the model's P is no state of
    // the model, as one beyond the bounds of its T: the solve is refused, naming it, where it
    // would otherwise start moved within them.
    const auto* p = dynamic_cast<const RK_VarParam*>(Find(PathOf(d.object) + ".P"));
    if (const double at = *m_unknowns[pressure]; started >= 0 && p)
        if (const std::string where = Outside(at, BoundsOf(*p)); !where.empty())
            RefuseStart(*vfr, PathOf(vfr) + " = " + Number(vfr->fv()) + " lies at " + PathOf(p) +
                                  " = " + Number(at) + ", " + where);
    return true;
}

int Flowsheet::StartHanded(int owner, RK_EquilibriumModel& model,
                           const std::function<int()>& start) {
    model.Refuse("");
    const int status = start();
    if (!model.Refusal().empty()) RefuseStart(m_evaluated[owner].object, model.Refusal());
    return status;
}

RK_EquilibriumModel* Flowsheet::EquilibriumOfRow(int row) const {
    const int owner = OwnerOfRow(row);
    return owner < 0 ? nullptr : m_evaluated[owner].equilibrium;
}

void Flowsheet::StartUnknowns(const SparseSystem& system, const std::vector<int>& rowOf,
                              std::vector<double>& all) {
    const BlockOrder blocks = OrderBlocks(system, rowOf);
    std::vector<int> blockOfUnknown(system.unknowns, -1);
    std::vector<int> blockOfRow(system.rows, -1);
    for (size_t b = 0; b < blocks.size(); ++b) {
        for (int u : blocks[b].unknowns) blockOfUnknown[u] = static_cast<int>(b);
        for (int r : blocks[b].rows) blockOfRow[r] = static_cast<int>(b);
    }
    const Links linked = LinksOf(system, blocks, blockOfRow, blockOfUnknown);
    // Only what the equilibrium models and the models started by rows read, what a move touched
    // and what reads either is moved: a flowsheet without either model, solved again as it
    // stands, starts where its values stand.
    const std::vector<bool> rowStarted = RowStartedOwners();
    std::vector<bool> equilibrium(blocks.size(), false), swept(blocks.size(), false);
    for (size_t b = 0; b < blocks.size(); ++b)
        for (int r : blocks[b].rows) {
            equilibrium[b] = equilibrium[b] || EquilibriumOfRow(r);
            swept[b] = swept[b] || rowStarted[OwnerOfRow(r)];
        }
    for (size_t b = 0; b < blocks.size(); ++b) {
        swept[b] = swept[b] && !equilibrium[b];
        equilibrium[b] = equilibrium[b] || swept[b];
    }
    const auto closure = [&](bool upstream, const std::vector<bool>& seed) {
        std::vector<bool> reached = seed;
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
    // What the equilibrium models read, and the blocks whose rows read a given value moved since
    // the last start (a composition changed without a rebuild), are solved again with all that
    // reads them: the rows beside a flash that read its feed (the outlet's composition, the mass
    // fractions, the molar mass) and a stream with no flash at all then start from the moved
    // values, not from the state before the move, whose nonlinear rows (a mass flow as the
    // product of a flow and a mass fraction) would hold back the line search of a re-solve.
    std::vector<bool> moved(blocks.size(), false);
    const bool remembered = m_givenAtStart.size() == m_entries.size();
    m_givenAtStart.resize(m_entries.size());
    for (size_t e = 0; e < m_entries.size(); ++e) {
        const Entry& entry = m_entries[e];
        if (entry.unknown >= 0 || !entry.operand) continue;
        const double given = entry.operand->fv();
        if (remembered && given != m_givenAtStart[e] && blockOfRow[entry.row] >= 0)
            moved[blockOfRow[entry.row]] = true;
        m_givenAtStart[e] = given;
    }
    std::vector<bool> seed = closure(true, equilibrium);
    for (size_t b = 0; b < blocks.size(); ++b) seed[b] = seed[b] || moved[b];
    const std::vector<bool> reached = closure(false, seed);
    std::vector<double> residuals(m_rows, 0.0);
    std::set<RK_EquilibriumModel*> started, met;
    m_settled.assign(m_unknowns.size(), false);
    const std::vector<int> order = StartOrder(linked, equilibrium);
    for (const int b : order) {
        if (!reached[b]) continue;
        if (blocks[b].rows.size() == 1) {
            // An equilibrium model whose first row met stands alone, its temperature known by then
            // (given, or found by an earlier block), starts at the routine's state there: a row
            // that reads its enthalpy (a flash by enthalpy of a given temperature) may meet,
            // from elsewhere, the plateau where three phases coexist, which no Newton step
            // crosses.
            const int row = blocks[b].rows[0];
            if (RK_EquilibriumModel* model = EquilibriumOfRow(row);
                model && met.insert(model).second && !started.count(model)) {
                const int t = MemberUnknown(OwnerOfRow(row), ".T");
                // Its temperature found from its enthalpy given (each of its rows solved alone),
                // the check judges it by that enthalpy.
                model->Give(t >= 0 && EnthalpyGivenBefore(OwnerOfRow(row), blockOfUnknown[t],
                                                          blockOfUnknown)
                                ? EquilibriumGiven::kEnthalpy
                                : EquilibriumGiven::kTemperature);
                if (t < 0 || blockOfUnknown[t] < static_cast<int>(b)) {
                    started.insert(model);
                    m_calling = m_evaluated[OwnerOfRow(row)].object;
                    if (!StartByPressure(OwnerOfRow(row), static_cast<int>(b), blockOfUnknown,
                                         *model))
                        StartHanded(OwnerOfRow(row), *model,
                                    [&] { return model->StartFromRoutine(); });
                }
            }
            m_settled[blocks[b].unknowns[0]] =
                SolveSingleRow(row, blocks[b].unknowns[0], residuals, all);
            continue;
        }
        if (swept[b]) {
            const BlockOrder::View view = blocks[b];
            SweepBlock({{view.rows.begin(), view.rows.end()},
                        {view.unknowns.begin(), view.unknowns.end()}},
                       residuals, all);
        }
        for (int row : blocks[b].rows)
            if (RK_EquilibriumModel* model = EquilibriumOfRow(row);
                model && started.insert(model).second)
                StartEquilibrium(OwnerOfRow(row), static_cast<int>(b), blockOfUnknown, blockOfRow,
                                 residuals);
    }
    // A block the start leaves as it stands is still refused where its one row alone takes its
    // unknown beyond a bound (a lone vapour given a temperature or an enthalpy its property model
    // does not take): those blocks are solved in turn to be checked, and put back after.
    std::vector<std::pair<int, double>> checked;
    for (const int b : order) {
        if (reached[b] || blocks[b].rows.size() != 1) continue;
        const int u = blocks[b].unknowns[0];
        const double standing = *m_unknowns[u];
        if (SolveSingleRow(blocks[b].rows[0], u, residuals, all)) {
            m_settled[u] = true;
            checked.emplace_back(u, standing);
        }
    }
    for (const auto& [u, value] : checked) *m_unknowns[u] = value;
    // A model whose rows cannot hold the routine's state its start found refuses the solve; so
    // does one whose rows, each solved alone, found its state from its enthalpy.
    for (const Driven& d : m_evaluated)
        if (RK_EquilibriumModel* model = d.equilibrium;
            model && (started.count(model) || met.count(model)) && !m_beyondObject) {
            m_calling = d.object;
            if (std::string why = model->RowsCannotHold(); !why.empty())
                RefuseStart(d.object, std::move(why));
        }
    m_settled.clear();
    m_calling = nullptr;
}

std::string Flowsheet::EquilibriumDisagreement() const {
    for (const Driven& d : m_evaluated)
        if (RK_EquilibriumModel* model = d.equilibrium)
            if (std::string why = model->DisagreementWithRoutine(); !why.empty())
                return PathOf(d.object) + " " + why;
    return "";
}

} // namespace sim
