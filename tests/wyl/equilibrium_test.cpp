// Activity coefficients, vapour pressures and ideal-gas Gibbs energies against the other routines
// and the package's reference data.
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

std::vector<double> call(const Library& wyl, const char* routine, Block b) {
    const Block::Result r = b.call(wyl.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << wyl.last_failure();
    return r.outputs;
}

const std::vector<std::string> kNames{"WATER", "ETHANOL", "BENZENE"};
const std::vector<double> kX{0.9, 0.08, 0.02};
constexpr double kT = 60.0, kP = 2.0;

// K = gamma Psat / P for the ideal-gas vapour; the liquid fugacity coefficient is K itself.
TEST(Equilibrium, KValuesAreActivityTimesVapourPressureOverPressure) {
    const Library wyl("wyl");
    const ActiveComponents list(kNames);
    const std::size_t n = kNames.size();
    const auto gamma = call(wyl, "TX55IF_gpilax", Block().real(kT).real(kP).reals(kX).outs(n));
    const auto psat = call(wyl, "TX55IF_gpizp0", Block().real(kT).outs(n));
    const auto k =
        call(wyl, "TX55IF_gpid0kx", Block().real(kT).real(kP).reals(kX).reals(kX).outs(n));
    const auto phi = call(wyl, "TX55IF_gpidlfu", Block().real(kT).real(kP).reals(kX).outs(n));
    const auto phi_v = call(wyl, "TX55IF_gpidvfu", Block().real(kT).real(kP).reals(kX).outs(n));
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(k[i], gamma[i] * psat[i] / kP, 1e-12 * k[i]) << kNames[i];
        EXPECT_NEAR(phi[i], k[i], 1e-12 * k[i]) << kNames[i];
        EXPECT_EQ(phi_v[i], 1.0) << kNames[i];
    }
}

// The unsymmetric convention divides a named solute's coefficient by its value at infinite
// dilution in the solvent, so that it tends to 1 as the solute vanishes; solvents keep theirs.
TEST(Equilibrium, UnsymmetricActivityCoefficients) {
    const Library wyl("wyl");
    const ActiveComponents list(kNames);
    const std::size_t n = kNames.size();
    const auto gamma = call(wyl, "TX55IF_gpilax", Block().real(kT).real(kP).reals(kX).outs(n));
    const auto unsymmetric = call(
        wyl, "TX55IF_gpiluax", Block().real(kT).real(kP).reals(kX).texts({"BENZENE", ""}).outs(n));
    EXPECT_DOUBLE_EQ(unsymmetric[0], gamma[0]);
    EXPECT_DOUBLE_EQ(unsymmetric[1], gamma[1]);
    EXPECT_NE(unsymmetric[2], gamma[2]);
    const auto dilute =
        call(wyl, "TX55IF_gpiluax",
             Block().real(kT).real(kP).reals({0.9, 0.1, 1e-12}).texts({"BENZENE"}).outs(n));
    EXPECT_NEAR(dilute[2], 1.0, 1e-9);
}

// The bubble pressure of a pure liquid is its vapour pressure; of a mixture, the pressure of the
// flash at vapour fraction 0; with free water, that of the three-phase flash.
TEST(Equilibrium, BubblePressuresAreTheFlashesAtVapourFractionZero) {
    const Library wyl("wyl");
    {
        const ActiveComponents list({"TOLUENE"});
        EXPECT_NEAR(call(wyl, "TX55IF_gpi0px", Block().real(kT).reals({1.0}).out())[0],
                    call(wyl, "TX55IF_gpizp0", Block().real(kT).outs(1))[0], 1e-10);
    }
    const ActiveComponents list({"WATER", "N-HEXANE"});
    const std::vector<double> z{0.5, 0.5};
    const double p2 = call(wyl, "TX55IF_gpi0px", Block().real(kT).reals(z).out())[0];
    EXPECT_NEAR(call(wyl, "TX55IF_gpi2tv",
                     Block().real(kT).real(0.0).reals(z).out().outs(2).outs(2).out().out())[0],
                p2, 1e-8);
    const auto psat = call(wyl, "TX55IF_gpizp0", Block().real(kT).outs(2));
    for (const auto& [routine, rigour] :
         {std::pair{"TX55IF_gpiwpx", "DECANT"}, std::pair{"TX55IF_gpi3px", "FULL"}}) {
        const double p3 = call(wyl, routine, Block().real(kT).reals(z).out())[0];
        Block tv = Block().real(kT).real(0.0).reals(z).text(rigour);
        tv.out().outs(2).outs(2).outs(2).out().out().out().out();
        EXPECT_NEAR(call(wyl, "TX55IF_gpi3tv", std::move(tv))[0], p3, 1e-8) << routine;
        // Liquids that hardly dissolve each other boil where their vapour pressures add up.
        EXPECT_NEAR(p3, psat[0] + psat[1], 1e-2 * p3) << routine;
    }
}

// At 298.15 K and 1 bar the ideal-gas Gibbs energy on the elements is the Gibbs energy of
// formation.
TEST(Equilibrium, IdealGasGibbsEnergiesAtTheReferenceStateAreTheGibbsEnergiesOfFormation) {
    const Library wyl("wyl");
    std::vector<std::string> names;
    std::vector<double> gf;
    for (const props::ComponentData& c : props::component_table()) {
        names.emplace_back(c.name);
        gf.push_back(c.gf);
    }
    const ActiveComponents list(names);
    const double t = props::kReferenceTemperature - props::kKelvinOffset;
    const auto g =
        call(wyl, "TX55IF_gpizgx_idlgas",
             Block().real(t).reals(std::vector<double>(names.size(), 1.0)).outs(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_NEAR(g[i], gf[i], 1e-12) << names[i];
}

} // namespace
