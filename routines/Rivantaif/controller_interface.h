#pragma once
// A stand-in for the interface to an external model-predictive controller. It keeps a
// transcript of what each call hands over, so that a model's exchange with the controller can be
// checked, and answers with a defined output: while the controller is active it hands the
// manipulated variables back as they stand (it makes no move); while inactive the outputs keep
// the values their variables hold.
#include <string>
#include <vector>

namespace rivanta {

struct Tag {
    std::string name;
    std::string unit;
    double value = 0.0;
};

// What one call hands over.
struct Exchange {
    int callType = 0;
    std::string application;
    std::vector<Tag> manipulated;
    std::vector<Tag> controlled;
    std::vector<Tag> disturbances;
    int active = 0;
    double interval = 0.0;
};

// One line per call: the call ("evaluate", "precall", "postcall" or "derivatives"), the
// application, "active=" and "interval=", then the three lists as
// "MV{name[unit]=value,...} CV{...} DV{...}"; numbers with 17 significant digits at most.
std::string Describe(const Exchange& exchange);

// The transcript keeps the last kTranscriptLines calls of the process, oldest first.
constexpr int kTranscriptLines = 1000;
void Record(const Exchange& exchange);
std::string Transcript();
void ClearTranscript();

} // namespace rivanta
