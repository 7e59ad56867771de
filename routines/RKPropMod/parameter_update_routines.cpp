// The parameter updates: each fits a local data set to the rigorous properties at the model's
// state and returns its identifier (and, for two liquids, the liquids' lock values).
#include "local_data_set.h"

#include "props/routine_support/dispatch.h"
#include "props/routine_support/failure.h"
#include "props/routine_support/options.h"

#include <algorithm>

namespace rkpropmod {
namespace {

// What an input of an update is. The phase properties a model passes besides its state (phase
// fractions, K-values, enthalpies, densities, molecular weights) come from the local procedures
// of the data set being fitted; the fit takes the rigorous ones at the state instead.
enum class Arg { T, P, X1, X2, Y, Value, Values, Damping, Method, Keys };

routine::Input shape_of(Arg a) {
    switch (a) {
    case Arg::X1:
    case Arg::X2:
    case Arg::Y:
    case Arg::Values:
        return routine::kVector;
    case Arg::Damping:
        return routine::kInteger;
    case Arg::Method:
        return routine::kText;
    case Arg::Keys:
        return routine::kTexts;
    default:
        return routine::kScalar;
    }
}

int position(const std::vector<Arg>& inputs, Arg a) {
    const auto it = std::find(inputs.begin(), inputs.end(), a);
    return it == inputs.end() ? -1 : static_cast<int>(it - inputs.begin());
}

// Lock values hold a liquid onto the other's composition; the data set is fitted to both liquids
// as the model names them, so neither is held: both are 0.
routine::Routine update(std::vector<Arg> inputs, bool locks, bool free_water) {
    routine::Shape shape;
    for (const Arg a : inputs) shape.inputs.push_back(shape_of(a));
    shape.outputs.assign(locks ? 3 : 1, 0);
    return {shape, [inputs, locks, free_water](routine::Call& c) {
                const props::ComponentSet set = c.components();
                const auto at = [&](Arg a) { return position(inputs, a); };
                FitRequest r{c.real(at(Arg::T)), c.real(at(Arg::P)), std::nullopt, {}, free_water};
                if (at(Arg::Y) >= 0) r.y = c.composition(at(Arg::Y), set);
                for (const Arg x : {Arg::X1, Arg::X2})
                    if (at(x) >= 0) r.x.push_back(c.composition(at(x), set));
                for (std::size_t k = 0; k < inputs.size(); ++k)
                    if (inputs[k] == Arg::Values) c.composition(static_cast<int>(k), set);
                if (const int k = at(Arg::Damping);
                    k >= 0 && c.integer(k) != 0 && c.integer(k) != 1)
                    throw routine::Failure("damping switch " + std::to_string(c.integer(k)) +
                                           " is neither 0 nor 1");
                if (const int k = at(Arg::Method); k >= 0)
                    routine::liquid_identification(c.text(k), c.texts(at(Arg::Keys)), set);
                c.set(0, 0, store(c.workspace(), c.preset(0), fit(set, r)));
                if (locks) {
                    c.set(1, 0, 0.0);
                    c.set(2, 0, 0.0);
                }
            }};
}

using enum Arg;
// T, P, X, Y, LF, K, HL, HV, RHOML, RHOV, MWL, MWV, damping -> DSID.
const routine::Routine kTwoPhase = update(
    {T, P, X1, Y, Value, Values, Value, Value, Value, Value, Value, Value, Damping}, false, false);
// T, P, X1, Y, LF1, LF2, K1, K2W, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2, RHOV, MWL1, MWV.
const routine::Routine kFreeWaterFlash =
    update({T, P, X1, Y, Value, Value, Values, Value, Value, Value, Value, Value, Value, Value,
            Value, Value, Value, Value},
           false, true);
// T, P, X1, LF1, LF2, KLW, HL1, HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1.
const routine::Routine kLiquidWater = update(
    {T, P, X1, Value, Value, Value, Value, Value, Value, Value, Value, Value, Value}, false, true);
// T, P, X1, X2, Y, LF1, LF2, K1, K2, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2, RHOV, MWL1,
// MWL2, MWV, damping [, method, keys].
const std::vector<Arg> kThreePhase{T,      P,      X1,    X2,    Y,     Value, Value,
                                   Values, Values, Value, Value, Value, Value, Value,
                                   Value,  Value,  Value, Value, Value, Value, Damping};
const routine::Routine kThreePhaseFlash = update(kThreePhase, true, false);
const routine::Routine kThreePhaseFlashKeys = [] {
    std::vector<Arg> inputs = kThreePhase;
    inputs.insert(inputs.end(), {Method, Keys});
    return update(inputs, true, false);
}();
// T, P, X1, X2, LF1, LF2, K, HL1, HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1, MWL2 [, method, keys].
const std::vector<Arg> kLiquidLiquid{T,     P,     X1,    X2,    Value, Value, Values, Value,
                                     Value, Value, Value, Value, Value, Value, Value};
const routine::Routine kLiquidLiquidSplit = update(kLiquidLiquid, true, false);
const routine::Routine kLiquidLiquidSplitKeys = [] {
    std::vector<Arg> inputs = kLiquidLiquid;
    inputs.insert(inputs.end(), {Method, Keys});
    return update(inputs, true, false);
}();
// T, P and the phase's composition (none for free water) -> DSID.
const routine::Routine kVapour = update({T, P, Y}, false, false);
const routine::Routine kLiquid = update({T, P, X1}, false, false);
const routine::Routine kFreeWater = update({T, P}, false, true);

} // namespace
} // namespace rkpropmod

RK_DEFINE_ROUTINE(TX55IF_gpl2pf, rkpropmod::kTwoPhase);
RK_DEFINE_ROUTINE(TX55IF_gpl2pw, rkpropmod::kFreeWaterFlash);
RK_DEFINE_ROUTINE(TX55IF_gpllwe, rkpropmod::kLiquidWater);
RK_DEFINE_ROUTINE(TX55IF_gpl3pf, rkpropmod::kThreePhaseFlash);
RK_DEFINE_ROUTINE(TX55IF_gpl3pfkc, rkpropmod::kThreePhaseFlashKeys);
RK_DEFINE_ROUTINE(TX55IF_gpllle, rkpropmod::kLiquidLiquidSplit);
RK_DEFINE_ROUTINE(TX55IF_gplllekc, rkpropmod::kLiquidLiquidSplitKeys);
RK_DEFINE_ROUTINE(TX55IF_gplvpr, rkpropmod::kVapour);
RK_DEFINE_ROUTINE(TX55IF_gplvsp, rkpropmod::kVapour);
RK_DEFINE_ROUTINE(TX55IF_gpllpr, rkpropmod::kLiquid);
RK_DEFINE_ROUTINE(TX55IF_gpllsp, rkpropmod::kLiquid);
RK_DEFINE_ROUTINE(TX55IF_gplwpr, rkpropmod::kFreeWater);
RK_DEFINE_ROUTINE(TX55IF_gplwsp, rkpropmod::kFreeWater);
