/*
 * Chooses the flash models, paths and runner for lone points, and tells whether a moved path has a
 * state to start from.
 */
#include "sweep/phase_space_lone.h"

#include "support/phase_space_reference.h"

#include <optional>
#include <string>

namespace phase_space {

const std::vector<LoneModel>& LoneModels() {
    static const std::vector<LoneModel> kLoneModels = {
        {"Vapor-Liquid", "PROPS_FLASH2", "PROPS_FLASH2_ENTR"},
        {"Vapor-Liquid-FreeWater", "PROPS_FLASH2W", "PROPS_FLASH2W_ENTR"},
        {"Vapor-Liquid-Liquid", "PROPS_FLASH3", "PROPS_FLASH3_ENTR"},
    };
    return kLoneModels;
}

// Of n = 0 to 9, 1 and 6 move, 3 and 8 move the composition, 4 re-solves and the other five start
// fresh.
Path LonePathOf(size_t n) {
    return n % 5 == 1    ? Path::kMoved
           : n % 5 == 3  ? Path::kMovedComposition
           : n % 10 == 4 ? Path::kReSolved
                         : Path::kFresh;
}

bool HasStateBefore(const Point& p) {
    const Before before = StateBefore(p);
    System moved = *p.system;
    moved.z = before.z;
    std::string why;
    return ReferenceOf(moved, p.phases, p.given, before.value, why, 0.0, p.temperature).has_value();
}

// The lambda copies `lone`, so the point outlives the caller's loop variable.
Swept OnItsOwn(const LonePoint& lone) {
    return {lone.point, lone.type, [lone](const Point&) { return RunLone(lone); }};
}

} // namespace phase_space
