/*
 * Holds the tables from which a sweep draws its points, and the rules that pair a phase
 * configuration with flash bases. A point combines a system, one of that system's configurations,
 * a given quantity and a basis that BasesFor allows for the two. The tables are built on first use
 * and last until the process exits, so the pointers a point keeps into them stay good.
 */
#include "support/phase_space_systems.h"

#include <cstring>

namespace phase_space {
namespace {

constexpr double kAtm = 1.01325;

// Compares characters, not addresses, since equal literals in different source files need not
// share one address. Neither pointer may be null.
bool Same(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

} // namespace

bool SinglePhase(const char* phases) {
    return Same(phases, kV) || Same(phases, kL);
}

// Each z runs parallel to its components and sums to 1: a trace is taken off a main component, as
// in 0.5 - 1e-9 beside 1e-9. An absent component stays listed with a fraction of 0.0, so the zero
// itself is exercised.
const std::vector<System>& Systems() {
    static const std::vector<System> kSystems = {
        {"benzene/toluene", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, kAtm, {kVL, kV, kL}},
        {"methanol/water", {"METHANOL", "WATER"}, {0.5, 0.5}, kAtm, {kVL, kV, kL, kLFW}},
        {"propane/n-butane at 10 bar", {"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 10.0, {kVL, kV}},
        {"nitrogen/oxygen at 1 bar", {"NITROGEN", "OXYGEN"}, {0.79, 0.21}, 1.0, {kVL, kV}},
        {"hydrogen/methane at 1 bar", {"HYDROGEN", "METHANE"}, {0.5, 0.5}, 1.0, {kVL, kV}},
        {"hexane/water/toluene",
         {"HEXANE", "WATER", "TOLUENE"},
         {0.4, 0.4, 0.2},
         1.0,
         {kVLL, kVL, kLFW}},
        {"heptane/water", {"HEPTANE", "WATER"}, {0.5, 0.5}, 1.0, {kVLFW, kVLL, kLFW}},
        {"water", {"WATER"}, {1.0}, kAtm, {kVL, kV, kL, kLFW}},
        {"benzene", {"BENZENE"}, {1.0}, kAtm, {kVL}},
        {"benzene/toluene with a 1e-9 trace of methanol",
         {"BENZENE", "TOLUENE", "METHANOL"},
         {0.5, 0.5 - 1e-9, 1e-9},
         kAtm,
         {kVL}},
        {"benzene/toluene with no water",
         {"BENZENE", "TOLUENE", "WATER"},
         {0.5, 0.5, 0.0},
         kAtm,
         {kVL}},
        {"water with no methanol", {"METHANOL", "WATER"}, {0.0, 1.0}, kAtm, {kVL, kV, kL}},
        {"water with a 1e-9 trace of methanol",
         {"METHANOL", "WATER"},
         {1e-9, 1.0 - 1e-9},
         kAtm,
         {kVL}},
        {"heptane/water with no toluene",
         {"HEPTANE", "WATER", "TOLUENE"},
         {0.5, 0.5, 0.0},
         1.0,
         {kVLFW, kVLL}},
        {"heptane/water with a 1e-9 trace of toluene",
         {"HEPTANE", "WATER", "TOLUENE"},
         {0.5 - 1e-9, 0.5, 1e-9},
         1.0,
         {kVLFW, kVLL}},
    };
    return kSystems;
}

const std::vector<const char*>& Bases() {
    static const std::vector<const char*> kBases = {"Equation",    "SmoothEquation", "Procedure",
                                                    "ProcedurePH", "ProcedurePV",    "ProcedureTV"};
    return kBases;
}

std::vector<const char*> BasesFor(const char* phases, Given given) {
    // One phase leaves nothing to split, so the given quantity is not looked at here.
    if (SinglePhase(phases)) return {"Equation"};
    std::vector<const char*> bases = {"Equation", "SmoothEquation", "Procedure"};
    // Without a vapour the procedures added below do not apply, even when an enthalpy or a vapour
    // fraction is given.
    if (Same(phases, kLFW)) return bases;
    // At most one of these matches: kVL with kEnthalpy gives four bases, while a temperature or a
    // mass vapour fraction keeps the three above.
    if (given == Given::kEnthalpy) bases.push_back("ProcedurePH");
    if (given == Given::kVapourFraction) bases.push_back("ProcedurePV");
    if (given == Given::kTemperatureVapourFraction) bases.push_back("ProcedureTV");
    return bases;
}

const char* GivenName(Given given) {
    switch (given) {
    case Given::kTemperature:
        return "T";
    case Given::kVapourFraction:
        return "VF";
    case Given::kMassVapourFraction:
        return "mass VF";
    case Given::kEnthalpy:
        return "H";
    case Given::kTemperatureVapourFraction:
        return "T and VF";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

const char* PathName(Path path) {
    switch (path) {
    case Path::kFresh:
        return "fresh";
    case Path::kMoved:
        return "moved";
    case Path::kMovedComposition:
        return "moved composition";
    case Path::kSensor:
        return "sensor";
    case Path::kFromSplit:
        return "from two phases";
    case Path::kFromSplitWithSensor:
        return "from two phases, sensor";
    case Path::kReSolved:
        return "re-solved as it stands";
    }
    return "?";
}

} // namespace phase_space
