#include "props/two_phase_flash.h"

#include "props/flash_support.h"
#include "props/liquid_path.h"
#include "props/phase_properties.h"
#include "props/root_finding.h"

#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>

namespace props {
namespace {

using namespace flash;

void add_enthalpies(const ComponentSet& set, TwoPhaseState& s) {
    s.hv = vapour_enthalpy(set, s.t, s.p, s.y).value;
    s.hl = liquid_enthalpy(set, s.t, s.p, s.x).value;
}

std::vector<double> exponentials(const std::vector<double>& v) {
    std::vector<double> e(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) e[i] = std::exp(v[i]);
    return e;
}

std::string where(double t, double p) {
    return " at " + std::to_string(t) + " C and " + std::to_string(p) + " bar";
}

// The ln K-values of a two-phase split of z at (t, p) by successive substitution from the lnk
// given, which it leaves converged; false when the iteration runs out.
bool converge_split(const ComponentSet& set, double t, double p, const std::vector<double>& z,
                    std::vector<double>& lnk) {
    const std::size_t n = z.size();
    std::vector<double> x(n), next(n);
    for (int iter = 0; iter < kMaxIterations; ++iter) {
        const std::vector<double> k = exponentials(lnk);
        const double beta = rachford_rice(z, k);
        for (std::size_t i = 0; i < n; ++i) x[i] = z[i] / (1.0 + beta * (k[i] - 1.0));
        ln_k_values(set, t, p, x, next);
        double change = 0.0;
        for (std::size_t i = 0; i < n; ++i) change = std::max(change, std::abs(next[i] - lnk[i]));
        lnk.swap(next);
        if (change <= kTolerance) return true;
    }
    return false;
}

// The residual at a root of the search: the liquid and its vapour then sum to one before
// normalising, and the state closes its balance.
constexpr double kRootResidual = 1e-9;

// How far the trial liquids of the dew point's test stand from pure: rich in one component, yet
// holding the others for successive substitution to move.
constexpr double kRichTrial = 1e-3;

// sum z / K of the incipient liquid whose ln K-values are lnk.
double incipient_sum(const std::vector<double>& z, const std::vector<double>& lnk) {
    double sum = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) sum += z[i] / std::exp(lnk[i]);
    return sum;
}

// A feed whose one liquid would split into two has, at a vapour fraction vf, a state on a liquid
// rich in each, and the one successive substitution reaches from x need not be the one whose
// vapour fraction falls furthest short of vf (at vf = 1, the liquid that forms first). x, its lnk
// and its residual (vf_residual, negative where the liquid's state lies short of vf) become the
// lowest among x's and those reached from trials rich in each component; true where a trial's
// lies below x's.
bool furthest_short_liquid(const ComponentSet& set, double t, double p, double vf,
                           const std::vector<double>& z, std::vector<double>& x,
                           std::vector<double>& lnk, double& residual) {
    const std::size_t n = z.size();
    bool other = false;
    for (std::size_t i = 0; n > 1 && i < n; ++i) {
        std::vector<double> trial(n, kRichTrial / static_cast<double>(n - 1)), trial_lnk;
        trial[i] = 1.0 - kRichTrial;
        if (!converge_liquid(set, t, p, z, vf, trial, trial_lnk)) continue;
        const double trial_residual = vf_residual(z, vf, trial_lnk);
        if (!(trial_residual < residual - kRootResidual)) continue;
        x.swap(trial);
        lnk.swap(trial_lnk);
        residual = trial_residual;
        other = true;
    }
    return other;
}

// The split of z at (t, p) with the converged ln K-values lnk: the vapour fraction their balance
// gives, its liquid and vapour.
TwoPhaseState split_state(const ComponentSet& set, double t, double p, const std::vector<double>& z,
                          const std::vector<double>& lnk) {
    const std::size_t n = z.size();
    const std::vector<double> k = exponentials(lnk);
    const double beta = rachford_rice(z, k);
    TwoPhaseState s{t, p, beta, std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        s.x[i] = z[i] / (1.0 + beta * (k[i] - 1.0));
        s.y[i] = k[i] * s.x[i];
    }
    add_enthalpies(set, s);
    return s;
}

// The flash of a normalised feed at (t, p). Single phase when the feed liquid forms no bubble
// (sum z K(z) <= 1) or the feed vapour no dew (sum z / K(x) <= 1 with x its incipient liquid).
Result<TwoPhaseState> tp_state(const ComponentSet& set, double t, double p,
                               const std::vector<double>& z) {
    const std::size_t n = set.size();
    std::vector<double> lnk(n);
    ln_k_values(set, t, p, z, lnk);
    std::vector<double> k = exponentials(lnk);
    const double bubble = std::inner_product(z.begin(), z.end(), k.begin(), 0.0);
    if (bubble <= 1.0) {
        TwoPhaseState s{t, p, 0.0, std::vector<double>(n), z};
        for (std::size_t i = 0; i < n; ++i) s.y[i] = k[i] * z[i] / bubble;
        s.incipient_sum = bubble;
        add_enthalpies(set, s);
        return s;
    }
    std::vector<double> x = z, dew_lnk;
    if (!converge_liquid(set, t, p, z, 1.0, x, dew_lnk))
        return Result<TwoPhaseState>::failure("dew-point liquid did not converge" + where(t, p));
    double dew = incipient_sum(z, dew_lnk);
    // Where the liquid continuous with the feed's does not form, another may: the split is then
    // that one's, started from its K-values.
    double short_of_dew = vf_residual(z, 1.0, dew_lnk);
    const bool other =
        dew <= 1.0 && furthest_short_liquid(set, t, p, 1.0, z, x, dew_lnk, short_of_dew);
    if (other) dew = incipient_sum(z, dew_lnk);
    if (dew <= 1.0) {
        TwoPhaseState s{t, p, 1.0, z, x};
        s.incipient_sum = dew;
        add_enthalpies(set, s);
        return s;
    }
    // The split by successive substitution from the feed's K-values. A feed whose one liquid
    // would split into two has two liquids of a split over some range of T; just past where the
    // feed's liquid ceases, the iteration lingers near where it was and runs out of iterations
    // before reaching the other, which the dew-point liquid's K-values start it next to.
    if (other) lnk = dew_lnk;
    if (!converge_split(set, t, p, z, lnk)) {
        lnk = dew_lnk;
        if (!converge_split(set, t, p, z, lnk))
            return Result<TwoPhaseState>::failure("two-phase flash did not converge" + where(t, p));
    }
    return split_state(set, t, p, z, lnk);
}

// The state at the given vapour fraction with the K-values of its liquid: the liquid of that
// fraction, the vapour K x, both normalised (they already sum to one up to the search's
// tolerance).
TwoPhaseState state_of(const ComponentSet& set, double t, double p, double vf,
                       const std::vector<double>& z, const std::vector<double>& lnk) {
    const std::size_t n = z.size();
    std::vector<double> w(n), wy(n);
    ln_liquid_weights(z, vf, lnk, w);
    for (std::size_t i = 0; i < n; ++i) wy[i] = w[i] + lnk[i];
    const double lx = ln_sum_exp(w), ly = ln_sum_exp(wy);
    TwoPhaseState s{t, p, vf, std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        s.x[i] = std::exp(w[i] - lx);
        s.y[i] = std::exp(wy[i] - ly);
    }
    add_enthalpies(set, s);
    return s;
}

// The state at the given vapour fraction once t and p are known, its liquid converged from x.
Result<TwoPhaseState> vf_state(const ComponentSet& set, double t, double p, double vf,
                               const std::vector<double>& z, std::vector<double> x) {
    std::vector<double> lnk;
    if (!converge_liquid(set, t, p, z, vf, x, lnk))
        return Result<TwoPhaseState>::failure("liquid composition did not converge" + where(t, p));
    return state_of(set, t, p, vf, z, lnk);
}

// The vapour-fraction residual with the liquid converged at (t, p); NaN when it does not
// converge. x carries the last liquid to the next call.
double residual_at(const ComponentSet& set, double t, double p, double vf,
                   const std::vector<double>& z, std::vector<double>& x) {
    std::vector<double> lnk;
    if (!converge_liquid(set, t, p, z, vf, x, lnk)) return std::nan("");
    return vf_residual(z, vf, lnk);
}

// The temperature or pressure u where vapour fraction vf is met, residual(u, x) carrying the
// liquid x from trial to trial, which keeps the search on one liquid and is quickest. A feed that
// would split into two liquids has two liquids of that vapour fraction over some range, and the
// carried liquid can jump from one to the other: the search then closes on the jump, not on a
// root. The search is then made again with each trial's liquid started from the feed, which
// follows the liquid continuous with the feed's. None where neither closes on a root; x holds
// the root's liquid.
template <class Residual>
std::optional<double> vf_root(Residual residual, const std::vector<double>& z, double start,
                              double step, double lo, double hi, double xtol,
                              std::vector<double>& x) {
    // Each trial's liquid started from the feed's, then from one rich in each component present:
    // beside 1e-6 of water, methane's liquid started from the feed turns methane-rich some 20 K
    // short of the dew point where the water-rich liquid forms.
    std::vector<std::vector<double>> starts = {z};
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0.0 && z[i] < 1.0) {
            starts.emplace_back(z.size(), 0.0);
            starts.back()[i] = 1.0;
        }
    for (std::size_t k = 0; k <= starts.size(); ++k) {
        const bool carry = k == 0;
        const std::vector<double>& from = starts[carry ? 0 : k - 1];
        x = from;
        const auto u = find_root(
            [&](double v) {
                if (!carry) x = from;
                return residual(v, x);
            },
            start, step, lo, hi, xtol);
        if (!u) continue;
        if (!carry) x = from;
        if (std::abs(residual(*u, x)) <= kRootResidual) return u;
    }
    return std::nullopt;
}

// The temperature of vapour fraction vf at p by the search from `start`; x holds its liquid.
std::optional<double> temperature_of(const ComponentSet& set, double p, double vf,
                                     const std::vector<double>& z, double start,
                                     std::vector<double>& x) {
    return vf_root(
        [&](double t, std::vector<double>& liquid) {
            return residual_at(set, t, p, vf, z, liquid);
        },
        z, start, 5.0, kMinTemperature, kMaxTemperature, 1e-11, x);
}

// Within this the T-P flash's vapour fraction at a root is the root's.
constexpr double kSameSplit = 1e-6;

// Where a search for a vapour fraction looks, by what steps, to what tolerance; and which way
// the vapour grows (up in T, down in ln P).
struct SearchRange {
    double step, lo, hi, xtol;
    bool up;
};

// The root u of the vapour fraction vf that the search closed on, on the liquid x, made the last
// one met as the vapour grows (up in T, down in P): a feed whose one liquid would split into two
// has a state of vf on a liquid rich in each, and where another liquid's state at u still falls
// short of vf (at vf = 1, the vapour still forms it) the T-P flash there splits the feed on that
// one. The search is then made again past u on it, its trials started from it, until no liquid
// falls short or the T-P flash past u keeps to the feed's liquid. `at` gives the (T, P) of u;
// residual(u, x) and `range` are the search's; x holds the root's liquid. None where a search
// past u finds no root.
template <class At, class Residual>
std::optional<double> last_root(const At& at, const Residual& residual, double vf,
                                const std::vector<double>& z, std::optional<double> u,
                                const SearchRange& range, std::vector<double>& x) {
    const ComponentSet& set = at.set;
    for (std::size_t pass = 0; u && pass <= z.size(); ++pass) {
        const auto [t, p] = at(*u);
        std::vector<double> other = x, lnk(z.size());
        ln_k_values(set, t, p, other, lnk);
        double r = vf_residual(z, vf, lnk);
        if (!furthest_short_liquid(set, t, p, vf, z, other, lnk, r) || !(r < -kRootResidual))
            return u;
        std::vector<double> liquid;
        const auto past = [&](double v) {
            liquid = other;
            return residual(v, liquid);
        };
        const auto next = find_root(past, *u, range.step, range.up ? *u : range.lo,
                                    range.up ? range.hi : *u, range.xtol);
        if (!next || !(std::abs(past(*next)) <= kRootResidual)) return std::nullopt;
        // Where the T-P flash there still splits the feed on the liquid continuous with the
        // feed's, the root past u is no state of it: u's is.
        const auto [nt, np] = at(*next);
        const Result<TwoPhaseState> tp = tp_state(set, nt, np, z);
        if (!tp || !(std::abs(tp->vf - vf) <= kSameSplit)) return u;
        u = next;
        x = liquid;
    }
    return std::nullopt;
}

// The (T, P) of a search's variable: T at a pressure, ln P at a temperature.
struct AtPressure {
    const ComponentSet& set;
    double p;
    std::pair<double, double> operator()(double t) const { return {t, p}; }
};
struct AtTemperature {
    const ComponentSet& set;
    double t;
    std::pair<double, double> operator()(double lnp) const { return {t, std::exp(lnp)}; }
};

// The temperature of vapour fraction vf at p, the highest where the states of more than one
// liquid meet it (at vf = 1 the dew point, where the last liquid to form from the vapour ceases);
// x holds its liquid.
std::optional<double> highest_temperature_of(const ComponentSet& set, double p, double vf,
                                             const std::vector<double>& z, double start,
                                             std::vector<double>& x) {
    return last_root(
        AtPressure{set, p},
        [&](double t, std::vector<double>& liquid) {
            return residual_at(set, t, p, vf, z, liquid);
        },
        vf, z, temperature_of(set, p, vf, z, start, x),
        {5.0, kMinTemperature, kMaxTemperature, 1e-11, true}, x);
}

// The state of the feed with the liquid `s` closed at p, where its vapour fraction is met.
std::optional<TwoPhaseState> closed_state(const ComponentSet& set, double p,
                                          const std::vector<double>& z, const LiquidState& s) {
    if (!(s.t >= kMinTemperature && s.t <= kMaxTemperature)) return std::nullopt;
    std::vector<double> lnk(z.size());
    ln_k_values(set, s.t, p, s.x, lnk);
    if (!(std::abs(vf_residual(z, s.vf, lnk)) <= kRootResidual)) return std::nullopt;
    return state_of(set, s.t, p, s.vf, z, lnk);
}

// The first state that `follow` finds along the states of one liquid from the bubble point
// (handed that state), else from the dew point (the search for each starting at `start`).
template <class Follow>
std::optional<TwoPhaseState> from_either_end(const ComponentSet& set, double p,
                                             const std::vector<double>& z, double start,
                                             const Follow& follow) {
    for (const double end : {0.0, 1.0}) {
        std::vector<double> x;
        const auto t = temperature_of(set, p, end, z, start, x);
        if (!t) continue;
        if (auto s = follow(LiquidState{*t, end, x})) return s;
    }
    return std::nullopt;
}

// The state of vapour fraction vf at p where the search meets none: a feed whose one liquid
// would split into two can meet it only on a liquid that successive substitution leaves. The
// states are followed from the bubble point up in the vapour fraction, then from the dew point
// down; none where both turn back short of vf.
std::optional<TwoPhaseState> followed(const ComponentSet& set, double p, double vf,
                                      const std::vector<double>& z, double start) {
    return from_either_end(set, p, z, start, [&](const LiquidState& end) {
        const auto s = follow_liquid(set, p, z, end, vf);
        return s ? closed_state(set, p, z, *s) : std::nullopt;
    });
}

// The split at the temperature of the liquid `s`, its K-values converged from s's by the T-P
// flash's own iteration, where that keeps both phases; none otherwise. Near a bubble or dew point
// the rows that close a liquid at a given temperature hold the feed's own liquid at a vapour
// fraction of 0 or 1 as well, so they barely move with the fraction there, and a start's fraction
// some 3e-9 off the state's passes them as closed; the balance at the K-values pins it to its
// rounding.
std::optional<TwoPhaseState> split_at(const ComponentSet& set, double p,
                                      const std::vector<double>& z, const LiquidState& s) {
    std::vector<double> lnk(z.size());
    ln_k_values(set, s.t, p, s.x, lnk);
    if (!converge_split(set, s.t, p, z, lnk)) return std::nullopt;
    TwoPhaseState split = split_state(set, s.t, p, z, lnk);
    if (!(split.vf > 0.0 && split.vf < 1.0)) return std::nullopt;
    return split;
}

// Within this the phases of a state are one, and it splits nothing.
constexpr double kPhasesApart = 1e-6;
// How far the phases of a state near the one sought may leave the feed's balance open: by as
// much as a difference quotient in the feed moves it, not by what phases that split no feed
// leave it at.
constexpr double kSplitBalance = 1e-4;
// How far a state kept to the liquid of a state near it may stand from that one, in its vapour
// fraction and each liquid mole fraction: beyond, the iteration has left that liquid's states
// near it for another liquid's.
constexpr double kNearby = 0.05;

// The two-phase state meeting `fixed` on the liquid of `near` (at temperature t) and near it,
// where `near` splits the feed into two phases (its vapour fraction strictly between 0 and 1,
// its phases apart, its balance closed) and that liquid has such a state there; none
// otherwise.
std::optional<TwoPhaseState> on_liquid_of(const ComponentSet& set, double p,
                                          const std::vector<double>& z, const TwoPhaseState& near,
                                          double t, Fixed fixed) {
    const std::size_t n = z.size();
    if (!(near.vf > 0.0 && near.vf < 1.0) || near.x.size() != n || near.y.size() != n)
        return std::nullopt;
    double apart = 0.0, open = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        apart = std::max(apart, std::abs(near.y[i] - near.x[i]));
        open = std::max(open, std::abs(near.vf * near.y[i] + (1.0 - near.vf) * near.x[i] - z[i]));
    }
    if (!(apart > kPhasesApart) || !(open <= kSplitBalance)) return std::nullopt;
    const std::vector<double> x = normalised(near.x);
    const auto s = close_liquid(set, p, z, {t, near.vf, x}, fixed);
    if (!s || !(s->vf > 0.0 && s->vf < 1.0) || !(std::abs(s->vf - near.vf) <= kNearby))
        return std::nullopt;
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::abs(s->x[i] - x[i]) <= kNearby)) return std::nullopt;
    if (fixed.kind == Fixed::Kind::kTemperature) return split_at(set, p, z, *s);
    return closed_state(set, p, z, *s);
}

// Where a search on ln P starts: the guess, or else the ideal bubble pressure of the feed.
double ln_pressure_start(const ComponentSet& set, double t, const std::vector<double>& z,
                         std::optional<double> p_guess) {
    if (p_guess) return std::log(*p_guess);
    std::vector<double> lnk(z.size());
    ln_k_values(set, t, 1.0, z, lnk);
    return std::log(std::inner_product(z.begin(), z.end(), exponentials(lnk).begin(), 0.0));
}

// How closely the state at a root of the P-H search meets the enthalpy, relative to 1 + |h|: the
// rounding of the enthalpy's sums, far inside what the search's tolerance on T moves it by. At a
// billionth, a pure component's liquid at its boiling point met enthalpies a billionth of its
// heat of vaporisation above its own, where the state has a vapour fraction of 3e-8.
constexpr double kRootEnthalpy = 1e-12;
// Within this the phases of a feed that boils at one temperature are the feed.
constexpr double kSameComposition = 1e-9;

// A feed that boils at one temperature (a pure component, an azeotrope) steps there from its
// liquid's enthalpy to its vapour's, and a search for an enthalpy between the two closes on the
// step: the state is then both phases at the feed's composition, in the proportion that gives
// h. False (s untouched) where the step is another (the phases differ, or h lies outside it).
bool at_boiling_point(const ComponentSet& set, double h, const std::vector<double>& z,
                      TwoPhaseState& s) {
    for (std::size_t i = 0; i < z.size(); ++i)
        if (!(std::abs(s.y[i] - s.x[i]) <= kSameComposition)) return false;
    TwoPhaseState both = s;
    both.y = z;
    both.x = z;
    both.incipient_sum = 1.0;
    add_enthalpies(set, both);
    if (!(both.hv > both.hl)) return false;
    both.vf = (h - both.hl) / (both.hv - both.hl);
    if (!(both.vf >= 0.0 && both.vf <= 1.0)) return false;
    s = both;
    return true;
}

bool meets_enthalpy(const TwoPhaseState& s, double h) {
    return std::abs(s.enthalpy() - h) <= kRootEnthalpy * (1.0 + std::abs(h));
}

// A feed that boils over a range narrower than the search's tolerance on T (one component, or a
// trace beside it, whose phases then differ by more than the feed's own) steps there, as the
// search sees it, from its bubble point's enthalpy to its dew point's: the state is then the P-VF
// flash of the vapour fraction whose enthalpy is h, which rises with the fraction. None where no
// fraction gives h.
std::optional<TwoPhaseState> on_narrow_range(const ComponentSet& set, double p, double h,
                                             const std::vector<double>& z, double t) {
    const auto state = [&](double vf) { return flash_pv(set, p, vf, z, t); };
    const auto vf = find_root(
        [&](double v) {
            const Result<TwoPhaseState> s = state(v);
            return s ? s->enthalpy() - h : std::nan("");
        },
        0.5, 0.25, 0.0, 1.0, 1e-13);
    if (!vf) return std::nullopt;
    Result<TwoPhaseState> s = state(*vf);
    if (!s || !meets_enthalpy(*s, h)) return std::nullopt;
    return *s;
}

// The bisections of a step of one liquid's states that passes an enthalpy.
constexpr int kEnthalpyBisections = 60;

// The state of enthalpy h between the states lo and hi of one liquid, whose enthalpies lie on
// either side of it (lo's `below` it by as much), by bisection in the vapour fraction; none where
// the liquid has no state between them.
std::optional<TwoPhaseState> enthalpy_between(const ComponentSet& set, double p, double h,
                                              const std::vector<double>& z, LiquidState lo,
                                              LiquidState hi, double below) {
    for (int k = 0; k < kEnthalpyBisections && lo.vf != hi.vf; ++k) {
        const auto mid =
            close_liquid(set, p, z, lo, {Fixed::Kind::kVapourFraction, 0.5 * (lo.vf + hi.vf)});
        const auto state = mid ? closed_state(set, p, z, *mid) : std::nullopt;
        if (!state) return std::nullopt;
        if (meets_enthalpy(*state, h)) {
            // Closed on the enthalpy itself from there, the state meets it to rounding.
            const auto exact = close_liquid(set, p, z, *mid, {Fixed::Kind::kEnthalpy, h});
            const auto closer = exact ? closed_state(set, p, z, *exact) : std::nullopt;
            return closer && meets_enthalpy(*closer, h) ? closer : state;
        }
        ((state->enthalpy() - h) * below > 0.0 ? lo : hi) = *mid;
    }
    return std::nullopt;
}

// The state of enthalpy h at p where no T-P state meets it: the T-P states of a feed whose one
// liquid would split into two jump across some enthalpies, which the states of one liquid meet
// where they turn back in T. The states are followed from the bubble point up in the vapour
// fraction, then from the dew point down, and the state of h found between the two that
// enclose it; none where neither meets it.
std::optional<TwoPhaseState> followed_to_enthalpy(const ComponentSet& set, double p, double h,
                                                  const std::vector<double>& z, double start) {
    return from_either_end(set, p, z, start, [&](const LiquidState& end) {
        std::optional<TwoPhaseState> last = closed_state(set, p, z, end), found;
        follow_liquid(set, p, z, end, 1.0 - end.vf,
                      [&](const LiquidState& before, const LiquidState& after) {
                          const std::optional<TwoPhaseState> from = last;
                          last = closed_state(set, p, z, after);
                          if (!from || !last) return true;
                          const double below = from->enthalpy() - h;
                          if (meets_enthalpy(*last, h))
                              found = last;
                          else if (below * (last->enthalpy() - h) < 0.0)
                              found = enthalpy_between(set, p, h, z, before, after, below);
                          return found.has_value();
                      });
        return found;
    });
}

// How far past the dew point of a state's liquid the T-P flash is taken to have left it.
constexpr double kPastDew = 1e-6;

// The state `s` of enthalpy h at p, made the highest-temperature T-P state that meets h: the T-P
// states of a feed whose one liquid would split into two step down in enthalpy where the flash
// leaves one liquid for another (where the one continuous with the feed's ceases, short of the
// dew point), and an enthalpy just below the step is met on both sides of it. Past the dew point
// of the state's liquid, where the enthalpy of the T-P state lies below h, the state is the one
// above that meets it; as the P-VF flash takes the highest temperature of a vapour fraction.
TwoPhaseState highest_of_enthalpy(const ComponentSet& set, double p, double h,
                                  const std::vector<double>& z, TwoPhaseState s) {
    for (std::size_t pass = 0; pass < z.size() && s.vf > 0.0 && s.vf < 1.0; ++pass) {
        std::vector<double> liquid = s.x;
        const auto dew = find_root(
            [&](double t) {
                liquid = s.x;
                return residual_at(set, t, p, 1.0, z, liquid);
            },
            s.t, 5.0, s.t, kMaxTemperature, 1e-11);
        if (!dew) break;
        const double past = *dew + kPastDew;
        const auto below = [&](double t) {
            const Result<TwoPhaseState> at = tp_state(set, t, p, z);
            return at ? at->enthalpy() - h : std::nan("");
        };
        if (!(below(past) < 0.0)) break;
        const auto t = find_root(below, past, 1.0, past, kMaxTemperature, 1e-10);
        if (!t) break;
        const Result<TwoPhaseState> higher = tp_state(set, *t, p, z);
        if (!higher || !meets_enthalpy(*higher, h)) break;
        s = *higher;
    }
    return s;
}

// A state with a value that is not a number is refused, never reported.
Result<TwoPhaseState> finite_only(Result<TwoPhaseState> r) {
    if (!r) return r;
    std::string e = not_finite_error(r->t, r->p, {r->vf, r->hv, r->hl}, {r->y, r->x});
    return e.empty() ? r : Result<TwoPhaseState>::failure(e);
}

Result<TwoPhaseState> tp_flash(const ComponentSet& set, double t, double p,
                               std::span<const double> zin,
                               const std::optional<TwoPhaseState>& near) {
    if (std::string e = input_error(set, t, p, zin); !e.empty())
        return Result<TwoPhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    if (near)
        if (auto s = on_liquid_of(set, p, z, *near, t, {Fixed::Kind::kTemperature, t}))
            return *std::move(s);
    return tp_state(set, t, p, z);
}

Result<TwoPhaseState> ph_flash(const ComponentSet& set, double p, double h,
                               std::span<const double> zin, std::optional<double> t_guess,
                               const std::optional<TwoPhaseState>& near) {
    std::string e = input_error(set, 25.0, p, zin);
    if (e.empty() && !std::isfinite(h)) e = "enthalpy is not a number";
    if (!e.empty()) return Result<TwoPhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    // The state on near's liquid is the answer only where the T-P flash at its temperature splits
    // the feed too, and then that split is: just outside a bubble or dew point that liquid's rows
    // still close at a vapour fraction of some 1e-10, where the T-P flash finds one phase, and the
    // search below finds the temperature of h on it.
    if (near)
        if (auto s = on_liquid_of(set, p, z, *near, near->t, {Fixed::Kind::kEnthalpy, h});
            s && meets_enthalpy(*s, h))
            if (Result<TwoPhaseState> at = flash_tp(set, s->t, p, z, near);
                at && at->vf > 0.0 && at->vf < 1.0 && meets_enthalpy(*at, h))
                return highest_of_enthalpy(set, p, h, z, std::move(at.value()));
    std::string failure;
    auto residual = [&](double t) {
        const Result<TwoPhaseState> s = tp_state(set, t, p, z);
        if (!s) {
            failure = s.message();
            return std::nan("");
        }
        return s->enthalpy() - h;
    };
    const double start = start_temperature(set, z, t_guess);
    const auto t = find_root(residual, start, 10.0, kMinTemperature, kMaxTemperature, 1e-10);
    if (!failure.empty()) return Result<TwoPhaseState>::failure(failure);
    if (t) {
        Result<TwoPhaseState> s = tp_state(set, *t, p, z);
        if (!s) return s;
        if (meets_enthalpy(*s, h)) return highest_of_enthalpy(set, p, h, z, s.value());
        if (std::optional<TwoPhaseState> narrow = on_narrow_range(set, p, h, z, *t)) return *narrow;
        if (at_boiling_point(set, h, z, s.value())) return s;
    }
    if (const auto s = followed_to_enthalpy(set, p, h, z, start)) return *s;
    return Result<TwoPhaseState>::failure("no temperature gives enthalpy " + std::to_string(h) +
                                          " GJ/kmol at " + std::to_string(p) + " bar");
}

Result<TwoPhaseState> pv_flash(const ComponentSet& set, double p, double vf,
                               std::span<const double> zin, std::optional<double> t_guess) {
    std::string e = input_error(set, 25.0, p, zin);
    if (e.empty()) e = vapour_fraction_error(set, vf, zin);
    if (e.empty()) e = above_critical(set, p, vf, zin);
    if (!e.empty()) return Result<TwoPhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    const double start = start_temperature(set, z, t_guess);
    std::vector<double> x;
    if (const auto t = highest_temperature_of(set, p, vf, z, start, x))
        return vf_state(set, *t, p, vf, z, x);
    if (const auto s = followed(set, p, vf, z, start)) return *s;
    return Result<TwoPhaseState>::failure("no temperature gives vapour fraction " +
                                          std::to_string(vf) + " at " + std::to_string(p) + " bar");
}

Result<TwoPhaseState> tv_flash(const ComponentSet& set, double t, double vf,
                               std::span<const double> zin, std::optional<double> p_guess) {
    std::string e = input_error(set, t, 1.0, zin);
    if (e.empty()) e = vapour_fraction_error(set, vf, zin);
    if (e.empty() && p_guess && !(*p_guess > 0.0)) e = "pressure guess is not positive";
    if (!e.empty()) return Result<TwoPhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    std::vector<double> x;
    const auto residual = [&](double u, std::vector<double>& liquid) {
        return residual_at(set, t, std::exp(u), vf, z, liquid);
    };
    const SearchRange range{0.25, std::log(kMinPressure), std::log(kMaxPressure), 1e-13, false};
    const auto from = [&](std::optional<double> guess) {
        return vf_root(residual, z, ln_pressure_start(set, t, z, guess), range.step, range.lo,
                       range.hi, range.xtol, x);
    };
    // A guess only sets where the search starts: where the search from it finds no root (a feed
    // whose vapour fraction does not fall steadily with the pressure, whose liquid would split in
    // two), it starts again where it would without one. Of the roots of more than one liquid the
    // state is the lowest pressure's, as the vapour grows the last (at vf = 1 the dew point).
    std::optional<double> lnp = from(p_guess);
    if (!lnp && p_guess) lnp = from(std::nullopt);
    lnp = last_root(AtTemperature{set, t}, residual, vf, z, lnp, range, x);
    if (!lnp)
        return Result<TwoPhaseState>::failure("no pressure gives vapour fraction " +
                                              std::to_string(vf) + " at " + std::to_string(t) +
                                              " C");
    return vf_state(set, t, std::exp(*lnp), vf, z, x);
}

// The enthalpy rises as the pressure falls and the vapour grows; outside the two-phase region it
// does not depend on the pressure at all, so only a two-phase state can meet it.
Result<TwoPhaseState> th_flash(const ComponentSet& set, double t, double h,
                               std::span<const double> zin, std::optional<double> p_guess) {
    std::string e = input_error(set, t, 1.0, zin);
    if (e.empty() && !std::isfinite(h)) e = "enthalpy is not a number";
    if (e.empty() && p_guess && !(*p_guess > 0.0)) e = "pressure guess is not positive";
    if (!e.empty()) return Result<TwoPhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    std::string failure;
    auto residual = [&](double u) {
        const Result<TwoPhaseState> s = tp_state(set, t, std::exp(u), z);
        if (!s) {
            failure = s.message();
            return std::nan("");
        }
        return h - s->enthalpy();
    };
    const auto lnp = find_root(residual, ln_pressure_start(set, t, z, p_guess), 0.25,
                               std::log(kMinPressure), std::log(kMaxPressure), 1e-13);
    if (!failure.empty()) return Result<TwoPhaseState>::failure(failure);
    if (lnp)
        if (Result<TwoPhaseState> s = tp_state(set, t, std::exp(*lnp), z);
            !s || meets_enthalpy(*s, h))
            return s;
    return Result<TwoPhaseState>::failure("no pressure gives enthalpy " + std::to_string(h) +
                                          " GJ/kmol at " + std::to_string(t) + " C");
}

} // namespace

Result<TwoPhaseState> flash_tp(const ComponentSet& set, double t, double p,
                               std::span<const double> z,
                               const std::optional<TwoPhaseState>& near) {
    return finite_only(tp_flash(set, t, p, z, near));
}

Result<TwoPhaseState> flash_ph(const ComponentSet& set, double p, double h,
                               std::span<const double> z, std::optional<double> t_guess,
                               const std::optional<TwoPhaseState>& near) {
    return finite_only(ph_flash(set, p, h, z, t_guess, near));
}

Result<TwoPhaseState> flash_pv(const ComponentSet& set, double p, double vf,
                               std::span<const double> z, std::optional<double> t_guess) {
    return finite_only(pv_flash(set, p, vf, z, t_guess));
}

Result<TwoPhaseState> flash_tv(const ComponentSet& set, double t, double vf,
                               std::span<const double> z, std::optional<double> p_guess) {
    return finite_only(tv_flash(set, t, vf, z, p_guess));
}

Result<TwoPhaseState> flash_th(const ComponentSet& set, double t, double h,
                               std::span<const double> z, std::optional<double> p_guess) {
    return finite_only(th_flash(set, t, h, z, p_guess));
}

} // namespace props
