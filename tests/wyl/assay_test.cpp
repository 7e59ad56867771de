// Assay properties: known values of pure components, the shape of the distillation curves and
// the failure flag for codes a routine does not know.
#include "wyl/routine_harness.h"

#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// The order fixes the meaning of every composition below: index 0 is water, 1 pentane, 2 heptane
// and 3 benzene. Changing it means changing the indices in kKnown and the literal fraction vectors
// too.
const std::vector<std::string> kList{"WATER", "N-PENTANE", "N-HEPTANE", "BENZENE"};

// The index must be below kList.size(), since it is not checked. For example, pure(2) gives {0, 0,
// 1, 0}, which is heptane alone.
std::vector<double> pure(std::size_t i) {
    std::vector<double> z(kList.size(), 0.0);
    z[i] = 1.0;
    return z;
}

// The whole result is returned, so the caller has to check ifail before it reads the output.
Block::Result property(const Library& wyl, const std::string& code, const std::vector<double>& z) {
    Block b;
    b.text(code).reals(z).out();
    return b.call(wyl.routine("TX55IF_gpipz"));
}

double d86(const Library& wyl, const std::vector<double>& z, double percent) {
    Block b;
    b.text("D86T").reals(z).real(percent).out();
    const Block::Result r = b.call(wyl.routine("TX55IF_gpipzu"));
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed call is
    // recorded and the test carries on.
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    return r.outputs[0];
}

// The pressure goes in before the percentage, an argument that d86 does not have.
double d1160(const Library& wyl, const std::vector<double>& z, double p, double percent) {
    Block b;
    b.text("D1160T").reals(z).real(p).real(percent).out();
    const Block::Result r = b.call(wyl.routine("TX55IF_gpipzpu"));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    return r.outputs[0];
}

struct Known {
    const char* code;
    std::size_t component;
    // The tolerance is absolute: 0.688 with 0.02 accepts 0.668 to 0.708. The cetane number's 30
    // with 30 accepts anything from 0 to 60, so it is only a rough bound.
    double value, tolerance;
};

// Handbook values: specific gravities 60/60 F, Watson K-factors, vapour pressures at 100 F (bar).
const Known kKnown[] = {
    {"SG", 0, 1.000, 0.02},     {"SG", 2, 0.688, 0.02},      {"sg", 3, 0.885, 0.02},
    {"WAT", 2, 12.7, 0.2},      {"WAT", 3, 9.7, 0.2},        {"REIDVP", 1, 1.07, 0.05},
    {"REIDVP", 2, 0.113, 0.01}, {"CETANENO", 2, 30.0, 30.0},
};

TEST(Assay, KnownValuesOfPureComponents) {
    const Library wyl("wyl");
    const ActiveComponents list(kList);
    for (const Known& k : kKnown) {
        const Block::Result r = property(wyl, k.code, pure(k.component));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << k.code << ": " << wyl.last_failure();
        EXPECT_NEAR(r.outputs[0], k.value, k.tolerance) << k.code << " of " << kList[k.component];
    }
}

TEST(Assay, DistillationCurves) {
    const Library wyl("wyl");
    const ActiveComponents list(kList);
    // A pure component's TBP at 50 % is its boiling point at the pressure.
    EXPECT_NEAR(d1160(wyl, pure(0), 1.01325, 50.0), 100.0, 0.2);
    EXPECT_NEAR(d1160(wyl, pure(2), 1.01325, 50.0), 98.4, 0.5);
    // Lowering the pressure must lower the boiling point by more than 80 degrees, so from about
    // 98.4 to below about 18.4.
    EXPECT_LT(d1160(wyl, pure(2), 0.0133, 50.0), d1160(wyl, pure(2), 1.01325, 50.0) - 80.0);
    // A mixture's curves rise with the percentage from its lightest to its heaviest component.
    const std::vector<double> z{0.0, 0.5, 0.2, 0.3};
    // The starting values lie far below any temperature, so the first point at 0 % passes the
    // strict comparison.
    double last86 = -1e9, last1160 = -1e9;
    for (const double percent : {0.0, 5.0, 10.0, 30.0, 50.0, 70.0, 90.0, 95.0, 100.0}) {
        const double t86 = d86(wyl, z, percent), t1160 = d1160(wyl, z, 0.5, percent);
        EXPECT_GT(t86, last86) << percent;
        EXPECT_GT(t1160, last1160) << percent;
        last86 = t86;
        last1160 = t1160;
    }
    // The ends are compared with the boiling points of pentane, about 36, and heptane, 98.4,
    // within a wide margin of 15.
    EXPECT_NEAR(d86(wyl, z, 0.0), 36.0, 15.0);
    EXPECT_NEAR(d86(wyl, z, 100.0), 98.4, 15.0);
}

TEST(Assay, LiquidVolumeFractions) {
    const Library wyl("wyl");
    const ActiveComponents list(kList);
    Block b;
    // The fractions add up to 2, yet the results must add up to 1, so the routine has to normalise
    // them.
    b.text("LVFRAC").reals({0.0, 1.0, 1.0, 0.0}).real(15.0).real(1.0).outs(kList.size());
    const Block::Result r = b.call(wyl.routine("TX55IF_gpipztp"));
    ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    EXPECT_EQ(r.outputs[0], 0.0);
    EXPECT_NEAR(r.outputs[1] + r.outputs[2], 1.0, 1e-12);
    EXPECT_GT(r.outputs[2], r.outputs[1]); // heptane's molar volume is the larger
}

TEST(Assay, UnknownCodesAndBadInputsFail) {
    const Library wyl("wyl");
    const ActiveComponents list(kList);
    const std::vector<double> z{0.0, 0.5, 0.5, 0.0};
    // Each block is paired by index with the routine name in the array below, so the two lists
    // must stay in step.
    std::vector<Block> calls(7);
    calls[0].text("API").reals(z).out();
    // The code is valid, but for the routine that also takes a pressure; this one must refuse it.
    calls[1].text("D1160T").reals(z).real(50.0).out();
    calls[2].text("D86T").reals(z).real(1.0).real(50.0).out();
    calls[3].text("SG").reals(z).real(15.0).real(1.0).outs(4);
    // A percentage above 100 lies outside the curve.
    calls[4].text("D86T").reals(z).real(120.0).out();
    // An all-zero composition has no sum to normalise by.
    calls[5].text("SG").reals({0.0, 0.0, 0.0, 0.0}).out();
    // These fractions add up to 1, so only a check of the single values can reject the negative
    // one.
    calls[6].text("WAT").reals({0.0, -0.5, 1.5, 0.0}).out();
    const char* routines[] = {"TX55IF_gpipz",  "TX55IF_gpipzu", "TX55IF_gpipzpu", "TX55IF_gpipztp",
                              "TX55IF_gpipzu", "TX55IF_gpipz",  "TX55IF_gpipz"};
    for (std::size_t k = 0; k < calls.size(); ++k) {
        EXPECT_NE(calls[k].call(wyl.routine(routines[k])).ifail, RK_IFAIL_SUCCESS) << k;
        EXPECT_FALSE(wyl.last_failure().empty()) << k;
    }
}

} // namespace
