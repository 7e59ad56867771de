#pragma once
// One reaction of a reaction configuration as a user states it: its law, phase, stoichiometry
// and kinetic constants, which Flowsheet::SetReaction enters as the configuration's paths.
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct Reaction {
    std::string name;               // the reaction's name in the configuration ("R1")
    std::string law = "PowerLaw";   // the class's rate law: "PowerLaw", "LHHW", "GLHHW" or "Equil"
    std::string phase = "Vapor";    // where it reacts: "Vapor", "Liquid", "Liquid1" or "Liquid2"
    std::string basis = "Molarity"; // the concentrations its driving force takes
    // Each component's stoichiometric coefficient, reactants negative, products positive.
    std::vector<std::pair<std::string, double>> coefficients;
    // The components of the forward driving force and their powers; none given, each reactant to
    // the power of its coefficient's size.
    std::vector<std::pair<std::string, double>> exponents;
    // k = preExponential T^temperatureExponent exp(-activationEnergy / (R T)), T in K.
    double preExponential = 0.0;
    double activationEnergy = 0.0; // GJ/kmol
    double temperatureExponent = 0.0;
    std::string keqMethod = "Correlation"; // the equilibrium constant's: or "Rigorous"
};

} // namespace sim
