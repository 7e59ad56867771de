// The controller interface routine (C convention) and the transcript's C entry points.
#include "controller_interface.h"
#include "tolvane/routine_frame.h"

#include <cmath>
#include <string>

namespace {

using utility_routine::Frame;

// The three tag lists: names are inputs 2 to 4, units 5 to 7, values 8 to 10, each list's three
// arrays of one length.
constexpr int kLists = 3;

bool ReadTags(const Frame& f, int list, std::vector<rivanta::Tag>& tags) {
    const int n = f.InputDim(list);
    if (n < 0 || f.InputDim(list + kLists) != n || f.InputDim(list + 2 * kLists) != n) return false;
    tags.resize(n);
    for (int k = 0; k < n; ++k) {
        tags[k] = {f.CTextElement(1 + list, k), f.CTextElement(1 + kLists + list, k),
                   f.Real(1 + 2 * kLists + list, k)};
        if (!std::isfinite(tags[k].value)) return false;
    }
    return true;
}

// In: 1 the controller application; 2 the names of the manipulated variables (MV), 3 of the
// controlled variables (CV), 4 of the disturbance variables (DV); 5 to 7 their units, list by
// list; 8 to 10 their values, list by list; 11 1 while the controller is active, 0 while not;
// 12 the controller's execution interval (positive). Out: 1 one value per MV: the MV's value
// while active, else the output variable's own value (preset by the host).
bool ControllerInterface(Frame& f) {
    rivanta::Exchange e;
    e.callType = f.CallType();
    e.application = f.Text(0);
    if (!ReadTags(f, 0, e.manipulated) || !ReadTags(f, 1, e.controlled) ||
        !ReadTags(f, 2, e.disturbances))
        return false;
    const int mv = static_cast<int>(e.manipulated.size());
    const int tags = mv + static_cast<int>(e.controlled.size() + e.disturbances.size());
    if (f.OutputDim(0) != mv || !f.Expect(3 + 3 * tags, mv)) return false;
    e.active = f.Integer(10);
    e.interval = f.Real(11);
    if (!(e.interval > 0.0) || !std::isfinite(e.interval)) return false;
    rivanta::Record(e);
    if (e.active)
        for (int k = 0; k < mv; ++k) f.SetOutput(k, e.manipulated[k].value);
    return true;
}

} // namespace

RK_ROUTINE_EXPORT void sprvnt(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(ControllerInterface, RK_C_BASE);
}

// The transcript as text, one line per call; valid until the next call of this function.
RK_ROUTINE_EXPORT const char* RivantaifTranscript(void) {
    static std::string text;
    text = rivanta::Transcript();
    return text.c_str();
}

RK_ROUTINE_EXPORT void RivantaifClearTranscript(void) {
    rivanta::ClearTranscript();
}
