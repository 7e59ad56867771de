#pragma once

#include "props/component_set.h"
#include "props/units.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the flashes share: limits of the searches, checks and the liquid iteration.
namespace props::flash {

inline constexpr double kTolerance = 1e-12; // on ln K between iterations
inline constexpr int kMaxIterations = 1000;
inline constexpr double kMinTemperature = 10.0 - kKelvinOffset; // C
inline constexpr double kMaxTemperature = 3000.0 - kKelvinOffset;
inline constexpr double kMinPressure = 1e-8; // bar
inline constexpr double kMaxPressure = 1e4;

// Empty when the fraction lies in [0, 1]; otherwise what is wrong with it.
std::string fraction_error(double fraction, const char* what);

// Empty when a vapour of fraction vf can form from the feed z: vf lies in [0, 1] and, where the
// feed holds a species that stays condensed, below the share of the others (the vapour reaches
// that share only where the liquid is the condensed species alone, at no finite temperature);
// otherwise why not.
std::string vapour_fraction_error(const ComponentSet& set, double vf, std::span<const double> z);

std::vector<double> normalised(std::span<const double> z);

// A starting temperature for the searches: the guess where it is a number (a guess is only a
// hint, so one that is not is passed over), else the mole-average normal boiling point of the
// feed's components that have one (a polymer has none; 25 C where none has).
double start_temperature(const ComponentSet& set, std::span<const double> z,
                         std::optional<double> guess);

// Empty when the state given is one (state_error) and every component has the vapour pressure,
// enthalpy and liquid volume a flash needs (a species known by its formula weight only has
// none); otherwise what is wrong, naming what a component lacks.
std::string input_error(const ComponentSet& set, double t, double p, std::span<const double> z);

// Empty when the state's values are all numbers; otherwise that they are not, at (t, p). The
// flashes refuse such a state rather than report it.
std::string not_finite_error(double t, double p, std::initializer_list<double> values,
                             std::initializer_list<std::span<const double>> vectors);

// ln(z_i / (1 + vf (K_i - 1))), the logarithm of the unnormalised liquid of vapour fraction vf,
// safe for K-values that underflow or overflow.
void ln_liquid_weights(std::span<const double> z, double vf, std::span<const double> lnk,
                       std::span<double> w);

// ln(sum_i exp(w_i)) without overflow.
double ln_sum_exp(std::span<const double> w);

// Solves x = normalised(z / (1 + vf (K(x) - 1))) at (t, p) by successive substitution from the
// x given; leaves the converged x and ln K(x). False, with x reset to z, when it does not
// converge.
bool converge_liquid(const ComponentSet& set, double t, double p, std::span<const double> z,
                     double vf, std::vector<double>& x, std::vector<double>& lnk);

// ln(sum y) - ln(sum x) for the liquid x of vapour fraction vf and its vapour y = K x: zero at the
// temperature or pressure of that vapour fraction, increasing with K.
double vf_residual(std::span<const double> z, double vf, std::span<const double> lnk);

// Above the critical pressure of every volatile component of the feed the mixture has no two
// phases, though the vapour pressures, continued past their critical points, would still give
// it a bubble and a dew point: why at p there is no vapour fraction vf, or "".
std::string above_critical(const ComponentSet& set, double p, double vf, std::span<const double> z);

} // namespace props::flash
