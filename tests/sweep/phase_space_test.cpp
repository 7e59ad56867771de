// The phase space of the material stream, swept: every component system on every phase
// configuration it can occupy, every flash basis, temperatures across each phase boundary,
// vapour fractions molar and by mass, enthalpies in each region, each reached fresh from the
// defaults, by a re-solve after a move, or with the stream's sensor on. Each point converges to
// the property routine's own answer for its given values, or is refused naming the stream and
// why; a point of a known class (KnownClasses, each with its cause) may fail. A converged state
// that is not the routine's always fails. The sanitized build runs every tenth point.
#include "sweep/phase_space_pairs.h"
#include "sweep/phase_space_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace phase_space {
namespace {

#ifdef TOLVANE_SANITIZED_SLICE
constexpr bool kSlice = true;
#else
constexpr bool kSlice = false;
#endif

// The counts of one configuration and basis, for the summary.
struct Tally {
    std::vector<long> steps;
    int refused = 0, failed = 0, known = 0;
};

std::string Describe(const Point& p) {
    char value[64], tolerances[96];
    std::snprintf(value, sizeof value, "%.6g", p.value);
    if (std::string(p.basis) == "SmoothEquation")
        std::snprintf(tolerances, sizeof tolerances, ", smoothing %g, solve tolerance %g",
                      p.smoothing, p.tolerance);
    else
        std::snprintf(tolerances, sizeof tolerances, ", solve tolerance %g", p.tolerance);
    return std::string(p.system->name) + ", " + p.phases + ", " + p.basis + ", " +
           GivenName(p.given) + " = " + value + ", " + PathName(p.path) + tolerances;
}

// A known class's row, in words.
std::string Row(const KnownClass& k) {
    const auto orAny = [](const char* field) { return std::string(field ? field : "any"); };
    char tolerances[96] = "";
    if (k.smoothing >= 0.0)
        std::snprintf(tolerances, sizeof tolerances, ", smoothing %g", k.smoothing);
    if (k.tolerance >= 0.0)
        std::snprintf(tolerances + std::strlen(tolerances),
                      sizeof tolerances - std::strlen(tolerances), ", solve tolerance %g",
                      k.tolerance);
    return orAny(k.system) + ", " + orAny(k.phases) + ", " + orAny(k.basis) + ", " +
           (k.given >= 0 ? GivenName(static_cast<Given>(k.given)) : "any") + " given, " +
           (k.path >= 0 ? PathName(static_cast<Path>(k.path)) : "any path") + tolerances + ": " +
           k.cause;
}

void PrintSummary(const std::string& title, const std::map<std::string, Tally>& tallies,
                  const std::map<const KnownClass*, int>& known) {
    std::printf("%s: configuration / basis: solved (largest, median steps), refused, failed "
                "(of them known)\n",
                title.c_str());
    for (const auto& [key, t] : tallies) {
        std::vector<long> steps = t.steps;
        std::sort(steps.begin(), steps.end());
        const long largest = steps.empty() ? 0 : steps.back();
        const long median = steps.empty() ? 0 : steps[steps.size() / 2];
        std::printf("  %-40s %4zu (%2ld, %2ld) %4d %4d (%d)\n", key.c_str(), steps.size(), largest,
                    median, t.refused, t.failed, t.known);
    }
    for (const auto& [k, n] : known) std::printf("  known %4d  %.100s\n", n, k->cause);
}

// Runs `points`, of `systems`, counting them by configuration and basis, and prints the summary
// under `title`.
void Sweep(const std::string& title, const std::vector<const System*>& systems,
           const std::vector<Point>& points) {
    std::map<std::string, Tally> tallies;
    std::map<const KnownClass*, int> known;
    // TOLVANE_SWEEP_LIST_KNOWN=1 lists each point of a known class, to work on its cause.
    const bool list = std::getenv("TOLVANE_SWEEP_LIST_KNOWN") != nullptr;
    for (const Point& p : points) {
        const Outcome out = phase_space::Run(p);
        Tally& t = tallies[std::string(p.phases) + " / " + p.basis];
        switch (out.kind) {
        case Outcome::kSolved:
            t.steps.push_back(out.steps);
            break;
        case Outcome::kRefused:
            ++t.refused;
            break;
        case Outcome::kFalse:
            ++t.failed;
            ADD_FAILURE() << Describe(p) << ": " << out.detail;
            break;
        case Outcome::kUnnamed:
            ++t.failed;
            ADD_FAILURE() << Describe(p) << ": refused without naming the stream: " << out.detail;
            break;
        case Outcome::kFailed:
            ++t.failed;
            if (const KnownClass* k = KnownClassOf(p, out.detail)) {
                ++t.known;
                ++known[k];
                if (list) std::printf("  known: %s: %s\n", Describe(p).c_str(), out.detail.c_str());
            } else
                ADD_FAILURE() << Describe(p) << ": " << out.detail;
            break;
        }
    }
    PrintSummary(title, tallies, known);
    // A known class that no point falls in any more is mended or stale: its row goes. The slice
    // holds too few points to tell.
    if (!kSlice)
        for (const System* system : systems)
            for (const KnownClass* k : KnownClassesOf(*system))
                if (known.count(k) == 0)
                    ADD_FAILURE() << "no point falls in the known class " << Row(*k);
}

// A test per hand-picked system, then one per group of the generated pairs.
class PhaseSpace : public ::testing::TestWithParam<size_t> {};

TEST_P(PhaseSpace, EachPointSolvesToTheRoutinesStateOrIsRefused) {
    if (GetParam() < Systems().size()) {
        const System& system = Systems()[GetParam()];
        Sweep(system.name, {&system}, PointsOf(system, kSlice));
        return;
    }
    const size_t group = GetParam() - Systems().size();
    const std::vector<const System*> pairs = PairGroup(group);
    std::vector<Point> points;
    for (const System* pair : pairs) {
        const std::vector<Point> of = PairPointsOf(*pair, kSlice);
        points.insert(points.end(), of.begin(), of.end());
    }
    Sweep(PairGroupName(group), pairs, points);
}

TEST(PhaseSpaceKnownClasses, EachNamesASystemOfTheSweep) {
    const auto names = [](const std::vector<System>& systems, const KnownClass& k) {
        return std::any_of(systems.begin(), systems.end(), [&](const System& s) {
            const std::vector<const KnownClass*> of = KnownClassesOf(s);
            return std::find(of.begin(), of.end(), &k) != of.end();
        });
    };
    for (const KnownClass& k : KnownClasses())
        EXPECT_TRUE(names(Systems(), k) || names(PairSystems(), k)) << Row(k);
}

INSTANTIATE_TEST_SUITE_P(Systems, PhaseSpace,
                         ::testing::Range<size_t>(0, Systems().size() + PairGroupCount()));

} // namespace
} // namespace phase_space
