// The rate laws solved on the driver inside a model that holds one as a reaction model does:
// the rate of a first-order reaction, reversible reactions at their equilibrium, and the
// equilibrium law's rate off its equilibrium.
#include "rate_law_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kintest;

namespace {

// A first-order irreversible reaction: its rate is k c, with k from its Arrhenius form, in the
// base units of the rate.
TEST(RateLawsOnTheDriver, AFirstOrderRateIsTheRateConstantTimesTheConcentration) {
    RateLawSetup k(RateLawCase{});
    RK_UVORXNPARAMUNION& r = k.cfg->RXNPARAM("R1");
    UserReal(r.EXPONENT("METHANOL"), 1.0);
    UserReal(r.TEMP_EXP, 0.0);
    k.State();
    sim::Flowsheet sheet;
    ASSERT_TRUE(k.AdoptInto(sheet));
    for (const std::string& c : kReactionComponents) FixAtValue(k.holder.DRVFORCE(1).Z(c.c_str()));
    ASSERT_TRUE(k.Complete(sheet, false)) << sheet.Error();
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    const double tk = 150.0 + 273.15;
    const double rateConstant = 2.5 * std::exp(-0.01 * 1e6 / (8.31433 * tk));
    const double c = 0.3 * 10.0; // METHANOL's molarity
    EXPECT_NEAR(k.holder.K("R1").Real(), rateConstant, 1e-12 * rateConstant);
    const double rate = 3600.0 * r.RATEUNITCONV.Real() * rateConstant * c;
    EXPECT_NEAR(k.holder.RATE("R1").Real(), rate, 1e-10 * rate);
    EXPECT_EQ(k.holder.DRVFORCETERMREV("R1").Real(), 0.0);
}

// A reversible reaction held at equilibrium by the ethanol it is given, with no net rate or, for
// the equilibrium law in the steady state with its class's own row for it, by the equilibrium
// itself whatever the rate the reaction model gives: the concentrations satisfy the equilibrium
// constant, 2 from its correlation, c(ETHANOL) c(WATER) / c(METHANOL)^2 = 2, and so do the
// reverse rate constant of the driving-force laws and the equilibrium law's product.
TEST(RateLawsOnTheDriver, AReversibleReactionAtEquilibriumSatisfiesItsConstant) {
    struct Case {
        const char* law;
        const char* distinctSteadyState;
        double rate;
    };
    for (const Case& c : {Case{"PowerLaw", "No", 0.0}, Case{"GLHHW", "No", 0.0},
                          Case{"Equil", "No", 0.0}, Case{"Equil", "Yes", 0.7}}) {
        SCOPED_TRACE(std::string(c.law) + " " + c.distinctSteadyState);
        RateLawSetup k(RateLawCase{
            .law = c.law, .reversible = "Yes", .distinctSteadyState = c.distinctSteadyState});
        k.State();
        sim::Flowsheet sheet;
        ASSERT_TRUE(k.AdoptInto(sheet));
        RK_MF2CONC& m = k.holder.DRVFORCE(1);
        FixAtValue(m.Z("METHANOL"));
        FixAtValue(m.Z("WATER"));
        UserReal(k.holder.RATE("R1"), c.rate);
        FixAtValue(k.holder.RATE("R1"));
        ASSERT_TRUE(k.Complete(sheet, true)) << sheet.Error();
        const auto report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        RK_RATEHOLDER& h = k.holder;
        const double keq = h.KEQ("R1").Real();
        EXPECT_NEAR(keq, 2.0, 1e-12);
        if (std::string(c.law) == "Equil") {
            EXPECT_NEAR(h.EQUIL(1).SOLMODE.Real(), 1.0, 1e-12) << "the steady state";
            EXPECT_NEAR(h.EQUIL(1).CONCPROD.Real(), keq, 1e-9);
        } else {
            EXPECT_NEAR(h.KREV("R1").Real() * keq, h.K("R1").Real(), 1e-12 * h.K("R1").Real());
        }
        const double cm = m.CONC("METHANOL").Real(), ce = m.CONC("ETHANOL").Real();
        const double cw = m.CONC("WATER").Real();
        EXPECT_NEAR(ce * cw / (cm * cm), 2.0, 1e-9);
        EXPECT_NEAR(m.Z("ETHANOL").Real(), 2.0 * 9.0 / 2.0 / 10.0, 1e-9);
    }
}

// The equilibrium law, with its constant 2 from its correlation and its class's rate constant 3,
// off its equilibrium: RATE = 3 (2 - c(ETHANOL) c(WATER) / c(METHANOL)^2) / 2 at the molarities
// 5, 2 and 3.
TEST(RateLawsOnTheDriver, TheEquilibriumRateIsProportionalToTheDistanceFromEquilibrium) {
    for (const char* powMethod : {"Standard", "Procedure"}) {
        SCOPED_TRACE(powMethod);
        RateLawSetup k(RateLawCase{.law = "Equil", .powMethod = powMethod});
        k.State();
        sim::Flowsheet sheet;
        ASSERT_TRUE(k.AdoptInto(sheet));
        for (const std::string& c : kReactionComponents)
            FixAtValue(k.holder.DRVFORCE(1).Z(c.c_str()));
        ASSERT_TRUE(k.Complete(sheet, true)) << sheet.Error();
        const auto report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        RK_EQUILRXNRATE& m = k.holder.EQUIL(1);
        const double product = 5.0 * 2.0 / (3.0 * 3.0);
        EXPECT_NEAR(k.holder.KEQ("R1").Real(), 2.0, 1e-12);
        EXPECT_NEAR(m.CONCPROD.Real(), product, 1e-12);
        EXPECT_NEAR(k.holder.RATE("R1").Real(), 3.0 * (2.0 - product) / 2.0, 1e-12);
    }
}

} // namespace
