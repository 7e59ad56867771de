/*
 * Builds a flowsheet holding a single flash model for a sweep point, and passes that builder to
 * the judging that the stream's points share.
 */
#include "sweep/lone_flash.h"

#include "zebexp/variables.h"

namespace phase_space {

std::unique_ptr<Sheet> BuildLone(const LonePoint& lone, double value, const std::vector<double>& z,
                                 std::string& why) {
    const Point& p = lone.point;
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    // Only the first refusal is recorded: `why` is written while empty, so text already in it
    // hides the driver's error.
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
    // The chain stops at the first refused step, and a first Build precedes every value and
    // specification.
    bool built = ok(s->library.IsOpen()) && ok(sheet.Add(lone.type, "F")) &&
                 ok(sheet.SetComponents("F", system.components)) &&
                 ok(sheet.SetText("F.FLASHBASIS", p.basis)) && ok(sheet.Build()) &&
                 (pressureFound ? fix("T", p.temperature) && ok(sheet.SetSpec("F.P", RK_FREE))
                                : fix("P", system.p));
    for (size_t i = 0; built && i < z.size(); ++i) built = fix("Z." + system.components[i], z[i]);
    // Drops the leading "F.", which `fix` puts back.
    const std::string given = GivenMember("F", p.given).substr(2);
    built = built && fix(given, value);
    // With a vapour fraction or enthalpy given at fixed pressure, the temperature must be free to
    // be found; with temperature and vapour fraction given, P was freed above instead.
    if (built && p.given != Given::kTemperature && !pressureFound)
        built = ok(sheet.SetSpec("F.T", RK_FREE));
    built = built && ok(sheet.Build());
    return built ? std::move(s) : nullptr;
}

Outcome RunLone(const LonePoint& lone) {
    // The builder holds `lone` by reference, so it must not outlive this call.
    return Judge(lone.point,
                 {"F", "Z", [&lone](double value, const std::vector<double>& z, std::string& why) {
                      return BuildLone(lone, value, z, why);
                  }});
}

} // namespace phase_space
