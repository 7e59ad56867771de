// Flowsheets of N material streams in a chain on the stand-in host: a benzene/toluene feed in the
// two-phase region and N - 1 streams each connected to the one before it. For N = 10, 100, 1000
// and 10000: the time to build the structure, a whole solve from the library's defaults straight
// after the build (split into its start, its Newton steps and its check of the state they reach),
// and at the solved state one residual evaluation, one Jacobian evaluation and one sparse LU
// factorisation of the Jacobian; each per stream too, how each grows from 100 to 1000 streams
// against linear growth, and each chain's peak resident size. Each chain runs in a process of its
// own, since a peak only rises within one. A chain of 10 streams is built and solved first in each,
// unmeasured: the first solve of a process also loads the routine libraries the flowsheet calls
// (about a millisecond each) and meets the code it runs for the first time.
#include "chain.h"
#include "sim/flowsheet.h"
#include "timing.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<bool()>& step, bool& ok) {
    const auto start = Clock::now();
    ok = step() && ok;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median of 5 timings of an evaluation, each repeated for about 10 ms.
double MedianSeconds(const std::function<void()>& call) {
    std::vector<double> t;
    const long calls = bench::Calls(call);
    for (int r = 0; r < 5; ++r) t.push_back(bench::NanosecondsPerCall(call, calls) * 1e-9);
    return bench::Median(t);
}

// Plain data, handed from the process that measured them to the one that prints them.
struct Figures {
    double build, solve, start, steps, check, residuals, jacobian, factor;
    int rows, entries;
    long iterations;
    bool byBlocks;
    long peakKiB;
};

bool Measure(sim::Library& library, int n, Figures& f) {
    sim::Flowsheet sheet(&library);
    bool ok = true;
    f.build = SecondsOf([&] { return bench::TwoPhaseChain(sheet, n); }, ok);
    sim::SolveReport report;
    if (ok)
        f.solve = SecondsOf(
            [&] {
                report = sheet.Solve();
                return report.converged;
            },
            ok);
    f.start = report.seconds.start;
    f.steps = report.seconds.steps;
    f.check = report.seconds.check;
    f.iterations = report.iterations;
    f.byBlocks = report.byBlocks;
    sim::Flowsheet::SteadySystem steady;
    if (!ok || sheet.Steady(steady) < 0) {
        std::fprintf(stderr, "N = %d: %s\n", n,
                     report.message.empty() ? sheet.Error().c_str() : report.message.c_str());
        return false;
    }
    const sim::SparseSystem& system = steady.system;
    f.rows = system.rows;
    f.entries = static_cast<int>(system.entryRow.size());
    std::vector<double> residuals(system.rows), values(system.entryRow.size());
    f.residuals = MedianSeconds([&] { system.residuals(steady.x.data(), residuals.data()); });
    f.jacobian = MedianSeconds([&] { system.jacobian(steady.x.data(), values.data()); });
    sim::Factorization lu(system);
    bool factored = true;
    f.factor = MedianSeconds([&] { factored = lu.Factor(values) && factored; });
    if (!factored) {
        std::fprintf(stderr, "N = %d: the Jacobian could not be factored\n", n);
        return false;
    }
    return true;
}

// Each step a function of its own, so that an instruction counter (valgrind --tool=callgrind)
// reports its cost by name.
[[gnu::noinline]] bool SolveOnce(sim::Flowsheet& sheet) {
    return sheet.Solve().converged;
}

[[gnu::noinline]] void RepeatResiduals(const sim::SparseSystem& system, const double* x, double* r,
                                       long calls) {
    for (long i = 0; i < calls; ++i) system.residuals(x, r);
}

[[gnu::noinline]] void RepeatJacobian(const sim::SparseSystem& system, const double* x,
                                      double* values, long calls) {
    for (long i = 0; i < calls; ++i) system.jacobian(x, values);
}

// The chain of 10 streams built and solved before any measured, in a function of its own.
[[gnu::noinline]] bool WarmUp(sim::Library& library) {
    sim::Flowsheet sheet(&library);
    if (!bench::TwoPhaseChain(sheet, 10) || !sheet.Solve().converged) {
        std::fprintf(stderr, "the first chain of 10 streams: %s\n", sheet.Error().c_str());
        return false;
    }
    return true;
}

// After the first chain, a chain of n streams built and solved once, then its residuals and
// Jacobian evaluated `calls` times each at the solved state, untimed: for counting instructions.
bool Count(sim::Library& library, int n, long calls) {
    if (!WarmUp(library)) return false;
    sim::Flowsheet sheet(&library);
    sim::Flowsheet::SteadySystem steady;
    if (!bench::TwoPhaseChain(sheet, n) || !SolveOnce(sheet) || sheet.Steady(steady) < 0)
        return false;
    const sim::SparseSystem& system = steady.system;
    std::vector<double> residuals(system.rows), values(system.entryRow.size());
    RepeatResiduals(system, steady.x.data(), residuals.data(), calls);
    RepeatJacobian(system, steady.x.data(), values.data(), calls);
    return true;
}

// The chain of n streams measured in a process of its own, after the first chain, which opens the
// library itself: its figures come back through a pipe, its peak resident size from the system.
bool MeasureApart(int n, Figures& f) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeEnds[0]);
        sim::Library library(TOLVANE_LIBRARY_PATH);
        const bool ok = bench::Opened(library) && WarmUp(library) && Measure(library, n, f);
        const bool written = ok && write(pipeEnds[1], &f, sizeof f) == sizeof f;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    const bool read = ::read(pipeEnds[0], &f, sizeof f) == sizeof f;
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    f.peakKiB = usage.ru_maxrss;
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// `bench_flowsheet --count N [streams]` builds and solves a chain of 1000 streams (or `streams`)
// after the first chain and evaluates it N times untimed (see Count); without arguments it times
// the chains.
int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--count") == 0) {
        sim::Library library(TOLVANE_LIBRARY_PATH);
        if (!bench::Opened(library)) return 1;
        return Count(library, argc == 4 ? std::atoi(argv[3]) : 1000, std::atol(argv[2])) ? 0 : 1;
    }
    const std::vector<int> sizes = {10, 100, 1000, 10000};
    std::vector<Figures> figures(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        if (!MeasureApart(sizes[i], figures[i])) return 1;

    std::printf("%s\n", TOLVANE_SUNDIALS_BUILD);
    std::printf("chains of N material streams (benzene/toluene, two-phase feed): seconds, and "
                "microseconds per stream\n");
    std::printf("%6s %6s %7s %9s %9s %9s %9s %9s %9s %9s %9s %5s %6s %9s\n", "N", "rows", "entries",
                "build", "solve", "start", "steps", "check", "residuals", "Jacobian", "LU", "iters",
                "blocks", "peak MB");
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Figures& f = figures[i];
        std::printf("%6d %6d %7d %9.3g %9.3g %9.3g %9.3g %9.3g %9.3g %9.3g %9.3g %5ld %6s %9.1f\n",
                    sizes[i], f.rows, f.entries, f.build, f.solve, f.start, f.steps, f.check,
                    f.residuals, f.jacobian, f.factor, f.iterations, f.byBlocks ? "yes" : "no",
                    f.peakKiB / 1024.0);
        const double us = 1e6 / sizes[i];
        std::printf("%6s %14s %9.3g %9.3g %9.3g %9.3g %9.3g %9.3g %9.3g %9.3g\n", "", "per stream",
                    f.build * us, f.solve * us, f.start * us, f.steps * us, f.check * us,
                    f.residuals * us, f.jacobian * us, f.factor * us);
    }
    // What one more stream holds, the chains' peaks apart over their streams apart.
    for (size_t i = 1; i < sizes.size(); ++i)
        std::printf(
            "resident size per stream from %d to %d streams: %.1f KiB\n", sizes[i - 1], sizes[i],
            double(figures[i].peakKiB - figures[i - 1].peakKiB) / (sizes[i] - sizes[i - 1]));
    // Linear growth gives 1; the figure is (time at 10N / time at N) / 10.
    for (size_t i = 2; i < sizes.size(); ++i) {
        const Figures& a = figures[i - 1];
        const Figures& b = figures[i];
        std::printf("growth from %d to %d over linear: build %.2f, solve %.2f, residuals %.2f, "
                    "Jacobian %.2f, LU %.2f\n",
                    sizes[i - 1], sizes[i], b.build / a.build / 10, b.solve / a.solve / 10,
                    b.residuals / a.residuals / 10, b.jacobian / a.jacobian / 10,
                    b.factor / a.factor / 10);
    }
    return 0;
}
