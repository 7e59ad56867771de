// Every routine that returns derivatives, against central differences of its own values.
#include "wyl/routine_harness.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// One state to test at: t is in degrees Celsius, and x and x2 each hold one fraction per name and
// sum to 1. Of the layouts built here, only TwoCompositions reads x2.
struct Mixture {
    std::vector<std::string> names;
    double t, p;
    std::vector<double> x, x2;
};

const Mixture kMixtures[] = {
    {{"WATER", "N-HEXANE", "ETHANOL"}, 60.0, 2.0, {0.5, 0.3, 0.2}, {0.1, 0.8, 0.1}},
    {{"METHANE", "PROPANE", "N-PENTANE", "BENZENE"},
     -20.0,
     30.0,
     {0.1, 0.3, 0.4, 0.2},
     {0.4, 0.3, 0.2, 0.1}},
    {{"WATER", "TOLUENE", "NITROGEN"}, 150.0, 10.0, {0.7, 0.25, 0.05}, {0.02, 0.95, 0.03}},
};

enum class Form { PhaseScalar, PhaseVector, TwoCompositions, FreeWater };

struct Case {
    const char* routine;
    Form form;
};

// Pairs each routine with the argument layout that block_for packs for it; a routine under the
// wrong form would be handed the wrong inputs or output lengths.
const Case kCases[] = {
    {"TX55IF_gpidvhx", Form::PhaseScalar},     {"TX55IF_gpidlhx", Form::PhaseScalar},
    {"TX55IF_gpidvsx", Form::PhaseScalar},     {"TX55IF_gpidlsx", Form::PhaseScalar},
    {"TX55IF_gpidvgx", Form::PhaseScalar},     {"TX55IF_gpidlgx", Form::PhaseScalar},
    {"TX55IF_gpidvcp", Form::PhaseScalar},     {"TX55IF_gpidlcp", Form::PhaseScalar},
    {"TX55IF_gpidvcv", Form::PhaseScalar},     {"TX55IF_gpidlcv", Form::PhaseScalar},
    {"TX55IF_gpidvmx", Form::PhaseScalar},     {"TX55IF_gpidlmx", Form::PhaseScalar},
    {"TX55IF_gpidvdx", Form::PhaseScalar},     {"TX55IF_gpidldx", Form::PhaseScalar},
    {"TX55IF_gpidvfu", Form::PhaseVector},     {"TX55IF_gpidlfu", Form::PhaseVector},
    {"TX55IF_gpid0kx", Form::TwoCompositions}, {"TX55IF_gpidkll", Form::TwoCompositions},
    {"TX55IF_gpidlhw", Form::FreeWater},       {"TX55IF_gpidlsw", Form::FreeWater},
    {"TX55IF_gpidlmw", Form::FreeWater},       {"TX55IF_gpidlvx", Form::PhaseScalar},
    {"TX55IF_gpidvvx", Form::PhaseScalar},     {"TX55IF_gpidlkx", Form::PhaseScalar},
    {"TX55IF_gpidvkx", Form::PhaseScalar},     {"TX55IF_gpidltx", Form::PhaseScalar},
    {"TX55IF_gpidldc", Form::PhaseVector},     {"TX55IF_gpidvdc", Form::PhaseVector},
};

// Packs inputs in the order the routines take them, T and P first, then the outputs. For the
// four-component mixture, PhaseVector gives 2 + 4 = 6 inputs and 4 outputs.
Block block_for(Form form, const Mixture& m) {
    Block b;
    b.real(m.t).real(m.p);
    switch (form) {
    case Form::PhaseScalar:
        b.reals(m.x).out();
        break;
    case Form::PhaseVector:
        b.reals(m.x).outs(m.x.size());
        break;
    case Form::TwoCompositions:
        b.reals(m.x).reals(m.x2).outs(m.x.size());
        break;
    case Form::FreeWater:
        // No composition is packed, so these routines also run on the mixture that has no WATER.
        b.out();
        break;
    }
    return b;
}

TEST(Derivatives, EveryDerivativeRoutineMatchesCentralDifferences) {
    const Library wyl("wyl");
    for (const Case& c : kCases) {
        const RK_Routine14 routine = wyl.routine(c.routine);
        for (const Mixture& m : kMixtures) {
            // The block carries no component names, so this list has to stay alive until the
            // comparison below is done.
            const ActiveComponents list(m.names);
            Block b = block_for(c.form, m);
            routine_test::expect_derivatives_match(
                b, routine, {}, std::string(c.routine) + " at " + std::to_string(m.t) + " C");
        }
    }
}

// A derivative call into a matrix too small for it writes nothing there and still succeeds.
TEST(Derivatives, AMatrixTooSmallIsLeftAlone) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL"});
    // Holds T, P, two fractions and then the output slot. The matrix gets 3 elements, filled with
    // -7 so that a write to it would show.
    std::vector<double> block{80.0, 1.0, 0.5, 0.5, 0.0}, small(3, -7.0);
    // Offsets count from 1: T, P and the composition start at 1, 2 and 3, and the output sits at
    // 5, which is block[4].
    int in_dims[] = {2, 0}, out_dims[] = {0}, in_off[] = {1, 2, 3}, out_off[] = {5};
    // One output against four input values needs 1 x 4 = 4 derivatives, one more than the n_reals
    // of 3 announced here.
    int ifail = 1, mode = 0, n_reals = 3, n_out = 1, n_in = 4, type = RK_CALL_DERIVATIVES;
    double workspace[RK_ROUTINE_WORKSPACE] = {};
    wyl.routine("TX55IF_gpidlhx")(block.data(), in_dims, block.data(), out_dims, in_off, out_off,
                                  &ifail, &mode, small.data(), &n_reals, workspace, &n_out, &n_in,
                                  &type);
    EXPECT_EQ(ifail, RK_IFAIL_SUCCESS);
    EXPECT_EQ(small, std::vector<double>(3, -7.0));
    // The slot started at 0, so a negative enthalpy shows that the value was still computed.
    EXPECT_LT(block[4], 0.0);
}

} // namespace
