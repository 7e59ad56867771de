#pragma once
// The polymer stream's assignments, in their order: the options, feed sets and specifications it
// shares with the material stream, the polymer configuration from the component list, and the
// attribute specifications with the sub-models' polymer switches. Each step is written once, in
// its own file; RK_POLYMERSTREAM::Assignments calls them in turn.
#include "streams/material/stream_selection.h"
#include "streams/polymer/polymer_stream.h"

#include <type_traits>
#include <vector>

namespace tolvane::polymer {

// Whether the stream's options select the property sub-model `kind`: its phase option, and
// nothing at the inlet.
inline bool Selects(RK_POLYMERSTREAM& s, const stream::SubModel& kind) {
    return !Connected(s.IN_F) && is(s.VALIDPHASES, kind.phase);
}

inline bool HasPolymer(RK_POLYMERSTREAM& s) {
    return is(s.POLYMER_IN_STREAM, "Yes");
}

// Whether the distribution of the stream's polymer is sampled.
inline bool Sampled(RK_POLYMERSTREAM& s) {
    return is(*s.DISTRIBUTION, "On") && HasPolymer(s);
}

// The most distribution points a stream samples.
inline constexpr int kMaxSamplePoints = 10000;

// Whether the sampling globals can be used: a point count of 0 to kMaxSamplePoints and an upper
// chain length of at least 1, whose logarithm the sample points are spaced by.
inline bool SamplingUsable(RK_POLYMERSTREAM& s) {
    const int points = (*s.NPTSMWD).Integer();
    return points >= 0 && points <= kMaxSamplePoints && (*s.UPPER).Integer() >= 1;
}

// The number of distribution points: the global point count while the distribution is sampled
// and the sampling globals are usable, else none.
inline int SamplePoints(RK_POLYMERSTREAM& s) {
    return Sampled(s) && SamplingUsable(s) ? (*s.NPTSMWD).Integer() : 0;
}

// The indices of the sample points whose RARRAY element exists: 1 to SamplePoints(s), less any
// that the index set has not made yet (it follows the options at the next pass).
inline TXValue SampleIndices(RK_POLYMERSTREAM& s) {
    std::vector<int> indices;
    for (int i = 1; i <= SamplePoints(s); ++i)
        if (s.RARRAY.Lookup(i)) indices.push_back(i);
    return TXValue::IntegerSet(indices);
}

// One assignment statement over every element of `target`: the variable itself, or each element
// of an array over the segments, the sites, or the segments (outer) and sites (inner).
template <class A, class F> void Each(Assignments& a, RK_POLYMERSTREAM& s, A& target, F f) {
    if constexpr (std::is_base_of_v<RK_BASE_SI, A>)
        a.each(s.SEGMENTS, [&](const char* segment) {
            a.each(s.SITES, [&](int site) { f(target(segment, site)); });
        });
    else if constexpr (std::is_base_of_v<RK_BASE_S, A>)
        a.each(s.SEGMENTS, [&](const char* segment) { f(target(segment)); });
    else if constexpr (std::is_base_of_v<RK_BASE_I, A>)
        a.each(s.SITES, [&](int site) { f(target(site)); });
    else
        f(target);
}

// Assignments 57 to 129: options, feed and phase sets, compositions and specifications.
void StreamAssignments(Assignments& a, RK_POLYMERSTREAM& s);
// Assignments 130 to 232: the polymer configuration, attribute sets, scales and sample points.
void PolymerConfiguration(Assignments& a, RK_POLYMERSTREAM& s);
// Assignments 233 to 326: the ports' polymer sets, the attribute specifications of a feed and
// the sub-models' polymer switches.
void AttributeSpecifications(Assignments& a, RK_POLYMERSTREAM& s);

} // namespace tolvane::polymer
