#include "ports/corvex_product.h"

#include "frame/root_type.h"
#include "ports/stream_transfer.h"

namespace {
// The host's base units to the simulator's SI units: kmol/hr to kmol/s, C to K, bar to Pa and
// GJ/kmol to J/kmol.
constexpr tolvane::ports::UnitConversion kToSI{1.0 / 3600, 273.15, 100000.0, 1e9};
} // namespace

void RK_CORVEXPRODUCT::Members(tolvane::Members& m) {
    m.add(FLASHTYPE, "FLASHTYPE", "Flash type for the Corvex stream to be attached to this port");
    m.add(VALIDPHASES, "VALIDPHASES", "Valid phases");
    m.add(PROD, "PROD", nullptr, 4)->HostPortType(0);
    m.add(EXPORT, "EXPORT", nullptr, 8)->HostPortType(0);
}

void RK_CORVEXPRODUCT::Equations(tolvane::Model& m) {
    tolvane::ports::TransferStream(m, PROD, EXPORT, kToSI);
}

TOLVANE_CONTAINER_DEFINE(RK_CORVEXPRODUCT);
TOLVANE_CONTAINER_WRAPPERS(RK_CORVEXPRODUCT);
TOLVANE_ROOT_TYPE(CORVEXPRODUCT);
