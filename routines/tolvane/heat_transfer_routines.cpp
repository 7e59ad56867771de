// The log-mean temperature difference.
#include "lmtd.h"
#include "routine_frame.h"

namespace {

using utility_routine::Frame;

// In: 1 the hot stream's inlet and 2 outlet temperature, 3 the cold stream's inlet and 4 outlet
// temperature, 5 the flow arrangement, "Countercurrent" or "Cocurrent" (without regard to case).
// Out: 1 the LMTD. Derivatives with respect to the four temperatures (0 for the text). Fails
// unless both terminal temperature differences are positive.
bool LogMeanTemperatureDifference(Frame& f) {
    if (!f.Expect(5, 1)) return false;
    const std::string arrangement = f.Text(4);
    const bool counter = utility_routine::SameWord(arrangement, "Countercurrent");
    if (!counter && !utility_routine::SameWord(arrangement, "Cocurrent")) return false;
    const auto r = tolvane::LogMeanTemperatureDifference(
        f.Real(0), f.Real(1), f.Real(2), f.Real(3),
        counter ? tolvane::FlowArrangement::Countercurrent : tolvane::FlowArrangement::Cocurrent);
    if (!r) return false;
    f.SetOutput(0, r->value);
    f.SetDerivatives(0, {r->dHotIn, r->dHotOut, r->dColdIn, r->dColdOut});
    return true;
}

} // namespace

RK_ROUTINE_EXPORT void TX55IF_splmtd(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(LogMeanTemperatureDifference, RK_FORTRAN_BASE);
}
