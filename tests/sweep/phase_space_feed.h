#pragma once
// The feed of a sweep point as a user gives it on the stream's composition basis: the array the
// basis reads and each component's element, converted from the mole fractions by hand with the
// property routine's own molecular weights, standard liquid volumes and densities.
#include "sweep/phase_space_points.h"

#include <string>
#include <vector>

namespace phase_space {

struct Feed {
    const char* array; // "ZR", "ZMR", "FCR", "C", ...
    std::vector<double> values;
};

// The composition bases of the stream, the mole fractions first.
const std::vector<const char*>& CompositionBases();

// Whether `basis` gives concentrations, which take the density of the state.
bool ByConcentration(const char* basis);

// `z` (mole fractions) of a total of `flow` kmol/hr on `basis`; a concentration basis takes the
// molar density `rho` (kmol/m3) of the state the feed is at.
Feed FeedOn(const System& system, const char* basis, const std::vector<double>& z, double flow,
            double rho);

} // namespace phase_space
