#pragma once
// The reference of a sweep point: the property routine's answer for the same given values,
// called directly, for the phases the configuration admits (the two-phase flash for
// "Vapor-Liquid", the three-phase flash for "Vapor-Liquid-Liquid" and, decanting free water, for
// "Vapor-Liquid-FreeWater", its liquids for "Liquid-FreeWater", the single-phase properties for
// "Vapor-Only" and "Liquid-Only"); a
// vapour fraction by mass, for which the routine has no flash, by bisection on the molar vapour
// fraction with its P-VF flash. Each reference's component and enthalpy balances are closed by
// hand.
#include "support/phase_space_systems.h"

#include "props/two_phase_flash.h"

#include <optional>
#include <string>
#include <vector>

namespace phase_space {

struct Reference {
    double t = 0.0, h = 0.0;
    // The phase fractions and compositions: vapour first, then the liquids (one or two).
    std::vector<double> fractions;
    std::vector<std::vector<double>> phases;
    std::vector<double> enthalpies; // of each phase
    bool firstIsVapour = true;      // false for "Liquid-Only"
    // Where the routine finds a phase absent, how far it falls short of forming (1 less its
    // incipient fractions' sum; of three phases, the least of those absent); otherwise 0.
    double shortfall = 0.0;
    double p = 0.0;   // bar: the system's, or the one found for a temperature and vapour fraction
    double rho = 0.0; // the molar density of the state, its phases' volumes added (kmol/m3)
    std::vector<double> volumes = {}; // of each phase, present or absent (m3/kmol)
    // The routine's own report of the phases, where `phases` holds an absent one as the rows hold
    // it in its place (free water's organic liquid beside the vapour); else empty.
    std::vector<std::vector<double>> reported = {};
};

// The reference of (phases, given, value) for `system`; none where the configuration's phases
// hold no state so specified (`why` says why). With `smoothing`, the tolerance of the smooth
// rows, a vapour fraction given to a three-phase configuration is the wide one those rows read
// off the routine's state (see SmoothedWideVapourFraction). Given a temperature and a vapour
// fraction (`value`), the temperature is `temperature`.
std::optional<Reference> ReferenceOf(const System& system, const char* phases, Given given,
                                     double value, std::string& why, double smoothing = 0.0,
                                     double temperature = 0.0);

// The two-phase routine's state that a reference of "Vapor-Liquid" stands for.
props::TwoPhaseState TwoPhaseStateOf(const Reference& r);

// Given the temperature or the enthalpy (`given`, `value`) and the state `near` of `system`
// beside it: on "Vapor-Liquid", the two-phase routine's T-P or P-H flash given near, which keeps
// to the liquid near splits the feed with, and near it, where that liquid has such a state (a
// feed that would form two liquids has states on each); so that states followed along the
// temperature or the enthalpy stay on one liquid. Elsewhere, and on the other configurations
// (whose routines hold every liquid), ReferenceOf's.
std::optional<Reference> ReferenceNear(const System& system, const char* phases, Given given,
                                       double value, const Reference& near, std::string& why);

// The vapour fraction of `given` (molar or by mass) that a stream of `system` on `phases` is
// given at the routine's state `r`: on "Vapor-Liquid-Liquid" and "Vapor-Liquid-FreeWater" under
// smooth rows of tolerance `smoothing` (above 0), the wide one they read off that state (as
// ReferenceOf finds its state); else the state's own.
double VapourFractionGivenOf(const System& system, const char* phases, Given given,
                             const Reference& r, double smoothing);

// The routine's temperatures of `system` on `phases` where the phases present change, ascending.
std::vector<double> Boundaries(const System& system, const char* phases);

// A liquid x = y / K(x) normalised in equilibrium with the vapour y at T and P (bar), K the
// package's K-values (its activity coefficients), and its fractions' sum before normalising,
// sum y / K: above 1 the liquid forms, below it falls short by one less the sum.
struct LiquidRoot {
    std::vector<double> x;
    double sum = 0.0;
};
// The liquids that substitution reaches, started from each component nearly pure and from a grid
// over the fractions; distinct, the nearest to forming first.
std::vector<LiquidRoot> LiquidRoots(const System& system, double t, double p,
                                    const std::vector<double>& y);

// The package's ln K-values, ln (y / x), of the vapour in equilibrium with the liquid `x` of
// `system` at T and P (bar).
std::vector<double> LnKValues(const System& system, double t, double p,
                              const std::vector<double>& x);

// How closely a state's phases must hold each component the feed holds: a share of its own feed
// flow (a trace's as closely as the others'), beside the rounding of the phases' sums.
inline constexpr double kComponentBalance = 1e-9;

// "" when the reference's phases balance the feed and its enthalpy; otherwise what is open.
std::string OpenBalance(const System& system, const Reference& r);

} // namespace phase_space
