// Polymer reactions. Each routine takes T, P and the mole fractions over the active components,
// further arrays and the names of the reacting species, and returns one result per array input,
// of that input's shape. The package has no polymer species and no reaction among its
// components, so every rate (and its every moment) is zero; the call is still checked: a valid
// state, finite inputs and results shaped as the inputs.
#include "phase_adapters.h"

#include "props/routine_support/failure.h"

#include <cmath>

namespace wyl {
namespace {

using routine::kCube;
using routine::kMatrix;

// T, P, Z and further arrays of the given ranks, then the species' names -> zero results shaped
// as Z and the further arrays.
routine::Routine zero_rates(const std::vector<routine::Input>& arrays) {
    std::vector<routine::Input> inputs{kScalar, kScalar, kVector};
    inputs.insert(inputs.end(), arrays.begin(), arrays.end());
    inputs.push_back(kTexts);
    std::vector<int> outputs;
    for (std::size_t a = 2; a + 1 < inputs.size(); ++a) outputs.push_back(inputs[a].rank);
    return {{inputs, outputs}, [outputs](routine::Call& c) {
                const props::ComponentSet set = c.components();
                check_state(set, c.real(0), c.real(1), c.composition(2, set));
                for (int o = 0; o < static_cast<int>(outputs.size()); ++o) {
                    const int a = o + 2;
                    for (int d = 0; d < outputs[o]; ++d)
                        if (c.output_extent(o, d) != c.extent(a, d))
                            throw routine::Failure("result " + std::to_string(o + 1) +
                                                   " is not shaped as its array input");
                    for (const double v : c.reals(a))
                        if (!std::isfinite(v))
                            throw routine::Failure("array input " + std::to_string(o + 1) +
                                                   " holds a value that is not a number");
                    c.set(o, std::vector<double>(c.output_count(o), 0.0));
                }
            }};
}

const routine::Routine kThreeResultReaction = zero_rates({kVector, kMatrix});
const routine::Routine kFourResultReaction = zero_rates({kMatrix, kCube, kMatrix});
const routine::Routine kFiveResultReaction = zero_rates({kMatrix, kCube, kVector, kMatrix});

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpiprxn, wyl::kThreeResultReaction);
RK_DEFINE_ROUTINE(TX55IF_gpiprio, wyl::kFourResultReaction);
RK_DEFINE_ROUTINE(TX55IF_gpiprzn, wyl::kFiveResultReaction);
