#include "run_tolerances.h"

#include <algorithm>
#include <cmath>

namespace sim {

void RunTolerances::Set(const DaeSystem& system, double relativeTolerance, const double* y) {
    relative = relativeTolerance;
    absolute.resize(system.size);
    atZero.resize(system.size);
    for (int c = 0; c < system.size; ++c) {
        const double given = system.givenAbsolute[c];
        const double floor = kFloorShare * system.quantitySize[c];
        atZero[c] = std::isnan(given) ? relative * floor : given;
        absolute[c] = std::isnan(given) ? relative * std::max(std::fabs(y[c]), floor) : given;
    }
    functions.assign(system.switchingColumns.size(), 0.0);
    for (size_t i = 0; i < functions.size(); ++i)
        for (const int c : system.switchingColumns[i]) {
            functions[i] = std::max(functions[i], atZero[c]);
            absolute[c] = atZero[c];
        }
}

} // namespace sim
