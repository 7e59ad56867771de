// The equation engine against hand-written code with its operands resolved once, on a batched
// workload and on one shaped like a large stream model. Checks first that both sides write the
// same residuals and Jacobian values, then prints ns per row and per entry and the ratios the
// engine is held to, medians of 9 alternating runs.
#include "timing.h"
#include "workload.h"

#include <cmath>
#include <cstdio>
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

} // namespace

int main() {
    // The batched workload's goal is its engine figures of today, which must not get worse.
    const bool same = Run(bench::Batched(), "", "") &&
                      Run(bench::Heterogeneous(), " (goal <= 1.3)", " (goal <= 1.5)");
    return same ? 0 : 1;
}
