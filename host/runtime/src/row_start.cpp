#include "zebexp/row_start.h"

// The key function: the interface's type information lives in the host runtime, so that the
// driver recognises the library's models by it.
RK_RowStartedModel::~RK_RowStartedModel() = default;
