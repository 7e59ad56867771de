/*
 * Turns plain property functions into routines that read T and P, and a composition where there is
 * one, check the state, evaluate once and store the value with its derivatives. The check comes
 * before the property function, and its failure leaves the outputs unset. The free-water form
 * supplies its own one-component set and composition in place of the call's.
 */
#include "phase_adapters.h"

#include "props/routine_support/failure.h"

#include <string_view>

namespace wyl {

void check_state(const props::ComponentSet& set, double t, double p, std::span<const double> x) {
    // An empty message means that the state can be evaluated.
    if (const std::string e = props::state_error(set, t, p, x); !e.empty())
        throw routine::Failure(e);
}

routine::Routine phase_scalar(ScalarFn fn) {
    return {{{kScalar, kScalar, kVector}, {0}}, [fn](routine::Call& c) {
                const props::ComponentSet set = c.components();
                const double t = c.real(0), p = c.real(1);
                const std::vector<double> x = c.composition(2, set);
                check_state(set, t, p, x);
                const props::ScalarProperty v = fn(set, t, p, x);
                c.set(0, 0, v.value);
                c.derivative(0, 0, 0, 0, v.dt);
                c.derivative(0, 0, 1, 0, v.dp);
                // The indices are output, its element, input, its element: this is the derivative
                // of the value by mole fraction j of input 2.
                for (std::size_t j = 0; j < x.size(); ++j) c.derivative(0, 0, 2, j, v.dx[j]);
            }};
}

routine::Routine phase_vector(VectorFn fn) {
    return {{{kScalar, kScalar, kVector}, {1}}, [fn](routine::Call& c) {
                const props::ComponentSet set = c.components();
                const double t = c.real(0), p = c.real(1);
                const std::vector<double> x = c.composition(2, set);
                check_state(set, t, p, x);
                const props::VectorProperty v = fn(set, t, p, x);
                const std::size_t n = x.size();
                c.set(0, v.value);
                for (std::size_t i = 0; i < n; ++i) {
                    c.derivative(0, i, 0, 0, v.dt[i]);
                    c.derivative(0, i, 1, 0, v.dp[i]);
                    // A function may return no composition derivatives; those by T and P are still
                    // stored.
                    if (v.dx.empty()) continue;
                    // dx holds one row per component's value: with n = 3, the derivative of value
                    // 1 by fraction 2 is at 1 * 3 + 2 = 5.
                    for (std::size_t j = 0; j < n; ++j) c.derivative(0, i, 2, j, v.dx[i * n + j]);
                }
            }};
}

routine::Routine free_water_scalar(ScalarFn liquid_fn) {
    return {{{kScalar, kScalar}, {0}}, [liquid_fn](routine::Call& c) {
                static const std::string_view kWater[] = {"WATER"};
                const props::ComponentSet water = props::ComponentSet::resolve(kWater).value();
                const double t = c.real(0), p = c.real(1);
                const std::vector<double> x{1.0};
                check_state(water, t, p, x);
                const props::ScalarProperty v = liquid_fn(water, t, p, x);
                c.set(0, 0, v.value);
                c.derivative(0, 0, 0, 0, v.dt);
                c.derivative(0, 0, 1, 0, v.dp);
            }};
}

} // namespace wyl
