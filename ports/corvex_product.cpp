#include "ports/corvex_product.h"

#include "ports/stream_transfer.h"

using namespace tolvane;

namespace {
// The host's base units to the simulator's SI units: kmol/hr to kmol/s, C to K, bar to Pa and
// GJ/kmol to J/kmol.
constexpr ports::UnitConversion kToSI{1.0 / 3600, 273.15, 100000.0, 1e9};
} // namespace

void RK_CORVEXPRODUCT::Members(tolvane::Members& m) {
    TOLVANE_ADD(FLASHTYPE, "Flash type for the Corvex stream to be attached to this port");
    TOLVANE_ADD(VALIDPHASES, "Valid phases");
    TOLVANE_PORT(PROD, nullptr, kInlet, kMaterialPorts);
    TOLVANE_PORT(EXPORT, nullptr, kOutlet, kMaterialPorts);
}

void RK_CORVEXPRODUCT::Equations(Model& m) {
    ports::TransferStream(m, PROD, EXPORT, kToSI);
}

TOLVANE_DEFINE_ROOT(CORVEXPRODUCT);
