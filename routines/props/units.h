#pragma once

// Units of the package's interface: temperatures in C, pressures in bar, molar enthalpies and
// Gibbs energies in GJ/kmol, entropies in kJ/kmol/K, molar densities in kmol/m3, mass densities in
// kg/m3, molecular weights in kg/kmol. Correlations work in kelvin.
namespace props {

inline constexpr double kKelvinOffset = 273.15;
inline constexpr double kGasConstantJ = 8314.462618;     // J/kmol/K
inline constexpr double kGasConstantKJ = 8.314462618;    // kJ/kmol/K
inline constexpr double kGasConstantGJ = 8.314462618e-6; // GJ/kmol/K
inline constexpr double kGJperKJ = 1.0e-6;
inline constexpr double kPascalPerBar = 1.0e5;
inline constexpr double kReferenceTemperature = 298.15; // K, formation data
inline constexpr double kReferencePressure = 1.0;       // bar, ideal-gas standard state

inline double to_kelvin(double t_celsius) {
    return t_celsius + kKelvinOffset;
}

} // namespace props
