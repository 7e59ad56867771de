/*
 * Checks the derivatives that the property routines return with their values against central
 * differences of those same values. Two tables bring the scalar and the vector routines to one
 * common signature each, so that a single loop can take every routine through every state. Each
 * test resolves the component names, evaluates the routine once for its analytic derivatives, then
 * again with temperature, pressure and each mole fraction moved up and down. Agreement shows that
 * value and derivative belong together, not that the value itself is right.
 */
#include "props/phase_properties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

namespace props {
namespace {

// One state: t is in degrees Celsius, and x holds one fraction for each name, in the same order.
struct Case {
    std::vector<std::string_view> names;
    double t, p;
    std::vector<double> x;
};

// Each composition sums to one and serves as liquid and as vapour alike, whichever phase would be
// stable there. The names include aliases such as N2 and H2O, which resolve to table entries.
const Case kCases[] = {
    {{"WATER", "N-HEXANE", "ETHANOL"}, 60.0, 2.0, {0.5, 0.3, 0.2}},
    {{"METHANE", "PROPANE", "N-PENTANE", "BENZENE"}, -20.0, 30.0, {0.1, 0.3, 0.4, 0.2}},
    {{"WATER", "CARBON-DIOXIDE", "TOLUENE", "NITROGEN", "HYDROGEN"},
     150.0,
     10.0,
     {0.7, 0.05, 0.2, 0.03, 0.02}},
    {{"N2", "O2", "H2O"}, 400.0, 1.0, {0.7, 0.2, 0.1}},
    {{"STYRENE", "PS"}, 40.0, 1.2, {0.6, 0.4}},
    {{"STYRENE", "STY", "BD"}, 140.0, 3.0, {0.5, 0.3, 0.2}},
};

using ScalarFn =
    std::function<ScalarProperty(const ComponentSet&, double, double, std::span<const double>)>;

struct Named {
    // Used only to label a failure.
    const char* name;
    ScalarFn fn;
};

const Named kScalars[] = {
    {"vapour enthalpy", vapour_enthalpy},
    {"liquid enthalpy", liquid_enthalpy},
    {"vapour entropy", vapour_entropy},
    {"liquid entropy", liquid_entropy},
    {"vapour molar density", vapour_molar_density},
    {"liquid molar density", liquid_molar_density},
    {"liquid mass density",
     [](const ComponentSet& s, double t, double p, std::span<const double> x) {
         // The composition enters twice, through the molar density and through the molecular
         // weight, so the dx check covers both terms of the product's derivative.
         return mass_density(s, liquid_molar_density(s, t, p, x), x);
     }},
    {"vapour mass density",
     [](const ComponentSet& s, double t, double p, std::span<const double> x) {
         return mass_density(s, vapour_molar_density(s, t, p, x), x);
     }},
};

void expect_close(double analytic, double numeric, const std::string& what) {
    // The relative part scales with both magnitudes and the 1e-9 floor takes over near zero. For 2
    // against 2.000001 the limit is about 4e-6 and the pair passes; for two zeros it is 1e-9.
    EXPECT_NEAR(analytic, numeric, 1e-6 * (std::abs(numeric) + std::abs(analytic)) + 1e-9) << what;
}

TEST(Derivatives, ScalarPropertiesMatchCentralDifferences) {
    for (const Case& c : kCases) {
        const ComponentSet set = ComponentSet::resolve(c.names).value();
        for (const Named& f : kScalars) {
            const ScalarProperty a = f.fn(set, c.t, c.p, c.x);
            // The pressure step scales with the pressure, 3e-5 at 30, while the temperature step
            // is absolute because t may be negative or near zero. The fraction step is far below
            // the smallest fraction used, 0.02, so no fraction turns negative.
            const double ht = 1e-4, hp = 1e-6 * c.p, hx = 1e-6;
            expect_close(
                a.dt,
                (f.fn(set, c.t + ht, c.p, c.x).value - f.fn(set, c.t - ht, c.p, c.x).value) /
                    (2 * ht),
                std::string(f.name) + " dT");
            expect_close(
                a.dp,
                (f.fn(set, c.t, c.p + hp, c.x).value - f.fn(set, c.t, c.p - hp, c.x).value) /
                    (2 * hp),
                std::string(f.name) + " dP");
            for (std::size_t j = 0; j < set.size(); ++j) {
                // Fresh copies for each j, so that one fraction at a time is moved. The others are
                // not rescaled: the sum becomes 1 ± 1e-6, and dx is thus the derivative with all
                // other entries held fixed.
                std::vector<double> up = c.x, dn = c.x;
                up[j] += hx;
                dn[j] -= hx;
                expect_close(a.dx[j],
                             (f.fn(set, c.t, c.p, up).value - f.fn(set, c.t, c.p, dn).value) /
                                 (2 * hx),
                             std::string(f.name) + " dx" + std::to_string(j));
            }
        }
    }
}

using VectorFn =
    std::function<VectorProperty(const ComponentSet&, double, double, std::span<const double>)>;

struct NamedVector {
    const char* name;
    VectorFn fn;
};

// The lambdas drop the arguments a routine does not take. The entries passed through exponential
// also test that the derivatives are carried through the exponential and not just copied from the
// logarithm.
const NamedVector kVectors[] = {
    {"ln gamma", [](const ComponentSet& s, double t, double,
                    std::span<const double> x) { return ln_activity_coefficients(s, t, x); }},
    {"ln K", [](const ComponentSet& s, double t, double p,
                std::span<const double> x) { return ln_k_values(s, t, p, x); }},
    {"K", [](const ComponentSet& s, double t, double p,
             std::span<const double> x) { return exponential(ln_k_values(s, t, p, x)); }},
    {"liquid ln phi", liquid_ln_fugacity_coefficients},
    {"vapour ln phi", vapour_ln_fugacity_coefficients},
    {"gamma",
     [](const ComponentSet& s, double t, double, std::span<const double> x) {
         return exponential(ln_activity_coefficients(s, t, x));
     }},
    {"Psat", [](const ComponentSet& s, double t, double,
                std::span<const double>) { return exponential(ln_vapour_pressures(s, t)); }},
    {"ideal-gas G", [](const ComponentSet& s, double t, double,
                       std::span<const double>) { return ideal_gas_gibbs_energies(s, t); }},
};

TEST(Derivatives, VectorPropertiesMatchCentralDifferences) {
    for (const Case& c : kCases) {
        const ComponentSet set = ComponentSet::resolve(c.names).value();
        const std::size_t n = set.size();
        for (const NamedVector& f : kVectors) {
            const VectorProperty a = f.fn(set, c.t, c.p, c.x);
            const double ht = 1e-4, hp = 1e-6 * c.p, hx = 1e-6;
            // Each evaluation returns the whole vector, so one pair per variable serves all
            // components in the loop below.
            const VectorProperty tu = f.fn(set, c.t + ht, c.p, c.x),
                                 td = f.fn(set, c.t - ht, c.p, c.x);
            const VectorProperty pu = f.fn(set, c.t, c.p + hp, c.x),
                                 pd = f.fn(set, c.t, c.p - hp, c.x);
            for (std::size_t i = 0; i < n; ++i) {
                const std::string what = std::string(f.name) + "[" + std::to_string(i) + "]";
                expect_close(a.dt[i], (tu.value[i] - td.value[i]) / (2 * ht), what + " dT");
                // For a property that ignores pressure the two values are identical and the
                // difference is exactly zero, so dp must still hold an entry for each component
                // and be practically zero.
                expect_close(a.dp[i], (pu.value[i] - pd.value[i]) / (2 * hp), what + " dP");
            }
            // A property without composition derivatives leaves dx empty, and indexing it below
            // would read out of range.
            if (a.dx.empty()) continue;
            for (std::size_t j = 0; j < n; ++j) {
                std::vector<double> up = c.x, dn = c.x;
                up[j] += hx;
                dn[j] -= hx;
                const VectorProperty xu = f.fn(set, c.t, c.p, up), xd = f.fn(set, c.t, c.p, dn);
                // dx is stored by rows, component i's property against fraction j. With n = 4, i =
                // 2 and j = 1 the entry is 2 * 4 + 1 = 9.
                for (std::size_t i = 0; i < n; ++i)
                    expect_close(a.dx[i * n + j], (xu.value[i] - xd.value[i]) / (2 * hx),
                                 std::string(f.name) + " d" + std::to_string(i) + "/dx" +
                                     std::to_string(j));
            }
        }
    }
}

} // namespace
} // namespace props
