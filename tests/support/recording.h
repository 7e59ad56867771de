#pragma once
// The recording host mode for tests: while a Recording lives, every call the library makes of
// the host is kept, and the calls made on one object can be read back as texts or targets.
#include "zebexp/recorder.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace support {

class Recording {
public:
    Recording() { zeb::StartRecording(); }
    ~Recording() {
        zeb::StopRecording();
        zeb::ClearRecorded();
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    void Clear() const { zeb::ClearRecorded(); }
    // The calls on `object` whose operation is one of `ops` (every operation when empty).
    std::vector<zeb::RecordedCall> Calls(const void* object,
                                         std::initializer_list<const char*> ops = {}) const;
    // Their texts ("AddTerm IN_WS.W 0").
    std::vector<std::string> Texts(const void* object,
                                   std::initializer_list<const char*> ops = {}) const;
    // Their targets (the property, attribute or operand concerned).
    std::vector<const void*> Targets(const void* object,
                                     std::initializer_list<const char*> ops = {}) const;
};

// A group number as the recorded calls print it.
inline std::string G(int group) {
    return std::to_string(group);
}

} // namespace support
