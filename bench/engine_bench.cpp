// The equation engine against hand-written code computing the same residuals and the same
// per-occurrence derivatives, on a few thousand rows of mixed equations. Prints ns per row and
// per entry for both, and the two ratios the engine is held to: engine residuals within 1.5x of
// the hand-written ones, the engine's Jacobian within 3x of its residuals.
#include "brenik/generic.h"
#include "frame/container.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

constexpr int kPerKind = 600; // rows per kind of equation
constexpr int kKinds = 6;
constexpr int kTerms = 5; // terms of each sum over a set
constexpr int kVariables = 997;

class Mixed : public RK_GENERICMODEL {
public:
    Mixed() : RK_GENERICMODEL(false) {
        for (int i = 0; i < kVariables; ++i) {
            v.push_back(std::make_unique<RK_REALVARIABLE>());
            *v.back()->RealCell() = 0.5 + (i % 17) * 0.25;
        }
        RK_Value rows(TXValue::IntegerSet(Range(kPerKind)), RK_Value::kUserFlag);
        ROWS.Assign(&rows);
        RK_Value terms(TXValue::IntegerSet(Range(kTerms)), RK_Value::kUserFlag);
        TERMS.Assign(&terms);
    }
    // The operand of row i, occurrence j.
    RK_REALVARIABLE& At(int i, int j) { return *v[(i * 7 + j * 13) % kVariables]; }
    double V(int i, int j) { return At(i, j).fv(); }

    std::vector<std::unique_ptr<RK_REALVARIABLE>> v;
    RK_INTEGERSET ROWS;
    RK_INTEGERSET TERMS;

    using RK_Base = RK_GENERICMODEL;
    int SetUpEquations() override { return m_level.SetUp(*this, 0, this, Declare); }
    int Residuals(double* r, int group, int offset) override {
        return m_level.Residuals(*this, true, r, group,
                                 RK_GENERICMODEL::Residuals(r, group, offset));
    }
    int Jacobian(double* v, int group, int offset) override {
        return m_level.Jacobian(*this, true, v, group, RK_GENERICMODEL::Jacobian(v, group, offset));
    }
    int JacPattern(int*& rows, int*& cols, RK_EquationType**) override {
        ResetExpressions();
        return m_level.Pattern(*this, RK_ModelType::JacPattern(rows, cols, nullptr), rows, cols);
    }

    EquationLevel m_level;

private:
    static std::vector<int> Range(int n) {
        std::vector<int> r;
        for (int i = 1; i <= n; ++i) r.push_back(i);
        return r;
    }
    static void Declare(void* self, Model& m) {
        auto& t = *static_cast<Mixed*>(self);
        m.each(t.ROWS, [&](int i) {
            m.eq(sum(t.TERMS, [&](int k) { return t.At(i, k) * t.At(i, k + 5); }), t.At(i, 11));
        });
        m.each(t.ROWS,
               [&](int i) { m.eq(t.At(i, 0) * t.At(i, 1) * t.At(i, 2) / t.At(i, 3), t.At(i, 4)); });
        m.each(t.ROWS,
               [&](int i) { m.eq((t.At(i, 0) - t.At(i, 1)) / (t.At(i, 2) + 1.0), t.At(i, 3)); });
        m.each(t.ROWS, [&](int i) { m.eq(pow(t.At(i, 0), 2.5) * t.At(i, 1), t.At(i, 2)); });
        m.each(t.ROWS, [&](int i) {
            m.add(If(t.At(i, 0) > t.At(i, 1), Eq(t.At(i, 2), t.At(i, 0) - t.At(i, 1)),
                     Eq(t.At(i, 2), 0.0)));
        });
        m.each(t.ROWS, [&](int i) { m.eq(exp(0.1 * t.At(i, 0)) - log(t.At(i, 1)), t.At(i, 2)); });
    }
};

// The same rows written by hand, as a type without the engine would write them.
struct Hand {
    Mixed& m;

    int Residuals(double* r) {
        int o = 0;
        for (int i = 1; i <= kPerKind; ++i) {
            double s = 0;
            for (int k = 1; k <= kTerms; ++k) s += m.V(i, k) * m.V(i, k + 5);
            r[o++] = s - m.V(i, 11);
        }
        for (int i = 1; i <= kPerKind; ++i)
            r[o++] = m.V(i, 0) * m.V(i, 1) * m.V(i, 2) / m.V(i, 3) - m.V(i, 4);
        for (int i = 1; i <= kPerKind; ++i)
            r[o++] = (m.V(i, 0) - m.V(i, 1)) / (m.V(i, 2) + 1.0) - m.V(i, 3);
        for (int i = 1; i <= kPerKind; ++i)
            r[o++] = std::pow(m.V(i, 0), 2.5) * m.V(i, 1) - m.V(i, 2);
        for (int i = 1; i <= kPerKind; ++i)
            r[o++] = m.V(i, 0) > m.V(i, 1) ? m.V(i, 2) - (m.V(i, 0) - m.V(i, 1)) : m.V(i, 2);
        for (int i = 1; i <= kPerKind; ++i)
            r[o++] = std::exp(0.1 * m.V(i, 0)) - std::log(m.V(i, 1)) - m.V(i, 2);
        return o;
    }

    int Jacobian(double* d) {
        int o = 0;
        for (int i = 1; i <= kPerKind; ++i) {
            for (int k = 1; k <= kTerms; ++k) {
                d[o++] = m.V(i, k + 5);
                d[o++] = m.V(i, k);
            }
            d[o++] = -1;
        }
        for (int i = 1; i <= kPerKind; ++i) {
            const double a = m.V(i, 0), b = m.V(i, 1), c = m.V(i, 2), e = m.V(i, 3);
            d[o++] = b * c / e;
            d[o++] = a * c / e;
            d[o++] = a * b / e;
            d[o++] = -(a * b * c / (e * e));
            d[o++] = -1;
        }
        for (int i = 1; i <= kPerKind; ++i) {
            const double a = m.V(i, 0), b = m.V(i, 1), c = m.V(i, 2) + 1.0;
            d[o++] = 1 / c;
            d[o++] = -1 / c;
            d[o++] = -((a - b) / (c * c));
            d[o++] = -1;
        }
        for (int i = 1; i <= kPerKind; ++i) {
            const double x = m.V(i, 0), y = m.V(i, 1), p = std::pow(x, 2.5);
            d[o++] = p / x * 2.5 * y;
            d[o++] = p;
            d[o++] = -1;
        }
        for (int i = 1; i <= kPerKind; ++i) {
            if (m.V(i, 0) > m.V(i, 1)) {
                d[o++] = 1;
                d[o++] = -1;
                d[o++] = 1;
                d[o++] = 0;
            } else {
                d[o++] = 0;
                d[o++] = 0;
                d[o++] = 0;
                d[o++] = 1;
            }
        }
        for (int i = 1; i <= kPerKind; ++i) {
            d[o++] = 0.1 * std::exp(0.1 * m.V(i, 0));
            d[o++] = -1 / m.V(i, 1);
            d[o++] = -1;
        }
        return o;
    }
};

struct Fixture {
    Mixed model;
    int rows = 0;
    int entries = 0;
    std::vector<int> patternRows, patternCols;
    std::vector<double> out;

    Fixture() {
        model.SetUpEquations();
        patternRows.resize(model.m_nNonZeros);
        patternCols.resize(model.m_nNonZeros);
        int* r = patternRows.data();
        int* c = patternCols.data();
        rows = model.JacPattern(r, c, nullptr);
        entries = model.m_nNonZeros;
        out.resize(entries);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void Report(benchmark::State& state, int rows, int entries) {
    state.counters["rows"] = rows;
    state.counters["entries"] = entries;
}

void EngineResiduals(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.model.Residuals(f.out.data(), 0, 0));
        benchmark::ClobberMemory();
    }
    Report(state, f.rows, f.entries);
}

void HandResiduals(benchmark::State& state) {
    Fixture& f = Shared();
    Hand h{f.model};
    for (auto _ : state) {
        benchmark::DoNotOptimize(h.Residuals(f.out.data()));
        benchmark::ClobberMemory();
    }
    Report(state, f.rows, f.entries);
}

void EngineJacobian(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.model.Jacobian(f.out.data(), 0, 0));
        benchmark::ClobberMemory();
    }
    Report(state, f.rows, f.entries);
}

void HandJacobian(benchmark::State& state) {
    Fixture& f = Shared();
    Hand h{f.model};
    for (auto _ : state) {
        benchmark::DoNotOptimize(h.Jacobian(f.out.data()));
        benchmark::ClobberMemory();
    }
    Report(state, f.rows, f.entries);
}

BENCHMARK(EngineResiduals);
BENCHMARK(HandResiduals);
BENCHMARK(EngineJacobian);
BENCHMARK(HandJacobian);

// Keeps each run's time per iteration, to print the comparison after the table.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The fastest repetition: the machine's noise only ever adds time.
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.run_name.function_name;
            const double t = r.GetAdjustedRealTime();
            if (!ns.count(name) || t < ns[name]) ns[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ns;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    args.insert(args.begin() + 1, repetitions);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    Fixture& f = Shared();
    {
        // Both sides must compute the same numbers.
        std::vector<double> engine(f.entries), hand(f.entries);
        Hand h{f.model};
        f.model.Jacobian(engine.data(), 0, 0);
        h.Jacobian(hand.data());
        double worst = 0;
        for (int i = 0; i < f.entries; ++i)
            worst = std::fmax(worst, std::fabs(engine[i] - hand[i]) / (1 + std::fabs(hand[i])));
        std::printf("\nlargest relative difference of the Jacobian values: %.3g\n", worst);
    }
    auto& ns = collector.ns;
    if (ns.size() < 4) return 0;
    const double er = ns["EngineResiduals"], hr = ns["HandResiduals"];
    const double ej = ns["EngineJacobian"], hj = ns["HandJacobian"];
    std::printf("%d rows, %d entries\n", f.rows, f.entries);
    std::printf("residuals  engine %7.2f ns/row   hand %7.2f ns/row\n", er / f.rows, hr / f.rows);
    std::printf("jacobian   engine %7.2f ns/entry hand %7.2f ns/entry\n", ej / f.entries,
                hj / f.entries);
    std::printf("engine residuals / hand residuals: %.2f (goal <= 1.5)\n", er / hr);
    std::printf("engine jacobian / engine residuals: %.2f (goal <= 3)\n", ej / er);
    std::printf("engine jacobian / hand jacobian: %.2f\n", ej / hj);
    return 0;
}
