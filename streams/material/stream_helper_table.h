#pragma once
// The material stream's sums and maxima over its feed and component sets, its assays and its
// blends, one public member each: KIND, number, parameters, the set and the term (both written
// with `s` for the stream and `i` for the current element of the equation's loop over the
// components; stream_terms.h), declared and defined as stream_helper_members.h says.
#define TOLVANE_MATERIALSTREAM_HELPERS(X)                                                          \
    X(Sigma, 180858488, NONE, Components(s), Of(s.GEN))                                            \
    X(Sigma, 180890632, NONE, Components(s), Times(s.ZR_N, s.VLSTDC))                              \
    X(Sigma, 180892320, NONE, Components(s), Times(s.ZN, s.VLSTDC))                                \
    X(Sigma, 180893664, ITER, Components(s), Times(s.MWC, s.ZN))                                   \
    X(Sigma, 180894464, ITER, Components(s), Of(s.ZN))                                             \
    X(Sigma, 180896760, ITER, FeedComponents1(s), Over(s.ZVLSTDN, s.VLSTDC))                       \
    X(Sigma, 180898584, ITER, FeedIndex(s), Of(s.FCR))                                             \
    X(Sigma, 180899216, ITER, FeedIndex(s), Of(s.FCR))                                             \
    X(Sigma, 180900928, ITER, FeedComponents(s), Over(s.FMCR, s.MWC))                              \
    X(Sigma, 180903392, ITER, FeedComponents(s), Over(s.FMCR, s.MWC))                              \
    X(Sigma, 180905712, ITER, FeedComponents(s), Over(s.FVLSTDCR, s.VLSTDC))                       \
    X(Sigma, 180907680, ITER, FeedComponents(s), Over(s.FVLSTDCR, s.VLSTDC))                       \
    X(Sigma, 180910560, ITER, FeedElement(s, i), Of(s.ZR))                                         \
    X(Sigma, 180911232, ITER, AssayNames(s), Part(s.ZR, s.ASSAYS, &RK_ASSAY::ZN, i))               \
    X(Sigma, 180912184, ITER, BlendNames(s), Part(s.ZR, s.BLENDS, &RK_BLEND::ZN, i))               \
    X(Sigma, 180913280, ITER, Components(s), Of(s.Z))                                              \
    X(Sigma, 180914080, ITER, FeedIndex(s), Of(s.ZR))                                              \
    X(Sigma, 180914752, ITER, FeedIndex(s), Of(s.ZR))                                              \
    X(Sigma, 180916208, ITER, FeedElement(s, i), Of(s.ZMR))                                        \
    X(Sigma, 180916880, ITER, AssayNames(s), Part(s.ZMR, s.ASSAYS, &RK_ASSAY::ZMN, i))             \
    X(Sigma, 180917824, ITER, BlendNames(s), Part(s.ZMR, s.BLENDS, &RK_BLEND::ZMN, i))             \
    X(Sigma, 180919392, ITER, Components(s), Over(s.ZM, s.MWC))                                    \
    X(Max, 180920192, MAX, Components(s), Of(s.MWC))                                               \
    X(Sigma, 180921832, ITER, FeedComponents(s), Over(s.ZMR, s.MWC))                               \
    X(Max, 180922768, MAX, Components(s), Of(s.MWC))                                               \
    X(Sigma, 180924368, ITER, FeedComponents(s), Over(s.ZMR, s.MWC))                               \
    X(Max, 180925304, MAX, Components(s), Of(s.MWC))                                               \
    X(Sigma, 180927224, ITER, FeedElement(s, i), Of(s.ZVLSTDR))                                    \
    X(Sigma, 180927896, ITER, AssayNames(s), Part(s.ZVLSTDR, s.ASSAYS, &RK_ASSAY::ZVLSTDN, i))     \
    X(Sigma, 180928840, ITER, BlendNames(s), Part(s.ZVLSTDR, s.BLENDS, &RK_BLEND::ZVLSTDN, i))     \
    X(Sigma, 180930368, ITER, FeedComponents1(s), Over(s.ZVLSTD, s.VLSTDC))                        \
    X(Sigma, 180932360, ITER, FeedComponents(s), Over(s.ZVLSTDR, s.VLSTDC))                        \
    X(Sigma, 180934312, ITER, FeedComponents(s), Over(s.ZVLSTDR, s.VLSTDC))                        \
    X(Sigma, 180936624, ITER, FeedElement(s, i), Of(s.FCR))                                        \
    X(Sigma, 180937296, ITER, AssayNames(s), Part(s.FCR, s.ASSAYS, &RK_ASSAY::ZN, i))              \
    X(Sigma, 180938240, ITER, BlendNames(s), Part(s.FCR, s.BLENDS, &RK_BLEND::ZN, i))              \
    X(Sigma, 180939400, ITER, Components(s), Of(s.FC))                                             \
    X(Sigma, 180941232, ITER, FeedElement(s, i), Of(s.FCR))                                        \
    X(Sigma, 180941904, ITER, AssayNames(s), Part(s.FCR, s.ASSAYS, &RK_ASSAY::ZN, i))              \
    X(Sigma, 180942848, ITER, BlendNames(s), Part(s.FCR, s.BLENDS, &RK_BLEND::ZN, i))              \
    X(Sigma, 180944480, NONE, FeedIndex(s), Of(s.FCR))                                             \
    X(Sigma, 180945904, NONE, Components(s), Of(s.FCN))                                            \
    X(Sigma, 180947200, ITER, FeedElement(s, i), Of(s.FMCR))                                       \
    X(Sigma, 180947872, ITER, AssayNames(s), Part(s.FMCR, s.ASSAYS, &RK_ASSAY::ZMN, i))            \
    X(Sigma, 180948816, ITER, BlendNames(s), Part(s.FMCR, s.BLENDS, &RK_BLEND::ZMN, i))            \
    X(Sigma, 180949976, ITER, Components(s), Of(s.FMC))                                            \
    X(Sigma, 180951808, ITER, FeedElement(s, i), Of(s.FMCR))                                       \
    X(Sigma, 180952480, ITER, AssayNames(s), Part(s.FMCR, s.ASSAYS, &RK_ASSAY::ZMN, i))            \
    X(Sigma, 180953424, ITER, BlendNames(s), Part(s.FMCR, s.BLENDS, &RK_BLEND::ZMN, i))            \
    X(Sigma, 180955056, NONE, FeedIndex(s), Of(s.FMCR))                                            \
    X(Sigma, 180956480, NONE, Components(s), Of(s.FMCN))                                           \
    X(Sigma, 180957784, ITER, FeedElement(s, i), Of(s.FVLSTDCR))                                   \
    X(Sigma, 180958464, ITER, AssayNames(s), Part(s.FVLSTDCR, s.ASSAYS, &RK_ASSAY::ZVLSTDN, i))    \
    X(Sigma, 180959416, ITER, BlendNames(s), Part(s.FVLSTDCR, s.BLENDS, &RK_BLEND::ZVLSTDN, i))    \
    X(Sigma, 180960520, ITER, FeedIndex1(s), Of(s.FVLSTDC))                                        \
    X(Sigma, 180962632, ITER, FeedElement(s, i), Of(s.FVLSTDCR))                                   \
    X(Sigma, 180963312, ITER, AssayNames(s), Part(s.FVLSTDCR, s.ASSAYS, &RK_ASSAY::ZVLSTDN, i))    \
    X(Sigma, 180964264, ITER, BlendNames(s), Part(s.FVLSTDCR, s.BLENDS, &RK_BLEND::ZVLSTDN, i))    \
    X(Sigma, 180965904, NONE, FeedIndex(s), Of(s.FVLSTDCR))                                        \
    X(Sigma, 180966936, NONE, FeedIndex1(s), Of(s.FVLSTDCN))                                       \
    X(Sigma, 180970512, ITER, Components(s), Times(s.MWC, s.ZR_N))                                 \
    X(Sigma, 180971312, ITER, Components(s), Of(s.ZR_N))                                           \
    X(Sigma, 180974160, NONE, InletShared(s), Times(s.MWC, s.IN_F.Z))                              \
    X(Sigma, 180975464, NONE, Components(s.IN_F), Of(s.IN_F.Z))                                    \
    X(Sigma, 180978056, NONE, Components(s), Of(s.GEN))                                            \
    X(Sigma, 180980592, ITER, Components(s), Times(s.ZN, s.MWC))                                   \
    X(Sigma, 180982272, NONE, Components(s), Of(s.FMCN))                                           \
    X(Sigma, 180993832, ITER, FeedElement(s, i), Of(s.ZMR))                                        \
    X(Sigma, 180994504, ITER, AssayNames(s), Part(s.ZMR, s.ASSAYS, &RK_ASSAY::ZMN, i))             \
    X(Sigma, 180995448, ITER, BlendNames(s), Part(s.ZMR, s.BLENDS, &RK_BLEND::ZMN, i))             \
    X(Sigma, 180996664, ITER, Components(s.OUT_P), Of(s.OUT_P.ZREV))                               \
    X(Sigma, 180997888, ITER, Components(s), Of(s.ZM))                                             \
    X(Sigma, 180998616, ITER, OutletShared(s), Times(s.MWC, s.OUT_P.ZREV))                         \
    X(Sigma, 181000152, ITER, Components(s.OUT_P), Of(s.OUT_P.ZREV))                               \
    X(Sigma, 181001280, ITER, FeedIndex(s), Of(s.ZMR))                                             \
    X(Sigma, 181002000, ITER, OutletShared(s), Times(s.MWC, s.OUT_P.ZREV))                         \
    X(Sigma, 181003408, ITER, Components(s.OUT_P), Of(s.OUT_P.ZREV))                               \
    X(Sigma, 181004632, ITER, FeedIndex(s), Of(s.ZMR))                                             \
    X(Sigma, 181005352, ITER, OutletShared(s), Times(s.MWC, s.OUT_P.ZREV))                         \
    X(Sigma, 181007280, ITER, FeedElement(s, i), Of(s.ZR))                                         \
    X(Sigma, 181007952, ITER, AssayNames(s), Part(s.ZR, s.ASSAYS, &RK_ASSAY::ZN, i))               \
    X(Sigma, 181008896, ITER, BlendNames(s), Part(s.ZR, s.BLENDS, &RK_BLEND::ZN, i))               \
    X(Sigma, 181009992, ITER, Components(s), Of(s.Z))                                              \
    X(Sigma, 181010760, ITER, FeedIndex(s), Of(s.ZR))                                              \
    X(Sigma, 181011392, ITER, FeedIndex(s), Of(s.ZR))
