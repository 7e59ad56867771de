#pragma once
// The polymer stream's sums of the attributes of a free inlet without sites, one row each,
// declared and defined as streams/material/stream_helper_members.h says.
#define TOLVANE_POLYMERSTREAM_INLET_SUMS(X)                                                        \
    X(Sigma, 181557424, NONE, s.SEGMENTS.Value(), Times(s.MWSEGS, s.SFRAC))                        \
    X(Sigma, 181566488, NONE, s.SEGMENTS.Value(), Of(s.SFLOWC))                                    \
    X(Sigma, 181569296, ITER, s.SEGMENTS.Value(), Of(s.SFLOWC))
