#include "zebexp/equilibrium.h"

// The key function: the interface's type information lives in the host runtime, so that the
// driver recognises the library's models by it.
RK_EquilibriumModel::~RK_EquilibriumModel() = default;
