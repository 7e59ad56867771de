// Solids: consistency of the caloric routines with one another and with the pure liquids; the
// non-conventional solids' version-4 routines with their 2-D attribute arrays.
#include "wyl/routine_harness.h"

#include "props/units.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// Runs a routine with one scalar output. A failure is recorded but does not stop the test, because
// ASSERT cannot be used in a function that returns a value.
double value(const Library& wyl, const char* routine, double t, double p,
             const std::vector<double>& w) {
    Block b;
    b.real(t).real(p).reals(w).out();
    const Block::Result r = b.call(wyl.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << wyl.last_failure();
    return r.outputs[0];
}

TEST(Solids, CaloricAndDensityRoutinesAgree) {
    const Library wyl("wyl");
    const ActiveComponents list({"BENZENE", "WATER"});
    const std::vector<double> w{0.3, 0.7};
    const double t = -10.0, p = 1.0;
    const double h = value(wyl, "TX55IF_gpisex", t, p, w), s = value(wyl, "TX55IF_gpissx", t, p, w);
    // The entropy is scaled by 1e-6 to the enthalpy's unit before G = H - T S is checked, with T
    // in kelvin.
    EXPECT_NEAR(value(wyl, "TX55IF_gpisgx", t, p, w), h - props::to_kelvin(t) * s * 1e-6, 1e-9);
    // For pure benzene the solid enthalpy and entropy must equal those of the liquid routines,
    // even at -10 C.
    for (const char* pair : {"TX55IF_gpisex", "TX55IF_gpissx"})
        EXPECT_NEAR(
            value(wyl, pair, t, p, {1.0, 0.0}),
            value(wyl, pair == std::string("TX55IF_gpisex") ? "TX55IF_gpidlhx" : "TX55IF_gpidlsx",
                  t, p, {1.0, 0.0}),
            1e-12);
    // Mass density over molar density leaves the mean molecular weight, 23.4342 + 12.6105 =
    // 36.0447.
    EXPECT_NEAR(value(wyl, "TX55IF_gpisdx", t, p, w) / value(wyl, "TX55IF_gpismx", t, p, w),
                0.3 * 78.114 + 0.7 * 18.015, 1e-9);
    Block f;
    f.real(t).real(p).reals(w).outs(2);
    const std::vector<double> phi = f.call(wyl.routine("TX55IF_gpisfu")).outputs;
    Block ps;
    ps.real(t).outs(2);
    const std::vector<double> psat = ps.call(wyl.routine("TX55IF_gpizp0")).outputs;
    // Index 1 is water, whose solid fugacity coefficient must be its vapour pressure over the
    // total pressure.
    EXPECT_NEAR(phi[1], psat[1] / p, 1e-12);
}

// Two components; attribute rows: formation enthalpy; cp = a0 + a1 T; density, expansion;
// compressibility.
Block nc_block(double t, double p) {
    Block b;
    // The amounts 1 and 3 are not normalised; the expected values below use them as fractions 0.25
    // and 0.75.
    b.real(t).real(p).reals({1.0, 3.0});
    b.array({2, 1}, {-500.0, 100.0});
    // Rows are stored one after another, so 1.2 and 0.002 belong to the first solid, 0.9 and 0.0
    // to the second.
    b.array({2, 2}, {1.2, 0.002, 0.9, 0.0});
    b.array({2, 2}, {1500.0, 1e-4, 2500.0, 0.0});
    b.array({2, 1}, {1e-5, 0.0});
    return b.out();
}

TEST(Solids, NonConventionalSolidsReadTheirAttributeArrays) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER"});
    Block h25 = nc_block(25.0, 1.01325), h35 = nc_block(35.0, 1.01325);
    const RK_Routine16 enthalpy = wyl.routine16("ZEB13_gpenth_mass_ncsolid");
    const RK_Routine16 density = wyl.routine16("ZEB13_gpdens_mass_ncsolid");
    const Block::Result r25 = h25.call16(enthalpy), r35 = h35.call16(enthalpy);
    ASSERT_EQ(r25.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    // At 25 C just the formation enthalpies count: -125 + 75 = -50.
    EXPECT_NEAR(r25.outputs[0], 0.25 * -500.0 + 0.75 * 100.0, 1e-9);
    // The integral of a1 T gives the factor 0.002 / 2 = 0.001 on the difference of squares in
    // Celsius: 0.25 * (12 + 0.6) + 6.75 = 9.9.
    const double cp_integral =
        0.25 * (1.2 * 10.0 + 0.001 * (35.0 * 35.0 - 25.0 * 25.0)) + 0.75 * 0.9 * 10.0;
    EXPECT_NEAR(r35.outputs[0] - r25.outputs[0], cp_integral, 1e-9);
    // The density routine takes the same arguments, so the block is reused. At this state
    // expansion and compressibility add nothing, and the specific volumes are averaged by mass.
    const Block::Result d = h25.call16(density);
    ASSERT_EQ(d.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    EXPECT_NEAR(d.outputs[0], 1.0 / (0.25 / 1500.0 + 0.75 / 2500.0), 1e-9);

    Block bad;
    // The first attribute array has one row for two solids, and the failure text must mention the
    // rows.
    bad.real(25.0).real(1.0).reals({1.0, 3.0}).array({1, 1}, {0.0});
    bad.array({2, 1}, {0.0, 0.0}).array({2, 1}, {1.0, 1.0}).array({2, 1}, {0.0, 0.0}).out();
    EXPECT_NE(bad.call16(enthalpy).ifail, RK_IFAIL_SUCCESS);
    EXPECT_NE(wyl.last_failure().find("rows"), std::string::npos);
}

} // namespace
