// Dynamic runs of the flowsheet benchmark's chain: N material streams of benzene/toluene, the
// feed's enthalpy ramped by a model of the user's (dV/dt = RATE, which the feed reads as its
// enthalpy) from that of the feed at 90 degC to that at 120 degC in 1 h, through its bubble and
// dew points; the run records a row every 0.01 h. For N = 10, 100 and 1000 at relative tolerances
// 1e-6 and 1e-9: the whole run's wall time and the integrator's steps, evaluations,
// factorisations, Newton iterations and failures, and of the integration (from the integrator's
// start to its release) the time inside its residual and Jacobian callbacks and inside KLU, timed
// in the run (run_timing.h), and the rest. A run of 10 streams goes first, unmeasured: it loads
// the routine libraries.
#include "chain.h"
#include "frame/container.h"
#include "run_timing.h"
#include "sim/flowsheet.h"

#include "brenik/generic.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_model {

// dV/dt = RATE, RATE given: the ramp.
class Ramp : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE V, RATE;

    TOLVANE_TYPE(Ramp, RK_GENERICMODEL, "Model RAMP\t1", Members, Assignments, Equations);
};

void Ramp::Members(tolvane::Members& m) {
    TOLVANE_ADD(V, "Ramped value");
    TOLVANE_ADD(RATE, "Rate of change");
}

void Ramp::Assignments(tolvane::Assignments& a) {
    a(RATE.SPEC(), RK_FIXED);
}

void Ramp::Equations(tolvane::Model& m) {
    m.eq(tolvane::der(V), RATE);
}

} // namespace bench_model

TOLVANE_DEFINE(bench_model::Ramp);

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPressure = 1.2; // bar
constexpr double kFlow = 100.0;   // kmol/h
constexpr double kBenzene = 0.4;
constexpr double kFrom = 90.0, kTo = 120.0; // degC
constexpr double kEnd = 1.0;                // h
constexpr double kRows = 0.01;              // h

bool Fail(const sim::Flowsheet& sheet, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", what.c_str(), sheet.Error().c_str());
    return false;
}

// The feed S1: its basis, pressure and flow; its fractions once the structure is built.
bool SetFeed(sim::Flowsheet& sheet) {
    return sheet.SetText("S1.COMPBASIS", "Mole-Frac") && sheet.SetValue("S1.P", kPressure) &&
           sheet.SetValue("S1.FR", kFlow);
}

bool SetFractions(sim::Flowsheet& sheet) {
    return sheet.SetValue("S1.ZR.BENZENE", kBenzene) &&
           sheet.SetValue("S1.ZR.TOLUENE", 1.0 - kBenzene);
}

// The feed's molar enthalpy at temperature t, from a steady solve of the feed alone.
bool EnthalpyAt(sim::Library& library, double t, double& h) {
    sim::Flowsheet sheet(&library);
    if (!bench::AddChain(sheet, 1) || !SetFeed(sheet) || !sheet.SetValue("S1.T", t) ||
        !sheet.Build() || !SetFractions(sheet) || !sheet.Solve().converged)
        return Fail(sheet, "the feed at " + std::to_string(t) + " degC");
    for (const sim::VariableReport& v : sheet.Variables())
        if (v.path == "S1.H") h = v.value;
    return true;
}

// The chain of n streams, its feed's enthalpy read from the ramp RAMP from `from` at `rate`.
bool Chain(sim::Flowsheet& sheet, int n, double from, double rate) {
    auto* ramp = new bench_model::Ramp;
    ramp->AddRef();
    const bool ok = bench::AddChain(sheet, n) && SetFeed(sheet) && sheet.Adopt(ramp, "RAMP") &&
                    sheet.Build() && sheet.SetSpec("S1.T", RK_FREE) &&
                    sheet.ConnectSignal("RAMP.V", "S1.H") && sheet.SetSpec("S1.H", RK_FREE) &&
                    sheet.Build() && SetFractions(sheet) && sheet.SetValue("RAMP.V", from) &&
                    sheet.SetValue("RAMP.RATE", rate);
    return ok || Fail(sheet, "the chain of " + std::to_string(n));
}

struct Figures {
    double wall = 0.0;
    double endT = 0.0; // the last stream's temperature at the end
    bench::RunTiming timing;
};

bool Run(sim::Library& library, int n, double rtol, double from, double to, Figures& f) {
    sim::Flowsheet sheet(&library);
    if (!Chain(sheet, n, from, (to - from) / kEnd)) return false;
    sim::DynamicOptions options;
    options.endTime = kEnd;
    options.interval = kRows;
    options.relativeTolerance = rtol;
    options.absoluteTolerance = rtol / 100;
    options.record = {"S1.T", bench::StreamName(n - 1) + ".T"};
    bench::ResetRunTiming();
    const Clock::time_point start = Clock::now();
    const sim::DynamicReport report = sheet.RunDynamic(options);
    f.wall = std::chrono::duration<double>(Clock::now() - start).count();
    f.timing = bench::LastRunTiming();
    if (!report.completed) {
        std::fprintf(stderr, "N = %d, rtol %g: %s\n", n, rtol, report.message.c_str());
        return false;
    }
    f.endT = report.table.values.back().back();
    return true;
}

void Print(int n, double rtol, const Figures& f) {
    const bench::RunTiming& t = f.timing;
    const double outside = t.integration - t.residualSeconds - t.jacobianSeconds - t.kluSeconds;
    std::printf("%5d %6.0e %8.4f %6ld %6ld %6ld %6ld %6ld %5ld %5ld %8.4f %8.4f %8.4f %8.4f "
                "%8.4f %6.1f%% %7.2f\n",
                n, rtol, f.wall, t.steps, t.residuals, t.jacobians, t.factorisations, t.iterations,
                t.convergenceFailures, t.errorTestFailures, t.integration, t.residualSeconds,
                t.jacobianSeconds, t.kluSeconds, outside, 100.0 * outside / t.integration, f.endT);
}

} // namespace

// `bench_dynamic` runs every chain at both tolerances; `bench_dynamic N RTOL` one of them (after
// the unmeasured run of 10).
int main(int argc, char** argv) {
    sim::Library library(TOLVANE_LIBRARY_PATH);
    if (!bench::Opened(library)) return 1;
    std::vector<int> sizes = {10, 100, 1000};
    std::vector<double> tolerances = {1e-6, 1e-9};
    if (argc == 3) {
        sizes = {std::atoi(argv[1])};
        tolerances = {std::atof(argv[2])};
    }
    if ((argc != 1 && argc != 3) || sizes.front() < 2 || !(tolerances.front() > 0.0)) {
        std::fprintf(stderr, "usage: bench_dynamic [STREAMS RTOL], STREAMS at least 2\n");
        return 2;
    }
    double from = 0.0, to = 0.0;
    Figures warm;
    if (!EnthalpyAt(library, kFrom, from) || !EnthalpyAt(library, kTo, to) ||
        !Run(library, 10, 1e-6, from, to, warm))
        return 1;
    std::printf("%s\n", TOLVANE_SUNDIALS_BUILD);
    std::printf("chains of N material streams, the feed's enthalpy ramped from %g to %g GJ/kmol "
                "(%g to %g degC) in %g h, rows every %g h; seconds\n",
                from, to, kFrom, kTo, kEnd, kRows);
    std::printf("%5s %6s %8s %6s %6s %6s %6s %6s %5s %5s %8s %8s %8s %8s %8s %7s %7s\n", "N",
                "rtol", "wall", "steps", "res", "jac", "LU", "iters", "nfail", "efail", "integr",
                "in res", "in jac", "in KLU", "outside", "share", "T end");
    for (const double rtol : tolerances)
        for (const int n : sizes) {
            Figures f;
            if (!Run(library, n, rtol, from, to, f)) return 1;
            Print(n, rtol, f);
        }
    return 0;
}
