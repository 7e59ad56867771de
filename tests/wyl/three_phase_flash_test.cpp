// The three-phase flash routines: free water decanted, or a second liquid split rigorously and
// named by density or by key components.
#include "wyl/flash_spec.h"
#include "wyl/routine_harness.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::FlashSpec;
using routine_test::Library;

// Checks the three-phase flash routines against separately computed K values and against each
// other. flash_tp runs one flash of a fixed feed at a fixed temperature and pressure and unpacks
// its flat output into a ThreePhase. The tests then close the material balance, compare phase
// ratios with K values at the same state, and send that state back through other pairs of
// specifications. Water stands first in the list, so index 0 means water throughout, and the feed
// sums to one, as the balance requires.
const std::vector<std::string> kThreePhaseNames{"WATER", "N-HEXANE", "NITROGEN"};
const std::vector<double> kFeed{0.45, 0.45, 0.1};
constexpr double kThreePhaseT = 50.0, kThreePhaseP = 1.0;

// vf and lf2 are fractions of the whole feed, so the first liquid needs no field: with vf 0.3 and
// lf2 0.5 it holds the remaining 0.2, which is the weight h() gives hl1.
struct ThreePhase {
    double t, p, vf, lf2, hv, hl1, hl2;
    std::vector<double> y, x1, x2;
    double h() const { return vf * hv + (1.0 - vf - lf2) * hl1 + lf2 * hl2; }
};

// The options after the feed: the rigour alone, or the rigour, the method and the key
// components.
void options(Block& b, const std::vector<std::string>& opts) {
    b.text(opts[0]);
    // Everything after the method travels as one array: {"FULL", "Key components", "", "WATER"}
    // sends the method and then a two-element array, an empty string and WATER. A rigour alone
    // adds nothing more, which suits the shorter routine flash_tp picks for it.
    if (opts.size() > 1) b.text(opts[1]).texts({opts.begin() + 2, opts.end()});
}

ThreePhase flash_tp(const Library& wyl, const std::vector<std::string>& opts) {
    const std::size_t n = kFeed.size();
    Block b;
    b.real(kThreePhaseT).real(kThreePhaseP).reals(kFeed);
    options(b, opts);
    b.outs(n).outs(n).outs(n).out().out().out().out().out();
    const Block::Result r =
        b.call(wyl.routine(opts.size() > 1 ? "TX55IF_gpi3fhkc" : "TX55IF_gpi3fh"));
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed flash is recorded
    // here and the outputs are still unpacked.
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    const auto part = [&](std::size_t k) {
        return std::vector<double>(r.outputs.begin() + static_cast<long>(k * n),
                                   r.outputs.begin() + static_cast<long>((k + 1) * n));
    };
    // The scalars follow three compositions: with n = 3, y takes outputs 0 to 2, x1 3 to 5, x2 6
    // to 8, and vf is output 9.
    const double* s = &r.outputs[3 * n];
    return {kThreePhaseT, kThreePhaseP, s[0], s[1], s[2], s[3], s[4], part(0), part(1), part(2)};
}

std::vector<double> k_values(const Library& wyl, const std::vector<double>& x,
                             const std::vector<double>& y) {
    Block b;
    b.real(kThreePhaseT).real(kThreePhaseP).reals(x).reals(y).outs(x.size());
    return b.call(wyl.routine("TX55IF_gpid0kx")).outputs;
}

void expect_balance(const ThreePhase& f) {
    for (std::size_t i = 0; i < kFeed.size(); ++i)
        EXPECT_NEAR(kFeed[i], f.vf * f.y[i] + (1.0 - f.vf - f.lf2) * f.x1[i] + f.lf2 * f.x2[i],
                    1e-10)
            << kThreePhaseNames[i];
}

TEST(ThreePhaseFlash, DecantedFreeWaterIsPureWaterAtItsVapourPressure) {
    const Library wyl("wyl");
    const ActiveComponents list(kThreePhaseNames);
    const ThreePhase f = flash_tp(wyl, {"decant"});
    ASSERT_GT(f.vf, 0.0);
    ASSERT_GT(f.lf2, 0.0);
    expect_balance(f);
    EXPECT_EQ(f.x2, (std::vector<double>{1.0, 0.0, 0.0}));
    Block kw;
    kw.real(kThreePhaseT).real(kThreePhaseP).reals(f.x1).reals(f.y).out().out();
    const std::vector<double> water_k = kw.call(wyl.routine("TX55IF_gpikvw")).outputs;
    EXPECT_NEAR(f.y[0], water_k[1], 1e-10);
    const std::vector<double> k = k_values(wyl, f.x1, f.y);
    for (std::size_t i = 0; i < k.size(); ++i) EXPECT_NEAR(f.y[i], k[i] * f.x1[i], 1e-9);
    Block lw;
    lw.real(kThreePhaseT).real(kThreePhaseP).reals(f.x1).out();
    // The free water has mole fraction 1, so K times x1[0] must give 1: a K of 500 would go with
    // 0.002 of water in the first liquid.
    EXPECT_NEAR(f.x1[0] * lw.call(wyl.routine("TX55IF_gpiklw")).outputs[0], 1.0, 1e-9);
}

struct Rigorous {
    std::vector<std::string> options;
    bool water_second; // the second liquid is the water-rich one
};

const Rigorous kRigorous[] = {
    {{"FULL"}, true},
    {{"Full", "Density", ""}, true},
    {{"FULL", "Key components", "", "WATER"}, true},
    {{"FULL", "KEY COMPONENTS", "", "N-HEXANE"}, false},
};

TEST(ThreePhaseFlash, RigorousLiquidsAreInEquilibriumAndNamedByTheMethod) {
    const Library wyl("wyl");
    const ActiveComponents list(kThreePhaseNames);
    for (const Rigorous& c : kRigorous) {
        const ThreePhase f = flash_tp(wyl, c.options);
        ASSERT_GT(f.lf2, 0.0);
        expect_balance(f);
        // The comparison must match in both directions: naming N-HEXANE as the key has to make the
        // water-poor liquid the second one.
        EXPECT_EQ(f.x2[0] > f.x1[0], c.water_second) << c.options[0];
        const std::vector<double> k1 = k_values(wyl, f.x1, f.y), k2 = k_values(wyl, f.x2, f.y);
        for (std::size_t i = 0; i < kFeed.size(); ++i) {
            EXPECT_NEAR(f.y[i], k1[i] * f.x1[i], 1e-8) << kThreePhaseNames[i];
            EXPECT_NEAR(f.y[i], k2[i] * f.x2[i], 1e-8) << kThreePhaseNames[i];
        }
        Block kll;
        kll.real(kThreePhaseT).real(kThreePhaseP).reals(f.x1).reals(f.x2).outs(3);
        const std::vector<double> k = kll.call(wyl.routine("TX55IF_gpidkll")).outputs;
        // The tolerance grows with k because k multiplies any error in x1: k = 1000 allows about
        // 1e-5.
        for (std::size_t i = 0; i < kFeed.size(); ++i)
            EXPECT_NEAR(f.x2[i], k[i] * f.x1[i], 1e-8 * (1.0 + k[i])) << kThreePhaseNames[i];
    }
}

// The numbers index the array `given` in the test below, {t, p, vf, h}. So {1, 3, {0, 2}} sends
// pressure and enthalpy and expects temperature and vapour fraction back.
const FlashSpec kThreePhaseSpecs[] = {
    {"TX55IF_gpi3ph", 1, 3, {0, 2}},
    {"TX55IF_gpi3pv", 1, 2, {0}},
    {"TX55IF_gpi3tv", 0, 2, {1}},
    {"TX55IF_gpi3th", 0, 3, {1, 2}},
};

TEST(ThreePhaseFlash, EveryPairOfSpecificationsLandsOnTheSameState) {
    const Library wyl("wyl");
    const ActiveComponents list(kThreePhaseNames);
    for (const std::string rigour : {"DECANT", "FULL"}) {
        const ThreePhase f = flash_tp(wyl, {rigour});
        const double given[] = {f.t, f.p, f.vf, f.h()};
        const std::size_t n = kFeed.size();
        for (const FlashSpec& spec : kThreePhaseSpecs) {
            Block b;
            b.real(given[spec.first]).real(given[spec.second]).reals(kFeed).text(rigour);
            for (std::size_t k = 0; k < spec.scalars.size(); ++k) b.out();
            b.outs(n).outs(n).outs(n).out().out().out().out();
            const Block::Result r = b.call(wyl.routine(spec.routine));
            ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << spec.routine << ": " << wyl.last_failure();
            for (std::size_t k = 0; k < spec.scalars.size(); ++k)
                EXPECT_NEAR(r.outputs[k], given[spec.scalars[k]],
                            1e-6 * (1.0 + std::abs(given[spec.scalars[k]])))
                    << spec.routine << " " << rigour;
            // The solved scalars come first and shift the rest: for TX55IF_gpi3ph `at` is 2, so y
            // starts at 2, x1 at 5, x2 at 8 and lf2 is output 11.
            const std::size_t at = spec.scalars.size();
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_NEAR(r.outputs[at + i], f.y[i], 1e-7) << spec.routine << " " << rigour;
                EXPECT_NEAR(r.outputs[at + n + i], f.x1[i], 1e-7) << spec.routine;
                EXPECT_NEAR(r.outputs[at + 2 * n + i], f.x2[i], 1e-7) << spec.routine;
            }
            EXPECT_NEAR(r.outputs[at + 3 * n], f.lf2, 1e-7) << spec.routine << " " << rigour;
        }
    }
}

} // namespace
