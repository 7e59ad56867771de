/*
 * Tabulates the sums behind the feed composition as X-macro rows, so that one list can serve both
 * the declaration and the definition of the sum members. The caller passes a macro X, which
 * receives for each row a kind, an id, a parameter form, the set to sum over and the term. Sets
 * and terms are plain text that is compiled only where X expands them, so the names s and, in the
 * mixing rows, i must be in scope there. The mixing macro forwards the same X, which makes its
 * three rows indistinguishable from rows written by hand.
 */
#pragma once
// The polymer stream's sums of the feed side (group 79), one row each, declared and
// defined as streams/material/stream_helper_members.h says. A mixing sum of assays and blends is
// three rows: the specified array's own element of component i, the assays' parts, the blends'.
#define TOLVANE_POLYMERSTREAM_FEED_MIXING(X, OWN, ASSAY, BLEND, SPEC, MEMBER)                      \
    X(Sigma, OWN, ITER, FeedElement(s, i), Of(s.SPEC))                                             \
    X(Sigma, ASSAY, ITER, AssayNames(s), Part(s.SPEC, s.ASSAYS, &RK_ASSAY::MEMBER, i))             \
    X(Sigma, BLEND, ITER, BlendNames(s), Part(s.SPEC, s.BLENDS, &RK_BLEND::MEMBER, i))

// Each mixing line pairs a specified array with the assay and blend fractions of its own basis:
// FCR with ZN, FMCR with ZMN, FVLSTDCR with ZVLSTDN. The first one, for example, gives id
// 181255752 to the element of ZR itself, 181256424 to the assays' parts and 181257368 to the
// blends'. Repeated lines such as the two for FCR differ in their ids and so stay separate
// members. Sums of ZVLSTD, FVLSTDC and FVLSTDCN run over FeedIndex1, where their molar and mass
// counterparts run over Components, so a set can't be copied between bases unchecked.
#define TOLVANE_POLYMERSTREAM_FEED_SUMS(X)                                                         \
    X(Sigma, 181245504, NONE, Components(s), Times(s.ZN, s.VLSTDC))                                \
    X(Sigma, 181247960, ITER, Components(s), Times(s.ZN, s.VLSTDC))                                \
    X(Sigma, 181248768, ITER, Components(s), Of(s.ZN))                                             \
    X(Sigma, 181249968, ITER, FeedIndex(s), Of(s.FCR))                                             \
    X(Sigma, 181252120, ITER, FeedComponents(s), Over(s.FMCR, s.MWC))                              \
    X(Sigma, 181253928, ITER, FeedIndex(s), Of(s.FVLSTDCR))                                        \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181255752, 181256424, 181257368, ZR, ZN)                  \
    X(Sigma, 181258464, ITER, Components(s), Of(s.Z))                                              \
    X(Sigma, 181259072, ITER, FeedIndex(s), Of(s.ZR))                                              \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181260456, 181261128, 181262072, ZMR, ZMN)                \
    X(Sigma, 181263168, ITER, Components(s), Of(s.ZM))                                             \
    X(Sigma, 181263776, ITER, FeedIndex(s), Of(s.ZMR))                                             \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181265160, 181265832, 181266776, ZVLSTDR, ZVLSTDN)        \
    X(Sigma, 181267872, ITER, FeedIndex1(s), Of(s.ZVLSTD))                                         \
    X(Sigma, 181268488, ITER, FeedIndex(s), Of(s.ZVLSTDR))                                         \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181269872, 181270544, 181271488, FCR, ZN)                 \
    X(Sigma, 181272584, ITER, Components(s), Of(s.FC))                                             \
    X(Sigma, 181273344, ITER, FeedIndex(s), Of(s.FCR))                                             \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181274880, 181275552, 181276496, FCR, ZN)                 \
    X(Sigma, 181278288, NONE, Components(s), Of(s.FCN))                                            \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181279520, 181280192, 181281136, FMCR, ZMN)               \
    X(Sigma, 181282232, ITER, Components(s), Of(s.FMC))                                            \
    X(Sigma, 181282992, ITER, FeedIndex(s), Of(s.FMCR))                                            \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181284528, 181285208, 181286152, FMCR, ZMN)               \
    X(Sigma, 181287944, NONE, Components(s), Of(s.FMCN))                                           \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181289176, 181289856, 181290808, FVLSTDCR, ZVLSTDN)       \
    X(Sigma, 181291912, ITER, FeedIndex1(s), Of(s.FVLSTDC))                                        \
    X(Sigma, 181292672, ITER, FeedIndex(s), Of(s.FVLSTDCR))                                        \
    TOLVANE_POLYMERSTREAM_FEED_MIXING(X, 181294208, 181294888, 181295840, FVLSTDCR, ZVLSTDN)       \
    X(Sigma, 181297640, NONE, FeedIndex1(s), Of(s.FVLSTDCN))                                       \
    X(Sigma, 181301408, NONE, InletShared(s), Times(s.MWC, s.IN_F.Z))                              \
    X(Sigma, 181302712, NONE, Components(s.IN_F), Of(s.IN_F.Z))
