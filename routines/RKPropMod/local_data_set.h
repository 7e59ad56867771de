#pragma once

#include "props/component_set.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// A local data set: the rigorous properties at one fit point (T0, P0 and the phase compositions)
// with their temperature slopes, from which the local models extrapolate. At the fit point every
// local model gives the rigorous value, so a model solved with local properties, whose parameter
// update refits at every call, converges to the state it reaches with rigorous ones.
//
// Temperatures in C, pressures in bar; K-value slopes are d ln K / d(1/T) in K.
namespace rkpropmod {

// A logarithm fitted with its slope in 1/T: ln v(T) = value + slope (1/T - 1/T0).
struct LnFit {
    double value = 0.0, slope = 0.0;
};

struct VapourFit {
    // Per component: ideal-gas enthalpy at T0 (GJ/kmol), its slope (GJ/kmol/K), entropy of the
    // pure component at T0 and P0 (kJ/kmol/K).
    std::vector<double> h, cp, s;
    double density_factor = 1.0; // the molar density over P / (R T) at the fit point
};

struct LiquidFit {
    // Per component: partial molar enthalpy at the fit point and its slope, partial molar
    // entropy, and ln(K P) of the vapour-liquid K-value (an ideal-gas vapour's K goes as 1 / P).
    std::vector<double> h, cp, s;
    std::vector<LnFit> k;
    double mass_density = 0.0, mass_density_slope = 0.0; // kg/m3, kg/m3/K
};

struct FreeWaterFit {
    double h = 0.0, cp = 0.0, s = 0.0;
    double mass_density = 0.0, mass_density_slope = 0.0;
    LnFit k; // ln(K P) of water between vapour and free water: its vapour pressure
};

struct DataSet {
    std::vector<std::string> names;
    std::vector<double> mw;
    double t0 = 0.0, p0 = 0.0;
    std::optional<VapourFit> vapour;
    std::vector<LiquidFit> liquids;   // liquid 1, then liquid 2
    std::vector<LnFit> liquid_liquid; // x2 / x1 per component, with two liquids
    std::optional<FreeWaterFit> free_water;
    std::optional<LnFit> liquid_water; // x2_w / x1_w of water against the free water
};

// What a parameter update fits: the phases it was given.
struct FitRequest {
    double t = 0.0, p = 0.0;
    std::optional<std::vector<double>> y;
    std::vector<std::vector<double>> x; // the liquids, in order
    bool free_water = false;
};

// Fails (routine::Failure) when the state cannot be evaluated.
DataSet fit(const props::ComponentSet& set, const FitRequest& request);

// The store of data sets. Each parameter-update object keeps one identifier, refitting its data
// set in place; it is known by its workspace, which holds the identifier from its first fit on.
// An object without one (new, or its workspace cleared) takes the identifier preset in its output
// when that is a positive whole number naming no data set or one of its own, so that a model's
// identifier variable names its data set from the first call; otherwise the next free one.
double store(double* workspace, double preset, DataSet set);

// Fails (routine::Failure) when the identifier names no data set.
const DataSet& data_set(double id);

// Component c of the data set by name; fails when it has none of that name.
std::size_t component(const DataSet& set, const std::string& name);

} // namespace rkpropmod
