#pragma once
// The start and the check of a vapour-liquid flash against the rigorous flash routine, written
// once over the members of the model `h` (each through `Own`, so that a variant with external
// state reads and starts its enclosing model's members).
//
// A flash solved by its own equations cannot start from its assignments, which put both phases
// at the feed's composition: where the phases are alike the balances do not tell how much of
// each there is, and the Newton iteration meets a singular Jacobian. It starts instead where the
// routine puts it for the temperature, pressure and composition it holds: the phase fractions
// and compositions, the K-values, and the factor of a phase the routine finds absent (one less
// the sum of that phase's unnormalised composition), so that every equation of the basis holds
// there but the property rows.
#include "procedures/caloric/caloric_procedures.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/flash/flash_procedures.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/external_members.h"
#include "properties/common/property_method.h"
#include "properties/common/routine_values.h"
#include "properties/flash/common/flash_basis.h"
#include "zebexp/equilibrium.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::flash {

// The mode the flash models construct their flash procedures with.
inline constexpr int kRoutineFlashMode = 100;

// The values of a flash call by the procedure `First` when `first`, else by `Second`, each
// constructed as the flash models construct their flash procedures.
template <class First, class Second, class H>
RoutineAnswer<std::vector<double>> FlashValues(bool first, H& h, const ArgumentRecord& call,
                                               const std::vector<RK_VarParam*>& outputs) {
    if (first) {
        First flash(false, kRoutineFlashMode, h.ComponentList());
        return RoutineValues(flash, call, outputs);
    }
    Second flash(false, kRoutineFlashMode, h.ComponentList());
    return RoutineValues(flash, call, outputs);
}

// The elements of `array` over `c`, or an empty list when one is missing.
template <class A> std::vector<RK_VarParam*> Elements(A& array, const TXValue& c) {
    std::vector<RK_VarParam*> elements;
    bool made = true;
    EachElement(c, [&](const char* i) {
        if (auto* e = array.Lookup(i))
            elements.push_back(e);
        else
            made = false;
    });
    return made ? elements : std::vector<RK_VarParam*>{};
}

// A value in words, to six significant digits or to `digits` (a sum that tells apart from 1 by
// less than the sixth).
inline std::string Figure(double x, int digits = 6) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    return text;
}

// What the routine was asked for and refused, `what`, in its words; "" where it answered, or
// where there was nothing to ask it (no components, an array lacking an element).
template <class T>
std::string RefusalWords(const std::string& what, const RoutineAnswer<T>& answer) {
    if (answer || answer.refusal.empty()) return "";
    return "the flash routine refuses " + what + ": " + answer.refusal;
}

// The model's state at its temperature and pressure, in words.
template <class H> std::string StateWords(H& h) {
    return "the state at T = " + Figure(Own(h.T).fv()) + ", P = " + Figure(Own(h.P).fv());
}

// A converged state the routine refuses, `refusal` in its words; "" where it did not refuse.
template <class H> std::string ConvergedWhere(H& h, const std::string& refusal) {
    if (refusal.empty()) return "";
    return "converged to T = " + Figure(Own(h.T).fv()) + ", P = " + Figure(Own(h.P).fv()) +
           " where " + refusal;
}

struct VapourLiquid {
    std::vector<double> y, x;
    double vf = 0.0, hv = 0.0, hl = 0.0;
};

// The routine's T-P and P-H flashes keep to the liquid of a split they find in their outputs,
// as the model's rows ask of them. The start and the check ask for the flash of the feed alone:
// the phases `y` and `x` are held at the feed `z`, which splits nothing, while `held` lives.
inline void HoldPhasesAtFeed(const std::vector<RK_VarParam*>& z, const std::vector<RK_VarParam*>& y,
                             const std::vector<RK_VarParam*>& x, HeldValues& held) {
    std::vector<double> feed;
    for (const RK_VarParam* e : z) feed.push_back(e->fv());
    held.Hold(y, feed);
    held.Hold(x, feed);
}

// The rigorous flash routine's split of the model's T, P and the composition `zs`, of the feed
// alone; none when the model has no components or an array lacks an element, refused where the
// routine refuses the state.
template <class H, class Z> RoutineAnswer<VapourLiquid> RoutineSplitOf(H& h, Z& zs) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> z = Elements(zs, c);
    const std::vector<RK_VarParam*> y = Elements(Own(h.Y), c);
    const std::vector<RK_VarParam*> x = Elements(Own(h.X), c);
    if (z.empty() || y.empty() || x.empty()) return std::nullopt;
    HeldValues held;
    HoldPhasesAtFeed(z, y, x, held);
    ArgumentRecord call;
    call.Argument(Own(h.T));
    call.Argument(Own(h.P));
    ArrayArgument(call, zs, c);
    ArrayArgument(call, Own(h.Y), c);
    ArrayArgument(call, Own(h.X), c);
    call.Argument(Own(h.VF));
    call.Argument(Own(h.HV));
    call.Argument(Own(h.HL));
    std::vector<RK_VarParam*> outputs = y;
    outputs.insert(outputs.end(), x.begin(), x.end());
    outputs.insert(outputs.end(), {&Own(h.VF), &Own(h.HV), &Own(h.HL)});
    RKProc_PFLASH flash(false, kRoutineFlashMode, h.ComponentList());
    const RoutineAnswer<std::vector<double>> values = RoutineValues(flash, call, outputs);
    if (!values) return RefusalOf<VapourLiquid>(values);
    const size_t n = y.size();
    VapourLiquid split;
    split.y.assign(values->begin(), values->begin() + n);
    split.x.assign(values->begin() + n, values->begin() + 2 * n);
    split.vf = (*values)[2 * n];
    split.hv = (*values)[2 * n + 1];
    split.hl = (*values)[2 * n + 2];
    return split;
}

// The routine's split of the model's T, P and Z.
template <class H> RoutineAnswer<VapourLiquid> RoutineSplit(H& h) {
    return RoutineSplitOf(h, h.Z);
}

// The routine's K-values of the liquid `x` against the model's vapour at its T and P, written
// into `k`'s order; none when it refuses them.
template <class H, class X, class K>
std::optional<std::vector<double>> RoutineKValuesOf(H& h, X& x, K& k) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> outputs = Elements(k, c);
    if (outputs.empty()) return std::nullopt;
    // Read against outputs at 0, the residuals are the K-values themselves: against the elements'
    // own values (1 at the defaults) a heavy component's K-value of 1e-20 would keep no digit.
    HeldValues held;
    held.Hold(outputs, std::vector<double>(outputs.size(), 0.0));
    ArgumentRecord call;
    StateArguments(call, h, x);
    ArrayArgument(call, Own(h.Y), c);
    ArrayArgument(call, k, c);
    RKProc_PKVALUES values(false, 0, h.ComponentList());
    return RoutineValues(values, call, outputs);
}

// The routine's K-values at the phases `y` and `x` in place of the model's, written into `k`'s
// order; none when it refuses them.
template <class H, class K>
std::optional<std::vector<double>> RoutineKValuesAt(H& h, K& k, const std::vector<double>& y,
                                                    const std::vector<double>& x) {
    const TXValue& c = Components(h);
    HeldValues held;
    held.Hold(Elements(Own(h.Y), c), y);
    held.Hold(Elements(Own(h.X), c), x);
    return RoutineKValuesOf(h, Own(h.X), k);
}

// Of two phases tied by `phase` = K `other` (fraction `fraction` of the first, one less it of the
// second), the one the routine finds absent at its unnormalised composition in equilibrium with
// the present one, its factor closing it to one.
inline void AbsentAtIncipient(const std::vector<double>& k, double fraction,
                              std::vector<double>& phase, std::vector<double>& other,
                              double& factor, double& otherFactor) {
    double phaseSum = 0.0, otherSum = 0.0;
    for (size_t i = 0; i < k.size(); ++i) {
        phaseSum += k[i] * other[i];
        otherSum += k[i] > 0.0 ? phase[i] / k[i] : 0.0;
    }
    if (fraction <= 0.0 && phaseSum < 1.0) {
        for (size_t i = 0; i < phase.size(); ++i) phase[i] = k[i] * other[i];
        factor = 1.0 - phaseSum;
    } else if (fraction >= 1.0 && otherSum < 1.0) {
        for (size_t i = 0; i < other.size(); ++i)
            if (k[i] > 0.0) other[i] = phase[i] / k[i];
        otherFactor = 1.0 - otherSum;
    }
}

// The root of `f` (increasing; it also writes its slope) between `lo` and `hi`, where it changes
// sign: Newton's steps from `x`, kept within the bracket they narrow, which is halved (or, toward
// an infinite bound, the step doubled) where a step would leave it.
template <class F> double IncreasingRoot(const F& f, double lo, double hi, double x) {
    for (int step = 0; step < 200; ++step) {
        double slope = 0.0;
        const double value = f(x, slope);
        if (value == 0.0 || !std::isfinite(value)) break;
        (value < 0.0 ? lo : hi) = x;
        double next = x - value / slope;
        if (!(next > lo && next < hi)) next = std::isfinite(hi) ? 0.5 * (lo + hi) : 2.0 * x;
        if (next == x || !(next > lo && next < hi)) break;
        x = next;
    }
    return x;
}

// A split of the feed z into `phase` (fraction V) and `other` (1 - V), whose compositions the
// routine puts in the ratio K: the closure of the phases (each phase's composition plus its
// factor alike), less what the smooth rows put in the factors, tol / (4 V) and tol / (4 (1 - V)):
//   sum z (c K - 1) / (1 + V (c K - 1)) - tol / 4 (1 / (1 - V) - 1 / V),
// with the K-values scaled by c, and its slopes in V and in c. Each term is written
// z (c p - o) / ((1 - V) o + V c p), so that a component in one phase only needs no infinite K.
struct SmoothClosure {
    const std::vector<double>& z;
    const std::vector<double>& phase;
    const std::vector<double>& other;
    double quarter; // a quarter of the smooth rows' tolerance
    double Miss(double v, double c, double& byV, double& byC) const {
        const double l = 1.0 - v;
        double g = quarter * (1.0 / v - 1.0 / l);
        byV = -quarter * (1.0 / (v * v) + 1.0 / (l * l));
        byC = 0.0;
        for (size_t i = 0; i < z.size(); ++i) {
            const double p = c * std::max(0.0, phase[i]), o = std::max(0.0, other[i]);
            const double at = l * o + v * p;
            if (!(z[i] > 0.0) || !(at > 0.0)) continue;
            g += z[i] * (p - o) / at;
            byV -= z[i] * (p - o) * (p - o) / (at * at);
            byC += z[i] * std::max(0.0, phase[i]) * o / (at * at);
        }
        return g;
    }
    // The phases of the split at V with the K-values scaled by c, over them (which may be
    // `phase` and `other` themselves: each component is read before it is written).
    void Write(double v, double c, std::vector<double>& p, std::vector<double>& o) const {
        for (size_t i = 0; i < z.size(); ++i) {
            const double pi = c * std::max(0.0, phase[i]), oi = std::max(0.0, other[i]);
            const double at = (1.0 - v) * oi + v * pi;
            p[i] = at > 0.0 ? z[i] * pi / at : 0.0;
            o[i] = at > 0.0 ? z[i] * oi / at : 0.0;
        }
    }
};

// On "SmoothEquation" the smooth rows hold each phase's fraction times its factor at a quarter of
// their tolerance. A start that only relaxed the factors would miss the closure by their
// difference, a residual of 1e-5 near a boundary that the iteration can meet only by moving the
// fraction some 4e-5; the rows curved in the fraction (a mass flow as a volume flow times a
// density) then hold back its line search to a tenth of a step at each step. The start moves the
// routine's split of two phases, `phase` (of fraction `fraction`) and `other` (each present, or
// absent at its incipient composition), onto the closure and the smooth rows instead, keeping the
// feed they hold. Where the temperature is given (`keepKValues`) the K-values are kept and the
// fraction is the closure's one root in 0 < V < 1 (its miss falls from plus to minus infinity
// there). Where the temperature is still to be found the fraction is the routine's for what is
// given, `wide` the wide vapour fraction where that is (V - tol / (4 V) + tol / (4 (1 - V))),
// and the closure is met by the K-values scaled alike, which the iteration meets by a small move
// of the temperature (the routine's split then has both phases present). With no tolerance
// nothing moves.
inline void RelaxOntoSmoothRows(double tolerance, double& fraction, std::vector<double>& phase,
                                std::vector<double>& other, double& factor, double& otherFactor,
                                bool keepKValues = true,
                                std::optional<double> wide = std::nullopt) {
    if (!(tolerance > 0.0)) return;
    const double f = std::clamp(fraction, 0.0, 1.0);
    std::vector<double> z(phase.size());
    for (size_t i = 0; i < z.size(); ++i) z[i] = f * phase[i] + (1.0 - f) * other[i];
    const SmoothClosure closure{z, phase, other, tolerance / 4.0};
    const double q = closure.quarter;
    double v = f > 0.0 && f < 1.0 ? f : 0.5, c = 1.0;
    if (keepKValues) {
        v = IncreasingRoot(
            [&](double x, double& slope) {
                double byC = 0.0;
                const double g = closure.Miss(x, 1.0, slope, byC);
                slope = -slope;
                return -g;
            },
            0.0, 1.0, v);
    } else {
        if (wide)
            v = IncreasingRoot(
                [&](double x, double& slope) {
                    slope = 1.0 + q / (x * x) + q / ((1.0 - x) * (1.0 - x));
                    return x - q / x + q / (1.0 - x) - *wide;
                },
                0.0, 1.0, v);
        c = IncreasingRoot(
            [&](double x, double& slope) {
                double byV = 0.0;
                return closure.Miss(v, x, byV, slope);
            },
            0.0, std::numeric_limits<double>::infinity(), 1.0);
    }
    closure.Write(v, c, phase, other);
    fraction = v;
    factor = tolerance / (4.0 * v);
    otherFactor = tolerance / (4.0 * (1.0 - v));
}

// Where a vapour-liquid split starts: the routine's phases, the phase fractions and factors, and
// its K-values (none where it gives none).
struct VapourLiquidStart {
    std::vector<double> y, x, k;
    double vf = 0.0, vapourFactor = 0.0, liquidFactor = 0.0, hv = 0.0, hl = 0.0;
};

// The start of the model's split of the composition `z` at its T and P, the K-values read into
// `k`'s order, the phases relaxed as the smooth rows hold them where `smooth`; none when there is
// nothing to ask the routine, refused where it refuses that state.
template <class H, class Z, class K>
RoutineAnswer<VapourLiquidStart> VapourLiquidStartOf(H& h, Z& z, K& k, bool smooth) {
    const RoutineAnswer<VapourLiquid> split = RoutineSplitOf(h, z);
    if (!split) return RefusalOf<VapourLiquidStart>(split);
    VapourLiquidStart s{split->y, split->x, {}, split->vf, 0.0, 0.0, split->hv, split->hl};
    // The K-values are the routine's at the split's compositions.
    if (const std::optional<std::vector<double>> kv = RoutineKValuesAt(h, k, split->y, split->x)) {
        s.k = *kv;
        AbsentAtIncipient(s.k, s.vf, s.y, s.x, s.vapourFactor, s.liquidFactor);
        // The procedure bases hold an absent phase at the routine's normalised composition.
        if (!ByEquations(SelectedBasis(h.FLASHBASIS))) {
            s.y = split->y;
            s.x = split->x;
        }
    }
    if (smooth)
        RelaxOntoSmoothRows(h.FLASHSMOOTHTOL.v(), s.vf, s.y, s.x, s.vapourFactor, s.liquidFactor);
    return s;
}

// Writes `values` over the elements of `array` on the model's components, each through StartAt.
template <class H, class A> void StartEach(H& h, A& array, const std::vector<double>& values) {
    const std::vector<RK_VarParam*> elements = Elements(array, Components(h));
    for (size_t i = 0; i < elements.size() && i < values.size(); ++i)
        StartAt(*elements[i], values[i]);
}

// Writes the routine's molar mass of the model's phase of composition `x` into its member `mw`;
// left as it stands where the routine refuses.
template <class H, class X> void StartMolarMass(H& h, X& x, RK_VarParam& mw) {
    ArgumentRecord call;
    ArrayArgument(call, x, Components(h));
    call.Argument(mw);
    RKProc_PMOLWEIGHT weight(false, PhaseMolWeightMode(h), h.ComponentList());
    if (const std::optional<std::vector<double>> v = RoutineValues(weight, call, {&mw}))
        StartAt(mw, v->front());
}

// The routine's property (by the procedure `Property`: a molar density, an enthalpy) of the
// model's phase of composition `x` at its T and P, read through its member `out`, as the model's
// rows take it (an absent phase's composition unnormalised); none where the routine refuses.
template <class Property, class H, class X>
std::optional<double> PhaseProperty(H& h, X& x, RK_VarParam& out) {
    ArgumentRecord call;
    StateArguments(call, h, x);
    call.Argument(out);
    Property property(false, 0, h.ComponentList());
    const std::optional<std::vector<double>> v = RoutineValues(property, call, {&out});
    if (!v) return std::nullopt;
    return v->front();
}

// Writes the routine's molar density (by the procedure `Density`) of the model's phase of
// composition `x` into its member `rho`; left as it stands where the routine refuses.
template <class Density, class H, class X> void StartMolarDensity(H& h, X& x, RK_VarParam& rho) {
    if (const std::optional<double> v = PhaseProperty<Density>(h, x, rho)) StartAt(rho, *v);
}

// Writes the routine's molar mass of the model's vapour into its member MWV: the rows of other
// objects that read the model's state (a vapour fraction by mass, through the vapour's molar
// mass) then meet the start's vapour, not the one before it.
template <class H> void StartVapourMolarMass(H& h) {
    StartMolarMass(h, Own(h.Y), Own(h.MWV));
}

// Writes the routine's molar density of the model's vapour into its member RHOV, which the rows
// of other objects read with the vapour's fraction (a stream's mixture density).
template <class H> void StartVapourDensity(H& h) {
    StartMolarDensity<RKProc_PDENS_MOL_VAP>(h, Own(h.Y), Own(h.RHOV));
}

// Writes the start `s` into the model's unknowns.
template <class H> void WriteVapourLiquidStart(H& h, const VapourLiquidStart& s) {
    StartEach(h, Own(h.Y), s.y);
    StartVapourMolarMass(h);
    StartEach(h, Own(h.X), s.x);
    StartEach(h, h.K, s.k);
    StartAt(Own(h.HV), s.hv);
    StartAt(Own(h.HL), s.hl);
    StartAt(Own(h.VF), s.vf);
    StartAt(Own(h.LF), 1.0 - s.vf);
    StartAt(h.VFACTOR, s.vapourFactor);
    StartAt(h.LFACTOR, s.liquidFactor);
    StartAt(h.ZFACTOR, 1.0);
    StartAt(h.VFR, s.vf - s.vapourFactor + s.liquidFactor);
    // "ProcedurePH" flashes the enthalpy: where that is not given, the flash starts from the
    // routine's enthalpy of the state started, as the balance of its phases holds it.
    if (SelectedBasis(h.FLASHBASIS) == FlashBasis::kProcedurePH)
        StartAt(h.H, s.vf * s.hv + (1.0 - s.vf) * s.hl);
}

// Starts the model at the routine's split of its state: 0, or -1 (nothing moved) when the
// routine cannot take that state, whose refusal the model keeps.
template <class H> int StartVapourLiquid(H& h) {
    const RoutineAnswer<VapourLiquidStart> s = VapourLiquidStartOf(
        h, h.Z, h.K, SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation);
    h.Refuse(RefusalWords(StateWords(h), s));
    if (!s) return -1;
    WriteVapourLiquidStart(h, *s);
    return 0;
}

// How far a converged phase fraction of rows that state the complementarity exactly may stand
// from the routine's.
inline constexpr double kExactFractionTolerance = 1e-6;

// How far a converged phase fraction may stand from the routine's: the smooth rows relax the
// complementarity by their tolerance (by its square root where both sides vanish, at a phase
// boundary), the others state it exactly.
template <class H> double FractionTolerance(H& h) {
    return SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation
               ? kExactFractionTolerance + std::sqrt(std::max(0.0, h.FLASHSMOOTHTOL.v()))
               : kExactFractionTolerance;
}

// "" when the vapour fraction `vf` is the routine's for the model's T, P and the composition
// `z` within the basis's tolerance, or when there is nothing to ask the routine; otherwise both
// answers, or the routine's refusal of the state.
template <class H, class Z> std::string VapourLiquidDisagreementOf(H& h, Z& z, double vf) {
    const RoutineAnswer<VapourLiquid> split = RoutineSplitOf(h, z);
    if (!split) return ConvergedWhere(h, RefusalWords("it", split));
    if (std::fabs(vf - split->vf) <= FractionTolerance(h)) return "";
    return "converged to a vapour fraction of " + Figure(vf) + " where the flash routine gives " +
           Figure(split->vf) + " at T = " + Figure(Own(h.T).fv()) +
           ", P = " + Figure(Own(h.P).fv()) + ": not an equilibrium state";
}

// A phase whose composition sums to no more than this, the rounding of 0 beside fractions of 1,
// holds nothing that could form: of a dry feed, the free water (its rows leave a leftover of
// 4e-31 to 2e-19 there). It has no composition to compare.
inline constexpr double kNoComposition = 1e-13;

inline double Sum(const std::vector<double>& x) {
    double sum = 0.0;
    for (double v : x) sum += v;
    return sum;
}

// The model's values of `array` over its components, normalised: an absent phase stands at its
// unnormalised incipient composition on the equation bases, the routine answers it normalised.
// One that sums to the rounding of 0 stays as it is.
template <class H, class A> std::vector<double> ValuesOf(H& h, A& array) {
    std::vector<double> x;
    for (RK_VarParam* e : Elements(array, Components(h))) x.push_back(e->fv());
    return x;
}
template <class H, class A> std::vector<double> Normalised(H& h, A& array) {
    std::vector<double> x = ValuesOf(h, array);
    if (const double sum = Sum(x); sum > kNoComposition)
        for (double& v : x) v /= sum;
    return x;
}

// The first component whose fraction in `model` stands further than `tolerance` from the
// routine's, named with both, or "". Where either sums to the rounding of 0 there is no
// composition to compare.
inline std::string CompositionDisagreement(const char* phase, const std::vector<double>& model,
                                           const std::vector<double>& routine, double tolerance) {
    if (!(Sum(model) > kNoComposition && Sum(routine) > kNoComposition)) return "";
    for (size_t i = 0; i < model.size() && i < routine.size(); ++i)
        if (!(std::fabs(model[i] - routine[i]) <= tolerance))
            return std::string("a ") + phase + " mole fraction of " + Figure(model[i]) +
                   " of component " + std::to_string(i + 1) + " where the flash routine gives " +
                   Figure(routine[i]);
    return "";
}

// How far the phases of a state may hold a component from what the feed holds, of its own flow.
inline constexpr double kBalanceTolerance = 1e-6;

// A phase of a state: its fraction and its composition.
using PhaseShare = std::pair<double, const std::vector<double>*>;

// The first component that `phases` (`whose`) do not balance against the feed `z` to
// kBalanceTolerance of its own flow beside the rounding of the phases' fractions (a first liquid
// handed over as 1 - VF - LF2, to 1e-16), or of one the feed lacks to kNoComposition, or "".
inline std::string BalanceDisagreement(const std::vector<double>& z,
                                       const std::vector<PhaseShare>& phases,
                                       const char* whose = "the flash routine's phases") {
    for (size_t i = 0; i < z.size(); ++i) {
        double held = 0.0, rounding = 0.0;
        for (const auto& [fraction, x] : phases) {
            held += fraction * (*x)[i];
            rounding += 4.0 * std::numeric_limits<double>::epsilon() * std::fabs((*x)[i]);
        }
        if (!(std::fabs(held - z[i]) <=
              (z[i] > 0.0 ? kBalanceTolerance * z[i] + rounding : kNoComposition)))
            return std::string(whose) + " hold " + Figure(held) + " of component " +
                   std::to_string(i + 1) + " where the feed holds " + Figure(z[i]);
    }
    return "";
}

// Where the model's own phases (the fractions `fractions`, the compositions `arrays`) leave a
// component's balance open, in words, or "": such a state is none of its rows' (a trace's rows,
// which the solve holds at the rounding of 0 beside the others', left open by the steps' rounding).
template <class H, class... A>
std::string OwnBalanceDisagreement(H& h, const std::vector<double>& fractions, A&... arrays) {
    const std::vector<std::vector<double>> x = {ValuesOf(h, arrays)...};
    std::vector<PhaseShare> phases;
    for (size_t k = 0; k < x.size(); ++k) phases.push_back({fractions[k], &x[k]});
    return ConvergedWhere(h, BalanceDisagreement(Normalised(h, h.Z), phases, "its phases"));
}

// How far a converged temperature or pressure may stand from the one the routine's flash of what
// is given puts the state at, where only that flash fixes the split.
template <class H> double TemperatureTolerance(H& h) {
    return FractionTolerance(h) * std::max(1.0, std::fabs(Own(h.T).fv()));
}
template <class H> double PressureTolerance(H& h) {
    return FractionTolerance(h) * std::max(1.0, std::fabs(Own(h.P).fv()));
}

// A state of the routine that the T-P flash does not fix, with its temperature and pressure.
struct SplitAt {
    double t = 0.0, p = 0.0;
    VapourLiquid split;
};

// Whether the model is given its temperature: alone, or with its vapour fraction in place of its
// pressure.
inline bool TemperatureGiven(EquilibriumGiven given) {
    return given == EquilibriumGiven::kTemperature ||
           given == EquilibriumGiven::kTemperatureVapourFraction;
}

// Whether the model is given its vapour fraction, with its pressure or its temperature.
inline bool VapourFractionGiven(EquilibriumGiven given) {
    return given == EquilibriumGiven::kVapourFraction ||
           given == EquilibriumGiven::kTemperatureVapourFraction;
}

// What the model is given in place of its temperature: what the driver found; on the basis whose
// rows are the routine's P-H flash, where the driver found nothing handed to the model as a whole,
// its enthalpy (each such row, reading the enthalpy and one unknown, may be solved alone).
template <class H> EquilibriumGiven GivenOf(H& h) {
    return SelectedBasis(h.FLASHBASIS) == FlashBasis::kProcedurePH &&
                   h.Given() == EquilibriumGiven::kTemperature
               ? EquilibriumGiven::kEnthalpy
               : h.Given();
}

// The molar vapour fraction the model is given, as a flash by vapour fraction takes it.
template <class H> double GivenVapourFraction(H& h) {
    return std::clamp(h.VFR.fv(), 0.0, 1.0);
}

// The inputs of a flash of what the model is given in place of its temperature: its pressure (or,
// given with the vapour fraction, its temperature), its enthalpy or its molar vapour fraction,
// and Z.
template <class H> void GivenInputs(H& h, EquilibriumGiven given, ArgumentRecord& call) {
    call.Argument(given == EquilibriumGiven::kTemperatureVapourFraction
                      ? static_cast<RK_VarParam&>(Own(h.T))
                      : static_cast<RK_VarParam&>(Own(h.P)));
    if (given == EquilibriumGiven::kEnthalpy)
        call.Argument(h.H);
    else
        call.Argument(GivenVapourFraction(h));
    ArrayArgument(call, h.Z, Components(h));
}

// What the flash of what the model is given finds: its temperature, or its pressure where the
// temperature is given.
template <class H> RK_VarParam& FoundByGiven(H& h, EquilibriumGiven given) {
    return given == EquilibriumGiven::kTemperatureVapourFraction
               ? static_cast<RK_VarParam&>(Own(h.P))
               : static_cast<RK_VarParam&>(Own(h.T));
}

// The first outputs of that flash: the temperature (the pressure, where the temperature is
// given), and given the enthalpy the vapour fraction.
template <class H>
void GivenOutputs(H& h, EquilibriumGiven given, ArgumentRecord& call,
                  std::vector<RK_VarParam*>& outputs) {
    RK_VarParam& found = FoundByGiven(h, given);
    call.Argument(found);
    outputs.push_back(&found);
    if (given == EquilibriumGiven::kEnthalpy) {
        call.Argument(Own(h.VF));
        outputs.push_back(&Own(h.VF));
    }
}

// The two-phase routine's split at the model's pressure and composition for what it is given in
// place of its temperature (its molar vapour fraction by the P-VF flash, its enthalpy by the P-H
// flash; at its temperature, its vapour fraction by the T-VF flash), of the feed alone; none when
// there is nothing to ask, refused where the routine refuses.
template <class H> RoutineAnswer<SplitAt> RoutineSplitForGiven(H& h, EquilibriumGiven given) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> z = Elements(h.Z, c);
    const std::vector<RK_VarParam*> y = Elements(Own(h.Y), c);
    const std::vector<RK_VarParam*> x = Elements(Own(h.X), c);
    if (z.empty() || y.empty() || x.empty()) return std::nullopt;
    HeldValues held;
    HoldPhasesAtFeed(z, y, x, held);
    const bool byEnthalpy = given == EquilibriumGiven::kEnthalpy;
    ArgumentRecord call;
    GivenInputs(h, given, call);
    std::vector<RK_VarParam*> outputs;
    GivenOutputs(h, given, call, outputs);
    ArrayArgument(call, Own(h.Y), c);
    ArrayArgument(call, Own(h.X), c);
    call.Argument(Own(h.HV));
    call.Argument(Own(h.HL));
    outputs.insert(outputs.end(), y.begin(), y.end());
    outputs.insert(outputs.end(), x.begin(), x.end());
    outputs.insert(outputs.end(), {&Own(h.HV), &Own(h.HL)});
    const bool byPressure = given == EquilibriumGiven::kTemperatureVapourFraction;
    const RoutineAnswer<std::vector<double>> values =
        byPressure ? FlashValues<RKProc_PFLASHTV, RKProc_PFLASHTV>(true, h, call, outputs)
                   : FlashValues<RKProc_PFLASHPH, RKProc_PFLASHPV>(byEnthalpy, h, call, outputs);
    if (!values) return RefusalOf<SplitAt>(values);
    const size_t n = y.size();
    const auto at = values->begin() + (byEnthalpy ? 2 : 1);
    SplitAt s;
    s.t = byPressure ? Own(h.T).fv() : (*values)[0];
    s.p = byPressure ? (*values)[0] : Own(h.P).fv();
    s.split.vf = byEnthalpy ? (*values)[1] : GivenVapourFraction(h);
    s.split.y.assign(at, at + n);
    s.split.x.assign(at + n, at + 2 * n);
    s.split.hv = *(at + 2 * n);
    s.split.hl = *(at + 2 * n + 1);
    return s;
}

// What the model is given in place of its temperature (given it, in place of its pressure), as
// its flash by the routine takes it, in words.
template <class H> std::string GivenWords(H& h, EquilibriumGiven given) {
    switch (given) {
    case EquilibriumGiven::kEnthalpy:
        return "the enthalpy of " + Figure(h.H.fv()) + " at P = " + Figure(Own(h.P).fv());
    case EquilibriumGiven::kVapourFraction:
        return "the vapour fraction of " + Figure(GivenVapourFraction(h)) +
               " at P = " + Figure(Own(h.P).fv());
    case EquilibriumGiven::kTemperatureVapourFraction:
        return "the vapour fraction of " + Figure(GivenVapourFraction(h)) +
               " at T = " + Figure(Own(h.T).fv());
    case EquilibriumGiven::kTemperature:
        break;
    }
    return StateWords(h);
}

// Whether the model is given a vapour fraction beyond 0 and 1 (by more than the basis's fraction
// tolerance, within which the bubble or dew point holds it): its wide form, by which the rows put
// a phase beyond its dew point (beyond its bubble point) by the absent phase's shortfall.
template <class H> bool WideFractionGiven(H& h, EquilibriumGiven given) {
    const double w = h.VFR.fv();
    return VapourFractionGiven(given) &&
           std::fabs(w - std::clamp(w, 0.0, 1.0)) > FractionTolerance(h);
}

// Why no state of the model's rows is the routine's for a wide vapour fraction given, or "".
// Beyond 1 the vapour is alone and the absent liquid falls short of forming by w - 1 (of two
// liquids, the product of their shortfalls, read 1000 times over by the rows, `liquids`); below
// 0 the liquid is alone and the vapour falls short by -w. A shortfall of 1 is a sum of the
// absent phase's fractions of 0, its K-values infinite (or 0), which no temperature gives. The
// flashes of "ProcedurePV" and "ProcedureTV" take a vapour fraction within 0 and 1: their rows
// hold a wide one only with a phase factor other than the absent phase's shortfall.
template <class H> std::string WideFractionUnreached(H& h, EquilibriumGiven given, double liquids) {
    if (!WideFractionGiven(h, given)) return "";
    const double w = h.VFR.fv();
    const FlashBasis basis = SelectedBasis(h.FLASHBASIS);
    if (basis == FlashBasis::kProcedurePV || basis == FlashBasis::kProcedureTV)
        return "the vapour fraction of " + Figure(w) +
               " given lies beyond 0 and 1, the bounds of " +
               "the vapour fraction the flash of \"" + h.FLASHBASIS.String() +
               "\" hands the routine: no state of its rows is the routine's";
    const bool vapour = w > 1.0;
    if ((vapour ? (w - 1.0) / liquids : -w) < 1.0) return "";
    return "no temperature gives the vapour fraction of " + Figure(w) + " given: the absent " +
           (!vapour          ? std::string("vapour's shortfall, 1 - sum K x,")
            : liquids == 1.0 ? std::string("liquid's shortfall, 1 - sum y / K,")
                             : std::string("liquids' shortfalls, 1 - sum y / K each,")) +
           " would be 1, its K-values " + (vapour ? "infinite" : "0");
}

// On "ProcedurePV" and "ProcedureTV" the flash hands the routine a vapour fraction within 0 and
// 1. Given the temperature or the enthalpy in its place, a state beyond the bubble or dew point
// (its wide vapour fraction, `wideAt` the routine's T-P split's, each absent phase at its
// shortfall, beyond 0 and 1 by more than the fraction tolerance) is one that no vapour fraction
// within them puts the routine's state at: the rows have none. Given the enthalpy, the state is
// at the temperature of the routine's flash of it, `enthalpyState` (the driver's start stops at
// the bubble or dew point, where the procedure's vapour fraction meets its bound). What is
// wrong, in words, or "".
template <class H, class Wide, class State>
std::string FractionBeyondProcedure(H& h, Wide&& wideAt, State&& enthalpyState) {
    const FlashBasis basis = SelectedBasis(h.FLASHBASIS);
    const EquilibriumGiven given = GivenOf(h);
    if ((basis != FlashBasis::kProcedurePV && basis != FlashBasis::kProcedureTV) ||
        VapourFractionGiven(given))
        return "";
    HeldValues held;
    if (given == EquilibriumGiven::kEnthalpy) {
        const RoutineAnswer<double> t = enthalpyState();
        if (!t) return "";
        held.Hold({&Own(h.T)}, {*t});
    }
    const RoutineAnswer<double> wide = wideAt();
    if (!wide || !(std::fabs(*wide - std::clamp(*wide, 0.0, 1.0)) > FractionTolerance(h)))
        return "";
    return std::string("VF: the flash of \"") + h.FLASHBASIS.String() +
           "\" hands the routine a vapour fraction within 0 and 1, where " + StateWords(h) +
           " lies beyond its " + (*wide < 0.0 ? "bubble" : "dew") +
           " point, its wide vapour fraction (each absent phase at its shortfall) " +
           Figure(*wide) + ": no state of its rows";
}

// The root of `miss` (increasing in x > 0; none where the routine refuses x) from `x`: steps of a
// growing ratio (from `firstRatio`, squared at each step up to 2) toward its change of sign, then
// regula falsi on the bracket, the end that stays halved in weight. None where no step within a
// factor of kWidestRatio either way brackets it.
inline constexpr double kWidestRatio = 1e4;
template <class F>
std::optional<double> PositiveRoot(const F& miss, double x, double firstRatio = 1.01) {
    const std::optional<double> first = miss(x);
    if (!first) return std::nullopt;
    double lo = x, hi = x, missLo = *first, missHi = *first;
    const bool up = *first < 0.0;
    for (double ratio = firstRatio; up ? missHi < 0.0 : missLo > 0.0;
         ratio = std::min(ratio * ratio, 2.0)) {
        const double next = up ? hi * ratio : lo / ratio;
        if (!(next < kWidestRatio * x && next > x / kWidestRatio)) return std::nullopt;
        const std::optional<double> m = miss(next);
        if (!m) return std::nullopt;
        if (up) {
            lo = hi;
            missLo = missHi;
            hi = next;
            missHi = *m;
        } else {
            hi = lo;
            missHi = missLo;
            lo = next;
            missLo = *m;
        }
    }
    int side = 0;
    for (int step = 0; step < 100 && missLo != 0.0 && missHi != 0.0; ++step) {
        if (!(hi - lo > 1e-13 * hi)) break;
        const double at = hi - missHi * (hi - lo) / (missHi - missLo);
        const std::optional<double> m = miss(at);
        if (!m) return std::nullopt;
        if (*m > 0.0) {
            hi = at;
            missHi = *m;
            if (side == 1) missLo /= 2.0;
            side = 1;
        } else {
            lo = at;
            missLo = *m;
            if (side == -1) missHi /= 2.0;
            side = -1;
        }
    }
    return std::fabs(missLo) <= std::fabs(missHi) ? lo : hi;
}

// Kelvin less degrees Celsius.
inline constexpr double kKelvin = 273.15;

// The temperature (given the temperature, the pressure) where the routine's T-P state gives the
// wide vapour fraction given (beyond 0 and 1), read by `wideAt` at the state held: from the
// routine's bubble or dew point at what is given, `point`, upward in the temperature beyond 1
// (downward in the pressure), the other way below 0. Refused where the routine refuses that point
// or no state within kWidestRatio of it gives the fraction.
template <class H, class Point, class Wide>
RoutineAnswer<double> WideState(H& h, EquilibriumGiven given, const Point& point,
                                const Wide& wideAt) {
    const RoutineAnswer<double> from = point();
    if (!from) return from;
    const double w = h.VFR.fv();
    const bool byPressure = given == EquilibriumGiven::kTemperatureVapourFraction;
    RK_VarParam& found = FoundByGiven(h, given);
    // The wide fraction's miss, increasing in the absolute temperature (in the pressure, as the
    // fraction falls with it).
    const auto miss = [&](double x) -> std::optional<double> {
        HeldValues held;
        held.Hold({&found}, {byPressure ? x : x - kKelvin});
        const RoutineAnswer<double> wide = wideAt();
        if (!wide) return std::nullopt;
        return byPressure ? w - *wide : *wide - w;
    };
    const double x = byPressure ? *from : *from + kKelvin, shift = byPressure ? 0.0 : kKelvin;
    if (const std::optional<double> root = PositiveRoot(miss, x)) return *root - shift;
    return Refusal<double>(std::string("no ") + (byPressure ? "pressure" : "temperature") +
                           " between " + Figure(x / kWidestRatio - shift) + " and " +
                           Figure(x * kWidestRatio - shift) + " gives the vapour fraction of " +
                           Figure(w) + " given");
}

// How far a converged phase fraction may stand from the routine's `split`. The smooth rows hold
// each phase's fraction times its factor at a quarter of their tolerance, which moves the split
// off the routine's by as much as the smooth rows' own split of the routine's phases at its
// K-values (RelaxOntoSmoothRows) stands from it: a phase the routine finds absent, short of
// closing by its factor F, stands at a fraction of some tolerance / (4 F), which near a pure
// component's boiling point, where F vanishes, exceeds the square root of the tolerance; a phase
// the routine finds barely present stands at the root L of s L (L - L0) = tolerance / 4 (L0 the
// routine's fraction, s the closure's slope in it), which exceeds the square root where s is
// below a quarter (a close-boiling pair near its dew point).
template <class H> double SplitTolerance(H& h, const VapourLiquid& split) {
    const double tolerance = FractionTolerance(h);
    if (SelectedBasis(h.FLASHBASIS) != FlashBasis::kSmoothEquation) return tolerance;
    VapourLiquidStart s{split.y, split.x, {}, split.vf, 0.0, 0.0, split.hv, split.hl};
    const std::optional<std::vector<double>> k = RoutineKValuesAt(h, h.K, split.y, split.x);
    if (!k) return tolerance;
    AbsentAtIncipient(*k, s.vf, s.y, s.x, s.vapourFactor, s.liquidFactor);
    RelaxOntoSmoothRows(h.FLASHSMOOTHTOL.v(), s.vf, s.y, s.x, s.vapourFactor, s.liquidFactor);
    return tolerance + std::fabs(s.vf - split.vf);
}

// Where the model's vapour fraction, or the composition of a phase the routine finds present,
// stands apart from the routine's `split`, in words, or "".
template <class H> std::string SplitDisagreement(H& h, const VapourLiquid& split) {
    const double tolerance = SplitTolerance(h, split);
    const double vf = Own(h.VF).fv();
    if (!(std::fabs(vf - split.vf) <= tolerance))
        return "converged to a vapour fraction of " + Figure(vf) +
               " where the flash routine gives " + Figure(split.vf);
    std::string why;
    if (split.vf > 0.0)
        why = CompositionDisagreement("vapour", Normalised(h, Own(h.Y)), split.y, tolerance);
    if (why.empty() && split.vf < 1.0)
        why = CompositionDisagreement("liquid", Normalised(h, Own(h.X)), split.x, tolerance);
    return why.empty() ? "" : "converged to " + why;
}

// The routine's balance of the two phases of `split` against the feed `z`.
inline std::string SplitBalance(const std::vector<double>& z, const VapourLiquid& split) {
    return BalanceDisagreement(z, {{split.vf, &split.y}, {1.0 - split.vf, &split.x}});
}

// The enthalpy a phase fraction carries from the first phase of `phases` to another, as the
// check weighs an enthalpy: the enthalpies apart, at least 1 and a thousandth of `enthalpy`.
inline double EnthalpyScale(double enthalpy, std::initializer_list<double> phases) {
    double scale = std::max(1.0, 1e-3 * std::fabs(enthalpy));
    for (const double other : phases) scale = std::max(scale, std::fabs(*phases.begin() - other));
    return scale;
}

// The same of a two-phase split, at its own enthalpy.
inline double EnthalpyScale(const VapourLiquid& split) {
    return EnthalpyScale(split.vf * split.hv + (1.0 - split.vf) * split.hl, {split.hv, split.hl});
}

// Where the model's temperature (given it, its pressure) stands apart from `reference`, the
// routine's flash of what it is given in place of it (its VFR or its H as it stands), with both,
// or "". Where the routine's state does not move steadily with what is given (a vapour fraction
// flat at 0 or 1 across a single-phase range; a vapour fraction or an enthalpy that the T-P
// states on each of two liquids meet, of which the flash takes the last as the vapour grows; a
// vapour beside the other of two liquids), no comparison at the converged temperature tells a
// wrong state from the routine's. The model may stand as far from the routine's temperature as
// its flash, `routine()`, moves it for what is given moved by `band` either way (a vapour
// fraction within 0 and 1, or beyond them where `wide`: the routine's flash of a wide vapour
// fraction, by which smooth rows given 0 or 1 stand on the side where the phase is absent),
// beside a rounding.
template <class H, class F>
std::string GivenApart(H& h, EquilibriumGiven given, double band, double reference,
                       const F& routine, bool wide = false) {
    const bool byPressure = given == EquilibriumGiven::kTemperatureVapourFraction;
    const bool byEnthalpy = given == EquilibriumGiven::kEnthalpy;
    const double converged = FoundByGiven(h, given).fv();
    const double allowed = byPressure ? PressureTolerance(h) : TemperatureTolerance(h);
    RK_VarParam& quantity =
        byEnthalpy ? static_cast<RK_VarParam&>(h.H) : static_cast<RK_VarParam&>(h.VFR);
    const double value = quantity.fv();
    const double off = std::fabs(converged - reference);
    // The flashes of what is given moved are asked for only where the rounding does not do.
    double apart = 0.0;
    for (const double moved : {value - band, value + band}) {
        if (off <= allowed + apart) return "";
        HeldValues held;
        held.Hold({&quantity}, {byEnthalpy || wide ? moved : std::clamp(moved, 0.0, 1.0)});
        if (const std::optional<double> near = routine())
            apart = std::max(apart, std::fabs(*near - reference));
    }
    if (off <= allowed + apart) return "";
    const std::string name = byPressure ? "P = " : "T = ";
    return "converged to " + name + Figure(converged) + " where the flash routine gives " + name +
           Figure(reference) + " for the " +
           (byEnthalpy ? "enthalpy of " + Figure(value)
                       : "vapour fraction of " + Figure(GivenVapourFraction(h))) +
           " given";
}

template <class H> RoutineAnswer<double> VapourLiquidGivenState(H& h, EquilibriumGiven given);

// The same against the two-phase routine's flash of what is given, `reference`, what is given
// moved by the fraction the basis allows its split (given the enthalpy, the enthalpy that
// fraction carries between the phases), a vapour fraction beyond 0 and 1 too (its wide form).
template <class H>
std::string GivenDisagreement(H& h, EquilibriumGiven given, const SplitAt& reference) {
    const VapourLiquid& split = reference.split;
    const double band = SplitTolerance(h, split) *
                        (given == EquilibriumGiven::kEnthalpy ? EnthalpyScale(split) : 1.0);
    const auto found = [&](const SplitAt& s) {
        return given == EquilibriumGiven::kTemperatureVapourFraction ? s.p : s.t;
    };
    return GivenApart(
        h, given, band, found(reference),
        [&]() -> std::optional<double> {
            const RoutineAnswer<double> at = VapourLiquidGivenState(h, given);
            if (!at) return std::nullopt;
            return *at;
        },
        true);
}

// Within this (K) of each other a feed's bubble point and the temperature its three phases
// coexist up to are one.
inline constexpr double kOneBoilingTemperature = 1e-6;

// Within this (K) of each other the temperatures of a quarter and of three quarters of a feed
// vaporised leave its split to T too narrow a band: the rows hold T to some 1e-13 of itself, and
// a vapour fraction that moves by a half over 0.01 K moves by 2e-9 for that at 100 degC (water
// beside 1e-9 of n-hexane and of toluene vaporises from a quarter to wholly within 1e-7 K).
inline constexpr double kNarrowBoiling = 0.01;

// Whether the feed `z` has one component present.
inline bool OneComponentPresent(const std::vector<double>& z) {
    return std::count_if(z.begin(), z.end(), [](double x) { return x > 0.0; }) == 1;
}

// Whether T cannot resolve the split of the model's feed at its pressure: it has one component
// present, or the routine puts it a quarter and three quarters vaporised (`temperatureOf` the
// temperature of its flash of a vapour fraction, none where it refuses) within kNarrowBoiling.
// One component beside traces, light or heavy, boils so, its traces stripped or condensed over
// the ends of its vaporisation.
template <class H, class F> bool BoilsAtOneTemperature(H& h, const F& temperatureOf) {
    if (OneComponentPresent(Normalised(h, h.Z))) return true;
    std::optional<double> t[2];
    for (const double vf : {0.25, 0.75}) {
        HeldValues held;
        held.Hold({&h.VFR}, {vf});
        t[vf > 0.5 ? 1 : 0] = temperatureOf();
    }
    return t[0] && t[1] && std::fabs(*t[1] - *t[0]) <= kNarrowBoiling;
}

// The same by the two-phase routine.
template <class H> bool BoilsAtOneTemperature(H& h) {
    return BoilsAtOneTemperature(h, [&]() -> std::optional<double> {
        const std::optional<SplitAt> s = RoutineSplitForGiven(h, EquilibriumGiven::kVapourFraction);
        if (!s) return std::nullopt;
        return s->t;
    });
}

// The wide vapour fraction of the routine's T-P split of the model's feed at its state, its
// absent phase at its shortfall: VF - VFACTOR + LFACTOR as the rows read it.
template <class H> RoutineAnswer<double> RoutineWideVapourFraction(H& h) {
    const RoutineAnswer<VapourLiquidStart> s = VapourLiquidStartOf(h, h.Z, h.K, false);
    if (!s) return RefusalOf<double>(s);
    return s->vf - s->vapourFactor + s->liquidFactor;
}

// The temperature (given the temperature, the pressure) of the two-phase routine's flash of what
// the model is given in place of it; of a wide vapour fraction, where its T-P state gives it
// (WideState). Refused, in words, where the routine refuses what is given or the basis's flash
// cannot take it (WideFractionUnreached).
template <class H> RoutineAnswer<double> VapourLiquidGivenState(H& h, EquilibriumGiven given) {
    if (std::string why = WideFractionUnreached(h, given, 1.0); !why.empty())
        return Refusal<double>(why);
    const auto point = [&]() -> RoutineAnswer<double> {
        const RoutineAnswer<SplitAt> s = RoutineSplitForGiven(h, given);
        if (!s) return Refusal<double>(RefusalWords(GivenWords(h, given), s));
        return given == EquilibriumGiven::kTemperatureVapourFraction ? s->p : s->t;
    };
    if (!WideFractionGiven(h, given)) return point();
    return WideState(h, given, point, [&] { return RoutineWideVapourFraction(h); });
}

// Starts the model at the routine's flash of what it is given in place of its temperature where
// that flash splits the feed into two phases: at its temperature and split, which the T-P flash
// cannot make of a pure component at its boiling point. -1 where its temperature is given or the
// routine refuses (nothing moved; the model keeps the refusal), or gives one phase: the driver's
// search then starts the model, from the routine's temperature, where its row of what is given
// holds. From the temperature the model stood at, the search can close on another: where the T-P
// flash steps from one liquid to another, its vapour fraction touches 1 at the first liquid's dew
// point from below. A wide vapour fraction given starts at the temperature where the routine's
// T-P state gives it; given the temperature with it, at that state at the pressure found, which
// no search of the driver's moves.
template <class H> int StartVapourLiquidFromGiven(H& h) {
    const EquilibriumGiven handed = GivenOf(h);
    if (handed == EquilibriumGiven::kTemperature) return -1;
    if (WideFractionGiven(h, handed)) {
        const RoutineAnswer<double> at = VapourLiquidGivenState(h, handed);
        h.Refuse(at.refusal);
        if (!at) return -1;
        StartAt(FoundByGiven(h, handed), *at);
        return handed == EquilibriumGiven::kTemperatureVapourFraction ? StartVapourLiquid(h) : -1;
    }
    const RoutineAnswer<SplitAt> given = RoutineSplitForGiven(h, handed);
    h.Refuse(RefusalWords(GivenWords(h, handed), given));
    if (!given) return -1;
    const VapourLiquid& split = given->split;
    // A feed that boils at one temperature given a vapour fraction of 0 or 1 stands at its boiling
    // point in the phase given, on every basis: the T-P flash there steps from one phase to the
    // other, and the driver's search over T, from a temperature a rounding past the boiling point
    // (a state solved before), would start it in the other phase.
    const bool oneAtBoiling =
        (split.vf <= 0.0 || split.vf >= 1.0) && h.Given() == EquilibriumGiven::kVapourFraction &&
        is(h.POLYMERPROP, "No") && (OneComponentRows(h) || BoilsAtOneTemperature(h));
    // Its temperature given, the model's pressure and split are the routine's, at a bubble or dew
    // point too: there the absent phase's shortfall is 0, as its factor starts, and the T-P split
    // at that pressure would step between the phases for a pure component.
    const bool byPressure = GivenOf(h) == EquilibriumGiven::kTemperatureVapourFraction;
    if ((split.vf <= 0.0 || split.vf >= 1.0) && !oneAtBoiling && !byPressure) {
        StartAt(Own(h.T), given->t);
        return -1;
    }
    if (byPressure)
        StartAt(Own(h.P), given->p);
    else
        StartAt(Own(h.T), given->t);
    VapourLiquidStart s{split.y, split.x, {}, split.vf, 0.0, 0.0, split.hv, split.hl};
    if (const std::optional<std::vector<double>> k = RoutineKValuesAt(h, h.K, split.y, split.x))
        s.k = *k;
    if (SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation)
        RelaxOntoSmoothRows(
            h.FLASHSMOOTHTOL.v(), s.vf, s.y, s.x, s.vapourFactor, s.liquidFactor, false,
            VapourFractionGiven(GivenOf(h)) ? std::optional<double>(h.VFR.fv()) : std::nullopt);
    WriteVapourLiquidStart(h, s);
    return 0;
}

// The row state of the two-phase models (RowState): on "Procedure" without the polymer
// properties, kBoilsAtOneTemperature where their feed boils at one temperature; otherwise (a list
// of one component takes those rows anyway) 0.
template <class H> int VapourLiquidRowState(H& h) {
    if (SelectedBasis(h.FLASHBASIS) != FlashBasis::kProcedure || !is(h.POLYMERPROP, "No") ||
        Components(h).SetSize() == 1)
        return 0;
    return BoilsAtOneTemperature(h) ? kBoilsAtOneTemperature : 0;
}

// The temperature of the routine's flash of what the model is given in place of its temperature
// (VapourLiquidGivenState); none where its temperature is given or the routine refuses, the model
// keeping the refusal.
template <class H> std::optional<double> VapourLiquidGivenTemperature(H& h) {
    if (TemperatureGiven(GivenOf(h))) return std::nullopt;
    const RoutineAnswer<double> t = VapourLiquidGivenState(h, GivenOf(h));
    h.Refuse(t.refusal);
    return t;
}

// "" when the model's state is the routine's for what it is given, within the basis's
// tolerance; otherwise where it stands apart, with both answers, or what the routine refuses.
//
// The routine's T-P flash at the converged temperature must split the feed as the model does,
// in its vapour fraction and the compositions of the phases present, and close the component
// balance. A vapour fraction given must be the routine's there in its wide form (beyond 0 and 1
// by the absent phase's shortfall), so that 0 or 1 is met at the bubble or dew point and not
// anywhere in the single-phase range, where the routine's vapour fraction is flat; the model's
// enthalpy (given, or found by its balance) must be the routine's there. Its temperature must be
// that of the routine's flash of what it is given (GivenDisagreement): an enthalpy given is met
// at the temperature of the routine's P-H flash (a vapour fraction, of its P-VF flash), which
// takes one of the T-P states on two liquids that meet it. A wide vapour fraction given (beyond 0
// and 1) is met where the T-P state gives it: its wide form, which rises with the temperature,
// alone fixes the state. Where the T-P flash cannot fix the split (a pure component at its
// boiling point), the state must be the routine's flash of what is given, at its temperature.
// A state the routine refuses, T-P or of what is given, is refused in its words.
template <class H> std::string VapourLiquidDisagreement(H& h) {
    const RoutineAnswer<VapourLiquid> split = RoutineSplitOf(h, h.Z);
    if (!split) return ConvergedWhere(h, RefusalWords("it", split));
    const EquilibriumGiven given = GivenOf(h);
    if (std::string why = WideFractionUnreached(h, given, 1.0); !why.empty())
        return ConvergedWhere(h, why);
    RoutineAnswer<SplitAt> reference;
    if (given != EquilibriumGiven::kTemperature) {
        reference = RoutineSplitForGiven(h, given);
        if (std::string why = RefusalWords(GivenWords(h, given), reference); !why.empty())
            return ConvergedWhere(h, why);
    }
    const bool wide = WideFractionGiven(h, given);
    const double tolerance = FractionTolerance(h);
    const std::vector<double> z = Normalised(h, h.Z);
    const std::string own =
        OwnBalanceDisagreement(h, {Own(h.VF).fv(), Own(h.LF).fv()}, Own(h.Y), Own(h.X));
    std::string why = SplitBalance(z, *split);
    if (why.empty() && reference && !wide) why = GivenDisagreement(h, given, *reference);
    if (why.empty()) why = SplitDisagreement(h, *split);
    if (why.empty() && VapourFractionGiven(given))
        if (const RoutineAnswer<double> routine = RoutineWideVapourFraction(h);
            routine && !(std::fabs(*routine - h.VFR.fv()) <= tolerance))
            why = "converged where the flash routine gives a vapour fraction of " +
                  Figure(*routine) + " (beyond 0 and 1 by the absent phase's shortfall) for the " +
                  Figure(h.VFR.fv()) + " given";
    if (why.empty()) {
        const double enthalpy = split->vf * split->hv + (1.0 - split->vf) * split->hl;
        if (!(std::fabs(enthalpy - h.H.fv()) <= SplitTolerance(h, *split) * EnthalpyScale(*split)))
            why = "converged to an enthalpy of " + Figure(h.H.fv()) +
                  " where the flash routine gives " + Figure(enthalpy);
    }
    if (why.empty()) return own;
    if (reference && !wide && std::fabs(reference->t - Own(h.T).fv()) <= TemperatureTolerance(h) &&
        std::fabs(reference->p - Own(h.P).fv()) <= PressureTolerance(h) &&
        SplitDisagreement(h, reference->split).empty() && SplitBalance(z, reference->split).empty())
        return own;
    return why + " at T = " + Figure(Own(h.T).fv()) + ", P = " + Figure(Own(h.P).fv()) +
           ": not an equilibrium state";
}

// Where a liquid's closure row divides the vapour by its K-values (the liquid's factor as its
// shortfall, max(floor, 1 - sum Y / K), on "Procedure"), a K-value the routine puts below the
// lower bound of the K-value type (a heavy component beside a cold gas, 1e-20) is held at that
// bound, where sum Y / K falls short of the routine's S by S times the component's fraction in
// `liquid` less that times K / bound. (S is 1 with both phases present, 1 / sum K x with the
// vapour absent, its incipient composition normalised, and sum Y / K with the liquid absent.)
// Where that moves the factor, max(0, 1 - sum Y / K), beyond the check's tolerance, the rows
// hold no state of the routine's: names the element of `k` that moves it most, or "" (also where
// the routine gives no K-values: the start's flash of the state tells why).
template <class H, class X, class K>
std::string KValueBelowItsBound(H& h, X& liquid, double liquidFraction, K& k, const char* array,
                                const char* row) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> elements = Elements(k, c);
    const std::vector<double> x = Normalised(h, liquid), y = Normalised(h, Own(h.Y));
    const std::optional<std::vector<double>> routine = RoutineKValuesOf(h, liquid, k);
    if (!routine || elements.size() != x.size() || y.size() != x.size()) return "";
    const std::vector<double>& kt = *routine;
    double s = 1.0;
    if (!(liquidFraction > 0.0)) {
        s = 0.0;
        for (size_t i = 0; i < kt.size(); ++i)
            if (kt[i] > 0.0) s += y[i] / kt[i];
    } else if (!(Own(h.VF).fv() > 0.0)) {
        double kx = 0.0;
        for (size_t i = 0; i < kt.size(); ++i) kx += kt[i] * x[i];
        if (kx > 0.0) s = 1.0 / kx;
    }
    double miss = 0.0, most = 0.0;
    size_t worst = kt.size();
    for (size_t i = 0; i < kt.size(); ++i) {
        const double lower = zeb::LowerBound(*elements[i]);
        if (!(kt[i] < lower)) continue;
        const double part = s * x[i] * (1.0 - kt[i] / lower);
        miss += part;
        if (part > most) {
            most = part;
            worst = i;
        }
    }
    if (worst == kt.size() ||
        !(std::max(0.0, 1.0 - s + miss) - std::max(0.0, 1.0 - s) > kExactFractionTolerance))
        return "";
    std::string name;
    size_t i = 0;
    EachElement(c, [&](const char* e) {
        if (i++ == worst) name = e;
    });
    return std::string(array) + "." + name + ": the flash routine gives a K-value of " +
           Figure(kt[worst]) + ", below its lower bound " +
           Figure(zeb::LowerBound(*elements[worst])) + ", by which the liquid's closure (" + row +
           ") divides on \"" + h.FLASHBASIS.String() + "\": no state of its rows";
}

// What the two-phase models' rows cannot hold of the routine's state: on "ProcedurePV" and
// "ProcedureTV" a state beyond the bubble or dew point (FractionBeyondProcedure); on "Procedure" a
// K-value below its bound, by which their liquid's closure divides (KValueBelowItsBound).
template <class H> std::string VapourLiquidRowsCannotHold(H& h) {
    if (std::string why = FractionBeyondProcedure(
            h, [&] { return RoutineWideVapourFraction(h); },
            [&] { return VapourLiquidGivenState(h, EquilibriumGiven::kEnthalpy); });
        !why.empty())
        return why;
    if (SelectedBasis(h.FLASHBASIS) != FlashBasis::kProcedure) return "";
    return KValueBelowItsBound(h, Own(h.X), Own(h.LF).fv(), h.K, "K", "Equilibrium3");
}

} // namespace tolvane::flash
