#include "quantity_sizes.h"

#include "zebexp/variables.h"

#include <cstring>

namespace sim {
namespace {

struct Size {
    const char* quantity;
    double size; // in the quantity's base unit
};

// The quantities whose values in a process lie far from 1 in their base unit. A temperature in
// degrees Celsius is sized by the ice point's absolute temperature, beside which the rows read it.
const Size kSizes[] = {
    {"Temperature", 273.15},         // C
    {"AbsoluteTemperature", 273.15}, // K
    {"TemperatureDifference", 10.0}, // C
    {"MassDensity", 1000.0},         // kg/m3
    {"MolarDensity", 10.0},          // kmol/m3
    {"MassFlow", 1000.0},            // kg/hr
    {"MoleFlow", 100.0},             // kmol/hr
    {"VolumetricFlow", 100.0},       // m3/hr
    {"Mass", 1000.0},                // kg
    {"Moles", 100.0},                // kmol
    {"MolarWeight", 100.0},          // kg/kmol
    {"MolarEnthalpy", 0.1},          // GJ/kmol
    {"MolarEntropy", 100.0},         // kJ/kmol/K
    {"MolarHeatCapacity", 100.0},    // kJ/kmol/K
    {"Percent", 100.0},              // %
    {"MolePercent", 100.0},
    {"WeightPercent", 100.0},
    {"VolumePercent", 100.0},
    {"Power", 1000.0},   // kW
    {"TimeSec", 3600.0}, // s
    {"TimeMin", 60.0},   // min
};

} // namespace

std::optional<double> QuantitySize(const RK_VarParam& variable) {
    const auto* real = dynamic_cast<const RK_REALVARIABLE*>(&variable);
    const char* quantity = real ? real->AttributeText(RK_REALVARIABLE::kQuantity).c_str() : "";
    if (!*quantity) return std::nullopt;
    for (const Size& s : kSizes)
        if (std::strcmp(s.quantity, quantity) == 0) return s.size;
    return 1.0;
}

} // namespace sim
