// The delay built-in: it passes its signal through in a steady solve, and reads the host's history
// of the signal while a dynamic run keeps one.
#include "engine/probe.h"
#include "support/engine_checks.h"
#include "zebexp/delays.h"

#include <gtest/gtest.h>

#include <vector>

using enginetest::Probe;
using namespace tolvane;

namespace {

// Z is X as it was Y time units ago.
void DelayedCopy(Probe& t, Model& m) {
    m.add(Eq(t.Z, delay_value(t.X, t.Y)));
}

TEST(Delays, PassTheSignalThroughUnlessARunKeepsItsHistory) {
    Probe p;
    p.declare = DelayedCopy;
    support::SetUp(p);
    const auto residual = [&] {
        p.Values(3, 0.5, 1);
        double r = 0;
        EXPECT_EQ(p.Residuals(&r, 0, 0), 1);
        return r;
    };
    EXPECT_EQ(residual(), 1 - 3);

    zeb::StartDelays();
    const double* x = p.X.RealCell();
    zeb::RecordDelayed(x, 0.0, 10);
    zeb::RecordDelayed(x, 1.0, 20);
    zeb::RecordDelayed(x, 1.0, 30); // a jump at 1
    // Each value with its derivative with respect to X's current value, which the history does
    // not hold; away from a record the analytic derivatives must match finite differences.
    struct Case {
        double time, pieceStart, delayed, toSignal;
        bool atRecord;
    };
    const Case cases[] = {
        {0.25, 0.0, 10, 0, false}, // before the history: its first value
        {1.25, 0.0, 17.5, 0, false},
        {1.5, 1.2, 20, 0, true},         // the jump is at the end of this piece: its left value
        {1.5, 1.5, 30, 0, true},         // the piece it starts: the value to its right
        {1.75, 1.5, 21, 1.0 / 3, false}, // past the last record: toward the current value, 3
        {2.0, 1.5, 16.5, 0.5, false},
    };
    for (const Case& c : cases) {
        zeb::SetDelayTime(c.time, c.pieceStart);
        EXPECT_DOUBLE_EQ(residual(), 1 - c.delayed) << c.time << " " << c.pieceStart;
    }
    EXPECT_EQ(zeb::NextDelayEvent(0.0), 1.5);
    EXPECT_EQ(zeb::NextDelayEvent(1.5), INFINITY);
    // The differences move the delay too, whose readers then ask for more delays: last.
    for (const Case& c : cases) {
        zeb::SetDelayTime(c.time, c.pieceStart);
        residual();
        std::vector<double> entries(3);
        ASSERT_EQ(p.Jacobian(entries.data(), 0, 0), 3);
        EXPECT_DOUBLE_EQ(entries[1], -c.toSignal) << c.time << " " << c.pieceStart;
        if (!c.atRecord) support::CheckEquations(p, {[&] { p.Values(3, 0.5, 1); }});
    }
    zeb::StopDelays();
    EXPECT_EQ(residual(), 1 - 3);
    support::CheckEquations(p, {[&] { p.Values(2, 0.3, 4); }});
}

} // namespace
