#pragma once

#include <array>
#include <span>
#include <string_view>

namespace props {

// DIPPR equation 101: ln(Psat/Pa) = c1 + c2/T + c3 ln T + c4 T^c5, T in K, fitted on
// [tmin, tmax] (tmax is the critical temperature, tmin the triple point).
struct VapourPressureCorrelation {
    double c1, c2, c3, c4, c5;
    double tmin, tmax;
};

// Ideal-gas heat capacity Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4, T in K, valid on
// [tmin, tmax].
struct HeatCapacityCorrelation {
    std::array<double, 5> a;
    double tmin, tmax;
};

// A species that stays condensed (a polymer counted per mole of its repeat unit, or a segment), by
// the group contributions of its repeat unit: heat capacities at 298.15 K of the glassy and of
// the rubbery (liquid) state, van der Waals volume, glass transition, and the enthalpy of the
// condensed species at 298.15 K on the elements.
struct CondensedData {
    double cp_glass;  // kJ/kmol/K
    double cp_rubber; // kJ/kmol/K
    double vw;        // m3/kmol
    double tg;        // K
    double h298;      // GJ/kmol
};

struct ComponentData {
    std::string_view name;                   // the name a component list uses, upper case
    std::array<std::string_view, 3> aliases; // other accepted names; empty slots unused
    double mw;                               // kg/kmol
    double tc;                               // K
    double pc;                               // bar
    double vc;                               // m3/kmol
    double omega;                            // acentric factor
    double tb;                               // normal boiling point, K
    double hvap_tb;                          // heat of vaporisation at tb, GJ/kmol
    VapourPressureCorrelation psat;
    HeatCapacityCorrelation cp;
    double liquid_density;   // saturated liquid, kg/m3, at liquid_density_t
    double liquid_density_t; // K
    double hf;               // ideal-gas enthalpy of formation at 298.15 K, GJ/kmol
    double gf;               // ideal-gas Gibbs energy of formation at 298.15 K and 1 bar, GJ/kmol
    const CondensedData* condensed = nullptr; // a non-volatile species; null for the others
};

// The components with their published data.
std::span<const ComponentData> component_table();
// Species known by formula only: their molecular weight, every other property not a number.
std::span<const ComponentData> formula_only_table();

// A polymer segment (repeat unit) and its molecular weight, kg/kmol.
struct SegmentData {
    std::string_view name;
    double mw;
};
std::span<const SegmentData> segment_table();

} // namespace props
