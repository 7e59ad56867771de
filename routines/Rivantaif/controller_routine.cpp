// The controller interface routine (C convention) and the transcript's C entry points.
#include "common/routine_frame.h"
#include "controller_interface.h"

#include <cmath>
#include <string>

namespace {

using routine::Frame;

// The three tag lists: names are inputs 2 to 4, units 5 to 7, values 8 to 10, each list's three
// arrays of one length.
constexpr int kLists = 3;

bool ReadTags(const Frame& f, int list, std::vector<rivanta::Tag>& tags) {
    const int n = f.input_dim(list);
    if (n < 0 || f.input_dim(list + kLists) != n || f.input_dim(list + 2 * kLists) != n)
        return false;
    tags.resize(n);
    for (int k = 0; k < n; ++k) {
        tags[k] = {f.text_element(1 + list, k), f.text_element(1 + kLists + list, k),
                   f.real(1 + 2 * kLists + list, k)};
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
    e.callType = f.call_type();
    e.application = f.text(0);
    if (!ReadTags(f, 0, e.manipulated) || !ReadTags(f, 1, e.controlled) ||
        !ReadTags(f, 2, e.disturbances))
        return false;
    const int mv = static_cast<int>(e.manipulated.size());
    const int tags = mv + static_cast<int>(e.controlled.size() + e.disturbances.size());
    if (f.output_dim(0) != mv || !f.expect(3 + 3 * tags, mv)) return false;
    e.active = f.integer(10);
    e.interval = f.real(11);
    if (!(e.interval > 0.0) || !std::isfinite(e.interval)) return false;
    rivanta::Record(e);
    if (e.active)
        for (int k = 0; k < mv; ++k) f.set_output(k, e.manipulated[k].value);
    return true;
}

} // namespace

RK_EXPORT_FORM14(sprvnt, RK_C_BASE, routine::run, ControllerInterface);

// The transcript as text, one line per call; valid until the next call of this function.
RK_ROUTINE_EXPORT const char* RivantaifTranscript(void) {
    static std::string text;
    text = rivanta::Transcript();
    return text.c_str();
}

RK_ROUTINE_EXPORT void RivantaifClearTranscript(void) {
    rivanta::ClearTranscript();
}
