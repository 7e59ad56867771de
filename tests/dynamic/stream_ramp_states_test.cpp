// The routine's state followed along the ramps of the sweep of dynamic runs with a material
// stream, and where it jumps. Where it ends, against the routine walked along its liquid by
// temperature (its T-P flash given the state before keeps to that liquid): the liquid's enthalpy
// turns there, and the ramp's enthalpy cannot pass that turn on that liquid. Where it jumps and
// runs on, against the two-phase rows solved by hand past the jump (y = K(T, P, x) x with the
// package's K-values, the balances and the phases' enthalpies, by Newton's method from the state
// before it): a state on the same liquid stands there, continuous with it. On a feed with one
// liquid the followed state is the flash of the enthalpy alone.
#include "stream_ramp_states.h"

#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stream_runs {
namespace {

using phase_space::Reference;

// The walk's step along the liquid (K), and how finely the turn is narrowed.
constexpr double kWalkStep = 0.05, kTurnWidth = 1e-6;
// A walk step whose liquid moves this far in a fraction has left it for another.
constexpr double kSameLiquid = 0.01;

props::ComponentSet SetOf(const phase_space::System& system) {
    const std::vector<std::string_view> names(system.components.begin(), system.components.end());
    return *props::ComponentSet::resolve(names);
}

// The two-phase rows' state of the enthalpy h, by Newton's method from `from` (T, the vapour
// fraction and the liquid's fractions the unknowns; the balances, sum y = sum x and the enthalpy
// the rows, the Jacobian by differences); none where the iteration does not settle.
std::optional<std::vector<double>> RowsState(const phase_space::System& system, double h,
                                             const Reference& from) {
    const props::ComponentSet set = SetOf(system);
    const size_t n = system.z.size(), m = n + 2;
    const auto rows = [&](const std::vector<double>& u) {
        const double t = u[0], vf = u[1];
        const std::vector<double> x(u.begin() + 2, u.end());
        std::vector<double> lnk(n), y(n), r(m);
        props::ln_k_values(set, t, system.p, x, lnk);
        for (size_t i = 0; i < n; ++i) {
            y[i] = std::exp(lnk[i]) * x[i];
            r[i] = vf * y[i] + (1.0 - vf) * x[i] - system.z[i];
            r[n] += y[i] - x[i];
        }
        r[n + 1] = vf * props::vapour_enthalpy(set, t, system.p, y).value +
                   (1.0 - vf) * props::liquid_enthalpy(set, t, system.p, x).value - h;
        return r;
    };
    std::vector<double> u = {from.t, from.fractions[0]};
    u.insert(u.end(), from.phases[1].begin(), from.phases[1].end());
    for (int k = 0; k < 30; ++k) {
        const std::vector<double> r = rows(u);
        double size = 0.0;
        for (const double v : r) size = std::max(size, std::fabs(v));
        if (!std::isfinite(size)) return std::nullopt;
        if (size < 1e-13) return u;
        // The Jacobian, the residuals' negation beside it, reduced in place.
        std::vector<std::vector<double>> a(m, std::vector<double>(m + 1));
        for (size_t j = 0; j < m; ++j) {
            std::vector<double> moved = u;
            const double d = 1e-7 * std::max(1.0, std::fabs(u[j]));
            moved[j] += d;
            const std::vector<double> rj = rows(moved);
            for (size_t i = 0; i < m; ++i) a[i][j] = (rj[i] - r[i]) / d;
        }
        for (size_t i = 0; i < m; ++i) a[i][m] = -r[i];
        for (size_t c = 0; c < m; ++c) {
            size_t pivot = c;
            for (size_t i = c; i < m; ++i)
                if (std::fabs(a[i][c]) > std::fabs(a[pivot][c])) pivot = i;
            std::swap(a[c], a[pivot]);
            for (size_t i = 0; i < m; ++i) {
                if (i == c) continue;
                const double f = a[i][c] / a[c][c];
                for (size_t j = c; j <= m; ++j) a[i][j] -= f * a[c][j];
            }
        }
        for (size_t i = 0; i < m; ++i) u[i] += a[i][m] / a[i][i];
    }
    return std::nullopt;
}

// The sweep's ramp of `system` on "Vapor-Liquid" in the direction `drive`, where it holds one; else
// its ramp the other way reversed (the sweep gives no ramp along which the followed state jumps
// without ending).
std::optional<RunPoint> RampOf(const char* system, Drive drive) {
    std::optional<RunPoint> reversed;
    for (const RunPoint& p : RunPoints()) {
        if (std::strcmp(p.system->name, system) != 0 ||
            std::strcmp(p.phases, phase_space::kVL) != 0 || !EnthalpyRamp(p))
            continue;
        if (p.drive == drive) return p;
        reversed = p;
        reversed->drive = drive;
        std::swap(reversed->from, reversed->to);
        reversed->value = reversed->from;
    }
    return reversed;
}

struct Turn {
    double t, h; // degC, the enthalpy
};

// Where the enthalpy of the liquid of `from` turns, walking its temperature by `step`: the T-P
// flash at each temperature given the state before, until the liquid leaves or the enthalpy
// turns back from the ramp's direction (`rising` or not); the turn narrowed by golden section.
std::optional<Turn> TurnOf(const RunPoint& p, const Reference& from, double step, bool rising) {
    const props::ComponentSet set = SetOf(*p.system);
    const double sign = rising ? 1.0 : -1.0;
    // The state at T on the liquid of `near`, none where that liquid has none there.
    const auto on = [&](double t,
                        const props::TwoPhaseState& near) -> std::optional<props::TwoPhaseState> {
        const props::Result<props::TwoPhaseState> s =
            props::flash_tp(set, t, p.system->p, p.system->z, near);
        if (!s || !(s->vf > 0.0 && s->vf < 1.0)) return std::nullopt;
        for (size_t i = 0; i < s->x.size(); ++i)
            if (std::fabs(s->x[i] - near.x[i]) > kSameLiquid) return std::nullopt;
        return *s;
    };
    props::TwoPhaseState at = phase_space::TwoPhaseStateOf(from);
    for (int k = 0; k < 1000; ++k) {
        const std::optional<props::TwoPhaseState> next = on(at.t + step, at);
        if (next && sign * next->enthalpy() > sign * at.enthalpy()) {
            at = *next;
            continue;
        }
        // The turn lies within a step either side of `at`, where the signed enthalpy peaks.
        const auto signedH = [&](double t) {
            const std::optional<props::TwoPhaseState> s = on(t, at);
            return s ? sign * s->enthalpy() : -INFINITY;
        };
        double lo = at.t - std::fabs(step), hi = at.t + std::fabs(step);
        const double g = 0.5 * (std::sqrt(5.0) - 1.0);
        while (hi - lo > kTurnWidth) {
            const double c = hi - g * (hi - lo), d = lo + g * (hi - lo);
            (signedH(c) > signedH(d) ? hi : lo) = signedH(c) > signedH(d) ? d : c;
        }
        const std::optional<props::TwoPhaseState> turn = on(0.5 * (lo + hi), at);
        if (!turn) return std::nullopt;
        return Turn{turn->t, turn->enthalpy()};
    }
    return std::nullopt;
}

enum class Expect { kContinuous, kEnds, kRunsOn };

struct Case {
    const char* system;
    Drive drive;
    Expect expect;
};

constexpr Case kCases[] = {
    // The hexane-rich liquid followed from the bubble point: its enthalpy turns at 53.75 degC.
    {"hexane/water/toluene", Drive::kRampUp, Expect::kEnds},
    // The water-rich liquid followed from the dew point: its temperature turns at -20.54 degC.
    {"hexane/water/toluene", Drive::kRampDown, Expect::kRunsOn},
    {"benzene/toluene", Drive::kRampUp, Expect::kContinuous},
    {"benzene/toluene", Drive::kRampDown, Expect::kContinuous},
    {"methanol/water", Drive::kRampUp, Expect::kContinuous},
    {"nitrogen/oxygen at 1 bar", Drive::kRampDown, Expect::kContinuous},
};

// How far past a jump the rows' state is sought (h).
constexpr double kPast = 1e-5;

TEST(StreamRampStates, FollowedAlongOneLiquidAndJumpingWhereItsEnthalpyTurns) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.system) + (c.drive == Drive::kRampUp ? ", up" : ", down"));
        const std::optional<RunPoint> p = RampOf(c.system, c.drive);
        ASSERT_TRUE(p);
        // The sweep runs a ramp whose followed state jumps only where that state ends.
        const bool swept =
            std::any_of(RunPoints().begin(), RunPoints().end(), [&](const RunPoint& q) {
                return q.system == p->system && q.drive == c.drive &&
                       std::strcmp(q.phases, p->phases) == 0;
            });
        EXPECT_EQ(swept, c.expect != Expect::kRunsOn);
        const std::optional<Jump> jump = JumpOf(*p);
        ASSERT_EQ(jump.has_value(), c.expect != Expect::kContinuous);
        EXPECT_EQ(EndOf(*p).has_value(), c.expect == Expect::kEnds);
        if (!jump) {
            // The state of the ramp's enthalpy alone at every row.
            for (int k = 0; k <= 50; ++k) {
                const double t = k * kRampRows;
                std::string why;
                const std::optional<Reference> f = FollowedState(*p, t, why);
                const std::optional<Reference> alone = phase_space::ReferenceOf(
                    *p->system, p->phases, phase_space::Given::kEnthalpy, RampEnthalpy(*p, t), why);
                ASSERT_TRUE(f && alone) << t << " h: " << why;
                EXPECT_NEAR(f->t, alone->t, 1e-9) << t << " h";
                EXPECT_NEAR(f->fractions[0], alone->fractions[0], 1e-9) << t << " h";
            }
            continue;
        }
        std::string why;
        if (c.expect == Expect::kRunsOn) {
            const std::optional<Reference> before = FollowedState(*p, jump->time, why);
            ASSERT_TRUE(before) << why;
            const std::optional<std::vector<double>> past =
                RowsState(*p->system, RampEnthalpy(*p, jump->time + kPast), *before);
            ASSERT_TRUE(past);
            EXPECT_NEAR((*past)[0], jump->fromT, 1e-3);
            EXPECT_NEAR((*past)[1], jump->fromVF, 1e-3);
            for (size_t i = 0; i < before->phases[1].size(); ++i)
                EXPECT_NEAR((*past)[2 + i], before->phases[1][i], 1e-3);
            continue;
        }
        // Walked from the last row before the jump, the way the temperature moves there.
        const double row = std::floor(jump->time / kRampRows) * kRampRows;
        const std::optional<Reference> last = FollowedState(*p, row, why);
        const std::optional<Reference> earlier = FollowedState(*p, row - kRampRows, why);
        ASSERT_TRUE(last && earlier) << why;
        const bool rising = p->to > p->from;
        const std::optional<Turn> turn =
            TurnOf(*p, *last, last->t < earlier->t ? -kWalkStep : kWalkStep, rising);
        ASSERT_TRUE(turn);
        EXPECT_NEAR(jump->time, (turn->h - p->from) / (p->to - p->from), 1e-8);
        // Just before the jump the state stands at the turn, and steps away from it.
        EXPECT_NEAR(jump->fromT, turn->t, 0.01);
        EXPECT_GT(std::fabs(jump->toT - jump->fromT), 1.0);
    }
}

} // namespace
} // namespace stream_runs
