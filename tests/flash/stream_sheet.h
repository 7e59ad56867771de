#pragma once
// A flowsheet of its own for a stream test: the library, the simulation's globals (the smoothing
// is the simulation's, so each case has its own) and the sheet, its members read by path.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <cmath>
#include <string>

namespace flashtest {

struct StreamSheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
    double operator[](const std::string& path) const {
        const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
        return v ? v->fv() : std::nan("");
    }
};

} // namespace flashtest
