// Segment molecular weights, the polymer form of the vaporisation relation, the polymer reaction
// routines and the start of the unsymmetric activity convention.
#include "wyl/routine_harness.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// The order matters: output index 2 in the tests below is N-HEPTANE.
const std::vector<std::string> kReactingList{"WATER", "ETHANOL", "N-HEPTANE"};

// The segments the list names, in its order, by their formula weights; a segment the package
// does not know, or an output that does not match the list, fails the call.
TEST(PolymerRoutines, SegmentWeightsFollowTheListsSegments) {
    const Library wyl("wyl");
    {
        // Each case has its own scope, so its list stops being current before the next one starts.
        const ActiveComponents list({"STYRENE", "PS"}, {{"Segments", {"BD", "sty"}}});
        Block two;
        two.outs(2);
        const Block::Result r = two.call(wyl.routine("TX55IF_gpizsp"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        // The weights come in the order of the Segments option: BD is 48.044 + 6.048 = 54.092,
        // then the lower-case sty is 96.088 + 8.064 = 104.152.
        EXPECT_DOUBLE_EQ(r.outputs[0], 4 * 12.011 + 6 * 1.008);
        EXPECT_DOUBLE_EQ(r.outputs[1], 8 * 12.011 + 8 * 1.008);
        Block one;
        // One output for a list with two segments is a mismatch, and the call must fail.
        one.outs(1);
        EXPECT_NE(one.call(wyl.routine("TX55IF_gpizsp")).ifail, RK_IFAIL_SUCCESS);
    }
    {
        const ActiveComponents list(kReactingList);
        Block none;
        // Without a Segments option a zero-length output matches, so this call must succeed;
        // outs(0) adds no slot but still passes a dimension of 0.
        none.outs(0);
        EXPECT_EQ(none.call(wyl.routine("TX55IF_gpizsp")).ifail, RK_IFAIL_SUCCESS);
    }
    {
        const ActiveComponents list({"PS"}, {{"Segments", {"STY", "SEG-X"}}});
        Block two;
        two.outs(2);
        EXPECT_NE(two.call(wyl.routine("TX55IF_gpizsp")).ifail, RK_IFAIL_SUCCESS);
        // The message has to name the unknown segment, not just report a failure.
        EXPECT_NE(wyl.last_failure().find("SEG-X"), std::string::npos) << wyl.last_failure();
    }
}

// Monomer, polymer and catalyst are known by their formula weights; properties that need more
// data give no finite value for them.
TEST(PolymerRoutines, PolymerSpeciesHaveTheirFormulaWeights) {
    const Library wyl("wyl");
    const ActiveComponents list({"STYRENE", "PS", "TICL4", "WATER"});
    Block weights;
    weights.outs(4);
    const Block::Result r = weights.call(wyl.routine("TX55IF_gpizw0"));
    ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    EXPECT_DOUBLE_EQ(r.outputs[0], 104.152);
    // The polymer carries the weight of one styrene unit, the same 104.152 as the monomer above
    // it.
    EXPECT_DOUBLE_EQ(r.outputs[1], 104.152);
    EXPECT_DOUBLE_EQ(r.outputs[2], 47.867 + 4 * 35.453);
    EXPECT_DOUBLE_EQ(r.outputs[3], 18.015);
}

TEST(PolymerRoutines, VaporisationRelationIsTheOrdinaryOne) {
    // The two forms live in different libraries, so both are open at once and each reports its own
    // last failure.
    const Library wyl("wyl"), rkpropmod("RKPropMod");
    const ActiveComponents list(kReactingList);
    const std::vector<double> y{0.5, 0.3, 0.2}, x{0.2, 0.3, 0.5}, eff{1.0, 0.9, 0.8};
    for (const double lock : {0.0, 0.2}) {
        Block ordinary;
        ordinary.reals(y).reals(x).reals(eff).real(lock).real(70.0).real(1.2);
        ordinary.text("Vapor-Liquid").outs(3);
        const Block::Result expected = ordinary.call(rkpropmod.routine("TX55IF_spykxD"));
        ASSERT_EQ(expected.ifail, RK_IFAIL_SUCCESS) << rkpropmod.last_failure();
        Block polymer;
        polymer.reals(y).reals(x).reals(eff).real(lock).real(70.0).real(1.2);
        // The polymer attributes go after the scalars shared with the ordinary form and before the
        // phase text.
        polymer.real(0.5).reals({1.0, 2.0}).real(3.0).text("Vapor-Liquid").outs(3);
        const Block::Result r = polymer.call(wyl.routine("TX55IF_spykxp"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(r.outputs[i], expected.outputs[i], 1e-12) << lock;
    }
    Block chainless;
    chainless.reals(y).reals(x).reals(eff).real(0.0).real(70.0).real(1.2);
    // Same block, but with 0.0 where 0.5 stood as the first attribute: the routine must refuse it.
    chainless.real(0.0).reals({1.0}).real(3.0).text("Vapor-Liquid").outs(3);
    EXPECT_NE(chainless.call(wyl.routine("TX55IF_spykxp")).ifail, RK_IFAIL_SUCCESS);
}

// T, P, Z, then the further arrays of each routine, then the names.
struct Reaction {
    const char* routine;
    // Each array also gets an output of the same shape, so one entry describes both sides of the
    // call.
    std::vector<std::vector<int>> arrays; // extents of the array inputs after Z
};

const Reaction kReactions[] = {
    {"TX55IF_gpiprxn", {{2}, {2, 3}}},
    {"TX55IF_gpiprio", {{2, 2}, {2, 3, 2}, {3, 1}}},
    {"TX55IF_gpiprzn", {{2, 2}, {1, 2, 2}, {4}, {2, 3}}},
};

// Number of elements in an array of these extents; the product starts at 1, so no extents at all
// would count as one element.
std::size_t size(const std::vector<int>& extents) {
    std::size_t n = 1;
    for (const int e : extents) n *= static_cast<std::size_t>(e);
    return n;
}

// Calls one reaction routine with its arrays filled with `fill`. With misshape set, the last
// output array no longer matches its input, which the routine must notice.
Block::Result react(const Library& wyl, const Reaction& r, bool misshape, double fill = 1.0) {
    Block b;
    b.real(60.0).real(1.0).reals({0.2, 0.3, 0.5});
    for (const auto& e : r.arrays) b.array(e, std::vector<double>(size(e), fill));
    b.texts({"WATER", "ETHANOL"});
    b.outs(3);
    for (std::size_t k = 0; k < r.arrays.size(); ++k) {
        std::vector<int> e = r.arrays[k];
        // Grows just the last extent of the last array, for example {2, 3} to {2, 4}. The block
        // reserves slots for the larger shape.
        if (misshape && k + 1 == r.arrays.size()) ++e.back();
        // The preset 7 shows that the routine wrote its zeros, since an untouched slot would still
        // read 7.
        b.array_out(e, 7.0);
    }
    return b.call(wyl.routine(r.routine));
}

TEST(PolymerRoutines, ReactionsHaveZeroRatesShapedAsTheirInputs) {
    const Library wyl("wyl");
    const ActiveComponents list(kReactingList);
    for (const Reaction& r : kReactions) {
        const Block::Result ok = react(wyl, r, false);
        ASSERT_EQ(ok.ifail, RK_IFAIL_SUCCESS) << r.routine << ": " << wyl.last_failure();
        std::size_t n = 3;
        // Three rates for the components plus the elements of each array: for TX55IF_gpiprxn 3 + 2
        // + 6 = 11 outputs.
        for (const auto& e : r.arrays) n += size(e);
        EXPECT_EQ(ok.outputs, std::vector<double>(n, 0.0)) << r.routine;
        EXPECT_NE(react(wyl, r, true).ifail, RK_IFAIL_SUCCESS) << r.routine;
        // A NaN in the arrays must fail the call, even though the rates are zero for ordinary
        // input.
        EXPECT_NE(react(wyl, r, false, std::nan("")).ifail, RK_IFAIL_SUCCESS) << r.routine;
    }
}

TEST(PolymerRoutines, UnsymmetricStartWritesBackGammaAtInfiniteDilution) {
    const Library wyl("wyl");
    const ActiveComponents list(kReactingList);
    Block init;
    // Input values are counted through the block: 0 to 2 are the composition, 3 the temperature, 4
    // the pressure, 5 and 6 the two values the routine may overwrite.
    init.reals({0.8, 0.4, 0.8}).real(50.0).real(1.0).reals({0.0, 0.0});
    init.texts({"N-HEPTANE", ""}).out();
    const Block::Result r = init.call(wyl.routine("TX55IF_gpiluaxini"));
    ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    // The amounts add up to 2.0, so they normalise to 0.4, 0.2 and 0.4; without the solute
    // N-HEPTANE, 0.4 + 0.2 = 0.6 remains.
    EXPECT_NEAR(r.outputs[0], 0.6, 1e-12);
    const std::vector<double> normalised{0.4, 0.2, 0.4};
    // Inputs and outputs share one buffer in the block, so input_value shows after the call what
    // the routine wrote back into its inputs.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(init.input_value(i), normalised[i], 1e-12);
    Block dilute;
    // The same 2 to 1 water and ethanol mixture with no heptane gives the reference: its activity
    // coefficient at infinite dilution.
    dilute.real(50.0).real(1.0).reals({0.8, 0.4, 0.0}).outs(3);
    const Block::Result g = dilute.call(wyl.routine("TX55IF_gpilax"));
    ASSERT_EQ(g.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    // Comparing the ratio with 1 makes the tolerance relative, whatever the size of the
    // coefficient.
    EXPECT_NEAR(init.input_value(5) / g.outputs[2], 1.0, 1e-10);
    EXPECT_EQ(init.input_value(6), 0.0);

    Block unknown;
    // A solute that is not in the component list must be refused.
    unknown.reals({0.8, 0.4, 0.8}).real(50.0).real(1.0).reals({0.0});
    unknown.texts({"ARGON"}).out();
    EXPECT_NE(unknown.call(wyl.routine("TX55IF_gpiluaxini")).ifail, RK_IFAIL_SUCCESS);
    Block all_solute;
    // With the whole composition in the solute no solvent is left to be dilute in, so the call
    // must fail.
    all_solute.reals({0.0, 0.0, 1.0}).real(50.0).real(1.0).reals({0.0});
    all_solute.texts({"N-HEPTANE"}).out();
    EXPECT_NE(all_solute.call(wyl.routine("TX55IF_gpiluaxini")).ifail, RK_IFAIL_SUCCESS);
}

} // namespace
