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
    double dew = 0.0;
    for (std::size_t i = 0; i < n; ++i) dew += z[i] / std::exp(dew_lnk[i]);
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
    if (!converge_split(set, t, p, z, lnk)) {
        lnk = dew_lnk;
        if (!converge_split(set, t, p, z, lnk))
            return Result<TwoPhaseState>::failure("two-phase flash did not converge" + where(t, p));
    }
    k = exponentials(lnk);
    const double beta = rachford_rice(z, k);
    TwoPhaseState s{t, p, beta, std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        s.x[i] = z[i] / (1.0 + beta * (k[i] - 1.0));
        s.y[i] = k[i] * s.x[i];
    }
    add_enthalpies(set, s);
    return s;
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

// The residual at a root of the search: the liquid and its vapour then sum to one before
// normalising, and the state closes its balance.
constexpr double kRootResidual = 1e-9;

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
    for (const bool carry : {true, false}) {
        x = z;
        const auto u = find_root(
            [&](double v) {
                if (!carry) x = z;
                return residual(v, x);
            },
            start, step, lo, hi, xtol);
        if (!u) continue;
        if (!carry) x = z;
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

// The state of vapour fraction vf at p where the search meets none: a feed whose one liquid
// would split into two can meet it only on a liquid that successive substitution leaves. The
// states are followed from the bubble point up in the vapour fraction, then from the dew point
// down; none where both turn back short of vf.
std::optional<TwoPhaseState> followed(const ComponentSet& set, double p, double vf,
                                      const std::vector<double>& z, double start) {
    for (const double end : {0.0, 1.0}) {
        std::vector<double> x;
        const auto t = temperature_of(set, p, end, z, start, x);
        if (!t) continue;
        const auto s = follow_liquid(set, p, z, {*t, end, x}, vf);
        if (!s || !(s->t >= kMinTemperature && s->t <= kMaxTemperature)) continue;
        std::vector<double> lnk(z.size());
        ln_k_values(set, s->t, p, s->x, lnk);
        if (std::abs(vf_residual(z, vf, lnk)) <= kRootResidual)
            return state_of(set, s->t, p, vf, z, lnk);
    }
    return std::nullopt;
}

// Where a search on ln P starts: the guess, or else the ideal bubble pressure of the feed.
double ln_pressure_start(const ComponentSet& set, double t, const std::vector<double>& z,
                         std::optional<double> p_guess) {
    if (p_guess) return std::log(*p_guess);
    std::vector<double> lnk(z.size());
    ln_k_values(set, t, 1.0, z, lnk);
    return std::log(std::inner_product(z.begin(), z.end(), exponentials(lnk).begin(), 0.0));
}

// Above the critical pressure of every volatile component of the feed the mixture has no two
// phases, though the vapour pressures, continued past their critical points, would still give
// it a bubble and a dew point: why at p there is no vapour fraction vf, or "".
std::string above_critical(const ComponentSet& set, double p, double vf,
                           std::span<const double> z) {
    std::string critical;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (!(z[i] > 0.0) || set[i].condensed) continue;
        if (!(set[i].pc < p)) return "";
        char text[64];
        std::snprintf(text, sizeof text, "%s %.4g bar", std::string(set[i].name).c_str(),
                      set[i].pc);
        critical += (critical.empty() ? "" : ", ") + std::string(text);
    }
    if (critical.empty()) return "";
    const char* what = vf == 0.0 ? "bubble point" : vf == 1.0 ? "dew point" : "two phases";
    char at[64];
    std::snprintf(at, sizeof at, "%.6g bar", p);
    return std::string("the mixture has no ") + what + " at " + at +
           ", above the critical pressure of each of its components (" + critical + ")";
}

// How closely the state at a root of the P-H search meets the enthalpy, relative to 1 + |h|.
constexpr double kRootEnthalpy = 1e-9;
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
    if (!s || !(std::abs(s->enthalpy() - h) <= kRootEnthalpy * (1.0 + std::abs(h))))
        return std::nullopt;
    return *s;
}

} // namespace

Result<TwoPhaseState> flash_tp(const ComponentSet& set, double t, double p,
                               std::span<const double> z) {
    if (std::string e = state_error(set, t, p, z); !e.empty())
        return Result<TwoPhaseState>::failure(e);
    return tp_state(set, t, p, normalised(z));
}

Result<TwoPhaseState> flash_ph(const ComponentSet& set, double p, double h,
                               std::span<const double> zin, std::optional<double> t_guess) {
    std::string e = state_error(set, 25.0, p, zin);
    if (e.empty() && !std::isfinite(h)) e = "enthalpy is not a number";
    if (!e.empty()) return Result<TwoPhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    std::string failure;
    auto residual = [&](double t) {
        const Result<TwoPhaseState> s = tp_state(set, t, p, z);
        if (!s) {
            failure = s.message();
            return std::nan("");
        }
        return s->enthalpy() - h;
    };
    const auto t = find_root(residual, t_guess.value_or(boiling_estimate(set, z)), 10.0,
                             kMinTemperature, kMaxTemperature, 1e-10);
    if (!failure.empty()) return Result<TwoPhaseState>::failure(failure);
    const std::string none = "no temperature gives enthalpy " + std::to_string(h) + " GJ/kmol at " +
                             std::to_string(p) + " bar";
    if (!t) return Result<TwoPhaseState>::failure(none);
    Result<TwoPhaseState> s = tp_state(set, *t, p, z);
    if (!s || std::abs(s->enthalpy() - h) <= kRootEnthalpy * (1.0 + std::abs(h))) return s;
    if (std::optional<TwoPhaseState> narrow = on_narrow_range(set, p, h, z, *t)) return *narrow;
    if (at_boiling_point(set, h, z, s.value())) return s;
    return Result<TwoPhaseState>::failure(none);
}

Result<TwoPhaseState> flash_pv(const ComponentSet& set, double p, double vf,
                               std::span<const double> zin, std::optional<double> t_guess) {
    std::string e = state_error(set, 25.0, p, zin);
    if (e.empty()) e = fraction_error(vf, "vapour fraction");
    if (e.empty()) e = above_critical(set, p, vf, zin);
    if (!e.empty()) return Result<TwoPhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    const double start = t_guess.value_or(boiling_estimate(set, z));
    std::vector<double> x;
    if (const auto t = temperature_of(set, p, vf, z, start, x))
        return vf_state(set, *t, p, vf, z, x);
    if (const auto s = followed(set, p, vf, z, start)) return *s;
    return Result<TwoPhaseState>::failure("no temperature gives vapour fraction " +
                                          std::to_string(vf) + " at " + std::to_string(p) + " bar");
}

Result<TwoPhaseState> flash_tv(const ComponentSet& set, double t, double vf,
                               std::span<const double> zin, std::optional<double> p_guess) {
    std::string e = state_error(set, t, 1.0, zin);
    if (e.empty()) e = fraction_error(vf, "vapour fraction");
    if (e.empty() && p_guess && !(*p_guess > 0.0)) e = "pressure guess is not positive";
    if (!e.empty()) return Result<TwoPhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    std::vector<double> x;
    const auto lnp = vf_root(
        [&](double u, std::vector<double>& liquid) {
            return residual_at(set, t, std::exp(u), vf, z, liquid);
        },
        z, ln_pressure_start(set, t, z, p_guess), 0.25, std::log(kMinPressure),
        std::log(kMaxPressure), 1e-13, x);
    if (!lnp)
        return Result<TwoPhaseState>::failure("no pressure gives vapour fraction " +
                                              std::to_string(vf) + " at " + std::to_string(t) +
                                              " C");
    return vf_state(set, t, std::exp(*lnp), vf, z, x);
}

// The enthalpy rises as the pressure falls and the vapour grows; outside the two-phase region it
// does not depend on the pressure at all, so only a two-phase state can meet it.
Result<TwoPhaseState> flash_th(const ComponentSet& set, double t, double h,
                               std::span<const double> zin, std::optional<double> p_guess) {
    std::string e = state_error(set, t, 1.0, zin);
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
            !s || std::abs(s->enthalpy() - h) <= kRootEnthalpy * (1.0 + std::abs(h)))
            return s;
    return Result<TwoPhaseState>::failure("no pressure gives enthalpy " + std::to_string(h) +
                                          " GJ/kmol at " + std::to_string(t) + " C");
}

} // namespace props
