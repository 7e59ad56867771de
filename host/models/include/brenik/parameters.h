#pragma once
// The system model library's typed parameters.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/parameters.h"

// A real parameter that holds a length; everything but its container id is the real parameter's.
class RK_LENGTHPARAMETER : public RK_REALPARAMETER {
public:
    explicit RK_LENGTHPARAMETER(bool init = true) : RK_REALPARAMETER(init) {}
    RK_LENGTHPARAMETER& operator*() { return *this; }
    static const char* RK_ContainerId() { return "LengthParameter"; }
};

#pragma GCC visibility pop
