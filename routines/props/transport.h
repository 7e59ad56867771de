#pragma once

#include "props/component_set.h"
#include "props/phase_properties.h"

#include <span>
#include <vector>

// Transport properties and surface tension by published corresponding-states correlations, each
// with its derivatives by T (C), P (bar) and each mole fraction. Compositions are normalised
// first, so the values are of degree zero in them. Units: viscosity mPa s, thermal conductivity
// W/m/K, diffusivity m2/s, surface tension N/m. Where a correlation has (1 - Tr) to a fractional
// power, Tr is held at 0.99 above that (as the liquid volume is), so that components above their
// critical temperature keep a small finite value.
namespace props {

// Pure gases: T.-H. Chung, M. Ajlan, L.L. Lee, K.E. Starling, Ind. Eng. Chem. Res. 27 (1988) 671,
// non-polar low-pressure form with the collision integral of P.D. Neufeld, A.R. Janzen, R.A. Aziz,
// J. Chem. Phys. 57 (1972) 1100. Mixture: C.R. Wilke, J. Chem. Phys. 18 (1950) 517.
ScalarProperty vapour_viscosity(const ComponentSet& set, double t, double p,
                                std::span<const double> y);
// Pure liquids: the reference viscosity of each component extended in T by the equation of
// W.K. Lewis, L. Squires, Refiner Nat. Gasoline Manuf. 13 (1934) 448. Mixture: ln mu = sum x ln
// mu_i (L. Grunberg, A.H. Nissan, Nature 164 (1949) 799, without interaction term).
ScalarProperty liquid_viscosity(const ComponentSet& set, double t, double p,
                                std::span<const double> x);
// Pure gases: the modified Eucken relation (B.E. Poling, J.M. Prausnitz, J.P. O'Connell, The
// Properties of Gases and Liquids, 5th ed., 2001, eq. 10-3.3). Mixture: A. Wassiljewa, Physik. Z.
// 5 (1904) 737, with the coefficients of E.A. Mason, S.C. Saxena, Phys. Fluids 1 (1958) 361.
ScalarProperty vapour_thermal_conductivity(const ComponentSet& set, double t, double p,
                                           std::span<const double> y);
// Pure liquids: Sato-Riedel (Poling et al., eq. 10-9.2). Mixture: by mass fractions,
// lambda^-2 = sum w_i lambda_i^-2 (D.T. Jamieson et al., Liquid Thermal Conductivity, HMSO 1975,
// after Vredeveld).
ScalarProperty liquid_thermal_conductivity(const ComponentSet& set, double t, double p,
                                           std::span<const double> x);
// Brock-Bird with Miller's Q (J.R. Brock, R.B. Bird, AIChE J. 1 (1955) 174; D.G. Miller, Ind.
// Eng. Chem. Fundam. 2 (1963) 78). Mixture: sum x_i sigma_i.
ScalarProperty liquid_surface_tension(const ComponentSet& set, double t, double p,
                                      std::span<const double> x);

// Binary diffusivities, row-major n x n, D(i, j) of i in j. Gases: Chapman-Enskog with the
// Lennard-Jones parameters of Chung et al. (sigma = 0.809 Vc^1/3, eps/k = Tc/1.2593) and the
// collision integral of Neufeld et al.; symmetric, the diagonal the self-diffusivity. Liquids:
// C.R. Wilke, P. Chang, AIChE J. 1 (1955) 264, i at infinite dilution in j.
std::vector<double> vapour_binary_diffusivities(const ComponentSet& set, double t, double p);
std::vector<double> liquid_binary_diffusivities(const ComponentSet& set, double t);

// Diffusivity of each component in the mixture. Gases: Blanc's law, 1/D_i = sum_j y_j / D_ij,
// the self-diffusivity included so that a pure component keeps its own. Liquids: R.L. Perkins,
// C.J. Geankoplis, Chem. Eng. Sci. 24 (1969) 1035, D_i mu^0.8 = sum_j x_j D_ij mu_j^0.8, again
// with the self term.
VectorProperty vapour_diffusivities(const ComponentSet& set, double t, double p,
                                    std::span<const double> y);
VectorProperty liquid_diffusivities(const ComponentSet& set, double t, double p,
                                    std::span<const double> x);

} // namespace props
