#pragma once
// Where the stream's two-phase flashes start: at the state the stream hands them, their phases
// split as the flash routine splits that state.
#include "frame/assignments.h"
#include "streams/material/material_stream.h"

namespace tolvane::stream {

// Statements 165 to 178, after all others: the forward flash (165 to 171) and its reverse-flow
// twin (172 to 178), each while it exists.
void FlashStarts(Assignments& a, RK_MATERIALSTREAM& s);

} // namespace tolvane::stream
