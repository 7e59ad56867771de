#pragma once

#include "props/component_data.h"

namespace props {

// A function of temperature (K) with its first derivatives, as far as the callers need them.
struct Taylor {
    double value = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0;
};

// ln(Psat/bar), to the third derivative. A condensed species has no vapour pressure. Outside the
// correlation's range ln Psat continues linearly in 1/T from the end of the range (constant heat of
// vaporisation), so that supercritical components keep a finite, smooth vapour pressure.
Taylor ln_vapour_pressure(const ComponentData& c, double tk);

// Heat of vaporisation (GJ/kmol) from Clausius-Clapeyron on ln Psat, for an ideal-gas vapour and
// a liquid of negligible volume: exactly the vapour-liquid enthalpy difference of this package.
// To the second derivative.
Taylor heat_of_vaporisation(const ComponentData& c, double tk);

// Ideal-gas enthalpy (GJ/kmol) on the elements at 298.15 K: hf plus the integral of Cp. Outside
// the heat-capacity range Cp is held at its value at the nearer end. A condensed species never
// enters the vapour: this and the entropy are those of its condensed state (h298 plus the
// integral of its group-contribution Cp; entropy counted from 298.15 K), and its heat of
// vaporisation is zero, so that the liquid model takes them as they are.
Taylor ideal_gas_enthalpy(const ComponentData& c, double tk);

// Ideal-gas entropy at 1 bar (kJ/kmol/K) on the elements: (hf - gf)/298.15 K plus the integral
// of Cp/T, so that H - T S at 298.15 K and 1 bar is gf.
Taylor ideal_gas_entropy(const ComponentData& c, double tk);

// Saturated liquid molar volume (m3/kmol): C.F. Spencer, R.P. Danner's form of the Rackett
// equation as given by L.C. Yamada and R.D. Gunn, J. Chem. Eng. Data 18 (1973) 234, scaled from
// the tabulated density, with Z_RA = 0.29056 - 0.08775 omega. Above Tr = 0.99 the volume is held.
// A condensed species: its group-contribution volume.
Taylor liquid_volume(const ComponentData& c, double tk);

// The standard liquid temperature, 60 degF (15.56 degC), in K.
inline constexpr double kStandardLiquidT = 288.706;

// Standard liquid molar volume (m3/kmol): the liquid volume at the standard liquid temperature;
// not a number for a component without liquid data.
double standard_liquid_volume(const ComponentData& c);

} // namespace props
