// The log-mean temperature difference.
#include "common/routine_frame.h"
#include "lmtd.h"

namespace {

using routine::Frame;

// In: 1 the hot stream's inlet and 2 outlet temperature, 3 the cold stream's inlet and 4 outlet
// temperature, 5 the flow arrangement, "Countercurrent" or "Cocurrent" (without regard to case).
// Out: 1 the LMTD. Derivatives with respect to the four temperatures (0 for the text). Fails
// unless both terminal temperature differences are positive.
bool LogMeanTemperatureDifference(Frame& f) {
    if (!f.expect(5, 1)) return false;
    const std::string arrangement = f.text(4);
    const bool counter = routine::same_text(arrangement, "Countercurrent");
    if (!counter && !routine::same_text(arrangement, "Cocurrent")) return false;
    const auto r = tolvane::LogMeanTemperatureDifference(
        f.real(0), f.real(1), f.real(2), f.real(3),
        counter ? tolvane::FlowArrangement::Countercurrent : tolvane::FlowArrangement::Cocurrent);
    if (!r) return false;
    f.set_output(0, r->value);
    f.set_derivatives(0, {r->dHotIn, r->dHotOut, r->dColdIn, r->dColdOut});
    return true;
}

} // namespace

RK_EXPORT_FORM14(TX55IF_splmtd, RK_FORTRAN_BASE, routine::run, LogMeanTemperatureDifference);
