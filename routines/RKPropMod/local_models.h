#pragma once

#include "local_data_set.h"

#include <span>
#include <vector>

// The local models: what a data set gives away from its fit point, each value with its
// derivatives by the inputs of the local procedures (T in C, P in bar, compositions).
namespace rkpropmod {

struct Local {
    double value = 0.0, dt = 0.0, dp = 0.0;
    std::vector<double> dx;
};

// The parts of a data set; each fails when the data set lacks it. Liquid numbers are 1 and 2.
const VapourFit& vapour_part(const DataSet& d);
const LiquidFit& liquid_part(const DataSet& d, int number);
const FreeWaterFit& free_water_part(const DataSet& d);

// Fails unless the composition has one element per component of the data set.
void check_composition(const DataSet& d, std::span<const double> x);

// exp(ln v) with its T derivative; `per_pressure` divides by P (K-values of an ideal-gas vapour).
Local from_ln(const LnFit& f, const DataSet& d, double t, double p, bool per_pressure);

Local vapour_enthalpy(const DataSet& d, double t, std::span<const double> y);
Local vapour_entropy(const DataSet& d, double t, double p, std::span<const double> y);
Local vapour_molar_density(const DataSet& d, double t, double p);
Local liquid_enthalpy(const DataSet& d, int number, double t, std::span<const double> x);
Local liquid_entropy(const DataSet& d, int number, double t, std::span<const double> x);
Local liquid_mass_density(const DataSet& d, int number, double t);
Local free_water_enthalpy(const DataSet& d, double t);
Local free_water_entropy(const DataSet& d, double t);
Local free_water_mass_density(const DataSet& d, double t);
Local molecular_weight(const DataSet& d, std::span<const double> x);

} // namespace rkpropmod
