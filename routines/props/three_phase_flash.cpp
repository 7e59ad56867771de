#include "props/three_phase_flash.h"

#include "props/flash_support.h"
#include "props/liquid_split.h"
#include "props/nrtl.h"
#include "props/phase_properties.h"
#include "props/pure_component.h"
#include "props/root_finding.h"
#include "props/two_phase_flash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

namespace props {
namespace {

using namespace flash;

double normalise(std::vector<double>& v) {
    const double s = std::accumulate(v.begin(), v.end(), 0.0);
    for (double& x : v) x /= s;
    return s;
}

double relative_change(double now, double before) {
    const double size = std::max(now, before);
    return size > 0.0 ? std::abs(now - before) / size : 0.0;
}

std::vector<double> unit(std::size_t n, std::size_t i) {
    std::vector<double> e(n);
    e[i] = 1.0;
    return e;
}

void add_enthalpies(const ComponentSet& set, ThreePhaseState& s) {
    s.hv = vapour_enthalpy(set, s.t, s.p, s.y).value;
    s.hl1 = liquid_enthalpy(set, s.t, s.p, s.x1).value;
    s.hl2 = liquid_enthalpy(set, s.t, s.p, s.x2).value;
}

ThreePhaseState from_two_phase(const ComponentSet& set, const TwoPhaseState& s,
                               std::vector<double> x2) {
    ThreePhaseState r{s.t, s.p, s.vf, 0.0, s.y, s.x, std::move(x2)};
    r.incipient_sum = s.incipient_sum;
    add_enthalpies(set, r);
    return r;
}

// How far apart two liquids must stand to be two, in any fraction.
constexpr double kDistinctLiquids = 1e-4;

double incipient_sum(const std::vector<double>& y, const std::vector<double>& lnk) {
    double sum = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) sum += y[i] / std::exp(lnk[i]);
    return sum;
}

// The organic liquid holding the water that the vapour y puts in it, x_w = y_w / K_w(x), its
// other components in the shares of y / K(x), by substitution from the dry liquid x (so that it
// holds the least such water, as the free-water flash's organic liquid does); false where it
// does not converge.
bool organic_holding_water(const ComponentSet& set, double t, double p,
                           const std::vector<double>& y, std::size_t w, std::vector<double>& x,
                           std::vector<double>& lnk) {
    const std::size_t n = y.size();
    lnk.resize(n);
    for (int iter = 0; iter < kMaxIterations; ++iter) {
        ln_k_values(set, t, p, x, lnk);
        const double water = y[w] / std::exp(lnk[w]);
        double dry = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            if (i != w) dry += y[i] / std::exp(lnk[i]);
        if (!(water < 1.0 && dry > 0.0)) return false;
        double change = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double next = i == w ? water : (1.0 - water) * y[i] / std::exp(lnk[i]) / dry;
            change = std::max(change, std::abs(next - x[i]));
            x[i] = next;
        }
        if (change <= kTolerance * 1e-2) {
            ln_k_values(set, t, p, x, lnk);
            return true;
        }
    }
    return false;
}

// Whether the liquid x, reached by substitution from the dry side, is the water-rich one: mostly
// water, and the liquid substitution reaches from water too.
bool water_rich(const ComponentSet& set, const ThreePhaseState& s, std::size_t w,
                const std::vector<double>& x) {
    if (!(x[w] > 0.5)) return false;
    std::vector<double> watery(x.size(), 1e-6), lnk;
    watery[w] = 1.0;
    return converge_liquid(set, s.t, s.p, s.y, 1.0, watery, lnk) &&
           std::abs(watery[w] - x[w]) <= kDistinctLiquids;
}

// The organic liquid to form from the vapour s.y, into s.x1 with its fractions' sum before
// normalising (sum y / K(x)) as the incipient sum: the liquid x = y / K(x) normalised that
// substitution reaches from `dry` (the dry feed's composition). Where that is the water-rich one
// and free water forms beside the organic liquid (`decants`), the vapour is too lean in the
// organic components for a liquid rich in them to stand in equilibrium with it (benzene/water
// 0.1/0.9 at 1 bar above some 90 degC): the water-rich liquid is the free water, and the organic
// liquid is the one holding the water the vapour puts in it (organic_holding_water), short of
// forming by one less its sum. False where none converges.
bool organic_liquid_to_form(const ComponentSet& set, std::size_t w, const std::vector<double>& dry,
                            bool decants, ThreePhaseState& s) {
    std::vector<double> x = dry, lnk;
    if (converge_liquid(set, s.t, s.p, s.y, 1.0, x, lnk) &&
        !(decants && water_rich(set, s, w, x))) {
        s.x1 = x;
        s.incipient_sum = incipient_sum(s.y, lnk);
        return true;
    }
    if (!decants) return false;
    x = dry;
    if (!organic_holding_water(set, s.t, s.p, s.y, w, x, lnk)) return false;
    s.x1 = x;
    s.incipient_sum = incipient_sum(s.y, lnk);
    return true;
}

// The dry feed's share of the feed: the sum of its components, not one less the water, which
// beside a trace of 1e-16 or less is a rounding, and for 1e-30 none.
double dry_share(const std::vector<double>& z, std::size_t w) {
    double dry = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (i != w) dry += z[i];
    return dry;
}

// The dry feed's composition.
std::vector<double> dry_feed(const std::vector<double>& z, std::size_t w) {
    const double dry = dry_share(z, w);
    std::vector<double> x(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) x[i] = i == w ? 0.0 : z[i] / dry;
    return x;
}

// Vapour and free water without the first liquid: the vapour holds the whole dry feed, with
// water at its vapour pressure (y_w = b), and the first liquid is the organic one to form from
// it.
bool vapour_beside_free_water(const ComponentSet& set, const std::vector<double>& z, std::size_t w,
                              double b, ThreePhaseState& s) {
    const double dry = dry_share(z, w);
    for (std::size_t i = 0; i < z.size(); ++i) s.y[i] = i == w ? b : z[i] * (1.0 - b) / dry;
    return organic_liquid_to_form(set, w, dry_feed(z, w), true, s);
}

// The vapour alone beside free water: its first liquid is the organic one, the liquid to form
// continuous with the dry feed, and the state forms a liquid where either it or the free water
// (y_w > b) does. The two-phase flash reports whichever liquid forms first, which may be one rich
// in water: here that one is the free water, where it `decants` from the organic liquid.
void vapour_alone(const ComponentSet& set, const std::vector<double>& z, std::size_t w, double b,
                  bool decants, ThreePhaseState& s) {
    if (dry_share(z, w) > 0.0) organic_liquid_to_form(set, w, dry_feed(z, w), decants, s);
    s.incipient_sum = std::max(s.incipient_sum, z[w] / b);
}

// Free water: the second liquid is pure water, present when water's vapour pressure is below
// P and the feed holds more water than the vapour (y_w = Psat_w / P) and the first liquid
// (gamma_w x1_w = 1) can take. Without it the flash is the two-phase one.
Result<ThreePhaseState> free_water_tp(const ComponentSet& set, double t, double p,
                                      const std::vector<double>& z) {
    if (!set.water())
        return Result<ThreePhaseState>::failure(
            "a free-water flash needs WATER in the component list");
    const std::size_t n = set.size(), w = *set.water();
    const std::vector<double> water = unit(n, w);
    const double b = std::exp(ln_vapour_pressure(set[w], to_kelvin(t)).value) / p;
    const double dry = dry_share(z, w);
    // Without free water the flash is the two-phase one, its liquid the organic one. That flash
    // splits off whichever liquid forms first; one richer in water than the organic liquid holds
    // beside free water (`saturated`) is here the free water, which forms only as pure water,
    // where y_w = z_w exceeds b: short of that the vapour stands alone.
    auto two_phase = [&](double saturated) -> Result<ThreePhaseState> {
        const Result<TwoPhaseState> s = flash_tp(set, t, p, z);
        if (!s) return Result<ThreePhaseState>::failure(s.message());
        ThreePhaseState r = from_two_phase(set, *s, water);
        const bool watery = r.vf > 0.0 && r.vf < 1.0 && s->x[w] > saturated;
        if (r.vf < 1.0 && !watery) return r;
        ThreePhaseState vapour{t, p, 1.0, 0.0, z, r.x1, water};
        vapour_alone(set, z, w, b, saturated < 1.0, vapour);
        if (watery && vapour.incipient_sum > 1.0) return r;
        add_enthalpies(set, vapour);
        return vapour;
    };
    // Water alone is the free water below its boiling point (b < 1) and vapour above it, never
    // the organic liquid; the sum of the phase to form is the vapour's b, or the free water's 1 /
    // b.
    if (dry <= 0.0) {
        const bool liquid = b < 1.0;
        ThreePhaseState r{t, p, liquid ? 0.0 : 1.0, liquid ? 1.0 : 0.0, water, water, water};
        r.incipient_sum = liquid ? b : 1.0 / b;
        add_enthalpies(set, r);
        return r;
    }
    if (b >= 1.0) return two_phase(1.0);
    // Successive substitution on the first liquid; its water fraction a = 1 / gamma_w. The dry
    // components then follow a two-phase Rachford-Rice split with K' = K (1 - a) / (1 - b).
    // The liquid starts dry: where water's activity in it, a gamma_w(a), rises through one, falls
    // back below one and rises again (heptane/toluene below some -60 degC), the iteration from
    // below settles on the least root, the water the liquid holds before it decants; the others
    // lie past water's activity above one, water the liquid would already have decanted.
    std::vector<double> x1 = dry_feed(z, w), lnk(n), zd, kd;
    double a = 0.0, beta = 0.0;
    for (int iter = 0;; ++iter) {
        if (iter == kMaxIterations)
            return Result<ThreePhaseState>::failure("free-water flash did not converge at " +
                                                    std::to_string(t) + " C and " +
                                                    std::to_string(p) + " bar");
        ln_k_values(set, t, p, x1, lnk);
        a = std::exp(std::log(b) - lnk[w]);
        if (a >= 1.0) return two_phase(1.0);
        zd.clear();
        kd.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (i == w) continue;
            zd.push_back(z[i] / dry);
            kd.push_back(std::exp(lnk[i]) * (1.0 - a) / (1.0 - b));
        }
        beta = rachford_rice(zd, kd);
        std::vector<double> xd(zd.size());
        for (std::size_t i = 0; i < zd.size(); ++i) xd[i] = zd[i] / (1.0 + beta * (kd[i] - 1.0));
        normalise(xd);
        double change = 0.0;
        for (std::size_t i = 0, d = 0; i < n; ++i) {
            const double next = i == w ? a : (1.0 - a) * xd[d++];
            change = std::max(change, std::abs(next - x1[i]));
            x1[i] = next;
        }
        if (change <= kTolerance * 1e-2) break;
    }
    // Each phase's fraction by its own balance: the free water's by the water's, which keeps its
    // digits where it holds little of the feed, as the first liquid's do where it holds a trace.
    const double vf = beta * dry / (1.0 - b);
    const double lf1 = (1.0 - beta) * dry / (1.0 - a);
    const double lf2 = z[w] - vf * b - lf1 * a;
    if (lf2 <= 0.0) return two_phase(a);
    ThreePhaseState r{t, p, vf, lf2, std::vector<double>(n), x1, water};
    r.held_lf1 = lf1;
    if (beta < 1.0) {
        for (std::size_t i = 0; i < n; ++i) r.y[i] = std::exp(lnk[i]) * x1[i];
        r.incipient_sum = normalise(r.y);
    } else if (!vapour_beside_free_water(set, z, w, b, r)) {
        return Result<ThreePhaseState>::failure("the liquid to form from the vapour beside free "
                                                "water did not converge at " +
                                                std::to_string(t) + " C and " + std::to_string(p) +
                                                " bar");
    }
    add_enthalpies(set, r);
    return r;
}

double split_measure(const ComponentSet& set, const ThreePhaseState& s,
                     const std::vector<double>& x, const LiquidSplit& split) {
    if (split.kind == SecondLiquid::KeyComponents && !split.keys.empty()) {
        double sum = 0.0;
        for (std::size_t k : split.keys) sum += x[k];
        return sum;
    }
    return mass_density(set, liquid_molar_density(set, s.t, s.p, x), x).value;
}

// Names the liquids: the second is the one richer in the key components or, without keys or by
// choice, the denser.
void label(const ComponentSet& set, ThreePhaseState& s, const LiquidSplit& split) {
    if (split_measure(set, s, s.x1, split) <= split_measure(set, s, s.x2, split)) return;
    const double lf1 = s.lf1();
    std::swap(s.x1, s.x2);
    std::swap(s.hl1, s.hl2);
    if (!std::isnan(s.held_lf1)) s.held_lf1 = s.lf2;
    s.lf2 = lf1;
}

// A lone liquid is the first, except by key components when it is mostly key components: then
// it is the second (and the first liquid is reported with its composition).
void name_single_liquid(ThreePhaseState& s, const LiquidSplit& split) {
    if (split.kind != SecondLiquid::KeyComponents || s.vf >= 1.0) return;
    double keys = 0.0;
    for (std::size_t k : split.keys) keys += s.x1[k];
    if (keys > 0.5) {
        s.lf2 = 1.0 - s.vf;
        s.held_lf1 = std::numeric_limits<double>::quiet_NaN();
    }
}

// Where a phase is about to vanish, the fractions can step between the edge of the simplex and a
// point just inside it from one iteration to the next, and the liquids then cycle without
// settling below the tolerance: within a microkelvin of a dew point the step to the edge and back
// moves them by some 2e-10. An iteration whose change has not fallen below its least for this
// many iterations, that least being this small, has converged as far as it can.
constexpr int kStalledIterations = 50;
constexpr double kStalledChange = 1e-8;
// How far a fraction may still move, relative to itself, in a converged iteration.
constexpr double kTraceChange = 1e-11;

// Successive substitution on both liquids from the given ones, the phase fractions from the
// three-phase Rachford-Rice minimum at each step.
Result<ThreePhaseState> converge_three_phases(const ComponentSet& set, double t, double p,
                                              const std::vector<double>& z, std::vector<double> x1,
                                              std::vector<double> x2) {
    const std::size_t n = set.size();
    std::vector<double> y(n), lnk(n), lng1(n), lng2(n), k(n), r(n);
    const double tk = to_kelvin(t);
    Fractions f;
    double vapour_sum = 1.0, liquid_sum = 1.0;
    double least = std::numeric_limits<double>::infinity();
    int since_least = 0;
    for (int iter = 0;; ++iter) {
        if (iter == kMaxIterations)
            return Result<ThreePhaseState>::failure("three-phase flash did not converge at " +
                                                    std::to_string(t) + " C and " +
                                                    std::to_string(p) + " bar");
        ln_k_values(set, t, p, x1, lnk);
        ln_gamma(set, tk, x1, lng1);
        ln_gamma(set, tk, x2, lng2);
        for (std::size_t i = 0; i < n; ++i) {
            k[i] = std::exp(lnk[i]);
            r[i] = std::exp(lng1[i] - lng2[i]);
        }
        f = three_phase_fractions(z, k, r, f);
        const std::vector<double> last1 = x1, last2 = x2;
        for (std::size_t i = 0; i < n; ++i) {
            x1[i] = z[i] / (1.0 + f.vapour * (k[i] - 1.0) + f.liquid2 * (r[i] - 1.0));
            x2[i] = r[i] * x1[i];
            y[i] = k[i] * x1[i];
        }
        liquid_sum = std::max(normalise(x1), normalise(x2));
        vapour_sum = normalise(y);
        // Converged when the fractions have settled, the traces too (a hydrocarbon's 1e-16 in
        // cold water, whose activity is that of the other liquid), as ln x within kTraceChange.
        double change = 0.0, relative = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            change = std::max({change, std::abs(x1[i] - last1[i]), std::abs(x2[i] - last2[i])});
            relative = std::max(
                {relative, relative_change(x1[i], last1[i]), relative_change(x2[i], last2[i])});
        }
        if (change <= kTolerance * 1e-2 && relative <= kTraceChange) break;
        if (change < least) {
            least = change;
            since_least = 0;
        } else if (++since_least == kStalledIterations && least <= kStalledChange) {
            break;
        }
    }
    double difference = 0.0;
    for (std::size_t i = 0; i < n; ++i) difference = std::max(difference, std::abs(x1[i] - x2[i]));
    const bool two_liquids = f.liquid2 > 0.0 && difference >= 1e-8;
    ThreePhaseState s{t, p, f.vapour, two_liquids ? f.liquid2 : 0.0, y, x1, two_liquids ? x2 : x1};
    s.incipient_sum = f.vapour == 0.0 ? vapour_sum : f.vapour == 1.0 ? liquid_sum : 1.0;
    add_enthalpies(set, s);
    return s;
}

// The liquid to form from the vapour y other than `present`: x = y / K(x) normalised, by
// substitution from a trial rich in each component in turn; of those that converge apart from
// `present`, the one nearest to forming (its fractions y / K summing highest), with that sum.
struct Incipient {
    std::vector<double> x;
    double sum = 0.0;
};
std::optional<Incipient> other_incipient_liquid(const ComponentSet& set, double t, double p,
                                                const std::vector<double>& y,
                                                const std::vector<double>& present) {
    const std::size_t n = y.size();
    std::optional<Incipient> best;
    std::vector<double> lnk;
    for (std::size_t j = 0; j < n && n > 1; ++j) {
        std::vector<double> x(n, 1e-6);
        x[j] = 1.0;
        normalise(x);
        if (!converge_liquid(set, t, p, y, 1.0, x, lnk)) continue;
        double apart = 0.0, sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            apart = std::max(apart, std::abs(x[i] - present[i]));
            sum += y[i] / std::exp(lnk[i]);
        }
        if (apart > kDistinctLiquids && (!best || sum > best->sum)) best = Incipient{x, sum};
    }
    return best;
}

// A vapour beside at most one liquid: the liquid absent (the second, or both at the dew point)
// is reported at its own incipient composition `other`, which stands apart from the first, so
// that both liquids are named as where all three phases exist and an absent liquid's composition
// tells how far it is from forming.
void separate_absent_liquid(const ComponentSet& set, ThreePhaseState& s, const Incipient& other) {
    s.x2 = other.x;
    s.hl2 = liquid_enthalpy(set, s.t, s.p, s.x2).value;
    if (s.vf >= 1.0) {
        std::vector<double> lnk(s.y.size());
        ln_k_values(set, s.t, s.p, s.x1, lnk);
        double first = 0.0;
        for (std::size_t i = 0; i < s.y.size(); ++i) first += s.y[i] / std::exp(lnk[i]);
        s.incipient_sum = std::max(first, other.sum);
    }
}

// A component whose share of the feed is at most this is a trace: beside two others it moves the
// point where their three phases coexist by less than the T-P flash resolves there (a 1e-9 trace
// of toluene moves that of heptane and water by some 1e-8 K, where the T-P flash's three phases
// stand within 1e-7 K of it).
constexpr double kTraceShare = 1e-8;

// Whether the feed holds just two components, or two beside traces: its three phases then coexist
// at one point.
bool two_components(const std::vector<double>& z) {
    const auto above = [&](double share) {
        return std::count_if(z.begin(), z.end(), [share](double v) { return v > share; });
    };
    return above(0.0) == 2 || above(kTraceShare) == 2;
}

// Rigorous vapour-liquid-liquid flash. The liquids start from the free-water solution when there
// is free water (close for water with hydrocarbons), else from the two-phase flash's liquid and
// the trial liquid that shows it unstable; a two-liquid result is tested again, a few times.
Result<ThreePhaseState> rigorous_tp(const ComponentSet& set, double t, double p,
                                    const std::vector<double>& z, const LiquidSplit& split) {
    constexpr int kRestarts = 4;
    std::vector<double> x1, x2;
    Result<ThreePhaseState> s = Result<ThreePhaseState>::failure("no liquid to test");
    if (set.water()) {
        const Result<ThreePhaseState> fw = free_water_tp(set, t, p, z);
        if (fw && fw->lf2 > 0.0 && fw->lf1() > 0.0) {
            x1 = fw->x1;
            x2 = fw->x2;
            for (double& v : x2) v = std::max(v, 1e-9);
            normalise(x2);
        }
    }
    if (x1.empty()) {
        // Where the two-phase flash refuses, so does this one, in its words, unless a second
        // liquid found from the feed's converges.
        const Result<TwoPhaseState> s2 = flash_tp(set, t, p, z);
        s = s2 ? Result<ThreePhaseState>(from_two_phase(set, *s2, s2->x))
               : Result<ThreePhaseState>::failure(s2.message());
        x1 = s2 ? s2->x : z;
    }
    for (int restart = 0; restart < kRestarts; ++restart) {
        if (x2.empty()) {
            const auto trial = unstable_liquid(set, t, x1);
            if (!trial) break;
            x2 = *trial;
        }
        s = converge_three_phases(set, t, p, z, x1, x2);
        if (!s || s->lf2 > 0.0) break;
        x1 = s->x1;
        x2.clear();
    }
    if (!s) return s;
    std::optional<Incipient> other;
    if (s->vf > 0.0 && s->lf2 <= 0.0) other = other_incipient_liquid(set, t, p, s->y, s->x1);
    // A vapour and a liquid from which another liquid would form (its fractions y / K summing
    // above one) are not the state. The liquid-liquid test of the present liquid misses the state
    // where its excess over one lies below the test's 1e-8: three phases over the last 2e-10 K of
    // the 5e-6 K where heptane and water beside 1e-6 of toluene have them at 1 bar (the first
    // liquid 0.011 of the feed where they start); the two liquids of heptane/water up to 1.5e-7 K
    // below the one temperature at which its three phases coexist. At that temperature a feed of
    // two components (beside traces, whose band the flashes by vapour fraction and enthalpy take
    // for the pair's point) keeps the split found: any split between its phases is its state.
    if (other && s->vf < 1.0 && other->sum > 1.0) {
        Result<ThreePhaseState> three = converge_three_phases(set, t, p, z, s->x1, other->x);
        if (three && three->lf2 > 0.0 && !(two_components(z) && three->vf > 0.0)) {
            s = std::move(three);
            other.reset();
        }
    }
    if (s->lf2 > 0.0 || other) {
        if (other) separate_absent_liquid(set, s.value(), *other);
        label(set, s.value(), split);
    } else {
        name_single_liquid(s.value(), split);
    }
    return s;
}

Result<ThreePhaseState> tp3_state(const ComponentSet& set, double t, double p,
                                  const std::vector<double>& z, const LiquidSplit& split) {
    if (split.kind == SecondLiquid::FreeWater) return free_water_tp(set, t, p, z);
    return rigorous_tp(set, t, p, z, split);
}

// The vapour fraction continued outside (0, 1) by the incipient phase's sum, so that it rises
// through the bubble and dew points and a search can find them.
double extended_vf(const ThreePhaseState& s) {
    if (s.vf <= 0.0) return std::log(s.incipient_sum);
    if (s.vf >= 1.0) return 1.0 - std::log(s.incipient_sum);
    return s.vf;
}

std::string split_error(const ComponentSet& set, const LiquidSplit& split) {
    for (std::size_t k : split.keys)
        if (k >= set.size()) return "key component index " + std::to_string(k) + " is out of range";
    return {};
}

// With as many phases as independent components (water and one hydrocarbon, say) three phases
// coexist at a single temperature for a given pressure, over a range of phase fractions: the
// search then stops on that temperature, and the fractions follow from the material balance and
// the specified vapour fraction (or, when vf is empty, the enthalpy h), by least squares over
// the components. False when that does not close the balance. The fractions are settled against
// a liquid, the base (the `second` or the first), whose own is what the others leave; a liquid
// held `absent` stays so.
bool settle_against(ThreePhaseState& s, const std::vector<double>& z, std::optional<double> vf,
                    double h, std::array<bool, 2> absent, bool second) {
    const std::size_t n = z.size();
    const std::vector<double>& base = second ? s.x2 : s.x1;
    const std::vector<double>& other = second ? s.x1 : s.x2;
    const double hb = second ? s.hl2 : s.hl1, ho = second ? s.hl1 : s.hl2;
    // Unknowns u = (vf, lo), lo the other liquid's fraction: z - xb = vf (y - xb) + lo (xo - xb),
    // h - hb likewise.
    const double scale = 1.0 / std::max(std::abs(s.hv - hb) + std::abs(ho - hb), 1e-300);
    std::vector<std::array<double, 3>> rows;
    for (std::size_t i = 0; i < n; ++i)
        rows.push_back({s.y[i] - base[i], other[i] - base[i], z[i] - base[i]});
    // Each composition sums to one, so the row of the base's main component is the others' rows
    // negated: as differences of fractions near one it keeps no digit of what the traces move
    // (water's z - x2 beside 1e-30 of methane is 0, where the methane's row puts its liquid's
    // fraction at 1e-30).
    const std::size_t main =
        static_cast<std::size_t>(std::max_element(base.begin(), base.end()) - base.begin());
    rows[main] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < n; ++i)
        if (i != main)
            for (std::size_t c = 0; c < 3; ++c) rows[main][c] -= rows[i][c];
    if (!vf) rows.push_back({(s.hv - hb) * scale, (ho - hb) * scale, (h - hb) * scale});
    double lo = 0.0, v = vf.value_or(0.0);
    // Liquids of one composition (a feed of one component, boiling at one temperature) are one
    // liquid to the balance: the base holds all of it, 1 - vf, and only the vapour fraction is
    // left to settle (on enthalpy, by the lever rule against that liquid).
    const bool oneLiquid = absent[second ? 0 : 1] ||
                           std::all_of(rows.begin(), rows.begin() + static_cast<long>(n),
                                       [](const std::array<double, 3>& r) { return r[1] == 0.0; });
    if (oneLiquid) {
        if (!(s.lf1() > 0.0 || s.lf2 > 0.0 || absent[0] || absent[1])) return false;
        if (!vf) {
            double num = 0.0, den = 0.0;
            for (const auto& r : rows) {
                num += r[2] * r[0];
                den += r[0] * r[0];
            }
            if (!(den > 0.0)) return false;
            v = num / den;
        }
    } else if (vf) {
        double num = 0.0, den = 0.0;
        for (const auto& r : rows) {
            num += (r[2] - v * r[0]) * r[1];
            den += r[1] * r[1];
        }
        if (!(den > 0.0)) return false;
        lo = num / den;
    } else {
        // By Gram-Schmidt on the two columns, which keeps the digits the normal equations lose to
        // their squared condition (the dry feed's share of methane beside its free water, found
        // back by its enthalpy, within 1e-13 where they put it 5e-13 off).
        double aa = 0.0;
        for (const auto& r : rows) aa += r[0] * r[0];
        if (!(aa > 0.0)) return false;
        double ab = 0.0, ac = 0.0;
        for (const auto& r : rows) {
            ab += r[0] * r[1];
            ac += r[0] * r[2];
        }
        double bb = 0.0, bc = 0.0;
        for (const auto& r : rows) {
            const double b = r[1] - ab / aa * r[0];
            bb += b * b;
            bc += b * (r[2] - ac / aa * r[0]);
        }
        if (!(bb > 0.0)) return false;
        lo = bc / bb;
        v = (ac - ab * lo) / aa;
    }
    double worst = 0.0;
    for (const auto& r : rows) worst = std::max(worst, std::abs(r[2] - v * r[0] - lo * r[1]));
    constexpr double kSlack = 1e-12;
    if (worst > 1e-9 || v < -kSlack || lo < -kSlack || v + lo > 1.0 + kSlack) return false;
    s.vf = std::clamp(v, 0.0, 1.0);
    lo = std::clamp(lo, 0.0, 1.0 - s.vf);
    s.lf2 = second ? 1.0 - s.vf - lo : lo;
    s.held_lf1 = second ? lo : std::numeric_limits<double>::quiet_NaN();
    s.incipient_sum = 1.0;
    return true;
}

// settle_against the larger liquid: a first liquid of a trace beside free water of nearly the
// whole feed keeps its digits as the other's fraction, where it would keep none as the rest. The
// base is the state's larger liquid, or, where the settled fractions make the other the larger
// (a state at the point with none settled yet), the other. A liquid held `absent` is never the
// base.
bool settle_fractions(ThreePhaseState& s, const std::vector<double>& z, std::optional<double> vf,
                      double h, std::array<bool, 2> absent = {false, false}) {
    if (absent[0] && absent[1]) return false;
    const bool second = absent[0] || (!absent[1] && s.lf2 > s.lf1());
    ThreePhaseState settled = s;
    const bool first = settle_against(settled, z, vf, h, absent, second);
    if (!absent[0] && !absent[1] && (!first || (settled.lf2 > settled.lf1()) != second)) {
        ThreePhaseState other = s;
        if (settle_against(other, z, vf, h, absent, !second)) {
            s = std::move(other);
            return true;
        }
    }
    if (first) s = std::move(settled);
    return first;
}

// The phases the state s holds present, each component parted among them in the ratios s holds
// it in (each phase's fraction of it over that of the largest phase that holds every component of
// the feed), so that its balance closes at s's phase fractions, a trace's as any other's; each
// phase normalised, its enthalpy that of its composition. Where the fractions are settled from
// the compositions of a state beside them (a feed whose T cannot resolve its split: one
// component beside traces, at its boiling point; two beside traces, where their three phases
// coexist), the balance settles the components the state is made of, and a trace, of no weight
// in it, would keep its share of the state it came from: 14 times n-hexane's water beside 1e-15
// of it and of toluene, half vaporised. The ratios are those of the equilibrium at the point.
std::array<const std::vector<double>*, 3> phases_of(const ThreePhaseState& s) {
    return {&s.y, &s.x1, &s.x2};
}

// The composition of s's phase `ref` (present or not) at which, each other phase holding each
// component in the ratio s holds it to `ref`, every component's balance closes at s's fractions:
// z_i over the phases' shares of it; unnormalised.
std::vector<double> parted(const ThreePhaseState& s, const std::vector<double>& z,
                           std::size_t ref) {
    const auto x = phases_of(s);
    const std::array<double, 3> f = {s.vf, s.lf1(), s.lf2};
    std::vector<double> at = *x[ref];
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (!(z[i] > 0.0)) continue;
        double held = 0.0;
        for (std::size_t k = 0; k < 3; ++k)
            if (f[k] > 0.0) held += f[k] * (*x[k])[i] / (*x[ref])[i];
        at[i] = z[i] / held;
    }
    return at;
}

void part_by_ratios(const ComponentSet& set, ThreePhaseState& s, const std::vector<double>& z) {
    const std::array<double, 3> f = {s.vf, s.lf1(), s.lf2};
    std::size_t ref = 3;
    for (std::size_t k = 0; k < 3; ++k) {
        bool holds = f[k] > 0.0;
        for (std::size_t i = 0; i < z.size() && holds; ++i)
            holds = !(z[i] > 0.0) || (*phases_of(s)[k])[i] > 0.0;
        if (holds && (ref == 3 || f[k] > f[ref])) ref = k;
    }
    if (ref == 3) return;
    const std::vector<double> at = parted(s, z, ref);
    std::array<std::vector<double>*, 3> x = {&s.y, &s.x1, &s.x2};
    for (std::size_t k = 0; k < 3; ++k) {
        if (!(f[k] > 0.0) || k == ref) continue;
        for (std::size_t i = 0; i < z.size(); ++i)
            if (z[i] > 0.0) (*x[k])[i] *= at[i] / (*x[ref])[i];
        normalise(*x[k]);
    }
    *x[ref] = at;
    normalise(*x[ref]);
    add_enthalpies(set, s);
}

// The fractions settled (settle_fractions) and the components parted among the phases at them
// (part_by_ratios), twice: the parting moves the phases' enthalpies, by which a fraction settled
// from the enthalpy moves in turn, by the traces' share.
bool settle_and_part(const ComponentSet& set, ThreePhaseState& s, const std::vector<double>& z,
                     std::optional<double> vf, double h,
                     std::array<bool, 2> absent = {false, false}) {
    for (int pass = 0; pass < 2; ++pass) {
        if (!settle_fractions(s, z, vf, h, absent)) return false;
        part_by_ratios(set, s, z);
    }
    return true;
}

// How far beside a jump, relative to the value it stands at, the states that settle the
// fractions there are taken: some tens of roundings.
constexpr double kBesideJump = 1e-14;

// The jump of f within xtol of u closed in by bisection to within kBesideJump of u; u itself where
// f changes sign on neither side.
template <class F> double closed_in(const F& f, double u, double xtol) {
    double a = u - xtol, b = u + xtol;
    double fa = f(a);
    const double fu = f(u);
    if (!((fa > 0.0) != (fu > 0.0))) {
        a = u;
        fa = fu;
    } else {
        b = u;
    }
    if (!((fa > 0.0) != (f(b) > 0.0))) return u;
    while (b - a > kBesideJump * std::max(1.0, std::abs(u))) {
        const double mid = 0.5 * (a + b);
        const double fm = f(mid);
        if (std::isnan(fm)) break;
        if ((fm > 0.0) == (fa > 0.0)) {
            a = mid;
            fa = fm;
        } else {
            b = mid;
        }
    }
    return 0.5 * (a + b);
}

// The temperature and pressure at a search's variable u.
struct StatePoint {
    double t, p;
};

// The searches' variable: T at the pressure p, or -ln P at the temperature t.
auto at_pressure(double p) {
    return [p](double t) { return StatePoint{t, p}; };
}
auto at_temperature(double t) {
    return [t](double u) { return StatePoint{t, std::exp(-u)}; };
}

// The two liquids that coexist at (t, p) for a feed of two components, from x1 and x2: beside
// free water the first liquid holds the water it dissolves (gamma_w x1_w = 1) and the rest in the
// shares of `organic` (its composition free of water); rigorously, the liquid-liquid split
// (gamma1 x1 = gamma2 x2) of a mixture midway between the liquids given, which for two components
// does not depend on the mixture, and which the feed need not lie between (where the vapour does
// not). False where they do not converge apart.
bool coexisting_liquids(const ComponentSet& set, StatePoint at, const std::vector<double>& organic,
                        const LiquidSplit& split, std::vector<double>& x1,
                        std::vector<double>& x2) {
    const std::size_t n = organic.size();
    std::vector<double> lnk(n), lng1(n), lng2(n), r(n);
    const double tk = to_kelvin(at.t);
    std::vector<double> mid(n);
    for (std::size_t i = 0; i < n; ++i) mid[i] = 0.5 * (x1[i] + x2[i]);
    for (int iter = 0; iter < kMaxIterations; ++iter) {
        const std::vector<double> last = x1;
        if (split.kind == SecondLiquid::FreeWater) {
            const std::size_t w = *set.water();
            ln_k_values(set, at.t, at.p, x1, lnk);
            const double b = std::exp(ln_vapour_pressure(set[w], tk).value) / at.p;
            const double a = std::exp(std::log(b) - lnk[w]);
            if (!(a < 1.0)) return false;
            for (std::size_t i = 0; i < n; ++i) x1[i] = i == w ? a : (1.0 - a) * organic[i];
        } else {
            ln_gamma(set, tk, x1, lng1);
            ln_gamma(set, tk, x2, lng2);
            for (std::size_t i = 0; i < n; ++i) r[i] = std::exp(lng1[i] - lng2[i]);
            const double beta = rachford_rice(mid, r);
            if (!(beta > 0.0 && beta < 1.0)) return false;
            for (std::size_t i = 0; i < n; ++i) {
                x1[i] = mid[i] / (1.0 + beta * (r[i] - 1.0));
                x2[i] = r[i] * x1[i];
            }
            normalise(x1);
            normalise(x2);
        }
        double change = 0.0;
        for (std::size_t i = 0; i < n; ++i) change = std::max(change, std::abs(x1[i] - last[i]));
        if (change <= kTolerance * 1e-2) {
            double apart = 0.0;
            for (std::size_t i = 0; i < n; ++i) apart = std::max(apart, std::abs(x1[i] - x2[i]));
            return apart > kDistinctLiquids;
        }
    }
    return false;
}

// Passes over the three-phase point that place the components the point's own two do not fix,
// each at their parting in the pass before it (part_by_ratios), from the state beside the point:
// the point moves with where they stand (2e-9 K for a 1e-9 trace of toluene beside heptane/water
// at 1 bar, half vaporised), and the third pass moves them by less than a rounding of themselves.
constexpr int kTracePasses = 4;

// How far short of one the vapour of a state with both liquids may sum and the state still be
// taken as at the point where a feed of two components has its three phases: beside that point
// the T-P flash reports three phases over some 1e-7 K, its vapour summing to one within 1e-8.
constexpr double kThreePhaseBand = 1e-7;

// The point where a feed of two components has its three phases, found to rounding from the
// state s at u beside it: the u at which the vapour in equilibrium with the coexisting liquids,
// K(x1) x1, sums to one, beside free water the first liquid's composition free of water that of
// `organic`. The state there (its liquids named as in s, its fractions still to be settled);
// empty where the liquids do not coexist there.
template <class Point>
std::optional<ThreePhaseState> three_phase_point(const ComponentSet& set, Point point, double u,
                                                 double step, const std::vector<double>& organic,
                                                 const LiquidSplit& split,
                                                 const ThreePhaseState& s) {
    std::vector<double> x1 = s.x1, x2 = s.x2, lnk(organic.size());
    auto vapour_sum = [&](double v) {
        x1 = s.x1;
        x2 = s.x2;
        const StatePoint at = point(v);
        if (!coexisting_liquids(set, at, organic, split, x1, x2)) return std::nan("");
        ln_k_values(set, at.t, at.p, x1, lnk);
        double sum = 0.0;
        for (std::size_t i = 0; i < organic.size(); ++i) sum += std::exp(lnk[i]) * x1[i];
        return std::log(sum);
    };
    const std::optional<double> root =
        find_root(vapour_sum, u, step, u - 1e6 * step, u + 1e6 * step, 0.0);
    if (!root || !std::isfinite(vapour_sum(*root))) return std::nullopt;
    const StatePoint at = point(*root);
    ThreePhaseState r{at.t, at.p, 0.0, 0.0, std::vector<double>(organic.size()), x1, x2};
    for (std::size_t i = 0; i < organic.size(); ++i) r.y[i] = std::exp(lnk[i]) * x1[i];
    normalise(r.y);
    add_enthalpies(set, r);
    return r;
}

// A state found within the search's tolerance of the vapour fraction vf given, at vf: its
// liquids share what vf leaves them as they share what the state's own leaves them. A caller
// that takes the liquids' fractions beside the vapour fraction it gave would otherwise find them
// summing past 1 - vf by the miss (beside a vapour fraction of 1, free water at 1e-13 and the
// organic liquid at -1e-13).
void at_vapour_fraction(ThreePhaseState& s, double vf) {
    if (!(s.vf < 1.0) || !(vf >= 0.0 && vf <= 1.0)) return;
    const double liquids = (1.0 - vf) / (1.0 - s.vf);
    if (!std::isnan(s.held_lf1)) s.held_lf1 *= liquids;
    if (s.lf2 > 0.0) s.lf2 = s.lf1() > 0.0 ? s.lf2 * liquids : 1.0 - vf;
    s.vf = vf;
}

// Where the state at u meets what is specified (vapour fraction vf, or enthalpy h when vf is
// empty), for u from lo to hi. A state that fails ends the search with its message. When the
// search stops on a jump, the states at and just beside it supply the phase compositions at the
// fractions found. A feed of two components that stands where its three phases coexist is
// placed exactly there.
template <class Point>
Result<ThreePhaseState> solve_for(const ComponentSet& set, const LiquidSplit& split, Point point,
                                  const std::vector<double>& z, std::optional<double> vf, double h,
                                  double start, double step, double lo, double hi, double xtol,
                                  const std::string& none) {
    auto state_at = [&](double u) {
        const StatePoint at = point(u);
        return tp3_state(set, at.t, at.p, z, split);
    };
    auto miss = [&](const ThreePhaseState& s) {
        return vf ? extended_vf(s) - *vf : s.enthalpy() - h;
    };
    // Whether the liquid absent beside the vapour and the other liquid is at the point of forming:
    // its fractions y / K, at its incipient composition, sum to one within the band.
    auto absent_liquid_forming = [&](const ThreePhaseState& s) {
        const std::vector<double>& x = s.lf1() > 0.0 ? s.x2 : s.x1;
        std::vector<double> lnk(z.size());
        ln_k_values(set, s.t, s.p, x, lnk);
        double sum = 0.0;
        for (std::size_t i = 0; i < z.size(); ++i) sum += s.y[i] / std::exp(lnk[i]);
        return std::abs(std::log(sum)) <= kThreePhaseBand;
    };
    // Places s, at u, exactly at the three-phase point where it stands there: false otherwise.
    // A vapour beside one liquid stands there too where its other liquid is at the point of
    // forming: beside free water, where the organic liquid's incipient sum is one; on the
    // rigorous rules, where the absent liquid's is; beside a jump of what is specified
    // (`beside_jump`), on any rule. A state given just inside the three phases' band (its organic
    // liquid some 1e-9 of the feed, or some 1e-7 K of the band) otherwise takes the band's edge
    // within the search's tolerance, off in the vapour fraction by the missing liquid, or in the
    // temperature by the band (heptane/water at 1 bar given an enthalpy within 1.1e-9 GJ/kmol
    // below the vapour and aqueous liquid's at the point: their state there, the organic liquid's
    // 2e-8 of the feed missing).
    auto at_three_phase_point = [&](ThreePhaseState& s, double u, bool beside_jump) {
        const bool liquids = s.lf1() > 0.0 && s.lf2 > 0.0;
        const bool one_liquid = s.vf > 0.0 && (s.lf1() > 0.0) != (s.lf2 > 0.0);
        const bool forming =
            one_liquid && (beside_jump || (split.kind == SecondLiquid::FreeWater && s.lf2 > 0.0) ||
                           (split.kind != SecondLiquid::FreeWater && two_components(z) &&
                            absent_liquid_forming(s)));
        if (!two_components(z) || !(liquids || forming)) return false;
        if ((s.vf <= 0.0 || (forming && !beside_jump)) &&
            !(std::abs(std::log(s.incipient_sum)) <= kThreePhaseBand))
            return false;
        // Beside free water the first liquid holds the water it dissolves and the rest in the
        // shares of `organic`, each pass's first liquid's, parted at the state beside the point
        // first (where that liquid is absent, at its incipient composition).
        const bool free_water = split.kind == SecondLiquid::FreeWater;
        std::vector<double> organic =
            free_water ? dry_feed(normalised(parted(s, z, 1)), *set.water()) : z;
        ThreePhaseState at = s;
        for (int pass = 0; pass < kTracePasses; ++pass) {
            std::optional<ThreePhaseState> exact =
                three_phase_point(set, point, u, 1e3 * xtol, organic, split, at);
            if (!exact || !settle_and_part(set, *exact, z, vf, h)) return false;
            bool moved = pass == 0;
            for (std::size_t i = 0; i < z.size(); ++i)
                moved = moved || relative_change(exact->x1[i], at.x1[i]) > kTraceChange;
            at = std::move(*exact);
            if (free_water) organic = dry_feed(at.x1, *set.water());
            if (!moved) break;
        }
        s = std::move(at);
        return true;
    };
    std::string failure;
    const auto root = find_root(
        [&](double u) {
            const Result<ThreePhaseState> s = state_at(u);
            if (!s) failure = s.message();
            return s ? miss(*s) : std::nan("");
        },
        start, step, lo, hi, xtol);
    if (!failure.empty()) return Result<ThreePhaseState>::failure(failure);
    if (!root) return Result<ThreePhaseState>::failure(none);
    Result<ThreePhaseState> s = state_at(*root);
    if (!s) return s;
    // Met within the search's tolerance, the state is taken at the vapour fraction given, its
    // liquids settled beside it by the balance: a phase of a trace (a vapour of 5e-31 beside free
    // water, half of a 1e-30 trace of methane boiling off its own liquid) is no rounding of the
    // fractions, and the liquid it would leave holds that trace.
    if (std::abs(miss(*s)) <= 1e-9 * (1.0 + (vf ? 0.0 : std::abs(h)))) {
        ThreePhaseState& at = s.value();
        // An absent phase keeps the shortfall of its forming the state gives it.
        const double incipient = at.incipient_sum;
        if (!at_three_phase_point(at, *root, false) && vf) {
            if (settle_and_part(set, at, z, vf, h, {!(at.lf1() > 0.0), !(at.lf2 > 0.0)}))
                at.incipient_sum = incipient;
            else
                at_vapour_fraction(at, *vf);
        }
        return s;
    }
    // The search stopped on a jump (the phases of a binary beside free water, say, meet at one
    // temperature): the jump is closed in to rounding, so that the states beside it, some tens of
    // roundings away, stand where the equilibrium of the phases holds to rounding at the
    // value reported, and that value does not move with what is specified.
    const double jump = closed_in(
        [&](double u) {
            const Result<ThreePhaseState> at = state_at(u);
            return at ? miss(*at) : std::nan("");
        },
        *root, xtol);
    // Prefer a state beside the jump where all three phases exist: its vapour is y = K x1 as it
    // stands, not an incipient one; else one where both liquids do, in equilibrium as they stand
    // (an absent liquid beside the vapour is its incipient one, off the other by the step). At a
    // pure component's boiling point the phase the T-P flash finds turns with the rounding of T
    // (propane at 3 bar: a vapour 1.4e-13 K either side of the jump, a liquid 1e-11 K below it):
    // the states beside it are looked for out to the search's tolerance, the nearest first.
    // A liquid that neither side holds is none of the jump's phases (benzene beside 1e-30 of
    // water, half vaporised: its free water). A feed of one component present has nothing to part
    // among them, and its liquid keeps the name the state beside gives it.
    const bool several = std::count_if(z.begin(), z.end(), [](double x) { return x > 0.0; }) > 1;
    const double nearest = kBesideJump * std::max(1.0, std::abs(jump));
    for (double offset = nearest; offset <= std::max(nearest, xtol); offset *= 10.0) {
        std::array<bool, 2> absent = {true, true};
        for (const double u : {jump + offset, jump - offset})
            if (const Result<ThreePhaseState> side = state_at(u)) {
                absent[0] = absent[0] && !(side->lf1() > 0.0);
                absent[1] = absent[1] && !(side->lf2 > 0.0);
            }
        for (const int present : {3, 2, 0}) {
            for (const double u : {jump + offset, jump - offset, jump}) {
                Result<ThreePhaseState> beside = state_at(u);
                if (!beside) continue;
                const ThreePhaseState& b = *beside;
                const int phases = (b.vf > 0.0) + (b.lf1() > 0.0) + (b.lf2 > 0.0);
                if (phases < present || (present == 2 && b.vf > 0.0)) continue;
                if (at_three_phase_point(beside.value(), u, true) ||
                    (several ? settle_and_part(set, beside.value(), z, vf, h, absent)
                             : settle_fractions(beside.value(), z, vf, h)))
                    return beside;
            }
        }
    }
    return Result<ThreePhaseState>::failure("the specified state falls in no phase region at " +
                                            std::to_string(s->t) + " C and " +
                                            std::to_string(s->p) + " bar");
}

std::string input_error(const ComponentSet& set, double t, double p, std::span<const double> z,
                        const LiquidSplit& split) {
    std::string e = flash::input_error(set, t, p, z);
    return e.empty() ? split_error(set, split) : e;
}

// A state with a value that is not a number is refused, never reported.
Result<ThreePhaseState> finite_only(Result<ThreePhaseState> r) {
    if (!r) return r;
    std::string e =
        not_finite_error(r->t, r->p, {r->vf, r->lf2, r->hv, r->hl1, r->hl2}, {r->y, r->x1, r->x2});
    return e.empty() ? r : Result<ThreePhaseState>::failure(e);
}

} // namespace

Result<ThreePhaseState> flash3_tp(const ComponentSet& set, double t, double p,
                                  std::span<const double> z, const LiquidSplit& split) {
    if (std::string e = input_error(set, t, p, z, split); !e.empty())
        return Result<ThreePhaseState>::failure(e);
    return finite_only(tp3_state(set, t, p, normalised(z), split));
}

Result<ThreePhaseState> flash3_ph(const ComponentSet& set, double p, double h,
                                  std::span<const double> zin, const LiquidSplit& split,
                                  std::optional<double> t_guess) {
    std::string e = input_error(set, 25.0, p, zin, split);
    if (e.empty() && !std::isfinite(h)) e = "enthalpy is not a number";
    if (!e.empty()) return Result<ThreePhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    return finite_only(solve_for(set, split, at_pressure(p), z, std::nullopt, h,
                                 start_temperature(set, z, t_guess), 10.0, kMinTemperature,
                                 kMaxTemperature, 1e-10,
                                 "no temperature gives enthalpy " + std::to_string(h) +
                                     " GJ/kmol at " + std::to_string(p) + " bar"));
}

Result<ThreePhaseState> flash3_pv(const ComponentSet& set, double p, double vf,
                                  std::span<const double> zin, const LiquidSplit& split,
                                  std::optional<double> t_guess) {
    std::string e = input_error(set, 25.0, p, zin, split);
    if (e.empty()) e = vapour_fraction_error(set, vf, zin);
    if (e.empty()) e = above_critical(set, p, vf, zin);
    if (!e.empty()) return Result<ThreePhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    return finite_only(solve_for(set, split, at_pressure(p), z, vf, 0.0,
                                 start_temperature(set, z, t_guess), 5.0, kMinTemperature,
                                 kMaxTemperature, 1e-11,
                                 "no temperature gives vapour fraction " + std::to_string(vf) +
                                     " at " + std::to_string(p) + " bar"));
}

Result<ThreePhaseState> flash3_tv(const ComponentSet& set, double t, double vf,
                                  std::span<const double> zin, const LiquidSplit& split,
                                  std::optional<double> p_guess) {
    std::string e = input_error(set, t, 1.0, zin, split);
    if (e.empty()) e = vapour_fraction_error(set, vf, zin);
    if (e.empty() && p_guess && !(*p_guess > 0.0)) e = "pressure guess is not positive";
    if (!e.empty()) return Result<ThreePhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    // The vapour fraction falls with P, so the search runs on -ln P.
    return finite_only(solve_for(set, split, at_temperature(t), z, vf, 0.0,
                                 -std::log(p_guess.value_or(1.0)), 0.25, -std::log(kMaxPressure),
                                 -std::log(kMinPressure), 1e-13,
                                 "no pressure gives vapour fraction " + std::to_string(vf) +
                                     " at " + std::to_string(t) + " C"));
}

Result<ThreePhaseState> flash3_th(const ComponentSet& set, double t, double h,
                                  std::span<const double> zin, const LiquidSplit& split,
                                  std::optional<double> p_guess) {
    std::string e = input_error(set, t, 1.0, zin, split);
    if (e.empty() && !std::isfinite(h)) e = "enthalpy is not a number";
    if (e.empty() && p_guess && !(*p_guess > 0.0)) e = "pressure guess is not positive";
    if (!e.empty()) return Result<ThreePhaseState>::failure(e);
    const std::vector<double> z = normalised(zin);
    // The enthalpy rises as the pressure falls, so the search runs on -ln P.
    return finite_only(solve_for(set, split, at_temperature(t), z, std::nullopt, h,
                                 -std::log(p_guess.value_or(1.0)), 0.25, -std::log(kMaxPressure),
                                 -std::log(kMinPressure), 1e-13,
                                 "no pressure gives enthalpy " + std::to_string(h) +
                                     " GJ/kmol at " + std::to_string(t) + " C"));
}

} // namespace props
