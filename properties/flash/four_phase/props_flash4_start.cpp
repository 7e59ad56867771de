// The four-phase flash's start and its check against the rigorous flash routine. There is no
// four-phase routine: the vapour and the two liquids start where the three-phase routine puts
// the flash's feed Z (the three-phase flash's start, over the same members, which here are the
// enclosing model's), the polymer components held out of them as the rows hold them, and the
// polymer phase absent at its factor. Its rows state the phase split exactly on every basis, so
// a converged state is checked within the exact rows' tolerance.
#include "properties/flash/four_phase/props_flash4.h"

#include "procedures/transport/transport_procedures.h"
#include "properties/flash/four_phase/flash4_members.h"
#include "properties/flash/four_phase/flash4_sets.h"
#include "properties/flash/three_phase/flash3_start.h"

#include <cmath>

using namespace tolvane;

namespace tolvane::flash4 {
namespace {

// Starts `weight` at the routine's molecular weight of `composition`: its value, or none (nothing
// moved) when the routine refuses it.
template <class X>
std::optional<double> StartMolWeight(RK_PROPS_FLASH4& h, X& composition, RK_VarParam& weight) {
    ArgumentRecord call;
    ArrayArgument(call, composition, Components(h));
    call.Argument(weight);
    RKProc_PMOLWEIGHT procedure(false, 0, h.ComponentList());
    const std::optional<std::vector<double>> value = RoutineValues(procedure, call, {&weight});
    if (!value) return std::nullopt;
    StartAt(weight, value->front());
    return value->front();
}

// The polymer components out of the vapour and the liquids; each phase's molecular weight the
// routine's; the polymer phase absent, at the composition in partition with the second liquid
// (KP2 times the second liquid's fraction for a partitioned component, the second liquid's
// fraction for the others) closed to one as its row asks, its factor closing the unnormalised
// composition to one, and a partition coefficient left to the solve at what holds its
// partition there.
void StartPolymerPhase(RK_PROPS_FLASH4& h, const ComponentSets& s) {
    auto &Y = *h.Y, &X2 = *h.X2, &XP = *h.XP;
    auto& KP2 = *h.KP2;
    EachElement(s.polymers, [&](const char* i) {
        for (auto* x : {&Y, &*h.X1, &X2}) StartAt((*x)(i), 0.0);
    });
    StartMolWeight(h, Y, h.MWV);
    StartMolWeight(h, *h.X1, *h.MWL1);
    const std::optional<double> secondLiquid = StartMolWeight(h, X2, *h.MWL2);
    const TXValue& c = Components(h);
    const auto partition = [&](const char* i) { return s.partitioned >= i ? KP2(i).fv() : 1.0; };
    double sum = 0.0;
    EachElement(c, [&](const char* i) { sum += partition(i) * X2(i).fv(); });
    if (sum > 0.0 && std::isfinite(sum)) {
        EachElement(c, [&](const char* i) { StartAt(XP(i), partition(i) * X2(i).fv() / sum); });
        StartAt(h.PFACTOR, std::max(0.0, 1.0 - sum));
        const std::optional<double> polymer = StartMolWeight(h, XP, *h.MWP);
        if (secondLiquid && polymer && *polymer > 0.0) {
            const double lock = 1.0 + h.LOCK2.fv();
            EachElement(s.partitioned, [&](const char* i) {
                if (X2(i).fv() > 0.0)
                    StartAt(KP2(i), XP(i).fv() * *secondLiquid / (lock * *polymer * X2(i).fv()));
            });
        }
    }
    StartAt(*h.LFP, 0.0);
}

} // namespace
} // namespace tolvane::flash4

int RK_PROPS_FLASH4::StartFromRoutine() {
    if (!flash4::Bound(*this)) return -1;
    if (const int status = flash::StartVapourTwoLiquids(*this); status < 0) return status;
    flash4::StartPolymerPhase(*this, flash4::SetsOf(*this));
    return 0;
}

std::string RK_PROPS_FLASH4::DisagreementWithRoutine() {
    return flash4::Bound(*this)
               ? flash::VapourTwoLiquidsFractionDisagreement(*this, flash::kExactFractionTolerance)
               : "";
}
