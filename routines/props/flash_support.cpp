/*
 * Provides the input checks and numerical steps that flash searches share. The checks return an
 * empty string when the input passes and a message otherwise. The liquid iteration works in
 * logarithms: converge_liquid takes ln K at the current x, ln_liquid_weights turns it into an
 * unnormalised ln x, and ln_sum_exp gives the total to normalise by. vf_residual applies the same
 * weights to measure how far a state is from the wanted vapour fraction.
 */
#include "props/flash_support.h"

#include "props/phase_properties.h"
#include "props/pure_component.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace props::flash {

std::string fraction_error(double fraction, const char* what) {
    if (std::isfinite(fraction) && fraction >= 0.0 && fraction <= 1.0) return {};
    return std::string(what) + " " + std::to_string(fraction) + " is not between 0 and 1";
}

// The sum of z must not be zero, or the fractions come out as infinities or NaN.
std::vector<double> normalised(std::span<const double> z) {
    const double s = std::accumulate(z.begin(), z.end(), 0.0);
    std::vector<double> out(z.begin(), z.end());
    for (double& v : out) v /= s;
    return out;
}

std::string vapour_fraction_error(const ComponentSet& set, double vf, std::span<const double> z) {
    if (std::string e = fraction_error(vf, "vapour fraction"); !e.empty()) return e;
    double total = 0.0, share = 0.0;
    std::string condensed;
    int count = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        total += z[i];
        if (!set[i].condensed) {
            share += z[i];
        } else if (z[i] > 0.0) {
            condensed += (condensed.empty() ? "" : ", ") + std::string(set[i].name);
            ++count;
        }
    }
    // z may be unnormalised amounts, hence the division. With 3 of a polymer and 7 of volatile
    // species the share is 0.7: vf = 0.6 passes and 0.8 is refused. Without a condensed species in
    // the feed, even vf = 1 passes.
    share /= total;
    if (condensed.empty() || vf < share) return {};
    char text[160];
    std::snprintf(text, sizeof text,
                  "vapour fraction %.6g is not below %.6g, the share of the feed with a vapour "
                  "pressure: ",
                  vf, share);
    return text + condensed + (count == 1 ? " has" : " have") + " no vapour pressure";
}

double start_temperature(const ComponentSet& set, std::span<const double> z,
                         std::optional<double> guess) {
    if (guess && std::isfinite(*guess)) return *guess;
    double t = 0.0, share = 0.0;
    for (std::size_t i = 0; i < set.size(); ++i) {
        // Skipping the component in both sums keeps a NaN boiling point out of the mean. Equal
        // amounts boiling at 350 K and 400 K give 375 K, returned in C.
        if (!std::isfinite(set[i].tb)) continue;
        t += z[i] * set[i].tb;
        share += z[i];
    }
    return share > 0.0 ? t / share - kKelvinOffset : 25.0;
}

std::string input_error(const ComponentSet& set, double t, double p, std::span<const double> z) {
    if (std::string e = state_error(set, t, p, z); !e.empty()) return e;
    constexpr double kAt = 298.15; // K; each correlation gives a number wherever it has data
    std::string missing;
    // Components with zero z are checked too, since their properties still enter the calculation.
    for (std::size_t i = 0; i < set.size(); ++i) {
        const ComponentData& c = set[i];
        std::vector<const char*> lacks;
        if (!std::isfinite(ln_vapour_pressure(c, kAt).value)) lacks.push_back("vapour pressure");
        if (!std::isfinite(ideal_gas_enthalpy(c, kAt).value)) lacks.push_back("enthalpy");
        if (!std::isfinite(liquid_volume(c, kAt).value)) lacks.push_back("liquid volume");
        if (lacks.empty()) continue;
        missing += (missing.empty() ? "" : "; ") + std::string(c.name) + " has no ";
        // Joins the list as prose: three entries read "vapour pressure, enthalpy or liquid
        // volume", two are joined by " or " alone.
        for (std::size_t k = 0; k < lacks.size(); ++k)
            missing += std::string(k == 0 ? "" : k + 1 < lacks.size() ? ", " : " or ") + lacks[k];
    }
    if (missing.empty()) return {};
    return missing + " in the package, which the flash needs for each component";
}

std::string not_finite_error(double t, double p, std::initializer_list<double> values,
                             std::initializer_list<std::span<const double>> vectors) {
    const auto finite = [](double v) { return std::isfinite(v); };
    bool all = std::all_of(values.begin(), values.end(), finite);
    for (std::span<const double> v : vectors) all = all && std::all_of(v.begin(), v.end(), finite);
    if (all) return {};
    char text[128];
    std::snprintf(text, sizeof text,
                  "the flash reached a state that is not a number at %.6g C and %.6g bar", t, p);
    return text;
}

void ln_liquid_weights(std::span<const double> z, double vf, std::span<const double> lnk,
                       std::span<double> w) {
    for (std::size_t i = 0; i < z.size(); ++i) {
        double ln_den = 0.0;
        // At vf = 1 the denominator is K itself; taking ln K directly avoids the logarithm of an
        // underflowed exp.
        if (vf == 1.0)
            ln_den = lnk[i];
        else if (lnk[i] > 0.0)
            ln_den = lnk[i] + std::log(vf + (1.0 - vf) * std::exp(-lnk[i]));
        else
            ln_den = std::log((1.0 - vf) + vf * std::exp(lnk[i]));
        w[i] = std::log(z[i]) - ln_den;
    }
}

// Shifting by the largest entry keeps each exp at or below 1: two entries of 1000 give 1000 + ln
// 2. w must not be empty.
double ln_sum_exp(std::span<const double> w) {
    const double top = *std::max_element(w.begin(), w.end());
    // With every weight at minus infinity the shift would be NaN; the sum is zero and its
    // logarithm is returned as it is.
    if (!std::isfinite(top)) return top;
    double sum = 0.0;
    for (double v : w) sum += std::exp(v - top);
    return top + std::log(sum);
}

// x must hold a starting composition of set.size() elements. On failure lnk keeps values from the
// last pass, which do not belong to the reset x.
bool converge_liquid(const ComponentSet& set, double t, double p, std::span<const double> z,
                     double vf, std::vector<double>& x, std::vector<double>& lnk) {
    const std::size_t n = set.size();
    lnk.resize(n);
    std::vector<double> w(n);
    for (int iter = 0; iter < kMaxIterations; ++iter) {
        ln_k_values(set, t, p, x, lnk);
        ln_liquid_weights(z, vf, lnk, w);
        const double ln_total = ln_sum_exp(w);
        double change = 0.0;
        bool finite = std::isfinite(ln_total);
        for (std::size_t i = 0; i < n; ++i) {
            const double next = std::exp(w[i] - ln_total);
            finite = finite && std::isfinite(next);
            change = std::max(change, std::abs(next - x[i]));
            x[i] = next;
        }
        // Tested before the change, because std::max drops a NaN step and the loop could otherwise
        // take it for convergence.
        if (!finite) break;
        if (change <= kTolerance * 1e-2) {
            // x has moved since lnk was computed, so ln K is taken again to match the x returned.
            ln_k_values(set, t, p, x, lnk);
            return true;
        }
    }
    x.assign(z.begin(), z.end());
    return false;
}

// The weights satisfy (1 - vf) sum x + vf sum y = sum z, so when the two sums are equal both equal
// sum z, and neither needs normalising first.
double vf_residual(std::span<const double> z, double vf, std::span<const double> lnk) {
    std::vector<double> w(z.size()), wy(z.size());
    ln_liquid_weights(z, vf, lnk, w);
    for (std::size_t i = 0; i < z.size(); ++i) wy[i] = w[i] + lnk[i];
    return ln_sum_exp(wy) - ln_sum_exp(w);
}

// Above the critical pressure of every volatile component of the feed the mixture has no two
// phases, though the vapour pressures, continued past their critical points, would still give
// it a bubble and a dew point: why at p there is no vapour fraction vf, or "".
std::string above_critical(const ComponentSet& set, double p, double vf,
                           std::span<const double> z) {
    std::string critical;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (!(z[i] > 0.0) || set[i].condensed) continue;
        // One volatile component with its critical pressure at or above p is enough to raise no
        // objection, and so is one whose critical pressure is NaN.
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

} // namespace props::flash
