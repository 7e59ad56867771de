#pragma once
// The polymer stream's sums of the derived attributes without sites and the site moments, one row
// each, declared and defined as streams/material/stream_helper_members.h says.
#define TOLVANE_POLYMERSTREAM_DERIVED_SUMS(X)
