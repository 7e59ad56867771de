// The integrator's Newton statistics count what a run makes. Within a step the iteration evaluates
// the rows at its start and after each correction that does not end it, so each evaluation that
// is not refused makes one iteration; each refused evaluation ends an attempt of the iteration, a
// failure (on a linear system with its exact Jacobian no attempt runs out of iterations).
#include "sim/dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace newton_statistics {

// y' = -K y from y = 1.
constexpr double kRate = 3.0;
constexpr double kEnd = 2.0;

struct Case {
    double rtol;
    int refusedEvery; // every n-th evaluation is refused; 0: none
};

TEST(NewtonStatistics, CountTheIterationsAndFailuresTheRunMakes) {
    for (const Case c : {Case{1e-6, 0}, Case{1e-6, 7}, Case{1e-9, 5}, Case{1e-9, 0}}) {
        SCOPED_TRACE("rtol " + std::to_string(c.rtol) + ", every " +
                     std::to_string(c.refusedEvery) + "th evaluation refused");
        long accepted = 0, refused = 0;
        sim::DaeSystem system;
        system.size = 1;
        system.entryRow = {0, 0};
        system.entryUnknown = {0, 0};
        system.entryOnDerivative = {0, 1};
        system.residuals = [&](double, const double* y, const double* yp, double* r) {
            if (c.refusedEvery > 0 && (accepted + refused + 1) % c.refusedEvery == 0) {
                ++refused;
                return -1;
            }
            ++accepted;
            r[0] = yp[0] + kRate * y[0];
            return 0;
        };
        system.jacobian = [](double, const double*, const double*, double* entries) {
            entries[0] = kRate;
            entries[1] = 1.0;
            return 0;
        };
        std::vector<double> y{1.0}, yp{-kRate};
        sim::DynamicOptions options;
        options.endTime = kEnd;
        options.interval = 0.1;
        options.relativeTolerance = c.rtol;
        options.absoluteTolerance = c.rtol / 100;
        const sim::IntegrationReport report = sim::Integrate(system, y, yp, options);
        ASSERT_TRUE(report.completed) << report.message;
        EXPECT_NEAR(y[0], std::exp(-kRate * kEnd), 1e3 * c.rtol * std::exp(-kRate * kEnd));
        EXPECT_EQ(report.newtonIterations, accepted);
        EXPECT_EQ(report.newtonFailures, refused);
        EXPECT_GE(report.newtonIterations, report.steps);
        EXPECT_EQ(refused > 0, c.refusedEvery > 0);
    }
}

} // namespace newton_statistics
