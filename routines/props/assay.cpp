#include "props/assay.h"

#include "props/pure_component.h"
#include "props/two_phase_flash.h"
#include "props/units.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace props {
namespace {

constexpr double kSixtyF = 288.705556;       // K
constexpr double kFifteenC = 288.15;         // K
constexpr double kHundredF = 37.777778;      // C
constexpr double kWaterDensity60F = 999.016; // kg/m3
constexpr double kAtmosphere = 1.01325;      // bar
constexpr double kRankinePerKelvin = 1.8;
// Each component boils over a logistic band of this width (K) about its boiling point, so that
// the distillation curve is smooth in the composition and the percentage, also where a
// component's fraction goes to zero.
constexpr double kBoilingBand = 2.0;
// The ends of the curve (initial and final boiling points) are read at these percentages.
constexpr double kFirstPercent = 0.5, kLastPercent = 99.5;

struct AssayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool finite(double v) {
    return std::isfinite(v);
}
bool finite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double e) { return std::isfinite(e); });
}

// The property, or why there is none: never a value that is not a number.
template <class T, class F> Result<T> guarded(F f) {
    try {
        T value = f();
        if (!finite(value)) return Result<T>::failure("the property is not a number");
        return value;
    } catch (const AssayError& e) {
        return Result<T>::failure(e.what());
    }
}

std::vector<double> normalised(std::span<const double> z) {
    double total = 0.0;
    for (const double zi : z) {
        if (!std::isfinite(zi) || zi < 0.0)
            throw AssayError("the composition has a negative or invalid fraction");
        total += zi;
    }
    if (!(total > 0.0)) throw AssayError("the composition is empty (its fractions sum to 0)");
    std::vector<double> x(z.begin(), z.end());
    for (double& xi : x) xi /= total;
    return x;
}

// The component's saturated liquid volume at tk; refused, naming it, where the package has none.
double volume_of(const ComponentData& c, double tk) {
    const double v = liquid_volume(c, tk).value;
    if (!std::isfinite(v))
        throw AssayError(std::string(c.name) + " has no liquid volume in the package");
    return v;
}

// Liquid volume fraction of each component, an ideal mixture of saturated liquids at tk.
std::vector<double> volume_fractions(const ComponentSet& set, std::span<const double> x,
                                     double tk) {
    std::vector<double> v(x.size());
    double total = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) total += v[i] = x[i] * volume_of(set[i], tk);
    for (double& vi : v) vi /= total;
    return v;
}

double mass_density(const ComponentSet& set, std::span<const double> x, double tk) {
    double mass = 0.0, volume = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mass += x[i] * set[i].mw;
        volume += x[i] * volume_of(set[i], tk);
    }
    return mass / volume;
}

// Temperature (K) at which the component's vapour pressure is p (bar), by Newton's method on
// ln Psat, which is close to linear in 1/T.
double boiling_temperature(const ComponentData& c, double p) {
    if (!(p > 0.0)) throw AssayError("the pressure must be positive");
    const double target = std::log(p);
    double inv = 1.0 / c.tb;
    for (int k = 0; k < 100; ++k) {
        const Taylor f = ln_vapour_pressure(c, 1.0 / inv);
        const double step = (f.value - target) / (-f.d1 / (inv * inv));
        inv -= step;
        if (!(inv > 0.0)) throw AssayError(std::string(c.name) + " does not boil at that pressure");
        if (std::abs(step) < 1e-13 * inv) return 1.0 / inv;
    }
    throw AssayError("no boiling temperature found for " + std::string(c.name));
}

// True-boiling-point temperature (K) at pressure p and liquid volume percentage distilled: the
// temperature at which the boiled volume fraction sum v_i / (1 + exp(-(T - Tb_i(p)) / band))
// reaches the percentage, solved by bisection on a bracket wide enough to hold it.
double tbp_temperature(const ComponentSet& set, std::span<const double> x, double p,
                       double percent) {
    if (!std::isfinite(percent) || percent < 0.0 || percent > 100.0)
        throw AssayError("the percentage distilled must lie between 0 and 100");
    const double target = std::clamp(percent, kFirstPercent, kLastPercent) / 100.0;
    const std::vector<double> v = volume_fractions(set, x, kSixtyF);
    std::vector<double> tb(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) tb[i] = boiling_temperature(set[i], p);
    auto boiled = [&](double t) {
        double f = 0.0;
        for (std::size_t i = 0; i < v.size(); ++i)
            f += v[i] / (1.0 + std::exp(-(t - tb[i]) / kBoilingBand));
        return f;
    };
    const double margin = 10.0 * kBoilingBand;
    double lo = *std::min_element(tb.begin(), tb.end()) - margin;
    double hi = *std::max_element(tb.begin(), tb.end()) + margin;
    for (int k = 0; k < 200 && hi - lo > 1e-10; ++k) {
        const double mid = 0.5 * (lo + hi);
        (boiled(mid) < target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// TBP = a D86^b, temperatures in R, with the coefficients Riazi and Daubert fitted at 50 %
// distilled (M.R. Riazi, T.E. Daubert, Ind. Eng. Chem. Process Des. Dev. 25 (1986) 1009). Applied
// at every percentage, so that the D86 curve rises wherever the TBP curve does; their coefficients
// per percentage would make it fall at the front of a curve as flat as a few pure components give.
double d86_from_tbp(double tbp_k) {
    constexpr double a = 0.9013, b = 1.0176;
    return std::pow(tbp_k * kRankinePerKelvin / a, 1.0 / b) / kRankinePerKelvin;
}

double d86(const ComponentSet& set, std::span<const double> x, double percent) {
    return d86_from_tbp(tbp_temperature(set, x, kAtmosphere, percent));
}

double sg(const ComponentSet& set, std::span<const double> x) {
    return mass_density(set, x, kSixtyF) / kWaterDensity60F;
}

} // namespace

Result<double> specific_gravity(const ComponentSet& set, std::span<const double> z) {
    return guarded<double>([&] { return sg(set, normalised(z)); });
}

// K = MeABP^(1/3) / SG, MeABP in R the mean of the molar and the cubic average boiling points
// (K.M. Watson, E.F. Nelson, G.B. Murphy, Ind. Eng. Chem. 27 (1935) 1460; averages as in the API
// Technical Data Book, procedure 2B1.1).
Result<double> watson_k(const ComponentSet& set, std::span<const double> z) {
    return guarded<double>([&] {
        const std::vector<double> x = normalised(z), v = volume_fractions(set, x, kSixtyF);
        double molar = 0.0, cubic = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!std::isfinite(set[i].tb))
                throw AssayError(std::string(set[i].name) + " has no normal boiling point");
            molar += x[i] * set[i].tb;
            cubic += v[i] * std::cbrt(set[i].tb);
        }
        const double meabp = 0.5 * (molar + cubic * cubic * cubic) * kRankinePerKelvin;
        return std::cbrt(meabp) / sg(set, x);
    });
}

// The two-variable calculated cetane index of ASTM D976: CI = 454.74 - 1641.416 D + 774.74 D^2
// - 0.554 B + 97.803 (log10 B)^2, D the density at 15 C in g/mL, B the D86 50 % temperature in C.
Result<double> cetane_index(const ComponentSet& set, std::span<const double> z) {
    return guarded<double>([&] {
        const std::vector<double> x = normalised(z);
        const double d = mass_density(set, x, kFifteenC) / 1000.0;
        const double b = d86(set, x, 50.0) - kKelvinOffset;
        if (!(b > 0.0)) throw AssayError("the mid-boiling point is below 0 C: no cetane index");
        const double lb = std::log10(b);
        return 454.74 - 1641.416 * d + 774.74 * d * d - 0.554 * b + 97.803 * lb * lb;
    });
}

// The true vapour pressure at 100 F, the bubble pressure of the liquid, stands for the Reid
// vapour pressure (the test's vapour-to-liquid volume ratio of 4 is neglected).
Result<double> reid_vapour_pressure(const ComponentSet& set, std::span<const double> z) {
    return guarded<double>([&] {
        const auto bubble = flash_tv(set, kHundredF, 0.0, normalised(z));
        if (!bubble) throw AssayError(bubble.message());
        return bubble->p;
    });
}

// The TBP curve at 1 atm converted to D86 by Riazi and Daubert.
Result<double> d86_temperature(const ComponentSet& set, std::span<const double> z, double percent) {
    return guarded<double>([&] { return d86(set, normalised(z), percent) - kKelvinOffset; });
}

// At the reduced pressures of the test, the D1160 temperature is the TBP at the same pressure
// (API Technical Data Book, procedure 3A3.1, equates them from 10 % distilled on).
Result<double> d1160_temperature(const ComponentSet& set, std::span<const double> z, double p,
                                 double percent) {
    return guarded<double>(
        [&] { return tbp_temperature(set, normalised(z), p, percent) - kKelvinOffset; });
}

Result<std::vector<double>> liquid_volume_fractions(const ComponentSet& set,
                                                    std::span<const double> z, double t) {
    return guarded<std::vector<double>>([&] {
        if (!(to_kelvin(t) > 0.0)) throw AssayError("the temperature is below absolute zero");
        return volume_fractions(set, normalised(z), to_kelvin(t));
    });
}

} // namespace props
