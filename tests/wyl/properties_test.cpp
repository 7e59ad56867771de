// Thermodynamic consistency of the property routines with one another, and published data.
#include "wyl/routine_harness.h"

#include "props/component_data.h"
#include "props/units.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

struct PhaseState {
    std::vector<std::string> names;
    double t, p;
    std::vector<double> x;
};

const PhaseState kPhaseStates[] = {
    {{"WATER", "N-HEPTANE"}, 30.0, 1.5, {0.4, 0.6}},
    {{"ETHANOL", "WATER", "TOLUENE", "METHANOL"}, 70.0, 2.0, {0.3, 0.3, 0.3, 0.1}},
    {{"ETHANE", "PROPANE", "CARBON-DIOXIDE", "NITROGEN"}, -60.0, 15.0, {0.4, 0.4, 0.15, 0.05}},
    {{"BENZENE", "WATER", "OXYGEN"}, 200.0, 25.0, {0.45, 0.5, 0.05}},
};

double phase_value(const Library& wyl, const char* routine, double t, double p,
                   const std::vector<double>& x) {
    Block b;
    b.real(t).real(p).reals(x).out();
    const Block::Result r = b.call(wyl.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << wyl.last_failure();
    return r.outputs[0];
}

double water_value(const Library& wyl, const char* routine, double t, double p) {
    Block b;
    b.real(t).real(p).out();
    const Block::Result r = b.call(wyl.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << wyl.last_failure();
    return r.outputs[0];
}

double molecular_weight(const Library& wyl, const std::vector<double>& x) {
    Block b;
    b.reals(x).out();
    return b.call(wyl.routine("TX55IF_gpi0wx")).outputs[0];
}

struct Phase {
    const char *enthalpy, *entropy, *gibbs, *cp, *molar_density, *mass_density;
};

const Phase kPhases[] = {
    {"TX55IF_gpidvhx", "TX55IF_gpidvsx", "TX55IF_gpidvgx", "TX55IF_gpidvcp", "TX55IF_gpidvmx",
     "TX55IF_gpidvdx"},
    {"TX55IF_gpidlhx", "TX55IF_gpidlsx", "TX55IF_gpidlgx", "TX55IF_gpidlcp", "TX55IF_gpidlmx",
     "TX55IF_gpidldx"},
};

// Over a temperature step at constant P and composition the enthalpy change equals the integral
// of T dS (trapezoidal over fine steps); Cp is dH/dT and G is H - T S.
TEST(Consistency, CaloricRoutinesAgreeWithOneAnother) {
    const Library wyl("wyl");
    for (const PhaseState& s : kPhaseStates) {
        const ActiveComponents list(s.names);
        for (const Phase& ph : kPhases) {
            const int steps = 200;
            const double dt = 10.0 / steps;
            double tds = 0.0;
            for (int k = 0; k < steps; ++k) {
                const double t0 = s.t + k * dt, t1 = t0 + dt;
                const double ds = phase_value(wyl, ph.entropy, t1, s.p, s.x) -
                                  phase_value(wyl, ph.entropy, t0, s.p, s.x);
                tds += 0.5 * (props::to_kelvin(t0) + props::to_kelvin(t1)) * ds * 1e-6;
            }
            const double dh = phase_value(wyl, ph.enthalpy, s.t + 10.0, s.p, s.x) -
                              phase_value(wyl, ph.enthalpy, s.t, s.p, s.x);
            EXPECT_NEAR(dh, tds, 1e-6 * std::abs(dh)) << ph.enthalpy;
            const double h = phase_value(wyl, ph.enthalpy, s.t, s.p, s.x);
            const double e = phase_value(wyl, ph.entropy, s.t, s.p, s.x);
            EXPECT_NEAR(phase_value(wyl, ph.gibbs, s.t, s.p, s.x),
                        h - props::to_kelvin(s.t) * e * 1e-6, 1e-12)
                << ph.gibbs;
            const double cp = (phase_value(wyl, ph.enthalpy, s.t + 1e-3, s.p, s.x) -
                               phase_value(wyl, ph.enthalpy, s.t - 1e-3, s.p, s.x)) /
                              2e-3 * 1e6;
            EXPECT_NEAR(phase_value(wyl, ph.cp, s.t, s.p, s.x), cp, 1e-5 * std::abs(cp)) << ph.cp;
        }
    }
}

TEST(Consistency, MassDensityIsMolarDensityTimesMolecularWeight) {
    const Library wyl("wyl");
    for (const PhaseState& s : kPhaseStates) {
        const ActiveComponents list(s.names);
        const double mw = molecular_weight(wyl, s.x);
        for (const Phase& ph : kPhases)
            EXPECT_NEAR(phase_value(wyl, ph.mass_density, s.t, s.p, s.x),
                        phase_value(wyl, ph.molar_density, s.t, s.p, s.x) * mw, 1e-9)
                << ph.mass_density;
    }
}

// Clausius-Clapeyron on the vapour-pressure routine, for every component of the package, below
// and above its normal boiling point.
TEST(Consistency, PureVapourMinusLiquidEnthalpyIsTheHeatOfVaporisation) {
    const Library wyl("wyl");
    for (const props::ComponentData& c : props::component_table()) {
        const ActiveComponents list({std::string(c.name)});
        for (const double tk : {0.6 * c.tc, 0.9 * c.tc}) {
            const double t = tk - props::kKelvinOffset, h = 1e-3;
            const auto ln_psat = [&](double tt) {
                Block b;
                b.real(tt).outs(1);
                return std::log(b.call(wyl.routine("TX55IF_gpizp0")).outputs[0]);
            };
            const double hvap =
                props::kGasConstantGJ * tk * tk * (ln_psat(t + h) - ln_psat(t - h)) / (2.0 * h);
            EXPECT_NEAR(phase_value(wyl, "TX55IF_gpidvhx", t, 1.0, {1.0}) -
                            phase_value(wyl, "TX55IF_gpidlhx", t, 1.0, {1.0}),
                        hvap, 1e-6 * hvap)
                << c.name << " at " << tk << " K";
        }
    }
}

// The free-water routines are the liquid routines of pure water, and need no component list.
TEST(Consistency, FreeWaterIsPureLiquidWater) {
    const Library wyl("wyl");
    const std::pair<const char*, const char*> kPairs[] = {{"TX55IF_gpidlhw", "TX55IF_gpidlhx"},
                                                          {"TX55IF_gpidlsw", "TX55IF_gpidlsx"},
                                                          {"TX55IF_gpidlmw", "TX55IF_gpidlmx"}};
    for (const auto& [water, liquid] : kPairs) {
        const double free_water = water_value(wyl, water, 60.0, 2.0);
        const ActiveComponents list({"N-HEXANE", "WATER"});
        EXPECT_DOUBLE_EQ(free_water, phase_value(wyl, liquid, 60.0, 2.0, {0.0, 1.0})) << water;
    }
}

// The vapour-pressure correlations (DIPPR 101, Perry's 7th ed.) are stated to within 1 % in
// pressure; at the normal boiling point that is 0.01 R Tb^2 / dHvap in temperature. Carbon
// dioxide has no normal boiling point (it sublimes at 1.01325 bar).
TEST(Published, NormalBoilingPointsWithinTheCorrelationsAccuracy) {
    const Library wyl("wyl");
    for (const props::ComponentData& c : props::component_table()) {
        if (std::isnan(c.hvap_tb)) continue;
        const ActiveComponents list({std::string(c.name)});
        Block b;
        b.real(1.01325).reals({1.0}).out();
        const Block::Result r = b.call(wyl.routine("TX55IF_gpibtx"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        const double tolerance = 0.01 * props::kGasConstantGJ * c.tb * c.tb / c.hvap_tb;
        EXPECT_NEAR(props::to_kelvin(r.outputs[0]), c.tb, tolerance) << c.name;
    }
}

// Benzene and toluene form a nearly ideal solution; 40 mol % benzene at 1 atm starts to boil at
// 95.1 C with a vapour of 62.0 mol % benzene (R.M. Felder, R.W. Rousseau, "Elementary
// Principles of Chemical Processes", 3rd ed., Wiley 2000, section 6.4).
TEST(Published, BenzeneTolueneBubblePoint) {
    const Library wyl("wyl");
    const ActiveComponents list({"BENZENE", "TOLUENE"});
    Block b;
    b.real(1.01325).real(0.0).reals({0.4, 0.6}).out().outs(2).outs(2).out().out();
    const Block::Result r = b.call(wyl.routine("TX55IF_gpi2pv"));
    ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    EXPECT_NEAR(r.outputs[0], 95.1, 0.3);
    EXPECT_NEAR(r.outputs[1], 0.620, 0.005);
}

// Water and n-hexane are nearly immiscible: their heteroazeotrope boils at 61.6 C at 1 atm with
// 5.6 % water by mass in the vapour (CRC Handbook of Chemistry and Physics, azeotropic data).
TEST(Published, WaterHexaneHeteroazeotrope) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "N-HEXANE"});
    Block b;
    b.real(1.01325).real(0.0).reals({0.5, 0.5}).text("DECANT");
    b.out().outs(2).outs(2).outs(2).out().out().out().out();
    const Block::Result r = b.call(wyl.routine("TX55IF_gpi3pv"));
    ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
    EXPECT_NEAR(r.outputs[0], 61.6, 0.5);
    const double yw = r.outputs[1];
    const double water_mass = yw * 18.015 / (yw * 18.015 + (1.0 - yw) * 86.177);
    EXPECT_NEAR(water_mass, 0.056, 0.005);
}

} // namespace
