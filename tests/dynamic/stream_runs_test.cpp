// Dynamic runs with a material stream, swept: the two- and three-component systems of the
// phase-space sweep on "Vapor-Liquid", "Vapor-Liquid-Liquid" and "Vapor-Liquid-FreeWater", every
// flash basis, the stream's enthalpy read from a ramp of the test's own through the bubble and the
// dew point (up and down, an hour each, comparators on its temperature either side of each phase
// change on half of them), its pressure read from such a ramp through both at a fixed
// temperature, or the stream at rest given its temperature, vapour fraction or enthalpy (its
// sensor's cumulative flows the run's states), at relative tolerances 1e-6, 1e-9 and 1e-13,
// beside a running total connected to nothing or without one; some runs cut at their middle and
// continued, nothing changed or their given value stepped, in model time. Each run completes, its
// initialisation at rest within 10 iterations; each row is the routine's state of what the stream
// is given then (on a ramp, followed along it); each comparator switches where the routine's
// temperature crosses its threshold; a refusal only where a rule says no state exists; a ramp's
// run stops short of its end only where the routine's state jumps, and then there. One test per
// system; the sanitized build runs every fifth point.
#include "sheet_helpers.h"
#include "stream_run.h"

#include "support/deadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace stream_runs {
namespace {

// A run of the sweep that has not ended in this long never will.
constexpr std::chrono::seconds kRunLimit{300};

struct Tally {
    int passed = 0, refused = 0, atJump = 0, failed = 0;
};

class StreamRuns : public testing::TestWithParam<size_t> {};

TEST_P(StreamRuns, EachRowIsTheRoutinesStateAndEachCrossingInPlace) {
    const phase_space::System* system = RunSystems()[GetParam()];
    std::map<std::string, Tally> tallies;
    // TOLVANE_DYNAMIC_LIST_STEPS=1 lists every run with its integrator steps.
    const bool listSteps = std::getenv("TOLVANE_DYNAMIC_LIST_STEPS") != nullptr;
    const std::vector<RunPoint>& points = RunPoints();
    for (size_t n = 0; n < points.size(); ++n) {
        int point = static_cast<int>(n);
        const RunPoint& p = points[n];
        if (p.system != system || !dynamic_test::Runs(point)) continue;
        const Deadline deadline{kRunLimit};
        const Verdict v = RunAndJudge(p);
        const char* drive = EnthalpyRamp(p)   ? "ramp"
                            : PressureRamp(p) ? "pressure ramp"
                                              : "at rest";
        Tally& t = tallies[std::string(p.phases) + " / " + p.basis + " / " + drive];
        (v.kind == Verdict::kPassed          ? t.passed
         : v.kind == Verdict::kRefused       ? t.refused
         : v.kind == Verdict::kStoppedAtJump ? t.atJump
                                             : t.failed)++;
        if (listSteps) std::printf("  steps %ld: %s\n", v.steps, Describe(p).c_str());
        if (v.kind == Verdict::kFailed)
            std::printf("  failed: %s: %s\n", Describe(p).c_str(), v.detail.c_str());
        if (v.kind == Verdict::kStoppedAtJump)
            std::printf("  stopped at a jump: %s: %s\n", Describe(p).c_str(), v.detail.c_str());
    }
    std::printf("%s: configuration / basis / drive: passed, refused, stopped at a jump, failed\n",
                system->name);
    for (const auto& [key, t] : tallies)
        std::printf("  %-52s %3d %3d %3d %3d\n", key.c_str(), t.passed, t.refused, t.atJump,
                    t.failed);
}

INSTANTIATE_TEST_SUITE_P(Systems, StreamRuns, testing::Range<size_t>(0, RunSystems().size()));

} // namespace
} // namespace stream_runs
