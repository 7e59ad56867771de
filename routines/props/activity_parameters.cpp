#include "props/activity_parameters.h"

namespace props {
namespace {

// NRTL (H. Renon, J.M. Prausnitz, AIChE J. 14 (1968) 135) with alpha = 0.2 and energy parameters
// constant in temperature, so tau = b/T and the excess enthalpy follows from the same parameters.
//
// The parameters were fitted for this package at 25 C:
// - water with the liquid hydrocarbons: both parameters reproduce the mutual solubilities
//   (mole fractions, water in the hydrocarbon / hydrocarbon in water): n-pentane 4.8e-4 / 9.6e-6,
//   n-hexane 4.9e-4 / 2.0e-6, n-heptane 5.1e-4 / 4.4e-7, benzene 2.7e-3 / 4.1e-4, toluene
//   2.4e-3 / 1.0e-4, rounded from the IUPAC-NIST Solubility Data Series vol. 81 (D.G. Shaw,
//   A. Maczynski et al., J. Phys. Chem. Ref. Data 34 (2005)).
// - water with the gases and light hydrocarbons: the infinite-dilution activity coefficient of the
//   gas in water is its Henry constant (R. Sander, Atmos. Chem. Phys. 15 (2015) 4399) over its
//   vapour pressure as this package extrapolates it; that of water in the gas's liquid is taken
//   as in n-hexane, for want of data.
// Alcohols and all pairs without water are ideal.
constexpr NrtlPair kPairs[] = {
    {"WATER", "N-PENTANE", 2911.7, 1871.8, 0.2},     {"WATER", "N-HEXANE", 3383.6, 1929.5, 0.2},
    {"WATER", "N-HEPTANE", 3838.8, 1975.6, 0.2},     {"WATER", "BENZENE", 1789.9, 1240.7, 0.2},
    {"WATER", "TOLUENE", 2203.2, 1311.6, 0.2},       {"WATER", "NITROGEN", 796.3, 1812.4, 0.2},
    {"WATER", "OXYGEN", 655.0, 1857.1, 0.2},         {"WATER", "HYDROGEN", 780.5, 1816.8, 0.2},
    {"WATER", "CARBON-DIOXIDE", 444.3, 1949.4, 0.2}, {"WATER", "METHANE", 856.3, 1797.0, 0.2},
    {"WATER", "ETHANE", 1409.4, 1731.6, 0.2},        {"WATER", "PROPANE", 1922.0, 1749.7, 0.2},
    {"WATER", "N-BUTANE", 2398.1, 1799.2, 0.2},
};

} // namespace

std::span<const NrtlPair> nrtl_pairs() {
    return kPairs;
}

} // namespace props
