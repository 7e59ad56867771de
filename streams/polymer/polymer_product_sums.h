#pragma once
// The polymer stream's sums of the product side, the distribution abscissa and the moments (groups
// 80, 81 and 83), one row each, declared and defined as streams/material/stream_helper_members.h
// says; the terms come from streams/material/stream_terms.h and polymer_inlet_terms.h.
#define TOLVANE_POLYMERSTREAM_PRODUCT_SUMS(X)                                                      \
    X(Sigma, 181305912, ITER, Components(s), stream::Times(s.ZN, s.MWC))                           \
    X(Sigma, 181307584, NONE, Components(s), stream::Of(s.FMCN))                                   \
    X(Sigma, 181534952, INT, s.SEGMENTS.Value(), polymer::InletSegment(s, "SFLOW"))                \
    X(Sigma, 181535760, INT, s.SEGMENTS.Value(), polymer::InletSegmentOverSites(s, "SSFLOW"))      \
    X(Sigma, 181720920, NONE, s.SITES.Value(), polymer::InletSite(s, "SZMOM"))                     \
    X(Sigma, 181721616, ITER, s.SITES.Value(), polymer::InletSiteSegment(s, i.Value(), "SSFLOW"))  \
    X(Sigma, 181722376, NONE, s.SITES.Value(), polymer::InletSite(s, "SSMOM"))
