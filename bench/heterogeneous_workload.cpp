// Workload (b) against hand-written code: each block's rows written out in declaration order,
// their operands held as pointers resolved once, as generated code holds members; sums over the
// component set stay loops, the set's size being known only at run time. As generated code does,
// the Jacobian starts with its base level's and a conditional row writes only the entries of its
// branch in force, telling the host at each branch end, and the host keeps the others.
#include "stream_type.h"
#include "workload.h"

#include <cmath>

using namespace tolvane;

namespace bench {
namespace {

// One block's operands: p[r][k] points at the model's cell for role r, scalars at k = 0 and set
// members at 1 to n. Pointers past n stay null and the call operator does not check, so k must lie
// in 0 to n.
struct Block {
    int n = 0;
    const double* p[kEntropy + 1][kMaxComponents + 1] = {};
    double operator()(Role r, int k = 0) const { return *p[r][k]; }
};

class Hand {
public:
    explicit Hand(BenchModel& model) : m_model(model) {
        for (int b = 0; b < static_cast<int>(kComponents.size()); ++b) {
            Block block;
            block.n = kComponents[b];
            // Resolves every role at every k, whether or not a row reads it. The pointers reach
            // into the model's own variables, so the model must outlive this object.
            for (int r = 0; r <= kEntropy; ++r)
                for (int k = 0; k <= block.n; ++k)
                    block.p[r][k] = model.Variable(Operand(b, Role(r), k)).RealCell();
            m_blocks.push_back(block);
        }
    }

    // Each block gives 10 + n rows, so one of 3 components fills 13. The values are compared with
    // the engine's by position, so the row order must stay that of the declaration.
    int Residuals(double* r) const {
        int o = 0;
        for (const Block& v : m_blocks) {
            const int n = v.n;
            double s = 0;
            for (int k = 1; k <= n; ++k) s += v(kFeed, k) * v(kX, k);
            r[o++] = s - v(kFlow) * v(kZ);
            s = 0;
            for (int k = 1; k <= n; ++k) s += v(kX, k);
            r[o++] = s - 1.0;
            s = 0;
            for (int k = 1; k <= n; ++k) s += v(kX, k) * (v(kA, k) + v(kB, k) * v(kT));
            r[o++] = v(kEnthalpy) - s;
            if (v(kX1) > v(kX2)) {
                s = 0;
                for (int k = 1; k <= n; ++k) s += v(kX, k) * v(kWeight, k);
                r[o++] = v(kY) - s / v(kFlow);
            } else {
                r[o++] = v(kY) - 0.0;
            }
            r[o++] = v(kPressure) - v(kCoefficient) * std::pow(v(kT), 1.5);
            r[o++] = v(kSpread) - (fmax2(v(kX1), v(kX2)) - fmin2(v(kX3), v(kX4)));
            for (int k = 1; k <= n; ++k) r[o++] = v(kComponentFlow, k) - v(kFlow) * v(kX, k);
            r[o++] = v(kW) - v(kWIn);
            r[o++] = v(kDuty) - v(kU) * v(kArea) * (v(kT1) - v(kT2));
            r[o++] = v(kX3) > v(kX4) ? v(kExcess) - (v(kX3) - v(kX4)) : v(kExcess);
            s = 0;
            for (int k = 1; k <= n; ++k) s += v(kX, k) * std::log(v(kX, k));
            r[o++] = v(kEntropy) - s;
        }
        return o;
    }

    int Jacobian(double* d) const {
        // The qualified call bypasses BenchModel's override, which would evaluate the engine's
        // equations too. Entries of the blocks follow whatever the base level wrote.
        int o = m_model.RK_GENERICMODEL::Jacobian(d, 0, 0);
        for (const Block& v : m_blocks) {
            const int n = v.n;
            for (int k = 1; k <= n; ++k) {
                d[o++] = v(kX, k);
                d[o++] = v(kFeed, k);
            }
            d[o++] = -v(kZ);
            d[o++] = -v(kFlow);
            for (int k = 1; k <= n; ++k) d[o++] = 1;
            d[o++] = 1;
            const double t = v(kT);
            // One entry per occurrence of an operand, not per variable: the temperature gets n
            // separate entries, one for each term.
            for (int k = 1; k <= n; ++k) {
                const double x = v(kX, k);
                d[o++] = -(v(kA, k) + v(kB, k) * t);
                d[o++] = -x;
                d[o++] = -x * t;
                d[o++] = -x * v(kB, k);
            }
            // Both paths report two branch ends in declaration order, even for the branch that
            // writes nothing; dropping a call would leave the host one branch end short.
            if (v(kX1) > v(kX2)) {
                const double f = v(kFlow), g = -1 / f;
                double s = 0;
                d[o++] = 1;
                for (int k = 1; k <= n; ++k) {
                    s += v(kX, k) * v(kWeight, k);
                    d[o++] = v(kWeight, k) * g;
                    d[o++] = v(kX, k) * g;
                }
                // The quotient -s / f differentiated by f: with s = 6 and f = 2 the entry is 1.5.
                d[o++] = s / (f * f);
                m_model.SetConditionalNZCount(d, o);
                m_model.SetConditionalNZCount(d, o);
            } else {
                m_model.SetConditionalNZCount(d, o);
                d[o++] = 1;
                m_model.SetConditionalNZCount(d, o);
            }
            const double c = v(kCoefficient), power = std::pow(t, 1.5);
            d[o++] = 1;
            d[o++] = -power;
            // Reuses the power instead of calling pow again, which needs t nonzero: at t = 4, 8 /
            // 4 * 1.5 = 3.
            d[o++] = -c * (power / t * 1.5);
            const double x1 = v(kX1), x2 = v(kX2), x3 = v(kX3), x4 = v(kX4);
            d[o++] = 1;
            // At a tie both operands get the full slope, not half each: x1 = x2 writes -1 twice,
            // while x1 = 2, x2 = 1 writes -1 and 0.
            d[o++] = x2 - x1 <= 0 ? -1 : 0;
            d[o++] = x2 - x1 >= 0 ? -1 : 0;
            d[o++] = x4 - x3 >= 0 ? 1 : 0;
            d[o++] = x4 - x3 <= 0 ? 1 : 0;
            const double f = v(kFlow);
            for (int k = 1; k <= n; ++k) {
                d[o++] = 1;
                d[o++] = -v(kX, k);
                d[o++] = -f;
            }
            d[o++] = 1;
            d[o++] = -1;
            const double u = v(kU), a = v(kArea), dt = v(kT1) - v(kT2);
            d[o++] = 1;
            d[o++] = -(a * dt);
            d[o++] = -(u * dt);
            d[o++] = -(u * a);
            d[o++] = u * a;
            if (x3 > x4) {
                d[o++] = 1;
                d[o++] = -1;
                d[o++] = 1;
                m_model.SetConditionalNZCount(d, o);
                m_model.SetConditionalNZCount(d, o);
            } else {
                m_model.SetConditionalNZCount(d, o);
                d[o++] = 1;
                m_model.SetConditionalNZCount(d, o);
            }
            d[o++] = 1;
            for (int k = 1; k <= n; ++k) {
                const double x = v(kX, k);
                // x * log(x) holds x twice, so its slope is split into -log(x) and -x / x = -1.
                d[o++] = -std::log(x);
                d[o++] = -1;
            }
        }
        return o;
    }

private:
    // Held by reference so that the const Jacobian can still report branch ends to the model.
    BenchModel& m_model;
    std::vector<Block> m_blocks;
};

} // namespace

// Hand and DeclareStream must change together, row for row, or the benchmark's check of counts and
// values fails before anything is timed.
const Workload& Heterogeneous() {
    return Shared<Hand>("(b) heterogeneous: 154 groups, stream-like", kStreamVariables,
                        DeclareStream);
}

} // namespace bench
