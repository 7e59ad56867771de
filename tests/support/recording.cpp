/*
 * Filters the process-wide record of host calls down to one object's, in recorded order, with
 * Texts and Targets both built on Calls.
 */
#include "support/recording.h"

#include <cstring>

namespace support {

std::vector<zeb::RecordedCall> Recording::Calls(const void* object,
                                                std::initializer_list<const char*> ops) const {
    std::vector<zeb::RecordedCall> out;
    for (const auto& c : zeb::Recorded()) {
        if (c.object != object) continue;
        // An empty list starts as a match, so every operation passes; an operation listed twice
        // still adds the call once.
        bool wanted = ops.size() == 0;
        for (const char* op : ops) wanted = wanted || c.op == op;
        if (wanted) out.push_back(c);
    }
    return out;
}

std::vector<std::string> Recording::Texts(const void* object,
                                          std::initializer_list<const char*> ops) const {
    std::vector<std::string> out;
    for (const auto& c : Calls(object, ops)) out.push_back(c.Text());
    return out;
}

// Entry i belongs to the same call as entry i of Texts for equal arguments and an unchanged
// record.
std::vector<const void*> Recording::Targets(const void* object,
                                            std::initializer_list<const char*> ops) const {
    std::vector<const void*> out;
    for (const auto& c : Calls(object, ops)) out.push_back(c.target);
    return out;
}

} // namespace support
