#pragma once
// The polymer stream's sums of the derived attributes without sites and the site moments, one row
// each, declared and defined as streams/material/stream_helper_members.h says, with the terms of
// stream_terms.h and the polymer terms headers (`i` the iterator of the equation's loop); a double
// sum runs over PairsOf(SEGMENTS, SITES) (frame/vocabulary/set_sums.h).
#define TOLVANE_POLYMERSTREAM_DERIVED_SUMS(X)                                                      \
    X(Sigma, 181651392, NONE, s.SEGMENTS.Value(), stream::Of(s.SFLOW))                             \
    X(Sigma, 181659976, NONE, s.SEGMENTS.Value(), stream::Times(s.LSFRAC, s.MWSEGS))               \
    X(Sigma, 181661504, NONE, s.SEGMENTS.Value(), stream::Of(s.LEFLOW))                            \
    X(Sigma, 181662560, NONE, s.SEGMENTS.Value(), stream::Of(s.LSFLOW))                            \
    X(Sigma, 181664912, NONE, s.SITES.Value(), OfSite(s.SZMOM))                                    \
    X(Sigma, 181666048, ITER, s.SITES.Value(), AtSegment(s.SSFLOW, i.Value()))                     \
    X(Sigma, 181666584, INT, s.SEGMENTS.Value(), AtSite(s.SSFLOW, i.Value()))                      \
    X(Sigma, 181667008, NONE, s.SITES.Value(), OfSite(s.SFMOM))                                    \
    X(Sigma, 181667520, NONE, s.SEGMENTS.Value(), stream::Times(s.MWSEGS, s.SFRAC))                \
    X(Sigma, 181668384, NONE, PairsOf(s.SEGMENTS, s.SITES),                                        \
      PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"))                                                  \
    X(Sigma, 181668696, NONE, s.SITES.Value(), InletSite(s, "SZMOM"))                              \
    X(Sigma, 181670184, ITER, s.SITES.Value(), InletSiteSegment(s, i.Value(), "SSFLOW"))           \
    X(Sigma, 181670456, ITER, PairsOf(s.SEGMENTS, s.SITES),                                        \
      PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"))                                                  \
    X(Sigma, 181673408, NONE, s.SITES.Value(), OfSite(s.SSMOM))                                    \
    X(Sigma, 181673848, NONE, s.SITES.Value(), InletSite(s, "SSMOM"))                              \
    X(Sigma, 181674160, NONE, PairsOf(s.SEGMENTS, s.SITES),                                        \
      PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"))                                                  \
    X(Sigma, 181677464, NONE, s.SITES.Value(), OfSite(s.STMOM))                                    \
    X(Sigma, 181677904, NONE, s.SITES.Value(), InletSite(s, "STMOM"))                              \
    X(Sigma, 181678216, NONE, s.SITES.Value(), InletSite(s, "SSMOM"))                              \
    X(Sigma, 181680456, NONE, s.SITES.Value(), OfSite(s.SLCB))                                     \
    X(Sigma, 181680856, NONE, s.SITES.Value(), InletSite(s, "SLCB"))                               \
    X(Sigma, 181681168, NONE, PairsOf(s.SEGMENTS, s.SITES),                                        \
      PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"))                                                  \
    X(Sigma, 181682784, NONE, s.SITES.Value(), OfSite(s.SSCB))                                     \
    X(Sigma, 181683184, NONE, s.SITES.Value(), InletSite(s, "SSCB"))                               \
    X(Sigma, 181683496, NONE, PairsOf(s.SEGMENTS, s.SITES),                                        \
      PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"))                                                  \
    X(Sigma, 181685112, NONE, s.SITES.Value(), OfSite(s.SATFLOW))
