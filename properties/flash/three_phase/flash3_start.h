#pragma once
// The start and the check of a vapour-liquid-liquid flash against the rigorous three-phase flash
// routine, written once over the members of the model `h` (each through `Own`). The phases and
// their fractions and compositions are the routine's, the liquids named as the routine names
// them for the model's key components; each liquid's K-values are the routine's against the
// vapour, and a phase the routine finds absent stands at its unnormalised composition in
// equilibrium with the phases present, its factor closing it to one.
#include "properties/common/key_components.h"
#include "properties/flash/common/flash_start.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace tolvane::flash {

struct VapourTwoLiquids {
    std::vector<double> y, x1, x2;
    double vf = 0.0, lf2 = 0.0, hv = 0.0, hl1 = 0.0, hl2 = 0.0;
    double lf1() const { return 1.0 - vf - lf2; }
};

// The three-phase flash routine's answer for the model's T, P and Z; none when the model has no
// components or an array lacks an element, refused where the routine refuses the state.
// A model with key components names its liquids by them; the free-water flash has none.
template <class H> constexpr bool kKeyed = requires(H& h) {
    h.KEYCOMPS;
};

template <class H> RoutineAnswer<VapourTwoLiquids> RoutineThreePhaseSplit(H& h) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> y = Elements(Own(h.Y), c);
    const std::vector<RK_VarParam*> x1 = Elements(Own(h.X1), c);
    const std::vector<RK_VarParam*> x2 = Elements(Own(h.X2), c);
    if (Elements(h.Z, c).empty() || y.empty() || x1.empty() || x2.empty()) return std::nullopt;
    ArgumentRecord call;
    call.Argument(Own(h.T));
    call.Argument(Own(h.P));
    ArrayArgument(call, h.Z, c);
    call.Argument(h.RIGOR);
    if constexpr (kKeyed<H>) KeyComponentArguments(call, h);
    ArrayArgument(call, Own(h.Y), c);
    ArrayArgument(call, Own(h.X1), c);
    ArrayArgument(call, Own(h.X2), c);
    std::vector<RK_VarParam*> outputs = y;
    outputs.insert(outputs.end(), x1.begin(), x1.end());
    outputs.insert(outputs.end(), x2.begin(), x2.end());
    const std::initializer_list<RK_VarParam*> scalars = {&Own(h.VF), &Own(h.LF2), &Own(h.HV),
                                                         &Own(h.HL1), &Own(h.HL2)};
    for (RK_VarParam* v : scalars) {
        call.Argument(*v);
        outputs.push_back(v);
    }
    using Flash = std::conditional_t<kKeyed<H>, RKProc_PFLASH3KC, RKProc_PFLASH3>;
    Flash flash(false, kRoutineFlashMode, h.ComponentList());
    const RoutineAnswer<std::vector<double>> values = RoutineValues(flash, call, outputs);
    if (!values) return RefusalOf<VapourTwoLiquids>(values);
    const size_t n = y.size();
    VapourTwoLiquids split;
    const auto at = values->begin();
    split.y.assign(at, at + n);
    split.x1.assign(at + n, at + 2 * n);
    split.x2.assign(at + 2 * n, at + 3 * n);
    split.vf = (*values)[3 * n];
    split.lf2 = (*values)[3 * n + 1];
    split.hv = (*values)[3 * n + 2];
    split.hl1 = (*values)[3 * n + 3];
    split.hl2 = (*values)[3 * n + 4];
    return split;
}

// Each phase absent by `fraction` at its unnormalised composition in equilibrium with the
// vapour (itself, else the first liquid present, through its K-values `k`), its factor closing
// it to one; a phase without K-values (`k` null) keeps the routine's composition.
inline void AbsentPhases(std::array<std::vector<double>, 3>& x,
                         const std::array<double, 3>& fraction,
                         const std::array<const std::vector<double>*, 3>& k,
                         std::array<double, 3>& factor) {
    std::vector<double> vapour = x[0];
    if (fraction[0] <= 0.0) {
        const size_t l = fraction[1] > 0.0 || !k[2] ? 1 : 2;
        for (size_t i = 0; i < vapour.size(); ++i) vapour[i] = (*k[l])[i] * x[l][i];
    }
    for (size_t p = 0; p < 3; ++p) {
        if (fraction[p] > 0.0 || (p > 0 && !k[p])) continue;
        double sum = 0.0;
        std::vector<double> absent = x[p];
        for (size_t i = 0; i < vapour.size(); ++i) {
            const double kp = p == 0 ? 1.0 : (*k[p])[i];
            absent[i] = kp > 0.0 ? vapour[i] / kp : absent[i];
            sum += absent[i];
        }
        if (sum > 1.0) continue;
        x[p] = absent;
        factor[p] = 1.0 - sum;
    }
}

// How many substitutions the search for an absent liquid's incipient composition makes from each
// trial, how closely it converges, and how far apart two liquids must stand to be two.
inline constexpr int kIncipientSteps = 200;
inline constexpr double kIncipientChange = 1e-13;
inline constexpr double kDistinctLiquids = 1e-4;
// What a trial liquid of one component holds of each other.
inline constexpr double kTrialTrace = 1e-6;

inline double Distance(const std::vector<double>& a, const std::vector<double>& b) {
    double sa = 0.0, sb = 0.0, d = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        sa += a[i];
        sb += b[i];
    }
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        d = std::max(d, std::fabs(a[i] / sa - b[i] / sb));
    return d;
}

// The liquids that form from the vapour `vapour` (unnormalised where it is itself incipient):
// x = vapour / K(x) by substitution, from a trial rich in each component in turn; each with its
// K-values `kOf(x)` and its fractions' sum, the sum y / K that tells how near it is to forming.
// Distinct, in the order of the trials that reach them first.
struct Incipient {
    std::vector<double> x, k;
    double sum = 0.0;
};
template <class KOf>
std::vector<Incipient> IncipientLiquids(const std::vector<double>& vapour, KOf&& kOf) {
    std::vector<Incipient> found;
    const size_t n = vapour.size();
    for (size_t j = 0; j < n && n > 1; ++j) {
        Incipient trial{std::vector<double>(n, kTrialTrace), {}, 0.0};
        trial.x[j] = 1.0;
        bool converged = false;
        for (int step = 0; step < kIncipientSteps && !converged; ++step) {
            const std::optional<std::vector<double>> k = kOf(trial.x);
            if (!k) break;
            trial.k = *k;
            double change = 0.0, sum = 0.0;
            for (size_t i = 0; i < n; ++i) {
                const double next = trial.k[i] > 0.0 ? vapour[i] / trial.k[i] : 0.0;
                change = std::max(change, std::fabs(next - trial.x[i]));
                trial.x[i] = next;
                sum += next;
            }
            trial.sum = sum;
            converged = change <= kIncipientChange * std::max(1.0, sum);
        }
        if (!converged || std::any_of(found.begin(), found.end(), [&](const Incipient& f) {
                return Distance(f.x, trial.x) <= kDistinctLiquids;
            }))
            continue;
        if (const std::optional<std::vector<double>> k = kOf(trial.x)) trial.k = *k;
        found.push_back(std::move(trial));
    }
    return found;
}

// The incipient composition of a liquid absent beside `present` (the other liquid, normalised or
// not): of the liquids that form from the vapour (IncipientLiquids) those that stand apart from
// `present`, the one whose fractions sum highest (the nearest to forming). None where every
// trial falls back onto the present liquid. An absent liquid reported as the present one (the
// routine's two liquids alike) would leave the balances unable to tell the two liquids'
// fractions apart.
template <class KOf>
std::optional<Incipient> IncipientLiquid(const std::vector<double>& vapour,
                                         const std::vector<double>& present, KOf&& kOf) {
    std::optional<Incipient> best;
    for (Incipient& trial : IncipientLiquids(vapour, kOf))
        if (Distance(trial.x, present) > kDistinctLiquids && (!best || trial.sum > best->sum))
            best = std::move(trial);
    return best;
}

// Where a vapour-liquid-liquid split starts: the routine's split, each phase's composition (an
// absent one unnormalised), the phase factors and the liquids' K-values (none where the routine
// gives none; the free water has none of its own).
struct VapourTwoLiquidsStart {
    VapourTwoLiquids split;
    std::array<std::vector<double>, 3> x;
    std::array<double, 3> factor = {0.0, 0.0, 0.0};
    std::vector<double> k1, k2;
    // The free water's: the water's K-values against the first liquid and against pure water.
    std::optional<std::pair<double, double>> waterK;
    // Why the rows cannot hold the routine's state, where the start finds it: the model refuses
    // it before any step.
    std::string unheld;
};

// The routine's K-values of the model's liquid `x` (its K-value array `k`) at a trial composition,
// the liquid held there while the routine is asked.
template <class H, class X, class K> auto LiquidKValues(H& h, X& x, K& k) {
    return [&h, &x, &k, elements = Elements(x, Components(h))](const std::vector<double>& trial) {
        HeldValues held;
        held.Hold(elements, trial);
        return RoutineKValuesOf(h, x, k);
    };
}

// A liquid is rich in the organic components below this fraction of water; one whose fractions
// sum above one by more than this would form.
inline constexpr double kOrganicWater = 0.5, kForming = 1e-9;

// The free-water models' organic liquid absent beside the vapour: the liquids that form from the
// vapour `vapour` through the organic liquid's K-values (IncipientLiquids), of which the organic
// liquid is the one rich in the organic components (water `w` below kOrganicWater) nearest to
// forming; without one, the water-rich one, each liquid's fractions' sum telling whether it would
// form. None where no liquid forms from the vapour.
template <class H>
std::optional<Incipient> OrganicLiquidToForm(H& h, const std::vector<double>& vapour, size_t w,
                                             bool organic) {
    const auto water = [w](const Incipient& l) {
        double sum = 0.0;
        for (double v : l.x) sum += v;
        return l.x[w] / sum;
    };
    std::optional<Incipient> best;
    for (Incipient& l : IncipientLiquids(vapour, LiquidKValues(h, Own(h.X1), h.K1))) {
        if ((water(l) < kOrganicWater) != organic) continue;
        if (!best || (organic ? l.sum > best->sum : water(l) > water(*best))) best = std::move(l);
    }
    return best;
}

// How far the organic liquid the free-water models start at may stand from its equilibrium with
// the vapour, in any fraction, and their rows still hold it.
inline constexpr double kOffEquilibrium = 1e-4;

// On the equation bases the free-water models hold their organic liquid at y = K1(x1) x1, present
// or absent. Absent beside the vapour `vapour`, it is the liquid rich in the organic components
// nearest to forming that stands in equilibrium with it; where the vapour is too lean in them for
// any (a water-rich feed beside its free water well above where the organic liquid forms:
// benzene/water 0.1/0.9 at 1 bar and a vapour fraction of 0.5), the water-rich one, which the
// rows hold where it falls short of forming (its sum y / K1 below 1: toluene/water 0.1/0.9 at 1
// bar and 97.127 degC, the vapour alone). Where it would form, it is the free water, and the rows
// have no state: why, in words, with that sum; "" with the liquid they hold in `held`.
template <class H>
std::string OrganicLiquidHeld(H& h, const std::vector<double>& vapour, size_t w,
                              std::optional<Incipient>& held) {
    const std::optional<Incipient> organic = OrganicLiquidToForm(h, vapour, w, true);
    if (organic && organic->sum <= 1.0 + kForming) {
        held = organic;
        return "";
    }
    if (organic)
        return "X1: the liquid rich in the organic components in equilibrium with the vapour "
               "would form, its sum y / K1 = " +
               Figure(organic->sum, 10) + " above 1, where the flash routine finds it absent";
    const std::optional<Incipient> watery = OrganicLiquidToForm(h, vapour, w, false);
    if (watery && watery->sum <= 1.0 + kForming) {
        held = watery;
        return "";
    }
    const std::string why = "X1: no liquid rich in the organic components stands in equilibrium "
                            "with the vapour, where the rows (Rig_Equilibrium1a) hold the organic "
                            "liquid at y = K1 x1";
    if (!watery) return why + ": no liquid x = y / K1(x) forms from it";
    std::string water;
    size_t i = 0;
    EachElement(Components(h), [&](const char* e) {
        if (i++ == w) water = e;
    });
    double sum = 0.0;
    for (double v : watery->x) sum += v;
    return why + ": of the liquids x = y / K1(x) normalised, only one rich in water is (" + water +
           " " + Figure(watery->x[w] / sum) +
           "), and it would form, its sum y / K1 = " + Figure(watery->sum, 10) +
           " above 1: it is the free water";
}

// Where the routine reports the free-water models' organic liquid absent beside the vapour off its
// equilibrium with it (the liquid holding the water the vapour puts in it, or wherever its own
// search settled), the liquid the rows hold starts the model (OrganicLiquidHeld), its factor its
// shortfall; where they hold none, the start says why.
template <class H> void SettleOrganicLiquid(H& h, VapourTwoLiquidsStart& s, size_t w) {
    std::vector<double> held(s.x[0].size());
    for (size_t i = 0; i < held.size(); ++i) held[i] = s.k1[i] > 0.0 ? s.x[0][i] / s.k1[i] : 0.0;
    if (!(Distance(held, s.split.x1) > kOffEquilibrium)) return;
    std::optional<Incipient> l;
    s.unheld = OrganicLiquidHeld(h, s.x[0], w, l);
    if (!l) return;
    s.x[1] = l->x;
    s.k1 = l->k;
    s.factor[1] = std::max(0.0, 1.0 - l->sum);
}

// An absent liquid that the routine reports alike the other liquid (as it names a liquid that has
// not split off) starts at the incipient composition of the liquid that would split off instead,
// its factor its shortfall from forming, its K-values the routine's there.
template <class H>
void SeparateAbsentLiquid(H& h, const std::array<double, 3>& fraction, VapourTwoLiquidsStart& s) {
    // The routine names a lone liquid the first: the second is the one to find.
    for (size_t p = 2; p > 0; --p) {
        const size_t q = 3 - p;
        if (fraction[p] > 0.0 || Distance(s.x[p], s.x[q]) > kDistinctLiquids) continue;
        auto& x = p == 1 ? Own(h.X1) : Own(h.X2);
        auto& k = p == 1 ? h.K1 : h.K2;
        const std::optional<Incipient> incipient =
            IncipientLiquid(s.x[0], s.x[q], LiquidKValues(h, x, k));
        if (!incipient) continue;
        s.x[p] = incipient->x;
        (p == 1 ? s.k1 : s.k2) = incipient->k;
        s.factor[p] = std::max(0.0, 1.0 - incipient->sum);
    }
}

// The first liquid's fraction is what the others leave: where the routine finds that liquid
// absent it may stand at their rounding (4e-17; 1.2e-12 where its flash by vapour fraction
// settles the others from a guess: n-butane/water 0.05/0.95 at 1 bar and 0.9), neither zero nor
// a phase, and its factor at zero beside it leaves the complementarity without a slope. It is
// absent. So is a second liquid the routine gives a rounding's fraction beside the vapour alone,
// its factor at zero (toluene/water 0.5/0.5 at 10 bar, 1e-14 to 1.3e-12 of its water-rich liquid
// within some mK above its dew point, where that liquid falls short of forming by 0.48): the
// larger phase takes it.
inline constexpr double kRoundingFraction = 1e-10;
inline VapourTwoLiquids WithoutRoundingFraction(VapourTwoLiquids split) {
    const auto rounding = [](double f) { return f != 0.0 && std::fabs(f) <= kRoundingFraction; };
    if (rounding(split.lf2)) {
        if (split.vf >= split.lf1()) split.vf += split.lf2;
        split.lf2 = 0.0;
    }
    if (rounding(split.lf1())) {
        if (split.lf2 > 0.0)
            split.lf2 = 1.0 - split.vf;
        else
            split.vf = 1.0;
    }
    return split;
}

// The start of the routine's `split` of the model's feed: the K-values the routine's at the
// split's compositions, the absent phases at their incipient compositions.
template <class H>
VapourTwoLiquidsStart VapourTwoLiquidsStartOf(H& h, const VapourTwoLiquids& routine) {
    const VapourTwoLiquids split = WithoutRoundingFraction(routine);
    VapourTwoLiquidsStart s{split, {split.y, split.x1, split.x2}, {0.0, 0.0, 0.0}, {}, {}, {}, {}};
    const std::array<double, 3> fraction = {split.vf, split.lf1(), split.lf2};
    const TXValue& c = Components(h);
    HeldValues held;
    held.Hold(Elements(Own(h.Y), c), split.y);
    held.Hold(Elements(Own(h.X1), c), split.x1);
    held.Hold(Elements(Own(h.X2), c), split.x2);
    if constexpr (kKeyed<H>) {
        const std::optional<std::vector<double>> k1 = RoutineKValuesOf(h, Own(h.X1), h.K1);
        const std::optional<std::vector<double>> k2 = RoutineKValuesOf(h, Own(h.X2), h.K2);
        if (k1 && k2) {
            s.k1 = *k1;
            s.k2 = *k2;
            AbsentPhases(s.x, fraction, {nullptr, &s.k1, &s.k2}, s.factor);
            SeparateAbsentLiquid(h, fraction, s);
        }
    } else if (const std::optional<std::vector<double>> k1 = RoutineKValuesOf(h, Own(h.X1), h.K1)) {
        // The free water's K-values are the routine's for water alone: the vapour and the first
        // liquid are unnormalised against each other, the water as the routine gives it.
        s.k1 = *k1;
        AbsentPhases(s.x, fraction, {nullptr, &s.k1, nullptr}, s.factor);
        // An absent free water stands at its unnormalised composition in equilibrium with the
        // vapour, the vapour's water over its K-value from pure water (y_w P / Psat_w), and
        // falls short of forming by one less that.
        const auto w = std::max_element(split.x2.begin(), split.x2.end()) - split.x2.begin();
        if (ByEquations(SelectedBasis(h.FLASHBASIS)) && fraction[1] <= 0.0 && fraction[0] > 0.0)
            SettleOrganicLiquid(h, s, static_cast<size_t>(w));
        if (const std::optional<std::vector<double>> kw = RoutineKValuesOf(h, Own(h.X2), h.K1)) {
            s.waterK = std::pair{s.k1[w], (*kw)[w]};
            const double incipient = (*kw)[w] > 0.0 ? s.x[0][w] / (*kw)[w] : 1.0;
            if (split.lf2 <= 0.0 && incipient < 1.0) {
                s.x[2][w] = incipient;
                s.factor[2] = 1.0 - incipient;
            }
        }
    }
    return s;
}

// The start of the routine's T-P split of the model's state.
template <class H> RoutineAnswer<VapourTwoLiquidsStart> VapourTwoLiquidsStartOf(H& h) {
    const RoutineAnswer<VapourTwoLiquids> split = RoutineThreePhaseSplit(h);
    if (!split) return RefusalOf<VapourTwoLiquidsStart>(split);
    return VapourTwoLiquidsStartOf(h, *split);
}

// How far inside its two phases, in the vapour fraction, a feed that boils at one temperature
// given its bubble or dew point starts its flash by enthalpy.
inline constexpr double kInsideTwoPhases = 1e-6;

// A phase absent at its very formation point (a dew point given) stands at fraction zero with
// its factor zero: the corner of its complementarity, where the row's slope depends on the sign
// of a rounding error in the factor, and one sign leaves the Newton step singular. Its factor
// starts this far above zero, so that the iteration approaches the corner from the side where
// the phase is absent: a tenth of the rounding of zero within which the solve holds a row whose
// unknowns are of size 1 (1e-13 of them), so that the rows the factor alone puts off their root
// (the phase's complementarity, the wide vapour fraction) hold as the start leaves them, and a
// re-solve at the point takes no step. (The free-water model keeps its factors as the routine
// gives them, and where LiquidsAtCorner holds an absent liquid's factor stands at the corner
// itself.)
inline constexpr double kCornerFactor = 1e-14;

// The factor the smooth rows give a phase of the routine's `factor` and `fraction` (one of them
// zero), `smoothing` their tolerance: they hold the factor times the fraction at a quarter of it
// and leave the difference the routine's, d, so the factor is (d + sqrt(d^2 + smoothing)) / 2.
// The wide vapour fraction multiplies the liquids' factors by 1000: beside a liquid short of
// forming by F, the one that forms at the dew point stands at a factor of about sqrt(smoothing) / 2
// there, which puts the wide vapour fraction 500 F sqrt(smoothing) above 1 (0.075 for F = 0.15 and
// the default 1e-6), and a wide vapour fraction of 1 is met where that liquid's fraction L holds
// L^2 = 250 F smoothing, some 0.006 short of the dew point. Without smoothing, the routine's
// factor.
inline double SmoothedFactor(double factor, double fraction, double smoothing) {
    const double d = factor - fraction;
    return 0.5 * (d + std::sqrt(d * d + smoothing));
}

// The routine's state `s` of the feed `z` as the smooth rows (tolerance `smoothing` > 0) hold it,
// its K-values held (each phase's unnormalised composition against the first liquid's): the
// fractions V, L1, L2 (summing to one), the factors F = smoothing / (4 L) and the compositions,
// the first liquid z / (L1 + V K1 + L2 K2), the vapour K1 times it and the second liquid K2 times
// it, each phase's sum plus its factor alike. Its wide vapour fraction is what a vapour fraction
// given is judged by: reading each factor off the routine's state alone (SmoothedFactor), with the
// vapour's fraction the routine's, misses it where both liquids stand within the square root of the
// tolerance of forming, the product of their factors magnified a thousandfold (1.018 for 1.000 on
// hexane/water/toluene at 1e-4 beside its dew point). The rows' residuals are the slopes of a
// concave function of (V, L2), so Newton's steps, halved to keep every fraction positive and the
// residuals falling, find its one root. None where a component of the feed is absent from the
// first liquid, where the K-values alone leave the split free (the slopes of the residuals
// without the factors' terms all but singular: fewer than three components, or a trace beside
// two, where three phases coexist at one temperature, their split set by the balance there) and,
// at a temperature the rows hold (`temperatureHeld`: a T-P state), no phase the routine finds
// absent falls short of forming; or where the steps stall.
inline constexpr double kFreeSplit = 1e-6;
struct SmoothSplit {
    std::array<double, 3> fraction, factor;
    std::array<std::vector<double>, 3> x;
    bool alike = false; // the liquids alike (AlikeRowsSplit)
    double WideVapourFraction() const {
        return fraction[0] - factor[0] + 1000.0 * factor[1] * factor[2];
    }
};
inline std::optional<SmoothSplit> SmoothRowsSplit(const std::vector<double>& z,
                                                  const VapourTwoLiquidsStart& s, double smoothing,
                                                  bool temperatureHeld = false) {
    const size_t n = z.size();
    std::vector<double> k1(n, 0.0), k2(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        if (z[i] <= 0.0) continue;
        if (!(s.x[1][i] > 0.0)) return std::nullopt;
        k1[i] = s.x[0][i] / s.x[1][i];
        k2[i] = s.x[2][i] / s.x[1][i];
    }
    const double q = smoothing / 4.0;
    // The residuals at (V, L2) and their slopes.
    struct Rows {
        double g1 = 0.0, g2 = 0.0, a = 0.0, b = 0.0, c = 0.0;
    };
    const auto rows = [&](double v, double l2) {
        const double l1 = 1.0 - v - l2;
        Rows r;
        for (size_t i = 0; i < n; ++i) {
            if (z[i] <= 0.0) continue;
            const double d = l1 + v * k1[i] + l2 * k2[i], x = z[i] / d;
            const double u = k1[i] - 1.0, w = k2[i] - 1.0;
            r.g1 += u * x;
            r.g2 += w * x;
            r.a -= u * u * x / d;
            r.b -= u * w * x / d;
            r.c -= w * w * x / d;
        }
        const double byL1 = q / (l1 * l1);
        r.g1 += q / v - q / l1;
        r.g2 += q / l2 - q / l1;
        r.a -= q / (v * v) + byL1;
        r.b -= byL1;
        r.c -= q / (l2 * l2) + byL1;
        return r;
    };
    const auto inside = [](double v, double l2) { return v > 0.0 && l2 > 0.0 && v + l2 < 1.0; };
    std::array<double, 3> start = {s.split.vf, s.split.lf1(), s.split.lf2};
    // Where the K-values leave the split free, a phase the routine finds absent but short of
    // forming at the temperature the rows hold still fixes it: the closures pin its factor at its
    // shortfall whatever the split, so the smooth rows hold it at the fraction of a quarter of the
    // tolerance over that, as large as the others where the shortfall is small (a vapour fraction
    // of 0.28 for n-pentane/water 1e-5 K below its three-phase temperature at 1 bar), the balances
    // sharing out the rest. Where the temperature is still to be found (given a vapour fraction),
    // the rows move it off the routine's instead, and the split stays free.
    size_t pinned = 3; // none
    for (size_t p = 0; p < 3 && temperatureHeld; ++p)
        if (start[p] <= 0.0 && s.factor[p] > 0.0) pinned = p;
    {
        const Rows bare = rows(1.0 / 3.0, 1.0 / 3.0);
        const double a = bare.a + q * 18.0, b = bare.b + q * 9.0, c = bare.c + q * 18.0;
        if (a * c - b * b > kFreeSplit * a * c)
            pinned = 3;
        else if (pinned == 3)
            return std::nullopt;
    }
    // From the routine's fractions, each absent phase at the fraction the smooth rows give it
    // beside its shortfall (a pinned one at that over its factor), the whole scaled back to one.
    double total = 0.0;
    for (size_t p = 0; p < 3; ++p) {
        const double fraction = std::max(0.0, start[p]);
        total += start[p] =
            p == pinned ? q / s.factor[p]
                        : SmoothedFactor(s.factor[p], fraction, smoothing) - s.factor[p] + fraction;
    }
    double v = start[0] / total, l2 = start[2] / total;
    Rows r = rows(v, l2);
    for (int step = 0; step < 100; ++step) {
        const double norm = std::max(std::fabs(r.g1), std::fabs(r.g2));
        if (norm <= 1e-14) break;
        const double det = r.a * r.c - r.b * r.b;
        const double dv = -(r.g1 * r.c - r.g2 * r.b) / det;
        const double dl = -(r.a * r.g2 - r.b * r.g1) / det;
        double t = 1.0;
        Rows next;
        for (; t > 1e-12; t /= 2.0)
            if (inside(v + t * dv, l2 + t * dl) &&
                std::max(std::fabs((next = rows(v + t * dv, l2 + t * dl)).g1), std::fabs(next.g2)) <
                    norm)
                break;
        if (!(t > 1e-12)) break;
        v += t * dv;
        l2 += t * dl;
        r = next;
    }
    const double l1 = 1.0 - v - l2;
    // The residuals hold within 1e-10, or within the rounding of their terms q / L where a phase
    // is small: its fraction, one less the others' (n-pentane/water's organic liquid of 2.9e-7
    // above its dew point at 1 bar), stands a rounding off, which q / L^2 magnifies (to 7e-10).
    const double smallest = std::min({v, l1, l2});
    const double rounding =
        4.0 * std::numeric_limits<double>::epsilon() * q / (smallest * smallest);
    if (!(std::max(std::fabs(r.g1), std::fabs(r.g2)) <= std::max(1e-10, rounding)))
        return std::nullopt;
    SmoothSplit split{{v, l1, l2}, {q / v, q / l1, q / l2}, {s.x[0], s.x[1], s.x[2]}};
    for (size_t i = 0; i < n; ++i) {
        if (z[i] <= 0.0) continue;
        split.x[1][i] = z[i] / (l1 + v * k1[i] + l2 * k2[i]);
        split.x[0][i] = k1[i] * split.x[1][i];
        split.x[2][i] = k2[i] * split.x[1][i];
    }
    return split;
}

// The smooth rows' split (tolerance `smoothing` > 0) of the routine's state `s` of the feed `z`
// where that state holds at most one liquid and gives an absent one its composition (no other
// liquid stands apart from it in equilibrium with the vapour): the two liquids' compositions,
// K-values and closures are then alike, so their factors are alike and their fractions, a quarter
// of the tolerance over the factor, even halves of the liquid L. The split is one of two phases
// whose liquid's factor is smoothing / (2 L): the vapour's fraction V closes
// smoothing / (4 V) + sum K x = smoothing / (2 L) + sum x with x = z / (L + V K), which falls in
// V. Beyond the dew point the half liquids' product of factors, 1000 (smoothing / (2 L))^2 in the
// wide vapour fraction, holds L^3 near 250 smoothing^2 where a wide vapour fraction of 1 is given.
// A liquid that holds none of a component (free water beside the traces of water's organic
// liquid) leaves it to the other's half. None where the liquids stand apart.
inline std::optional<SmoothSplit> AlikeRowsSplit(const std::vector<double>& z,
                                                 const VapourTwoLiquidsStart& s, double smoothing) {
    // A liquid without a composition (a dry feed's free water) is alike none.
    const bool one = s.split.lf2 <= 0.0 || s.split.lf1() <= 0.0;
    if (!(smoothing > 0.0) || !one || !(Sum(s.x[1]) > kNoComposition) ||
        !(Sum(s.x[2]) > kNoComposition) || Distance(s.x[1], s.x[2]) > kDistinctLiquids)
        return std::nullopt;
    const size_t n = z.size();
    std::vector<double> k(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        if (z[i] <= 0.0) continue;
        if (!(s.x[1][i] > 0.0)) return std::nullopt;
        k[i] = s.x[0][i] / s.x[1][i];
    }
    const double q = smoothing / 4.0;
    const auto closure = [&](double v) {
        const double l = 1.0 - v;
        double g = q / v - 2.0 * q / l;
        for (size_t i = 0; i < n; ++i)
            if (z[i] > 0.0) g += (k[i] - 1.0) * z[i] / (l + v * k[i]);
        return g;
    };
    double lo = 0.0, hi = 1.0;
    for (double v = 0.5; v > lo && v < hi; v = 0.5 * (lo + hi)) (closure(v) > 0.0 ? lo : hi) = v;
    const double v = 0.5 * (lo + hi), l = 1.0 - v;
    SmoothSplit split{{v, 0.5 * l, 0.5 * l}, {q / v, 2.0 * q / l, 2.0 * q / l}, s.x, true};
    for (size_t i = 0; i < n; ++i) {
        if (z[i] <= 0.0) continue;
        const bool both = s.x[2][i] > 0.0;
        split.x[1][i] = z[i] / ((both ? l : 0.5 * l) + v * k[i]);
        split.x[2][i] = both ? split.x[1][i] : 0.0;
        split.x[0][i] = k[i] * split.x[1][i];
    }
    return split;
}

// The smooth rows' split (tolerance `smoothing`) of the routine's state `s` of the model's feed
// `z`: AlikeRowsSplit where the routine holds one liquid and the other alike it (on the
// free-water model, a feed of water and its traces, whose organic liquid, tied to the vapour in
// its water as the free water is, is water too); otherwise SmoothRowsSplit (`temperatureHeld`
// as there). None where it is not found, or without smoothing.
inline std::optional<SmoothSplit> RowsSplit(const std::vector<double>& z,
                                            const VapourTwoLiquidsStart& s, double smoothing,
                                            bool temperatureHeld = false) {
    if (!(smoothing > 0.0)) return std::nullopt;
    if (std::optional<SmoothSplit> alike = AlikeRowsSplit(z, s, smoothing)) return alike;
    return SmoothRowsSplit(z, s, smoothing, temperatureHeld);
}

// On "SmoothEquation" the smooth rows hold a phase's fraction times its factor at a quarter of
// their tolerance. A vapour at its very formation point (a bubble point given: its fraction and
// factor both within the square root of the tolerance of 0) stands there at some half that root
// in each, 5e-4 by default; its molar volume, hundreds of times the liquids', moves a stream's
// mixture density by a sixth over that fraction, and the stream's rows curved in it (a flow as a
// volume flow times a density) held a Newton iteration from the routine's 0 to a tenth of its
// step at each step. Such a vapour starts where the smooth rows hold it instead: at the fraction
// and factor whose product is a quarter of the tolerance and whose difference is the routine's
// (its shortfall less its fraction); none where it stands further from its corner.
struct FractionAndFactor {
    double fraction, factor;
};
inline std::optional<FractionAndFactor> SmoothCorner(double tolerance, double fraction,
                                                     double factor) {
    const double d = std::max(0.0, factor) - std::max(0.0, fraction);
    if (!(tolerance > 0.0) || std::fabs(d) > std::sqrt(tolerance)) return std::nullopt;
    const double f = SmoothedFactor(d, 0.0, tolerance);
    return FractionAndFactor{f - d, f};
}

// The four-phase flash states its phase split by its own rows whatever its basis.
template <class H> constexpr bool kSmoothRowsOnSmoothBasis = !requires(H & h) {
    h.LFP;
};

// Whether the basis's phase-factor rows ("ProcedurePV", "ProcedureTV") hold an absent liquid's
// fraction at 0 and leave its factor free: it enters only the wide vapour fraction, through its
// product with the other liquid's factor, which is 0 where that liquid is present (the vapour
// beside one liquid) and may be 0 where it is absent too (a dew point). Above 0 it has no slope
// in any row and the step is singular; at 0 itself, the corner, the phase-factor routine's slope
// is its edge value toward the fraction and the factor alike, and the rows fix it. So on those
// bases a liquid's factor starts at 0, whatever the model is given (its temperature too). The
// four-phase flash states its split by its own rows whatever its basis.
template <class H> bool LiquidsAtCorner(H& h) {
    const FlashBasis basis = SelectedBasis(h.FLASHBASIS);
    return kSmoothRowsOnSmoothBasis<H> &&
           (basis == FlashBasis::kProcedurePV || basis == FlashBasis::kProcedureTV);
}

// Writes the routine's molar masses and densities of the phases the start `s` holds present into
// the model's members, which the rows of other objects read with those phases' fractions (a
// stream's mass and volume flows). The rigorous liquids' stability check reads them all, and its
// locks act on the K-values: they stand in one block with the flash, which the start alone moves,
// and left at their defaults (a molar mass of 75 for water) a stream's rows stood so far off that
// its solve took a dozen steps (heptane/water 0.9/0.1 at 10 bar, given a vapour fraction of 0.1).
template <class H> void StartPhaseProperties(H& h, const VapourTwoLiquidsStart& s) {
    const std::array<double, 3> fraction = {s.split.vf, s.split.lf1(), s.split.lf2};
    if (fraction[0] > 0.0) StartVapourDensity(h);
    const auto liquid = [&](double present, auto& x, RK_VarParam& mw, RK_VarParam& rho,
                            RK_VarParam& mass) {
        if (!(present > 0.0)) return;
        StartMolarMass(h, x, mw);
        StartMolarDensity<RKProc_PDENS_MOL_LIQ>(h, x, rho);
        StartAt(mass, rho.fv() * mw.fv());
    };
    liquid(fraction[1], Own(h.X1), Own(h.MWL1), Own(h.RHOL1), Own(h.RHOML1));
    liquid(fraction[2], Own(h.X2), Own(h.MWL2), Own(h.RHOL2), Own(h.RHOML2));
}

// Given its temperature and vapour fraction, a model whose vapour stands at its corner (its
// factor `factor`) finds its pressure where the vapour closes against the first liquid, its sum
// plus its factor that liquid's: at the routine's bubble point it sums to one, the factor short.
// The K-values being inversely proportional to the pressure, the pressure that scales them by what
// the closure asks of the vapour's sum over what it holds closes it, the liquids unmoved; a start
// left the factor short held the iteration's line search there, the rows of K-values of 2e5 (a
// hydrocarbon's in water) missing by the rounding of their curvature over the step.
template <class H> void CloseVapourByPressure(H& h, double factor) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> y = Elements(Own(h.Y), c), x1 = Elements(Own(h.X1), c);
    double vapour = 0.0, liquid = h.L1FACTOR.fv();
    for (const RK_VarParam* v : y) vapour += v->fv();
    for (const RK_VarParam* v : x1) liquid += v->fv();
    if (!(vapour > 0.0 && liquid - factor > 0.0)) return;
    const double scale = (liquid - factor) / vapour;
    StartAt(Own(h.P), Own(h.P).fv() / scale);
    for (RK_VarParam* v : y) StartAt(*v, v->fv() * scale);
    for (RK_VarParam* v : Elements(h.K1, c)) StartAt(*v, v->fv() * scale);
    if constexpr (requires { h.K2; })
        for (RK_VarParam* v : Elements(h.K2, c)) StartAt(*v, v->fv() * scale);
    if constexpr (requires { h.K2W; })
        for (RK_VarParam* v : {&h.K1W, &h.K2W}) StartAt(*v, v->fv() * scale);
}

template <class H>
RoutineAnswer<std::pair<double, VapourTwoLiquids>>
RoutineThreePhaseSplitForGiven(H& h, EquilibriumGiven given);

// BoilsAtOneTemperature by the three-phase routine.
template <class H> bool ThreePhaseBoilsAtOneTemperature(H& h) {
    return BoilsAtOneTemperature(h, [&]() -> std::optional<double> {
        const auto s = RoutineThreePhaseSplitForGiven(h, EquilibriumGiven::kVapourFraction);
        if (!s) return std::nullopt;
        return s->first;
    });
}

// Writes the start `s` into the model's unknowns. On a procedure basis the compositions are the
// procedure's, normalised also where a phase is absent (its factor tells how far it falls short
// of forming), as the procedure's rows hold them: the free-water flash's first liquid too, which
// unnormalised at a dew point (its K-values' sum against it 1, the vapour's shortfall row at its
// turn) sent the first step off the dew point, to converge back onto the turn of the free
// water's shortfall, where an iterate on its floor beside the vapour alone has no row moving
// with H.
template <class H> void WriteVapourTwoLiquidsStart(H& h, const VapourTwoLiquidsStart& s) {
    const TXValue& c = Components(h);
    const bool byEquations = ByEquations(SelectedBasis(h.FLASHBASIS));
    StartEach(h, Own(h.Y), byEquations ? s.x[0] : s.split.y);
    StartVapourMolarMass(h);
    StartEach(h, Own(h.X1), byEquations ? s.x[1] : s.split.x1);
    StartEach(h, Own(h.X2), byEquations ? s.x[2] : s.split.x2);
    StartAt(Own(h.VF), s.split.vf);
    StartAt(Own(h.LF1), s.split.lf1());
    StartAt(Own(h.LF2), s.split.lf2);
    StartAt(Own(h.HV), s.split.hv);
    StartAt(Own(h.HL1), s.split.hl1);
    StartAt(Own(h.HL2), s.split.hl2);
    if constexpr (kKeyed<H>) {
        StartAt(h.LOCK1, 0.0);
        StartAt(h.LOCK2, 0.0);
        if (!s.k2.empty()) StartEach(h, h.K2, s.k2);
        StartPhaseProperties(h, s);
    }
    if (!s.k1.empty() && !Elements(h.K1, c).empty()) StartEach(h, h.K1, s.k1);
    // The free water's K-values, rows of their own call on every basis. On "Procedure" its factor
    // is its shortfall by them, which turns at zero where the free water forms (a dew point), so
    // that a K-value left where it stood puts the row on the wrong side of the turn. On the
    // equation bases the vapour's water is K2W times the free water's: left at its default of 1
    // beside methane boiling at -160 degC (the routine's 1e-15 to 1e-11), the first step moved
    // that water 1e4 times too far and drove the organic liquid's K-value to its bound.
    if constexpr (requires { h.K2W; })
        if (s.waterK) {
            StartAt(h.K1W, s.waterK->first);
            StartAt(h.K2W, s.waterK->second);
        }
    const std::array<double, 3> fraction = {s.split.vf, s.split.lf1(), s.split.lf2};
    const bool liquidsAtCorner = LiquidsAtCorner(h);
    const auto factor = [&](size_t p) {
        if (p > 0 && liquidsAtCorner) return 0.0;
        return fraction[p] > 0.0 || !kKeyed<H> ? s.factor[p] : std::max(s.factor[p], kCornerFactor);
    };
    StartAt(h.VFACTOR, factor(0));
    StartAt(h.L1FACTOR, factor(1));
    StartAt(h.L2FACTOR, factor(2));
    StartAt(h.ZFACTOR, 1.0);
    // Where the basis flashes the feed by its enthalpy ("ProcedurePH", or "Procedure" handing
    // over to it), that flash reads H: where H is not given, it starts at the split's.
    const FlashBasis basis = SelectedBasis(h.FLASHBASIS);
    if (ThreePhaseCalledFlash(h, basis) == FlashBasis::kProcedurePH) {
        // A feed that boils at one temperature given a vapour fraction of 0 or 1 starts a little
        // inside its two phases: at the bubble or dew point itself the flash's slopes in H are
        // those of the side its step takes, from the single phase none in the vapour fraction,
        // and the wide vapour fraction's product of both liquids' factors held the state at its
        // double root (water beside a component at 0 at 0.3 bar given 1: 13 steps, halving the
        // miss). Inside, the vapour fraction moves with H along the lever rule, and a step meets
        // the point.
        double vf = s.split.vf;
        if (VapourFractionGiven(GivenOf(h)) && ThreePhaseBoilsAtOneTemperature(h))
            vf = std::clamp(vf, kInsideTwoPhases, 1.0 - kInsideTwoPhases);
        const double liquid =
            s.split.vf < 1.0
                ? (s.split.lf1() * s.split.hl1 + s.split.lf2 * s.split.hl2) / (1.0 - s.split.vf)
                : s.split.hl1;
        StartAt(h.H, vf * s.split.hv + (1.0 - vf) * liquid);
    }
    if constexpr (kSmoothRowsOnSmoothBasis<H>) {
        if (basis != FlashBasis::kSmoothEquation) return;
        const std::optional<FractionAndFactor> vapour =
            SmoothCorner(h.FLASHSMOOTHTOL.v(), fraction[0], factor(0));
        if (!vapour) return;
        // The liquids keep their share of what the vapour leaves; the vapour's density, which
        // the stream's reads with the vapour's fraction, is the routine's.
        const double liquids = (1.0 - vapour->fraction) / (1.0 - std::max(0.0, fraction[0]));
        StartAt(Own(h.VF), vapour->fraction);
        StartAt(Own(h.LF1), s.split.lf1() * liquids);
        StartAt(Own(h.LF2), s.split.lf2 * liquids);
        StartAt(h.VFACTOR, vapour->factor);
        if (GivenOf(h) == EquilibriumGiven::kTemperatureVapourFraction)
            CloseVapourByPressure(h, vapour->factor);
        StartVapourDensity(h);
    }
}

// On "SmoothEquation" each phase's factor as the smooth rows hold it beside the routine's
// fraction, and each liquid's composition scaled to close against the vapour by it; with
// `fractions`, a phase absent short of forming also at the fraction they hold it at (tol / (4 F),
// taken from the largest phase), off its bound.
inline void SmoothFactors(VapourTwoLiquidsStart& s, double smoothing, bool fractions) {
    std::array<double, 3> fraction = {s.split.vf, s.split.lf1(), s.split.lf2};
    const size_t largest = std::max_element(fraction.begin(), fraction.end()) - fraction.begin();
    for (size_t p = 0; p < 3; ++p) {
        // A vapour at its very corner is placed on the smooth rows where the start is written.
        if (p == 0 && SmoothCorner(smoothing, fraction[0], s.factor[0])) continue;
        const double f = SmoothedFactor(s.factor[p], fraction[p], smoothing);
        if (fractions && fraction[p] <= 0.0 && s.factor[p] > 0.0 && p != largest) {
            fraction[p] = f - s.factor[p];
            fraction[largest] -= fraction[p];
        }
        s.factor[p] = f;
    }
    s.split.vf = fraction[0];
    s.split.lf2 = fraction[2];
    double vapour = s.factor[0];
    for (double y : s.x[0]) vapour += y;
    for (size_t p = 1; p < 3; ++p) {
        double sum = 0.0;
        for (double x : s.x[p]) sum += x;
        if (sum > 0.0)
            for (double& x : s.x[p]) x *= (vapour - s.factor[p]) / sum;
    }
}

// Puts the start `s` on the smooth rows' `split`: fractions, factors and compositions alike, and
// two alike liquids' K-values.
inline void StandOn(VapourTwoLiquidsStart& s, const SmoothSplit& split) {
    s.split.vf = split.fraction[0];
    s.split.lf2 = split.fraction[2];
    s.factor = split.factor;
    s.x = split.x;
    if (split.alike) s.k2 = s.k1;
}
// Moves the start `s` of the feed `z` onto the routine's T-P split as the model's smooth rows
// (tolerance `smoothing`) hold it beside its K-values (RowsSplit). False, nothing moved, where
// that split is not found.
inline bool OntoSmoothRows(VapourTwoLiquidsStart& s, const std::vector<double>& z,
                           double smoothing) {
    const std::optional<SmoothSplit> onRows = RowsSplit(z, s, smoothing, true);
    if (onRows) StandOn(s, *onRows);
    return onRows.has_value();
}

// On "SmoothEquation" the model starts on the smooth rows where their split beside the routine's
// K-values is found (RowsSplit: two alike liquids in even halves): a start at the routine's own
// factors, where the smooth rows hold each at a quarter of their tolerance over its phase's
// fraction, stood so far from them beside a small phase (a vapour fraction of 0.006 near a bubble
// point, its factor 4e-5 at 1e-6) that a converged state re-solved as it stands took 17 steps, and
// at a smoothing of 1e-4 fell to the blocks. Otherwise the free-water model starts with its factors
// as the smooth rows hold them, an absent phase off its bound: re-solved as it stands with the
// vapour absent, a start at a vapour fraction of 0 led the stream's to its bound, where the line
// search stalled beside the smooth rows' 5e-6.
template <class H> int StartVapourTwoLiquids(H& h) {
    RoutineAnswer<VapourTwoLiquidsStart> s = VapourTwoLiquidsStartOf(h);
    h.Refuse(s ? s->unheld : RefusalWords(StateWords(h), s));
    if (!s || !s->unheld.empty()) return -1;
    if (kSmoothRowsOnSmoothBasis<H> && SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation &&
        !OntoSmoothRows(*s, Normalised(h, h.Z), h.FLASHSMOOTHTOL.v()) && !kKeyed<H>)
        SmoothFactors(*s, h.FLASHSMOOTHTOL.v(), true);
    WriteVapourTwoLiquidsStart(h, *s);
    return 0;
}

// Whether the model's two liquids stand alike within `tolerance` where the routine's `split` holds
// one liquid and gives the absent one its composition (where no other liquid stands apart from it
// in equilibrium with the vapour): the two are then that one liquid, however the model shares it
// between them. The smooth rows cannot hold one of two alike liquids at zero beside the other,
// their factors being alike too, and share it evenly.
template <class H> bool OneLiquidAlike(H& h, const VapourTwoLiquids& split, double tolerance) {
    const bool one = split.lf2 <= tolerance || split.lf1() <= tolerance;
    return one && Distance(split.x1, split.x2) <= kDistinctLiquids &&
           Distance(Normalised(h, Own(h.X1)), Normalised(h, Own(h.X2))) <= tolerance;
}

// Where the model's phase fractions, or the compositions of the phases the routine finds
// present, stand apart from the routine's `split` within `tolerance` (the two liquids taken in
// either order: the equations do not name them), in words, or "".
template <class H>
std::string ThreePhaseFractionDisagreement(H& h, const VapourTwoLiquids& split, double tolerance) {
    const double vf = Own(h.VF).fv(), lf1 = Own(h.LF1).fv(), lf2 = Own(h.LF2).fv();
    const auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    const bool liquids =
        (near(lf1, split.lf1()) && near(lf2, split.lf2)) ||
        (near(lf1, split.lf2) && near(lf2, split.lf1())) ||
        (near(lf1 + lf2, split.lf1() + split.lf2) && OneLiquidAlike(h, split, tolerance));
    if (near(vf, split.vf) && liquids) return "";
    return "converged to phase fractions " + Figure(vf) + " (vapour), " + Figure(lf1) + ", " +
           Figure(lf2) + " (liquids) where the flash routine gives " + Figure(split.vf) + ", " +
           Figure(split.lf1()) + ", " + Figure(split.lf2);
}

template <class H>
std::string ThreePhaseSplitDisagreement(H& h, const VapourTwoLiquids& split, double tolerance) {
    if (std::string why = ThreePhaseFractionDisagreement(h, split, tolerance); !why.empty())
        return why;
    const double lf1 = Own(h.LF1).fv(), lf2 = Own(h.LF2).fv();
    const bool inOrder =
        std::fabs(lf1 - split.lf1()) <= tolerance && std::fabs(lf2 - split.lf2) <= tolerance;
    const std::vector<double> y = Normalised(h, Own(h.Y)), x1 = Normalised(h, Own(h.X1)),
                              x2 = Normalised(h, Own(h.X2));
    std::string why;
    if (split.vf > 0.0) why = CompositionDisagreement("vapour", y, split.y, tolerance);
    // Two alike liquids are the routine's one, each compared with it.
    const bool alike = OneLiquidAlike(h, split, tolerance);
    const std::vector<double>& first = inOrder ? split.x1 : split.x2;
    const std::vector<double>& second = inOrder ? split.x2 : split.x1;
    if (why.empty() && (alike || (inOrder ? split.lf1() : split.lf2) > 0.0))
        why = CompositionDisagreement("first liquid", x1, first, tolerance);
    if (why.empty() && (alike || (inOrder ? split.lf2 : split.lf1()) > 0.0))
        why = CompositionDisagreement("second liquid", x2, second, tolerance);
    return why.empty() ? "" : "converged to " + why;
}

// The routine's balance of the three phases of `split` against the feed `z`.
inline std::string ThreePhaseBalance(const std::vector<double>& z, const VapourTwoLiquids& s) {
    return BalanceDisagreement(z, {{s.vf, &s.y}, {s.lf1(), &s.x1}, {s.lf2, &s.x2}});
}

// The three-phase routine's split at the model's pressure and composition for what it is given
// in place of its temperature (its molar vapour fraction, its enthalpy), with the temperature it
// puts the split at; at the model's temperature, given its vapour fraction, with the pressure it
// puts it at. None when there is nothing to ask, refused where the routine refuses.
template <class H>
RoutineAnswer<std::pair<double, VapourTwoLiquids>>
RoutineThreePhaseSplitForGiven(H& h, EquilibriumGiven given) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> y = Elements(Own(h.Y), c);
    const std::vector<RK_VarParam*> x1 = Elements(Own(h.X1), c);
    const std::vector<RK_VarParam*> x2 = Elements(Own(h.X2), c);
    if (Elements(h.Z, c).empty() || y.empty() || x1.empty() || x2.empty()) return std::nullopt;
    const bool byEnthalpy = given == EquilibriumGiven::kEnthalpy;
    ArgumentRecord call;
    GivenInputs(h, given, call);
    call.Argument(h.RIGOR);
    if constexpr (kKeyed<H>) KeyComponentArguments(call, h);
    std::vector<RK_VarParam*> outputs;
    GivenOutputs(h, given, call, outputs);
    ArrayArgument(call, Own(h.Y), c);
    ArrayArgument(call, Own(h.X1), c);
    ArrayArgument(call, Own(h.X2), c);
    outputs.insert(outputs.end(), y.begin(), y.end());
    outputs.insert(outputs.end(), x1.begin(), x1.end());
    outputs.insert(outputs.end(), x2.begin(), x2.end());
    const std::initializer_list<RK_VarParam*> scalars = {&Own(h.LF2), &Own(h.HV), &Own(h.HL1),
                                                         &Own(h.HL2)};
    for (RK_VarParam* v : scalars) {
        call.Argument(*v);
        outputs.push_back(v);
    }
    using PH = std::conditional_t<kKeyed<H>, RKProc_PFLASH3PHKC, RKProc_PFLASH3PH>;
    using PV = std::conditional_t<kKeyed<H>, RKProc_PFLASH3PVKC, RKProc_PFLASH3PV>;
    using TV = std::conditional_t<kKeyed<H>, RKProc_PFLASH3TVKC, RKProc_PFLASH3TV>;
    const RoutineAnswer<std::vector<double>> values =
        given == EquilibriumGiven::kTemperatureVapourFraction
            ? FlashValues<TV, TV>(true, h, call, outputs)
            : FlashValues<PH, PV>(byEnthalpy, h, call, outputs);
    if (!values) return RefusalOf<std::pair<double, VapourTwoLiquids>>(values);
    const size_t n = y.size();
    const auto at = values->begin() + (byEnthalpy ? 2 : 1);
    VapourTwoLiquids split;
    split.vf = byEnthalpy ? (*values)[1] : GivenVapourFraction(h);
    split.y.assign(at, at + n);
    split.x1.assign(at + n, at + 2 * n);
    split.x2.assign(at + 2 * n, at + 3 * n);
    split.lf2 = *(at + 3 * n);
    split.hv = *(at + 3 * n + 1);
    split.hl1 = *(at + 3 * n + 2);
    split.hl2 = *(at + 3 * n + 3);
    return std::pair{(*values)[0], split};
}

// The row state of the three-phase models (RowState): on "Procedure" without the polymer
// properties, kBoilsAtOneTemperature where the phase rule leaves their feed no temperature of its
// own once its three phases coexist at its pressure: fewer than three components present, or a
// trace beside two, whose three phases, present at its bubble point, are no longer all present
// kOneBoilingTemperature above it (some 1e-8 K for a 1e-9 trace of toluene beside heptane and
// water); and where T cannot resolve its split (ThreePhaseBoilsAtOneTemperature); otherwise (a
// list of fewer than three components takes those rows anyway) 0.
template <class H> int VapourTwoLiquidsRowState(H& h) {
    if constexpr (requires { h.POLYMERPROP; })
        if (!is(h.POLYMERPROP, "No")) return 0;
    if (SelectedBasis(h.FLASHBASIS) != FlashBasis::kProcedure || Components(h).SetSize() < 3)
        return 0;
    const std::vector<RK_VarParam*> z = Elements(h.Z, Components(h));
    if (std::count_if(z.begin(), z.end(), [](RK_VarParam* x) { return x->fv() > 0.0; }) < 3 ||
        ThreePhaseBoilsAtOneTemperature(h))
        return kBoilsAtOneTemperature;
    const auto bothLiquids = [](const VapourTwoLiquids& routine) {
        const VapourTwoLiquids split = WithoutRoundingFraction(routine);
        return split.lf1() > 0.0 && split.lf2 > 0.0;
    };
    HeldValues held;
    held.Hold({&h.VFR}, {0.0});
    const auto bubble = RoutineThreePhaseSplitForGiven(h, EquilibriumGiven::kVapourFraction);
    if (!bubble || !bothLiquids(bubble->second)) return 0;
    held.Hold({&Own(h.T)}, {bubble->first + kOneBoilingTemperature});
    const std::optional<VapourTwoLiquids> above = RoutineThreePhaseSplit(h);
    return above && !bothLiquids(*above) ? kBoilsAtOneTemperature : 0;
}

// The smooth rows' split of the routine's state `s` of the model's feed `z`: RowsSplit where the
// K-values fix it or the liquids are alike (`temperatureHeld` as there); where they leave it free
// (fewer than three components), each phase's factor as the smooth rows hold it beside the
// routine's fraction, an absent phase at the fraction they hold it at (SmoothFactors), as the wide
// vapour fraction reads them.
inline std::optional<SmoothSplit> SmoothSplitOf(const std::vector<double>& z,
                                                const VapourTwoLiquidsStart& s, double smoothing,
                                                bool temperatureHeld = false) {
    if (std::optional<SmoothSplit> split = RowsSplit(z, s, smoothing, temperatureHeld))
        return split;
    VapourTwoLiquidsStart standIn = s;
    SmoothFactors(standIn, smoothing, true);
    return SmoothSplit{
        {standIn.split.vf, standIn.split.lf1(), standIn.split.lf2}, standIn.factor, standIn.x};
}

// The smooth rows' state of the wide vapour fraction w given on "SmoothEquation", where over the
// molar vapour fraction it jumps: the root of the wide vapour fraction of `rowsOf` (the rows' split
// of the routine's T-P state), which rises steadily with T (falls with P), searched for over T
// (given T, over P) from `from` (kelvin, or the pressure), and where `shortThere` only where the
// split there reads short of w. The routine's T-P state at the root is written into `at` and its
// temperature (its pressure) into `found`, with the rows' split returned; none, nothing moved,
// where no state within kWidestRatio gives w.
template <class H, class RowsOf>
std::optional<SmoothSplit> RowsStateOverT(H& h, RK_VarParam& found, VapourTwoLiquidsStart& at,
                                          const RowsOf& rowsOf, double from, bool shortThere) {
    const double w = h.VFR.fv();
    const bool byPressure = GivenOf(h) == EquilibriumGiven::kTemperatureVapourFraction;
    const double standing = found.fv();
    const VapourTwoLiquidsStart routine = at;
    const auto splitAt = [&](double x) -> std::optional<SmoothSplit> {
        StartAt(found, byPressure ? x : x - kKelvin);
        const RoutineAnswer<VapourTwoLiquidsStart> tp = VapourTwoLiquidsStartOf(h);
        if (!tp) return std::nullopt;
        at = *tp;
        return rowsOf(at);
    };
    // The miss, increasing in x.
    const auto miss = [&](double x) -> std::optional<double> {
        const std::optional<SmoothSplit> s = splitAt(x);
        if (!s) return std::nullopt;
        return byPressure ? w - s->WideVapourFraction() : s->WideVapourFraction() - w;
    };
    std::optional<SmoothSplit> split;
    const std::optional<double> there = shortThere ? miss(from) : std::nullopt;
    if (!shortThere || (there && (byPressure ? -*there : *there) < 0.0))
        if (const std::optional<double> root = PositiveRoot(miss, from)) split = splitAt(*root);
    if (split) return split;
    StartAt(found, standing);
    at = routine;
    return std::nullopt;
}

// How far past the routine's three-phase point of a binary beside its free water (relative to its
// absolute temperature, or to its pressure) the search for the smooth rows' own state beside it
// starts: at the point itself the routine's K-values leave the split free (SmoothRowsSplit finds
// none).
inline constexpr double kPastThreePhases = 1e-6;

// Given the dry feed's share w on "SmoothEquation", of a binary beside free water whose vapour
// pressure is some 1e-6 of P (ethane, propane at their dew points), the routine's vapour fraction
// stands flat within that share over kelvins above the three-phase point, the only state where it
// gives w. The smooth rows hold the first liquid there at a quarter of their tolerance over its
// shortfall, which grows with the temperature (falls with the pressure), and meet w off the point
// (some 0.4 K above it for ethane/water 0.5/0.5 at 3 bar), where their split of the routine's T-P
// state (SmoothRowsSplit) reads it, and over the molar vapour fraction jumps within 1e-6: searched
// for (RowsStateOverT) from just past the point, `found` standing at it, where the routine's state
// `at` holds the first liquid within the rows' reach of vanishing (a fraction below the square
// root of their tolerance) and their split there reads short of w. With `standIn`, a split the
// K-values leave free is read by its stand-in (SmoothSplitOf): past a dew point, where the vapour
// stands alone and both liquids fall short of forming, the shortfalls pin the split.
template <class H>
std::optional<SmoothSplit> SmoothRowsStatePastThreePhases(H& h, RK_VarParam& found,
                                                          VapourTwoLiquidsStart& at,
                                                          double smoothing, bool standIn = false) {
    if (!(at.split.lf1() <= std::sqrt(smoothing))) return std::nullopt;
    const std::vector<double> z = Normalised(h, h.Z);
    const bool byPressure = GivenOf(h) == EquilibriumGiven::kTemperatureVapourFraction;
    return RowsStateOverT(
        h, found, at,
        [&](const VapourTwoLiquidsStart& tp) {
            return standIn ? SmoothSplitOf(z, tp, smoothing, true)
                           : SmoothRowsSplit(z, tp, smoothing);
        },
        byPressure ? found.fv() * (1.0 - kPastThreePhases)
                   : (found.fv() + kKelvin) * (1.0 + kPastThreePhases),
        true);
}

// Of a feed that boils at one temperature the routine holds one liquid, and at the boiling point
// its K-values, all 1 but the traces', leave the smooth rows' split free: AlikeRowsSplit there
// stands at a third in each phase, whatever the molar vapour fraction. A vapour fraction w given
// on "SmoothEquation" is met off the boiling point, where the split of the routine's T-P state
// reads w (RowsStateOverT from the boiling point): water at 1 bar given 0 holds a vapour of 5e-4
// some 0.014 K below it. From the third in each phase a fresh solve went to the blocks (87
// steps): the vapour's molar volume moves the stream's density by a third, and its rows of a
// flow as a volume flow times a density held the line search to a tenth of each step; beside
// 1e-30 of nitrogen, the other way round, the state at a vapour fraction read the same on the
// whole liquid's side of the boiling point.
template <class H>
std::optional<SmoothSplit> AlikeRowsStateOfGiven(H& h, RK_VarParam& found,
                                                 VapourTwoLiquidsStart& at, double smoothing) {
    const std::vector<double> z = Normalised(h, h.Z);
    return RowsStateOverT(
        h, found, at,
        [&](const VapourTwoLiquidsStart& tp) { return AlikeRowsSplit(z, tp, smoothing); },
        found.fv() + kKelvin, false);
}

// Given a wide vapour fraction w on "SmoothEquation" (the routine's state at a molar vapour
// fraction of w, `at`), the routine's state at the molar vapour fraction whose smooth split
// (SmoothRowsSplit) reads w, its temperature (or, given the temperature, its pressure) written
// into `found`, and that split: by regula falsi over the molar vapour fraction, below w where the
// split at w reads more than w, above it where it reads less. The rows' offset, some smoothing /
// (4 V) either way, is small in the fraction but not in the temperature where the fraction hardly
// moves with it (a water-rich feed at its dry share, whose vapour holds the hydrocarbon and takes
// up water slowly: 2.5e-6 of methane/water 0.1/0.9 at 30 bar is 0.075 K), and from a start left
// there, its two liquids alike, a re-solve after a move took 9 Newton steps, or stalled at 1 to
// 10 bar. So from a bubble point too (the routine's molar vapour fraction 0): the smooth rows'
// vapour there, some sqrt(smoothing) / 2, takes its share of the organic liquid's light
// components, which moves the state 0.15 % in the pressure where that liquid is small
// (n-pentane/benzene beside water 0.9 at 1 bar), and a start at the bubble point's split left the
// K-values of the hydrocarbons in the water-rich liquid (8e4) missing by their curvature over
// each Newton step. None where the split at w reads w, or the steps do not settle. A first liquid
// within the rows' reach of vanishing whose split just past the three-phase point reads short of
// w is met past it (SmoothRowsStatePastThreePhases).
template <class H>
std::optional<SmoothSplit> SmoothRowsStateOfGiven(H& h, RK_VarParam& found,
                                                  VapourTwoLiquidsStart& at, double smoothing) {
    const double w = h.VFR.fv();
    const std::vector<double> z = Normalised(h, h.Z);
    if (!(smoothing > 0.0 && at.split.vf >= 0.0)) return std::nullopt;
    if (GivenOf(h) == EquilibriumGiven::kVapourFraction && AlikeRowsSplit(z, at, smoothing) &&
        ThreePhaseBoilsAtOneTemperature(h))
        return AlikeRowsStateOfGiven(h, found, at, smoothing);
    // Where the first liquid is absent (at a dew point, or beside the second) or within the smooth
    // rows' reach of vanishing (a fraction below the square root of their tolerance, which they
    // cannot tell from none), the product of the liquids' factors, one of them that liquid's
    // shortfall, moves the wide vapour fraction most, and a split the K-values leave free is
    // searched over by its stand-in (SmoothSplitOf); elsewhere both liquids hold their factors near
    // zero, and the caller's start beside the routine's state is the smooth rows' to within their
    // tolerance.
    const bool firstAbsent = at.split.lf1() <= std::sqrt(smoothing);
    const auto smoothOf = [&](const VapourTwoLiquidsStart& s) {
        return firstAbsent ? SmoothSplitOf(z, s, smoothing) : RowsSplit(z, s, smoothing);
    };
    std::optional<SmoothSplit> split = smoothOf(at);
    if (!split) return std::nullopt;
    if (firstAbsent)
        if (std::optional<SmoothSplit> past =
                SmoothRowsStatePastThreePhases(h, found, at, smoothing))
            return past;
    const double wide = split->WideVapourFraction();
    if (wide == w) return std::nullopt;
    const double standing = found.fv();
    const VapourTwoLiquidsStart routine = at;
    // Where no state is found, the start stays the routine's at w.
    const auto none = [&] {
        StartAt(found, standing);
        at = routine;
        return std::nullopt;
    };
    HeldValues held;
    // The split at a molar vapour fraction, its miss written into `miss`.
    const auto splitAt = [&](double vf, double& miss) -> std::optional<SmoothSplit> {
        held.Hold({&h.VFR}, {vf});
        const auto flash = RoutineThreePhaseSplitForGiven(h, GivenOf(h));
        if (!flash) return std::nullopt;
        StartAt(found, flash->first);
        at = VapourTwoLiquidsStartOf(h, flash->second);
        std::optional<SmoothSplit> s = smoothOf(at);
        if (s) miss = s->WideVapourFraction() - w;
        return s;
    };
    // A bracket stepped from w against the miss, each step the last miss doubled, halved where
    // the split fails (the three phases of fewer than three components coexisting at one
    // temperature); then regula falsi, the end that stays halved in weight (Illinois). The wide
    // vapour fraction rises with the molar one: `hi` is the end that reads more than w.
    const bool down = wide > w;
    const auto beyond = [down](double miss) { return down ? miss >= 0.0 : miss <= 0.0; };
    double near = at.split.vf, missNear = wide - w, far = near, missFar = missNear;
    for (double stride = std::fabs(missNear); beyond(missFar);) {
        // At the dew point a split still short of w is met past it, where the vapour alone
        // stands (a binary beside its free water given 1 reads 0.997 at its dew point): from
        // there a re-solve took a Newton step more to bring the smooth rows to their own scale.
        if (!down && far == 1.0) {
            std::optional<SmoothSplit> past =
                SmoothRowsStatePastThreePhases(h, found, at, smoothing, true);
            return past ? past : none();
        }
        if (!(stride > 1e-12) || far == (down ? 0.0 : 1.0)) return none();
        const double trial = std::clamp(near + (down ? -stride : stride), 0.0, 1.0);
        if (!splitAt(trial, missFar)) {
            stride /= 2.0;
            missFar = missNear;
            continue;
        }
        far = trial;
        if (beyond(missFar)) {
            near = far;
            missNear = missFar;
            stride *= 2.0;
        }
    }
    double hi = down ? near : far, missHi = down ? missNear : missFar;
    double lo = down ? far : near, missLo = down ? missFar : missNear;
    int side = 0;
    for (int step = 0; step < 60 && hi - lo > 1e-13; ++step) {
        const double vf = hi - missHi * (hi - lo) / (missHi - missLo);
        double miss = 0.0;
        split = splitAt(vf, miss);
        if (!split) break;
        if (std::fabs(miss) <= 1e-12) return split;
        if (miss > 0.0) {
            hi = vf;
            missHi = miss;
            if (side == 1) missLo /= 2.0;
            side = 1;
        } else {
            lo = vf;
            missLo = miss;
            if (side == -1) missHi /= 2.0;
            side = -1;
        }
    }
    if (split && hi - lo <= 1e-13) return split;
    return none();
}

// The enthalpy of each phase of the smooth rows' `split` at the model's T and P, as its rows take
// it: the routine's of the phase's composition in the split (unnormalised), the free water's that
// of water alone, the routine's in `routine`; none where the routine refuses one.
template <class H>
std::optional<std::array<double, 3>> SplitEnthalpies(H& h, const SmoothSplit& split,
                                                     const VapourTwoLiquids& routine) {
    const TXValue& c = Components(h);
    HeldValues held;
    held.Hold(Elements(Own(h.Y), c), split.x[0]);
    held.Hold(Elements(Own(h.X1), c), split.x[1]);
    held.Hold(Elements(Own(h.X2), c), split.x[2]);
    const std::optional<double> hv = PhaseProperty<RKProc_PENTH_MOL_VAP>(h, Own(h.Y), Own(h.HV));
    const std::optional<double> hl1 = PhaseProperty<RKProc_PENTH_MOL_LIQ>(h, Own(h.X1), Own(h.HL1));
    std::optional<double> hl2 = routine.hl2;
    if constexpr (kKeyed<H>) hl2 = PhaseProperty<RKProc_PENTH_MOL_LIQ>(h, Own(h.X2), Own(h.HL2));
    if (!hv || !hl1 || !hl2) return std::nullopt;
    return std::array<double, 3>{*hv, *hl1, *hl2};
}

// A split whose enthalpy misses the one given by a tenth of the rows' default tolerance at most
// is the start: the iteration meets the miss in a step, and such a state stands where the
// routine's does (an absent phase far from forming), where a search past it could meet a step in
// the routine's naming of its one liquid (methane/water 0.1/0.9 at 1 bar names its water-rich
// liquid the first above -53.117 degC, and the rows then hold it as two alike halves).
inline constexpr double kEnthalpyHeld = 1e-10;

// Given its enthalpy on "SmoothEquation", the model starts where its smooth rows hold that
// enthalpy: at the temperature whose routine's T-P state, split as the smooth rows hold it there
// (SmoothSplitOf, a phase the routine finds absent at the fraction they give it beside its
// shortfall), carries the enthalpy given, each phase at its enthalpy there (SplitEnthalpies).
// Beside a phase boundary that temperature stands off the routine's by what the smooth rows' small
// phase carries: given the enthalpy of n-heptane/water 0.5/0.5 at 3 bar 1 mK below where its three
// phases coexist, they hold a vapour fraction of 1.8e-4 some 0.045 K below it; given that of 1 mK
// below its dew point, an organic liquid of some 1e-4 a few hundredths of a kelvin above it. From
// the routine's state instead, the iteration moved that phase, and the rows curved in it stalled
// its line search: the vapour's molar volume moved the stream's density by 4%, and its rows of a
// flow as a volume flow times a density missed by 0.16 over a whole step, where the start missed
// by 5e-4; the liquid's complementarity, at its corner, sent the temperature 0.03 K off. The
// temperature found is written into `found`, the routine's state there into `at` (with the split's
// phase enthalpies), and the split returned; none, nothing moved, where a trial state is refused
// or its split not found, or no temperature within kWidestRatio brackets the enthalpy. A miss
// within kEnthalpyHeld is none.
template <class H>
std::optional<SmoothSplit> SmoothRowsStateOfEnthalpy(H& h, RK_VarParam& found,
                                                     VapourTwoLiquidsStart& at, double smoothing) {
    if (!(smoothing > 0.0)) return std::nullopt;
    const double given = h.H.fv();
    const std::vector<double> z = Normalised(h, h.Z);
    const double standing = found.fv();
    const VapourTwoLiquidsStart routine = at;
    std::optional<SmoothSplit> split;
    double last = 0.0; // the temperature `split` and `at` stand at
    // The miss of the split's enthalpy at the absolute temperature x, increasing in x.
    const auto miss = [&](double x) -> std::optional<double> {
        StartAt(found, x - kKelvin);
        const RoutineAnswer<VapourTwoLiquidsStart> tp = VapourTwoLiquidsStartOf(h);
        if (!tp || !tp->unheld.empty()) return std::nullopt;
        at = *tp;
        split = SmoothSplitOf(z, at, smoothing, true);
        if (!split) return std::nullopt;
        const std::optional<std::array<double, 3>> enthalpy = SplitEnthalpies(h, *split, at.split);
        if (!enthalpy) return std::nullopt;
        at.split.hv = (*enthalpy)[0];
        at.split.hl1 = (*enthalpy)[1];
        at.split.hl2 = (*enthalpy)[2];
        double carried = 0.0;
        for (size_t p = 0; p < 3; ++p) carried += split->fraction[p] * (*enthalpy)[p];
        last = x;
        if (std::fabs(carried - given) <= kEnthalpyHeld) return 0.0;
        return carried - given;
    };
    // The first step as far as the smooth rows reach in the temperature, each next one doubled.
    const double x = standing + kKelvin;
    const std::optional<double> root = PositiveRoot(miss, x, 1.0 + std::sqrt(smoothing) / x);
    if (root && (*root == last || miss(*root))) return split;
    StartAt(found, standing);
    at = routine;
    return std::nullopt;
}

// The wide vapour fraction, VF - VFACTOR + 1000 L1FACTOR L2FACTOR, that the rows of tolerance
// `smoothing` read at the routine's state `tp`: the smooth rows' split of it (`smooth`) where that
// is found, otherwise each factor read off the routine's state alone (SmoothedFactor; without
// smoothing, the routine's factor).
inline double WideVapourFraction(const VapourTwoLiquidsStart& tp,
                                 const std::optional<SmoothSplit>& smooth, double smoothing) {
    if (smooth) return smooth->WideVapourFraction();
    const VapourTwoLiquids& split = tp.split;
    return split.vf - tp.factor[0] +
           1000.0 * SmoothedFactor(tp.factor[1], split.lf1(), smoothing) *
               SmoothedFactor(tp.factor[2], split.lf2, smoothing);
}

// The temperature (given the temperature, the pressure) of the three-phase routine's flash of
// what the model is given in place of it; of a wide vapour fraction, where the routine's T-P
// state gives it, each absent phase at its shortfall (WideState). Refused, in words, where the
// routine refuses what is given or the basis's flash cannot take it (WideFractionUnreached).
template <class H> RoutineAnswer<double> VapourTwoLiquidsGivenState(H& h, EquilibriumGiven given) {
    if (std::string why = WideFractionUnreached(h, given, 1000.0); !why.empty())
        return Refusal<double>(why);
    const auto point = [&]() -> RoutineAnswer<double> {
        const auto s = RoutineThreePhaseSplitForGiven(h, given);
        if (!s) return Refusal<double>(RefusalWords(GivenWords(h, given), s));
        return s->first;
    };
    if (!WideFractionGiven(h, given)) return point();
    return WideState(h, given, point, [&]() -> RoutineAnswer<double> {
        const RoutineAnswer<VapourTwoLiquidsStart> tp = VapourTwoLiquidsStartOf(h);
        if (!tp) return RefusalOf<double>(tp);
        return WideVapourFraction(*tp, std::nullopt, 0.0);
    });
}

// The temperature of the three-phase routine's flash of what the model is given in place of its
// temperature (VapourTwoLiquidsGivenState); none where its temperature is given or the routine
// refuses, the model keeping the refusal. Where the model's rows cannot hold that flash's state
// (the start's `unheld`), the model keeps why as its refusal.
template <class H> std::optional<double> VapourTwoLiquidsGivenTemperature(H& h) {
    const EquilibriumGiven given = GivenOf(h);
    if (TemperatureGiven(given)) return std::nullopt;
    if (WideFractionGiven(h, given)) {
        const RoutineAnswer<double> t = VapourTwoLiquidsGivenState(h, given);
        h.Refuse(t.refusal);
        return t;
    }
    const auto split = RoutineThreePhaseSplitForGiven(h, given);
    h.Refuse(RefusalWords(GivenWords(h, given), split));
    if (!split) return std::nullopt;
    HeldValues held;
    held.Hold({&FoundByGiven(h, given)}, {split->first});
    h.Refuse(VapourTwoLiquidsStartOf(h, split->second).unheld);
    return split->first;
}

// Starts the model at the three-phase routine's flash of what it is given in place of its
// temperature: at its temperature and split, which the T-P flash cannot make of a binary with
// free water at its three-phase temperature, and which a search over T with the T-P flash meets
// only as a step where a phase forms; given its temperature and vapour fraction, at the pressure
// and split of the routine's flash of the two. -1 (nothing moved) where its temperature alone is
// given or the routine refuses, the model keeping the refusal: the driver's search then starts
// the model. A wide vapour fraction given starts at the temperature where the routine's T-P
// state gives it, the driver's search going on from there; given the temperature with it, at
// that state at the pressure found.
template <class H> int StartVapourTwoLiquidsFromGiven(H& h) {
    const EquilibriumGiven handed = GivenOf(h);
    if (handed == EquilibriumGiven::kTemperature) return -1;
    RK_VarParam& found = FoundByGiven(h, handed);
    if (WideFractionGiven(h, handed)) {
        const RoutineAnswer<double> at = VapourTwoLiquidsGivenState(h, handed);
        h.Refuse(at.refusal);
        if (!at) return -1;
        StartAt(found, *at);
        return handed == EquilibriumGiven::kTemperatureVapourFraction ? StartVapourTwoLiquids(h)
                                                                      : -1;
    }
    const auto given = RoutineThreePhaseSplitForGiven(h, handed);
    h.Refuse(RefusalWords(GivenWords(h, handed), given));
    if (!given) return -1;
    // The split's K-values are the routine's at its temperature (given it, its pressure).
    VapourTwoLiquidsStart s;
    {
        HeldValues held;
        held.Hold({&found}, {given->first});
        s = VapourTwoLiquidsStartOf(h, given->second);
    }
    h.Refuse(s.unheld);
    if (!s.unheld.empty()) return -1;
    StartAt(found, given->first);
    // On "SmoothEquation" a vapour fraction given is met where the smooth rows meet it.
    const bool smoothBasis = SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation;
    const bool smooth = smoothBasis && VapourFractionGiven(handed);
    std::optional<SmoothSplit> onRows =
        smooth ? SmoothRowsStateOfGiven(h, found, s, h.FLASHSMOOTHTOL.v()) : std::nullopt;
    if (smoothBasis && kSmoothRowsOnSmoothBasis<H> && handed == EquilibriumGiven::kEnthalpy)
        onRows = SmoothRowsStateOfEnthalpy(h, found, s, h.FLASHSMOOTHTOL.v());
    // Two alike liquids stand in even halves whatever is given.
    if (!onRows && smoothBasis)
        onRows = AlikeRowsSplit(Normalised(h, h.Z), s, h.FLASHSMOOTHTOL.v());
    if (onRows)
        StandOn(s, *onRows);
    else if (smooth)
        SmoothFactors(s, h.FLASHSMOOTHTOL.v(), false);
    // Given its enthalpy beside a vapour without its organic liquid, the free-water model starts
    // on the smooth rows as given its temperature (StartVapourTwoLiquids): at the routine's
    // fractions the two liquids a vapour alone holds absent, alike in water where no liquid rich
    // in the organic components forms, stood at 0 where the rows hold each at a quarter of their
    // tolerance over its factor, and a re-solve from a solved state went to the iteration limit
    // (n-butane/water 0.1/0.9 at 1 bar given an enthalpy just above its dew point).
    else if (smoothBasis && !kKeyed<H> && s.split.vf > 0.0 && s.split.lf1() <= 0.0 &&
             !OntoSmoothRows(s, Normalised(h, h.Z), h.FLASHSMOOTHTOL.v()))
        SmoothFactors(s, h.FLASHSMOOTHTOL.v(), true);
    WriteVapourTwoLiquidsStart(h, s);
    return 0;
}

// The pressures at which the model's rows put each liquid the routine's `split` holds present
// and the rows tie to the vapour in every component (y = K x: the free water is tied in its water
// alone). Each closes against the vapour, sum y = sum x + its factor less the vapour's, so that,
// normalised, it stands at its bubble point where its K-values, inversely proportional to the
// pressure, are scaled by sum x / sum y: at P sum y / sum x. On the smooth rows a small liquid's
// factor, tol / (4 L), moves that pressure off the model's, and with it the one temperature at
// which a binary's three phases coexist (0.0023 K for n-butane/water at 1 bar given a vapour
// fraction that leaves 0.003 of the organic liquid).
template <class H> std::vector<double> LiquidClosurePressures(H& h, const VapourTwoLiquids& split) {
    const TXValue& c = Components(h);
    double vapour = 0.0;
    for (const RK_VarParam* v : Elements(Own(h.Y), c)) vapour += v->fv();
    std::vector<double> pressures;
    const auto closing = [&](auto& x) {
        double sum = 0.0;
        for (const RK_VarParam* v : Elements(x, c)) sum += v->fv();
        if (sum > 0.0 && vapour > 0.0) pressures.push_back(Own(h.P).fv() * vapour / sum);
    };
    if (split.lf1() > 0.0) closing(Own(h.X1));
    if (kKeyed<H> && split.lf2 > 0.0) closing(Own(h.X2));
    return pressures;
}

// Where the model's temperature (given its temperature and vapour fraction, its pressure) stands
// apart from the three-phase routine's flash of what it is given in place of it (GivenApart), or
// "". What is given moves by `tolerance` (given the enthalpy, by the enthalpy that fraction
// carries from the vapour to a liquid). On "SmoothEquation" a vapour fraction given is met where
// the smooth rows read it as their wide vapour fraction: at the routine's state for the vapour
// fraction w given they read w + D (WideVapourFraction; D is 0.075 at heptane/water's dew point at
// 1 bar and the default smoothing), and the offset D grows as a phase nears forming, so the state
// they hold at w is the routine's for a vapour fraction within |D| of w, which widens the move.
// At a bubble or dew point the move leaves 0 or 1 (the smooth rows hold a binary's bubble point
// with free water some 0.015 K below the routine's): there the fraction moved is met where the
// routine's T-P flash reads it in its wide form (VapourTwoLiquidsGivenState). On "SmoothEquation"
// with the pressure given, the routine's flash is also asked at the pressures the rows put each
// liquid at (LiquidClosurePressures), which the routine holds flat over what is given. Where the
// smooth rows meet the vapour fraction given past a binary's three-phase point beside its free
// water, beyond the states of the fraction moved (the routine has no pressure for methane/water's
// above its share at -162 degC), the model is judged against that same state
// (SmoothRowsStatePastThreePhases). `reference` is the routine's flash of what is given, with the
// temperature (the pressure) it puts it at.
template <class H>
std::string VapourTwoLiquidsGivenDisagreement(H& h, EquilibriumGiven given,
                                              const std::pair<double, VapourTwoLiquids>& reference,
                                              double tolerance, double smoothing) {
    const VapourTwoLiquids& split = reference.second;
    RK_VarParam& found = FoundByGiven(h, given);
    double band = tolerance;
    if (given == EquilibriumGiven::kEnthalpy)
        band *= EnthalpyScale(h.H.fv(), {split.hv, split.hl1, split.hl2});
    else if (smoothing > 0.0) {
        HeldValues held;
        held.Hold({&found}, {reference.first});
        const VapourTwoLiquidsStart at = VapourTwoLiquidsStartOf(h, split);
        const double wide =
            WideVapourFraction(at, RowsSplit(Normalised(h, h.Z), at, smoothing), smoothing);
        band += std::fabs(wide - h.VFR.fv());
    }
    std::vector<double> pressures = {Own(h.P).fv()};
    if (smoothing > 0.0 && given != EquilibriumGiven::kTemperatureVapourFraction)
        for (double p : LiquidClosurePressures(h, split)) pressures.push_back(p);
    // Of the routine's states at those pressures, the one farthest from the reference.
    std::string why = GivenApart(
        h, given, band, reference.first,
        [&]() -> std::optional<double> {
            std::optional<double> farthest;
            for (double p : pressures) {
                HeldValues held;
                held.Hold({&Own(h.P)}, {p});
                const RoutineAnswer<double> at = VapourTwoLiquidsGivenState(h, given);
                if (at && (!farthest || std::fabs(*at - reference.first) >
                                            std::fabs(*farthest - reference.first)))
                    farthest = *at;
            }
            return farthest;
        },
        true);
    if (why.empty() || given == EquilibriumGiven::kEnthalpy || !(smoothing > 0.0)) return why;
    const double converged = found.fv();
    HeldValues held;
    held.Hold({&found}, {reference.first});
    VapourTwoLiquidsStart at = VapourTwoLiquidsStartOf(h, split);
    const bool byPressure = given == EquilibriumGiven::kTemperatureVapourFraction;
    if (SmoothRowsStatePastThreePhases(h, found, at, smoothing) &&
        std::fabs(found.fv() - converged) <=
            (byPressure ? PressureTolerance(h) : TemperatureTolerance(h)))
        return "";
    return why;
}

// "" when the model's state is the routine's for what it is given within `tolerance`;
// otherwise where it stands apart, with both answers. As for two phases: the model's temperature
// is that of the routine's flash of what it is given (VapourTwoLiquidsGivenDisagreement); the
// routine's T-P flash at the converged temperature splits the feed as the model does and closes
// its balance; a vapour fraction given is the routine's there in its wide form (a vapour fraction
// of 1 met where the first liquid forms, 0 where the vapour does; on "SmoothEquation" with the
// liquids' factors as the smooth rows hold them), the model's enthalpy the routine's there; where
// the T-P flash cannot fix the split (a binary with free water at its three-phase temperature),
// the state is the routine's flash of what is given (of the model's enthalpy where that is its
// temperature), at its temperature. A wide vapour fraction given (beyond 0 and 1) is met where
// the T-P state gives it, its wide form alone fixing the state. A state the routine refuses, T-P
// or of what is given, is refused in its words.
template <class H> std::string VapourTwoLiquidsDisagreement(H& h, double tolerance) {
    const RoutineAnswer<VapourTwoLiquidsStart> tp = VapourTwoLiquidsStartOf(h);
    if (!tp) return ConvergedWhere(h, RefusalWords("it", tp));
    const EquilibriumGiven given = GivenOf(h);
    if (std::string why = WideFractionUnreached(h, given, 1000.0); !why.empty())
        return ConvergedWhere(h, why);
    RoutineAnswer<std::pair<double, VapourTwoLiquids>> reference;
    if (given != EquilibriumGiven::kTemperature) {
        reference = RoutineThreePhaseSplitForGiven(h, given);
        if (std::string why = RefusalWords(GivenWords(h, given), reference); !why.empty())
            return ConvergedWhere(h, why);
    }
    const bool wide = WideFractionGiven(h, given);
    const VapourTwoLiquids& split = tp->split;
    const std::vector<double> z = Normalised(h, h.Z);
    // On "SmoothEquation" the model is judged against the routine's state as the smooth rows
    // hold it, where that split is found.
    const double smoothing =
        SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation ? h.FLASHSMOOTHTOL.v() : 0.0;
    const std::optional<SmoothSplit> smooth = RowsSplit(z, *tp, smoothing, true);
    VapourTwoLiquids smoothed = split;
    if (smooth) {
        smoothed.vf = smooth->fraction[0];
        smoothed.lf2 = smooth->fraction[2];
        for (auto [x, p] : {std::pair{&smoothed.y, 0}, {&smoothed.x1, 1}, {&smoothed.x2, 2}}) {
            *x = smooth->x[p];
            // A phase whose every component is absent (free water from a dry feed) stays empty.
            if (const double sum = Sum(*x); sum > kNoComposition)
                for (double& v : *x) v /= sum;
        }
    }
    const std::string own = OwnBalanceDisagreement(
        h, {Own(h.VF).fv(), Own(h.LF1).fv(), Own(h.LF2).fv()}, Own(h.Y), Own(h.X1), Own(h.X2));
    std::string why = ThreePhaseBalance(z, split);
    if (why.empty() && reference && !wide)
        why = VapourTwoLiquidsGivenDisagreement(h, given, *reference, tolerance, smoothing);
    if (why.empty()) why = ThreePhaseSplitDisagreement(h, smoothed, tolerance);
    if (why.empty() && VapourFractionGiven(given)) {
        const double wide = WideVapourFraction(*tp, smooth, smoothing);
        if (!(std::fabs(wide - h.VFR.fv()) <= tolerance))
            why = "converged where the flash routine gives a vapour fraction of " + Figure(wide) +
                  " (beyond 0 and 1 by the absent phases' shortfall) for the " +
                  Figure(h.VFR.fv()) + " given";
    }
    if (why.empty()) {
        const double enthalpy =
            split.vf * split.hv + split.lf1() * split.hl1 + split.lf2 * split.hl2;
        const double scale = EnthalpyScale(enthalpy, {split.hv, split.hl1, split.hl2});
        if (!(std::fabs(enthalpy - h.H.fv()) <= tolerance * scale))
            why = "converged to an enthalpy of " + Figure(h.H.fv()) +
                  " where the flash routine gives " + Figure(enthalpy);
    }
    if (why.empty()) return own;
    // Given the temperature alone (or handed it by the model it follows, as a sensor's flash is),
    // the flash of the model's own enthalpy, which fixes the split the temperature cannot. Given
    // the temperature and the vapour fraction, their flash, which fixes the pressure too: the
    // enthalpy's flash at a pressure the model holds would pass liquids at any pressure above
    // their bubble point.
    const EquilibriumGiven judged =
        given == EquilibriumGiven::kTemperature ? EquilibriumGiven::kEnthalpy : given;
    const double found = FoundByGiven(h, judged).fv();
    if (judged != given) reference = RoutineThreePhaseSplitForGiven(h, judged);
    if (reference && !wide &&
        std::fabs(reference->first - found) <= tolerance * std::max(1.0, std::fabs(found)) &&
        ThreePhaseSplitDisagreement(h, reference->second, tolerance).empty() &&
        ThreePhaseBalance(z, reference->second).empty())
        return own;
    return why + " at T = " + Figure(Own(h.T).fv()) + ", P = " + Figure(Own(h.P).fv()) +
           ": not an equilibrium state";
}

// "" when the model's phase fractions alone are the routine's at its T, P and Z within
// `tolerance`, or when there is nothing to ask the routine; otherwise both answers, or the
// routine's refusal of the state.
template <class H> std::string VapourTwoLiquidsFractionDisagreement(H& h, double tolerance) {
    const RoutineAnswer<VapourTwoLiquids> split = RoutineThreePhaseSplit(h);
    if (!split) return ConvergedWhere(h, RefusalWords("it", split));
    const std::string why = ThreePhaseFractionDisagreement(h, *split, tolerance);
    return why.empty() ? ""
                       : why + " at T = " + Figure(Own(h.T).fv()) +
                             ", P = " + Figure(Own(h.P).fv()) + ": not an equilibrium state";
}

// The same within the tolerance of the model's flash basis; first what the model's rows cannot
// hold of the routine's state (`unheld`, as RowsCannotHold finds it), which a converged state
// whose temperature the driver found from its enthalpy, each of its rows solved alone, meets only
// here: a K-value held at its bound then stands in a factor of the state's.
template <class H> std::string VapourTwoLiquidsDisagreement(H& h, const std::string& unheld) {
    if (!unheld.empty()) return unheld;
    return VapourTwoLiquidsDisagreement(h, FractionTolerance(h));
}

// On the equation bases the free-water models hold their first liquid, the organic one, at its
// composition in equilibrium with the vapour, y = K1(x1) x1, present or absent: where it stands
// off that equilibrium, why the rows hold no state (OrganicLiquidHeld), or "".
template <class H> std::string OrganicLiquidOffEquilibrium(H& h) {
    if (!ByEquations(SelectedBasis(h.FLASHBASIS))) return "";
    const std::vector<double> x1 = Normalised(h, Own(h.X1)), y = Normalised(h, Own(h.Y)),
                              x2 = Normalised(h, Own(h.X2));
    const std::optional<std::vector<double>> k = RoutineKValuesOf(h, Own(h.X1), h.K1);
    if (!k || k->size() != x1.size() || y.size() != x1.size() || x2.size() != x1.size()) return "";
    std::vector<double> held(x1.size());
    for (size_t i = 0; i < held.size(); ++i) held[i] = (*k)[i] > 0.0 ? y[i] / (*k)[i] : 0.0;
    const double off = Distance(held, x1);
    if (!(off > kOffEquilibrium)) return "";
    std::optional<Incipient> l;
    const size_t w = std::max_element(x2.begin(), x2.end()) - x2.begin();
    if (std::string why = OrganicLiquidHeld(h, y, w, l); !why.empty()) return why;
    return "X1: the organic liquid stands off its equilibrium with the vapour, y / K1 normalised "
           "apart from it by " +
           Figure(off);
}

// On the bases that take the phase factors as their phases' shortfalls the free water's closure
// divides the vapour's water by its K-value K2W, the water's vapour pressure over P: far below
// water's freezing point (methane/water boiling at -162 degC, 1.5e-15 at 1 bar) the routine puts
// it below the K-value type's lower bound, and held there the free water's factor,
// max(0, 1 - Y_w / K2W), stands off the routine's by one less their ratio. Beyond the check's
// tolerance its rows hold no state of the routine's: what is wrong, in words, or "".
template <class H> std::string FreeWaterKBelowItsBound(H& h) {
    const std::optional<std::vector<double>> k = RoutineKValuesOf(h, Own(h.X2), h.K1);
    const std::vector<double> x2 = Normalised(h, Own(h.X2)), y = Normalised(h, Own(h.Y));
    if (!k || k->size() != x2.size() || y.size() != x2.size()) return "";
    const size_t w = std::max_element(x2.begin(), x2.end()) - x2.begin();
    const double lower = zeb::LowerBound(h.K2W), kw = (*k)[w];
    if (!(kw < lower && kw > 0.0)) return "";
    const double factor = std::max(0.0, 1.0 - y[w] / kw), held = std::max(0.0, 1.0 - y[w] / lower);
    if (!(std::fabs(held - factor) > kExactFractionTolerance)) return "";
    return "K2W: the flash routine gives a K-value of " + Figure(kw) + ", below its lower bound " +
           Figure(lower) + ", by which the free water's closure (Equilibrium6) divides on \"" +
           h.FLASHBASIS.String() + "\": no state of its rows";
}

// FractionBeyondProcedure of the three-phase and free-water models, their wide vapour fraction
// that of the routine's T-P split, each absent phase at its shortfall.
template <class H> std::string ThreePhaseFractionBeyondProcedure(H& h) {
    return FractionBeyondProcedure(
        h,
        [&]() -> RoutineAnswer<double> {
            const RoutineAnswer<VapourTwoLiquidsStart> tp = VapourTwoLiquidsStartOf(h);
            if (!tp) return RefusalOf<double>(tp);
            return WideVapourFraction(*tp, std::nullopt, 0.0);
        },
        [&] { return VapourTwoLiquidsGivenState(h, EquilibriumGiven::kEnthalpy); });
}

// What the free-water models' rows cannot hold of the routine's state: on the equation bases an
// organic liquid off its equilibrium with the vapour (OrganicLiquidOffEquilibrium); on the bases
// that take the phase factors as their phases' shortfalls a K-value below its bound, by which a
// liquid's closure divides the vapour (KValueBelowItsBound for the organic liquid,
// FreeWaterKBelowItsBound for the free water).
template <class H> std::string FreeWaterRowsCannotHold(H& h) {
    if (std::string why = OrganicLiquidOffEquilibrium(h); !why.empty()) return why;
    if (std::string why = ThreePhaseFractionBeyondProcedure(h); !why.empty()) return why;
    if (!ShortfallFactors(SelectedBasis(h.FLASHBASIS))) return "";
    if (std::string why =
            KValueBelowItsBound(h, Own(h.X1), Own(h.LF1).fv(), h.K1, "K1", "Equilibrium5");
        !why.empty())
        return why;
    return FreeWaterKBelowItsBound(h);
}

// On the equation bases the K-value rows tie each liquid to the vapour, Y = K1 X1 and Y = K2 X2.
// A component of the feed that the routine gives a K-value of 0 in both liquids (it has no
// vapour pressure: a polymer) is held by both only as absent from the vapour, and nothing else
// shares it between the two liquids: its rows are singular. Names the first such component, or
// "". The polymer properties' flash of a polymer stream is left to its rows: its chains solve on
// them where their start needs no step.
template <class H> std::string NoVapourPressureInEitherLiquid(H& h) {
    if (!ByEquations(SelectedBasis(h.FLASHBASIS))) return "";
    if constexpr (requires { h.POLYMERPROP; })
        if (is(h.POLYMERPROP, "yes")) return "";
    const TXValue& c = Components(h);
    const std::vector<double> z = Normalised(h, h.Z);
    const std::optional<std::vector<double>> k1 = RoutineKValuesOf(h, Own(h.X1), h.K1);
    const std::optional<std::vector<double>> k2 = RoutineKValuesOf(h, Own(h.X2), h.K2);
    if (!k1 || !k2 || k1->size() != z.size() || k2->size() != z.size()) return "";
    std::string name;
    size_t i = 0;
    EachElement(c, [&](const char* e) {
        if (name.empty() && z[i] > 0.0 && (*k1)[i] == 0.0 && (*k2)[i] == 0.0) name = e;
        ++i;
    });
    if (name.empty()) return "";
    return "K1." + name + " and K2." + name + ": the flash routine gives " + name +
           " (which has no vapour pressure) a K-value of 0 in both liquids, so on \"" +
           h.FLASHBASIS.String() +
           "\" the rows that tie each liquid to the vapour hold only that "
           "the vapour has none of it, and leave its share of each liquid free: no single state "
           "of its rows";
}

// What the three-phase models' rows cannot hold of the routine's state: on the equation bases a
// component with no vapour pressure (NoVapourPressureInEitherLiquid); on the bases that take the
// phase factors as their phases' shortfalls a K-value below its bound, by which either liquid's
// closure divides the vapour (KValueBelowItsBound).
template <class H> std::string ThreePhaseRowsCannotHold(H& h) {
    if (std::string why = NoVapourPressureInEitherLiquid(h); !why.empty()) return why;
    if (std::string why = ThreePhaseFractionBeyondProcedure(h); !why.empty()) return why;
    if (!ShortfallFactors(SelectedBasis(h.FLASHBASIS))) return "";
    if (std::string why =
            KValueBelowItsBound(h, Own(h.X1), Own(h.LF1).fv(), h.K1, "K1", "Equilibrium5");
        !why.empty())
        return why;
    return KValueBelowItsBound(h, Own(h.X2), Own(h.LF2).fv(), h.K2, "K2", "Equilibrium6");
}

} // namespace tolvane::flash
