// The vapour-liquid equilibrium relations, one residual per component, zero when the component
// satisfies the relation:
//   vaporisation efficiency   y - EFF (1 + LOCK) K x
//   Murphree efficiency       y - YIN - EFF ((1 + LOCK) K x - YIN)
// The rigorous forms take K from the property package at (T, P, x) over the active components;
// the local forms take it from a local data set for one named component; the free-water forms
// are the rigorous ones for the organic liquid, without a lock value.
#include "local_models.h"

#include "props/phase_properties.h"
#include "props/routine_support/dispatch.h"
#include "props/routine_support/failure.h"

namespace rkpropmod {
namespace {

using routine::kInteger;
using routine::kScalar;
using routine::kText;
using routine::kVector;

struct Terms {
    double y, x, eff, lock, yin, k;
};

// The residual and its partial derivatives by y, x (at fixed K), EFF, LOCK, YIN and K.
struct Residual {
    double value, dy, dx, deff, dlock, dyin, dk;
};

Residual residual(const Terms& a, bool murphree) {
    const double m = 1.0 + a.lock;
    if (murphree)
        return {a.y - a.yin - a.eff * (m * a.k * a.x - a.yin),
                1.0,
                -a.eff * m * a.k,
                -(m * a.k * a.x - a.yin),
                -a.eff * a.k * a.x,
                a.eff - 1.0,
                -a.eff * m * a.x};
    return {a.y - a.eff * m * a.k * a.x, 1.0, -a.eff * m * a.k, -m * a.k * a.x,
            -a.eff * a.k * a.x,          0.0, -a.eff * m * a.x};
}

// Input positions of a relation (-1: it has no such input).
struct Positions {
    int y, x, eff, lock, yin, t, p;
};

double value_or(const routine::Call& c, int a, std::size_t k, double otherwise) {
    return a < 0 ? otherwise : c.real(a, k);
}

// Y, X and EFF over the active components, then the lock value, YIN, T and P as `at` places them.
routine::Routine rigorous(std::vector<routine::Input> inputs, Positions at, bool murphree) {
    return {{std::move(inputs), {1}}, [at, murphree](routine::Call& c) {
                const props::ComponentSet set = c.components();
                const double t = c.real(at.t), p = c.real(at.p);
                const std::vector<double> x = c.composition(at.x, set);
                c.composition(at.y, set);
                c.composition(at.eff, set);
                if (at.yin >= 0) c.composition(at.yin, set);
                if (const std::string e = props::state_error(set, t, p, x); !e.empty())
                    throw routine::Failure(e);
                const props::VectorProperty k =
                    props::exponential(props::ln_k_values(set, t, p, x));
                const std::size_t n = set.size();
                c.expect_output_count(0, n);
                for (std::size_t i = 0; i < n; ++i) {
                    const Residual r = residual({c.real(at.y, i), x[i], c.real(at.eff, i),
                                                 value_or(c, at.lock, 0, 0.0),
                                                 value_or(c, at.yin, i, 0.0), k.value[i]},
                                                murphree);
                    c.set(0, i, r.value);
                    c.derivative(0, i, at.y, i, r.dy);
                    c.derivative(0, i, at.eff, i, r.deff);
                    if (at.lock >= 0) c.derivative(0, i, at.lock, 0, r.dlock);
                    if (at.yin >= 0) c.derivative(0, i, at.yin, i, r.dyin);
                    c.derivative(0, i, at.t, 0, r.dk * k.dt[i]);
                    c.derivative(0, i, at.p, 0, r.dk * k.dp[i]);
                    for (std::size_t j = 0; j < n; ++j)
                        c.derivative(0, i, at.x, j, r.dk * k.dx[i * n + j] + (i == j ? r.dx : 0.0));
                }
            }};
}

// y, x, eff, lock [, yin], T, P, the component's name, the data-set identifier and the liquid
// number, all scalars.
routine::Routine local(bool murphree) {
    const int shift = murphree ? 1 : 0;
    const Positions at{0, 1, 2, 3, murphree ? 4 : -1, 4 + shift, 5 + shift};
    const int name = 6 + shift, id = 7 + shift, liquid = 8 + shift;
    std::vector<routine::Input> inputs{kScalar, kScalar, kScalar, kScalar};
    if (murphree) inputs.push_back(kScalar);
    inputs.insert(inputs.end(), {kScalar, kScalar, kText, kScalar, kInteger});
    return {{inputs, {0}}, [at, murphree, name, id, liquid](routine::Call& c) {
                const DataSet& d = data_set(c.real(id));
                const std::size_t i = component(d, c.text(name));
                const LiquidFit& l = liquid_part(d, c.integer(liquid));
                const Local k = from_ln(l.k[i], d, c.real(at.t), c.real(at.p), true);
                const Residual r = residual({c.real(at.y), c.real(at.x), c.real(at.eff),
                                             c.real(at.lock), value_or(c, at.yin, 0, 0.0), k.value},
                                            murphree);
                c.set(0, 0, r.value);
                c.derivative(0, 0, at.y, 0, r.dy);
                c.derivative(0, 0, at.x, 0, r.dx);
                c.derivative(0, 0, at.eff, 0, r.deff);
                c.derivative(0, 0, at.lock, 0, r.dlock);
                if (murphree) c.derivative(0, 0, at.yin, 0, r.dyin);
                c.derivative(0, 0, at.t, 0, r.dk * k.dt);
                c.derivative(0, 0, at.p, 0, r.dk * k.dp);
            }};
}

const routine::Routine kVaporisation = rigorous(
    {kVector, kVector, kVector, kScalar, kScalar, kScalar, kText}, {0, 1, 2, 3, -1, 4, 5}, false);
const routine::Routine kMurphree =
    rigorous({kVector, kVector, kVector, kScalar, kVector, kScalar, kScalar, kText},
             {0, 1, 2, 3, 4, 5, 6}, true);
const routine::Routine kLocalVaporisation = local(false);
const routine::Routine kLocalMurphree = local(true);
const routine::Routine kFreeWaterVaporisation =
    rigorous({kVector, kVector, kVector, kScalar, kScalar}, {0, 1, 2, -1, -1, 3, 4}, false);
const routine::Routine kFreeWaterMurphree =
    rigorous({kVector, kVector, kVector, kVector, kScalar, kScalar}, {0, 1, 2, -1, 3, 4, 5}, true);

} // namespace
} // namespace rkpropmod

RK_DEFINE_ROUTINE(TX55IF_spykxD, rkpropmod::kVaporisation);
RK_DEFINE_ROUTINE(TX55IF_spykx_murphreeD, rkpropmod::kMurphree);
RK_DEFINE_ROUTINE(TX55IF_spykxl, rkpropmod::kLocalVaporisation);
RK_DEFINE_ROUTINE(TX55IF_spykx_murphreel, rkpropmod::kLocalMurphree);
RK_DEFINE_ROUTINE(TX55IF_spykxw, rkpropmod::kFreeWaterVaporisation);
RK_DEFINE_ROUTINE(TX55IF_spykx_murphreew, rkpropmod::kFreeWaterMurphree);
