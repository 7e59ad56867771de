#include "support/phase_space_reference.h"

#include "props/phase_properties.h"
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string_view>
#include <tuple>

namespace phase_space {
namespace {

enum class Kind { kTwoPhase, kVapour, kLiquid, kThreePhase, kFreeWater, kLiquidFreeWater };

Kind KindOf(const char* phases) {
    static constexpr struct {
        const char* phases;
        Kind kind;
    } kKinds[] = {{"Vapor-Liquid", Kind::kTwoPhase},
                  {"Vapor-Only", Kind::kVapour},
                  {"Liquid-Only", Kind::kLiquid},
                  {"Vapor-Liquid-Liquid", Kind::kThreePhase},
                  {"Vapor-Liquid-FreeWater", Kind::kFreeWater},
                  {"Liquid-FreeWater", Kind::kLiquidFreeWater}};
    for (const auto& k : kKinds)
        if (std::strcmp(k.phases, phases) == 0) return k.kind;
    return Kind::kTwoPhase;
}

props::ComponentSet SetOf(const System& system) {
    const std::vector<std::string_view> names(system.components.begin(), system.components.end());
    return *props::ComponentSet::resolve(names);
}

props::LiquidSplit SplitOf(Kind kind) {
    return {kind == Kind::kFreeWater || kind == Kind::kLiquidFreeWater
                ? props::SecondLiquid::FreeWater
                : props::SecondLiquid::Density,
            {}};
}

// The scan for the liquids in equilibrium with a vapour: the trace of each other component in a
// start nearly pure, the grid's step, the substitution's limit and convergence, and how far apart
// two liquids stand to be two.
constexpr double kTrace = 1e-6, kGridStep = 0.1, kConverged = 1e-13, kDistinct = 1e-6;
constexpr int kSubstitutions = 2000;
// A liquid is rich in the organic components below this fraction of water.
constexpr double kOrganicWater = 0.5;
// A feed whose bubble and dew points lie within this (K) boils at one temperature.
constexpr double kOneBoilingTemperature = 1e-6;

// The starts of the scan: each component nearly pure, then each point of a grid of step kGridStep
// over the fractions, each other component at a trace.
std::vector<std::vector<double>> Starts(size_t n) {
    std::vector<std::vector<double>> starts;
    for (size_t j = 0; j < n; ++j) {
        std::vector<double> x(n, kTrace);
        x[j] = 1.0;
        starts.push_back(x);
    }
    const int steps = static_cast<int>(std::lround(1.0 / kGridStep));
    std::vector<int> parts(n, 0);
    // Every split of `steps` parts into n, the last component taking what the others leave.
    const auto grid = [&](auto& self, size_t i, int left) -> void {
        if (i + 1 == n) {
            parts[i] = left;
            std::vector<double> x(n);
            for (size_t k = 0; k < n; ++k) x[k] = std::max(kTrace, parts[k] * kGridStep);
            starts.push_back(x);
            return;
        }
        for (int k = 0; k <= left; ++k) {
            parts[i] = k;
            self(self, i + 1, left - k);
        }
    };
    if (n > 1) grid(grid, 0, steps);
    return starts;
}

double Farthest(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

// The liquid that substitution reaches from `x`, or none where it does not settle.
std::optional<LiquidRoot> Substituted(const props::ComponentSet& set, double t, double p,
                                      const std::vector<double>& y, std::vector<double> x) {
    std::vector<double> lnk(x.size()), next(x.size());
    double sum = 0.0;
    for (double v : x) sum += v;
    for (double& v : x) v /= sum;
    for (int step = 0; step < kSubstitutions; ++step) {
        props::ln_k_values(set, t, p, x, lnk);
        sum = 0.0;
        for (size_t i = 0; i < x.size(); ++i) sum += next[i] = y[i] / std::exp(lnk[i]);
        if (!(sum > 0.0) || !std::isfinite(sum)) return std::nullopt;
        double change = 0.0;
        for (size_t i = 0; i < x.size(); ++i) {
            change = std::max(change, std::fabs(next[i] / sum - x[i]));
            x[i] = next[i] / sum;
        }
        if (change <= kConverged) {
            props::ln_k_values(set, t, p, x, lnk);
            sum = 0.0;
            for (size_t i = 0; i < x.size(); ++i) sum += y[i] / std::exp(lnk[i]);
            return LiquidRoot{x, sum};
        }
    }
    return std::nullopt;
}

// The organic liquid the free-water rows hold absent beside the vapour y at T and P: of the
// liquids in equilibrium with it, the one rich in the organic components nearest to forming;
// without one, the water-rich one where it falls short of forming. None where neither is found:
// the water-rich one would form, and the rows hold no state (the models refuse it where it is
// the state given; a state the smooth rows' search passes keeps the routine's liquid).
std::optional<LiquidRoot> OrganicLiquidOf(const System& system, double t, double p,
                                          const std::vector<double>& y);

Reference FromTwoPhase(const props::TwoPhaseState& s) {
    const bool one = s.vf <= 0.0 || s.vf >= 1.0;
    return {s.t,
            s.enthalpy(),
            {s.vf, 1.0 - s.vf},
            {s.y, s.x},
            {s.hv, s.hl},
            true,
            one ? 1.0 - s.incipient_sum : 0.0,
            s.p};
}

Reference FromThreePhase(const props::ThreePhaseState& s) {
    return {
        s.t, s.enthalpy(), {s.vf, s.lf1(), s.lf2}, {s.y, s.x1, s.x2}, {s.hv, s.hl1, s.hl2}, true,
        0.0, s.p};
}

// The least shortfall of the phases a three-phase reference holds absent: a liquid's beside the
// vapour, 1 - sum y / K(x) at its incipient composition x; the vapour's beside a liquid x,
// 1 - sum K(x) x. 0 where no phase is absent.
double LeastShortfall(const System& system, const Reference& r) {
    const props::ComponentSet set = SetOf(system);
    std::vector<double> lnk(system.z.size());
    // A phase at its boundary falls short by 0, which another absent phase does not outweigh.
    std::optional<double> least;
    const auto absent = [&](double d) { least = least ? std::min(*least, d) : d; };
    for (size_t k = 1; k < r.fractions.size(); ++k) {
        if (r.fractions[k] > 0.0) continue;
        if (r.fractions[0] > 0.0) {
            props::ln_k_values(set, r.t, system.p, r.phases[k], lnk);
            double sum = 0.0;
            for (size_t i = 0; i < lnk.size(); ++i) sum += r.phases[0][i] / std::exp(lnk[i]);
            absent(std::max(0.0, 1.0 - sum));
        }
    }
    if (r.fractions[0] <= 0.0)
        for (size_t k = 1; k < r.fractions.size(); ++k) {
            if (r.fractions[k] <= 0.0) continue;
            props::ln_k_values(set, r.t, system.p, r.phases[k], lnk);
            double sum = 0.0;
            for (size_t i = 0; i < lnk.size(); ++i) sum += std::exp(lnk[i]) * r.phases[k][i];
            absent(std::max(0.0, 1.0 - sum));
        }
    return least.value_or(0.0);
}

// The routine's flash of `kind` given T (degC), the vapour fraction or the enthalpy; or the
// vapour fraction at the temperature `t`.
std::optional<Reference> Flash(const System& system, Kind kind, Given given, double value,
                               std::string& why, double t = 0.0) {
    const props::ComponentSet set = SetOf(system);
    const double p = system.p;
    const std::vector<double>& z = system.z;
    if (kind == Kind::kTwoPhase) {
        const props::Result<props::TwoPhaseState> r =
            given == Given::kTemperature                 ? props::flash_tp(set, value, p, z)
            : given == Given::kEnthalpy                  ? props::flash_ph(set, p, value, z)
            : given == Given::kTemperatureVapourFraction ? props::flash_tv(set, t, value, z)
                                                         : props::flash_pv(set, p, value, z);
        if (!r) {
            why = r.message();
            return std::nullopt;
        }
        return FromTwoPhase(*r);
    }
    // The searches over a vapour fraction (SmoothedByVapourFraction, by mass) meet the same
    // fractions again for neighbouring values given: each three-phase flash is made once.
    using Key = std::tuple<std::vector<std::string>, std::vector<double>, double, Kind, Given,
                           double, double>;
    static std::map<Key, std::pair<std::optional<Reference>, std::string>> made;
    const Key key{system.components, z, p, kind, given, value, t};
    if (const auto at = made.find(key); at != made.end()) {
        if (!at->second.first) why = at->second.second;
        return at->second.first;
    }
    const props::LiquidSplit split = SplitOf(kind);
    const props::Result<props::ThreePhaseState> r =
        given == Given::kTemperature                 ? props::flash3_tp(set, value, p, z, split)
        : given == Given::kEnthalpy                  ? props::flash3_ph(set, p, value, z, split)
        : given == Given::kTemperatureVapourFraction ? props::flash3_tv(set, t, value, z, split)
                                                     : props::flash3_pv(set, p, value, z, split);
    std::optional<Reference> reference;
    if (r) {
        reference = FromThreePhase(*r);
        // Beside the vapour, the organic liquid absent as the rows hold it, not where the routine
        // reports it (the liquid holding the water the vapour puts in it, where none rich in the
        // organic components stands in equilibrium with it).
        if (kind == Kind::kFreeWater && r->vf > 0.0 && r->lf1() <= 0.0)
            if (const std::optional<LiquidRoot> own = OrganicLiquidOf(system, r->t, r->p, r->y)) {
                reference->reported = reference->phases;
                reference->phases[1] = own->x;
            }
        reference->shortfall = LeastShortfall(system, *reference);
    } else {
        why = r.message();
    }
    made.emplace(key, std::make_pair(reference, r ? std::string() : r.message()));
    return reference;
}

// The one phase of a single-phase configuration at T.
std::optional<Reference> SinglePhase(const System& system, Kind kind, double t, std::string& why) {
    const props::ComponentSet set = SetOf(system);
    const std::vector<double>& z = system.z;
    why = props::state_error(set, t, system.p, z);
    if (!why.empty()) return std::nullopt;
    const double h = kind == Kind::kVapour ? props::vapour_enthalpy(set, t, system.p, z).value
                                           : props::liquid_enthalpy(set, t, system.p, z).value;
    return Reference{t, h, {1.0}, {z}, {h}, kind == Kind::kVapour, 0.0, system.p};
}

// The organic liquid and the free water decanted from it at T: the routine's liquids at the
// stream's pressure or, where the feed boils there, at the pressure where it starts to boil (the
// liquids' equilibrium does not depend on the pressure; a liquid with free water has no vapour).
// Each liquid's enthalpy is the routine's of its composition at the stream's pressure.
std::optional<Reference> LiquidFreeWater(const System& system, double t, std::string& why) {
    const props::ComponentSet set = SetOf(system);
    const props::LiquidSplit split = SplitOf(Kind::kLiquidFreeWater);
    props::Result<props::ThreePhaseState> r = props::flash3_tp(set, t, system.p, system.z, split);
    if (r && r->vf > 0.0) r = props::flash3_tv(set, t, 0.0, system.z, split);
    if (!r) {
        why = r.message();
        return std::nullopt;
    }
    const double hl1 = props::liquid_enthalpy(set, t, system.p, r->x1).value;
    const double hl2 = props::liquid_enthalpy(set, t, system.p, r->x2).value;
    return Reference{t,
                     r->lf1() * hl1 + r->lf2 * hl2,
                     {0.0, r->lf1(), r->lf2},
                     {r->y, r->x1, r->x2},
                     {r->hv, hl1, hl2}};
}

// The temperature in [lo, hi] where f (increasing) is zero, to within `width`; none without a
// sign change. Regula falsi, the end that stays halved in weight (Illinois), where f is smooth
// (a handful of steps where bisection takes some thirty, each a flash of the routine's); a
// halving where a step left more than half of the bracket it had two steps before (f stepping at
// a jump) or an end's value is not finite (a phase's factor s / (4 L) at L = 0).
std::optional<double> Bisect(const std::function<std::optional<double>(double)>& f, double lo,
                             double hi, double width = 1e-10) {
    std::optional<double> flo = f(lo), fhi = f(hi);
    if (!flo || !fhi || *flo > 0.0 || *fhi < 0.0) return std::nullopt;
    double a = *flo, b = *fhi, before = 2.0 * (hi - lo), last = hi - lo;
    int side = 0;
    for (int i = 0; i < 200 && hi - lo > width && a != 0.0 && b != 0.0; ++i) {
        const bool halve = hi - lo > 0.5 * before || !std::isfinite(a) || !std::isfinite(b);
        const double at =
            halve ? 0.5 * (lo + hi) : std::clamp(hi - b * (hi - lo) / (b - a), lo, hi);
        before = last;
        last = hi - lo;
        const std::optional<double> fm = f(at);
        if (!fm) return std::nullopt;
        if (*fm < 0.0) {
            lo = at;
            a = *fm;
            if (side == -1 && !halve) b /= 2.0;
            side = -1;
        } else {
            hi = at;
            b = *fm;
            if (side == 1 && !halve) a /= 2.0;
            side = 1;
        }
    }
    if (a == 0.0) return lo;
    if (b == 0.0) return hi;
    return 0.5 * (lo + hi);
}

double MolarMass(const props::ComponentSet& set, const std::vector<double>& x) {
    return props::molecular_weight(set, x).value;
}

// Whether the reference `r` of `kind` holds two alike liquids: of two liquids by their key
// components, at most one present, the other at its composition (a miscible feed, where no second
// liquid stands apart). Free water holds water alone.
bool AlikeLiquids(Kind kind, const Reference& r) {
    if (kind != Kind::kThreePhase || (r.fractions[1] > 0.0 && r.fractions[2] > 0.0)) return false;
    const std::vector<double>&a = r.phases[1], &b = r.phases[2];
    double sa = 0.0, sb = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        sa += a[i];
        sb += b[i];
    }
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] / sa - b[i] / sb) > 1e-4) return false;
    return true;
}

// The wide vapour fraction of a three-phase state, VF - VFACTOR + 1000 L1FACTOR L2FACTOR, as the
// smooth rows (tolerance `smoothing`) hold the routine's state `r`: the feed split by the
// routine's K-values (each phase's unnormalised composition against the first liquid's: an
// absent liquid's y / K(x) at its incipient composition x, short of one by its shortfall) into
// fractions V, L1, L2 (summing to one) with factors F = smoothing / (4 L), each phase's sum plus
// its factor alike. The product of the liquids' factors magnifies their smoothing: at the dew point
// of heptane/water at 1 bar the organic liquid falls 0.150 short, the water forming there stands
// at a factor of sqrt(1e-6) / 2, and the wide vapour fraction at 1 + 1000 0.150 5e-4 = 1.075; a
// wide vapour fraction of 1 is met where the water's fraction L holds L^2 = 250 0.150 1e-6, at
// L = 0.0061, 0.15 K below the dew point. Each factor read off the routine's state alone, the
// vapour's fraction the routine's, misses it where both liquids stand near forming: for
// hexane/water/toluene 0.387/0.387/0.227 at 1 bar and 75.274 degC the routine holds the vapour at
// 0.99522 and the organic liquid at 0.00478, the water 0.00383 short of forming; at 1e-4 each
// factor so read, 0.00315 and 0.00727, gives 0.99522 + 1000 0.00315 0.00727 = 1.018, where the
// split holds V = 0.98569, L1 = 0.00991, L2 = 0.00440, factors 0.00252 and 0.00568, and reads
// 0.98566 + 1000 0.00252 0.00568 = 1.000. Found by bisection on V, each V's L2 by bisection: the
// second liquid's residual falls in L2, the vapour's in V along it. Where the K-values alone
// leave the split free (fewer than three components, or a trace beside two, whose three phases
// coexist at one temperature: the residuals without the factors' terms hold along a line), each
// factor is read off the routine's state alone, F - L the routine's (an absent liquid's
// shortfall, a present one's fraction negated), the vapour's fraction the routine's. Two alike
// liquids (AlikeLiquids) are alike in the rows too, their compositions, K-values and closures: the
// rows hold their factors alike and their fractions in even halves of the liquid L, each half's
// factor smoothing / (2 L), so V closes smoothing / (4 V) + sum K x = smoothing / (2 L) + sum x
// with x = z / (L + V K), and the wide vapour fraction is
// V - smoothing / (4 V) + 1000 (smoothing / (2 L))^2.
double SmoothedWideVapourFraction(const System& system, Kind kind, const Reference& r,
                                  double smoothing) {
    const double q = smoothing / 4.0;
    const props::ComponentSet set = SetOf(system);
    const size_t n = system.z.size();
    if (AlikeLiquids(kind, r)) {
        std::vector<double> lnk(n);
        props::ln_k_values(set, r.t, r.p, r.phases[1], lnk);
        const std::function<std::optional<double>(double)> closure =
            [&](double v) -> std::optional<double> {
            const double l = 1.0 - v;
            double g = 2.0 * q / l - q / v;
            for (size_t i = 0; i < n; ++i)
                if (system.z[i] > 0.0) {
                    const double k = std::exp(lnk[i]);
                    g -= (k - 1.0) * system.z[i] / (l + v * k);
                }
            return g;
        };
        const double v = Bisect(closure, 0.0, 1.0, 1e-15).value_or(r.fractions[0]);
        const double factor = 2.0 * q / (1.0 - v);
        return v - q / v + 1000.0 * factor * factor;
    }
    std::vector<std::vector<double>> x = r.phases;
    for (size_t k = 1; k < 3; ++k)
        if (r.fractions[k] <= 0.0 && r.fractions[0] > 0.0) {
            std::vector<double> lnk(n);
            props::ln_k_values(set, r.t, r.p, r.phases[k], lnk);
            // Free water holds water alone.
            for (size_t i = 0; i < n; ++i)
                x[k][i] = r.phases[k][i] > 0.0 ? r.phases[0][i] / std::exp(lnk[i]) : 0.0;
        }
    // Each phase's sum plus its factor, less the first liquid's: the vapour's and the second
    // liquid's.
    const auto residuals = [&](double v, double l2) {
        const double l1 = 1.0 - v - l2;
        double g1 = q / v - q / l1, g2 = q / l2 - q / l1;
        for (size_t i = 0; i < n; ++i) {
            if (system.z[i] <= 0.0) continue;
            const double k1 = x[0][i] / x[1][i], k2 = x[2][i] / x[1][i];
            const double x1 = system.z[i] / (l1 + v * k1 + l2 * k2);
            g1 += (k1 - 1.0) * x1;
            g2 += (k2 - 1.0) * x1;
        }
        return std::pair{g1, g2};
    };
    // The residuals' slopes without the factors' terms, at an even split: all but singular where
    // the K-values leave the split free.
    double a = 0.0, b = 0.0, c = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (system.z[i] <= 0.0) continue;
        const double u = x[0][i] / x[1][i] - 1.0, w = x[2][i] / x[1][i] - 1.0;
        const double d = (3.0 + u + w) / 3.0, weight = system.z[i] / (d * d);
        a += u * u * weight;
        b += u * w * weight;
        c += w * w * weight;
    }
    if (!(a * c - b * b > 1e-6 * a * c)) {
        double product = 1000.0;
        for (size_t k = 1; k < 3; ++k) {
            double d = -r.fractions[k];
            if (r.fractions[k] <= 0.0 && r.fractions[0] > 0.0) {
                double sum = 0.0;
                for (double v : x[k]) sum += v;
                d = std::max(0.0, 1.0 - sum);
            }
            product *= 0.5 * (d + std::sqrt(d * d + smoothing));
        }
        return r.fractions[0] + product;
    }
    const auto secondLiquid = [&](double v) {
        const std::function<std::optional<double>(double)> g2 =
            [&](double l2) -> std::optional<double> { return -residuals(v, l2).second; };
        return Bisect(g2, 0.0, 1.0 - v).value_or(0.5 * (1.0 - v));
    };
    const std::function<std::optional<double>(double)> g1 = [&](double v) -> std::optional<double> {
        return -residuals(v, secondLiquid(v)).first;
    };
    const double v = Bisect(g1, 0.0, 1.0).value_or(r.fractions[0]);
    const double l2 = secondLiquid(v), l1 = 1.0 - v - l2;
    return v - q / v + 1000.0 * (q / l1) * (q / l2);
}

// The routine's state at the molar vapour fraction whose wide one, as the smooth rows hold it,
// is the one given (`value` molar, or by mass through the stream's VFMR MW = VFR MWV), by
// bisection over the P-VF flash's vapour fraction (given the temperature `t` with it, the T-VF
// flash's); the bubble point where even that exceeds it. A feed whose liquids are alike at its
// bubble and dew points (a miscible one) the rows hold beyond those points by their smoothing
// (0.066 K above the dew point of benzene/toluene at 45 bar and 1e-6), where no flash by vapour
// fraction reaches: its state is found over the temperature with the T-P flash, within 10 K of
// them; of a feed that boils at one temperature (one component present), only at a vapour
// fraction of 0 or 1: between, the T-P flash holds no state of two phases.
std::optional<Reference> SmoothedByVapourFraction(const System& system, Kind kind, Given given,
                                                  double value, double smoothing, std::string& why,
                                                  double t) {
    const props::ComponentSet set = SetOf(system);
    const double mw = MolarMass(set, system.z);
    const Given flash = given == Given::kTemperatureVapourFraction ? given : Given::kVapourFraction;
    // The wide vapour fraction the rows read at the routine's state `r` less the one given.
    const auto missOf = [&](const Reference& r) {
        const double wide =
            given == Given::kMassVapourFraction ? value * mw / MolarMass(set, r.phases[0]) : value;
        return SmoothedWideVapourFraction(system, kind, r, smoothing) - wide;
    };
    const auto miss = [&](double vf) -> std::optional<double> {
        std::string ignored;
        const auto r = Flash(system, kind, flash, vf, ignored, t);
        if (!r) return std::nullopt;
        return missOf(*r);
    };
    if (given != Given::kTemperatureVapourFraction) {
        std::string ignored;
        const std::optional<Reference> bubble = Flash(system, kind, flash, 0.0, ignored);
        const std::optional<Reference> dew = Flash(system, kind, flash, 1.0, ignored);
        const std::function<std::optional<double>(double)> byTemperature =
            [&](double at) -> std::optional<double> {
            const auto r = Flash(system, kind, Given::kTemperature, at, ignored);
            if (!r) return std::nullopt;
            return missOf(*r);
        };
        const bool between = value > 0.0 && value < 1.0;
        if (bubble && dew && AlikeLiquids(kind, *bubble) && AlikeLiquids(kind, *dew) &&
            !(between && dew->t - bubble->t <= kOneBoilingTemperature))
            if (const std::optional<double> at =
                    Bisect(byTemperature, bubble->t - 10.0, dew->t + 10.0))
                return Flash(system, kind, Given::kTemperature, *at, why);
    }
    // The molar vapour fraction to within 1e-8, a millionth of the least fraction tolerance of
    // the smooth rows the sweep judges by.
    const std::optional<double> atBubble = miss(0.0);
    std::optional<double> vf = atBubble && *atBubble >= 0.0 ? 0.0 : Bisect(miss, 0.0, 1.0, 1e-8);
    // Where the split between the liquids is free (a binary beside its free water at its
    // three-phase temperature) the stand-in for the smooth rows jumps, and near the ends may
    // reach no state of the value given: the smooth rows' own state then lies within their
    // tolerance of the routine's exact one, which is the reference.
    if (!vf) return Flash(system, kind, flash, value, why, t);
    return Flash(system, kind, flash, *vf, why, t);
}

// A vapour fraction beyond 0 and 1: its wide form, which the rows read off the phase factors.
bool Wide(double value) {
    return value < 0.0 || value > 1.0;
}

// The wide vapour fraction of the routine's state `r` of `kind`, each absent phase at its
// shortfall as the rows read it: beyond 1 the vapour alone, 1 plus the absent liquid's shortfall
// 1 - sum y / K (of two liquids, 1000 times the product of theirs, free water's its water's
// alone); below 0 the liquid alone, less the vapour's 1 - sum K x; else the vapour fraction.
double WideOf(const System& system, Kind kind, const Reference& r) {
    const double vf = r.fractions[0];
    if (kind == Kind::kTwoPhase)
        return vf >= 1.0 ? 1.0 + r.shortfall : vf <= 0.0 ? -r.shortfall : vf;
    const props::ComponentSet set = SetOf(system);
    std::vector<double> lnk(system.z.size());
    // The shortfall of the phase `k` absent beside the present phase `from`.
    const auto shortfall = [&](size_t k, size_t from) {
        props::ln_k_values(set, r.t, r.p, r.phases[k == 0 ? from : k], lnk);
        double sum = 0.0;
        for (size_t i = 0; i < lnk.size(); ++i)
            if (k == 0)
                sum += std::exp(lnk[i]) * r.phases[from][i];
            else if (r.phases[k][i] > 0.0)
                sum += r.phases[0][i] / std::exp(lnk[i]);
        return 1.0 - sum;
    };
    if (vf <= 0.0) return -shortfall(0, r.fractions[1] > 0.0 ? 1 : 2);
    if (vf >= 1.0) return 1.0 + 1000.0 * shortfall(1, 0) * shortfall(2, 0);
    return vf;
}

// The routine's state of `kind` at T and P (bar), the pressure and the least shortfall its own.
std::optional<Reference> StateAt(const System& system, Kind kind, double t, double p,
                                 std::string& why) {
    System at = system;
    at.p = p;
    std::optional<Reference> r = Flash(at, kind, Given::kTemperature, t, why);
    if (r && kind != Kind::kTwoPhase) r->shortfall = LeastShortfall(at, *r);
    return r;
}

// The routine's state whose wide vapour fraction is `value`, beyond 0 and 1 (given the
// temperature `t` with it, at the pressure that gives it): found by bisection over the
// temperature (the logarithm of the pressure) from the routine's bubble or dew point outward,
// along which the wide fraction rises (falls). None where the routine refuses that point or no
// state between it and a factor of 1e4 away gives the fraction; a shortfall of 1 (beyond 1 by
// 1, of two liquids by 1000, or below 0 by 1) is a sum of fractions of 0, which no state gives.
std::optional<Reference> WideFlash(const System& system, Kind kind, Given given, double value,
                                   std::string& why, double t) {
    const double liquids = kind == Kind::kTwoPhase ? 1.0 : 1000.0;
    if (value >= 1.0 + liquids || value <= -1.0) {
        why = "no state gives a wide vapour fraction of " + std::to_string(value);
        return std::nullopt;
    }
    const std::optional<Reference> end =
        Flash(system, kind, given, std::clamp(value, 0.0, 1.0), why, t);
    if (!end) return std::nullopt;
    const bool byPressure = given == Given::kTemperatureVapourFraction;
    const auto state = [&](double x) {
        std::string ignored;
        return byPressure ? StateAt(system, kind, t, std::exp(x), ignored)
                          : StateAt(system, kind, x - 273.15, system.p, ignored);
    };
    // The miss, rising along x.
    const std::function<std::optional<double>(double)> miss =
        [&](double x) -> std::optional<double> {
        const std::optional<Reference> r = state(x);
        if (!r) return std::nullopt;
        const double wide = WideOf(system, kind, *r);
        return byPressure ? value - wide : wide - value;
    };
    const double from = byPressure ? std::log(end->p) : end->t + 273.15;
    const bool up = (value > 1.0) != byPressure;
    const double far =
        byPressure ? from + (up ? 1.0 : -1.0) * std::log(1e4) : (up ? from * 1e4 : from / 1e4);
    std::optional<double> x;
    for (double reach = up ? 1.1 : 1.0 / 1.1; !x; reach *= reach) {
        const double to = byPressure ? from + std::log(reach) : from * reach;
        const bool past = up ? to >= far : to <= far;
        const double lo = up ? from : (past ? far : to), hi = up ? (past ? far : to) : from;
        x = Bisect(miss, lo, hi);
        if (past) break;
    }
    if (!x) {
        why = "no state gives a wide vapour fraction of " + std::to_string(value);
        return std::nullopt;
    }
    std::optional<Reference> r = state(*x);
    if (!r) why = "the routine refuses the state found";
    return r;
}

// The state of a configuration that holds no vapour beside a liquid at T: its one phase, or the
// organic liquid with its free water.
std::optional<Reference> UnsplitState(const System& system, Kind kind, double t, std::string& why) {
    return kind == Kind::kLiquidFreeWater ? LiquidFreeWater(system, t, why)
                                          : SinglePhase(system, kind, t, why);
}

// Each phase's molar volume, the routine's of its composition (an absent one's too), and the
// molar density of the state, its phases' volumes added.
void AddVolumes(const System& system, Reference& r) {
    const props::ComponentSet set = SetOf(system);
    double volume = 0.0;
    r.volumes.clear();
    for (size_t k = 0; k < r.fractions.size(); ++k) {
        const props::ScalarProperty rho =
            k == 0 && r.firstIsVapour
                ? props::vapour_molar_density(set, r.t, system.p, r.phases[k])
                : props::liquid_molar_density(set, r.t, system.p, r.phases[k]);
        r.volumes.push_back(1.0 / rho.value);
        if (r.fractions[k] > 0.0) volume += r.fractions[k] * r.volumes.back();
    }
    r.rho = 1.0 / volume;
}

std::optional<Reference> StateOf(const System& system, const char* phases, Given given,
                                 double value, std::string& why, double smoothing,
                                 double temperature) {
    const Kind kind = KindOf(phases);
    if (kind == Kind::kVapour || kind == Kind::kLiquid || kind == Kind::kLiquidFreeWater) {
        if (given == Given::kVapourFraction || given == Given::kMassVapourFraction ||
            given == Given::kTemperatureVapourFraction) {
            why = kind == Kind::kLiquidFreeWater
                      ? "a liquid with its free water holds no vapour"
                      : "a vapour fraction does not fix the state of one phase";
            return std::nullopt;
        }
        if (given == Given::kTemperature) return UnsplitState(system, kind, value, why);
        // The routine's three-phase flash is not asked for states far from the liquids'.
        const double lo = kind == Kind::kLiquidFreeWater ? -100.0 : -250.0;
        const double hi = kind == Kind::kLiquidFreeWater ? 300.0 : 1500.0;
        const std::optional<double> t = Bisect(
            [&](double t) -> std::optional<double> {
                std::string ignored;
                const auto r = UnsplitState(system, kind, t, ignored);
                return r ? std::optional<double>(r->h - value) : std::nullopt;
            },
            lo, hi);
        if (!t) {
            why = "no temperature of the phases gives the enthalpy";
            return std::nullopt;
        }
        return UnsplitState(system, kind, *t, why);
    }
    const bool byVapourFraction = given == Given::kVapourFraction ||
                                  given == Given::kMassVapourFraction ||
                                  given == Given::kTemperatureVapourFraction;
    if (byVapourFraction && given != Given::kMassVapourFraction && Wide(value))
        return WideFlash(system, kind, given, value, why, temperature);
    if (smoothing > 0.0 && byVapourFraction &&
        (kind == Kind::kThreePhase || kind == Kind::kFreeWater))
        return SmoothedByVapourFraction(system, kind, given, value, smoothing, why, temperature);
    if (given != Given::kMassVapourFraction)
        return Flash(system, kind, given, value, why, temperature);
    // By mass: the molar vapour fraction whose P-VF flash puts that share of the mass in the
    // vapour, by bisection (the temperature does not do: it stands still where a binary boils
    // beside free water).
    if (value <= 0.0 || value >= 1.0)
        return Flash(system, kind, Given::kVapourFraction, value <= 0.0 ? 0.0 : 1.0, why);
    const props::ComponentSet set = SetOf(system);
    const double mw = MolarMass(set, system.z);
    const std::optional<double> vf = Bisect(
        [&](double vf) -> std::optional<double> {
            std::string ignored;
            const auto r = Flash(system, kind, Given::kVapourFraction, vf, ignored);
            if (!r) return std::nullopt;
            return vf * MolarMass(set, r->phases[0]) / mw - value;
        },
        0.0, 1.0);
    if (!vf) {
        why = "no vapour fraction gives the vapour fraction by mass";
        return std::nullopt;
    }
    return Flash(system, kind, Given::kVapourFraction, *vf, why);
}

} // namespace

std::optional<Reference> ReferenceOf(const System& system, const char* phases, Given given,
                                     double value, std::string& why, double smoothing,
                                     double temperature) {
    // The same reference serves every point of the same specification (the bases, paths and
    // composition bases rotating through one temperature, the enthalpies sampled at it): it is
    // found once.
    using Key = std::tuple<std::vector<std::string>, std::vector<double>, double, std::string,
                           Given, double, double, double>;
    static std::map<Key, std::pair<std::optional<Reference>, std::string>> found;
    const Key key{system.components, system.z,   system.p, phases, given, value,
                  smoothing,         temperature};
    if (const auto at = found.find(key); at != found.end()) {
        if (!at->second.second.empty()) why = at->second.second;
        return at->second.first;
    }
    std::string own;
    std::optional<Reference> r = StateOf(system, phases, given, value, own, smoothing, temperature);
    if (r) AddVolumes(system, *r);
    if (!own.empty()) why = own;
    found.emplace(key, std::make_pair(r, own));
    return r;
}

std::vector<double> LnKValues(const System& system, double t, double p,
                              const std::vector<double>& x) {
    std::vector<double> lnk(x.size());
    props::ln_k_values(SetOf(system), t, p, x, lnk);
    return lnk;
}

props::TwoPhaseState TwoPhaseStateOf(const Reference& r) {
    props::TwoPhaseState s;
    s.t = r.t;
    s.p = r.p;
    s.vf = r.fractions[0];
    s.y = r.phases[0];
    s.x = r.phases[1];
    s.hv = r.enthalpies[0];
    s.hl = r.enthalpies[1];
    s.incipient_sum = 1.0 - r.shortfall;
    return s;
}

std::optional<Reference> ReferenceNear(const System& system, const char* phases, Given given,
                                       double value, const Reference& near, std::string& why) {
    if (KindOf(phases) != Kind::kTwoPhase) return ReferenceOf(system, phases, given, value, why);
    const props::TwoPhaseState s = TwoPhaseStateOf(near);
    const props::ComponentSet set = SetOf(system);
    const props::Result<props::TwoPhaseState> r =
        given == Given::kTemperature ? props::flash_tp(set, value, system.p, system.z, s)
                                     : props::flash_ph(set, system.p, value, system.z, {}, s);
    if (!r) {
        why = r.message();
        return std::nullopt;
    }
    Reference reference = FromTwoPhase(*r);
    AddVolumes(system, reference);
    return reference;
}

double VapourFractionGivenOf(const System& system, const char* phases, Given given,
                             const Reference& r, double smoothing) {
    const Kind kind = KindOf(phases);
    const bool wide = smoothing > 0.0 && (kind == Kind::kThreePhase || kind == Kind::kFreeWater);
    const double vf =
        wide ? SmoothedWideVapourFraction(system, kind, r, smoothing) : r.fractions[0];
    if (given != Given::kMassVapourFraction) return vf;
    const props::ComponentSet set = SetOf(system);
    return vf * MolarMass(set, r.phases[0]) / MolarMass(set, system.z);
}

std::vector<LiquidRoot> LiquidRoots(const System& system, double t, double p,
                                    const std::vector<double>& y) {
    using Key = std::tuple<std::vector<std::string>, double, double, std::vector<double>>;
    static std::map<Key, std::vector<LiquidRoot>> found;
    const Key key{system.components, t, p, y};
    if (const auto at = found.find(key); at != found.end()) return at->second;
    const props::ComponentSet set = SetOf(system);
    std::vector<LiquidRoot> roots;
    for (const std::vector<double>& start : Starts(y.size())) {
        const std::optional<LiquidRoot> root = Substituted(set, t, p, y, start);
        if (root && std::none_of(roots.begin(), roots.end(), [&](const LiquidRoot& r) {
                return Farthest(r.x, root->x) <= kDistinct;
            }))
            roots.push_back(*root);
    }
    std::sort(roots.begin(), roots.end(),
              [](const LiquidRoot& a, const LiquidRoot& b) { return a.sum > b.sum; });
    found.emplace(key, roots);
    return roots;
}

namespace {

std::optional<LiquidRoot> OrganicLiquidOf(const System& system, double t, double p,
                                          const std::vector<double>& y) {
    const size_t w =
        static_cast<size_t>(std::find(system.components.begin(), system.components.end(), "WATER") -
                            system.components.begin());
    std::optional<LiquidRoot> organic, watery;
    for (const LiquidRoot& root : LiquidRoots(system, t, p, y)) {
        if (root.x[w] < kOrganicWater) {
            if (!organic || root.sum > organic->sum) organic = root;
        } else if (!watery || root.x[w] > watery->x[w]) {
            watery = root;
        }
    }
    if (organic) return organic;
    if (watery && watery->sum <= 1.0 + 1e-9) return watery;
    return std::nullopt;
}

} // namespace

std::vector<double> Boundaries(const System& system, const char* phases) {
    const Kind kind = KindOf(phases);
    if (kind == Kind::kVapour || kind == Kind::kLiquid) return {};
    // The phases present at T, as a pattern of bits.
    const auto present = [&](double t) {
        std::string why;
        const std::optional<Reference> r = Flash(system, kind, Given::kTemperature, t, why);
        int bits = 0;
        if (r)
            for (size_t k = 0; k < r->fractions.size(); ++k)
                bits |= (r->fractions[k] > 0.0 ? 1 : 0) << k;
        return bits;
    };
    std::string why;
    const std::optional<Reference> bubble = Flash(system, kind, Given::kVapourFraction, 0.0, why);
    const std::optional<Reference> dew = Flash(system, kind, Given::kVapourFraction, 1.0, why);
    if (!bubble || !dew) return {};
    std::vector<double> found;
    const double from = bubble->t - 5.0, to = dew->t + 5.0;
    int before = present(from);
    for (double t = from + 0.5; t <= to + 1e-9; t += 0.5) {
        const int now = present(t);
        if (now == before) continue;
        double lo = t - 0.5, hi = t;
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (lo + hi);
            (present(mid) == before ? lo : hi) = mid;
        }
        found.push_back(0.5 * (lo + hi));
        before = now;
    }
    if (found.empty()) found = {bubble->t, dew->t};
    return found;
}

std::string OpenBalance(const System& system, const Reference& r) {
    double sum = 0.0, h = 0.0;
    for (size_t k = 0; k < r.fractions.size(); ++k) {
        sum += r.fractions[k];
        h += r.fractions[k] * r.enthalpies[k];
    }
    if (std::fabs(sum - 1.0) > 1e-9) return "the phase fractions sum to " + std::to_string(sum);
    double feed = 0.0;
    for (double x : system.z) feed += x;
    for (size_t i = 0; i < system.z.size(); ++i) {
        double held = 0.0, rounding = 0.0;
        for (size_t k = 0; k < r.fractions.size(); ++k) {
            held += r.fractions[k] * r.phases[k][i];
            rounding += std::fabs(r.fractions[k] * r.phases[k][i]);
        }
        const double z = system.z[i] / feed;
        // A component the feed lacks may stand in a phase of a rounding's fraction.
        rounding = 16.0 * std::numeric_limits<double>::epsilon() * (z > 0.0 ? rounding : 1.0);
        if (std::fabs(held - z) > kComponentBalance * z + rounding) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the phases hold %.10g of %s where the feed holds %.10g", held,
                          system.components[i].c_str(), z);
            return text;
        }
    }
    // Each phase present has the enthalpy of its composition.
    const props::ComponentSet set = SetOf(system);
    for (size_t k = 0; k < r.fractions.size(); ++k) {
        if (r.fractions[k] <= 0.0) continue;
        const bool vapour = k == 0 && r.firstIsVapour;
        const double own = vapour ? props::vapour_enthalpy(set, r.t, r.p, r.phases[k]).value
                                  : props::liquid_enthalpy(set, r.t, r.p, r.phases[k]).value;
        if (std::fabs(own - r.enthalpies[k]) > 1e-7 * std::max(1.0, std::fabs(own)))
            return "phase " + std::to_string(k + 1) + "'s enthalpy is " +
                   std::to_string(r.enthalpies[k]) + " where its composition has " +
                   std::to_string(own);
    }
    if (std::fabs(h - r.h) > 1e-7 * std::max(1.0, std::fabs(r.h)))
        return "the phases' enthalpies sum to " + std::to_string(h) + ", not " +
               std::to_string(r.h);
    return "";
}

} // namespace phase_space
