#pragma once
// The parts of the feed side (group 79) that its two files share.
#include "frame/container.h"
#include "streams/polymer/polymer_stream.h"

namespace tolvane::polymer {

// The feed is specified on a standard-liquid-volume basis, of its total or of its composition.
bool OnStdVolumeBasis(RK_POLYMERSTREAM& s);

// The composition on the basis COMPBASIS names: by fractions, by component flows (normalised to
// the total or adding up to it) or by concentrations.
void FeedComposition(RK_POLYMERSTREAM& s, Model& m);

} // namespace tolvane::polymer
