#pragma once
// The parameters the control blocks' equations divide by. A zero there would make every
// evaluation of the rows that use it fail, so the structure is refused when it is set up, with
// a message naming the parameter, instead of being built to divide by zero.
#include "types/variables/checked.h"
#include "zebexp/parameters.h"

#include <string>

namespace tolvane {

inline void RequireDivisor(const RK_NumericParameter& divisor) {
    if (divisor.Real() == 0.0)
        FailureSink::Report(std::string("the parameter ") + divisor.Name() +
                            " is 0, and the equations divide by it");
}

} // namespace tolvane
