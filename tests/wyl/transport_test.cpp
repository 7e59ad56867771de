// Transport properties and surface tensions: published values the correlations reproduce, and
// the mixture rules' limits.
#include "wyl/routine_harness.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

std::vector<double> phase_call(const Library& wyl, const std::string& routine, double t, double p,
                               const std::vector<double>& x, std::size_t outputs = 1) {
    Block b;
    b.real(t).real(p).reals(x);
    if (outputs == 1)
        b.out();
    else
        b.outs(outputs);
    const Block::Result r = b.call(wyl.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << wyl.last_failure();
    return r.outputs;
}

struct Measured {
    const char* routine;
    std::vector<std::string> names;
    double t, p;
    std::vector<double> x;
    double value, relative_tolerance;
};

// Measured values (Poling et al., The Properties of Gases and Liquids, 5th ed.; CRC Handbook),
// within the correlations' stated accuracy.
const Measured kMeasured[] = {
    {"TX55IF_gpidvvx", {"METHANE"}, 25.0, 1.0, {1.0}, 0.0111, 0.03},   // mPa s
    {"TX55IF_gpidvvx", {"NITROGEN"}, 26.85, 1.0, {1.0}, 0.0179, 0.04}, // mPa s
    {"TX55IF_gpidlvx", {"WATER"}, 25.0, 1.0, {1.0}, 0.890, 1e-9},      // the reference value
    {"TX55IF_gpidvkx", {"NITROGEN"}, 26.85, 1.0, {1.0}, 0.0259, 0.06}, // W/m/K
    {"TX55IF_gpidlkx", {"TOLUENE"}, 25.0, 1.0, {1.0}, 0.131, 0.1},     // W/m/K
    {"TX55IF_gpidltx", {"TOLUENE"}, 25.0, 1.0, {1.0}, 0.0279, 0.05},   // N/m
    {"TX55IF_gpidltx", {"BENZENE"}, 25.0, 1.0, {1.0}, 0.0282, 0.05},   // N/m
};

TEST(Transport, ReproducesMeasuredValues) {
    const Library wyl("wyl");
    for (const Measured& k : kMeasured) {
        const ActiveComponents list(k.names);
        const double v = phase_call(wyl, k.routine, k.t, k.p, k.x)[0];
        EXPECT_NEAR(v, k.value, k.relative_tolerance * k.value + 1e-12)
            << k.routine << " " << k.names[0];
    }
}

// Binary diffusivities: carbon dioxide in nitrogen at 25 C and 1 atm is 0.165 cm2/s; ethanol at
// infinite dilution in water at 25 C is 1.24e-9 m2/s (Wilke-Chang's stated accuracy: 20 %).
TEST(Transport, BinaryDiffusivitiesMatchMeasuredValues) {
    const Library wyl("wyl");
    {
        const ActiveComponents list({"CARBON-DIOXIDE", "NITROGEN"});
        Block b;
        b.real(25.0).real(1.01325).reals({0.5, 0.5}).array_out({2, 2});
        const Block::Result r = b.call(wyl.routine("TX55IF_gpDiffus_bin_vap"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        EXPECT_NEAR(r.outputs[1], 0.165e-4, 0.1 * 0.165e-4);
        EXPECT_DOUBLE_EQ(r.outputs[1], r.outputs[2]);
    }
    {
        const ActiveComponents list({"ETHANOL", "WATER"});
        Block b;
        b.real(25.0).real(1.0).reals({0.5, 0.5}).array_out({2, 2});
        const Block::Result r = b.call(wyl.routine("TX55IF_gpDiffus_bin_liq"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        EXPECT_NEAR(r.outputs[1], 1.24e-9, 0.2 * 1.24e-9);
    }
}

// A trace component's mixture diffusivity is its binary value in the solvent; the mixture rules
// give each pure component its own value.
TEST(Transport, MixtureRulesReduceToTheirLimits) {
    const Library wyl("wyl");
    const std::vector<std::string> names{"ETHANOL", "WATER"};
    const ActiveComponents list(names);
    for (const auto& [mixture, binary, t, p] :
         {std::tuple{"TX55IF_gpidvdc", "TX55IF_gpDiffus_bin_vap", 150.0, 2.0},
          std::tuple{"TX55IF_gpidldc", "TX55IF_gpDiffus_bin_liq", 40.0, 1.0}}) {
        Block b;
        b.real(t).real(p).reals({0.5, 0.5}).array_out({2, 2});
        const std::vector<double> d = b.call(wyl.routine(binary)).outputs;
        const double trace = phase_call(wyl, mixture, t, p, {1e-12, 1.0}, 2)[0];
        EXPECT_NEAR(trace, d[1], 1e-9 * d[1]) << mixture;
        const double pure = phase_call(wyl, mixture, t, p, {1.0, 0.0}, 2)[0];
        EXPECT_NEAR(pure, d[0], 1e-12 * d[0]) << mixture;
    }
    for (const char* routine : {"TX55IF_gpidlvx", "TX55IF_gpidvvx", "TX55IF_gpidlkx",
                                "TX55IF_gpidvkx", "TX55IF_gpidltx"}) {
        const double mixed = phase_call(wyl, routine, 50.0, 1.0, {0.0, 2.0})[0];
        const ActiveComponents water({"WATER"});
        EXPECT_NEAR(mixed, phase_call(wyl, routine, 50.0, 1.0, {1.0})[0], 1e-12) << routine;
    }
}

// With a vapour much thinner than the liquid the two-phase surface tension is the liquid's; it
// falls as the vapour densifies.
TEST(Transport, SurfaceTensionWithVapourReducesToTheLiquidValue) {
    const Library wyl("wyl");
    const ActiveComponents list({"N-HEXANE", "N-HEPTANE"});
    const double liquid = phase_call(wyl, "TX55IF_gpidltx", 30.0, 0.01, {0.4, 0.6})[0];
    auto with_vapour = [&](double p) {
        Block b;
        b.real(30.0).real(p).reals({0.4, 0.6}).reals({0.7, 0.3}).out();
        const Block::Result r = b.call(wyl.routine("TX55IF_gpiltxy"));
        EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        return r.outputs[0];
    };
    EXPECT_NEAR(with_vapour(0.01), liquid, 1e-3 * liquid);
    EXPECT_LT(with_vapour(5.0), with_vapour(1.0));
}

} // namespace
