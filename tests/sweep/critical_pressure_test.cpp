// Bubble and dew points up to beyond the critical pressures: the bubble- and dew-point models
// ("PROPS_BUB2", "PROPS_DEW2") given their pressure and composition, and the stream given a vapour
// fraction of 0 or 1 (molar and by mass) on each flash basis, at pressures generated from the
// components' critical pressures: below both, between them (where the routine's rule for a
// mixture with one component still below its critical pressure stands), and beyond both. Each
// point converges to the routine's own bubble or dew point, called directly, or, where the
// routine refuses it (above every component's critical pressure), is refused naming the model,
// in the routine's words; the models refuse it before any Newton step. The sanitized build runs
// every tenth point.
#include "support/phase_space_reference.h"
#include "sweep/phase_space_sweep.h"

#include "props/component_data.h"
#include "props/two_phase_flash.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace phase_space {
namespace {

// The pairs whose critical pressures the pressures are drawn from.
struct Pair {
    const char* name;
    std::vector<std::string> components;
    std::vector<const char*> phases; // the stream's configurations for it
};
const Pair kPairs[] = {
    // Miscible: on two liquids they are alike, which the smooth rows hold in even halves.
    {"benzene/toluene", {"BENZENE", "TOLUENE"}, {"Vapor-Liquid", "Vapor-Liquid-Liquid"}},
    {"methanol/water", {"METHANOL", "WATER"}, {"Vapor-Liquid"}},
    {"propane/n-butane", {"PROPANE", "N-BUTANE"}, {"Vapor-Liquid"}},
    {"hexane/water", {"N-HEXANE", "WATER"}, {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"}},
};

// The pressures (bar) of a pair whose critical pressures are `lo` and `hi`: below both, just
// below the lower, between them, just above the higher and far above it.
std::vector<double> PressuresOf(double lo, double hi) {
    return {0.5 * lo, 0.98 * lo, 0.5 * (lo + hi), 1.02 * hi, 2.0 * hi, 300.0};
}

double CriticalPressure(const std::string& component) {
    for (const props::ComponentData& c : props::component_table())
        if (c.name == component) return c.pc;
    return std::nan("");
}

// Each pair, equimolar, at each of its pressures, named with it; built once, so that the names
// outlive the points.
const std::vector<System>& CriticalSystems() {
    static std::deque<std::string> names;
    static const std::vector<System> kSystems = [] {
        std::vector<System> systems;
        for (const Pair& pair : kPairs) {
            const double a = CriticalPressure(pair.components[0]);
            const double b = CriticalPressure(pair.components[1]);
            for (double p : PressuresOf(std::min(a, b), std::max(a, b))) {
                char at[32];
                std::snprintf(at, sizeof at, " at %.4g bar", p);
                names.push_back(pair.name + std::string(at));
                systems.push_back(
                    {names.back().c_str(), pair.components, {0.5, 0.5}, p, pair.phases});
            }
        }
        return systems;
    }();
    return kSystems;
}

double Member(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

// The bubble- or dew-point model "M" of `system`, given its pressure and the composition of its
// phase, solved from the defaults, and judged against the routine's point.
Outcome SaturationPoint(const System& system, bool bubble) {
    Outcome out;
    const std::vector<std::string_view> names(system.components.begin(), system.components.end());
    const props::Result<props::TwoPhaseState> point = props::flash_pv(
        *props::ComponentSet::resolve(names), system.p, bubble ? 0.0 : 1.0, system.z);
    Sheet s;
    sim::Flowsheet& sheet = s.sheet;
    bool built = sheet.Add(bubble ? "PROPS_BUB2" : "PROPS_DEW2", "M") &&
                 sheet.SetComponents("M", system.components) && sheet.Build() &&
                 sheet.SetValue("M.P", system.p) && sheet.SetSpec("M.P", RK_FIXED);
    for (size_t i = 0; built && i < system.z.size(); ++i) {
        const std::string x = std::string(bubble ? "M.X." : "M.Y.") + system.components[i];
        built = sheet.SetValue(x, system.z[i]) && sheet.SetSpec(x, RK_FIXED);
    }
    if (!built || !sheet.Build()) {
        out.detail = "set-up refused: " + sheet.Error();
        return out;
    }
    const sim::SolveReport report = sheet.Solve();
    out.steps = report.iterations;
    out.detail = report.message;
    if (!point) {
        // Refused in the routine's words, before any step.
        const bool words = report.message.rfind("M", 0) == 0 &&
                           report.message.find("refuses") != std::string::npos &&
                           report.message.find(point.message()) != std::string::npos;
        out.kind = report.converged                  ? Outcome::kFalse
                   : words && report.iterations == 0 ? Outcome::kRefused
                                                     : Outcome::kFailed;
        return out;
    }
    if (!report.converged) return out;
    const double t = Member(sheet, "M.T");
    if (!(std::fabs(t - point->t) <= 1e-6 * (point->t + 273.15))) {
        out.kind = Outcome::kFalse;
        out.detail =
            "T = " + std::to_string(t) + " where the routine gives " + std::to_string(point->t);
        return out;
    }
    for (size_t i = 0; i < system.z.size(); ++i) {
        const std::string& c = system.components[i];
        if (!(std::fabs(Member(sheet, "M.X." + c) - point->x[i]) <= 1e-6 &&
              std::fabs(Member(sheet, "M.Y." + c) - point->y[i]) <= 1e-6)) {
            out.kind = Outcome::kFalse;
            out.detail = "the phases of " + c + " stand apart from the routine's";
            return out;
        }
    }
    out.kind = report.iterations <= kFreshSteps ? Outcome::kSolved : Outcome::kFailed;
    return out;
}

// The stream's point, judged as the phase-space sweep judges it; where the routine refuses its
// state, refused for the routine's reason in its words (a state moved from, at a vapour fraction
// of 0.5, is refused for the same reason), by the start where the molar fraction is given. Given
// by mass, whose molar fraction the solve finds, the start refuses it before any step where the
// routine refuses the flash of every molar fraction it tries, in those refusals' words.
Outcome StreamPoint(const Point& p) {
    Outcome out = Run(p);
    std::string why;
    if (out.kind != Outcome::kRefused || ReferenceOf(*p.system, p.phases, p.given, p.value, why))
        return out;
    const size_t reason = why.find("above the critical pressure");
    const bool words =
        out.detail.find(why.substr(reason == std::string::npos ? 0 : reason)) != std::string::npos;
    const bool byStart =
        p.given != Given::kVapourFraction || out.detail.find("refuses") != std::string::npos;
    if (!words || !byStart) {
        out.kind = Outcome::kFailed;
        out.detail = "refused without the routine's words (" + why + "): " + out.detail;
    }
    return out;
}

std::vector<Swept> PointsOf(const System& system) {
    std::vector<Swept> points;
    for (bool bubble : {true, false}) {
        const Point p = AtDefaults(system, "Vapor-Liquid", "Equation", Given::kVapourFraction,
                                   bubble ? 0.0 : 1.0, Path::kFresh);
        points.push_back({p, bubble ? "PROPS_BUB2" : "PROPS_DEW2", [&system, bubble](const Point&) {
                              return SaturationPoint(system, bubble);
                          }});
    }
    // On two phases each basis takes the four points; on three, each basis one of them, in turn
    // with the pressure, so that over a pair's pressures every basis meets each of the four.
    const size_t turn = static_cast<size_t>(&system - CriticalSystems().data());
    for (const char* phases : system.phases) {
        const bool every = std::strcmp(phases, "Vapor-Liquid") == 0;
        size_t k = 0;
        for (const char* basis : Bases()) {
            size_t n = 0;
            for (Given given : {Given::kVapourFraction, Given::kMassVapourFraction})
                for (double vf : {0.0, 1.0})
                    if (every || n++ % 4 == (turn + k) % 4)
                        points.push_back(
                            {AtDefaults(system, phases, basis, given, vf, PathOf(points.size())),
                             "", StreamPoint});
            ++k;
        }
    }
    return Sliced(points);
}

class CriticalPressures : public ::testing::TestWithParam<size_t> {};

TEST_P(CriticalPressures, EachPointSolvesToTheRoutinesPointOrIsRefusedInItsWords) {
    const System& system = CriticalSystems()[GetParam()];
    Sweep(system.name, {&system}, PointsOf(system), {});
}

INSTANTIATE_TEST_SUITE_P(Pairs, CriticalPressures,
                         ::testing::Range<size_t>(0, CriticalSystems().size()));

} // namespace
} // namespace phase_space
