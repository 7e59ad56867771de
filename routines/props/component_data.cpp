#include "props/component_data.h"

#include <initializer_list>
#include <limits>

namespace props {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Sources, one per column group:
// - mw, tc, pc, vc, omega, tb, hvap_tb, hf, gf and the ideal-gas heat capacity: B.E. Poling,
//   J.M. Prausnitz, J.P. O'Connell, "The Properties of Gases and Liquids", 5th ed., McGraw-Hill
//   2001, Appendix A (sections A and C). Energies converted from kJ/mol to GJ/kmol.
// - vapour pressure: DIPPR equation 101 coefficients from Perry's Chemical Engineers' Handbook,
//   7th ed., McGraw-Hill 1997, section 2, table of vapor pressures of inorganic and organic
//   liquids; stated accuracy within 1 % over the fitted range for these components.
// - liquid density: saturated liquid at the stated temperature (25 C, or the normal boiling point
//   for the light gases, the triple point for carbon dioxide), rounded, from Perry's 7th ed.,
//   section 2, table of densities of inorganic and organic liquids.
// Carbon dioxide sublimes at 1.01325 bar: tb is its sublimation point and it has no hvap_tb.
// Styrene's ideal-gas heat capacity is K.G. Joback's group estimate (Joback and Reid, Chem. Eng.
// Comm. 57 (1987) 233; 3 % below the measured value at 25 C), its vapour pressure the DIPPR 101
// fit of Perry's 7th ed., its liquid density at 25 C from the same tables.
constexpr ComponentData kComponents[] = {
    // clang-format off
    {"WATER", {"H2O"}, 18.015, 647.14, 220.64, 0.05595, 0.344, 373.15, 40.66e-3,
     {73.649, -7258.2, -7.3037, 4.1653e-6, 2, 273.16, 647.1},
     {{4.395, -4.186e-3, 1.405e-5, -1.564e-8, 0.632e-11}, 50, 1000},
     997.0, 298.15, -241.81e-3, -228.42e-3},
    {"NITROGEN", {"N2"}, 28.014, 126.20, 33.98, 0.09010, 0.037, 77.35, 5.58e-3,
     {58.282, -1084.1, -8.3144, 0.044127, 1, 63.15, 126.2},
     {{3.539, -0.261e-3, 0.007e-5, 0.157e-8, -0.099e-11}, 50, 1000},
     806.1, 77.35, 0.0, 0.0},
    {"OXYGEN", {"O2"}, 31.999, 154.58, 50.43, 0.07337, 0.022, 90.17, 6.82e-3,
     {51.245, -1200.2, -6.4361, 0.028405, 1, 54.36, 154.58},
     {{3.630, -1.794e-3, 0.658e-5, -0.601e-8, 0.179e-11}, 50, 1000},
     1141.2, 90.17, 0.0, 0.0},
    {"HYDROGEN", {"H2"}, 2.016, 33.19, 13.13, 0.06414, -0.216, 20.39, 0.90e-3,
     {12.69, -94.896, 1.1125, 3.2915e-4, 2, 13.95, 33.19},
     {{2.883, 3.681e-3, -0.772e-5, 0.692e-8, -0.213e-11}, 50, 1000},
     70.85, 20.39, 0.0, 0.0},
    {"CARBON-DIOXIDE", {"CO2"}, 44.010, 304.12, 73.74, 0.09407, 0.225, 194.67, kNoValue,
     {140.54, -4735.0, -21.268, 0.040909, 1, 216.58, 304.21},
     {{3.259, 1.356e-3, 1.502e-5, -2.374e-8, 1.056e-11}, 50, 1000},
     1178.5, 216.58, -393.51e-3, -394.38e-3},
    {"METHANE", {"CH4", "C1"}, 16.043, 190.56, 45.99, 0.09860, 0.011, 111.66, 8.19e-3,
     {39.205, -1324.4, -3.4366, 3.1019e-5, 2, 90.69, 190.56},
     {{4.568, -8.975e-3, 3.631e-5, -3.407e-8, 1.091e-11}, 50, 1000},
     422.4, 111.66, -74.52e-3, -50.45e-3},
    {"ETHANE", {"C2H6", "C2"}, 30.070, 305.32, 48.72, 0.14550, 0.099, 184.55, 14.70e-3,
     {51.857, -2598.7, -5.1283, 1.4913e-5, 2, 90.35, 305.32},
     {{4.178, -4.427e-3, 5.660e-5, -6.651e-8, 2.487e-11}, 50, 1000},
     544.0, 184.55, -83.82e-3, -31.86e-3},
    {"PROPANE", {"C3H8", "C3"}, 44.097, 369.83, 42.48, 0.20000, 0.152, 231.02, 19.04e-3,
     {59.078, -3492.6, -6.0669, 1.0919e-5, 2, 85.47, 369.83},
     {{3.847, 5.131e-3, 6.011e-5, -7.893e-8, 3.079e-11}, 50, 1000},
     581.0, 231.02, -104.68e-3, -24.29e-3},
    {"N-BUTANE", {"BUTANE", "NC4", "C4H10"}, 58.123, 425.12, 37.96, 0.25500, 0.200, 272.66,
     22.44e-3,
     {66.343, -4363.2, -7.046, 9.4509e-6, 2, 134.86, 425.12},
     {{5.547, 5.536e-3, 8.057e-5, -10.571e-8, 4.134e-11}, 200, 1000},
     601.4, 272.66, -125.79e-3, -16.57e-3},
    {"N-PENTANE", {"PENTANE", "NC5", "C5H12"}, 72.150, 469.70, 33.70, 0.31300, 0.252, 309.22,
     25.79e-3,
     {78.741, -5420.3, -8.8253, 9.6171e-6, 2, 143.42, 469.7},
     {{7.554, -0.368e-3, 11.846e-5, -14.939e-8, 5.753e-11}, 200, 1000},
     621.4, 298.15, -146.76e-3, -8.65e-3},
    {"N-HEXANE", {"HEXANE", "NC6", "C6H14"}, 86.177, 507.60, 30.25, 0.36800, 0.300, 341.88,
     28.85e-3,
     {104.65, -6995.5, -12.702, 1.2381e-5, 2, 177.83, 507.6},
     {{8.831, -0.166e-3, 14.302e-5, -18.314e-8, 7.124e-11}, 200, 1000},
     654.8, 298.15, -166.92e-3, 0.15e-3},
    {"N-HEPTANE", {"HEPTANE", "NC7", "C7H16"}, 100.204, 540.20, 27.40, 0.42800, 0.350, 371.57,
     31.77e-3,
     {87.829, -6996.4, -9.8802, 7.2099e-6, 2, 182.57, 540.2},
     {{9.634, 4.156e-3, 15.494e-5, -20.066e-8, 7.770e-11}, 200, 1000},
     679.5, 298.15, -187.78e-3, 8.00e-3},
    {"BENZENE", {"C6H6"}, 78.114, 562.05, 48.95, 0.25600, 0.210, 353.24, 30.72e-3,
     {83.107, -6486.2, -9.2194, 6.9844e-6, 2, 278.68, 562.05},
     {{3.551, -6.184e-3, 14.365e-5, -19.807e-8, 8.234e-11}, 50, 1000},
     873.6, 298.15, 82.88e-3, 129.75e-3},
    {"TOLUENE", {"C7H8"}, 92.141, 591.75, 41.08, 0.31600, 0.264, 383.79, 33.18e-3,
     {76.945, -6729.8, -8.179, 5.3017e-6, 2, 178.18, 591.75},
     {{3.866, 3.558e-3, 13.356e-5, -18.659e-8, 7.690e-11}, 50, 1000},
     862.3, 298.15, 50.17e-3, 122.29e-3},
    {"METHANOL", {"CH3OH", "CH4O"}, 32.042, 512.64, 80.97, 0.11800, 0.565, 337.69, 35.21e-3,
     {82.718, -6904.5, -8.8622, 7.4664e-6, 2, 175.47, 512.5},
     {{4.714, -6.986e-3, 4.211e-5, -4.443e-8, 1.535e-11}, 50, 1000},
     786.6, 298.15, -200.94e-3, -162.24e-3},
    {"ETHANOL", {"C2H5OH", "C2H6O"}, 46.069, 513.92, 61.48, 0.16700, 0.649, 351.44, 38.56e-3,
     {74.475, -7164.3, -7.327, 3.134e-6, 2, 159.05, 514.0},
     {{4.396, 0.628e-3, 5.546e-5, -7.024e-8, 2.685e-11}, 50, 1000},
     785.1, 298.15, -234.95e-3, -167.73e-3},
    {"STYRENE", {"C8H8"}, 104.152, 636.00, 38.40, 0.35200, 0.297, 418.31, 36.82e-3,
     {105.93, -8685.9, -12.42, 7.5583e-6, 2, 242.54, 636.0},
     {{-4.96484, 0.0799691, -5.59868e-5, 1.52626e-8, 0.0}, 273, 1000},
     901.0, 298.15, 147.36e-3, 213.8e-3},
    // clang-format on
};

// A group of a repeat unit with its contributions (D.W. van Krevelen, K. te Nijenhuis,
// "Properties of Polymers", 4th ed., Elsevier 2009: heat capacities at 298 K of the solid and the
// liquid, chapter 5; van der Waals volumes after A. Bondi, chapter 4), in kJ/kmol/K and m3/kmol.
struct Group {
    double cp_glass, cp_rubber, vw;
};
constexpr Group kCH2{25.35, 30.4, 10.23e-3};     // -CH2-
constexpr Group kCH{15.6, 20.95, 6.78e-3};       // >CH-
constexpr Group kVinylene{18.65, 21.8, 8.47e-3}; // -CH=
constexpr Group kPhenyl{85.6, 123.2, 45.84e-3};  // C6H5-

struct GroupCount {
    Group group;
    int count;
};

constexpr CondensedData RepeatUnit(std::initializer_list<GroupCount> groups, double tg,
                                   double h298) {
    CondensedData d{0.0, 0.0, 0.0, tg, h298};
    for (const GroupCount& g : groups) {
        d.cp_glass += g.count * g.group.cp_glass;
        d.cp_rubber += g.count * g.group.cp_rubber;
        d.vw += g.count * g.group.vw;
    }
    return d;
}

// Glass transitions from van Krevelen's tables (atactic polystyrene; cis-1,4-polybutadiene).
// The enthalpies at 298.15 K: the liquid monomer's (the package's styrene; 1,3-butadiene's
// 110.0 kJ/mol as gas less 20.9 kJ/mol of vaporisation) less its heat of polymerisation to the
// condensed polymer, 69.9 and 72.8 kJ/mol (J. Brandrup, E.H. Immergut, "Polymer Handbook", 4th ed.,
// Wiley 1999, section II).
constexpr CondensedData kStyreneUnit =
    RepeatUnit({{kCH2, 1}, {kCH, 1}, {kPhenyl, 1}}, 373.0, 32.70e-3);
constexpr CondensedData kButadieneUnit = RepeatUnit({{kCH2, 2}, {kVinylene, 2}}, 171.0, 16.3e-3);

// A species of which the package knows the formula only, or, given `condensed`, the condensed
// state by the group contributions of its repeat unit.
constexpr ComponentData ByFormula(std::string_view name, std::string_view alias, double mw,
                                  const CondensedData* condensed = nullptr) {
    return {name,
            {alias},
            mw,
            kNoValue,
            kNoValue,
            kNoValue,
            kNoValue,
            kNoValue,
            kNoValue,
            {kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue},
            {{kNoValue, kNoValue, kNoValue, kNoValue, kNoValue}, kNoValue, kNoValue},
            kNoValue,
            kNoValue,
            kNoValue,
            kNoValue,
            condensed};
}

// The species of polymer systems: a polymer and its segments counted per mole of repeat unit,
// and a catalyst. Molecular weights from the standard atomic weights (C 12.011, H 1.008,
// Cl 35.453, Ti 47.867). The catalyst has no other property in the package, so a routine that
// needs one gives no finite value for it.
constexpr ComponentData kByFormula[] = {
    ByFormula("PS", "POLYSTYRENE", 104.152, &kStyreneUnit),
    ByFormula("STY", "", 104.152, &kStyreneUnit),
    ByFormula("BD", "", 54.092, &kButadieneUnit),
    ByFormula("TICL4", "", 189.679),
};

// Polymer segments, by the same atomic weights.
constexpr SegmentData kSegments[] = {
    {"STY", 104.152}, // styrene repeat unit, C8H8
    {"BD", 54.092},   // butadiene repeat unit, C4H6
};

} // namespace

std::span<const ComponentData> component_table() {
    return kComponents;
}

std::span<const ComponentData> formula_only_table() {
    return kByFormula;
}

std::span<const SegmentData> segment_table() {
    return kSegments;
}

} // namespace props
