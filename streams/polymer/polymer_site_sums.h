#pragma once
// The polymer stream's sums of the site attributes, one row each, declared and defined as
// streams/material/stream_helper_members.h says (terms in polymer_site_terms.h; `i` is the
// iterator of the equation's loop).
#define TOLVANE_POLYMERSTREAM_SITE_SUMS(X)                                                         \
    X(Sigma, 181575600, NONE, s.SITES.Value(), SiteAttribute(s.IN_F.POLSITE, "SZMOM"))             \
    X(Sigma, 181576224, ITER, s.SITES.Value(),                                                     \
      SiteAttributeAt(s.IN_F.POLSITESEG, i.Value(), "SSFLOW"))                                     \
    X(Sigma, 181577792, INT, s.SEGMENTS.Value(),                                                   \
      TimesTerm(stream::Of(s.MWSEGS), AtSite(s.SSFRAC, i)))                                        \
    X(Sigma, 181579056, NONE, s.SITES.Value(), SiteAttribute(s.IN_F.POLSITE, "SSMOM"))             \
    X(Sigma, 181685512, NONE, s.SITES.Value(), SiteAttribute(s.IN_F.POLSITE, "SATFLOW"))           \
    X(Sigma, 181685784, NONE, PairsOf(s.SEGMENTS, s.SITES),                                        \
      PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"))                                                  \
    X(Sigma, 181687536, NONE, s.SITES.Value(), OfSite(s.LSSMOM))                                   \
    X(Sigma, 181691088, INT, s.SEGMENTS.Value(), AtSite(s.LSEFLOW, i))                             \
    X(Sigma, 181691496, INT, s.SEGMENTS.Value(), AtSite(s.LSSFLOW, i))                             \
    X(Sigma, 181692136, INT, s.SEGMENTS.Value(),                                                   \
      TimesTerm(AtSite(s.LSSFRAC, i), stream::Of(s.MWSEGS)))                                       \
    X(Sigma, 181696896, INT, s.SEGMENTS.Value(), AtSite(s.ASEFLOW, i))                             \
    X(Sigma, 181697304, INT, s.SEGMENTS.Value(), AtSite(s.ASSFLOW, i))                             \
    X(Sigma, 181697944, INT, s.SEGMENTS.Value(),                                                   \
      TimesTerm(AtSite(s.ASSFRAC, i), stream::Of(s.MWSEGS)))                                       \
    X(Sigma, 181702696, INT, s.SEGMENTS.Value(), AtSite(s.DSEFLOW, i))                             \
    X(Sigma, 181703104, INT, s.SEGMENTS.Value(), AtSite(s.DSSFLOW, i))                             \
    X(Sigma, 181703744, INT, s.SEGMENTS.Value(),                                                   \
      TimesTerm(AtSite(s.DSSFRAC, i), stream::Of(s.MWSEGS)))
