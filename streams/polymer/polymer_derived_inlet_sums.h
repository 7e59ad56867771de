/*
 * Lists, as rows for a macro X passed in by the includer, sums over the segments, over the sites
 * or over both, mostly of flow attributes read from the inlet. A row pairs the set to run over
 * with a term, and the term is a function that is handed each element of that set. Where the sum
 * belongs to one step of an equation's loop, `i` fixes the site or segment the term reads while
 * the set supplies the other index. The rows do nothing until X is applied, so `s` and `i` are
 * looked up where X expands them.
 */
#pragma once
// The polymer stream's sums of the derived attributes of a connected inlet, one row each,
// declared and defined as streams/material/stream_helper_members.h says (the terms:
// polymer_derived_inlet_terms.h). Besides its parameter kinds, a member may take the iterator of
// its equation's loop over the sites and then that of its loop over the segments (SITE_SEGMENT).
#define TOLVANE_STREAM_HELPER_PARAMS_SITE_SEGMENT                                                  \
    [[maybe_unused]] RK_IntegerSetIter &i, [[maybe_unused]] RK_StringSetIter &segment

// The parameter kind must suit the term: INT and SITE_SEGMENT rows read a site number from `i`,
// while ITER rows over SITES read a segment name from it. With `i` at site 2, row 181619376 adds
// IN_F.POLSITESEG(j, 2, "SSFLOW") over the segments j; with `i` at segment "A", row 181641336 adds
// LSSFLOW("A", j) over the sites j. Rows over PairsOf ignore `i` and cover both sets. Rows may
// share a term but differ in number, so they are not duplicates to merge. Keep a backslash on
// every row but the last, and commas within parentheses, or X's arguments split.
#define TOLVANE_POLYMERSTREAM_DERIVED_INLET_SUMS(X)                                                \
    X(Sigma, 181600992, ITER, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "SFLOW"))      \
    X(Sigma, 181601568, NONE, s.SEGMENTS.Value(), tolvane::stream::Times(s.MWSEGS, s.SFRAC))       \
    X(Sigma, 181602432, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "SFLOW"))      \
    X(Sigma, 181603864, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "SFLOW"))      \
    X(Sigma, 181606176, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "SFLOW"))      \
    X(Sigma, 181607352, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "SFLOW"))      \
    X(Sigma, 181608304, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "LSFLOW"))     \
    X(Sigma, 181608624, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "LEFLOW"))     \
    X(Sigma, 181609400, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "LEFLOW"))     \
    X(Sigma, 181610496, ITER, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "LSFLOW"))     \
    X(Sigma, 181611096, ITER, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "LEFLOW"))     \
    X(Sigma, 181612064, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "LSFLOW"))     \
    X(Sigma, 181613792, NONE, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "SFLOW"))      \
    X(Sigma, 181616672, ITER, s.SEGMENTS.Value(), tolvane::polymer::InletSegment(s, "SFLOW"))      \
    X(Sigma, 181619376, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "SSFLOW", i.Value()))                                \
    X(Sigma, 181620320, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "SSFLOW", i.Value()))                                \
    X(Sigma, 181620592, INT, tolvane::PairsOf(s.SEGMENTS, s.SITES),                                \
      tolvane::polymer::PairAttribute(s.IN_F.POLSITESEG, "SSFLOW"))                                \
    X(Sigma, 181621224, SITE_SEGMENT, s.SEGMENTS.Value(),                                          \
      tolvane::polymer::InletSegmentAtSite(s, "SSFLOW", i.Value()))                                \
    X(Sigma, 181622072, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "SSFLOW", i.Value()))                                \
    X(Sigma, 181624256, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "SSFLOW", i.Value()))                                \
    X(Sigma, 181625384, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "SSFLOW", i.Value()))                                \
    X(Sigma, 181626472, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "SSFLOW", i.Value()))                                \
    X(Sigma, 181627456, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "LSSFLOW", i.Value()))                               \
    X(Sigma, 181627768, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "LSEFLOW", i.Value()))                               \
    X(Sigma, 181628528, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "LSEFLOW", i.Value()))                               \
    X(Sigma, 181629592, SITE_SEGMENT, s.SEGMENTS.Value(),                                          \
      tolvane::polymer::InletSegmentAtSite(s, "LSSFLOW", i.Value()))                               \
    X(Sigma, 181630192, SITE_SEGMENT, s.SEGMENTS.Value(),                                          \
      tolvane::polymer::InletSegmentAtSite(s, "LSEFLOW", i.Value()))                               \
    X(Sigma, 181631096, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "LSSFLOW", i.Value()))                               \
    X(Sigma, 181632080, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "ASSFLOW", i.Value()))                               \
    X(Sigma, 181632392, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "ASEFLOW", i.Value()))                               \
    X(Sigma, 181632880, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "ASEFLOW", i.Value()))                               \
    X(Sigma, 181633696, SITE_SEGMENT, s.SEGMENTS.Value(),                                          \
      tolvane::polymer::InletSegmentAtSite(s, "ASSFLOW", i.Value()))                               \
    X(Sigma, 181634320, SITE_SEGMENT, s.SEGMENTS.Value(),                                          \
      tolvane::polymer::InletSegmentAtSite(s, "ASEFLOW", i.Value()))                               \
    X(Sigma, 181635152, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "ASSFLOW", i.Value()))                               \
    X(Sigma, 181635864, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "DSSFLOW", i.Value()))                               \
    X(Sigma, 181636176, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "DSEFLOW", i.Value()))                               \
    X(Sigma, 181636664, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "DSEFLOW", i.Value()))                               \
    X(Sigma, 181637472, SITE_SEGMENT, s.SEGMENTS.Value(),                                          \
      tolvane::polymer::InletSegmentAtSite(s, "DSSFLOW", i.Value()))                               \
    X(Sigma, 181638096, SITE_SEGMENT, s.SEGMENTS.Value(),                                          \
      tolvane::polymer::InletSegmentAtSite(s, "DSEFLOW", i.Value()))                               \
    X(Sigma, 181638928, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::InletSegmentAtSite(s, "DSSFLOW", i.Value()))                               \
    X(Sigma, 181639696, INT, s.SEGMENTS.Value(),                                                   \
      tolvane::polymer::TimesTerm(tolvane::stream::Of(s.MWSEGS),                                   \
                                  tolvane::polymer::AtSite(s.SSFRAC, i.Value())))                  \
    X(Sigma, 181640928, ITER, s.SITES.Value(), tolvane::polymer::AtSegment(s.LSEFLOW, i.Value()))  \
    X(Sigma, 181641336, ITER, s.SITES.Value(), tolvane::polymer::AtSegment(s.LSSFLOW, i.Value()))  \
    X(Sigma, 181641720, ITER, s.SITES.Value(),                                                     \
      tolvane::polymer::InletSiteSegment(s, i.Value(), "LSSFLOW"))                                 \
    X(Sigma, 181641992, ITER, tolvane::PairsOf(s.SEGMENTS, s.SITES),                               \
      tolvane::polymer::PairAttribute(s.IN_F.POLSITESEG, "LSSFLOW"))                               \
    X(Sigma, 181642456, ITER, s.SITES.Value(),                                                     \
      tolvane::polymer::InletSiteSegment(s, i.Value(), "LSEFLOW"))                                 \
    X(Sigma, 181642728, ITER, tolvane::PairsOf(s.SEGMENTS, s.SITES),                               \
      tolvane::polymer::PairAttribute(s.IN_F.POLSITESEG, "LSEFLOW"))                               \
    X(Sigma, 181643232, NONE, s.SEGMENTS.Value(), tolvane::stream::Of(s.LEFLOW))                   \
    X(Sigma, 181643632, NONE, s.SEGMENTS.Value(), tolvane::stream::Of(s.LSFLOW))                   \
    X(Sigma, 181644072, NONE, tolvane::PairsOf(s.SEGMENTS, s.SITES),                               \
      tolvane::polymer::PairAttribute(s.IN_F.POLSITESEG, "LSSFLOW"))                               \
    X(Sigma, 181644384, NONE, tolvane::PairsOf(s.SEGMENTS, s.SITES),                               \
      tolvane::polymer::PairAttribute(s.IN_F.POLSITESEG, "LSEFLOW"))                               \
    X(Sigma, 181645160, NONE, tolvane::PairsOf(s.SEGMENTS, s.SITES),                               \
      tolvane::polymer::PairAttribute(s.IN_F.POLSITESEG, "LSEFLOW"))                               \
    X(Sigma, 181645432, NONE, s.SITES.Value(), tolvane::polymer::InletSite(s, "SZMOM"))
