/*
 * Evaluates the rigorous property routines at one temperature, pressure and set of compositions,
 * packs values and temperature slopes into a DataSet, and keeps such sets in a single static
 * store. A set is made by fit and handed to store, which returns its identifier; the local models
 * pass that identifier to data_set to read the fit. A failed fit throws before anything is stored.
 */
#include "local_data_set.h"

#include "props/liquid_partials.h"
#include "props/phase_properties.h"
#include "props/pure_component.h"
#include "props/routine_support/failure.h"
#include "props/units.h"

#include <cmath>
#include <map>
#include <string_view>

namespace rkpropmod {
namespace {

using props::ComponentSet;

void check(const ComponentSet& set, double t, double p, std::span<const double> x) {
    if (const std::string e = props::state_error(set, t, p, x); !e.empty())
        throw routine::Failure(e);
}

// ln v and its derivative by T (K) -> its slope in 1/T.
LnFit ln_fit(double value, double dt, double tk) {
    // By the chain rule d(ln v)/d(1/T) = -T^2 d(ln v)/dT, so a derivative of 0.03 per K at 400 K
    // gives a slope of -4800 K.
    return {value, -tk * tk * dt};
}

VapourFit fit_vapour(const ComponentSet& set, double t, double p, const std::vector<double>& y) {
    check(set, t, p, y);
    const double tk = props::to_kelvin(t);
    VapourFit v;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const props::Taylor h = props::ideal_gas_enthalpy(set[i], tk);
        v.h.push_back(h.value);
        v.cp.push_back(h.d1);
        // The pressure term moves the entropy from the reference pressure to P0, so vapour_entropy
        // has only to add the change from P0 to P.
        v.s.push_back(props::ideal_gas_entropy(set[i], tk).value -
                      props::kGasConstantKJ * std::log(p / props::kReferencePressure));
    }
    const double ideal = p * props::kPascalPerBar / (props::kGasConstantJ * tk);
    v.density_factor = props::vapour_molar_density(set, t, p, y).value / ideal;
    return v;
}

LiquidFit fit_liquid(const ComponentSet& set, double t, double p, const std::vector<double>& x) {
    check(set, t, p, x);
    const double tk = props::to_kelvin(t);
    const props::LiquidPartials part = props::liquid_partials(set, tk, x);
    const props::VectorProperty lnk = props::ln_k_values(set, t, p, x);
    const props::ScalarProperty rho =
        props::mass_density(set, props::liquid_molar_density(set, t, p, x), x);
    LiquidFit l{part.h, part.dh_dt, part.s, {}, rho.value, rho.dt};
    // Adding ln p stores ln(K P): K = 2 at 5 bar is kept as ln 10, and from_ln at 10 bar then
    // gives K = 1. The slope is unaffected, since p is constant in the temperature derivative.
    for (std::size_t i = 0; i < set.size(); ++i)
        l.k.push_back(ln_fit(lnk.value[i] + std::log(p), lnk.dt[i], tk));
    return l;
}

FreeWaterFit fit_free_water(double t, double p) {
    static const std::string_view kWater[] = {"WATER"};
    const ComponentSet water = ComponentSet::resolve(kWater).value();
    const std::vector<double> one{1.0};
    check(water, t, p, one);
    const double tk = props::to_kelvin(t);
    const props::ScalarProperty h = props::liquid_enthalpy(water, t, p, one);
    const props::ScalarProperty rho =
        props::mass_density(water, props::liquid_molar_density(water, t, p, one), one);
    const props::Taylor lp = props::ln_vapour_pressure(water[0], tk);
    return {h.value,   h.dt,   props::liquid_entropy(water, t, p, one).value,
            rho.value, rho.dt, ln_fit(lp.value, lp.d1, tk)};
}

struct Store {
    std::map<long long, DataSet> sets;
    std::map<const double*, long long> owners; // by workspace
};

Store& the_store() {
    static Store s;
    return s;
}

} // namespace

DataSet fit(const ComponentSet& set, const FitRequest& r) {
    DataSet d;
    for (std::size_t i = 0; i < set.size(); ++i) {
        d.names.emplace_back(set[i].name);
        d.mw.push_back(set[i].mw);
    }
    d.t0 = r.t;
    d.p0 = r.p;
    const double tk = props::to_kelvin(r.t);
    if (r.y) d.vapour = fit_vapour(set, r.t, r.p, *r.y);
    for (const std::vector<double>& x : r.x) d.liquids.push_back(fit_liquid(set, r.t, r.p, x));
    // At equilibrium x1 g1 = x2 g2, so ln(x2 / x1) is ln g1 - ln g2: coefficients of 4 and 2 give
    // a ratio of 2.
    if (r.x.size() == 2) {
        const props::VectorProperty g1 = props::ln_activity_coefficients(set, r.t, r.x[0]);
        const props::VectorProperty g2 = props::ln_activity_coefficients(set, r.t, r.x[1]);
        for (std::size_t i = 0; i < set.size(); ++i)
            d.liquid_liquid.push_back(ln_fit(g1.value[i] - g2.value[i], g1.dt[i] - g2.dt[i], tk));
    }
    if (r.free_water) {
        d.free_water = fit_free_water(r.t, r.p);
        if (!r.x.empty()) {
            if (!set.water()) throw routine::Failure("the component list has no WATER");
            const std::size_t w = *set.water();
            // Free water is pure and has an activity of 1, so x2_w / x1_w equals water's
            // coefficient in liquid 1 and no second term is subtracted.
            const props::VectorProperty g = props::ln_activity_coefficients(set, r.t, r.x[0]);
            d.liquid_water = ln_fit(g.value[w], g.dt[w], tk);
        }
    }
    return d;
}

double store(double* workspace, double preset, DataSet set) {
    Store& s = the_store();
    const auto owned = s.owners.find(workspace);
    const bool known = owned != s.owners.end();
    long long id = 0;
    // Both the address and the number in the workspace must agree for a refit in place. A cleared
    // workspace, or a copy at a new address, goes through the choice below.
    if (known && workspace[0] == static_cast<double>(owned->second)) {
        id = owned->second;
    } else {
        // Anything but a whole number from 1 to 1e15 is looked up as 0, which no set has because
        // identifiers start at 1; NaN and huge values thus never reach the integer conversion.
        const bool whole = preset >= 1.0 && preset <= 1e15 && preset == std::floor(preset);
        const auto held = s.sets.find(static_cast<long long>(whole ? preset : 0.0));
        // With sets 1 and 7 held, a new workspace gets 3 for preset 3, but 8 for preset 7 or 0.
        if (whole && (held == s.sets.end() || (known && owned->second == held->first)))
            id = static_cast<long long>(preset);
        else
            id = s.sets.empty() ? 1 : s.sets.rbegin()->first + 1;
        s.owners[workspace] = id;
        workspace[0] = static_cast<double>(id);
    }
    s.sets[id] = std::move(set);
    return static_cast<double>(id);
}

// The reference points into a map node, so adding other sets leaves it valid, while a refit under
// the same identifier replaces what it shows.
const DataSet& data_set(double id) {
    const Store& s = the_store();
    if (id == std::floor(id) && std::abs(id) <= 1e15)
        if (const auto it = s.sets.find(static_cast<long long>(id)); it != s.sets.end())
            return it->second;
    throw routine::Failure("no local data set has the identifier " + std::to_string(id));
}

std::size_t component(const DataSet& set, const std::string& name) {
    const props::ComponentData* c = props::find_component(name);
    for (std::size_t i = 0; i < set.names.size(); ++i)
        if (c != nullptr && set.names[i] == c->name) return i;
    throw routine::Failure("component \"" + name + "\" is not in the local data set");
}

} // namespace rkpropmod
