// Workload (a): six row shapes, 600 rows of each, each shape in one loop, so the engine runs
// every row batched. The hand-written side holds each row's operands as pointers resolved once,
// as generated code holds members.
#include "workload.h"

#include <cmath>

using namespace tolvane;

namespace bench {
namespace {

constexpr int kPerKind = 600; // rows per shape
constexpr int kTerms = 5;     // terms of each sum over a set
constexpr int kVariables = 997;

// The operand of row i, occurrence j.
int Operand(int i, int j) {
    return (i * 7 + j * 13) % kVariables;
}

std::vector<int> Range(int n) {
    std::vector<int> r;
    for (int i = 1; i <= n; ++i) r.push_back(i);
    return r;
}

void Declare(void* self, Model& m) {
    auto& t = *static_cast<BenchModel*>(self);
    const auto at = [&](int i, int j) -> RK_REALVARIABLE& { return t.Variable(Operand(i, j)); };
    const TXValue rows = TXValue::IntegerSet(Range(kPerKind));
    const TXValue terms = TXValue::IntegerSet(Range(kTerms));
    m.each(rows, [&](int i) {
        m.eq(sum(terms, [&](int k) { return at(i, k) * at(i, k + 5); }), at(i, 11));
    });
    m.each(rows, [&](int i) { m.eq(at(i, 0) * at(i, 1) * at(i, 2) / at(i, 3), at(i, 4)); });
    m.each(rows, [&](int i) { m.eq((at(i, 0) - at(i, 1)) / (at(i, 2) + 1.0), at(i, 3)); });
    m.each(rows, [&](int i) { m.eq(pow(at(i, 0), 2.5) * at(i, 1), at(i, 2)); });
    m.each(rows, [&](int i) {
        m.add(If(at(i, 0) > at(i, 1), Eq(at(i, 2), at(i, 0) - at(i, 1)), Eq(at(i, 2), 0.0)));
    });
    m.each(rows, [&](int i) { m.eq(exp(0.1 * at(i, 0)) - log(at(i, 1)), at(i, 2)); });
}

// One row's operands: occurrence j at p[j], sums' terms at 1..5 and 6..10, the right side at 11.
struct Row {
    const double* p[12];
};

class Hand {
public:
    explicit Hand(BenchModel& model) {
        for (int i = 1; i <= kPerKind; ++i) {
            Row r;
            for (int j = 0; j < 12; ++j) r.p[j] = model.Variable(Operand(i, j)).RealCell();
            m_rows.push_back(r);
        }
    }

    int Residuals(double* r) const {
        int o = 0;
        for (const Row& w : m_rows) {
            double s = 0;
            for (int k = 1; k <= kTerms; ++k) s += *w.p[k] * *w.p[k + 5];
            r[o++] = s - *w.p[11];
        }
        for (const Row& w : m_rows) r[o++] = *w.p[0] * *w.p[1] * *w.p[2] / *w.p[3] - *w.p[4];
        for (const Row& w : m_rows) r[o++] = (*w.p[0] - *w.p[1]) / (*w.p[2] + 1.0) - *w.p[3];
        for (const Row& w : m_rows) r[o++] = std::pow(*w.p[0], 2.5) * *w.p[1] - *w.p[2];
        for (const Row& w : m_rows) {
            const double a = *w.p[0], b = *w.p[1];
            r[o++] = a > b ? *w.p[2] - (a - b) : *w.p[2] - 0.0;
        }
        for (const Row& w : m_rows) r[o++] = std::exp(0.1 * *w.p[0]) - std::log(*w.p[1]) - *w.p[2];
        return o;
    }

    int Jacobian(double* d) const {
        int o = 0;
        for (const Row& w : m_rows) {
            for (int k = 1; k <= kTerms; ++k) {
                d[o++] = *w.p[k + 5];
                d[o++] = *w.p[k];
            }
            d[o++] = -1;
        }
        for (const Row& w : m_rows) {
            const double a = *w.p[0], b = *w.p[1], c = *w.p[2], e = *w.p[3];
            d[o++] = b * c / e;
            d[o++] = a * c / e;
            d[o++] = a * b / e;
            d[o++] = -(a * b * c / (e * e));
            d[o++] = -1;
        }
        for (const Row& w : m_rows) {
            const double a = *w.p[0], b = *w.p[1], c = *w.p[2] + 1.0;
            d[o++] = 1 / c;
            d[o++] = -1 / c;
            d[o++] = -((a - b) / (c * c));
            d[o++] = -1;
        }
        for (const Row& w : m_rows) {
            const double x = *w.p[0], y = *w.p[1], p = std::pow(x, 2.5);
            d[o++] = p / x * 2.5 * y;
            d[o++] = p;
            d[o++] = -1;
        }
        for (const Row& w : m_rows) {
            // Only the branch in force writes, as with the engine.
            if (*w.p[0] > *w.p[1]) {
                d[o++] = 1;
                d[o++] = -1;
                d[o++] = 1;
                ++o;
            } else {
                o += 3;
                d[o++] = 1;
            }
        }
        for (const Row& w : m_rows) {
            d[o++] = 0.1 * std::exp(0.1 * *w.p[0]);
            d[o++] = -1 / *w.p[1];
            d[o++] = -1;
        }
        return o;
    }

private:
    std::vector<Row> m_rows;
};

} // namespace

const Workload& Batched() {
    return Shared<Hand>("(a) batched: 6 shapes x 600 rows", kVariables, Declare);
}

} // namespace bench
