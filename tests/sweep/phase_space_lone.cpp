#include "sweep/phase_space_lone.h"

#include "sweep/phase_space_reference.h"

#include <optional>
#include <string>

namespace phase_space {
namespace {

// The lone model "F" of the point, given as a user gives it: its components and flash basis, its
// feed, pressure and what the point gives fixed, and the members that no row of its basis reads
// fixed where they stand; everything else at the library's defaults.
std::unique_ptr<Sheet> BuildLone(const LonePoint& lone, double value, const std::vector<double>& z,
                                 std::string& why) {
    const Point& p = lone.point;
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    const auto ok = [&](bool done) {
        if (!done && why.empty()) why = "set-up refused: " + sheet.Error();
        return done;
    };
    const auto fix = [&](const std::string& member, std::optional<double> at = std::nullopt) {
        return (!at || ok(sheet.SetValue("F." + member, *at))) &&
               ok(sheet.SetSpec("F." + member, RK_FIXED));
    };
    const System& system = *p.system;
    const bool pressureFound = p.given == Given::kTemperatureVapourFraction;
    bool built = ok(s->library.IsOpen()) && ok(sheet.Add(lone.type, "F")) &&
                 ok(sheet.SetComponents("F", system.components)) &&
                 ok(sheet.SetText("F.FLASHBASIS", p.basis)) && ok(sheet.Build()) &&
                 (pressureFound ? fix("T", p.temperature) && ok(sheet.SetSpec("F.P", RK_FREE))
                                : fix("P", system.p));
    for (size_t i = 0; built && i < z.size(); ++i) built = fix("Z." + system.components[i], z[i]);
    const std::string given = GivenMember("F", p.given).substr(2);
    built = built && fix(given, value);
    if (built && p.given != Given::kTemperature && !pressureFound)
        built = ok(sheet.SetSpec("F.T", RK_FREE));
    built = built && ok(sheet.Build());
    return built ? std::move(s) : nullptr;
}

} // namespace

const std::vector<LoneModel>& LoneModels() {
    static const std::vector<LoneModel> kLoneModels = {
        {"Vapor-Liquid", "PROPS_FLASH2", "PROPS_FLASH2_ENTR"},
        {"Vapor-Liquid-FreeWater", "PROPS_FLASH2W", "PROPS_FLASH2W_ENTR"},
        {"Vapor-Liquid-Liquid", "PROPS_FLASH3", "PROPS_FLASH3_ENTR"},
    };
    return kLoneModels;
}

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

Swept OnItsOwn(const LonePoint& lone) {
    return {lone.point, lone.type, [lone](const Point& p) {
                return Judge(
                    p, {"F", "Z",
                        [&lone](double value, const std::vector<double>& z, std::string& why) {
                            return BuildLone(lone, value, z, why);
                        }});
            }};
}

} // namespace phase_space
