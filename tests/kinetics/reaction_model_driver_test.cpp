// The reaction-rate entry models solved on the driver over the first-order power-law reaction
// R1, 2 METHANOL -> ETHANOL + WATER: the component rates are the stoichiometric coefficients
// times the reaction rate, the heat correction is the reaction's heat beyond its reference times
// the rate, a switched-off reaction gives zero rates, and each plug-flow point reacts at its own
// state.
#include "reaction_model_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace kintest;

namespace {

const std::map<std::string, double> kReactionModelCoefficients = {
    {"WATER", 1.0}, {"METHANOL", -2.0}, {"ETHANOL", 1.0}};

// The rate of R1 at a temperature in C and a METHANOL molarity: k c, in the rate's base units.
double ReactionModelRate(RK_UVORXNCFG& cfg, double celsius, double molarity) {
    const double k = 2.5 * std::exp(-0.01 * 1e6 / (8.31433 * (celsius + 273.15)));
    return 3600.0 * cfg.RXNPARAM("R1").RATEUNITCONV.Real() * k * molarity;
}

// A point at a temperature in C and 2 bar with WATER 0.2, METHANOL at `methanol` and ETHANOL
// the rest, fixed as the user fixes them; `z(c)` is the point's mole fraction.
template <class Z>
void ReactionModelFixState(RK_REALVARIABLE& t, RK_REALVARIABLE& p, Z&& z, double celsius,
                           double methanol) {
    UserReal(t, celsius);
    UserReal(p, 2.0);
    FixAtValue(t);
    FixAtValue(p);
    const std::map<std::string, double> x = {
        {"WATER", 0.2}, {"METHANOL", methanol}, {"ETHANOL", 0.8 - methanol}};
    for (const auto& [c, value] : x) {
        UserReal(z(c.c_str()), value);
        FixAtValue(z(c.c_str()));
    }
}

// The tree assigned, the entry model's state fixed by `fix(model)` as the user gives it, and the
// tree built and solved: the solve's report (not converged, with a failure, where a build fails).
template <class E, class F>
sim::SolveReport ReactionModelReport(EntrySetup<E>& k, sim::Flowsheet& sheet, F&& fix) {
    EXPECT_EQ(k.Assign(), 0);
    fix(k.model);
    bool built = k.AdoptInto(sheet) && sheet.Build();
    if (built) {
        FixUnread(k.model);
        built = sheet.Build();
    }
    if (!built) {
        ADD_FAILURE() << sheet.Error();
        return {};
    }
    return sheet.Solve();
}

// As ReactionModelReport, the solve converged.
template <class E, class F>
void ReactionModelSolve(EntrySetup<E>& k, sim::Flowsheet& sheet, F&& fix) {
    const auto report = ReactionModelReport(k, sheet, fix);
    ASSERT_TRUE(report.converged) << report.message;
}

// The single point at 150 C with METHANOL at 0.3.
void ReactionModelSinglePoint(RK_UVORXNRATE& e) {
    ReactionModelFixState(
        e.T, e.P, [&](const char* c) -> auto& { return e.Z(c); }, 150.0, 0.3);
}

// The three points of a profile: point i at 130 + 10 i C with METHANOL at 0.1 + 0.1 i.
double ReactionModelPointCelsius(int i) {
    return 130.0 + 10.0 * i;
}
double ReactionModelPointMethanol(int i) {
    return 0.1 + 0.1 * i;
}
void ReactionModelProfile(RK_UVOPLUGRXNRATE& e) {
    for (int i = 1; i <= 3; ++i)
        ReactionModelFixState(
            e.T(i), e.P(i), [&](const char* c) -> auto& { return e.Z(c, i); },
            ReactionModelPointCelsius(i), ReactionModelPointMethanol(i));
}

// One point at 150 C and 2 bar with METHANOL at 0.3: the reaction rate
// is k c(METHANOL) with the molarity the phase density gives, each component's rate its
// coefficient times it, and the heat correction the heat of reaction beyond the user's reference
// times the rate.
TEST(ReactionModelsOnTheDriver, ASinglePointModelGivesStoichiometryTimesTheRate) {
    EntrySetup<RK_UVORXNRATE> k(EntryCase{});
    sim::Flowsheet sheet;
    ReactionModelSolve(k, sheet, ReactionModelSinglePoint);
    if (HasFatalFailure()) return;
    RK_UVORXNRATE& e = k.model;
    RK_UVORXNMODEL& rxn = e.IRXNMODEL;
    const double molarity = rxn.DRVFORCE(1).CONC("METHANOL").Real();
    EXPECT_NEAR(molarity, 0.3 * e.RHO.Real(), 1e-9 * molarity);
    const double rate = ReactionModelRate(*k.cfg, 150.0, molarity);
    EXPECT_NEAR(rxn.RATE("R1").Real(), rate, 1e-9 * rate);
    for (const auto& [c, coef] : kReactionModelCoefficients)
        EXPECT_NEAR(e.RATE(c.c_str()).Real(), coef * rate, 1e-9 * rate) << c;
    EXPECT_NEAR(e.DHRXNREF("R1").Real(), kReferenceHeat, 1e-9);
    const double heat = e.IRXNCFGMODEL(1).CALCDHRXN(1).DHPROP("R1").Real();
    EXPECT_NEAR(e.QRXNCORR.Real(), (heat - kReferenceHeat) * rate,
                1e-9 * std::fabs((heat - kReferenceHeat) * rate));
}

// The point's concentrations take its fractions as given, its molecular weight divides them by
// their sum: fractions that do not sum to one are refused before the solve, naming the sum and each
// value; fractions that do are taken, and the rate is k c of their methanol, c = z P / (R T).
TEST(ReactionModelsOnTheDriver, ASinglePointsFractionsAreCheckedAsTheRowsTakeThem) {
    struct Case {
        double water, methanol;
        bool solved;
        const char* sum;
        const char* value;
    };
    for (const Case& c :
         {Case{0.7, 0.7, false, "sum to 1.4, not to one", "Z(METHANOL) = 0.7"},
          Case{0.003, 0.002, false, "sum to 0.005, not to one", "Z(METHANOL) = 0.002"},
          Case{0.4, 0.6, true, nullptr, nullptr}}) {
        SCOPED_TRACE(c.sum ? c.sum : "summing to one");
        EntrySetup<RK_UVORXNRATE> k(EntryCase{});
        sim::Flowsheet sheet;
        const auto report = ReactionModelReport(k, sheet, [&](RK_UVORXNRATE& e) {
            ReactionModelSinglePoint(e);
            UserReal(e.Z("WATER"), c.water);
            UserReal(e.Z("METHANOL"), c.methanol);
            UserReal(e.Z("ETHANOL"), 0.0);
        });
        EXPECT_EQ(report.converged, c.solved) << report.message;
        std::string said;
        for (const sim::Message& m : report.messages) said += m.Describe() + "\n";
        if (c.solved) {
            EXPECT_EQ(said.find("not to one"), std::string::npos) << said;
            const double molarity = c.methanol * 2e5 / (8314.462618 * (150.0 + 273.15));
            const double rate = ReactionModelRate(*k.cfg, 150.0, molarity);
            EXPECT_NEAR(k.model.IRXNMODEL.RATE("R1").Real(), rate, 1e-8 * rate);
            continue;
        }
        for (const char* text : {c.sum, c.value})
            EXPECT_NE(said.find(text), std::string::npos) << text << " in:\n" << said;
    }
}

// A profile's point is checked as a single point is: point 2's fractions summing to 1.4 are
// refused before the solve, naming the point, each value and the sum.
TEST(ReactionModelsOnTheDriver, APlugFlowPointsFractionsAreCheckedAsASinglePoints) {
    EntrySetup<RK_UVOPLUGRXNRATE> k(EntryCase{.points = 3});
    sim::Flowsheet sheet;
    const auto report = ReactionModelReport(k, sheet, [](RK_UVOPLUGRXNRATE& e) {
        ReactionModelProfile(e);
        UserReal(e.Z("WATER", 2), 0.7);
        UserReal(e.Z("METHANOL", 2), 0.7);
        UserReal(e.Z("ETHANOL", 2), 0.0);
    });
    EXPECT_FALSE(report.converged);
    EXPECT_EQ(report.iterations, 0);
    for (const char* text : {"point 2 Z(METHANOL) = 0.7", "sum to 1.4, not to one"})
        EXPECT_NE(report.message.find(text), std::string::npos)
            << text << " in: " << report.message;
}

// R1 switched off in its configuration: no rate law, the rate zero, every component rate and the
// heat correction zero, for a single point and along a profile.
TEST(ReactionModelsOnTheDriver, AllReactionsOffGiveZeroRates) {
    const auto off = [](ReactionConfiguration& k) {
        UserText(k.cfg->RXNPARAM("R1").STATUS, "Off");
        EXPECT_EQ(Settle(*k.cfg), 0);
    };
    {
        EntrySetup<RK_UVORXNRATE> k(EntryCase{});
        off(k);
        sim::Flowsheet sheet;
        ReactionModelSolve(k, sheet, ReactionModelSinglePoint);
        if (HasFatalFailure()) return;
        EXPECT_EQ(k.model.IRXNMODEL.RXNDIST("R1").POWERLAW.Lookup(1), nullptr);
        for (const auto& [c, coef] : kReactionModelCoefficients)
            EXPECT_EQ(k.model.RATE(c.c_str()).Real(), 0.0) << c;
        EXPECT_EQ(k.model.QRXNCORR.Real(), 0.0);
    }
    {
        EntrySetup<RK_UVOPLUGRXNRATE> k(EntryCase{.points = 3});
        off(k);
        sim::Flowsheet sheet;
        ReactionModelSolve(k, sheet, ReactionModelProfile);
        if (HasFatalFailure()) return;
        for (int i = 1; i <= 3; ++i) {
            for (const auto& [c, coef] : kReactionModelCoefficients)
                EXPECT_EQ(k.model.RATE(c.c_str(), i).Real(), 0.0) << c << " " << i;
            EXPECT_EQ(k.model.QRXNCORR(i).Real(), 0.0) << i;
        }
    }
}

// Three points at 140, 150 and 160 C with METHANOL at 0.2, 0.3 and 0.4: each point's rates come
// from its own temperature and composition.
TEST(ReactionModelsOnTheDriver, EachPlugFlowPointReactsAtItsOwnState) {
    EntrySetup<RK_UVOPLUGRXNRATE> k(EntryCase{.points = 3});
    sim::Flowsheet sheet;
    ReactionModelSolve(k, sheet, ReactionModelProfile);
    if (HasFatalFailure()) return;
    RK_UVOPLUGRXNRATE& e = k.model;
    double previous = 0.0;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        RK_UVORXNMODEL& rxn = e.IRXNMODEL(i);
        const double molarity = rxn.DRVFORCE(1).CONC("METHANOL").Real();
        EXPECT_NEAR(molarity, ReactionModelPointMethanol(i) * e.RHO(i).Real(), 1e-9 * molarity);
        const double rate = ReactionModelRate(*k.cfg, ReactionModelPointCelsius(i), molarity);
        for (const auto& [c, coef] : kReactionModelCoefficients)
            EXPECT_NEAR(e.RATE(c.c_str(), i).Real(), coef * rate, 1e-9 * rate) << c;
        EXPECT_GT(rate, previous);
        previous = rate;
    }
}

} // namespace
