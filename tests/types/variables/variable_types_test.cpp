// Every one of the 188 variable types, constructed with initialisation on, holds its EFFECTIVE
// attributes (after inheritance).
//
// The expected values below are the effective values, transcribed from the type tables with each
// blank cell resolved along the type's chain (and checked against the tables' notes on effective
// values); they are not the generator's rows, which list only what a type defines itself.
// kHostReal, kHostText and kHostInt stand for "the host answers": the host's RK_REALVARIABLE
// default (or RK_VarParam's unit-table position), read from a plain host variable at run time,
// since the host's own defaults are not the library's to fix.
#include "support/alloc_guard.h"
#include "types/variables/variables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// NaN is not equal to anything, itself included, so a cell holding this must be tested with isnan
// and never with ==. No real default in the table can be mistaken for it, as could happen with 0
// or a very large number.
const double kHostReal = std::numeric_limits<double>::quiet_NaN();
// A null pointer marks the cell, so any text, even an empty one, would still count as a value
// given by the type.
const char* const kHostText = nullptr;
// Zero cannot be the mark, because many rows give 0 as their position, and -1 is what a variable
// reads before initialisation. INT_MIN is neither.
const int kHostInt = INT_MIN;

// clang-format off
// EFFECTIVE(Type, Base, VALUE, LOWER, UPPER, SCALE, PHYSICALQUANTITY, BASEUOMNAME, PQRow, PQCol)
#define EFFECTIVE_TABLE(EFFECTIVE) \
    EFFECTIVE(RK_FLOW_MASS,            RK_REALVARIABLE,    1000,   0,         1e10,      kHostReal, "MassFlow",              "kg/hr",                10,       3) \
    EFFECTIVE(RK_FLOW_MASS_,           RK_FLOW_MASS,       1000,   -1e10,     1e10,      kHostReal, "MassFlow",              "kg/hr",                10,       3) \
    EFFECTIVE(RK_FLOW_MASS_LIQ,        RK_FLOW_MASS,       1000,   0,         1e10,      kHostReal, "MassFlow",              "kg/hr",                10,       3) \
    EFFECTIVE(RK_FLOW_MASS_REV,        RK_FLOW_MASS,       1000,   -1e10,     1e10,      kHostReal, "MassFlow",              "kg/hr",                10,       3) \
    EFFECTIVE(RK_FLOW_MASS_LIQ_REV,    RK_FLOW_MASS_REV,   1000,   -1e10,     1e10,      kHostReal, "MassFlow",              "kg/hr",                10,       3) \
    EFFECTIVE(RK_FLOW_MASS_VAP_REV,    RK_FLOW_MASS_REV,   1000,   -1e10,     1e10,      kHostReal, "MassFlow",              "kg/hr",                10,       3) \
    EFFECTIVE(RK_FLOW_MASS_VAP,        RK_FLOW_MASS,       1000,   0,         1e10,      kHostReal, "MassFlow",              "kg/hr",                10,       3) \
    EFFECTIVE(RK_FLOW_MASS_SPECIFIC,   RK_REALVARIABLE,    1,      -10000,    10000,     kHostReal, "MassSpecificFlow",      "kg/hr/m2",             0,        0) \
    EFFECTIVE(RK_FLOW_MOL,             RK_REALVARIABLE,    10,     0,         1e10,      kHostReal, "MoleFlow",              "kmol/hr",              11,       3) \
    EFFECTIVE(RK_FLOW_MOL_,            RK_FLOW_MOL,        10,     -1e30,     1e30,      kHostReal, "MoleFlow",              "kmol/hr",              11,       3) \
    EFFECTIVE(RK_FLOW_MOL_LIQ,         RK_FLOW_MOL,        10,     0,         1e10,      kHostReal, "MoleFlow",              "kmol/hr",              11,       3) \
    EFFECTIVE(RK_FLOW_MOL_REV,         RK_FLOW_MOL,        10,     -1e10,     1e10,      kHostReal, "MoleFlow",              "kmol/hr",              11,       3) \
    EFFECTIVE(RK_FLOW_MOL_LIQ_REV,     RK_FLOW_MOL_REV,    10,     -1e10,     1e10,      kHostReal, "MoleFlow",              "kmol/hr",              11,       3) \
    EFFECTIVE(RK_FLOW_MOL_VAP_REV,     RK_FLOW_MOL_REV,    10,     -1e10,     1e10,      kHostReal, "MoleFlow",              "kmol/hr",              11,       3) \
    EFFECTIVE(RK_FLOW_MOL_VAP,         RK_FLOW_MOL,        10,     0,         1e10,      kHostReal, "MoleFlow",              "kmol/hr",              11,       3) \
    EFFECTIVE(RK_FLOW_VOL,             RK_REALVARIABLE,    1,      0,         1e12,      kHostReal, "VolumetricFlow",        "m3/hr",                12,       7) \
    EFFECTIVE(RK_FLOW_VOL_LIQ,         RK_FLOW_VOL,        1,      0,         1e12,      kHostReal, "VolumetricFlow",        "m3/hr",                12,       7) \
    EFFECTIVE(RK_FLOW_VOL_REV,         RK_FLOW_VOL,        1,      -1e12,     1e12,      kHostReal, "VolumetricFlow",        "m3/hr",                12,       7) \
    EFFECTIVE(RK_FLOW_VOL_VAP,         RK_FLOW_VOL,        1,      0,         1e12,      kHostReal, "VolumetricFlow",        "m3/hr",                12,       7) \
    EFFECTIVE(RK_FLOW_VOL_RPM,         RK_REALVARIABLE,    1,      0,         1e12,      kHostReal, "VolFlowPerRPM",         "m3/hr/rpm",            100,      7) \
    EFFECTIVE(RK_FLUX_MASS,            RK_REALVARIABLE,    1,      -1e6,      1e6,       kHostReal, "MassFlux",              "kg/s/m2",              70,       1) \
    EFFECTIVE(RK_FLUX_MOL,             RK_REALVARIABLE,    1,      -10000,    10000,     kHostReal, "MolarFlux",             "kmol/s/m2",            121,      1) \
    EFFECTIVE(RK_FLUX_VOL,             RK_REALVARIABLE,    1,      -10000,    10000,     kHostReal, "VolumetricFlux",        "m3/s/m2",              61,       1) \
    EFFECTIVE(RK_HOLDUP_HEAT,          RK_REALVARIABLE,    1,      -1e10,     1e10,      kHostReal, "Energy",                "GJ",                   5,        7) \
    EFFECTIVE(RK_HOLDUP_HEAT_LIQ,      RK_HOLDUP_HEAT,     -1,     -1e10,     1e10,      kHostReal, "Energy",                "GJ",                   5,        7) \
    EFFECTIVE(RK_HOLDUP_HEAT_VAP,      RK_HOLDUP_HEAT,     1,      -1e10,     1e10,      kHostReal, "Energy",                "GJ",                   5,        7) \
    EFFECTIVE(RK_HOLDUP_MASS,          RK_REALVARIABLE,    2.5,    0,         1e10,      kHostReal, "Mass",                  "kg",                   18,       1) \
    EFFECTIVE(RK_HOLDUP_MASS_LIQ,      RK_HOLDUP_MASS,     2.5,    0,         1e10,      kHostReal, "Mass",                  "kg",                   18,       1) \
    EFFECTIVE(RK_HOLDUP_MASS_VAP,      RK_HOLDUP_MASS,     2.5,    0,         1e10,      kHostReal, "Mass",                  "kg",                   18,       1) \
    EFFECTIVE(RK_HOLDUP_MOL,           RK_REALVARIABLE,    2.5,    0,         1e10,      kHostReal, "Moles",                 "kmol",                 51,       1) \
    EFFECTIVE(RK_HOLDUP_MOL_LIQ,       RK_HOLDUP_MOL,      2.5,    0,         1e10,      kHostReal, "Moles",                 "kmol",                 51,       1) \
    EFFECTIVE(RK_HOLDUP_MOL_VAP,       RK_HOLDUP_MOL,      2.5,    0,         1e10,      kHostReal, "Moles",                 "kmol",                 51,       1) \
    EFFECTIVE(RK_MASS,                 RK_REALVARIABLE,    10,     0,         1e10,      kHostReal, "Mass",                  "kg",                   18,       1) \
    EFFECTIVE(RK_TEMPERATURE,          RK_REALVARIABLE,    25,     -246,      5000,      kHostReal, "Temperature",           "C",                    22,       4) \
    EFFECTIVE(RK_TEMPERATURE_ABS,      RK_REALVARIABLE,    300,    27,        5273,      kHostReal, "AbsoluteTemperature",   "K",                    22,       1) \
    EFFECTIVE(RK_REFTEMP,              RK_TEMPERATURE_ABS, 1e6,    27,        1e6,       kHostReal, "AbsoluteTemperature",   "K",                    22,       1) \
    EFFECTIVE(RK_TEMP_DIFF,            RK_REALVARIABLE,    10,     -10000,    10000,     kHostReal, "TemperatureDifference", "C",                    31,       4) \
    EFFECTIVE(RK_TEMP_DROP,            RK_TEMP_DIFF,       10,     0,         1000,      kHostReal, "TemperatureDifference", "C",                    31,       4) \
    EFFECTIVE(RK_TEMP_RISE,            RK_TEMP_DIFF,       10,     0,         1000,      kHostReal, "TemperatureDifference", "C",                    31,       4) \
    EFFECTIVE(RK_PRESSURE,             RK_REALVARIABLE,    1,      1e-30,     5e6,       kHostReal, "Pressure",              "bar",                  20,       5) \
    EFFECTIVE(RK_PRESSURE_BS,          RK_PRESSURE,        1,      1e-10,     5e6,       kHostReal, "Pressure",              "bar",                  20,       5) \
    EFFECTIVE(RK_PRESS_DIFF,           RK_REALVARIABLE,    0.01,   -5e6,      5e6,       kHostReal, "PressureDifference",    "bar",                  75,       5) \
    EFFECTIVE(RK_PRESS_DROP,           RK_PRESS_DIFF,      0.01,   0,         5e6,       kHostReal, "PressureDifference",    "bar",                  75,       5) \
    EFFECTIVE(RK_PRESS_RISE,           RK_PRESS_DIFF,      0.01,   0,         500,       kHostReal, "PressureDifference",    "bar",                  75,       5) \
    EFFECTIVE(RK_DELTA_P,              RK_REALVARIABLE,    100,    1,         100000,    kHostReal, "PressureDiffSmall",     "N/m2",                 75,       1) \
    EFFECTIVE(RK_HEAD,                 RK_REALVARIABLE,    50,     -1e6,      1e6,       kHostReal, "Head",                  "kJ/kg",                33,       8) \
    EFFECTIVE(RK_PRESS_DROP_COEFF,     RK_REALVARIABLE,    1,      0,         1e30,      kHostReal, "PressureDropCoeff",     "m1.5 kg0.5/hr/bar0.5", 0,        0) \
    EFFECTIVE(RK_PRESS_DROP_COEFF2,    RK_REALVARIABLE,    1,      0,         1e30,      kHostReal, "PressureDropCoeff2",    "bar hr2/kg/m3",        0,        0) \
    EFFECTIVE(RK_LENGTH,               RK_REALVARIABLE,    1,      0,         5e6,       kHostReal, "Length",                "m",                    17,       1) \
    EFFECTIVE(RK_LENGTHTPSR,           RK_REALVARIABLE,    1,      0,         2e35,      kHostReal, "Length",                "m",                    17,       1) \
    EFFECTIVE(RK_LENGTH_DELTA,         RK_REALVARIABLE,    10,     -1000,     1000,      kHostReal, "LengthShort",           "mm",                   0,        0) \
    EFFECTIVE(RK_LENGTH_SHORT,         RK_REALVARIABLE,    10,     0,         1000,      kHostReal, "LengthShort",           "mm",                   0,        0) \
    EFFECTIVE(RK_AREA,                 RK_REALVARIABLE,    1,      0,         1e6,       kHostReal, "Area",                  "m2",                   1,        1) \
    EFFECTIVE(RK_VOLUME,               RK_REALVARIABLE,    10,     0,         1e10,      kHostReal, "Volume",                "m3",                   27,       1) \
    EFFECTIVE(RK_ANGLE,                RK_REALVARIABLE,    0,      -7,        7,         kHostReal, "Angle",                 "rad",                  32,       1) \
    EFFECTIVE(RK_ANGLE_RAD,            RK_ANGLE,           0,      -7,        7,         kHostReal, "Angle",                 "rad",                  32,       1) \
    EFFECTIVE(RK_VELOCITY,             RK_REALVARIABLE,    1,      0,         100000,    kHostReal, "Velocity",              "m/s",                  25,       1) \
    EFFECTIVE(RK_VELOCITY_REV,         RK_VELOCITY,        1,      -100000,   100000,    kHostReal, "Velocity",              "m/s",                  25,       1) \
    EFFECTIVE(RK_VEL_ANGULAR,          RK_REALVARIABLE,    5000,   0,         100000,    kHostReal, "AngularVelocityRPM",    "rpm",                  0,        0) \
    EFFECTIVE(RK_ROTATION,             RK_REALVARIABLE,    500,    0,         10000,     kHostReal, "AngularVelocity",       "rad/s",                0,        0) \
    EFFECTIVE(RK_MOMENTUM,             RK_REALVARIABLE,    1,      -1e6,      1e6,       kHostReal, "Momentum",              "tonne m/s",            0,        0) \
    EFFECTIVE(RK_MOMENT_INERTIA,       RK_REALVARIABLE,    100,    0.001,     10000,     kHostReal, "MomentOfInertia",       "kg m2",                112,      1) \
    EFFECTIVE(RK_HOOKES_CONST,         RK_REALVARIABLE,    100000, 1,         1e10,      kHostReal, "HookesConstant",        "N/m",                  0,        0) \
    EFFECTIVE(RK_TIME_,                RK_REALVARIABLE,    0.0001, 0,         10000,     kHostReal, "Time",                  "hr",                   24,       2) \
    EFFECTIVE(RK_TIMEMIN,              RK_REALVARIABLE,    1,      0,         1e6,       kHostReal, "TimeMin",               "min",                  24,       5) \
    EFFECTIVE(RK_TIMESEC,              RK_REALVARIABLE,    1,      0,         1e8,       kHostReal, "TimeSec",               "s",                    24,       1) \
    EFFECTIVE(RK_ENTH_MOL,             RK_REALVARIABLE,    0.05,   -1000,     1000,      kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_ENTH_MOL_LIQ,         RK_ENTH_MOL,        0.025,  -1000,     1000,      kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_ENTH_MOL_SOL,         RK_ENTH_MOL,        0.025,  -10,       10,        kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_ENTH_MOL_VAP,         RK_ENTH_MOL,        0.06,   -1000,     1000,      kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_ENTH_MASS,            RK_REALVARIABLE,    0.5,    -1000,     1000,      kHostReal, "MassEnthalpy",          "MJ/kg",                40,       10) \
    EFFECTIVE(RK_ENTH_MASS_LIQ,        RK_ENTH_MASS,       0.5,    -1000,     1000,      kHostReal, "MassEnthalpy",          "MJ/kg",                40,       10) \
    EFFECTIVE(RK_ENTH_MASS_VAP,        RK_ENTH_MASS,       0.5,    -1000,     1000,      kHostReal, "MassEnthalpy",          "MJ/kg",                40,       10) \
    EFFECTIVE(RK_ENTR_MOL,             RK_REALVARIABLE,    0,      -10000,    10000,     kHostReal, "MolarEntropy",          "kJ/kmol/K",            15,       7) \
    EFFECTIVE(RK_ENTR_MOL_LIQ,         RK_ENTR_MOL,        0,      -10000,    10000,     kHostReal, "MolarEntropy",          "kJ/kmol/K",            15,       7) \
    EFFECTIVE(RK_ENTR_MOL_SOL,         RK_ENTR_MOL,        0,      -10000,    10000,     kHostReal, "MolarEntropy",          "kJ/kmol/K",            15,       7) \
    EFFECTIVE(RK_ENTR_MOL_VAP,         RK_ENTR_MOL,        0,      -10000,    10000,     kHostReal, "MolarEntropy",          "kJ/kmol/K",            15,       7) \
    EFFECTIVE(RK_GIBBS_MOL,            RK_REALVARIABLE,    0.05,   -1000,     1000,      kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_GIBBS_MOL_LIQ,        RK_GIBBS_MOL,       0.05,   -1000,     1000,      kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_GIBBS_MOL_SOL,        RK_GIBBS_MOL,       0.05,   -1000,     1000,      kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_GIBBS_MOL_VAP,        RK_GIBBS_MOL,       0.05,   -1000,     1000,      kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_GIBB_MOL_SOL,         RK_REALVARIABLE,    0,      -1000,     1000,      kHostReal, "MolarGibbs",            "kJ/kmol",              0,        0) \
    EFFECTIVE(RK_CP_MASS,              RK_REALVARIABLE,    1,      0.1,       10,        kHostReal, "MassHeatCapacity",      "kJ/kg/K",              49,       6) \
    EFFECTIVE(RK_CP_MASS_LIQ,          RK_CP_MASS,         1,      0.1,       10,        kHostReal, "MassHeatCapacity",      "kJ/kg/K",              49,       6) \
    EFFECTIVE(RK_CP_MASS_VAP,          RK_CP_MASS,         1,      0.1,       10,        kHostReal, "MassHeatCapacity",      "kJ/kg/K",              49,       6) \
    EFFECTIVE(RK_CP_MOL,               RK_REALVARIABLE,    100,    1,         10000,     kHostReal, "MolarHeatCapacity",     "kJ/kmol/K",            0,        0) \
    EFFECTIVE(RK_CP_MOL_LIQ,           RK_CP_MOL,          100,    1,         10000,     kHostReal, "MolarHeatCapacity",     "kJ/kmol/K",            0,        0) \
    EFFECTIVE(RK_CP_MOL_VAP,           RK_CP_MOL,          100,    1,         10000,     kHostReal, "MolarHeatCapacity",     "kJ/kmol/K",            0,        0) \
    EFFECTIVE(RK_CV_MOL,               RK_REALVARIABLE,    100,    1,         10000,     kHostReal, "MolarHeatCapacity",     "kJ/kmol/K",            0,        0) \
    EFFECTIVE(RK_CV_MOL_LIQ,           RK_CV_MOL,          100,    1,         10000,     kHostReal, "MolarHeatCapacity",     "kJ/kmol/K",            0,        0) \
    EFFECTIVE(RK_CV_MOL_VAP,           RK_CV_MOL,          100,    1,         10000,     kHostReal, "MolarHeatCapacity",     "kJ/kmol/K",            0,        0) \
    EFFECTIVE(RK_ENTHFLOW,             RK_REALVARIABLE,    1,      -100000,   100000,    kHostReal, "HeatFlow",              "GJ/hr",                13,       5) \
    EFFECTIVE(RK_ENTHFLOW_SMALL,       RK_REALVARIABLE,    1,      -1e10,     1e10,      kHostReal, "HeatFlowSmall",         "W",                    13,       1) \
    EFFECTIVE(RK_HEAT_FLUX,            RK_REALVARIABLE,    1,      -100000,   100000,    kHostReal, "HeatFlux",              "kW/m2",                120,      6) \
    EFFECTIVE(RK_HEAT_FLUX_LIN,        RK_REALVARIABLE,    1,      -1e8,      1e8,       kHostReal, "HeatFluxLinear",        "W/m",                  80,       1) \
    EFFECTIVE(RK_HEAT_TRANS_COEFF,     RK_REALVARIABLE,    1,      0,         1000,      kHostReal, "HeatTransferCoeff",     "kW/m2/K",              16,       7) \
    EFFECTIVE(RK_HT_COEF_AREA,         RK_REALVARIABLE,    10,     1e-20,     1e6,       kHostReal, "HTCoeffArea",           "kW/K",                 0,        0) \
    EFFECTIVE(RK_DENS_MASS,            RK_REALVARIABLE,    1000,   1e-30,     500000,    kHostReal, "MassDensity",           "kg/m3",                3,        1) \
    EFFECTIVE(RK_DENS_MASS_LIQ,        RK_DENS_MASS,       1000,   1e-30,     500000,    kHostReal, "MassDensity",           "kg/m3",                3,        1) \
    EFFECTIVE(RK_DENS_MASS_SOL,        RK_DENS_MASS,       2000,   250,       500000,    kHostReal, "MassDensity",           "kg/m3",                3,        1) \
    EFFECTIVE(RK_DENS_MASS_VAP,        RK_DENS_MASS,       1,      1e-30,     1000,      kHostReal, "MassDensity",           "kg/m3",                3,        1) \
    EFFECTIVE(RK_DENS_MOL,             RK_REALVARIABLE,    20,     1e-30,     5000,      kHostReal, "MolarDensity",          "kmol/m3",              37,       1) \
    EFFECTIVE(RK_DENS_MOL_LIQ,         RK_DENS_MOL,        20,     0.001,     5000,      kHostReal, "MolarDensity",          "kmol/m3",              37,       1) \
    EFFECTIVE(RK_DENS_MOL_SOL,         RK_DENS_MOL,        20,     0.1,       5000,      kHostReal, "MolarDensity",          "kmol/m3",              37,       1) \
    EFFECTIVE(RK_DENS_MOL_VAP,         RK_DENS_MOL,        0.01,   1e-30,     250,       kHostReal, "MolarDensity",          "kmol/m3",              37,       1) \
    EFFECTIVE(RK_VOL_MOL,              RK_REALVARIABLE,    0.05,   0.0002,    1e30,      kHostReal, "MolarVolume",           "m3/kmol",              43,       1) \
    EFFECTIVE(RK_VOL_ACT,              RK_VOL_MOL,         0,      -1e6,      1e6,       kHostReal, "MolarVolume",           "m3/kmol",              43,       1) \
    EFFECTIVE(RK_VOL_MOL_LIQ,          RK_VOL_MOL,         0.05,   0.0002,    1000,      kHostReal, "MolarVolume",           "m3/kmol",              43,       1) \
    EFFECTIVE(RK_VOL_MOL_VAP,          RK_VOL_MOL,         100,    0.004,     1e30,      kHostReal, "MolarVolume",           "m3/kmol",              43,       1) \
    EFFECTIVE(RK_VOL_MASS,             RK_REALVARIABLE,    0.1,    2e-8,      1e30,      kHostReal, "MassSpecificVolume",    "m3/kg",                115,      1) \
    EFFECTIVE(RK_CONC_MASS,            RK_REALVARIABLE,    10,     0,         500000,    kHostReal, "MassDensity",           "kg/m3",                3,        1) \
    EFFECTIVE(RK_CONC_MOLE,            RK_REALVARIABLE,    0.5,    0,         5000,      kHostReal, "MolarDensity",          "kmol/m3",              37,       1) \
    EFFECTIVE(RK_MOLWEIGHT,            RK_REALVARIABLE,    75,     1e-5,      1e10,      kHostReal, "MolarWeight",           "kg/kmol",              0,        0) \
    EFFECTIVE(RK_MOLALITY,             RK_REALVARIABLE,    1,      0,         1e30,      kHostReal, "MolesPerMass",          "mol/kg",               0,        0) \
    EFFECTIVE(RK_MOLE_MASS,            RK_REALVARIABLE,    0.0001, 0,         10000,     kHostReal, "MolesPerMass",          "mol/kg",               0,        0) \
    EFFECTIVE(RK_VISCOSITY,            RK_REALVARIABLE,    1,      1e-30,     100000,    kHostReal, "Viscosity",             "cP",                   26,       2) \
    EFFECTIVE(RK_VISC_LIQ,             RK_VISCOSITY,       1,      1e-30,     100000,    kHostReal, "Viscosity",             "cP",                   26,       2) \
    EFFECTIVE(RK_VISC_VAP,             RK_VISCOSITY,       0.01,   1e-30,     100000,    kHostReal, "Viscosity",             "cP",                   26,       2) \
    EFFECTIVE(RK_CONDUCTIVITY,         RK_REALVARIABLE,    1,      0.001,     500,       kHostReal, "ThermalConductivity",   "W/m/K",                23,       1) \
    EFFECTIVE(RK_COND_LIQ,             RK_CONDUCTIVITY,    0.2,    0.01,      10,        kHostReal, "ThermalConductivity",   "W/m/K",                23,       1) \
    EFFECTIVE(RK_COND_VAP,             RK_CONDUCTIVITY,    0.1,    0.001,     1,         kHostReal, "ThermalConductivity",   "W/m/K",                23,       1) \
    EFFECTIVE(RK_DIFFUSIVITY,          RK_REALVARIABLE,    0.001,  0,         1,         kHostReal, "Diffusivity",           "cm2/s",                4,        3) \
    EFFECTIVE(RK_DIFFUS_LIQ,           RK_DIFFUSIVITY,     1.5e-5, 0,         0.01,      kHostReal, "Diffusivity",           "cm2/s",                4,        3) \
    EFFECTIVE(RK_DIFFUS_VAP,           RK_DIFFUSIVITY,     0.1,    0,         1,         kHostReal, "Diffusivity",           "cm2/s",                4,        3) \
    EFFECTIVE(RK_SURF_TENS,            RK_REALVARIABLE,    0.05,   0,         1,         kHostReal, "SurfaceTension",        "N/m",                  21,       1) \
    EFFECTIVE(RK_FUGACITY,             RK_REALVARIABLE,    0.1,    0,         10,        kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_FUGA_LIQ,             RK_FUGACITY,        0.5,    0,         5,         kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_FUGA_SOL,             RK_FUGACITY,        0.1,    0,         2,         kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_FUGA_VAP,             RK_FUGACITY,        0.5,    0,         10,        kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_ACT_COEFF,            RK_REALVARIABLE,    1,      0,         30,        kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_ACT_COEFF_LIQ,        RK_ACT_COEFF,       1,      0,         30,        kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_K_VALUE,              RK_REALVARIABLE,    1,      1e-14,     1e30,      kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_FRACTION,             RK_REALVARIABLE,    0.5,    0,         1,         kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_FRACTIONPOSNEG,       RK_FRACTION,        0.5,    -1,        1,         kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_LIQFRACTION,          RK_FRACTION,        0.5,    0,         1,         kHostReal, "MoleFraction",          "kmol/kmol",            85,       1) \
    EFFECTIVE(RK_LIQMASSFRACTION,      RK_FRACTION,        0.5,    0,         1,         kHostReal, "MassFraction",          "kg/kg",                85,       1) \
    EFFECTIVE(RK_MASSFRACTION,         RK_FRACTION,        0.5,    0,         1,         kHostReal, "MassFraction",          "kg/kg",                85,       1) \
    EFFECTIVE(RK_MASSFRACTION_WIDE,    RK_MASSFRACTION,    0.5,    0,         1e30,      kHostReal, "MassFraction",          "kg/kg",                85,       1) \
    EFFECTIVE(RK_MOLEFRACTION,         RK_FRACTION,        0.5,    0,         1,         kHostReal, "MoleFraction",          "kmol/kmol",            85,       1) \
    EFFECTIVE(RK_MOLEFRACTION_WIDE,    RK_MOLEFRACTION,    0.5,    0,         1e30,      kHostReal, "MoleFraction",          "kmol/kmol",            85,       1) \
    EFFECTIVE(RK_SOLFRACTION,          RK_FRACTION,        0.5,    0,         1,         kHostReal, "MoleFraction",          "kmol/kmol",            85,       1) \
    EFFECTIVE(RK_SOLMASSFRACTION,      RK_FRACTION,        0.5,    0,         1,         kHostReal, "MassFraction",          "kg/kg",                85,       1) \
    EFFECTIVE(RK_VAPFRACTION,          RK_FRACTION,        0.5,    0,         1,         kHostReal, "MoleFraction",          "kmol/kmol",            85,       1) \
    EFFECTIVE(RK_VAPFRACTION_WIDE,     RK_FRACTION,        0.5,    -1,        1001,      kHostReal, "MoleFraction",          "kmol/kmol",            85,       1) \
    EFFECTIVE(RK_VAPMASSFRACTION,      RK_FRACTION,        0.5,    0,         1,         kHostReal, "MassFraction",          "kg/kg",                85,       1) \
    EFFECTIVE(RK_PERCENT,              RK_REALVARIABLE,    50,     0,         100,       kHostReal, "Percent",               "%",                    0,        0) \
    EFFECTIVE(RK_MOLE_PERCENT,         RK_PERCENT,         50,     0,         100,       kHostReal, "MolePercent",           "%",                    0,        0) \
    EFFECTIVE(RK_PERCENTU,             RK_PERCENT,         1,      -1e9,      1e9,       kHostReal, "Percent",               "%",                    0,        0) \
    EFFECTIVE(RK_VOL_PERCENT,          RK_PERCENT,         50,     0,         100,       kHostReal, "VolumePercent",         "%",                    0,        0) \
    EFFECTIVE(RK_WT_PERCENT,           RK_PERCENT,         50,     0,         100,       kHostReal, "WeightPercent",         "%",                    0,        0) \
    EFFECTIVE(RK_NOTYPE,               RK_REALVARIABLE,    1,      -1e30,     1e30,      kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_NOTYPE_SMALL,         RK_NOTYPE,          1,      -500,      500,       kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_POSITIVE,             RK_REALVARIABLE,    1,      1e-9,      1e9,       kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_POS_LARGE,            RK_POSITIVE,        1,      0,         1e30,      kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_POS_SMALL,            RK_POSITIVE,        1,      0,         500,       kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_NEGATIVE,             RK_REALVARIABLE,    -1,     -1e9,      -1e-9,     kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_NEG_LARGE,            RK_NEGATIVE,        -1,     -1e30,     0,         kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_NEG_SMALL,            RK_NEGATIVE,        -1,     -500,      0,         kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_CONSTANT,             RK_REALVARIABLE,    1,      0,         1e12,      kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_COEFFICIENT,          RK_REALVARIABLE,    1,      -50,       50,        kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_RATIO_,               RK_REALVARIABLE,    1,      0,         1000,      kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_GTE_ONE,              RK_REALVARIABLE,    1,      1,         1e30,      kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_CONTROL_SIGNAL,       RK_REALVARIABLE,    1,      -1e9,      1e9,       kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_PH,                   RK_REALVARIABLE,    7,      -5,        20,        kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_PHASEFACTOR,          RK_REALVARIABLE,    0,      0,         1,         kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_POLATTRATES,          RK_REALVARIABLE,    1000,   -1e15,     1e15,      1000,      kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_POLATTRIBUTES,        RK_REALVARIABLE,    1,      0,         1e15,      kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_SEG_MASS,             RK_REALVARIABLE,    10,     0,         1e8,       kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_SMOM_MASS,            RK_REALVARIABLE,    10,     0,         1e8,       kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_TMOM_MASS,            RK_REALVARIABLE,    10,     0,         1e8,       kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_ZMOM_MASS,            RK_REALVARIABLE,    0.01,   0,         100000,    kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_CAT_FRACTION,         RK_REALVARIABLE,    0,      0,         1,         kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_COMPONENTATTRIBUTE,   RK_REALVARIABLE,    1e35,   kHostReal, kHostReal, kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_ENERGY_ACT,           RK_REALVARIABLE,    1,      -1e9,      1e9,       kHostReal, "MolarEnthalpy",         "GJ/kmol",              39,       11) \
    EFFECTIVE(RK_HEAT_REACT,           RK_REALVARIABLE,    1,      -100,      100,       kHostReal, "HeatOfReaction",        "GJ/m3/hr",             122,      6) \
    EFFECTIVE(RK_REACTION,             RK_REALVARIABLE,    10,     -1e20,     1e20,      kHostReal, "MolarReactionRate",     "kmol/hr/m3",           123,      3) \
    EFFECTIVE(RK_REACTION_MASS,        RK_REALVARIABLE,    1000,   -1e20,     1e20,      kHostReal, "MassReactionRate",      "kg/hr/m3",             0,        0) \
    EFFECTIVE(RK_CAPACITYFACTORTPSR,   RK_REALVARIABLE,    1e35,   0,         2e35,      kHostReal, "Velocity",              "m/s",                  25,       1) \
    EFFECTIVE(RK_PACKINGFACTOR,        RK_REALVARIABLE,    25,     0,         1000,      kHostReal, "PackingFactor",         "1/m",                  76,       1) \
    EFFECTIVE(RK_PACKINGFACTORTPSR,    RK_REALVARIABLE,    1e35,   0,         2e35,      kHostReal, "PackingFactor",         "1/m",                  76,       1) \
    EFFECTIVE(RK_SPEC_SURFACE_MASS,    RK_REALVARIABLE,    100,    0,         1e12,      kHostReal, "SpecificSurfaceMass",   "m2/kg",                0,        0) \
    EFFECTIVE(RK_SPEC_SURFACE_VOL,     RK_REALVARIABLE,    100000, 0,         1e15,      kHostReal, "SpecificSurfaceVol",    "m2/m3",                67,       1) \
    EFFECTIVE(RK_SPEC_SURFACE_VOLTPSR, RK_REALVARIABLE,    100000, 0,         2e35,      kHostReal, "SpecificSurfaceVol",    "m2/m3",                67,       1) \
    EFFECTIVE(RK_FRICFACTOR,           RK_REALVARIABLE,    0.05,   1e-5,      2000,      kHostReal, kHostText,               kHostText,              kHostInt, kHostInt) \
    EFFECTIVE(RK_CURRENT,              RK_REALVARIABLE,    10,     0,         1e12,      kHostReal, "ElectricalCurrent",     "A",                    0,        0) \
    EFFECTIVE(RK_POWER,                RK_REALVARIABLE,    10,     -1e8,      1e8,       kHostReal, "Power",                 "kW",                   19,       3) \
    EFFECTIVE(RK_POWER_ELECTRIC,       RK_POWER,           10,     -1e8,      1e8,       kHostReal, "ElectricPower",         "kW",                   47,       2) \
    EFFECTIVE(RK_VOLTAGE,              RK_REALVARIABLE,    100,    0,         1e9,       kHostReal, "ElectricalVoltage",     "V",                    0,        0)

// clang-format on

struct Expected {
    // The type's own spelling, made from the macro argument. The loops pass it to SCOPED_TRACE, so
    // that a failed check among 188 types says which type it belongs to.
    const char* name;
    const char* base;
    // These four stand in the order of the table's columns. They share one type, so two swapped
    // cells compile without complaint and show only when the checks run. NaN in any of them sends
    // the check to the host's default.
    double value, lower, upper, scale;
    // Quantity and unit are pointers to string literals, so copying a row copies no text, and null
    // can stand for the host's answer.
    const char* quantity;
    const char* unit;
    // The position in the host's unit table. A 0 here is an answer the type gives itself and is
    // compared as 0; only kHostInt is replaced by the host's own position.
    int row, col;
};

// Chain depth below RK_REALVARIABLE, through the types' RK_BaseType.
template <class T> constexpr int Depth() {
    // The recursion climbs one base at a time: RK_FLOW_MOL_LIQ_REV, RK_FLOW_MOL_REV, RK_FLOW_MOL
    // and then RK_REALVARIABLE give 1 + 1 + 1 + 0 = 3. The test must be if constexpr, since
    // otherwise the second branch would be compiled for RK_REALVARIABLE too and the recursion
    // would go on past its end.
    if constexpr (std::is_same_v<T, RK_REALVARIABLE>)
        return 0;
    else
        return 1 + Depth<typename T::RK_BaseType>();
}

// Turns a type into plain data and function pointers, so that one run-time loop can treat all the
// types alike. The functions that make objects return them from new or from the wrapper, and the
// caller owns the result; the tests put each into a unique_ptr at once.
struct TypeRow {
    Expected expected;
    // Worked out by Depth from the classes themselves, not from the table's text, so the chain
    // test measures the real hierarchy.
    int depth;
    // The flag is passed straight to the type's constructor: true initialises the attributes,
    // false leaves the variable bare with only its cached defaults to ask for.
    RK_REALVARIABLE* (*make)(bool init);
    RK_REALVARIABLE* (*makeDefault)(); // T()
    RK_REALVARIABLE* (*makeBase)();    // the direct base, built with false
    // The wrapper is a temporary inside the function and is gone when the pointer comes back, so
    // the text it answers has to outlive the wrapper. The same goes for virtualId.
    const char* (*externalId)();
    const char* (*virtualId)();
    // Answers null when the allocation fails, which the last test provokes, so the result must be
    // checked before use.
    RK_Type* (*newDefaultVirtual)();
    // The test is a dynamic_cast, so it also accepts a class derived from the row's type, and it
    // answers false for a null pointer.
    bool (*isType)(const RK_Type*);
};

// Builds the row of one type T whose direct base is B. The checks that need the types themselves
// are made here while compiling, because after this only function pointers are left. A row naming
// the wrong base therefore does not compile.
template <class T, class B> TypeRow MakeRow(Expected e) {
    // The names must match exactly. A grandparent in the table's second column would satisfy
    // is_base_of but not this, and it would upset the census, which compares each type with its
    // direct base.
    static_assert(std::is_same_v<typename T::RK_BaseType, B>, "the base of the type table");
    static_assert(std::is_base_of_v<RK_REALVARIABLE, T>);
    // The types differ only in the answers of their functions. A data member added to one of them
    // would break this line.
    static_assert(sizeof(T) == sizeof(RK_REALVARIABLE), "a variable type adds no data member");
    // The virtual destructor matters to these tests as well: they delete every object through a
    // pointer to RK_REALVARIABLE or RK_Type.
    static_assert(std::is_polymorphic_v<T> && std::has_virtual_destructor_v<T>);
    // Without explicit, a function taking a variable would accept a plain true or false and build
    // a whole variable from it.
    static_assert(!std::is_convertible_v<bool, T>, "the flag constructor is explicit");
    // The members are filled by position. Some neighbours have the same type, makeDefault and
    // makeBase for one and externalId and virtualId for another, so swapping them would compile.
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    return TypeRow{
        e,
        Depth<T>(),
        [](bool init) -> RK_REALVARIABLE* { return new T(init); },
        []() -> RK_REALVARIABLE* { return new T(); },
        []() -> RK_REALVARIABLE* { return new B(false); },
        []() { return RK_External<T>().ExternalTypeName(); },
        []() { return RK_Virtual<T>().VirtualBaseType(); },
        []() { return RK_Virtual<T>().NewDefaultVirtual(); },
        [](const RK_Type* o) { return dynamic_cast<const T*>(o) != nullptr; },
    };
}

const std::vector<TypeRow>& Rows() {
// Each table row becomes one MakeRow call, with the type used both as a template argument and,
// through #, as text. The row of RK_REFTEMP becomes MakeRow<RK_REFTEMP, RK_TEMPERATURE_ABS> with
// the two names as strings, then 1e6, 27, 1e6 and the rest. The comma at the end separates the
// rows, and a last one is allowed in the list.
#define EFFECTIVE(T, B, V, L, U, S, Q, N, R, C) MakeRow<T, B>({#T, #B, V, L, U, S, Q, N, R, C}),
    // Built on the first call and kept until the program ends, so every test walks the same rows
    // in the order of the table.
    static const std::vector<TypeRow> rows = {EFFECTIVE_TABLE(EFFECTIVE)};
#undef EFFECTIVE
    return rows;
}

// The host's answers, for the kHost* cells.
struct HostDefaults {
    // The same columns as in Expected, but every one holds a real answer; there is no mark for a
    // blank here.
    double value, lower, upper, scale;
    // Strings of their own, not pointers, because the variable they are read from is destroyed as
    // soon as the values have been taken.
    std::string quantity, unit;
    int row, col;
};
const HostDefaults& Host() {
    // Read once, on the first call, and then kept, so all comparisons in a run use the same host
    // answers.
    static const HostDefaults host = [] {
        // It must be built with initialisation on, since a bare variable does not yet hold its
        // defaults and would supply the wrong values for every blank cell.
        RK_REALVARIABLE v(true);
        return HostDefaults{v.VALUE().Real(),
                            v.LOWER().Real(),
                            v.UPPER().Real(),
                            v.SCALE().Real(),
                            v.PHYSICALQUANTITY().String(),
                            v.BASEUOMNAME().String(),
                            v.UnitRow(),
                            v.UnitCol()};
    }();
    return host;
}
// Picks the expected number. The blank lower bound of RK_COMPONENTATTRIBUTE is NaN and gives the
// host's bound, while the 0 that RK_ANGLE has for VALUE is kept as 0.
double Real(double cell, double host) {
    return std::isnan(cell) ? host : cell;
}
// Tests the pointer and not the text, so only a null cell falls back to the host.
std::string Text(const char* cell, const std::string& host) {
    return cell ? cell : host;
}
// Row 0 of RK_CP_MOL stays 0, and only the kHostInt of a type such as RK_NOTYPE turns into the
// host's number.
int Int(int cell, int host) {
    return cell == kHostInt ? host : cell;
}

// Compares everything a variable holds after initialisation with its row, each blank cell first
// replaced by the host's answer. The checks do not stop at the first difference, so one run shows
// all the attributes of a type that are wrong. The variable is not const because its attributes
// are reached through the accessors that make them on request.
void ExpectEffective(RK_REALVARIABLE& v, const Expected& e) {
    const HostDefaults& h = Host();
    // The comparison is exact, with no tolerance: a default is stored and read back without
    // arithmetic, so even 1e-30 must come back as the same number.
    EXPECT_EQ(v.VALUE().Real(), Real(e.value, h.value));
    EXPECT_EQ(v.LOWER().Real(), Real(e.lower, h.lower));
    EXPECT_EQ(v.UPPER().Real(), Real(e.upper, h.upper));
    EXPECT_EQ(v.SCALE().Real(), Real(e.scale, h.scale));
    // The conversion to std::string makes this compare characters. Two char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(v.PHYSICALQUANTITY().String()), Text(e.quantity, h.quantity));
    EXPECT_EQ(std::string(v.BASEUOMNAME().String()), Text(e.unit, h.unit));
    // The unit-table position is handed to the host as given, and the host stores it.
    EXPECT_EQ(v.UnitRow(), Int(e.row, h.row));
    // Row and column are checked apart, since types can share a row and differ only in the column:
    // RK_PRESS_DIFF is at 75, 5 and RK_DELTA_P at 75, 1.
    EXPECT_EQ(v.UnitCol(), Int(e.col, h.col));
    // UnitRow and UnitCol read what the variable holds after initialisation, while RK_PQRow and
    // RK_PQCol ask the type for its answer. Checking both shows that the answer reached the
    // variable unchanged.
    EXPECT_EQ(v.RK_PQRow(), Int(e.row, h.row));
    EXPECT_EQ(v.RK_PQCol(), Int(e.col, h.col));
}

} // namespace

TEST(VariableTypes, TheTableHas188TypesInChainsOfAtMostThree) {
    const auto& rows = Rows();
    // Stops the test when the table has lost or gained a row, as the depth counts below would then
    // mean nothing.
    ASSERT_EQ(rows.size(), 188u);
    // Indexed by depth, which runs from 1 to 3. Slot 0 would belong to RK_REALVARIABLE itself,
    // which has no row.
    int byDepth[4] = {0, 0, 0, 0};
    for (const TypeRow& r : rows) {
        // The two assertions also protect the array: a depth outside 1 to 3 ends the test before
        // it is used as an index.
        ASSERT_GE(r.depth, 1);
        ASSERT_LE(r.depth, 3) << r.expected.name;
        ++byDepth[r.depth];
    }
    // The three counts add up to 101 + 81 + 6 = 188. Giving a type another base moves it from one
    // count to another even when all its values stay the same.
    EXPECT_EQ(byDepth[1], 101);
    EXPECT_EQ(byDepth[2], 81);
    // The six are the liquid and vapour reverse flows by mass and by mole, and the wide mass and
    // mole fractions.
    EXPECT_EQ(byDepth[3], 6);
}

TEST(VariableTypes, EveryTypeHoldsItsEffectiveAttributesAfterConstruction) {
    // Declared ahead of the loop, so it covers the making and destroying of every type.
    support::AllocGuard guard;
    for (const TypeRow& r : Rows()) {
        SCOPED_TRACE(r.expected.name);
        // Each variable is released at the end of its turn in the loop, so none is left when the
        // leaks are counted.
        std::unique_ptr<RK_REALVARIABLE> v(r.make(true));
        ASSERT_NE(v, nullptr);
        // Confirms that the row's function made this type and not merely something with the same
        // values, which matters for types such as RK_FUGA_VAP that differ from a relative in few
        // cells.
        EXPECT_TRUE(r.isType(v.get()));
        // Exactly one: 0 would mean that the flag was not heeded, and 2 or more that a base class
        // had initialised as well.
        EXPECT_EQ(v->SystemInitialisations(), 1);
        ExpectEffective(*v, r.expected);
        // Every effective VALUE lies within its effective bounds where the library sets them
        // (RK_COMPONENTATTRIBUTE's 1e35 meets the host's bounds, whatever they are).
        if (!std::isnan(r.expected.lower) && !std::isnan(r.expected.upper)) {
            // The bounds are inclusive. RK_GTE_ONE starts at its lower bound, 1, and RK_REFTEMP at
            // its upper bound, 1e6, so a strict comparison would reject both.
            EXPECT_LE(v->LOWER().Real(), v->VALUE().Real());
            EXPECT_LE(v->VALUE().Real(), v->UPPER().Real());
        }
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(VariableTypes, DefaultConstructionInitialisesAndFalseDoesNot) {
    for (const TypeRow& r : Rows()) {
        SCOPED_TRACE(r.expected.name);
        // The default constructor has to act as the constructor given true does, so it is held to
        // the same row and the same count of one.
        std::unique_ptr<RK_REALVARIABLE> byDefault(r.makeDefault());
        EXPECT_EQ(byDefault->SystemInitialisations(), 1);
        ExpectEffective(*byDefault, r.expected);

        // The other side of the flag: the object exists and can be asked for its type's defaults,
        // but none of them has been applied to it.
        std::unique_ptr<RK_REALVARIABLE> bare(r.make(false));
        EXPECT_EQ(bare->SystemInitialisations(), 0);
        // A bare variable reads -1, which differs from the 0 that some types hand over, so the
        // check tells "not yet initialised" from "initialised with 0".
        EXPECT_EQ(bare->UnitRow(), -1); // nothing handed over
        EXPECT_STREQ(bare->PHYSICALQUANTITY().String(), "");
    }
}

TEST(VariableTypes, InitialisationRunsOnceForAThreeLevelChain) {
    // The chain has three levels below the host class. If every constructor on the way
    // initialised, the count would be 3; it has to be 1 however deep the type lies.
    RK_FLOW_MOL_LIQ_REV flow; // : RK_FLOW_MOL_REV : RK_FLOW_MOL
    EXPECT_EQ(flow.SystemInitialisations(), 1);
    RK_MOLEFRACTION_WIDE x(true); // : RK_MOLEFRACTION : RK_FRACTION
    EXPECT_EQ(x.SystemInitialisations(), 1);
    // The direct base, RK_MOLEFRACTION, has 1 as its upper bound. Reading 1e30 shows that the one
    // initialisation used the answers of the most derived type.
    EXPECT_EQ(x.UPPER().Real(), 1e30);
    // The flag must hold for the whole chain: no base may initialise on its own when the derived
    // type was told not to.
    RK_MASSFRACTION_WIDE bare(false);
    EXPECT_EQ(bare.SystemInitialisations(), 0);
    // Initialised once, after the most-derived functions are in place.
    RK_POWER_ELECTRIC power(true);
    EXPECT_EQ(power.SystemInitialisations(), 1);
    // RK_POWER, the base, answers "Power" and row 19. Virtual calls made while a base constructor
    // runs reach only that base's functions, so an initialisation started there would leave those
    // values instead of "ElectricPower" and 47.
    EXPECT_STREQ(power.PHYSICALQUANTITY().String(), "ElectricPower");
    EXPECT_EQ(power.UnitRow(), 47);
}

TEST(VariableTypes, CachedValuesAreBuiltFromRealsAndStringsWithFlagsZero) {
    for (const TypeRow& r : Rows()) {
        SCOPED_TRACE(r.expected.name);
        // Built bare on purpose: the cached defaults come from the type's functions and must be
        // right without any initialisation of the object.
        std::unique_ptr<RK_REALVARIABLE> v(r.make(false));
        // The four numeric defaults. The pointers are only borrowed from the type's cache and must
        // not be deleted.
        for (RK_Value* real : {v->RK_DefaultVALUE(), v->RK_DefaultLOWER(), v->RK_DefaultUPPER(),
                               v->RK_DefaultSCALE()}) {
            // The kind is checked as well as the flags, because the table writes many defaults as
            // whole numbers, such as 1000 or 25, and these too have to be held as reals.
            EXPECT_EQ(real->kind(), RK_Value::Kind::Real);
            // The cached objects are shared by all variables of the type, so a flag set on one of
            // them would show in every variable that asks.
            EXPECT_EQ(real->Flags(), 0u);
        }
        // Quantity and unit are held as text, also for types that leave them blank, where the
        // host's object answers.
        for (RK_Value* text : {v->RK_DefaultPHYSICALQUANTITY(), v->RK_DefaultBASEUOMNAME()}) {
            EXPECT_EQ(text->kind(), RK_Value::Kind::Text);
            EXPECT_EQ(text->Flags(), 0u);
        }
    }
}

// The census of the default-attribute functions the library defines: a type defines a
// function exactly where its cached object differs from its base's.
TEST(VariableTypes, OwnCachedValuesNumberAsTheCensusCountsThem) {
    // One counter for each default-attribute function. Each counts the types whose function
    // answers with another object than the direct base's function does.
    int value = 0, lower = 0, upper = 0, scale = 0, quantity = 0, unit = 0;
    for (const TypeRow& r : Rows()) {
        std::unique_ptr<RK_REALVARIABLE> t(r.make(false));
        // The direct base, not the host, is what the type is compared with. For a type directly
        // under RK_REALVARIABLE the two are the same.
        std::unique_ptr<RK_REALVARIABLE> b(r.makeBase());
        // Addresses are compared, not values, and a difference adds 1. RK_FLOW_MOL_LIQ repeats its
        // base's 10 and is still counted, because it has an object of its own; RK_MOLEFRACTION
        // answers with the object of RK_FRACTION and adds nothing.
        value += t->RK_DefaultVALUE() != b->RK_DefaultVALUE();
        lower += t->RK_DefaultLOWER() != b->RK_DefaultLOWER();
        upper += t->RK_DefaultUPPER() != b->RK_DefaultUPPER();
        scale += t->RK_DefaultSCALE() != b->RK_DefaultSCALE();
        quantity += t->RK_DefaultPHYSICALQUANTITY() != b->RK_DefaultPHYSICALQUANTITY();
        unit += t->RK_DefaultBASEUOMNAME() != b->RK_DefaultBASEUOMNAME();
    }
    // The other 33 of the 188 types take VALUE from a base. Dropping a definition that merely
    // repeats the base's number would leave the effective values as they are, yet lower one of
    // these counts.
    EXPECT_EQ(value, 155);
    EXPECT_EQ(lower, 161);
    EXPECT_EQ(upper, 161);
    // The one type is RK_POLATTRATES, with a scale of 1000. All others answer with the host's
    // object.
    EXPECT_EQ(scale, 1);
    // Quantity and unit need not come in pairs: RK_MOLE_PERCENT names a quantity of its own but
    // takes the "%" of RK_PERCENT, so it counts here and not in the unit count.
    EXPECT_EQ(quantity, 94);
    EXPECT_EQ(unit, 91);
    // 155 + 161 + 161 + 1 + 94 + 91 = 663, the number of default functions of these six kinds that
    // the types define.
    EXPECT_EQ(value + lower + upper + scale + quantity + unit, 663);
}

TEST(VariableTypes, InheritedDefaultsAreTheBasesObjectOwnOnesAreNot) {
    // The variables are bare, since only the cached objects behind the default functions are
    // compared. They cover one family at all three depths, with the host beside it.
    RK_FLOW_MOL mol(false);
    RK_FLOW_MOL_REV rev(false);
    RK_FLOW_MOL_LIQ_REV liqRev(false);
    RK_FLOW_MOL_LIQ liq(false);
    RK_REALVARIABLE host(false);
    // Inherited: the very object of the class that defines it.
    EXPECT_EQ(liqRev.RK_DefaultPHYSICALQUANTITY(), mol.RK_DefaultPHYSICALQUANTITY());
    EXPECT_EQ(liqRev.RK_DefaultBASEUOMNAME(), mol.RK_DefaultBASEUOMNAME());
    // Nothing in this chain defines a scale, so the question passes through all three levels and
    // the host's object answers.
    EXPECT_EQ(liqRev.RK_DefaultSCALE(), host.RK_DefaultSCALE());
    // Own, even with the same value: a filled cell has its own cached object.
    EXPECT_NE(rev.RK_DefaultLOWER(), mol.RK_DefaultLOWER());
    // Both bounds are -1e10, as the next line confirms, but each type has its own object. Equal
    // values therefore do not prove inheritance; only equal addresses do.
    EXPECT_NE(liqRev.RK_DefaultLOWER(), rev.RK_DefaultLOWER());
    EXPECT_EQ(liqRev.RK_DefaultLOWER()->Real(), rev.RK_DefaultLOWER()->Real());
    EXPECT_NE(liq.RK_DefaultVALUE(), mol.RK_DefaultVALUE());
    EXPECT_EQ(liq.RK_DefaultVALUE()->Real(), mol.RK_DefaultVALUE()->Real());

    // The temporaries live to the end of the whole check. The objects they answer with belong to
    // the type and not to the variable, so the addresses can be compared.
    EXPECT_EQ(RK_ENTR_MOL_SOL(false).RK_DefaultVALUE(), RK_ENTR_MOL(false).RK_DefaultVALUE());
    // The pair above shares one object for VALUE, and this pair does not, although the table shows
    // equal numbers in both cases. Which types repeat a value and which inherit it cannot be read
    // from the effective table, so examples are pinned here.
    EXPECT_NE(RK_GIBBS_MOL_LIQ(false).RK_DefaultVALUE(), RK_GIBBS_MOL(false).RK_DefaultVALUE());
    EXPECT_NE(RK_GIBBS_MOL_LIQ(false).RK_DefaultPHYSICALQUANTITY(),
              RK_GIBBS_MOL(false).RK_DefaultPHYSICALQUANTITY());
    // Both lower bounds are 0.1, held in two objects.
    EXPECT_NE(RK_CP_MASS_VAP(false).RK_DefaultLOWER(), RK_CP_MASS(false).RK_DefaultLOWER());
    // RK_MOLEFRACTION and RK_VAPFRACTION_WIDE both derive from RK_FRACTION and both start at 0.5.
    // The first inherits that value, while the second defines it again.
    EXPECT_EQ(RK_MOLEFRACTION(false).RK_DefaultVALUE(), RK_FRACTION(false).RK_DefaultVALUE());
    EXPECT_NE(RK_VAPFRACTION_WIDE(false).RK_DefaultVALUE(), RK_FRACTION(false).RK_DefaultVALUE());
    EXPECT_EQ(RK_VAPFRACTION_WIDE(false).RK_DefaultVALUE()->Real(),
              RK_FRACTION(false).RK_DefaultVALUE()->Real());
    // Within one type the answers may be mixed: RK_VISC_LIQ has its own object for VALUE but takes
    // the lower bound of RK_VISCOSITY.
    EXPECT_NE(RK_VISC_LIQ(false).RK_DefaultVALUE(), RK_VISCOSITY(false).RK_DefaultVALUE());
    EXPECT_EQ(RK_VISC_LIQ(false).RK_DefaultLOWER(), RK_VISCOSITY(false).RK_DefaultLOWER());
    // The unit "%" is inherited here while the quantity below is the type's own, so the two must
    // be looked up separately.
    EXPECT_EQ(RK_MOLE_PERCENT(false).RK_DefaultBASEUOMNAME(),
              RK_PERCENT(false).RK_DefaultBASEUOMNAME());
    EXPECT_NE(RK_MOLE_PERCENT(false).RK_DefaultPHYSICALQUANTITY(),
              RK_PERCENT(false).RK_DefaultPHYSICALQUANTITY());

    // RK_DENS_MASS_LIQ and RK_ANGLE_RAD define nothing: every answer is their base's object.
    RK_DENS_MASS_LIQ dl(false);
    RK_DENS_MASS d(false);
    // The two types compared here and below add nothing to any count of the census, and each
    // exists as a separate type only.
    EXPECT_EQ(dl.RK_DefaultVALUE(), d.RK_DefaultVALUE());
    EXPECT_EQ(dl.RK_DefaultLOWER(), d.RK_DefaultLOWER());
    EXPECT_EQ(dl.RK_DefaultUPPER(), d.RK_DefaultUPPER());
    EXPECT_EQ(dl.RK_DefaultPHYSICALQUANTITY(), d.RK_DefaultPHYSICALQUANTITY());
    EXPECT_EQ(dl.RK_DefaultBASEUOMNAME(), d.RK_DefaultBASEUOMNAME());
    EXPECT_EQ(RK_ANGLE_RAD(false).RK_DefaultVALUE(), RK_ANGLE(false).RK_DefaultVALUE());

    // Host fall-through: RK_COMPONENTATTRIBUTE's bounds, the fractions' quantity.
    EXPECT_EQ(RK_COMPONENTATTRIBUTE(false).RK_DefaultLOWER(), host.RK_DefaultLOWER());
    EXPECT_EQ(RK_COMPONENTATTRIBUTE(false).RK_DefaultUPPER(), host.RK_DefaultUPPER());
    // The value is the one numeric default this type sets itself. Its bounds, just above, are the
    // host's own objects and would follow any change the host makes to them.
    EXPECT_NE(RK_COMPONENTATTRIBUTE(false).RK_DefaultVALUE(), host.RK_DefaultVALUE());
    // The question passes through RK_FRACTION, which names no quantity either, and ends at the
    // host.
    EXPECT_EQ(RK_FRACTIONPOSNEG(false).RK_DefaultPHYSICALQUANTITY(),
              host.RK_DefaultPHYSICALQUANTITY());
    // The position is a plain number, not a cached object, so here equal values are all that can
    // be compared.
    EXPECT_EQ(RK_K_VALUE(false).RK_PQRow(), host.RK_PQRow());
}

TEST(VariableTypes, ObjectsOfOneTypeShareOneCachedObjectPerAttribute) {
    // One variable is initialised and the other bare, to show that the cached object does not
    // depend on the flag.
    RK_TEMPERATURE a, b(false);
    EXPECT_EQ(a.RK_DefaultVALUE(), b.RK_DefaultVALUE());
    // Asking twice must give the same address. A function that built a new value at each call
    // would fail here, and the address comparisons of the census would then count every type.
    EXPECT_EQ(a.RK_DefaultVALUE(), a.RK_DefaultVALUE());
    RK_POLATTRATES p, q;
    EXPECT_EQ(p.RK_DefaultSCALE(), q.RK_DefaultSCALE());
    // Checks the cached default, while the next line reads the attribute of an initialised
    // variable. Together they follow the 1000 from the type to the variable.
    EXPECT_EQ(p.RK_DefaultSCALE()->Real(), 1000.0);
    EXPECT_EQ(p.SCALE().Real(), 1000.0);
    // The type's scale has to be an object of its own. Were it the host's object with a changed
    // value, every variable type would take on the 1000.
    EXPECT_NE(p.RK_DefaultSCALE(), RK_REALVARIABLE(false).RK_DefaultSCALE());
}

// Particular rows of the type tables, one by one.
TEST(VariableTypes, ParticularRowsOfTheTypeTables) {
    // Of the three heat holdups only the liquid one starts below zero. The vapour type and the
    // base both have 1, so a sign lost or spread to a relative shows here.
    EXPECT_EQ(RK_HOLDUP_HEAT_LIQ().VALUE().Real(), -1.0);
    EXPECT_EQ(RK_HOLDUP_HEAT_VAP().VALUE().Real(), 1.0);
    EXPECT_EQ(RK_HOLDUP_HEAT().VALUE().Real(), 1.0);
    // The trailing underscore marks a type apart from RK_FLOW_MASS: its lower bound is -1e10 where
    // the base has 0, while the upper bound and the value agree with the base.
    RK_FLOW_MASS_ fm;
    EXPECT_EQ(fm.LOWER().Real(), -1e10);
    EXPECT_EQ(fm.UPPER().Real(), 1e10);
    EXPECT_EQ(fm.VALUE().Real(), 1000.0);
    RK_FLOW_MOL_ fmol;
    // These bounds reach to 1e30 on both sides, unlike the 1e10 of the matching mass-flow type
    // above, so one row cannot be copied from the other.
    EXPECT_EQ(fmol.LOWER().Real(), -1e30);
    EXPECT_EQ(fmol.UPPER().Real(), 1e30);
    EXPECT_EQ(fmol.VALUE().Real(), 10.0);
    // Two levels below RK_FLOW_MOL, and still with that type's quantity, unit and position.
    RK_FLOW_MOL_VAP_REV vr;
    EXPECT_STREQ(vr.PHYSICALQUANTITY().String(), "MoleFlow");
    EXPECT_STREQ(vr.BASEUOMNAME().String(), "kmol/hr");
    EXPECT_EQ(vr.RK_PQRow(), 11);
    EXPECT_EQ(vr.RK_PQCol(), 3);
    // The type gives 0, 0 as its position. That is an answer of its own and must not be taken for
    // a blank that falls through to the host.
    EXPECT_EQ(RK_FLOW_MASS_SPECIFIC().RK_PQRow(), 0);
    EXPECT_EQ(RK_FLOW_MASS_SPECIFIC().RK_PQCol(), 0);

    // The base, RK_TEMPERATURE_ABS, ends at 5273, far below this type's value of 1e6. The upper
    // bound therefore has to be raised together with the value, while the lower bound stays at 27.
    RK_REFTEMP ref;
    EXPECT_EQ(ref.VALUE().Real(), 1e6);
    EXPECT_EQ(ref.LOWER().Real(), 27.0);
    EXPECT_EQ(ref.UPPER().Real(), 1e6);
    EXPECT_STREQ(ref.PHYSICALQUANTITY().String(), "AbsoluteTemperature");
    EXPECT_STREQ(ref.BASEUOMNAME().String(), "K");
    EXPECT_EQ(ref.UnitRow(), 22);
    EXPECT_EQ(ref.UnitCol(), 1);
    // The two types share the base RK_PRESS_DIFF and a lower bound of 0, and differ in the upper
    // bound: 5e6 for the drop and 500 for the rise.
    EXPECT_EQ(RK_PRESS_DROP().UPPER().Real(), 5e6);
    EXPECT_EQ(RK_PRESS_RISE().UPPER().Real(), 500.0);
    // The row is the one RK_PRESS_DIFF uses, with column 1 for "N/m2" in place of column 5 for
    // "bar".
    EXPECT_EQ(RK_DELTA_P().RK_PQRow(), 75);
    EXPECT_EQ(RK_DELTA_P().RK_PQCol(), 1);

    RK_ENTH_MOL_SOL hs;
    // Half the 0.05 of the base RK_ENTH_MOL, and with bounds of 10 either way where the base has
    // 1000.
    EXPECT_EQ(hs.VALUE().Real(), 0.025);
    EXPECT_EQ(hs.LOWER().Real(), -10.0);
    EXPECT_EQ(hs.UPPER().Real(), 10.0);
    // Not to be confused with RK_GIBBS_MOL_SOL, whose name differs by one letter. That one has the
    // quantity "MolarEnthalpy" in GJ/kmol at row 39; this one derives straight from the host class
    // and has "MolarGibbs" in kJ/kmol at row 0.
    RK_GIBB_MOL_SOL gs;
    EXPECT_STREQ(gs.PHYSICALQUANTITY().String(), "MolarGibbs");
    EXPECT_STREQ(gs.BASEUOMNAME().String(), "kJ/kmol");
    EXPECT_EQ(gs.RK_PQRow(), 0);
    // Both are at row 39, though neither type derives from the other: the Gibbs types name the
    // same quantity as the enthalpy types.
    EXPECT_EQ(RK_GIBBS_MOL_VAP().RK_PQRow(), RK_ENTH_MOL().RK_PQRow());
    EXPECT_EQ(RK_HT_COEF_AREA().LOWER().Real(), 1e-20);

    // The base, RK_VOL_MOL, does not go below 0.0002. This type starts at 0 and may be negative,
    // so it must replace the value and both bounds, and keeps only quantity, unit and position.
    RK_VOL_ACT va;
    EXPECT_EQ(va.VALUE().Real(), 0.0);
    EXPECT_EQ(va.LOWER().Real(), -1e6);
    EXPECT_STREQ(va.PHYSICALQUANTITY().String(), "MolarVolume");
    RK_DENS_MOL_VAP dv;
    // The base starts at 20 and ends at 5000. Only the lower bound of 1e-30 agrees between the
    // two.
    EXPECT_EQ(dv.VALUE().Real(), 0.01);
    EXPECT_EQ(dv.LOWER().Real(), 1e-30);
    EXPECT_EQ(dv.UPPER().Real(), 250.0);

    RK_WT_PERCENT wt;
    EXPECT_STREQ(wt.PHYSICALQUANTITY().String(), "WeightPercent");
    EXPECT_STREQ(wt.BASEUOMNAME().String(), "%");
    // Keeps the quantity "Percent" of its base but not the limits of 0 and 100: values may run
    // from -1e9 to 1e9.
    RK_PERCENTU pu;
    EXPECT_STREQ(pu.PHYSICALQUANTITY().String(), "Percent");
    EXPECT_EQ(pu.LOWER().Real(), -1e9);
    // The base RK_NEGATIVE ends just below zero, at -1e-9, whereas this type lets zero itself in.
    EXPECT_EQ(RK_NEG_LARGE().UPPER().Real(), 0.0);
    // The value sits right on the lower bound, both being 1.
    EXPECT_EQ(RK_GTE_ONE().VALUE().Real(), RK_GTE_ONE().LOWER().Real());

    RK_COMPONENTATTRIBUTE ca;
    // A plain host variable supplies the expected bounds and position, since this type sets none
    // of them and the numbers are the host's to choose.
    RK_REALVARIABLE host;
    EXPECT_EQ(ca.VALUE().Real(), 1e35);
    EXPECT_EQ(ca.LOWER().Real(), host.LOWER().Real());
    EXPECT_EQ(ca.UPPER().Real(), host.UPPER().Real());
    EXPECT_EQ(ca.UnitRow(), host.UnitRow());
    RK_POWER power;
    EXPECT_STREQ(power.PHYSICALQUANTITY().String(), "Power");
    // Row 19 and column 3, against 47 and 2 for RK_POWER_ELECTRIC, which derives from this type.
    EXPECT_EQ(power.UnitRow(), 19);
    EXPECT_EQ(power.UnitCol(), 3);
    // A unit text may come with the position 0, 0, so neither of the two can be worked out from
    // the other.
    EXPECT_EQ(RK_VOLTAGE().RK_PQRow(), 0);
    EXPECT_STREQ(RK_VOLTAGE().BASEUOMNAME().String(), "V");
}

TEST(VariableTypes, AssignmentGoesThroughTheHostAndDereferenceIsTheObject) {
    RK_TEMPERATURE a, b;
    // The value must differ from the default of 25, or the check after the assignment would pass
    // without anything having been copied.
    RK_Value fifty = RK_Value::User(50.0);
    b.VALUE().Assign(&fifty);
    // Binding the result to a reference of the derived type also checks, while compiling, that
    // assignment does not answer with a reference to the host class.
    RK_TEMPERATURE& r = (a = b);
    EXPECT_EQ(&r, &a);
    EXPECT_EQ(a.VALUE().Real(), 50.0);
    EXPECT_EQ(&*a, &a);
    RK_FLOW_MOL_LIQ_REV f;
    EXPECT_EQ(&*f, &f);
    // The address check above would hold for a reference to a base class too. This one demands the
    // exact type, so that code written against *f keeps the functions of RK_FLOW_MOL_LIQ_REV.
    static_assert(std::is_same_v<decltype(*f), RK_FLOW_MOL_LIQ_REV&>);
}

TEST(VariableTypes, EveryTypesWrappersAnswerTheHostIdAndMakeAnInitialisedDefault) {
    support::AllocGuard guard;
    // One id serves for all the types: the wrappers answer with that of RK_REALVARIABLE and not
    // with one for each type. It is copied into a string so that the comparisons below go by
    // content.
    const std::string id = RK_REALVARIABLE::RK_ContainerId();
    for (const TypeRow& r : Rows()) {
        SCOPED_TRACE(r.expected.name);
        EXPECT_EQ(r.externalId(), id);
        EXPECT_EQ(r.virtualId(), id);
        std::unique_ptr<RK_Type> made(r.newDefaultVirtual());
        // The two assertions come before the cast. A null result or an object of another type ends
        // the test here instead of being used below.
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(r.isType(made.get()));
        // A static_cast is enough, since the line above has confirmed the row's type and MakeRow
        // has checked that every such type derives from RK_REALVARIABLE.
        auto& v = static_cast<RK_REALVARIABLE&>(*made);
        // An object made through the wrapper has to be initialised exactly once, just like one
        // built directly, and is then held to the same row.
        EXPECT_EQ(v.SystemInitialisations(), 1);
        ExpectEffective(v, r.expected);
    }
    // A second pass over the same types, now with memory refused. It is kept apart from the first
    // so that every type has been made successfully before.
    for (const TypeRow& r : Rows()) {
        SCOPED_TRACE(r.expected.name);
        zeb::FailAllocationsAfter(0); // the wrapper itself lives on the stack
        RK_Type* none = r.newDefaultVirtual();
        // Cleared right after the call and before the check, so that neither the reporting of a
        // failure nor the next type runs with allocations refused.
        zeb::ClearAllocationFailure();
        EXPECT_EQ(none, nullptr);
    }
    // Covers both passes: the objects made in the first have been deleted, and the refused
    // attempts of the second must have left nothing behind.
    EXPECT_EQ(guard.Leaked(), 0);
}
