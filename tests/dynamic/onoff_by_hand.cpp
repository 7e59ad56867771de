#include "onoff_by_hand.h"

#include <algorithm>
#include <cmath>

namespace dynamic_test {
namespace {

// x' = r (u - x) from x(0) = x0: a lag of a sum of exponentials; r = 0 holds x0.
Exponentials Lag(const Exponentials& u, double r, double x0) {
    if (r == 0.0) return {x0, {}};
    Exponentials x{u.constant, {}};
    double rest = x0 - u.constant;
    for (const auto& [a, rate] : u.terms) {
        const double b = a * r / (r - rate);
        x.terms.emplace_back(b, rate);
        rest -= b;
    }
    x.terms.emplace_back(rest, r);
    return x;
}

Exponentials Affine(double offset, double gain, Exponentials u) {
    u.constant = offset + gain * u.constant;
    for (auto& term : u.terms) term.first *= gain;
    return u;
}

// The rates per hour: the output's lag (0.036 s times the output span over 100 percent), the
// measurement filter's (2 s) and the set point's tracking (1 s).
double OutputRate(const Loop& loop) {
    return 3600.0 * (loop.opMax - loop.opMin) / 0.036;
}
constexpr double kFilterRate = 1800.0, kTrackingRate = 3600.0;

enum class Mode { Hold, ToMin, ToMax };

// The automatic output's mode from the set point less the measurement.
Mode ModeOf(const Loop& loop, double e) {
    if (e < loop.dbLow && -e < loop.dbHigh) return Mode::Hold;
    return (e > 0 && !loop.reverse) || (e < 0 && loop.reverse) ? Mode::ToMin : Mode::ToMax;
}

Piece PieceFrom(const Loop& loop, const LoopState& s, Mode mode) {
    Piece p;
    if (loop.manual || mode == Mode::Hold)
        p.output = {s.output, {}};
    else
        p.output =
            Lag({mode == Mode::ToMin ? loop.opMin : loop.opMax, {}}, OutputRate(loop), s.output);
    p.temperature = Lag(Affine(loop.ambient, loop.gain, p.output), 1.0 / loop.tau, s.temperature);
    p.filtered = Lag(p.temperature, kFilterRate, s.filtered);
    p.setPoint =
        loop.manual ? Lag(p.temperature, kTrackingRate, s.setPoint) : Exponentials{s.setPoint, {}};
    return p;
}

// A moment past a switch, where its comparison has taken its new side; and the scan's step,
// shorter than any time between two switches.
constexpr double kPast = 1e-9, kScan = 1e-5, kRoot = 1e-12;

// The first time in (0, span] where the error crosses one of the levels, or a negative time.
double NextSwitch(const Piece& p, const std::vector<double>& levels, double span) {
    const auto side = [&](double t, double level) { return p.Error(t) > level; };
    double lo = kPast;
    while (lo < span) {
        const double hi = std::fmin(lo + kScan, span);
        for (const double level : levels) {
            if (side(lo, level) == side(hi, level)) continue;
            double a = lo, b = hi;
            const bool before = side(a, level);
            while (b - a > kRoot) {
                const double mid = 0.5 * (a + b);
                (side(mid, level) == before ? a : b) = mid;
            }
            return 0.5 * (a + b);
        }
        lo = hi;
    }
    return -1.0;
}

} // namespace

LoopState HandRun::At(double t) const {
    const auto after = std::upper_bound(switches.begin(), switches.end(), t);
    const size_t k = static_cast<size_t>(after - switches.begin());
    return pieces[k].At(t - (k == 0 ? from : switches[k - 1]));
}

double Exponentials::operator()(double t) const {
    double x = constant;
    for (const auto& [a, r] : terms) x += a * std::exp(-r * t);
    return x;
}

HandRun ByHand(const Loop& loop, const LoopState& start, double endTime, double from) {
    const std::vector<double> levels = {loop.dbLow, 0.0, -loop.dbHigh};
    HandRun run;
    run.from = from;
    LoopState s = start;
    Mode mode = ModeOf(loop, s.setPoint - s.filtered);
    Mode end = mode; // the end of the range the output went to last
    for (double t = from;;) {
        const Piece& p = run.pieces.emplace_back(PieceFrom(loop, s, mode));
        const double dt = NextSwitch(p, levels, endTime - t);
        if (dt < 0) {
            run.end = p.At(endTime - t);
            return run;
        }
        t += dt;
        run.switches.push_back(t);
        s = p.At(dt);
        const Mode next = ModeOf(loop, p.Error(dt + kPast));
        if (!loop.manual && next != Mode::Hold && next != end) {
            ++run.outputSwitches;
            end = next;
        }
        mode = next;
    }
}

} // namespace dynamic_test
