// The local property procedures: values of a local data set, named by its identifier, at the
// model's temperature, pressure and composition.
#include "local_models.h"

#include "props/routine_support/dispatch.h"
#include "props/routine_support/failure.h"

namespace rkpropmod {
namespace {

using routine::kInteger;
using routine::kScalar;
using routine::kVector;

// Where a procedure's inputs are (-1: it has no such input). Without a temperature or pressure
// input the fit point's stands in; without a liquid number, liquid 1.
struct Positions {
    // Indexes count from 0 in the order of the input list passed beside them, so the two must
    // change together. The identifier has no fallback: every procedure has to set id.
    int t = -1, p = -1, x = -1, id = -1, liquid = -1;
};

// d refers to the looked-up data set without copying it, so an Inputs is built and used up within
// one call.
struct Inputs {
    const DataSet& d;
    int liquid;
    double t, p;
    std::vector<double> x;
};

// The data set is looked up first because its t0 and p0 fill in for missing inputs. For
// kLiquidEntropy, with T, X and the identifier only, the result has liquid 1 and p = d.p0; a
// procedure without a composition gets an empty x.
Inputs read(const routine::Call& c, const Positions& at) {
    const DataSet& d = data_set(c.real(at.id));
    return {d, at.liquid < 0 ? 1 : c.integer(at.liquid), at.t < 0 ? d.t0 : c.real(at.t),
            at.p < 0 ? d.p0 : c.real(at.p), at.x < 0 ? std::vector<double>{} : c.reals(at.x)};
}

// Derivatives go only to inputs the procedure has, so a value computed at the fit point's pressure
// reports none by P. The identifier and the liquid number never get one. An empty dx writes
// nothing for the composition.
void write(routine::Call& c, const Positions& at, std::size_t k, const Local& v) {
    c.set(0, k, v.value);
    if (at.t >= 0) c.derivative(0, k, at.t, 0, v.dt);
    if (at.p >= 0) c.derivative(0, k, at.p, 0, v.dp);
    if (at.x >= 0)
        for (std::size_t j = 0; j < v.dx.size(); ++j) c.derivative(0, k, at.x, j, v.dx[j]);
}

using ScalarFn = Local (*)(const Inputs&);
using VectorFn = std::vector<Local> (*)(const Inputs&);

// The lambda keeps at and fn by value since it outlives this call. fn is a plain function pointer,
// so the lambdas passed in cannot capture anything.
routine::Routine local_scalar(std::vector<routine::Input> inputs, Positions at, ScalarFn fn) {
    return {{std::move(inputs), {0}},
            [at, fn](routine::Call& c) { write(c, at, 0, fn(read(c, at))); }};
}

routine::Routine local_vector(std::vector<routine::Input> inputs, Positions at, VectorFn fn) {
    return {{std::move(inputs), {1}}, [at, fn](routine::Call& c) {
                const std::vector<Local> v = fn(read(c, at));
                // The count depends on the data set, so it is checked against the model's output
                // array before the first value is written.
                c.expect_output_count(0, v.size());
                for (std::size_t k = 0; k < v.size(); ++k) write(c, at, k, v[k]);
            }};
}

// The K-values keep the order of the fits, one for each, and that order is also the order of the
// output elements.
std::vector<Local> k_values(const std::vector<LnFit>& fits, const Inputs& in, bool per_pressure) {
    std::vector<Local> k;
    for (const LnFit& f : fits) k.push_back(from_ln(f, in.d, in.t, in.p, per_pressure));
    return k;
}

const routine::Routine kVapourDensity =
    local_scalar({kScalar, kScalar, kScalar}, {.t = 0, .p = 1, .id = 2},
                 [](const Inputs& in) { return vapour_molar_density(in.d, in.t, in.p); });
// P is an input here although vapour_enthalpy takes no pressure; write still passes on dp, which
// is 0 unless the model sets it.
const routine::Routine kVapourEnthalpy =
    local_scalar({kScalar, kScalar, kVector, kScalar}, {.t = 0, .p = 1, .x = 2, .id = 3},
                 [](const Inputs& in) { return vapour_enthalpy(in.d, in.t, in.x); });
const routine::Routine kVapourEntropy =
    local_scalar({kScalar, kScalar, kVector, kScalar}, {.t = 0, .p = 1, .x = 2, .id = 3},
                 [](const Inputs& in) { return vapour_entropy(in.d, in.t, in.p, in.x); });
const routine::Routine kLiquidDensity =
    local_scalar({kScalar, kScalar, kInteger}, {.t = 0, .id = 1, .liquid = 2},
                 [](const Inputs& in) { return liquid_mass_density(in.d, in.liquid, in.t); });
const routine::Routine kLiquidEnthalpy =
    local_scalar({kScalar, kVector, kScalar, kInteger}, {.t = 0, .x = 1, .id = 2, .liquid = 3},
                 [](const Inputs& in) { return liquid_enthalpy(in.d, in.liquid, in.t, in.x); });
// There is no liquid number among the inputs, so this is always the entropy of liquid 1, unlike
// the density and enthalpy above.
const routine::Routine kLiquidEntropy =
    local_scalar({kScalar, kVector, kScalar}, {.t = 0, .x = 1, .id = 2},
                 [](const Inputs& in) { return liquid_entropy(in.d, in.liquid, in.t, in.x); });
// T and the identifier -> a free-water value.
routine::Routine free_water(ScalarFn fn) {
    return local_scalar({kScalar, kScalar}, {.t = 0, .id = 1}, fn);
}

const routine::Routine kWaterDensity =
    free_water([](const Inputs& in) { return free_water_mass_density(in.d, in.t); });
const routine::Routine kWaterEnthalpy =
    free_water([](const Inputs& in) { return free_water_enthalpy(in.d, in.t); });
const routine::Routine kWaterEntropy =
    free_water([](const Inputs& in) { return free_water_entropy(in.d, in.t); });
const routine::Routine kMolecularWeight =
    local_scalar({kVector, kScalar}, {.x = 0, .id = 1},
                 [](const Inputs& in) { return molecular_weight(in.d, in.x); });
// The liquid number picks whose fits are used; these K-values are against the vapour, hence the
// division by P.
const routine::Routine kKValues = local_vector(
    {kScalar, kScalar, kScalar, kInteger}, {.t = 0, .p = 1, .id = 2, .liquid = 3},
    [](const Inputs& in) { return k_values(liquid_part(in.d, in.liquid).k, in, true); });
const routine::Routine kLiquidLiquidKValues =
    local_vector({kScalar, kScalar}, {.t = 0, .id = 1}, [](const Inputs& in) {
        // An empty list would otherwise give zero K-values and leave only the output count check
        // to notice it.
        if (in.d.liquid_liquid.empty())
            throw routine::Failure("the local data set has no second liquid");
        return k_values(in.d.liquid_liquid, in, false);
    });
const routine::Routine kLiquidWaterKValue = free_water([](const Inputs& in) {
    // The fit is optional and is dereferenced below, which is undefined when it is empty.
    if (!in.d.liquid_water)
        throw routine::Failure("the local data set has no liquid and free water");
    return from_ln(*in.d.liquid_water, in.d, in.t, in.p, false);
});
// Needs no check of its own, as free_water_part fails when the part is missing. P is an input
// because the value is divided by it.
const routine::Routine kFreeWaterKValue =
    local_scalar({kScalar, kScalar, kScalar}, {.t = 0, .p = 1, .id = 2}, [](const Inputs& in) {
        return from_ln(free_water_part(in.d).k, in.d, in.t, in.p, true);
    });

} // namespace
} // namespace rkpropmod

// Each name has a routine object of its own, so changing one object above affects one name, while
// a change to read or write reaches them all.
RK_DEFINE_ROUTINE(TX55IF_gppvmx, rkpropmod::kVapourDensity);
RK_DEFINE_ROUTINE(TX55IF_gppvex, rkpropmod::kVapourEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gppvsx, rkpropmod::kVapourEntropy);
RK_DEFINE_ROUTINE(TX55IF_gppldx, rkpropmod::kLiquidDensity);
RK_DEFINE_ROUTINE(TX55IF_gpplex, rkpropmod::kLiquidEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gpplsx, rkpropmod::kLiquidEntropy);
RK_DEFINE_ROUTINE(TX55IF_gppwdx, rkpropmod::kWaterDensity);
RK_DEFINE_ROUTINE(TX55IF_gppwex, rkpropmod::kWaterEnthalpy);
RK_DEFINE_ROUTINE(TX55IF_gppwsx, rkpropmod::kWaterEntropy);
RK_DEFINE_ROUTINE(TX55IF_roz0kx, rkpropmod::kKValues);
RK_DEFINE_ROUTINE(TX55IF_gppkll, rkpropmod::kLiquidLiquidKValues);
RK_DEFINE_ROUTINE(TX55IF_gppklw, rkpropmod::kLiquidWaterKValue);
RK_DEFINE_ROUTINE(TX55IF_roz0wx, rkpropmod::kMolecularWeight);
RK_DEFINE_ROUTINE(TX55IF_roz0kw, rkpropmod::kFreeWaterKValue);
