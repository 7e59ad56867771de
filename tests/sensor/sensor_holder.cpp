/*
 * Registers the holder's members, sizes MWC and ZN by its components, gives SSENSOR the single
 * index 1 and starts ZN at even fractions.
 */
#include "sensor_fixture.h"

using namespace tolvane;

void RK_SENSORHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(F);
    TOLVANE_ADD(FV);
    TOLVANE_ADD(H);
    TOLVANE_ADD(MWC);
    TOLVANE_ADD(P);
    TOLVANE_ADD(T);
    TOLVANE_ADD(ZN);
    TOLVANE_ADD(RK_SSENSOR_SET1);
    // The names go in pairs, each ended by a NUL: TSTREAM to T, Z to ZN.
    TOLVANE_ADD(SSENSOR)->ExternalsMap("TSTREAM\0T\0Z\0ZN\0");
}

void RK_SENSORHOLDER::Dims() {
    BindToComponents(MWC, *this);
    BindToComponents(ZN, *this);
    SSENSOR.SetDim(RK_SSENSOR_SET1);
}

void RK_SENSORHOLDER::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_SSENSOR_SET1, RK_IntSetValue(1, 1));
}

void RK_SENSORHOLDER::Assignments(tolvane::Assignments& a) {
    AssignEvenFractions(a, ZN, Components(*this));
}

TOLVANE_DEFINE(RK_SENSORHOLDER);
