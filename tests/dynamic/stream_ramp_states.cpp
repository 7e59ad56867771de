#include "stream_ramp_states.h"

#include "support/phase_space_systems.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <tuple>

namespace stream_runs {
namespace {

using phase_space::Reference;

// The reach of two states continuous along the ramp: their temperatures (K), and their vapour
// fractions and the fractions of a liquid that splits the feed in both, the reach within which
// the routine keeps a state to the liquid of the state given it.
constexpr double kReachT = 1.0, kReachFraction = 0.05;
// Two states this far apart in the ramp's time (h) and beyond reach of each other are either side
// of a jump: a continuous state moves by less than a millikelvin in that time, even at a fold of
// its enthalpy, where its temperature goes as the square root of the time left.
constexpr double kJumpWidth = 1e-9;
// How far either side of the temperature of the state before a jump its liquid is asked for a
// state past the jump's enthalpy (K): beyond the reach of that state from the fold in that time
// (at hexane/water/toluene's, 8e-4 K: the enthalpy falls off as 6.6e-5 GJ/kmol per K squared).
constexpr double kTurnStep = 0.01;

bool Split(const Reference& r) {
    return r.fractions[0] > 0.0 && r.fractions[0] < 1.0;
}

// Whether `b` lies within reach of `a`: one phase alone in both (whose temperature its enthalpy
// fixes, the state given the routine playing no part), or temperatures, vapour fractions and
// the liquids splitting the feed in both near.
bool WithinReach(const Reference& a, const Reference& b) {
    const double vfa = a.fractions[0], vfb = b.fractions[0];
    if (!Split(a) && !Split(b) && vfa == vfb) return true;
    if (!(std::fabs(a.t - b.t) <= kReachT) || !(std::fabs(vfa - vfb) <= kReachFraction))
        return false;
    if (!Split(a) || !Split(b)) return true;
    for (size_t i = 0; i < a.phases[1].size(); ++i)
        if (!(std::fabs(a.phases[1][i] - b.phases[1][i]) <= kReachFraction)) return false;
    return true;
}

// Whether the liquid of `s`, the state before a jump of the ramp `p`, has no state past its
// enthalpy in the ramp's direction: its T-P flash given s either side of its temperature splits
// the feed on that liquid, within reach, short of that enthalpy (see Jump::ends).
bool EnthalpyTurns(const RunPoint& p, const Reference& s) {
    for (const double side : {-1.0, 1.0}) {
        std::string why;
        const std::optional<Reference> n = phase_space::ReferenceNear(
            *p.system, p.phases, phase_space::Given::kTemperature, s.t + side * kTurnStep, s, why);
        if (!n || !Split(*n) || !WithinReach(s, *n)) return false;
        if (p.to > p.from ? n->h > s.h : n->h < s.h) return false;
    }
    return true;
}

struct Sample {
    double time;
    std::optional<Reference> state;
    std::string why;
};

struct Followed {
    std::deque<Sample> samples; // in time order; each stays where it is as more are added
    std::optional<Jump> jump;
};

// Follows the state `from` at time a of the ramp `p` to time b, appending the states found (b's
// last) to `out`; the first jump met to `jump`.
void Follow(const RunPoint& p, const Reference& from, double a, double b, Followed& out) {
    std::string why;
    std::optional<Reference> to = phase_space::ReferenceNear(
        *p.system, p.phases, phase_space::Given::kEnthalpy, RampEnthalpy(p, b), from, why);
    if (!to || WithinReach(from, *to) || b - a <= kJumpWidth) {
        if (to && !WithinReach(from, *to) && !out.jump)
            out.jump = Jump{a,
                            from.t,
                            to->t,
                            from.fractions[0],
                            to->fractions[0],
                            Split(from) && EnthalpyTurns(p, from)};
        out.samples.push_back({b, to, why});
        return;
    }
    const double m = 0.5 * (a + b);
    Follow(p, from, a, m, out);
    const Sample& middle = out.samples.back();
    if (middle.state) Follow(p, *middle.state, m, b, out);
}

// The states of the ramp `p` followed from its start to each row and on to its end, once per ramp.
const Followed& FollowedRamp(const RunPoint& p) {
    using Key = std::tuple<const phase_space::System*, std::string, double, double>;
    static std::map<Key, Followed> made;
    const Key key{p.system, p.phases, p.from, p.to};
    if (const auto at = made.find(key); at != made.end()) return at->second;
    Followed f;
    std::string why;
    f.samples.push_back(
        {0.0,
         phase_space::ReferenceOf(*p.system, p.phases, phase_space::Given::kEnthalpy, p.from, why),
         why});
    const long rows = std::lround(kEnd / kRampRows);
    for (long k = 1; k <= rows; ++k) {
        // From the last state the routine gave (past a refusal, the state before it).
        const Sample* last = nullptr;
        for (auto s = f.samples.rbegin(); s != f.samples.rend() && !last; ++s)
            if (s->state) last = &*s;
        // The run's row times: each multiple of the spacing short of the end, then the end.
        const double to = k < rows ? static_cast<double>(k) * kRampRows : kEnd;
        if (last)
            Follow(p, *last->state, last->time, to, f);
        else
            f.samples.push_back({to, std::nullopt, f.samples.back().why});
    }
    return made.emplace(key, std::move(f)).first->second;
}

bool Followable(const RunPoint& p) {
    return EnthalpyRamp(p) && std::strcmp(p.phases, phase_space::kVL) == 0;
}

} // namespace

std::optional<Reference> FollowedState(const RunPoint& p, double t, std::string& why) {
    if (!Followable(p))
        return phase_space::ReferenceOf(*p.system, p.phases, phase_space::Given::kEnthalpy,
                                        RampEnthalpy(p, t), why);
    const Followed& f = FollowedRamp(p);
    // The last state at or before t, followed on to t.
    const Sample* last = nullptr;
    for (const Sample& s : f.samples) {
        if (s.time > t) break;
        if (s.time == t && !s.state) {
            why = s.why;
            return std::nullopt;
        }
        if (s.state) last = &s;
    }
    if (!last) {
        why = f.samples.front().why;
        return std::nullopt;
    }
    if (last->time == t) return last->state;
    Followed on;
    Follow(p, *last->state, last->time, t, on);
    if (!on.samples.back().state) why = on.samples.back().why;
    return on.samples.back().state;
}

std::optional<Jump> JumpOf(const RunPoint& p) {
    return Followable(p) ? FollowedRamp(p).jump : std::nullopt;
}

std::optional<Jump> EndOf(const RunPoint& p) {
    const std::optional<Jump> jump = JumpOf(p);
    return jump && jump->ends ? jump : std::nullopt;
}

} // namespace stream_runs
