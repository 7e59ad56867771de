/*
 * Runs each single point and each chain, passes every outcome through one judging lambda, and
 * turns the results into counts and test failures. The tallies and known-class counts live for one
 * call, so the printed summary covers that call alone. Once all outcomes are judged the summary is
 * printed, and the full run then also checks that each known class of the given systems was met by
 * at least one failure.
 */
#include "sweep/phase_space_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace phase_space {
namespace {

// The counts of one configuration and basis, for the summary.
struct Tally {
    // One entry per solved point, so its size doubles as the solved count.
    std::vector<long> steps;
    // Points in `held` are also in `steps`, and those in `known` also in `failed`; neither adds to
    // a total.
    int held = 0, refused = 0, failed = 0, known = 0; // held: solved with unknowns held
};

std::string Describe(const Swept& swept) {
    const Point& p = swept.point;
    char value[64], tolerances[96];
    std::snprintf(value, sizeof value, "%.6g", p.value);
    if (std::string(p.basis) == "SmoothEquation")
        std::snprintf(tolerances, sizeof tolerances, ", smoothing %g, solve tolerance %g",
                      p.smoothing, p.tolerance);
    else
        std::snprintf(tolerances, sizeof tolerances, ", solve tolerance %g", p.tolerance);
    return (swept.model.empty() ? "" : swept.model + ", ") + p.system->name + ", " + p.phases +
           ", " + p.basis + ", " + p.composition + ", " + GivenName(p.given) + " = " + value +
           ", " + PathName(p.path) + tolerances;
}

void PrintSummary(const std::string& title, const std::map<std::string, Tally>& tallies,
                  const std::map<const KnownClass*, int>& known) {
    std::printf(
        "%s: configuration or model / basis, and the feed's composition basis: solved (largest, "
        "median steps; with unknowns held), refused, failed (of them known)\n",
        title.c_str());
    for (const auto& [key, t] : tallies) {
        std::vector<long> steps = t.steps;
        std::sort(steps.begin(), steps.end());
        const long largest = steps.empty() ? 0 : steps.back();
        // For an even count this takes the upper of the two middle values: sorted steps 3, 5, 8, 9
        // give index 2, so 8.
        const long median = steps.empty() ? 0 : steps[steps.size() / 2];
        std::printf("  %-40s %4zu (%2ld, %2ld; %4d) %4d %4d (%d)\n", key.c_str(), steps.size(),
                    largest, median, t.held, t.refused, t.failed, t.known);
    }
    for (const auto& [k, n] : known) std::printf("  known %4d  %.100s\n", n, k->cause);
}

} // namespace

void Sweep(const std::string& title, const std::vector<const System*>& systems,
           const std::vector<Swept>& points, const std::vector<KnownClass>& classes) {
    Sweep(title, systems, points, {}, classes);
}

void Sweep(const std::string& title, const std::vector<const System*>& systems,
           const std::vector<Swept>& points, const std::vector<Chained>& chains,
           const std::vector<KnownClass>& classes) {
    std::map<std::string, Tally> tallies;
    // Keyed by the address of a row, so the lookups below must all be given the same `classes`;
    // equal rows in a copy would not match.
    std::map<const KnownClass*, int> known;
    // TOLVANE_SWEEP_LIST_KNOWN=1 lists each point of a known class, to work on its cause.
    const bool list = std::getenv("TOLVANE_SWEEP_LIST_KNOWN") != nullptr;
    const auto judged = [&](const Swept& swept, const Outcome& out) {
        const Point& p = swept.point;
        // Each point counts for its configuration or model and flash basis, and for its feed's
        // composition basis.
        Tally& t = tallies[(swept.model.empty() ? p.phases : swept.model) + " / " + p.basis];
        // A point lands in two rows, so summing the whole table counts it twice. Inserting this
        // key leaves `t` valid, since a std::map does not move its elements.
        Tally& feed = tallies[std::string("feed on ") + p.composition];
        const auto failed = [&] {
            ++t.failed;
            ++feed.failed;
        };
        switch (out.kind) {
        case Outcome::kSolved:
            t.steps.push_back(out.steps);
            feed.steps.push_back(out.steps);
            t.held += out.held > 0 ? 1 : 0;
            feed.held += out.held > 0 ? 1 : 0;
            break;
        case Outcome::kRefused:
            ++t.refused;
            ++feed.refused;
            break;
        // This outcome and the unnamed refusal never consult the known classes, so a class that
        // covers the point cannot excuse them.
        case Outcome::kFalse:
            failed();
            ADD_FAILURE() << Describe(swept) << ": " << out.detail;
            break;
        case Outcome::kUnnamed:
            failed();
            ADD_FAILURE() << Describe(swept)
                          << ": refused without naming the object: " << out.detail;
            break;
        case Outcome::kFailed:
            failed();
            if (const KnownClass* k = KnownClassOf(p, out.detail, classes)) {
                ++t.known;
                ++feed.known;
                // The entry appears with the first failure of the class, so a class missing from
                // the map had none.
                ++known[k];
                if (list)
                    std::printf("  known: %s: %s\n", Describe(swept).c_str(), out.detail.c_str());
            } else
                ADD_FAILURE() << Describe(swept) << ": " << out.detail;
            break;
        }
    };
    for (const Swept& swept : points) judged(swept, swept.run(swept.point));
    for (const Chained& chain : chains) {
        const std::vector<Outcome> outcomes = chain.run(chain.points);
        // Outcomes pair with points by index. The temporary Swept carries an empty `run`, as
        // judging reads only the point and the model.
        for (size_t k = 0; k < chain.points.size() && k < outcomes.size(); ++k)
            judged({chain.points[k], chain.model, {}}, outcomes[k]);
    }
    PrintSummary(title, tallies, known);
    // A known class that no point falls in any more is mended or stale: its row goes. The slice
    // holds too few points to tell.
    if (kSlice) return;
    // A set, so a class shared by several systems is reported once.
    std::set<const KnownClass*> held;
    for (const System* system : systems)
        for (const KnownClass* k : KnownClassesOf(*system, classes)) held.insert(k);
    // Only failures are counted in `known`, so a class whose points now all solve or are refused
    // is reported here.
    for (const KnownClass* k : held)
        if (known.count(k) == 0) ADD_FAILURE() << "no point falls in the known class " << Row(*k);
}

} // namespace phase_space
