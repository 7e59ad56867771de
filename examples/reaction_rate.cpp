// The reaction models at a fixed state: a power-law rate and an equilibrium constant, each
// printed beside its closed form worked here from the values given. Exits 1 where one differs
// from it by more than the solve's tolerance allows.
#include "sim/flowsheet.h"
#include "sim/reaction.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Composition = std::vector<std::pair<std::string, double>>;

constexpr double kR = 8.31433;          // kJ/kmol/K, the library's gas constant for the constants
constexpr double kGasLaw = 8.314462618; // kJ/kmol/K, the property package's ideal-gas law
constexpr double kCToK = 273.15;
constexpr double kTolerance = sim::SolveOptions{}.tolerance;

// One reacting point E at `celsius` and `bar` with the mole fractions `z`, over the configuration
// CFG that holds `reaction` alone, built and solved: false, saying why, where it does not solve.
bool SolvePoint(sim::Flowsheet& sheet, const sim::Reaction& reaction, double celsius, double bar,
                const Composition& z) {
    std::vector<std::string> components;
    for (const auto& [c, x] : z) components.push_back(c);
    bool ok = sheet.AddGlobal("UVORXNCFG", "CFG") && sheet.SetComponents("CFG", components) &&
              sheet.SetReaction("CFG", reaction) && sheet.Add("UVORXNRATE", "E") &&
              sheet.SetComponents("E", components) && sheet.SetText("E.IRXNCFG", "CFG") &&
              sheet.SetFixed("E.T", celsius) && sheet.SetFixed("E.P", bar);
    for (const auto& [c, x] : z) ok = ok && sheet.SetFixed("E.Z." + c, x);
    if (!ok || !sheet.Build()) {
        std::fprintf(stderr, "%s\n", sheet.Error().c_str());
        return false;
    }
    const sim::SolveReport report = sheet.Solve();
    if (!report.converged) std::fprintf(stderr, "%s\n", report.message.c_str());
    return report.converged;
}

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    for (const sim::VariableReport& v : sheet.Variables())
        if (v.path == path) return v.value;
    return std::nan("");
}

// Prints the model's value beside the closed form's; false where they lie further apart than
// `bound`, relative to the closed form.
bool Compare(const char* what, const char* unit, double model, double closed, double bound) {
    const double difference = std::fabs(model - closed) / std::fabs(closed);
    std::printf("%-13s %-11s %15.9g %15.9g %10.1e %8.0e\n", what, unit, model, closed, difference,
                bound);
    return difference <= bound;
}

void Heading() {
    std::printf("%-13s %-11s %15s %15s %10s %8s\n", "", "unit", "model", "closed form", "rel. diff",
                "bound");
}

// CH4 + 2 O2 -> CO2 + 2 H2O in the vapour, first order in methane and in oxygen, at 1000 K:
// rate = 3600 k0 exp(-E / (R T)) c(CH4) c(O2) per hour, c = z P / (R T) of the ideal gas.
bool PowerLaw(sim::Library& library) {
    sim::Reaction r;
    r.name = "R1";
    r.coefficients = {{"METHANE", -1.0}, {"OXYGEN", -2.0}, {"CARBON-DIOXIDE", 1.0}, {"WATER", 2.0}};
    r.exponents = {{"METHANE", 1.0}, {"OXYGEN", 1.0}};
    r.preExponential = 1e8;     // m3/kmol/s
    r.activationEnergy = 0.125; // GJ/kmol
    const double celsius = 726.85, bar = 1.0;
    const Composition z = {
        {"METHANE", 0.05}, {"OXYGEN", 0.15}, {"CARBON-DIOXIDE", 0.3}, {"WATER", 0.5}};
    sim::Flowsheet sheet(&library);
    if (!SolvePoint(sheet, r, celsius, bar, z)) return false;

    const double kelvin = celsius + kCToK;
    const double k = r.preExponential * std::exp(-r.activationEnergy * 1e6 / (kR * kelvin));
    const double total = bar * 1e2 / (kGasLaw * kelvin); // kmol/m3
    const double methane = z[0].second * total, oxygen = z[1].second * total;
    const double rate = 3600.0 * k * methane * oxygen;
    // The five rows from the composition to the rate (the density, the concentrations, the
    // constant, the driving force, the rate) each hold within the tolerance's share of terms the
    // size of their values: the rate within five times the tolerance, bounded at ten.
    const double bound = 10.0 * kTolerance;
    std::printf("power law, CH4 + 2 O2 -> CO2 + 2 H2O, at %g C (%g K) and %g bar\n", celsius,
                kelvin, bar);
    Heading();
    bool agree = Compare("k", "m3/kmol/s", Value(sheet, "E.IRXNMODEL.K.R1"), k, bound);
    agree = Compare("c(METHANE)", "kmol/m3", Value(sheet, "E.IRXNMODEL.DRVFORCE.1.CONC.METHANE"),
                    methane, bound) &&
            agree;
    agree = Compare("c(OXYGEN)", "kmol/m3", Value(sheet, "E.IRXNMODEL.DRVFORCE.1.CONC.OXYGEN"),
                    oxygen, bound) &&
            agree;
    agree =
        Compare("rate", "kmol/hr/m3", Value(sheet, "E.IRXNMODEL.RATE.R1"), rate, bound) && agree;
    agree =
        Compare("rate(OXYGEN)", "kmol/hr/m3", Value(sheet, "E.RATE.OXYGEN"), -2.0 * rate, bound) &&
        agree;
    return agree;
}

// CO2 + 3 H2 = CH3OH + H2O in the vapour at 25 C: K = exp(-dG / (R T)) from the ideal-gas Gibbs
// energies of formation at 25 C and 1 bar of B.E. Poling, J.M. Prausnitz, J.P. O'Connell, "The
// Properties of Gases and Liquids", 5th ed., 2001, Appendix A, in kJ/mol.
bool Equilibrium(sim::Library& library) {
    const std::vector<std::pair<std::string, double>> formation = {
        {"CARBON-DIOXIDE", -394.38}, {"HYDROGEN", 0.0}, {"METHANOL", -162.24}, {"WATER", -228.42}};
    sim::Reaction r;
    r.name = "R1";
    r.law = "Equil";
    r.keqMethod = "Rigorous";
    r.coefficients = {
        {"CARBON-DIOXIDE", -1.0}, {"HYDROGEN", -3.0}, {"METHANOL", 1.0}, {"WATER", 1.0}};
    const double celsius = 25.0, bar = 1.0;
    const Composition z = {
        {"CARBON-DIOXIDE", 0.2}, {"HYDROGEN", 0.6}, {"METHANOL", 0.15}, {"WATER", 0.05}};
    sim::Flowsheet sheet(&library);
    if (!SolvePoint(sheet, r, celsius, bar, z)) return false;

    const double kelvin = celsius + kCToK;
    double dG = 0.0, terms = 0.0; // kJ/mol
    for (size_t i = 0; i < formation.size(); ++i) {
        dG += r.coefficients[i].second * formation[i].second;
        terms += std::fabs(r.coefficients[i].second * formation[i].second);
    }
    const double lnK = -dG * 1e3 / (kR * kelvin);
    // The Gibbs energies' rows and their sum's row each hold within the tolerance in GJ/kmol, so
    // dG stands within the tolerance times twice the terms' sum and dG itself; ln K's row and
    // K's within the tolerance of themselves.
    const double lnBound = kTolerance * ((2.0 * terms + std::fabs(dG)) * 1e3 / (kR * kelvin) +
                                         std::fmax(1.0, std::fabs(lnK)));
    std::printf("\nequilibrium, CO2 + 3 H2 = CH3OH + H2O, at %g C (%g K) and %g bar;"
                " dG = %g kJ/mol\n",
                celsius, kelvin, bar, dG);
    Heading();
    bool agree =
        Compare("ln K", "", Value(sheet, "E.IRXNMODEL.LNKEQ.R1"), lnK, lnBound / std::fabs(lnK));
    agree =
        Compare("K", "", Value(sheet, "E.IRXNMODEL.KEQ.R1"), std::exp(lnK), lnBound + kTolerance) &&
        agree;
    return agree;
}

} // namespace

int main() {
    sim::Library library(TOLVANE_LIBRARY_PATH);
    const bool powerLaw = PowerLaw(library);
    const bool equilibrium = Equilibrium(library);
    if (powerLaw && equilibrium) return 0;
    std::fprintf(stderr, "reaction_rate: a value differs from its closed form beyond its bound\n");
    return 1;
}
