#include "properties/electrolyte/props_eflash_ext.h"

#include "properties/common/external_types.h"
#include "properties/electrolyte/eflash_assignments.h"
#include "properties/electrolyte/eflash_equations.h"
#include "properties/electrolyte/eflash_start.h"

using namespace tolvane;

namespace {
// No vapour-entropy call when all is vapour: its identifier is never used.
const eflash::Variant kExternalStateVariant{{179258456, 0,         179259152, 179259648, 179265464,
                                             179268216, 179269040, 179269832, 179270784, 179271608,
                                             179272456, 179273176, 179273672, 179274728, 179277512,
                                             179278352, 179279208, 179279992, 179280872, 179283192,
                                             179283792, 179287528, 179288656, 179290616, 179292992},
                                            false};

// Every external stands for a member of the enclosing model of its own type; else the first
// that does not is reported to the running pass.
bool Bound(RK_PROPS_EFLASH_EXT& f) {
    return ExternalsOfTheirTypes(f.EFFTYPE, f.GEN, f.HLS, f.HV, f.LSF, f.MWV, f.P, f.RHOV, f.T,
                                 f.VF, f.XS, f.Y);
}
} // namespace

void RK_PROPS_EFLASH_EXT::Members(tolvane::Members& m) {
    eflash::Register(m, *this);
}

void RK_PROPS_EFLASH_EXT::Dims() {
    eflash::Dims(*this);
}

void RK_PROPS_EFLASH_EXT::Assignments(tolvane::Assignments& a) {
    if (Bound(*this)) eflash::Assignments(a, *this);
}

void RK_PROPS_EFLASH_EXT::Equations(Model& m) {
    if (Bound(*this)) eflash::Equations(m, *this, kExternalStateVariant);
}

int RK_PROPS_EFLASH_EXT::StartFromRoutine() {
    return Bound(*this) ? eflash::StartFromRoutine(*this) : -1;
}

std::string RK_PROPS_EFLASH_EXT::DisagreementWithRoutine() {
    return Bound(*this) ? eflash::DisagreementWithRoutine(*this) : "";
}

TOLVANE_DEFINE_ROOT(PROPS_EFLASH_EXT);
