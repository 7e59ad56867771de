#pragma once
// A benchmark workload: one model type evaluated by the engine and by hand-written code with its
// operands resolved once, both writing the same residuals and Jacobian values.
#include "bench_model.h"

#include <functional>

namespace bench {

struct Workload {
    const char* name;
    int rows = 0;
    int entries = 0;
    std::function<int(double*)> engineResiduals, handResiduals;
    std::function<int(double*)> engineJacobian, handJacobian;
};

// The workload of a model type and its hand-written code (a class with Residuals and Jacobian,
// built on the model), set up once: the model's equations declared and its pattern submitted.
template <class Hand>
const Workload& Shared(const char* name, int variables,
                       tolvane::EquationLevel::Declaration declare) {
    static BenchModel model(variables, declare);
    static const Hand hand(model);
    static const Workload w{
        .name = name,
        .rows = model.Prepare(),
        .entries = model.m_nNonZeros,
        .engineResiduals = [](double* r) { return model.Residuals(r, 0, 0); },
        .handResiduals = [](double* r) { return hand.Residuals(r); },
        .engineJacobian = [](double* d) { return model.Jacobian(d, 0, 0); },
        .handJacobian = [](double* d) { return hand.Jacobian(d); },
    };
    return w;
}

// Six row shapes, 600 rows of each in one loop apiece: every row runs batched.
const Workload& Batched();
// Shaped like a large stream model: about 150 groups of mostly distinct shapes.
const Workload& Heterogeneous();

} // namespace bench
