#include "ports/corvex_feed.h"

#include "frame/root_type.h"
#include "ports/stream_transfer.h"

namespace {
// The simulator's SI units to the host's base units: kmol/s to kmol/hr, K to C, Pa to bar and
// J/kmol to GJ/kmol.
constexpr tolvane::ports::UnitConversion kFromSI{3600.0, -273.15, 1e-5, 1e-9};
} // namespace

void RK_CORVEXFEED::Members(tolvane::Members& m) {
    m.add(EXPORT, "EXPORT", nullptr, 4)->HostPortType(0);
    m.add(FEED, "FEED", nullptr, 8)->HostPortType(0);
}

// The simulator supplies every value of its port, the fractions of all its components included.
void RK_CORVEXFEED::Assignments(tolvane::Assignments& a) {
    a(EXPORT.F.SPEC(), RK_FIXED);
    a(EXPORT.T.SPEC(), RK_FIXED);
    a(EXPORT.P.SPEC(), RK_FIXED);
    a(EXPORT.H.SPEC(), RK_FIXED);
    a(EXPORT.V.SPEC(), RK_FIXED);
    a.each(tolvane::ports::Components(EXPORT), [&](const char* c) {
        if (auto* z = EXPORT.Z.Lookup(c)) a(z->SPEC(), RK_FIXED);
    });
}

void RK_CORVEXFEED::Equations(tolvane::Model& m) {
    tolvane::ports::TransferStream(m, EXPORT, FEED, kFromSI);
}

TOLVANE_CONTAINER_DEFINE(RK_CORVEXFEED);
TOLVANE_CONTAINER_WRAPPERS(RK_CORVEXFEED);
TOLVANE_ROOT_TYPE(CORVEXFEED);
