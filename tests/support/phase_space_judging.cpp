#include "support/phase_space_judging.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>

namespace phase_space {
namespace {

// How closely a converged state must be the reference: fractions and compositions, and the
// temperature where it is not given. The bases other than "SmoothEquation" state the phase
// closures exactly.
constexpr double kExactFraction = 1e-5;
constexpr double kExactTemperature = 1e-3;
// Two liquids whose fractions stand this close are alike.
constexpr double kAlike = 1e-4;

// The smooth rows (tolerance s, FLASHSMOOTHTOL) hold each phase's fraction L times its factor F
// at s / 4: at a boundary, where both vanish, each stands at sqrt(s) / 2, which the sweep allows
// four times over; a phase the routine finds absent, short of forming by F, stands at a fraction
// of up to s / (4 F), which near a pure component's boiling point, where F vanishes, exceeds the
// square root. At s = 0 the rows are the exact complementarity.
double SmoothFraction(double smoothing) {
    return std::max(kExactFraction, 2.0 * std::sqrt(smoothing));
}

// Whether the composition `x` holds only components the feed of `system` lacks: a phase of it
// (free water beside a dry feed) holds none of anything where the rows hold it absent.
bool OfComponentsLacked(const System& system, const std::vector<double>& x) {
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] > 0.0 && system.z[i] > 0.0) return false;
    return true;
}

// Whether the reference of `system` holds its phase k present: at a fraction above 0, and of
// components the feed holds (the three-phase routine's free water beside a dry feed stands at a
// rounding, 5e-18, the rest of the feed boiling at one temperature).
bool Holds(const System& system, const Reference& r, size_t k) {
    return r.fractions[k] > 0.0 && !OfComponentsLacked(system, r.phases[k]);
}

// The number of phases the reference holds present, and the least fraction of them.
int Present(const System& system, const Reference& r) {
    int present = 0;
    for (size_t k = 0; k < r.fractions.size(); ++k) present += Holds(system, r, k) ? 1 : 0;
    return present;
}
double Least(const System& system, const Reference& r) {
    double least = 1.0;
    for (size_t k = 0; k < r.fractions.size(); ++k)
        if (Holds(system, r, k)) least = std::min(least, r.fractions[k]);
    return least;
}

// On "SmoothEquation" a vanishing phase's factor stands off zero by up to sqrt(s), which moves a
// boundary by that over d ln Psat / dT (about 0.03 per K): some 0.03 K at the default 1e-6. Two
// alike liquids at their dew point the rows hold as even halves where L^3 is near 250 s^2, which
// puts the state past it by twice as much (0.065 K for benzene/toluene at 45 bar, 0.072 K for
// n-pentane/water 0.1/0.9 at 3 bar given its enthalpy there), and at 10 bar, where ln Psat moves
// less with T, by 0.095 K (propane/water 0.5/0.5): the sweep allows 3.5 times it.
double FactorTemperature(double factor) {
    return 3.5 * factor / 0.03;
}
double SmoothTemperature(double smoothing) {
    return std::max(kExactTemperature, FactorTemperature(std::sqrt(smoothing)));
}

// How far from the temperature given the routine's state of the smooth rows' own enthalpy may
// stand: as far as the factors of its phases move it, a phase of fraction L standing at the
// factor s / (4 L) (at a vapour fraction of 0.5 some 6e-5 K at 1e-6); up to the smooth rows'
// bound, where a phase vanishes or the state holds one phase (whose temperature the vanishing
// phase moves by the enthalpy it carries).
double SmoothReach(const Point& p, const Reference& r) {
    if (Present(*p.system, r) < 2) return SmoothTemperature(p.smoothing);
    return std::max(kExactTemperature,
                    std::min(SmoothTemperature(p.smoothing),
                             FactorTemperature(p.smoothing / (4.0 * Least(*p.system, r)))));
}

// The pressure, where it is found (relative): as closely as the fractions; on "SmoothEquation" as
// far as a vanishing phase's factor, off zero by up to sqrt(s), moves ln P, twice over.
constexpr double kExactPressure = 1e-5;
double SmoothPressure(double smoothing) {
    return std::max(kExactPressure, 2.0 * std::sqrt(smoothing));
}

bool Smooth(const Point& p) {
    return std::strcmp(p.basis, "SmoothEquation") == 0;
}

// Whether the point's flash is the routine's, by one of the procedure bases.
bool Procedural(const Point& p) {
    return std::strncmp(p.basis, "Procedure", 9) == 0;
}

// Where the routine finds a phase absent, short of forming by F, the smooth rows hold it at its
// fraction L times its factor at s / 4, the factor its shortfall grown along L: F + a L, a the
// slope of its closure (sum y / K) in its own fraction. Far from forming L is s / (4 F). At a
// boundary F falls to its rounding and s / (4 F) grows without bound (to 2e9 at the water sweep's
// 529 points below 1e-12), but L does not: it stands where a L^2 = s / 4, at sqrt(s / (4 a)); two
// alike liquids, halves each of factor s / (2 L), at sqrt(s / (2 a)). The slope is least where the
// forming phase is alike the one it forms from (a water-rich liquid from a water-rich vapour,
// whose K-values stand near 1): some 0.06 at the water sweep's boundaries, where the rows' state
// stands at most 0.0028 from the routine's (water 0.95 beside benzene/toluene or methane at 3
// bar, given its temperature beside a boundary, at the default 1e-6). The ceiling allows a down
// to 1/32 in the halves: 4 sqrt(s), 0.004 at 1e-6, so that a reference moved by 0.5 in the vapour
// fraction fails there as anywhere (AtTheBoundaryCeiling).
double BoundaryCeiling(double smoothing) {
    return 4.0 * std::sqrt(smoothing);
}

// The most the smooth rows hold of a phase the routine finds absent, short of forming by F: at
// s / (4 F), up to the ceiling at a boundary; the exact bases hold none.
double AbsentFraction(const Point& p, const Reference& r) {
    if (!Smooth(p)) return 0.0;
    const double ceiling = BoundaryCeiling(p.smoothing);
    return r.shortfall > 0.0 ? std::min(p.smoothing / (4.0 * r.shortfall), ceiling) : ceiling;
}

// How far the point's phase fractions and compositions may stand from the reference's.
double FractionTolerance(const Point& p, const Reference& r) {
    if (!Smooth(p)) return kExactFraction;
    const double f = SmoothFraction(p.smoothing);
    return r.shortfall > 0.0 ? std::max(f, AbsentFraction(p, r)) : f;
}

// How far apart a property of the phases the reference holds present stands: what a phase
// fraction carries from one to the other (of the enthalpies some 0.04 of a pure liquid's boiling
// at 1 atm, in the routine's units).
double SpreadOfPresent(const System& system, const Reference& r,
                       const std::vector<double>& ofEachPhase) {
    double apart = 0.0;
    for (size_t a = 0; a < r.fractions.size(); ++a)
        for (size_t b = 0; b < a; ++b)
            if (Holds(system, r, a) && Holds(system, r, b))
                apart = std::max(apart, std::fabs(ofEachPhase[a] - ofEachPhase[b]));
    return apart;
}

// What the smooth rows carry of a property (`ofEachPhase`, `ofState` as for Carried) into the
// phases the routine finds absent, each at AbsentFraction: none on the exact bases, and none into
// a phase of components the feed lacks, which the rows cannot hold, nor into the vapour of the
// liquids with free water, which hold none.
double CarriedIntoAbsent(const Point& p, const Reference& r, const std::vector<double>& ofEachPhase,
                         double ofState) {
    const double absent = AbsentFraction(p, r);
    const size_t first = std::strcmp(p.phases, kLFW) == 0 ? 1 : 0;
    double carried = 0.0;
    for (size_t k = first; absent > 0.0 && k < r.fractions.size(); ++k)
        if (r.fractions[k] <= 0.0 && !OfComponentsLacked(*p.system, r.phases[k]))
            carried += absent * std::fabs(ofEachPhase[k] - ofState);
    return carried;
}

// How far the enthalpy may stand from the reference's: as far as the phase fractions carry it,
// beside its rounding.
double EnthalpyTolerance(const Point& p, const Reference& r) {
    return Carried(p, r, r.enthalpies, r.h) + 1e-6 * std::max(1.0, std::fabs(r.h));
}

// The slot of the routine's lone liquid (1 or 2) where it holds at most one beyond the fraction
// tolerance `f`; 0 where it holds two.
size_t LoneLiquid(const Reference& r, double f) {
    return r.fractions[2] <= f ? 1 : r.fractions[1] <= f ? 2 : 0;
}

// Whether the routine's liquids are alike: one present, the other absent at its composition (a
// miscible feed's, or one component's), where the smooth rows hold the liquid as even halves, the
// two closures and factors alike.
bool AlikeLiquids(const Reference& r, size_t lone) {
    if (lone == 0) return false;
    const std::vector<double>&a = r.phases[1], &b = r.phases[2];
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > kAlike) return false;
    return true;
}

// The composition held in `array`, normalised; empty where its fractions sum to 0.
std::vector<double> Normalised(const Reader& value, const std::string& array,
                               const std::vector<std::string>& components) {
    std::vector<double> x;
    double sum = 0.0;
    for (const std::string& c : components) sum += x.emplace_back(value(array + c));
    if (sum == 0.0) return {};
    for (double& v : x) v /= sum;
    return x;
}

} // namespace

bool AtTheBoundaryCeiling(const Point& p, const Reference& r) {
    return Smooth(p) && r.shortfall > 0.0 &&
           p.smoothing / (4.0 * r.shortfall) > BoundaryCeiling(p.smoothing);
}

std::string Figure(double x) {
    std::ostringstream out;
    out.precision(8);
    out << x;
    return out.str();
}

double SmoothingOf(const Point& p) {
    return Smooth(p) ? p.smoothing : 0.0;
}

double Carried(const Point& p, const Reference& r, const std::vector<double>& ofEachPhase,
               double ofState) {
    const double between =
        Present(*p.system, r) > 1
            ? FractionTolerance(p, r) * SpreadOfPresent(*p.system, r, ofEachPhase)
            : 0.0;
    return 2.0 * (between + CarriedIntoAbsent(p, r, ofEachPhase, ofState));
}

double TemperatureTolerance(const Point& p) {
    return Smooth(p) ? SmoothTemperature(p.smoothing) : kExactTemperature;
}

std::vector<std::string> JudgedPaths(const std::string& name, const System& system,
                                     const char* phases) {
    std::vector<std::string> paths = {name + ".T", name + ".P", name + ".H"};
    if (SinglePhase(phases)) return paths;
    std::vector<std::string> arrays;
    if (std::strcmp(phases, kLFW) != 0) {
        paths.push_back(name + ".VF");
        arrays.push_back(".Y.");
    }
    if (std::strcmp(phases, kVL) == 0) {
        arrays.push_back(".X.");
    } else {
        paths.insert(paths.end(), {name + ".LF1", name + ".LF2"});
        arrays.insert(arrays.end(), {".X1.", ".X2."});
    }
    for (const std::string& array : arrays)
        for (const std::string& c : system.components) paths.push_back(name + array + c);
    return paths;
}

std::string Apart(const Reader& value, const std::string& name, const Point& p,
                  const Reference& r) {
    const System& system = *p.system;
    const std::string of = name + ".";
    const double f = FractionTolerance(p, r);
    // The temperature, where it is not given, within the basis's tolerance, on "SmoothEquation"
    // the smooth rows' own bound, which no state they hold exceeds; the pressure, where it is
    // found, as far as the fraction's tolerance moves it; the enthalpy by EnthalpyTolerance, on
    // "SmoothEquation" given a vapour fraction also as far as that fraction's tolerance moves it.
    const double tolT = TemperatureTolerance(p);
    double tolP = (Smooth(p) ? SmoothPressure(p.smoothing) : kExactPressure) * r.p;
    double tolH = EnthalpyTolerance(p, r);
    // The states either side of the vapour fraction given, found only where a value stands beyond
    // the tolerances without them (each side a flash of the routine's, on "SmoothEquation" a
    // search).
    bool widened = !Smooth(p) || p.given == Given::kTemperature || p.given == Given::kEnthalpy;
    const auto widen = [&] {
        if (widened) return;
        widened = true;
        // A side beyond the states the routine takes (a fraction by mass past 1) is taken a
        // shorter step.
        for (double side : {-1.0, 1.0}) {
            std::string ignored;
            std::optional<Reference> s;
            for (double at = f; !s && at > f / 1e3; at /= 2.0)
                s = ReferenceOf(system, p.phases, p.given, p.value + side * at, ignored,
                                p.smoothing, p.temperature);
            if (s) {
                tolP = std::max(tolP, 2.0 * std::fabs(s->p - r.p));
                tolH = std::max(tolH, 2.0 * std::fabs(s->h - r.h));
            }
        }
    };
    // Whether `value` stands within `tolerance` of `reference`, the tolerance widened first where
    // it does not.
    const auto within = [&](double value, double reference, const double& tolerance) {
        if (!(std::fabs(value - reference) <= tolerance)) widen();
        return std::fabs(value - reference) <= tolerance;
    };
    const double t = value(of + "T");
    if (!within(t, r.t, tolT))
        return "T = " + Figure(t) + " where the routine gives " + Figure(r.t);
    const double pressure = value(of + "P");
    if (p.given == Given::kTemperatureVapourFraction && !within(pressure, r.p, tolP))
        return "P = " + Figure(pressure) + " where the routine gives " + Figure(r.p);
    const double h = value(of + "H");
    if (!within(h, r.h, tolH))
        return "H = " + Figure(h) + " where the routine gives " + Figure(r.h);
    const std::vector<std::string>& c = system.components;
    const auto near = [f](double a, double b) { return std::fabs(a - b) <= f; };
    // Each array compared and the reference's phase it is compared with: every phase, present
    // or absent, the routine giving an absent one at its incipient composition.
    struct Compared {
        std::string array;
        size_t k;
    };
    std::vector<Compared> compared;
    // One phase: the stream holds no phase split (its VF and LF are not its state's).
    if (r.fractions.size() == 1) return "";
    // The liquids with free water hold no vapour: the stream's VF is not their state's.
    if (std::strcmp(p.phases, kLFW) != 0) {
        const double vf = value(of + "VF");
        if (!near(vf, r.fractions[0]))
            return "VF = " + Figure(vf) + " where the routine gives " + Figure(r.fractions[0]);
        compared.push_back({of + "Y.", 0});
    }
    if (r.fractions.size() == 2) {
        compared.push_back({of + "X.", 1});
    } else {
        const double lf1 = value(of + "LF1"), lf2 = value(of + "LF2");
        const auto apart = [&](double first, double second) {
            return "LF1, LF2 = " + Figure(lf1) + ", " + Figure(lf2) + " where the routine gives " +
                   Figure(first) + ", " + Figure(second);
        };
        // The routine names its liquids by its own rule: the free water second, else the denser
        // second, a lone liquid first. Where it holds one, the stream holds it where the routine
        // does, but on "SmoothEquation" beside the same liquid absent, which the rows hold as
        // even halves of it; where it holds two, in either order (the rows of two rigorous
        // liquids are alike but for their names; the compositions tell free water apart).
        const size_t lone = LoneLiquid(r, f);
        const bool inOrder = near(lf1, r.fractions[1]) && near(lf2, r.fractions[2]);
        if (lone > 0 && p.smoothing > 0.0 && Smooth(p) && AlikeLiquids(r, lone)) {
            const double half = 0.5 * r.fractions[lone];
            if (!near(lf1, half) || !near(lf2, half)) return apart(half, half);
            compared.push_back({of + "X1.", lone});
            compared.push_back({of + "X2.", lone});
        } else {
            const bool swapped =
                !inOrder && lone == 0 && near(lf1, r.fractions[2]) && near(lf2, r.fractions[1]);
            if (!inOrder && !swapped) return apart(r.fractions[1], r.fractions[2]);
            compared.push_back({of + "X1.", swapped ? 2u : 1u});
            compared.push_back({of + "X2.", swapped ? 1u : 2u});
        }
    }
    // The procedure bases hand on the routine's own report of an absent phase, where the rows
    // hold another (ReferenceOf).
    const std::vector<std::vector<double>>& phases =
        Procedural(p) && !r.reported.empty() ? r.reported : r.phases;
    for (const auto& [array, k] : compared) {
        const std::vector<double> x = Normalised(value, array, c);
        if (x.empty() && r.fractions[k] <= f && OfComponentsLacked(system, phases[k])) continue;
        if (x.empty()) return array + " holds nothing where the routine gives a phase";
        for (size_t i = 0; i < c.size(); ++i)
            if (!near(x[i], phases[k][i]))
                return array + c[i] + " = " + Figure(x[i]) + " where the routine gives " +
                       Figure(phases[k][i]);
    }
    return "";
}

namespace {

// How far a component's share of a phase may stand from the reference's, at the default solve
// tolerance and beyond it; where the solve is looser, as far as its tolerance moves a share.
constexpr double kShare = 1e-6;
double ShareTolerance(const Point& p) {
    return std::max(kShare, 10.0 * p.tolerance);
}

// How far a component's balance may stand open, of its own feed: the solve's tolerance (the
// default's, kComponentBalance, at least), beside the rounding of the phases' terms and of the
// phases' fractions, which sum to one: a liquid of a trace of its own beside free water of nearly
// the whole feed is of a fraction a procedure hands over as 1 - VF - LF2, to 1e-16 (`rounding`,
// each phase's composition summed at a fraction's rounding). Of a component the feed lacks, the
// rounding of 0 beside fractions of 1 (what an absent component's leftover in the phases, 1e-19
// to 4e-14, comes to).
constexpr double kAbsentRounding = 1e-13;
double BalanceTolerance(const Point& p, double z, double terms, double rounding) {
    if (!(z > 0.0)) return kAbsentRounding;
    return std::max(kComponentBalance, p.tolerance) * z +
           16.0 * std::numeric_limits<double>::epsilon() * terms + rounding;
}

// Each phase's share of each component (its fraction times its composition over the feed's);
// 0 of a component the feed lacks.
std::vector<std::vector<double>> SharesOf(const std::vector<double>& fractions,
                                          const std::vector<std::vector<double>>& phases,
                                          const std::vector<double>& z) {
    std::vector<std::vector<double>> shares(fractions.size(), std::vector<double>(z.size(), 0.0));
    for (size_t k = 0; k < fractions.size(); ++k)
        for (size_t i = 0; i < z.size(); ++i)
            if (z[i] > 0.0) shares[k][i] = fractions[k] * phases[k][i] / z[i];
    return shares;
}

std::vector<double> Normalised(std::vector<double> x) {
    double sum = 0.0;
    for (double v : x) sum += v;
    if (sum > 0.0)
        for (double& v : x) v /= sum;
    return x;
}

// The shares of the split of the feed `z` of `p` at the phase fractions `fractions` by the
// routine's K-values at T, P and the liquids `phases` (each against the vapour, the first liquid
// the reference). Free water holds water alone, which its own rows place (its share is `own`'s).
std::vector<std::vector<double>> SplitShares(const Point& p, double t, double pressure,
                                             const std::vector<double>& fractions,
                                             const std::vector<std::vector<double>>& phases,
                                             const std::vector<double>& z,
                                             const std::vector<std::vector<double>>& own) {
    const System& system = *p.system;
    const size_t n = z.size();
    const bool freeWater = std::strcmp(p.phases, kVLFW) == 0;
    const std::vector<double> lnk1 = LnKValues(system, t, pressure, Normalised(phases[1]));
    // Each liquid's ln ratio against the first, through the vapour they share.
    std::vector<double> ln2(n, 0.0);
    if (fractions.size() == 3 && !freeWater) {
        const std::vector<double> lnk2 = LnKValues(system, t, pressure, Normalised(phases[2]));
        for (size_t i = 0; i < n; ++i) ln2[i] = lnk1[i] - lnk2[i];
    }
    std::vector<std::vector<double>> shares = own;
    for (size_t i = 0; i < n; ++i) {
        if (!(z[i] > 0.0)) continue;
        const bool water = freeWater && system.components[i] == "WATER";
        if (water) continue;
        std::vector<double> ratio = {std::exp(lnk1[i]), 1.0};
        if (fractions.size() == 3) ratio.push_back(freeWater ? 0.0 : std::exp(ln2[i]));
        double held = 0.0;
        for (size_t k = 0; k < fractions.size(); ++k) held += fractions[k] * ratio[k];
        for (size_t k = 0; k < fractions.size(); ++k) shares[k][i] = fractions[k] * ratio[k] / held;
    }
    return shares;
}

} // namespace

std::string SharesApart(const Reader& value, const std::string& name, const Point& p,
                        const Reference& r) {
    if (SinglePhase(p.phases) || std::strcmp(p.phases, kLFW) == 0) return "";
    const System& system = *p.system;
    const std::vector<std::string>& c = system.components;
    const std::vector<double> z = Normalised(system.z);
    const std::string of = name + ".";
    const bool two = std::strcmp(p.phases, kVL) == 0;
    std::vector<double> fractions = {value(of + "VF")};
    std::vector<std::string> arrays = {"Y."};
    if (two) {
        fractions.push_back(1.0 - fractions[0]);
        arrays.push_back("X.");
    } else {
        fractions.insert(fractions.end(), {value(of + "LF1"), value(of + "LF2")});
        arrays.insert(arrays.end(), {"X1.", "X2."});
    }
    std::vector<std::vector<double>> phases;
    for (const std::string& array : arrays) {
        phases.emplace_back();
        for (const std::string& component : c)
            phases.back().push_back(value(of + array + component));
    }
    // Each component's amount in the phases at a rounding of their fractions.
    std::vector<double> rounding(c.size(), 0.0);
    for (size_t i = 0; i < c.size(); ++i) {
        double held = 0.0, terms = 0.0;
        for (size_t k = 0; k < fractions.size(); ++k) {
            held += fractions[k] * phases[k][i];
            terms += std::fabs(fractions[k] * phases[k][i]);
            rounding[i] += 4.0 * std::numeric_limits<double>::epsilon() * std::fabs(phases[k][i]);
        }
        if (!(std::fabs(held - z[i]) <= BalanceTolerance(p, z[i], terms, rounding[i])))
            return "the phases hold " + Figure(held) + " of " + c[i] + " where the feed holds " +
                   Figure(z[i]);
    }
    std::vector<std::vector<double>> own = SharesOf(fractions, phases, z);
    std::vector<std::vector<double>> routine;
    std::vector<const char*> names = {"vapour", "liquid"};
    if (!two) names = {"vapour", "first liquid", "second liquid"};
    if (Smooth(p)) {
        routine = SplitShares(p, value(of + "T"), value(of + "P"), fractions, phases, z, own);
    } else {
        routine = SharesOf(r.fractions, r.phases, z);
        if (!two) {
            // The liquids as Apart takes them: in the routine's order or the other, or, where the
            // routine holds one liquid, both together.
            const double f = FractionTolerance(p, r);
            const auto near = [f](double a, double b) { return std::fabs(a - b) <= f; };
            const bool inOrder =
                near(fractions[1], r.fractions[1]) && near(fractions[2], r.fractions[2]);
            const bool one = r.fractions[1] <= f || r.fractions[2] <= f;
            if (!inOrder && one) {
                for (std::vector<std::vector<double>>* s : {&own, &routine}) {
                    for (size_t i = 0; i < c.size(); ++i) (*s)[1][i] += (*s)[2][i];
                    s->pop_back();
                }
                names = {"vapour", "liquids together"};
            } else if (!inOrder) {
                std::swap(own[1], own[2]);
            }
        }
    }
    for (size_t k = 0; k < own.size(); ++k)
        for (size_t i = 0; i < c.size(); ++i)
            if (z[i] > 0.0 &&
                !(std::fabs(own[k][i] - routine[k][i]) <= ShareTolerance(p) + rounding[i] / z[i]))
                return std::string("the ") + names[k] + " holds a share " + Figure(own[k][i]) +
                       " of " + c[i] + " where the routine's holds " + Figure(routine[k][i]);
    return "";
}

std::string HeldApart(const std::vector<sim::HeldUnknown>& held, const Reader& value,
                      const Point& p, const Reference& r) {
    const std::vector<std::string>& c = p.system->components;
    const double f = FractionTolerance(p, r);
    // Each member the judging reads, and the reference's value of it and its tolerance.
    struct Scalar {
        const char* member;
        double reference, tolerance;
    };
    // The reference's phase fraction k of `phases` of them; none (NaN) of another state.
    const auto fraction = [&](size_t k, size_t phases) {
        return r.fractions.size() == phases ? r.fractions[k] : std::nan("");
    };
    const Scalar scalars[] = {
        {"T", r.t, TemperatureTolerance(p)},
        {"P", r.p, (Smooth(p) ? SmoothPressure(p.smoothing) : kExactPressure) * r.p},
        {"H", r.h, EnthalpyTolerance(p, r)},
        {"VF", r.fractions.size() > 1 ? r.fractions[0] : std::nan(""), f},
        {"LF", fraction(1, 2), f},
        {"LF1", fraction(1, 3), f},
        {"LF2", fraction(2, 3), f}};
    // Each array of a composition and the reference's phase it holds.
    const std::pair<const char*, size_t> arrays[] = {{"Y", 0}, {"X", 1}, {"X1", 1}, {"X2", 2}};
    for (const sim::HeldUnknown& h : held) {
        const auto apart = [&](double reference) {
            return "held " + h.path + " = " + Figure(h.value) + " where the routine gives " +
                   Figure(reference);
        };
        const size_t dot = h.path.rfind('.');
        const std::string last = h.path.substr(dot + 1), rest = h.path.substr(0, dot);
        const auto scalar = std::find_if(std::begin(scalars), std::end(scalars),
                                         [&](const Scalar& s) { return last == s.member; });
        if (scalar != std::end(scalars)) {
            if (!(std::fabs(h.value - scalar->reference) <= scalar->tolerance))
                return apart(scalar->reference);
            continue;
        }
        const auto component = std::find(c.begin(), c.end(), last);
        const std::string array = rest.substr(rest.rfind('.') + 1);
        const auto phase = std::find_if(std::begin(arrays), std::end(arrays),
                                        [&](const auto& a) { return array == a.first; });
        if (component == c.end() || phase == std::end(arrays) || phase->second >= r.phases.size())
            return "held " + h.path + ", which the sweep does not judge";
        const size_t i = static_cast<size_t>(component - c.begin());
        const std::vector<double> x = Normalised(value, rest + ".", c);
        const double reference = r.phases[phase->second][i];
        if (x.empty() ? h.value != 0.0 || reference != 0.0 : !(std::fabs(x[i] - reference) <= f))
            return apart(reference);
    }
    return "";
}

std::optional<Reference> SmoothStateNear(const Reader& value, const std::string& name,
                                         const Point& p) {
    if (!Smooth(p)) return std::nullopt;
    std::string why;
    // The routine's state `r`, where the converged state is it as judged by `byState`.
    const auto judged = [&](const std::optional<Reference>& r, const Point& byState) {
        return r && Apart(value, name, byState, *r).empty() ? r : std::nullopt;
    };
    if (p.given == Given::kVapourFraction || p.given == Given::kMassVapourFraction ||
        p.given == Given::kEnthalpy) {
        const double t = value(name + ".T");
        Point byState = p;
        byState.given = Given::kTemperature;
        byState.value = byState.temperature = t;
        const std::optional<Reference> r =
            ReferenceOf(*p.system, p.phases, Given::kTemperature, t, why);
        if (r && p.given != Given::kEnthalpy &&
            !(std::fabs(VapourFractionGivenOf(*p.system, p.phases, p.given, *r, p.smoothing) -
                        p.value) <= FractionTolerance(byState, *r)))
            return std::nullopt;
        return judged(r, byState);
    }
    if (p.given == Given::kTemperatureVapourFraction) {
        System at = *p.system;
        at.p = value(name + ".P");
        Point byState = p;
        byState.system = &at;
        byState.given = Given::kTemperature;
        byState.value = p.temperature;
        const std::optional<Reference> r =
            ReferenceOf(at, p.phases, Given::kTemperature, p.temperature, why);
        if (r && !(std::fabs(r->fractions[0] - p.value) <= FractionTolerance(p, *r)))
            return std::nullopt;
        return judged(r, byState);
    }
    Point byEnthalpy = p;
    byEnthalpy.given = Given::kEnthalpy;
    byEnthalpy.value = value(name + ".H");
    const std::optional<Reference> r = ReferenceOf(*p.system, p.phases, Given::kEnthalpy,
                                                   byEnthalpy.value, why, p.smoothing, p.value);
    if (r && !(std::fabs(r->t - p.value) <= SmoothReach(p, *r))) return std::nullopt;
    return judged(r, byEnthalpy);
}

} // namespace phase_space
