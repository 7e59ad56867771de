#pragma once
// The polymer stream: a material stream whose components may include polymers, catalysts and
// segments. Besides the flows, composition and phase properties of the material stream it
// carries the attributes of its polymer (moments, segment flows, branching, site-based and
// catalyst-site attributes) between its ports IN_F and OUT_P, configured from its component
// list's options, and samples the chain-length distribution at a configurable number of points.
// It holds the material stream's plain (non-electrolyte) property sub-models, forward only, and
// may hold the stream sensor, assays and blends.
#include "frame/vocabulary/helper_members.h"
#include "streams/material/material_stream.h"
#include "streams/material/stream_helper_members.h"
#include "streams/polymer/polymer_derived_inlet_sums.h"
#include "streams/polymer/polymer_derived_sums.h"
#include "streams/polymer/polymer_feed_sums.h"
#include "streams/polymer/polymer_inlet_sums.h"
#include "streams/polymer/polymer_product_sums.h"
#include "streams/polymer/polymer_site_sums.h"
#include "streams/polymer/polymer_stream_members.h"
#include "zebexp/row_start.h"

// The sub-models of the material stream's table that the polymer stream holds: those whose kind
// needs no electrolyte switch: TOLVANE_POLYMERSTREAM_PLAIN_<switch>(X, ...) expands X(...) for
// those only.
#define TOLVANE_POLYMERSTREAM_PLAIN_kAny(X, ...) X(__VA_ARGS__)
#define TOLVANE_POLYMERSTREAM_PLAIN_kEflashNo(X, ...) X(__VA_ARGS__)
#define TOLVANE_POLYMERSTREAM_PLAIN_kTrueCompsNo(X, ...) X(__VA_ARGS__)
#define TOLVANE_POLYMERSTREAM_PLAIN_kEflashYes(X, ...)
#define TOLVANE_POLYMERSTREAM_PLAIN_kTrueCompsYes(X, ...)
#define TOLVANE_POLYMERSTREAM_SUBMODEL_MEMBER_(NAME, ARRAY)                                        \
    ARRAY NAME;                                                                                    \
    RK_INTEGERSET RK_##NAME##_SET1;
#define TOLVANE_POLYMERSTREAM_SUBMODEL_MEMBER(NAME, ARRAY, PHASE, SWITCH)                          \
    TOLVANE_POLYMERSTREAM_PLAIN_##SWITCH(TOLVANE_POLYMERSTREAM_SUBMODEL_MEMBER_, NAME, ARRAY)

// The driver starts the stream's rows one at a time: its moments and averages, quotients and
// products of one another decades apart (a DPN of 1000 over chains of 0.03 kmol/h), then start at
// their values for what the feed is given rather than at their defaults, from which a Newton step
// overshoots a product such as PDI * DPN = DPW past its bound. Without a flash (liquid only)
// nothing else would start them.
class TOLVANE_EXPORT RK_POLYMERSTREAM : public RK_GENERICSTREAM, public RK_RowStartedModel {
    TOLVANE_GLOBAL_LINKS(TOLVANE_POLYMERSTREAM_LINKS)
public:
    RK_MATERIALPORTRP IN_F;
    RK_MATERIALPORTRP OUT_P;
    TOLVANE_POLYMERSTREAM_STREAM_MEMBERS(TOLVANE_POLYMERSTREAM_DECLARE)
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_POLYMERSTREAM_SUBMODEL_MEMBER)
    RK_ARRAY_S<RK_ASSAY, RK_ASSAY> ASSAYS;
    RK_ARRAY_S<RK_BLEND, RK_BLEND> BLENDS;
    RK_SSENSOR_ARRAY SSENSOR;
    RK_INTEGERSET RK_SSENSOR_SET1;
    TOLVANE_POLYMERSTREAM_POLYMER_MEMBERS(TOLVANE_POLYMERSTREAM_DECLARE)
    RK_ARRAY_I<RK_INTEGERPARAMETER, RK_INTEGERPARAMETER> RARRAY;
    RK_INTEGERSET RK_RARRAY_SET1;
    RK_ARRAY_I<RK_POS_LARGE, RK_POS_LARGE> N;

    // The distinct sampled chain lengths, RARRAY(1..points): the set RSET takes. Each stream keeps
    // its own answer, valid until its next call.
    RK_SetValue& UnionFn175455376();

    TOLVANE_POLYMERSTREAM_FEED_SUMS(TOLVANE_STREAM_DECLARE_HELPER)
    TOLVANE_POLYMERSTREAM_PRODUCT_SUMS(TOLVANE_STREAM_DECLARE_HELPER)
    TOLVANE_POLYMERSTREAM_DERIVED_INLET_SUMS(TOLVANE_STREAM_DECLARE_HELPER)
    TOLVANE_POLYMERSTREAM_DERIVED_SUMS(TOLVANE_STREAM_DECLARE_HELPER)
    TOLVANE_POLYMERSTREAM_SITE_SUMS(TOLVANE_STREAM_DECLARE_HELPER)
    TOLVANE_POLYMERSTREAM_INLET_SUMS(TOLVANE_STREAM_DECLARE_HELPER)

    // The reconciliation script is the material stream's, word for word.
    static constexpr const char* const* kScriptLines = RK_MATERIALSTREAM::kScriptLines;
    TOLVANE_SCRIPT_REQUEST(RK_POLYMERSTREAM);
    TOLVANE_TYPE(RK_POLYMERSTREAM, RK_GENERICSTREAM, "Model POLYMERSTREAM\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);

private:
    tolvane::helper::UnionSet m_samplePoints;
};
TOLVANE_EXTERN_WRAPPERS(RK_POLYMERSTREAM)

#undef TOLVANE_POLYMERSTREAM_SUBMODEL_MEMBER_
#undef TOLVANE_POLYMERSTREAM_SUBMODEL_MEMBER
