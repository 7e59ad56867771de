#pragma once
// The polymer at each catalyst site in its three states (live, aggregate, dissociated): the names
// of the state's inlet attributes and the stream's members that carry its flows, moments and
// averages. One row a state, so that every step over the states reads the same table.
#include "streams/polymer/polymer_stream.h"

namespace tolvane::polymer {

struct SiteState {
    using S = RK_POLYMERSTREAM;
    using SegmentFlows = RK_ARRAY_SI<RK_FLOW_MOL, RK_FLOW_MOL> S::*;
    using SegmentFractions = RK_ARRAY_SI<RK_MOLEFRACTION, RK_MOLEFRACTION> S::*;
    using Flows = RK_ARRAY_I<RK_FLOW_MOL, RK_FLOW_MOL> S::*;
    using Fractions = RK_ARRAY_I<RK_MOLEFRACTION, RK_MOLEFRACTION> S::*;
    using Weights = RK_ARRAY_I<RK_MOLWEIGHT, RK_MOLWEIGHT> S::*;
    using Degrees = RK_ARRAY_I<RK_POSITIVE, RK_POSITIVE> S::*;

    // The inlet attributes: segment flows, end-segment flows, second moment.
    const char* segments;
    const char* ends;
    const char* second;
    SegmentFlows segmentFlows;
    SegmentFlows endFlows;
    Flows zerothMoment;
    Flows firstMoment;
    Flows secondMoment;
    SegmentFractions segmentFractions;
    SegmentFractions endFractions;
    // The state's share of the site's polymer.
    Fractions share;
    Weights segmentWeight;
    Weights numberWeight;
    Weights weightWeight;
    Degrees numberAverage;
    Degrees weightAverage;
    Degrees polydispersity;
};

// A state's row from its prefix: every attribute and member of the state is named by the prefix
// and the quantity.
#define TOLVANE_POLYMER_SITE_STATE(P)                                                              \
    SiteState {                                                                                    \
        .segments = #P "SFLOW", .ends = #P "EFLOW", .second = #P "SMOM",                           \
        .segmentFlows = &RK_POLYMERSTREAM::P##SFLOW, .endFlows = &RK_POLYMERSTREAM::P##EFLOW,      \
        .zerothMoment = &RK_POLYMERSTREAM::P##ZMOM, .firstMoment = &RK_POLYMERSTREAM::P##FMOM,     \
        .secondMoment = &RK_POLYMERSTREAM::P##SMOM,                                                \
        .segmentFractions = &RK_POLYMERSTREAM::P##SFRAC,                                           \
        .endFractions = &RK_POLYMERSTREAM::P##EFRAC, .share = &RK_POLYMERSTREAM::P##PFRAC,         \
        .segmentWeight = &RK_POLYMERSTREAM::P##MWSEG, .numberWeight = &RK_POLYMERSTREAM::P##MWN,   \
        .weightWeight = &RK_POLYMERSTREAM::P##MWW, .numberAverage = &RK_POLYMERSTREAM::P##DPN,     \
        .weightAverage = &RK_POLYMERSTREAM::P##DPW, .polydispersity = &RK_POLYMERSTREAM::P##PDI    \
    }

inline constexpr SiteState kLiveSites = TOLVANE_POLYMER_SITE_STATE(LS);
inline constexpr SiteState kAggregateSites = TOLVANE_POLYMER_SITE_STATE(AS);
inline constexpr SiteState kDissociatedSites = TOLVANE_POLYMER_SITE_STATE(DS);

#undef TOLVANE_POLYMER_SITE_STATE

// The aggregate and dissociated states, which the inlet carries with fixed factors rather than
// scales.
inline constexpr const SiteState* kBoundSites[] = {&kAggregateSites, &kDissociatedSites};

} // namespace tolvane::polymer
