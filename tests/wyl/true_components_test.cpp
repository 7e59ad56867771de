// True components and pH: with no chemistry the true composition is the apparent one, split as
// the flash splits it, and the pH is that of neutral water.
#include "wyl/routine_harness.h"

#include <cmath>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// Compares the true-component routines with an ordinary flash of the same water, ethanol and
// heptane feed, and the pH routine with neutral water. The flash runs first at each temperature
// because its vapour, liquid and vapour fraction become the values the other routines must return.
// The last test sends a negative pressure and expects failure.
const std::vector<double> kZ{0.3, 0.3, 0.4};

TEST(TrueComponents, EqualTheApparentOnesSplitByTheFlash) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL", "N-HEPTANE"});
    for (const double t : {20.0, 80.0, 150.0}) {
        Block flash;
        flash.real(t).real(1.0).reals(kZ).outs(3).outs(3).out().out().out();
        const Block::Result f = flash.call(wyl.routine("TX55IF_gpi2fe"));
        ASSERT_EQ(f.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        const std::vector<double> y(f.outputs.begin(), f.outputs.begin() + 3),
            x(f.outputs.begin() + 3, f.outputs.begin() + 6);
        const double vf = f.outputs[6];

        Block vls;
        vls.real(t).real(1.0).reals(kZ).outs(3).outs(3).outs(3).out().out().out();
        const Block::Result r = vls.call(wyl.routine("TX55IF_gpitrvls"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        // The order is vapour, liquid, a third composition of zeros, then three scalars starting
        // with the vapour fraction. The comparison is exact, so the routine must reproduce the
        // flash's own doubles.
        const std::vector<double> expected{y[0], y[1], y[2], x[0], x[1], x[2],
                                           0.0,  0.0,  0.0,  vf,   0.0,  1.0};
        EXPECT_EQ(r.outputs, expected) << t;

        Block two;
        two.real(t).real(1.0).reals(kZ).outs(3).outs(3).outs(3).out().out();
        const Block::Result r2 = two.call(wyl.routine("TX55IF_gpitr2"));
        ASSERT_EQ(r2.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        // This routine returns 11 values instead of 12, so the closing 1.0 is dropped.
        EXPECT_EQ(r2.outputs, std::vector<double>(expected.begin(), expected.end() - 1)) << t;

        Block one;
        // This feed is twice kZ and sums to 2. The routine has to normalise it, 0.6 / 2 = 0.3 and
        // 0.8 / 2 = 0.4, and still find the same vapour fraction.
        one.real(t).real(1.0).reals({0.6, 0.6, 0.8}).outs(3).out().out();
        const Block::Result r1 = one.call(wyl.routine("TX55IF_gpitru"));
        ASSERT_EQ(r1.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r1.outputs[i], kZ[i], 1e-12) << t;
        EXPECT_EQ(r1.outputs[3], vf);
        EXPECT_EQ(r1.outputs[4], 1.0);
    }
}

TEST(TrueComponents, PhIsThatOfNeutralWater) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL", "N-HEPTANE"});
    struct Case {
        double t, ph; // half of the measured pK_w
    };
    // The feed stays the same, so only temperature moves the expected pH: a pK_w of 14.00 gives
    // 7.00 at 25 C, and 13.26 gives 6.63 at 50 C.
    for (const Case& k : {Case{0.0, 7.47}, Case{25.0, 7.00}, Case{50.0, 6.63}}) {
        Block b;
        b.real(k.t).real(1.0).reals(kZ).out();
        const Block::Result r = b.call(wyl.routine("TX55IF_gpiph"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        EXPECT_NEAR(r.outputs[0], k.ph, 0.01) << k.t;
    }
    Block dry;
    // The fractions still sum to one but hold no water, which must give a failure with a message
    // and not a number.
    dry.real(25.0).real(1.0).reals({0.0, 0.5, 0.5}).out();
    EXPECT_NE(dry.call(wyl.routine("TX55IF_gpiph")).ifail, RK_IFAIL_SUCCESS);
    EXPECT_FALSE(wyl.last_failure().empty());
}

TEST(TrueComponents, BadStatesFail) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL", "N-HEPTANE"});
    for (const char* routine : {"TX55IF_gpitrvls", "TX55IF_gpiph"}) {
        Block b;
        b.real(25.0).real(-1.0).reals(kZ);
        // The declared outputs must fit the routine called: one value for the pH, twelve for the
        // other.
        if (std::string(routine) == "TX55IF_gpiph")
            b.out();
        else
            b.outs(3).outs(3).outs(3).out().out().out();
        EXPECT_NE(b.call(wyl.routine(routine)).ifail, RK_IFAIL_SUCCESS) << routine;
    }
}

} // namespace
