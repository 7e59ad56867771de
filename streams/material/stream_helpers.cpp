/*
 * Generates the bodies of the stream's sum and maximum members from the shared table.
 */
#include "streams/material/stream_terms.h"

using namespace tolvane;
using namespace tolvane::stream;

// Rows carry no type, so this adapter supplies it.
#define TOLVANE_MATERIALSTREAM_DEFINE(KIND, NUMBER, PARAMS, SET, TERM)                             \
    TOLVANE_STREAM_DEFINE_HELPER(RK_MATERIALSTREAM, KIND, NUMBER, PARAMS, SET, TERM)

TOLVANE_MATERIALSTREAM_HELPERS(TOLVANE_MATERIALSTREAM_DEFINE)
