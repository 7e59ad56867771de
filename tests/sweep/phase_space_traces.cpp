#include "sweep/phase_space_traces.h"

#include "support/phase_space_reference.h"
#include "sweep/phase_space_one_present.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace phase_space {
namespace {

constexpr double kTracePressures[] = {0.3, 1.0, 10.0};
constexpr const char* kTracePhases[] = {kVL, kVLL, kVLFW};
// The trace a chain moves in and out.
constexpr double kMovedTrace = 1e-6;
// How far from the phase boundaries of the feed without its traces a chain is given T (K).
constexpr double kChainBeside = 1.0;
// The sanitized build runs every this many points of each system, and chains of each group.
constexpr size_t kTraceSliceEvery = 40;
constexpr size_t kTraceChainSliceEvery = 10;
// The levels each list of four takes at each pressure.
constexpr size_t kListLevels = 2;

// A list of one or two components present beside others at traces.
struct Listed {
    const char* name;
    std::vector<std::string> components;
    std::vector<double> present; // each component's fraction without the traces; 0 for a trace
};

const std::vector<Listed>& ListsOfFour() {
    static const std::vector<Listed> kLists = {
        {"water with n-hexane and toluene", {"WATER", "N-HEXANE", "TOLUENE"}, {1.0, 0.0, 0.0}},
        {"n-hexane with water and toluene", {"N-HEXANE", "WATER", "TOLUENE"}, {1.0, 0.0, 0.0}},
        {"methane with water and benzene", {"METHANE", "WATER", "BENZENE"}, {1.0, 0.0, 0.0}},
        {"benzene/toluene with water and n-hexane",
         {"BENZENE", "TOLUENE", "WATER", "N-HEXANE"},
         {0.5, 0.5, 0.0, 0.0}},
    };
    return kLists;
}

// The feed of `present` with each absent component at `trace`, the others sharing what the
// traces leave in their proportions.
std::vector<double> WithTraces(const std::vector<double>& present, double trace) {
    size_t traces = 0;
    for (double x : present) traces += x > 0.0 ? 0 : 1;
    std::vector<double> z = present;
    for (double& x : z) x = x > 0.0 ? x * (1.0 - static_cast<double>(traces) * trace) : trace;
    return z;
}

std::string Figures(const std::vector<double>& z) {
    std::string s;
    for (double x : z) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%g", s.empty() ? "" : "/", x);
        s += text;
    }
    return s;
}

std::string At(double p) {
    char text[32];
    std::snprintf(text, sizeof text, " at %g bar", p);
    return text;
}

// A chain's configuration and basis.
struct ChainOf {
    const char* phases;
    const char* basis;
};

// The systems with the names they are known by (a deque keeps each name where it stands), and
// each group's chains with the systems they move between.
struct Traces {
    std::deque<std::string> names;
    std::vector<std::string> groupNames;
    std::vector<size_t> group;
    std::vector<System> systems;
    std::deque<System> chainSystems;
    // Per group: the feed without its traces, with the moved trace, and the chains' place.
    std::vector<std::pair<const System*, const System*>> chainFeeds;
    std::vector<std::vector<ChainOf>> chains;

    void Add(const std::string& name, const std::vector<std::string>& components,
             const std::vector<double>& z, double p) {
        names.push_back(name);
        systems.push_back({names.back().c_str(),
                           components,
                           z,
                           p,
                           {std::begin(kTracePhases), std::end(kTracePhases)}});
        group.push_back(groupNames.size() - 1);
    }

    // The group's chain feeds: `present` without its traces and with the moved trace.
    void ChainFeeds(const std::string& name, const std::vector<std::string>& components,
                    const std::vector<double>& present, double p) {
        for (double trace : {0.0, kMovedTrace}) {
            names.push_back(name + " " + Figures(WithTraces(present, trace)) + At(p));
            chainSystems.push_back({names.back().c_str(),
                                    components,
                                    WithTraces(present, trace),
                                    p,
                                    {std::begin(kTracePhases), std::end(kTracePhases)}});
        }
        chainFeeds.emplace_back(&chainSystems[chainSystems.size() - 2], &chainSystems.back());
    }

    Traces() {
        // Systems are added in whole before any is referred to: the vector moves as it grows.
        systems.reserve(OnePresentSystems().size() + ListsOfFour().size() * 3 * kListLevels);
        const std::vector<double>& levels = TraceLevels();
        size_t k = 0;
        const std::vector<System>& pairs = OnePresentSystems();
        for (size_t s = 0; s < pairs.size(); s += 2) {
            const double p = pairs[s].p;
            if (std::find(std::begin(kTracePressures), std::end(kTracePressures), p) ==
                std::end(kTracePressures))
                continue;
            // Both orders of a pair at a pressure are one group.
            std::string pair;
            for (const std::string& c : pairs[s].components)
                pair += (pair.empty() ? "" : "/") + LowerCase(c);
            groupNames.push_back(pair + " with a trace" + At(p));
            // One order of each pair, in turn, each at the next level.
            const System& at0 = pairs[s + (s / 2) % 2];
            std::string list;
            for (const std::string& c : at0.components)
                list += (list.empty() ? "" : "/") + LowerCase(c);
            const std::vector<double> z = WithTraces(at0.z, levels[k++ % levels.size()]);
            Add(list + " " + Figures(z) + At(p), at0.components, z, p);
            const System& first = pairs[s];
            ChainFeeds(pair, first.components, first.z, p);
            const size_t turn = groupNames.size() - 1;
            chains.push_back(
                {{kTracePhases[turn % 3], BasesFor(kVL, Given::kTemperature)[(turn / 3) % 3]}});
        }
        for (const Listed& listed : ListsOfFour())
            for (double p : kTracePressures) {
                groupNames.push_back(std::string(listed.name) + At(p));
                // Two levels at each pressure, in turn: each list meets every level.
                for (size_t n = 0; n < kListLevels; ++n) {
                    const std::vector<double> z =
                        WithTraces(listed.present, levels[k++ % levels.size()]);
                    std::string list;
                    for (const std::string& c : listed.components)
                        list += (list.empty() ? "" : "/") + LowerCase(c);
                    Add(list + " " + Figures(z) + At(p), listed.components, z, p);
                }
                ChainFeeds(listed.name, listed.components, listed.present, p);
                std::vector<ChainOf> all;
                for (const char* phases : kTracePhases)
                    for (const char* basis : BasesFor(phases, Given::kTemperature))
                        all.push_back({phases, basis});
                chains.push_back(all);
            }
    }
};

const Traces& TheTraces() {
    static const Traces kTraces;
    return kTraces;
}

} // namespace

const std::vector<double>& TraceLevels() {
    static const std::vector<double> kLevels = {1e-30, 1e-15, 1e-12, 1e-9, 1e-6};
    return kLevels;
}

const std::vector<System>& TraceSystems() {
    return TheTraces().systems;
}

size_t TraceGroupCount() {
    return TheTraces().groupNames.size();
}

std::vector<const System*> TraceGroup(size_t group) {
    return SystemsOfGroup(TheTraces().systems, TheTraces().group, group);
}

std::string TraceGroupName(size_t group) {
    return TheTraces().groupNames[group];
}

std::vector<Point> TracePointsOf(const System& system, bool slice) {
    return PointsBesideBoiling(system, static_cast<size_t>(&system - TraceSystems().data()),
                               slice ? kTraceSliceEvery : 1);
}

std::vector<std::vector<Point>> TraceChainsOf(size_t group, bool slice) {
    const Traces& traces = TheTraces();
    const auto [atZero, moved] = traces.chainFeeds[group];
    std::vector<std::vector<Point>> chains;
    size_t n = 0;
    for (const ChainOf& of : traces.chains[group]) {
        if (slice && (group + n++) % kTraceChainSliceEvery != 0) continue;
        const std::vector<double> b = Boundaries(*atZero, of.phases);
        if (b.empty()) continue;
        const double below = b.front() - kChainBeside, above = b.back() + kChainBeside;
        std::vector<Point> chain;
        for (const auto& [system, t] :
             {std::pair{atZero, below}, {moved, below}, {atZero, below}, {atZero, above}})
            chain.push_back({system, of.phases, of.basis, Given::kTemperature, t, t, Path::kMoved,
                             kDefaultSmoothing, kDefaultTolerance});
        chains.push_back(std::move(chain));
    }
    return chains;
}

} // namespace phase_space
