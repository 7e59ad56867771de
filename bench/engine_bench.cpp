// The equation engine against hand-written code with its operands resolved once, on a batched
// workload and on one shaped like a large stream model. Checks first that both sides write the
// same residuals and Jacobian values, then prints ns per row and per entry and the ratios the
// engine is held to, medians of 9 alternating runs.
#include "timing.h"
#include "workload.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The largest difference between the engine's values and the hand-written ones, relative to
// their size; the counts must agree too.
double Difference(const std::function<int(double*)>& engine,
                  const std::function<int(double*)>& hand, int size) {
    std::vector<double> e(size), h(size);
    if (engine(e.data()) != hand(h.data())) return INFINITY;
    double worst = 0;
    for (int i = 0; i < size; ++i)
        worst = std::fmax(worst, std::fabs(e[i] - h[i]) / (1 + std::fabs(h[i])));
    return worst;
}

bench::Comparison Compare(const std::function<int(double*)>& engine,
                          const std::function<int(double*)>& hand, std::vector<double>& out) {
    const auto call = [&out](const std::function<int(double*)>& f) {
        return [&out, evaluate = &f] {
            (*evaluate)(out.data());
            bench::Escape(out.data());
        };
    };
    return bench::Compare(call(engine), call(hand));
}

bool Run(const bench::Workload& w, const char* residualGoal, const char* jacobianGoal) {
    std::printf("%s: %d rows, %d entries\n", w.name, w.rows, w.entries);
    const double dr = Difference(w.engineResiduals, w.handResiduals, w.rows);
    const double dj = Difference(w.engineJacobian, w.handJacobian, w.entries);
    if (!(dr <= 1e-12 && dj <= 1e-12)) {
        std::printf("  engine and hand-written values differ: residuals %.3g, jacobian %.3g\n", dr,
                    dj);
        return false;
    }
    std::printf("  same values: largest relative difference %.3g\n", std::fmax(dr, dj));
    std::vector<double> out(w.entries);
    const bench::Comparison r = Compare(w.engineResiduals, w.handResiduals, out);
    const bench::Comparison j = Compare(w.engineJacobian, w.handJacobian, out);
    std::printf("  residuals  engine %7.2f ns/row    hand %7.2f ns/row    ratio %5.2f%s\n",
                r.first / w.rows, r.second / w.rows, r.ratio, residualGoal);
    std::printf("  jacobian   engine %7.2f ns/entry  hand %7.2f ns/entry  ratio %5.2f%s\n",
                j.first / w.entries, j.second / w.entries, j.ratio, jacobianGoal);
    std::printf("  jacobian / residuals: engine %.2f, hand %.2f\n", j.first / r.first,
                j.second / r.second);
    return true;
}

// Each evaluation of workload W, kind K (0 engine residuals, 1 hand residuals, 2 engine
// Jacobian, 3 hand Jacobian) `calls` times, untimed: a function of its own per pair (the asm
// keeps the compiler from folding them into one), so that an instruction counter (valgrind
// --tool=callgrind) reports each pair's cost per call by name.
template <int W, int K>
[[gnu::noinline]] void Repeat(const std::function<int(double*)>& f, double* out, long calls) {
    asm volatile("" : : "i"(W * 4 + K));
    for (long i = 0; i < calls; ++i) {
        f(out);
        bench::Escape(out);
    }
}

template <int W> void Count(const bench::Workload& w, long calls) {
    std::vector<double> out(w.entries);
    Repeat<W, 0>(w.engineResiduals, out.data(), calls);
    Repeat<W, 1>(w.handResiduals, out.data(), calls);
    Repeat<W, 2>(w.engineJacobian, out.data(), calls);
    Repeat<W, 3>(w.handJacobian, out.data(), calls);
}

} // namespace

// `bench_engine --count N` evaluates each workload's four sides N times untimed, for counting
// instructions; without arguments it times them.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
        const long calls = std::atol(argv[2]);
        Count<0>(bench::Batched(), calls);
        Count<1>(bench::Heterogeneous(), calls);
        return 0;
    }
    // The batched workload's goal is its engine figures of today, which must not get worse.
    const bool same = Run(bench::Batched(), "", "") &&
                      Run(bench::Heterogeneous(), " (goal <= 1.3)", " (goal <= 1.5)");
    return same ? 0 : 1;
}
