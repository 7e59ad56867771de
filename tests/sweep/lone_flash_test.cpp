// The lone flash models swept: a two-phase, free-water or three-phase flash added alone to a
// flowsheet ("F"), given its pressure and feed and its temperature, molar vapour fraction or
// enthalpy, or its feed, temperature and molar vapour fraction (the pressure found), as a user
// gives them, on each flash basis, fresh from the defaults, re-solved after a move or re-solved
// as it stands; the plain models and their variants with entropy in turn. Each point is judged as
// the stream's points are: it converges to the property routine's own answer for its given values,
// or is refused naming the model and why. The sanitized build runs every tenth point.
#include "support/phase_space_reference.h"
#include "sweep/phase_space_lone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace phase_space {
namespace {

// How many of each given quantity a model and basis take.
constexpr size_t kLoneTemperaturePoints = 6;
constexpr size_t kLoneEnthalpyPoints = 3;
constexpr double kVapourFractions[] = {0.0, 0.2, 0.5, 1.0};
// Given with the temperature: the temperatures, above the routine's at the system's pressure.
constexpr double kTemperatureVapourFractions[] = {0.0, 0.5, 1.0};
constexpr double kTemperaturesAbove[] = {0.0, 10.0};

// The points of `system` on each lone model of the configurations it can occupy: the paths
// rotate through the points, and the models through the values given, plain and with entropy.
std::vector<LonePoint> LonePointsOf(const System& system, bool slice) {
    std::vector<LonePoint> points;
    size_t offset = 0, values = 0;
    const auto add = [&](const LoneModel& m, Given given, double value, double t) {
        const char* type = values++ % 2 ? m.withEntropy : m.plain;
        for (const char* basis : BasesFor(m.phases, given)) {
            Point point{&system,
                        m.phases,
                        basis,
                        given,
                        value,
                        t,
                        LonePathOf(points.size()),
                        kDefaultSmoothing,
                        kDefaultTolerance};
            if (point.path != Path::kFresh && !HasStateBefore(point)) point.path = Path::kFresh;
            points.push_back({point, type});
        }
    };
    for (const LoneModel& m : LoneModels()) {
        if (std::none_of(system.phases.begin(), system.phases.end(),
                         [&](const char* p) { return std::strcmp(p, m.phases) == 0; }))
            continue;
        const std::vector<double> temperatures = Temperatures(system, m.phases);
        for (double t : Sample(temperatures, kLoneTemperaturePoints, offset++))
            add(m, Given::kTemperature, t, t);
        for (double vf : kVapourFractions) add(m, Given::kVapourFraction, vf, std::nan(""));
        // The temperature and vapour fraction of the routine's state at the system's pressure,
        // and the temperature above it: the pressure found is the system's, and a higher one.
        for (double vf : kTemperatureVapourFractions) {
            std::string why;
            if (const std::optional<Reference> r =
                    ReferenceOf(system, m.phases, Given::kVapourFraction, vf, why))
                for (double above : kTemperaturesAbove)
                    add(m, Given::kTemperatureVapourFraction, vf, r->t + above);
        }
        for (double t : Sample(temperatures, kLoneEnthalpyPoints, 3 * offset++)) {
            std::string why;
            if (const std::optional<Reference> r =
                    ReferenceOf(system, m.phases, Given::kTemperature, t, why))
                add(m, Given::kEnthalpy, r->h, t);
        }
    }
    if (!slice) return points;
    std::vector<LonePoint> every10th;
    for (size_t k = 0; k < points.size(); k += 10) every10th.push_back(points[k]);
    return every10th;
}

class LoneFlash : public ::testing::TestWithParam<size_t> {};

TEST_P(LoneFlash, EachPointSolvesToTheRoutinesStateOrIsRefused) {
    const System& system = Systems()[GetParam()];
    std::vector<Swept> points;
    for (const LonePoint& lone : LonePointsOf(system, kSlice)) points.push_back(OnItsOwn(lone));
    // Every lone point solves or is refused: none is in a known class.
    Sweep(system.name, {&system}, points, {});
}

INSTANTIATE_TEST_SUITE_P(Systems, LoneFlash, ::testing::Range<size_t>(0, Systems().size()));

} // namespace
} // namespace phase_space
