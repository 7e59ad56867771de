#pragma once
// The polymer stream's equation groups, in the order the stream declares them. Each family of
// statements is written once, in its own file; `RK_POLYMERSTREAM::Equations` calls the groups in
// turn and the attribute group (82) calls its parts under the conditions that select them.
#include "frame/container.h"
#include "streams/polymer/polymer_stream.h"

// Defines a sum member of the stream from its table row.
#define TOLVANE_POLYMERSTREAM_DEFINE_SUM(KIND, NUMBER, PARAMS, SET, TERM)                          \
    TOLVANE_STREAM_DEFINE_HELPER(RK_POLYMERSTREAM, KIND, NUMBER, PARAMS, SET, TERM)

namespace tolvane::polymer {

// Groups 1 to 69: the property sub-models bound to the stream while its inlet is free.
void BindingGroups(RK_POLYMERSTREAM& s, Model& m);
// Groups 70 to 78: the pass-through, the outlet ties, the molecular weights and the mass density.
void PassThroughGroups(RK_POLYMERSTREAM& s, Model& m);
// Group 79: the feed side, while the inlet is free or its connection is cut.
void FeedGroup(RK_POLYMERSTREAM& s, Model& m);
// Groups 80 and 81: the product side and the distribution abscissa.
void ProductSideGroups(RK_POLYMERSTREAM& s, Model& m);
// Group 82: the polymer and catalyst attributes (polymer_attributes.cpp), made of the parts below.
void AttributeGroup(RK_POLYMERSTREAM& s, Model& m);
// Group 83: the polymer moments of the property sub-models and the sensor.
void MomentGroup(RK_POLYMERSTREAM& s, Model& m);

// The parts of group 82, each called only where its block is selected (the caller walks the
// branches left out to count them).
// RK_Eqn179 to RK_Eqn196: a stream with catalyst sites and no polymer.
void CatalystOnlyAttributes(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn197 to RK_Eqn203: the outlet's attributes tied to the inlet's.
void AttributeTies(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn204: the segment molecular weights of a free inlet.
void InletSegmentWeights(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn205 to RK_Eqn224: the attributes of a free inlet without sites.
void InletCompositeAttributes(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn225 to RK_Eqn252: the attributes of a free inlet with sites.
void InletSiteAttributes(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn253: the segment molecular weights of a connected inlet.
void DerivedSegmentWeights(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn254 to RK_Eqn272: the derived attributes of a connected inlet without sites.
void DerivedCompositeFromInlet(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn273 to RK_Eqn308: the derived attributes of a connected inlet with sites.
void DerivedSiteFromInlet(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn309: the polymer mass flow.
void PolymerMassFlow(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn310 to RK_Eqn329: the derived composite attributes without sites.
void DerivedCompositeAttributes(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn330 to RK_Eqn361: the site-resolved moments, averages and branching.
void DerivedSiteMoments(RK_POLYMERSTREAM& s, Model& m);
// RK_Eqn362 to RK_Eqn394: the live, aggregate, dissociated and catalyst site attributes.
void DerivedSiteAttributes(RK_POLYMERSTREAM& s, Model& m);

} // namespace tolvane::polymer
