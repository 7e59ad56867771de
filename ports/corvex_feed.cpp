#include "ports/corvex_feed.h"

#include "ports/stream_transfer.h"

using namespace tolvane;

namespace {
// The simulator's SI units to the host's base units: kmol/s to kmol/hr, K to C, Pa to bar and
// J/kmol to GJ/kmol.
constexpr ports::UnitConversion kFromSI{3600.0, -273.15, 1e-5, 1e-9};
} // namespace

void RK_CORVEXFEED::Members(tolvane::Members& m) {
    TOLVANE_PORT(EXPORT, nullptr, kInlet, kMaterialPorts);
    TOLVANE_PORT(FEED, nullptr, kOutlet, kMaterialPorts);
}

// The simulator supplies every value of its port, the fractions of all its components included.
void RK_CORVEXFEED::Assignments(tolvane::Assignments& a) {
    a(EXPORT.F.SPEC(), RK_FIXED);
    a(EXPORT.T.SPEC(), RK_FIXED);
    a(EXPORT.P.SPEC(), RK_FIXED);
    a(EXPORT.H.SPEC(), RK_FIXED);
    a(EXPORT.V.SPEC(), RK_FIXED);
    a.each(Components(EXPORT), [&](const char* c) { a(EXPORT.Z(c).SPEC(), RK_FIXED); });
}

void RK_CORVEXFEED::Equations(Model& m) {
    ports::TransferStream(m, EXPORT, FEED, kFromSI);
}

TOLVANE_DEFINE_ROOT(CORVEXFEED);
