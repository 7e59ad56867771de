// Electrolyte equilibria: the residuals vanish where the liquid's fugacities satisfy the
// constant that the constant routines give, and the constants behave as constants of reactions.
#include "wyl/routine_harness.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// Four names against three components, so the entries are not matched to components one by one.
const std::vector<std::string> kTypes{"VLE", "Dis", "ion", "Salt"};
// Methanol to ethanol in water: a reaction of the package's components whose equilibrium lies
// inside the liquid's composition range.
const std::vector<double> kNu{0.0, -1.0, 1.0};

// Calls the salt routine when slack is given and the plain equilibrium routine when it is null.
// The whole result is returned unchecked, so that BadInputsFail can look at ifail.
Block::Result residual(const Library& wyl, double t, const std::vector<double>& x,
                       const std::vector<double>& nu, const std::vector<std::string>& types,
                       const double* slack = nullptr) {
    Block b;
    b.real(t).real(1.0).reals(x).texts(types).reals(nu);
    // Tests the pointer, not the number, so a slack of 0.0 is still packed. It has to follow the
    // coefficients and come before the output.
    if (slack) b.real(*slack);
    b.out();
    return b.call(wyl.routine(slack ? "TX55IF_wylSaltResid" : "TX55IF_wylEqResid"));
}

// Expects a block with inputs only and appends the single output itself. The block is taken by
// value, so the caller's copy stays without that output.
double value(const Library& wyl, const char* routine, Block b) {
    const Block::Result r = b.out().call(wyl.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << wyl.last_failure();
    return r.outputs.at(0);
}

// Keeps water at half and shares the other half between methanol and ethanol, so the sum stays 1
// for any s: 0.2 gives 0.5, 0.4, 0.1.
std::vector<double> liquid(double s) {
    return {0.5, 0.5 * (1.0 - s), 0.5 * s};
}

TEST(Electrolytes, ResidualVanishesAtTheEquilibriumOfTheConstant) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "METHANOL", "ETHANOL"});
    for (const double t : {25.0, 60.0}) {
        // The ends stay just off 0 and 1, because a reactant with a fraction of zero makes the
        // residual call fail.
        double lo = 1e-9, hi = 1.0 - 1e-9;
        // Bisection: a negative residual means too little ethanol, so the lower end moves up. A
        // hundred halvings take the bracket down to the resolution of a double.
        for (int k = 0; k < 100; ++k) {
            const double mid = 0.5 * (lo + hi);
            (residual(wyl, t, liquid(mid), kNu, kTypes).outputs[0] < 0.0 ? lo : hi) = mid;
        }
        const std::vector<double> x = liquid(0.5 * (lo + hi));
        Block gamma, psat;
        gamma.real(t).real(1.0).reals(x).outs(3);
        psat.real(t).outs(3);
        const std::vector<double> g = gamma.call(wyl.routine("TX55IF_gpilax")).outputs,
                                  ps = psat.call(wyl.routine("TX55IF_gpizp0")).outputs;
        // Each fugacity is x gamma Psat. Water has coefficient 0 and drops out, and the other two
        // coefficients sum to 0, so no pressure is left in the quotient.
        const double quotient = (x[2] * g[2] * ps[2]) / (x[1] * g[1] * ps[1]);
        Block k;
        k.real(t).reals(kNu);
        EXPECT_NEAR(value(wyl, "TX55IF_gpikeq_elec", k) / quotient, 1.0, 1e-8) << t;
    }
}

TEST(Electrolytes, SaltResidualTakesTheProductsAndTheSlack) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "METHANOL", "ETHANOL"});
    const std::vector<double> x{0.6, 0.3, 0.1}, products{0.0, 0.0, 1.0};
    // The plain residual is the logarithm of the quotient over K, which is why its exponential
    // appears below. With a residual of 0 and a slack of 0.5, the salt residual is 0.5.
    const double eq = residual(wyl, 40.0, x, products, kTypes).outputs[0];
    for (const double slack : {0.0, 0.5, 3.0}) {
        // Products only: the ion product over K, less 1, moved by the slack.
        EXPECT_NEAR(residual(wyl, 40.0, x, products, kTypes, &slack).outputs[0],
                    std::exp(eq) - 1.0 + slack, 1e-12);
        // The reactant (the solid salt) has unit activity: its fraction does not matter.
        EXPECT_NEAR(residual(wyl, 40.0, x, kNu, kTypes, &slack).outputs[0],
                    residual(wyl, 40.0, {0.6, 0.05, 0.1}, kNu, kTypes, &slack).outputs[0], 1e-12);
    }
}

TEST(Electrolytes, ConstantsBehaveAsReactionConstants) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "METHANOL", "ETHANOL"});
    // ln K is linear in the coefficients, so reversing the reaction inverts K and doubling it
    // squares K: a K of 3 goes with 1/3 and 9.
    const std::vector<double> nu{1.0, -2.0, 1.0}, reverse{-1.0, 2.0, -1.0}, twice{2.0, -4.0, 2.0};
    auto k = [&](double t, const std::vector<double>& n) {
        Block b;
        b.real(t).reals(n);
        return value(wyl, "TX55IF_gpikeq_elec", b);
    };
    // This routine takes a pressure between T and the coefficients and returns the logarithm,
    // unlike the one behind k.
    auto ln_k = [&](double t, const std::vector<double>& n) {
        Block b;
        b.real(t).real(1.0).reals(n);
        return value(wyl, "TX55IF_gpikrxn_elec", b);
    };
    for (const double t : {0.0, 25.0, 100.0}) {
        EXPECT_GT(k(t, nu), 0.0);
        EXPECT_NEAR(k(t, nu) * k(t, reverse), 1.0, 1e-10);
        EXPECT_NEAR(k(t, twice) / (k(t, nu) * k(t, nu)), 1.0, 1e-10);
        EXPECT_NEAR(std::log(k(t, nu)), ln_k(t, nu), 1e-10);
        // With no reaction ln K is exactly 0, so K can be compared without a tolerance.
        EXPECT_EQ(k(t, {0.0, 0.0, 0.0}), 1.0);
        // Smooth in T: second differences small against the first.
        const double h = 0.5, d1 = ln_k(t + h, nu) - ln_k(t - h, nu);
        // d1 spans 1 degree, so a d1 of 0.02 allows a second difference of 2e-4. The added 1e-12
        // keeps the bound above rounding where d1 is close to zero.
        EXPECT_LT(std::abs(ln_k(t + h, nu) - 2.0 * ln_k(t, nu) + ln_k(t - h, nu)),
                  1e-2 * std::abs(d1) + 1e-12);
    }
}

TEST(Electrolytes, InitialisationBringsTheTemperatureIntoRange) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "METHANOL", "ETHANOL"});
    struct Case {
        double t, low, high, expected;
    };
    // One temperature above the range, one below it and one inside, which must come back
    // unchanged.
    for (const Case& c : {Case{500.0, 0.0, 100.0, 100.0}, Case{-50.0, 0.0, 100.0, 0.0},
                          Case{40.0, 0.0, 100.0, 40.0}}) {
        Block init;
        init.real(c.t).real(c.low).real(c.high).reals(kNu).out();
        const Block::Result r = init.call(wyl.routine("TX55IF_gpikrxn_init"));
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << wyl.last_failure();
        // The routine writes the limited temperature back into its own input, so it is read from
        // the block after the call and not from the outputs.
        EXPECT_EQ(init.input_value(0), c.expected);
        Block at;
        at.real(c.expected).real(1.0).reals(kNu);
        // The output is ln K at the limited temperature, not at the one passed in: 500 gives the
        // constant at 100.
        EXPECT_EQ(r.outputs[0], value(wyl, "TX55IF_gpikrxn_elec", at));
    }
}

TEST(Electrolytes, BadInputsFail) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "METHANOL", "ETHANOL"});
    const std::vector<double> x{0.6, 0.3, 0.1};
    EXPECT_NE(residual(wyl, 25.0, x, kNu, {"VLE", "Solid"}).ifail, RK_IFAIL_SUCCESS);
    // Methanol is the reactant and has a fraction of 0, whose logarithm does not exist.
    EXPECT_NE(residual(wyl, 25.0, {0.6, 0.0, 0.4}, kNu, kTypes).ifail, RK_IFAIL_SUCCESS);
    // Two coefficients for three components.
    EXPECT_NE(residual(wyl, 25.0, x, {1.0, 1.0}, kTypes).ifail, RK_IFAIL_SUCCESS);
    // -400 C lies below absolute zero.
    EXPECT_NE(residual(wyl, -400.0, x, kNu, kTypes).ifail, RK_IFAIL_SUCCESS);
    const double nan = std::nan("");
    EXPECT_NE(residual(wyl, 25.0, x, kNu, kTypes, &nan).ifail, RK_IFAIL_SUCCESS);
    Block empty_range;
    // The lower limit of 100 is above the upper limit of 0, so no temperature fits; the failed
    // call must also leave the input at 25.
    empty_range.real(25.0).real(100.0).real(0.0).reals(kNu).out();
    EXPECT_NE(empty_range.call(wyl.routine("TX55IF_gpikrxn_init")).ifail, RK_IFAIL_SUCCESS);
    EXPECT_EQ(empty_range.input_value(0), 25.0);
}

} // namespace
