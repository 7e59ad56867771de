#pragma once
// The equations of the stream-interface models, which pass a stream's state from a source port
// to a target port in other units, one row per quantity with the unit factor in it:
//   F, P and H: factor * source - target; T: offset + source - target; V: source - target.
// Then the component rows, for component lists that may differ:
//   - one statement equates source.Z(c) and target.Z(c) for every component c that both lists
//     hold, in the order of the source's component set;
//   - one statement sets target.Z(c) to zero for every component c that only the target holds,
//     so that no fraction of the target is left without an equation.
// The sets are taken when the structure is built (the equations are compiled then), so a model
// writes exactly the rows it declared until the host builds the structure again.
#include "frame/engine/model.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/sets.h"

namespace tolvane::ports {

struct UnitConversion {
    double flow;
    double temperatureOffset;
    double pressure;
    double enthalpy;
};

template <class S, class T>
void TransferStream(Model& m, S& source, T& target, const UnitConversion& units) {
    m.eq(units.flow * source.F, target.F);
    m.eq(units.temperatureOffset + source.T, target.T);
    m.eq(units.pressure * source.P, target.P);
    m.eq(units.enthalpy * source.H, target.H);
    m.eq(source.V, target.V);

    m.each(Intersection(Components(source), Components(target)),
           [&](const char* c) { m.eq(source.Z(c), target.Z(c)); });
    m.each(Difference(Components(target), Components(source)),
           [&](const char* c) { m.eq0(target.Z(c)); });
}

} // namespace tolvane::ports
