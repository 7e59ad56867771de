#pragma once
// A real variable whose constructor throws when asked to initialise, so that a test can see the
// storage taken for it given back.
#include "zebexp/variables.h"

#include <stdexcept>

namespace types_test {

class Throwing : public RK_REALVARIABLE {
public:
    explicit Throwing(bool init = true) : RK_REALVARIABLE(false) {
        if (init) throw std::runtime_error("no");
    }
};

} // namespace types_test
