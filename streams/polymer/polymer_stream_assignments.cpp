// The polymer stream's options, feed and phase sets, compositions and specifications: the steps
// it shares with the material stream, numbered as the polymer stream numbers them.
#include "streams/material/stream_assignment_steps.h"
#include "streams/polymer/polymer_stream_steps.h"

using namespace tolvane;
using namespace tolvane::stream;

void tolvane::polymer::StreamAssignments(Assignments& a, RK_POLYMERSTREAM& s) {
    const bool inlet = Connected(s.IN_F);
    const bool cut = is(s.PASSTHROUGH, "Cut");

    OptionDefaults(a, s);
    EvenPortCompositions(a, s);
    // The feed names: the stream specifies its own feed with nothing at the inlet, and also when
    // the inlet is cut off from it.
    a.number(77);
    if (!inlet || cut) FeedSets(a, s, 77);
    a.number(80);
    if (!inlet) PhaseSets(a, s, 80);
    a.number(92);
    RecordsAndEvenCompositions(a, s);

    // The flash basis of the flash sub-model that exists.
    const char* basis = s.FLASHBASIS.String();
    Setting(a, s.PLIQW, Selects(s, submodel::PLIQW), &RK_PROPS_LWE::FLASHBASIS, basis);
    Setting(a, s.PFLASH2, Selects(s, submodel::PFLASH2), &RK_PROPS_FLASH2::FLASHBASIS, basis);
    Setting(a, s.PFLASH2W, Selects(s, submodel::PFLASH2W), &RK_PROPS_FLASH2W::FLASHBASIS, basis);
    Setting(a, s.PFLASH3, Selects(s, submodel::PFLASH3), &RK_PROPS_FLASH3::FLASHBASIS, basis);

    TotalFlowSpecification(a, s, 106, TotalFlowFree(s, inlet, cut));
    if (!inlet || cut) FeedSpecification(a, s, 114);
    if (inlet) PressureSpecification(a, s, 125, cut);
    a.number(129);
    Setting(a, s.SSENSOR, SensorActive(s), &RK_STRMSENSOR::VALIDPHASES, s.VALIDPHASES.String());
    ComponentConstants(a, s, 130);
}
