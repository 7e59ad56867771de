// The equilibrium relations and the phase factor.
#include "wyl/routine_harness.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

const std::vector<std::string> kFlashNames{"METHANE", "PROPANE", "N-PENTANE", "BENZENE"};
const std::vector<double> kFeed{0.3, 0.2, 0.3, 0.2};
constexpr double kFlashT = 40.0, kFlashP = 8.0;

// The vapour comes first, matching the output order of the flash, and `rigorous_flash` fills the
// members by position.
struct Equilibrium {
    std::vector<double> y, x;
};

Equilibrium rigorous_flash(const Library& wyl) {
    const std::size_t n = kFeed.size();
    Block b = Block().real(kFlashT).real(kFlashP).reals(kFeed).outs(n).outs(n).out().out().out();
    const std::vector<double> r = b.call(wyl.routine("TX55IF_gpi2fe")).outputs;
    // The first four values are the vapour and the next four the liquid, one for each component of
    // kFeed; the three scalars after them are dropped. A change in the length of kFeed has to be
    // carried into these offsets.
    return {{r.begin(), r.begin() + 4}, {r.begin() + 4, r.begin() + 8}};
}

// Returns all residuals of one call, one per component for the vector forms and a single one for
// the local relations.
std::vector<double> resid(const Library& lib, const char* routine, Block b) {
    const Block::Result r = b.call(lib.routine(routine), RK_CALL_DERIVATIVES);
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << lib.last_failure();
    return r.outputs;
}

// At equilibrium every form of the relation vanishes with full efficiency, whatever the Murphree
// reference vapour; with zero efficiency the Murphree vapour is the reference.
TEST(Relations, VanishAtTheRigorousEquilibrium) {
    const Library wyl("wyl"), local("RKPropMod");
    const ActiveComponents list(kFlashNames);
    const Equilibrium e = rigorous_flash(wyl);
    const std::size_t n = kFeed.size();
    // `yin` is the reference vapour for the Murphree forms. It differs from the equilibrium
    // vapour, so the zero-efficiency residuals below are not zero by accident.
    const std::vector<double> one(n, 1.0), zero(n, 0.0), yin{0.25, 0.25, 0.25, 0.25};
    // The order of the results matters below: entries 0 and 2 are the plain forms, 1 and 3 the
    // Murphree forms that take `yin`.
    const auto forms = [&](const std::vector<double>& eff) {
        return std::vector<std::vector<double>>{
            resid(local, "TX55IF_spykxD",
                  Block()
                      .reals(e.y)
                      .reals(e.x)
                      .reals(eff)
                      .real(0.0)
                      .real(kFlashT)
                      .real(kFlashP)
                      .text("Vapor-Liquid")
                      .outs(n)),
            resid(local, "TX55IF_spykx_murphreeD",
                  Block()
                      .reals(e.y)
                      .reals(e.x)
                      .reals(eff)
                      .real(0.0)
                      .reals(yin)
                      .real(kFlashT)
                      .real(kFlashP)
                      .text("Vapor-Liquid")
                      .outs(n)),
            resid(local, "TX55IF_spykxw",
                  Block().reals(e.y).reals(e.x).reals(eff).real(kFlashT).real(kFlashP).outs(n)),
            resid(local, "TX55IF_spykx_murphreew",
                  Block()
                      .reals(e.y)
                      .reals(e.x)
                      .reals(eff)
                      .reals(yin)
                      .real(kFlashT)
                      .real(kFlashP)
                      .outs(n))};
    };
    for (const std::vector<double>& r : forms(one))
        for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(r[i], 0.0, 1e-10) << kFlashNames[i];
    const std::vector<std::vector<double>> none = forms(zero);
    for (std::size_t i = 0; i < n; ++i) {
        // Only entries 1 and 3 have a reference vapour. At zero efficiency the vapour they compare
        // e.y with is `yin` itself, so the residual is the plain difference: a y of 0.6 would
        // leave 0.6 - 0.25 = 0.35.
        EXPECT_DOUBLE_EQ(none[1][i], e.y[i] - yin[i]);
        EXPECT_DOUBLE_EQ(none[3][i], e.y[i] - yin[i]);
    }
    // The local relations of a data set fitted at the equilibrium vanish there too.
    Block update = Block().real(kFlashT).real(kFlashP).reals(e.x).reals(e.y).real(0.5).reals(one);
    for (int k = 0; k < 6; ++k) update.real(1.0);
    update.integer(1).out();
    const double id = update.call(local.routine("TX55IF_gpl2pf")).outputs[0];
    for (std::size_t i = 0; i < n; ++i) {
        // The local relations work on one component at a time, picked by name, with scalar y and x
        // and an efficiency of 1.0.
        const auto local_relation = [&](bool murphree) {
            Block b = Block().real(e.y[i]).real(e.x[i]).real(1.0).real(0.0);
            // The Murphree form takes its reference vapour at this position, ahead of temperature
            // and pressure. At full efficiency its value must not matter, so 0.3 serves for every
            // component.
            if (murphree) b.real(0.3);
            b.real(kFlashT).real(kFlashP).text(kFlashNames[i]).real(id).integer(1).out();
            return resid(local, murphree ? "TX55IF_spykx_murphreel" : "TX55IF_spykxl",
                         std::move(b))[0];
        };
        EXPECT_NEAR(local_relation(false), 0.0, 1e-10) << kFlashNames[i];
        EXPECT_NEAR(local_relation(true), 0.0, 1e-10) << kFlashNames[i];
    }
}

struct Factor {
    double fraction, factor;
    bool one; // the phase factor is exactly 1
};

const Factor kFactors[] = {
    {0.0, 0.3, true},   {0.7, 0.0, true},   {0.0, 0.0, true},
    {1e-12, 0.0, true}, {0.2, 0.3, false},  {1e-9, 1e-9, false},
    {-0.1, 0.0, false}, {0.0, -0.2, false}, {-0.1, 0.4, false},
};

// The phase factor of `fraction` and `factor`, with its derivatives.
Block::Result PhaseFactorAt(const Library& local, double fraction, double factor) {
    return Block().real(fraction).real(factor).out().call(local.routine("TX55IF_spphasef"),
                                                          RK_CALL_DERIVATIVES);
}

TEST(PhaseFactor, IsOneExactlyWhenTheSmallerOfFractionAndFactorIsZero) {
    const Library local("RKPropMod");
    for (const Factor& f : kFactors) {
        const Block::Result r = PhaseFactorAt(local, f.fraction, f.factor);
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS);
        // Compares exactly, without a tolerance: a result merely close to 1 counts as not 1.
        EXPECT_EQ(r.outputs[0] == 1.0, f.one) << f.fraction << ", " << f.factor;
        // At 0, 0 the plain quotient a / r would be 0 / 0, so this row checks that the corner
        // yields finite slopes.
        EXPECT_TRUE(std::isfinite(r.d(0, 0)) && std::isfinite(r.d(0, 1)));
    }
}

// The derivatives, worked by hand from 1 + a + b - sqrt(a^2 + b^2): 1 - a / r and 1 - b / r with
// r = sqrt(a^2 + b^2); at the corner, and within rounding of it (a factor lifted off 0 by a Newton
// step's rounding while its phase stays absent), the limits along a = b, 1 - 1 / sqrt(2) each, so
// that the row still ties the factor there.
struct FactorSlope {
    // `byFraction` and `byFactor` are the expected slopes of the one output against input 0 and
    // input 1.
    double fraction, factor, byFraction, byFactor;
};

TEST(PhaseFactor, DerivativesAreTheFunctionsAndTheCornersWithinRoundingOfIt) {
    const Library local("RKPropMod");
    const double edge = 1.0 - 1.0 / std::sqrt(2.0);
    // For 3e-6 and 4e-6, r is 5e-6 and the slopes are 1 - 0.6 = 0.4 and 1 - 0.8 = 0.2, the same as
    // for 0.3 and 0.4. The pair 3e-13 and 4e-13 has the same ratio but must give the corner's
    // slopes, so the switch has to lie between a radius of 5e-13 and one of 1e-6.
    const FactorSlope kSlopes[] = {
        {0.0, 0.0, edge, edge},     {0.0, 3e-17, edge, edge}, {3e-17, 0.0, edge, edge},
        {3e-13, 4e-13, edge, edge}, {0.0, 1e-6, 1.0, 0.0},    {1e-6, 0.0, 0.0, 1.0},
        {3e-6, 4e-6, 0.4, 0.2},     {0.3, 0.4, 0.4, 0.2},
    };
    for (const FactorSlope& f : kSlopes) {
        const Block::Result r = PhaseFactorAt(local, f.fraction, f.factor);
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS);
        EXPECT_NEAR(r.d(0, 0), f.byFraction, 1e-12) << f.fraction << ", " << f.factor;
        EXPECT_NEAR(r.d(0, 1), f.byFactor, 1e-12) << f.fraction << ", " << f.factor;
    }
}

// Each library keeps its own failure injections and call log.
TEST(PhaseFactor, FailureInjectionBelongsToTheLibrary) {
    const Library local("RKPropMod"), wyl("wyl");
    Block b = Block().real(0.2).real(0.0).out();
    // Set on `wyl` only, so the call into `local` that follows must still succeed.
    wyl.inject_failure("TX55IF_spphasef", -1);
    EXPECT_EQ(b.call(local.routine("TX55IF_spphasef")).ifail, RK_IFAIL_SUCCESS);
    // The count of 1 covers a single call: the next one fails and the one after it succeeds again.
    local.inject_failure("TX55IF_spphasef", 1);
    EXPECT_NE(b.call(local.routine("TX55IF_spphasef"), RK_CALL_DERIVATIVES).ifail,
              RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.call(local.routine("TX55IF_spphasef"), RK_CALL_DERIVATIVES).ifail,
              RK_IFAIL_SUCCESS);
    EXPECT_EQ(local.call_count("TX55IF_spphasef", RK_CALL_RESIDUAL), 1);
    // The injected failure is logged as well, which makes two derivative calls although only one
    // succeeded. `wyl` was never called, so its count stays 0.
    EXPECT_EQ(local.call_count("TX55IF_spphasef", RK_CALL_DERIVATIVES), 2);
    EXPECT_EQ(wyl.call_count("TX55IF_spphasef", RK_CALL_RESIDUAL), 0);
}

} // namespace
