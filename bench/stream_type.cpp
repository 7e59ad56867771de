/*
 * Declares the benchmark's equations block by block, each block repeating the same rows over its
 * own component count. Operands are found through Operand, which maps block, role and component to
 * a variable of the model's pool.
 */
#include "stream_type.h"

#include "bench_model.h"

#include <vector>

using namespace tolvane;

namespace bench {

void DeclareStream(void* self, Model& m) {
    // `self` must point to a BenchModel; the cast checks nothing.
    auto& t = *static_cast<BenchModel*>(self);
    for (int b = 0; b < static_cast<int>(kComponents.size()); ++b) {
        std::vector<int> elements;
        // Components count from 1, leaving 0 for roles with one variable per block.
        for (int k = 1; k <= kComponents[b]; ++k) elements.push_back(k);
        const TXValue c = TXValue::IntegerSet(elements);
        const auto v = [&](Role r, int k = 0) -> RK_REALVARIABLE& {
            // For example block 1, kX, component 2 gives 389 + 0 + 14 = 403.
            return t.Variable(Operand(b, r, k));
        };
        m.eq(sum(c, [&](int k) { return v(kFeed, k) * v(kX, k); }), v(kFlow) * v(kZ));
        m.eq(sum(
                 c, [&](int k) -> auto& { return v(kX, k); }),
             1.0);
        m.eq(v(kEnthalpy), sum(c, [&](int k) { return v(kX, k) * (v(kA, k) + v(kB, k) * v(kT)); }));
        m.add(If(v(kX1) > v(kX2),
                 Eq(v(kY), sum(c, [&](int k) { return v(kX, k) * v(kWeight, k); }) / v(kFlow)),
                 Eq(v(kY), 0.0)));
        m.eq(v(kPressure), v(kCoefficient) * pow(v(kT), 1.5));
        m.eq(v(kSpread), fmax2(v(kX1), v(kX2)) - fmin2(v(kX3), v(kX4)));
        // One row per component: 6 in the first block.
        m.each(c, [&](int k) { m.eq(v(kComponentFlow, k), v(kFlow) * v(kX, k)); });
        m.eq(v(kW), v(kWIn));
        m.eq(v(kDuty), v(kU) * v(kArea) * (v(kT1) - v(kT2)));
        m.add(If(v(kX3) > v(kX4), Eq(v(kExcess), v(kX3) - v(kX4)), Eq0(v(kExcess))));
        m.eq(v(kEntropy), sum(c, [&](int k) { return v(kX, k) * log(v(kX, k)); }));
    }
}

} // namespace bench
