#pragma once
// The material stream's equation groups, in the order the stream declares them. Each family of
// groups is written once, in its own file; `RK_MATERIALSTREAM::Equations` calls them in turn.
#include "frame/container.h"
#include "streams/material/material_stream.h"

namespace tolvane::stream {

// Groups 1 to 134: the forward and reverse-flow property sub-models bound to the stream.
void BindingGroups(RK_MATERIALSTREAM& s, Model& m);
// Groups 135 to 142: inlet to outlet connection and the stream's totals.
void PassThroughGroups(RK_MATERIALSTREAM& s, Model& m);
// Group 143: the feed specification, while the inlet is free or the connection is cut.
void FeedGroups(RK_MATERIALSTREAM& s, Model& m);
// The feed's composition links, basis, concentrations, reported fractions and slip: the second
// half of group 143, called by FeedGroups.
void FeedCompositionSteps(RK_MATERIALSTREAM& s, Model& m);
// Group 144: the outlet side of a stream with a connected inlet.
void OutletSideGroups(RK_MATERIALSTREAM& s, Model& m);

} // namespace tolvane::stream
