// The polymer forms: with the polymer attributes inserted they give the ordinary forms' values,
// and they refuse attributes that describe no polymer.
#include "wyl/routine_harness.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// A row tells call() how to lay out one argument block for either routine of the pair. The two
// counts become output slots, and each row asks for at least one, which lets call() use an empty
// vector to mean failure.
struct Pair {
    const char *polymer, *ordinary;
    int outputs_scalar, outputs_vector; // scalar outputs first, then vectors over the components
    bool second_composition;            // a composition after the attributes (K-values)
    const char* option = nullptr;       // the ordinary form's rigour option
};

const Pair kPairs[] = {
    {"TX55IF_gpipenthv", "TX55IF_gpidvhx", 1, 0, false},
    {"TX55IF_gpipenth", "TX55IF_gpidlhx", 1, 0, false},
    {"TX55IF_gpipent", "TX55IF_gpidlsx", 1, 0, false},
    {"TX55IF_gpipcp", "TX55IF_gpidlcp", 1, 0, false},
    {"TX55IF_gpipdenv", "TX55IF_gpidvmx", 1, 0, false},
    {"TX55IF_gpipden", "TX55IF_gpidlmx", 1, 0, false},
    {"TX55IF_gpipvisc", "TX55IF_gpidlvx", 1, 0, false},
    {"TX55IF_GPIPLKX", "TX55IF_gpidlkx", 1, 0, false},
    {"TX55IF_gpipklw", "TX55IF_gpiklw", 1, 0, false},
    {"TX55IF_gpipfuv", "TX55IF_gpidvfu", 0, 1, false},
    {"TX55IF_gpipful", "TX55IF_gpidlfu", 0, 1, false},
    {"TX55IF_gpipkvl", "TX55IF_gpid0kx", 0, 1, true},
    {"TX55IF_gpipkll", "TX55IF_gpidkll", 0, 1, true},
    {"TX55IF_gpipkvw", "TX55IF_gpikvw", 2, 0, true},
};

const std::vector<double> kFirstX{0.3, 0.6, 0.1}, kSecondX{0.05, 0.05, 0.9};

// Builds the pair's block, runs the polymer or the ordinary routine and returns its outputs, or an
// empty vector when ifail reports a failure. zmom and segments are ignored unless polymer is true.
std::vector<double> call(const Library& wyl, const Pair& pair, bool polymer,
                         const std::vector<double>& segments, double zmom) {
    Block b;
    b.real(60.0).real(1.5).reals(kFirstX);
    // Arguments are found by position, so the three polymer attributes must sit between the first
    // composition and the optional second one.
    if (polymer) b.real(zmom).reals(segments).real(2.0);
    if (pair.second_composition) b.reals(kSecondX);
    for (int o = 0; o < pair.outputs_scalar; ++o) b.out();
    for (int o = 0; o < pair.outputs_vector; ++o) b.outs(kFirstX.size());
    const Block::Result r = b.call(wyl.routine(polymer ? pair.polymer : pair.ordinary));
    if (r.ifail != RK_IFAIL_SUCCESS) return {};
    return r.outputs;
}

TEST(PolymerForms, ReduceToTheOrdinaryForms) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL", "N-HEPTANE"});
    for (const Pair& pair : kPairs) {
        const std::vector<double> ordinary = call(wyl, pair, false, {}, 0.0);
        // An empty reference would equal a failed polymer call below, so the test stops here
        // first.
        ASSERT_FALSE(ordinary.empty()) << pair.ordinary << ": " << wyl.last_failure();
        // No segments, zero segments and two real ones must give the same doubles bit for bit, so
        // the comparison has no tolerance.
        for (const std::vector<double>& segments : {std::vector<double>{}, {0.0, 0.0}, {1.0, 3.0}})
            EXPECT_EQ(call(wyl, pair, true, segments, 0.5), ordinary) << pair.polymer;
        // A zero zmom beside segments, and on the next line a negative segment, must be refused;
        // both show as an empty result.
        EXPECT_TRUE(call(wyl, pair, true, {1.0, 3.0}, 0.0).empty()) << pair.polymer;
        EXPECT_TRUE(call(wyl, pair, true, {-1.0}, 0.5).empty()) << pair.polymer;
    }
}

TEST(PolymerForms, FlashesGiveTheOrdinaryFlash) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL", "N-HEPTANE"});
    const std::vector<double> z{0.3, 0.3, 0.4};
    auto flash = [&](const char* routine, bool polymer) {
        Block b;
        b.real(80.0).real(1.0).reals(z);
        if (polymer) b.real(1.0).reals({2.0}).real(2.0);
        // Two vectors over the three components and three scalars make nine outputs, the same for
        // both flashes.
        b.outs(3).outs(3).out().out().out();
        const Block::Result r = b.call(wyl.routine(routine));
        // The lambda returns a value, and ASSERT macros only work in functions returning void, so
        // a failure is recorded and the outputs are still returned.
        EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << wyl.last_failure();
        return r.outputs;
    };
    EXPECT_EQ(flash("TX55IF_gpipfl2", true), flash("TX55IF_gpi2fe", false));
}

// The vapour is an ideal gas: both its log ratios are 0; the liquid's mixture fugacity
// coefficient is sum x ln phi of the fugacity routine.
TEST(PolymerForms, LogRatios) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL", "N-HEPTANE"});
    Block v;
    // Zero attributes with no segments must be accepted here. The empty vector still adds a
    // dimension of 0, which keeps the later arguments in their places.
    v.real(60.0).real(1.5).reals(kFirstX).real(0.0).reals({}).real(0.0).out().out();
    const Block::Result rv = v.call(wyl.routine("TX55IF_gpiplrv"));
    ASSERT_EQ(rv.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    EXPECT_NEAR(rv.outputs[0], 0.0, 1e-12);
    EXPECT_NEAR(rv.outputs[1], 0.0, 1e-12);
    Block l;
    l.real(60.0).real(1.5).reals(kFirstX).real(0.0).reals({}).real(0.0).out().out();
    const Block::Result rl = l.call(wyl.routine("TX55IF_gpiplrl"));
    ASSERT_EQ(rl.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    Block f;
    // The fugacity routine takes the same temperature, pressure and composition but no polymer
    // attributes.
    f.real(60.0).real(1.5).reals(kFirstX).outs(3);
    const std::vector<double> phi = f.call(wyl.routine("TX55IF_gpidlfu")).outputs;
    double expected = 0.0;
    for (std::size_t i = 0; i < kFirstX.size(); ++i) expected += kFirstX[i] * std::log(phi[i]);
    EXPECT_NEAR(rl.outputs[0], expected, 1e-12);
    // For the second liquid ratio just the sign is checked.
    EXPECT_LT(rl.outputs[1], 0.0);
}

} // namespace
