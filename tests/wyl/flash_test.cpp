// The flash routines: consistent with the property routines, and every pair of specifications
// landing on the same state.
#include "wyl/flash_spec.h"
#include "wyl/routine_harness.h"

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::FlashSpec;
using routine_test::Library;

struct FlashState {
    std::vector<std::string> names;
    double t, p;
    std::vector<double> z;
};

// Each splits into vapour and liquid.
const FlashState kFlashStates[] = {
    {{"BENZENE", "TOLUENE"}, 100.0, 1.01325, {0.4, 0.6}},
    {{"METHANE", "ETHANE", "PROPANE", "N-BUTANE"}, -40.0, 10.0, {0.3, 0.2, 0.3, 0.2}},
    {{"WATER", "ETHANOL", "METHANOL"}, 85.0, 1.0, {0.5, 0.3, 0.2}},
    {{"NITROGEN", "N-HEXANE", "N-HEPTANE"}, 80.0, 2.0, {0.2, 0.4, 0.4}},
};

struct TwoPhase {
    double t, p, vf, hv, hl;
    std::vector<double> y, x;
    double h() const { return vf * hv + (1.0 - vf) * hl; }
};

TwoPhase flash_tp(const Library& wyl, const FlashState& s) {
    const std::size_t n = s.z.size();
    Block b;
    b.real(s.t).real(s.p).reals(s.z).outs(n).outs(n).out().out().out();
    const Block::Result r = b.call(wyl.routine("TX55IF_gpi2fe"));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    const auto at = [&](std::size_t k) { return r.outputs.begin() + static_cast<long>(k); };
    return {s.t,
            s.p,
            r.outputs[2 * n],
            r.outputs[2 * n + 1],
            r.outputs[2 * n + 2],
            std::vector<double>(at(0), at(n)),
            std::vector<double>(at(n), at(2 * n))};
}

double scalar(const Library& wyl, const char* routine, double t, double p,
              const std::vector<double>& x) {
    Block b;
    b.real(t).real(p).reals(x).out();
    const Block::Result r = b.call(wyl.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    return r.outputs[0];
}

TEST(TwoPhaseFlash, OutputsSatisfyEquilibriumBalanceAndThePhaseRoutines) {
    const Library wyl("wyl");
    for (const FlashState& s : kFlashStates) {
        const ActiveComponents list(s.names);
        const TwoPhase f = flash_tp(wyl, s);
        ASSERT_GT(f.vf, 0.0);
        ASSERT_LT(f.vf, 1.0);
        const std::size_t n = s.z.size();
        Block kb;
        kb.real(s.t).real(s.p).reals(f.x).reals(f.y).outs(n);
        const std::vector<double> k = kb.call(wyl.routine("TX55IF_gpid0kx")).outputs;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(f.y[i], k[i] * f.x[i], 1e-9) << s.names[i];
            EXPECT_NEAR(s.z[i], f.vf * f.y[i] + (1.0 - f.vf) * f.x[i], 1e-10) << s.names[i];
        }
        EXPECT_NEAR(f.hv, scalar(wyl, "TX55IF_gpidvhx", s.t, s.p, f.y), 1e-12);
        EXPECT_NEAR(f.hl, scalar(wyl, "TX55IF_gpidlhx", s.t, s.p, f.x), 1e-12);
        EXPECT_NEAR(f.h(), scalar(wyl, "TX55IF_gpi2ex", s.t, s.p, s.z), 1e-12);
        const double sv = scalar(wyl, "TX55IF_gpidvsx", s.t, s.p, f.y);
        const double sl = scalar(wyl, "TX55IF_gpidlsx", s.t, s.p, f.x);
        EXPECT_NEAR(f.vf * sv + (1.0 - f.vf) * sl, scalar(wyl, "TX55IF_gpi2sx", s.t, s.p, s.z),
                    1e-9);
    }
}

// The flash by (T, P) gives T, P, VF and H; every other pair of them must give the rest back.
const FlashSpec kTwoPhaseSpecs[] = {
    {"TX55IF_gpi2ph", 1, 3, {0, 2}},
    {"TX55IF_gpi2pv", 1, 2, {0}},
    {"TX55IF_gpi2tv", 0, 2, {1}},
    {"TX55IF_gpi2th", 0, 3, {1, 2}},
};

TEST(TwoPhaseFlash, EveryPairOfSpecificationsLandsOnTheSameState) {
    const Library wyl("wyl");
    for (const FlashState& s : kFlashStates) {
        const ActiveComponents list(s.names);
        const TwoPhase f = flash_tp(wyl, s);
        const double given[] = {f.t, f.p, f.vf, f.h()};
        const std::size_t n = s.z.size();
        for (const FlashSpec& spec : kTwoPhaseSpecs) {
            Block b;
            b.real(given[spec.first]).real(given[spec.second]).reals(s.z);
            for (std::size_t k = 0; k < spec.scalars.size(); ++k) b.out();
            b.outs(n).outs(n).out().out();
            const Block::Result r = b.call(wyl.routine(spec.routine));
            ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << spec.routine << ": " << wyl.last_failure();
            for (std::size_t k = 0; k < spec.scalars.size(); ++k)
                EXPECT_NEAR(r.outputs[k], given[spec.scalars[k]],
                            1e-6 * (1.0 + std::abs(given[spec.scalars[k]])))
                    << spec.routine << " output " << k;
            const std::size_t y0 = spec.scalars.size();
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_NEAR(r.outputs[y0 + i], f.y[i], 1e-7) << spec.routine;
                EXPECT_NEAR(r.outputs[y0 + n + i], f.x[i], 1e-7) << spec.routine;
            }
            EXPECT_NEAR(r.outputs[y0 + 2 * n], f.hv, 1e-9) << spec.routine;
            EXPECT_NEAR(r.outputs[y0 + 2 * n + 1], f.hl, 1e-9) << spec.routine;
        }
    }
}

TEST(TwoPhaseFlash, BubbleAndDewPointsAreTheFlashesAtVapourFractionZeroAndOne) {
    const Library wyl("wyl");
    for (const FlashState& s : kFlashStates) {
        const ActiveComponents list(s.names);
        const std::size_t n = s.z.size();
        for (const auto& [routine, vf] :
             {std::pair{"TX55IF_gpibtx", 0.0}, std::pair{"TX55IF_gpidtx", 1.0}}) {
            Block point;
            point.real(s.p).reals(s.z).out();
            const Block::Result t = point.call(wyl.routine(routine));
            ASSERT_EQ(t.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
            Block pv;
            pv.real(s.p).real(vf).reals(s.z).out().outs(n).outs(n).out().out();
            const Block::Result r = pv.call(wyl.routine("TX55IF_gpi2pv"));
            ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
            EXPECT_NEAR(t.outputs[0], r.outputs[0], 1e-8) << routine;
            // Just inside the two-phase region the flash finds a trace of the new phase.
            const double step = vf == 0.0 ? 1e-3 : -1e-3;
            const TwoPhase inside = flash_tp(wyl, {s.names, t.outputs[0] + step, s.p, s.z});
            EXPECT_NEAR(inside.vf, vf, 1e-3) << routine;
            EXPECT_NE(inside.vf, vf) << routine;
        }
    }
}

// The preset outputs only start the search: the answer does not depend on them.
TEST(TwoPhaseFlash, PresetOutputsDoNotChangeTheAnswer) {
    const Library wyl("wyl");
    const FlashState& s = kFlashStates[0];
    const ActiveComponents list(s.names);
    std::vector<double> temperatures;
    for (const double preset : {-100.0, 95.0, 400.0, std::nan("")}) {
        Block b;
        b.real(s.p).real(0.5).reals(s.z).out(preset).outs(2).outs(2).out().out();
        const Block::Result r = b.call(wyl.routine("TX55IF_gpi2pv"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        temperatures.push_back(r.outputs[0]);
    }
    for (const double t : temperatures) EXPECT_NEAR(t, temperatures[0], 1e-8);
}

// Hexane, water and toluene (0.4, 0.4, 0.2) at 1 bar, whose one liquid would split into two,
// meet a vapour fraction of 0.5 at 55.907 C on a liquid past where its states turn back in T;
// from the feed the T-P flash there finds the other state of that liquid, at 0.456. Handed the
// P-VF flash's state in its outputs, as a model standing on that liquid hands it, the T-P flash
// keeps to it; handed outputs that split no feed (both phases alike), it flashes the feed alone.
TEST(TwoPhaseFlash, TheTpFlashKeepsToTheLiquidOfTheSplitInItsOutputs) {
    const Library wyl("wyl");
    const FlashState s{{"N-HEXANE", "WATER", "TOLUENE"}, 0.0, 1.0, {0.4, 0.4, 0.2}};
    const ActiveComponents list(s.names);
    const std::size_t n = s.z.size();
    Block pv;
    pv.real(s.p).real(0.5).reals(s.z).out().outs(n).outs(n).out().out();
    const Block::Result at = pv.call(wyl.routine("TX55IF_gpi2pv"));
    ASSERT_EQ(at.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    const double t = at.outputs[0];
    EXPECT_NEAR(t, 55.907, 1e-3);
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "the P-VF state in the outputs" : "both phases at the feed");
        Block tp;
        tp.real(t).real(s.p).reals(s.z).outs(n).outs(n).out().out().out();
        for (std::size_t i = 0; i < n; ++i) {
            tp.preset(i, kept ? at.outputs[1 + i] : s.z[i]);
            tp.preset(n + i, kept ? at.outputs[1 + n + i] : s.z[i]);
        }
        tp.preset(2 * n, 0.5);
        const Block::Result r = tp.call(wyl.routine("TX55IF_gpi2fe"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        EXPECT_NEAR(r.outputs[2 * n], kept ? 0.5 : 0.456, kept ? 1e-8 : 1e-3);
        for (std::size_t i = 0; kept && i < 2 * n; ++i)
            EXPECT_NEAR(r.outputs[i], at.outputs[1 + i], 1e-8) << i;
    }
}

} // namespace
