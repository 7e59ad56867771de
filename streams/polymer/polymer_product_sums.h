#pragma once
// The polymer stream's sums of the product side, the distribution abscissa and the moments (groups
// 80, 81 and 83), one row each, declared and defined as streams/material/stream_helper_members.h
// says.
#define TOLVANE_POLYMERSTREAM_PRODUCT_SUMS(X)
