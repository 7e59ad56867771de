/*
 * Derives the tolerances of one stretch of a run from the quantities' sizes, the values it starts
 * at and the rows' rounding; a second pass then tightens the unknowns that switching functions
 * read.
 */
#include "run_tolerances.h"

#include <algorithm>
#include <cmath>

namespace sim {

void RunTolerances::Set(const DaeSystem& system, double relativeTolerance, const double* y,
                        const std::vector<double>& rounding) {
    relative = relativeTolerance;
    absolute.resize(system.size);
    atZero.resize(system.size);
    slack.resize(system.size);
    for (int c = 0; c < system.size; ++c) {
        const double given = system.givenAbsolute[c], size = system.quantitySize[c];
        const double held = rounding.empty() ? 0.0 : kAboveRounding * rounding[c];
        const double zero = system.differential[c] ? relative * kStateFloorShare * size
                                                   : std::max(kRoundingShare * size, held);
        // NaN marks an unknown without a given tolerance.
        atZero[c] = std::isnan(given) ? zero : given;
        // For an algebraic variable of size 800 at a relative tolerance of 1e-6, without larger
        // rounding, zero is 8e-13 but slack 8e-6.
        slack[c] = std::isnan(given) ? std::max(zero, relative * kStateFloorShare * size) : given;
        absolute[c] = std::isnan(given) ? std::max(relative * std::fabs(y[c]), zero) : given;
    }
    functions.assign(system.switchingColumns.size(), 0.0);
    for (size_t i = 0; i < functions.size(); ++i)
        for (const int c : system.switchingColumns[i]) {
            functions[i] = std::max(functions[i], atZero[c]);
            absolute[c] = atZero[c];
        }
}

} // namespace sim
