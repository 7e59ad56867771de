// The shared reaction sub-models inside a model that holds them as a reaction-rate model does,
// over one configuration of the reaction 2 METHANOL -> ETHANOL + WATER in the vapour: their
// rows, the generic checks over their options, and a few values on the driver.
#include "frame/engine/status.h"
#include "kinetics_fixture.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cfloat>
#include <cmath>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace kintest;

namespace {

struct Options {
    const char* rateLaw = "PowerLaw";
    const char* basis = "Molarity";
    const char* phase = "Vapor";
    const char* keqMethod = "Correlation";
    const char* hasIons = "No";
    const char* dhopt = "Calculated";
    const char* phaseDh = "Vapor";
    const char* powMethod = "Standard";
    int adsorptionTerms = 1;
};

// The configuration of R1 with activity classes, a reversible reaction and the options given, and
// a holder of the sub-models that reads it.
class Kinetics : public ReactionSetup<RK_KINHOLDER> {
public:
    explicit Kinetics(const Options& o = {})
        : ReactionSetup({.law = o.rateLaw,
                         .concentrationPhase = o.phase,
                         .basis = o.basis,
                         .powMethod = o.powMethod},
                        [&](RK_UVORXNCFG& cfg, RK_UVORXNPARAMUNION& r1) {
                            UserSet(cfg.RXNACTDEF, "CAT\"AGE\"");
                            UserSet(cfg.ACTIVEACT("R1"), "CAT\"AGE\"");
                            UserText(r1.REVERSIBLE, "Yes");
                            UserText(r1.KEQMETHOD, o.keqMethod);
                            UserText(r1.HASIONS, o.hasIons);
                            UserText(r1.DHOPT, o.dhopt);
                            UserText(r1.PHASE_DH, o.phaseDh);
                        }) {
        if (std::string(o.rateLaw) == "GLHHW") {
            Settle(*cfg);
            RK_GLHHWCLSPARAM& s = cfg->CLSPARAM(1).GLHHW(1);
            UserText(s.PHASE, o.phase);
            UserText(s.CBASIS, o.basis);
            Adsorption(*cfg, s, o.adsorptionTerms);
        }
        EXPECT_EQ(Settle(*cfg), 0);
    }

    RK_UVORXNCFGMODEL& CfgModel() { return holder.IRXNCFGMODEL(1); }
    RK_CALCDHRXN& Heat() { return CfgModel().CALCDHRXN(1); }
    RK_MF2CONC& Concentrations() { return holder.DRVFORCE(1); }
    RK_CALCKEQ& Equilibrium() { return holder.EQUILCALC(1); }
    RK_GLHHWCLSDIST& ClassModel() { return holder.CLSDIST(1).GLHHW(1); }
};

// Each variable of the members is free exactly where a row of the model reads it: what the
// model's rows leave undetermined is fixed, so that no free variable stands in no row.
void ExpectFreeExactlyInRows(const RK_ModelType& m, const std::vector<RK_Containable*>& members) {
    std::set<const RK_VarParam*> read;
    for (const auto& e : m.Book().entries) read.insert(e.operand);
    for (RK_Containable* member : members)
        Walk(member, 0, [&](RK_Containable* c, int) {
            if (auto* v = dynamic_cast<RK_REALVARIABLE*>(c)) {
                EXPECT_EQ(v->CurrSpec() != RK_FIXED, read.count(v) == 1)
                    << member->Name() << " " << v->Name();
            }
        });
}

TEST(ConfigurationModel, TakesTheActivitiesAndOptionsOfItsConfiguration) {
    for (const char* heat : {"Yes", "No"}) {
        Kinetics k;
        UserText(k.cfg->CALCHEATOFREACTION, heat);
        UserReal(k.cfg->RXNACT("CAT"), 0.5);
        UserReal(k.cfg->RXNACT("AGE"), 0.8);
        UserText(k.cfg->POWMETHOD, "Procedure");
        UserReal(k.cfg->EPSPOW, 0.01);
        ASSERT_EQ(Settle(*k.cfg), 0);
        ASSERT_EQ(k.Assign(), 0);
        RK_UVORXNCFGMODEL& m = k.CfgModel();
        EXPECT_EQ(m.RXNACT("CAT").Real(), 0.5);
        EXPECT_EQ(m.RXNACT("AGE").CurrSpec(), RK_FIXED);
        EXPECT_STREQ(m.POWMETHOD.String(), "Procedure");
        EXPECT_EQ(m.EPSPOW.Real(), 0.01);
        EXPECT_EQ(m.HOMFRACREAC.Real(), 1.0);
        EXPECT_EQ(m.DHRXNCORR("R1").Real(), 0.0);
        EXPECT_EQ(m.DHRXNCORRPHASE("Vapor", "R1").Real(), 0.0);
        ASSERT_EQ(m.CALCDHRXN.Lookup(1) != nullptr, std::string(heat) == "Yes") << heat;
        if (m.CALCDHRXN.Lookup(1)) {
            EXPECT_STREQ(k.Heat().IRXNCFG.String(), "CFG");
        }

        const auto s = support::SetUp(m);
        EXPECT_EQ(RowNames(m), (std::vector<std::string>{"RK_Eqn1"}));
        *m.TOTALACT("R1").RealCell() = 0.4;
        double residual = 1.0;
        ASSERT_EQ(m.Residuals(&residual, 0, 0), 1);
        EXPECT_NEAR(residual, 0.0, 1e-15);
        EXPECT_EQ(s.patternCols.size(), 3u);
        support::CheckEquations(m);
    }
}

TEST(HeatOfReaction, SetsUpTheRowsOfItsOptions) {
    struct Case {
        const char* phaseDh;
        const char* dhopt;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"Vapor",
         "Calculated",
         {"RK_Eqn1[1]", "RK_Eqn2[1]", "RK_Eqn5", "RK_Eqn8", "RK_Eqn9", "RK_Eqn10"}},
        {"Liquid",
         "Not-Calculated",
         {"RK_Eqn3[1]", "RK_Eqn4[1]", "RK_Eqn5", "RK_Eqn8", "RK_Eqn9", "RK_Eqn10"}},
        {"Vapor",
         "User-Specified",
         {"RK_Eqn1[1]", "RK_Eqn2[1]", "RK_Eqn5", "RK_Eqn6", "RK_Eqn7", "RK_Eqn10"}},
    };
    for (const Case& c : cases) {
        Options o;
        o.phaseDh = c.phaseDh;
        o.dhopt = c.dhopt;
        Kinetics k(o);
        ASSERT_EQ(k.Assign(), 0);
        RK_CALCDHRXN& h = k.Heat();
        support::SetUp(h);
        EXPECT_EQ(RowNames(h), c.names) << c.dhopt;
        support::CheckEquations(h, {[&] { Spread(h, 0.1); }});
    }
}

TEST(ConcentrationModel, PassesTheGenericChecksInEveryBasis) {
    struct Case {
        const char* basis;
        const char* phase;
        int rows; // per component
    };
    for (const Case c :
         {Case{"Mole fraction", "Vapor", 1}, Case{"Mass fraction", "Vapor", 1},
          Case{"Molarity", "Vapor", 1}, Case{"Molality", "Liquid", 1},
          Case{"Partial pressure", "Vapor", 1}, Case{"Mass concentration", "Liquid", 1},
          Case{"Mole gamma", "Liquid", 2}, Case{"Molal gamma", "Liquid", 2},
          Case{"Fugacity", "Vapor", 2}, Case{"Fugacity", "Liquid", 2}, Case{"Activity", "Vapor", 2},
          Case{"ACTIVITY", "Liquid1", 2}}) {
        SCOPED_TRACE(std::string(c.basis) + " " + c.phase);
        Options o;
        o.basis = c.basis;
        o.phase = c.phase;
        Kinetics k(o);
        ASSERT_EQ(k.Assign(), 0);
        RK_MF2CONC& m = k.Concentrations();
        for (const std::string& name : kReactionComponents) {
            UserReal(m.Z(name.c_str()), 0.2 + 0.1 * name.size() / 8.0);
            UserReal(k.CfgModel().MWS(name.c_str()), 18.0 + name.size());
        }
        const auto s = support::SetUp(m);
        EXPECT_EQ(s.rows, c.rows * static_cast<int>(kReactionComponents.size()));
        ExpectFreeExactlyInRows(m, {&m.GAMMA, &m.FUGA_COEFF_VAP, &m.FUGA_COEFF_LIQ});
        support::CheckEquations(m);
    }
}

// The coefficients a basis determines are free again when the configuration turns to it.
TEST(ConcentrationModel, FreesTheCoefficientsOfTheBasisItTurnsTo) {
    Kinetics k(Options{.basis = "Molarity"});
    ASSERT_EQ(k.Assign(), 0);
    RK_MF2CONC& m = k.Concentrations();
    EXPECT_EQ(m.FUGA_COEFF_VAP("WATER").CurrSpec(), RK_FIXED);
    UserText(k.cfg->ACTIVECONCTYPE(1, 2), "Fugacity");
    ASSERT_EQ(Settle(*k.cfg), 0);
    ASSERT_EQ(k.Assign(), 0);
    support::SetUp(m);
    EXPECT_EQ(m.FUGA_COEFF_VAP("WATER").CurrSpec(), RK_FREE);
    ExpectFreeExactlyInRows(m, {&m.GAMMA, &m.FUGA_COEFF_VAP, &m.FUGA_COEFF_LIQ});
}

TEST(ConcentrationModel, ReportsAMolalityWithoutWater) {
    for (const char* basis : {"Molality", "Molal gamma"}) {
        Kinetics k(Options{.basis = basis});
        k.list.SetComponents({"METHANOL", "ETHANOL"});
        ASSERT_EQ(k.Assign(), 0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(k.Concentrations().SetUpEquations(), tolvane::kEngineBadDeclaration) << basis;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("needs the water component"),
                  std::string::npos);
    }
}

// A zero water fraction leaves the molality rows dividing by zero: the evaluation fails and says
// which row, rather than handing the solver what is not a number.
TEST(ConcentrationModel, ReportsAZeroWaterFraction) {
    for (const char* basis : {"Molality", "Molal gamma"}) {
        Kinetics k(Options{.basis = basis, .phase = "Liquid"});
        ASSERT_EQ(k.Assign(), 0);
        RK_MF2CONC& m = k.Concentrations();
        for (const std::string& name : kReactionComponents)
            UserReal(m.Z(name.c_str()), name == "WATER" ? 0.0 : 0.5);
        UserReal(k.CfgModel().MWS("WATER"), 18.0);
        support::SetUp(m);
        std::vector<double> rows(m.Book().rows.size());
        testing::internal::CaptureStdout();
        EXPECT_EQ(m.Residuals(rows.data(), 0, 0), tolvane::kEngineNonFinite) << basis;
        EXPECT_NE(testing::internal::GetCapturedStdout().find(
                      std::string(basis) == "Molality" ? "\"RK_Eqn4\"" : "\"RK_Eqn10\""),
                  std::string::npos)
            << basis;
    }
}

TEST(ConcentrationModel, AnUnknownBasisHasNoRows) {
    Kinetics k(Options{.basis = "Mass fraction"});
    ASSERT_EQ(k.Assign(), 0);
    UserText(k.Concentrations().CBASIS, "Volume fraction");
    EXPECT_EQ(support::SetUp(k.Concentrations()).rows, 0);
}

TEST(EquilibriumConstant, SetsUpTheRowsOfItsMethod) {
    struct Case {
        const char* method;
        const char* ions;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"correlation", "No", {"RK_Eqn1", "LnKeqTermCorr", "KeqTermCorr"}},
        {"Rigorous",
         "No",
         {"RK_Eqn1", "RK_Eqn4", "RK_Eqn4", "RK_Eqn4", "RK_Eqn5", "LnKeqTermRig", "RK_Eqn10"}},
        {"Rigorous",
         "Yes",
         {"RK_Eqn1", "RK_Eqn7", "RK_Eqn7", "RK_Eqn7", "LnKeqTermRigElec[1]", "RK_Eqn10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.ions);
        Kinetics k(Options{.keqMethod = c.method, .hasIons = c.ions});
        ASSERT_EQ(k.Assign(), 0);
        RK_CALCKEQ& m = k.Equilibrium();
        EXPECT_EQ(m.TEQ.Real(), 150.0);
        EXPECT_EQ(m.ZEQ("WATER").Real(), std::string(c.method) == "Rigorous" ? 1.0 / 3 : 0.5);
        EXPECT_EQ(m.ZEQ("WATER").CurrSpec(), RK_FIXED);
        support::SetUp(m);
        std::vector<std::string> names = RowNames(m);
        for (std::string& n : names)
            if (n.rfind("RK_Eqn4[", 0) == 0) n = "RK_Eqn4";
        EXPECT_EQ(names, c.names);
        ExpectFreeExactlyInRows(m, {&m.G_0, &m.DG_0, &m.STOIC_COEF});
        // The electrolyte routine gives no derivatives: the procedure's one-sided quotients with
        // the step 1e-6 err by half the step times d ln K / d coefficient = -g / (R TK) relative,
        // 2e-5 to 4e-5 for these components' Gibbs energies at 120 C, past what the check allows.
        // At 1500 C g / (R TK) is small enough.
        const double teq = std::string(c.ions) == "Yes" ? 1500.0 : 120.0;
        support::CheckEquations(m, {[&] { *m.TEQ.RealCell() = teq; }});
    }
}

// The constant is capped at 1e15: past the cap the constant's row no longer moves with the
// logarithm. With ions the routine's constant may exceed the cap; the logarithm is then that of
// the cap, a row that stays solvable.
TEST(EquilibriumConstant, CapsTheConstant) {
    Kinetics k;
    ASSERT_EQ(k.Assign(), 0);
    RK_CALCKEQ& m = k.Equilibrium();
    support::SetUp(m);
    *k.holder.LNKEQ("R1").RealCell() = std::log(1e16);
    *k.holder.KEQ("R1").RealCell() = 1e15;
    std::vector<double> residuals(3), values(m.Book().entries.size());
    m.Residuals(residuals.data(), 0, 0);
    EXPECT_EQ(residuals[2], 0.0);
    m.Jacobian(values.data(), 0, 0);
    EXPECT_EQ(values.back(), 0.0);

    Kinetics ions(Options{.keqMethod = "Rigorous", .hasIons = "Yes"});
    ASSERT_EQ(ions.Assign(), 0);
    RK_CALCKEQ& e = ions.Equilibrium();
    support::SetUp(e);
    *ions.holder.KEQ("R1").RealCell() = 1e20;
    *ions.holder.LNKEQ("R1").RealCell() = std::log(1e15);
    std::vector<double> rows(e.Book().rows.size());
    e.Residuals(rows.data(), 0, 0);
    EXPECT_NEAR(rows.back(), 0.0, 1e-12);
}

TEST(ClassDistribution, HoldsOneClassModelPerSubclassOfAGeneralisedClass) {
    struct Case {
        const char* rateLaw;
        int subclasses; // -1: the default
        size_t models;
    };
    // A count of subclasses other than 1 is refused: the class keeps its one subclass.
    for (const Case c : {Case{"PowerLaw", -1, 0}, Case{"Equil", -1, 0}, Case{"glhhw", -1, 1},
                         Case{"GLHHW", 2, 1}, Case{"GLHHW", 0, 1}}) {
        Kinetics k(Options{.rateLaw = c.rateLaw});
        if (c.subclasses >= 0) {
            RK_Value n(c.subclasses, RK_Value::kUserFlag);
            EXPECT_LT(k.cfg->CLSPARAM(1).NSUBCLS.Assign(&n), 0) << c.subclasses;
            Settle(*k.cfg);
        }
        k.Assign();
        RK_UVOCLSDISTUNION& u = k.holder.CLSDIST(1);
        EXPECT_EQ(u.RK_GLHHW_SET1.Value().Integers().size(), c.models) << c.rateLaw;
        for (size_t s = 1; s <= c.models; ++s) {
            EXPECT_EQ(u.GLHHW(static_cast<int>(s)).ISUBCLS.Integer(), static_cast<int>(s));
            EXPECT_STREQ(u.GLHHW(static_cast<int>(s)).IRXNCFG.String(), "CFG");
        }
    }
}

TEST(GlhhwClassModel, PassesTheGenericChecksForEachPowerMethod) {
    struct Case {
        const char* powMethod;
        const char* basis;
        int terms;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"Standard",
         "Molarity",
         1,
         {"LnKadsTerm", "KadsTerm", "RK_Eqn3", "RK_Eqn3", "RK_Eqn4", "RK_Eqn4", "AdsExpressTerm"}},
        {"Procedure",
         "Partial pressure",
         1,
         {"LnKadsTerm", "KadsTerm", "RK_Eqn3", "RK_Eqn3", "RK_Eqn5[1]", "RK_Eqn5[1]",
          "AdsExpressTerm"}},
        {"Standard", "Molarity", 0, {"RK_Eqn6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.powMethod) + " " + std::to_string(c.terms));
        Kinetics k(Options{.rateLaw = "GLHHW",
                           .basis = c.basis,
                           .powMethod = c.powMethod,
                           .adsorptionTerms = c.terms});
        ASSERT_EQ(k.Assign(), 0);
        RK_GLHHWCLSDIST& m = k.ClassModel();
        EXPECT_EQ(m.ICLSCONCTYPE.Integer(), 1);
        EXPECT_EQ(m.ADSSCALE.CurrSpec(), RK_FIXED);
        support::SetUp(m);
        EXPECT_EQ(RowNames(m), c.names);
        support::CheckEquations(m, {[&] { Spread(m, 0.3); }});
    }
}

TEST(GlhhwClassModel, ScalesPartialPressuresByTheirValueAtOneBar) {
    Kinetics k(Options{.rateLaw = "GLHHW", .basis = "Partial pressure"});
    ASSERT_EQ(k.Assign(), 0);
    RK_GLHHWCLSDIST& m = k.ClassModel();
    const double x = 273.15 + 25.0;
    const double kads = std::exp(0.5 + 100.0 / x);
    EXPECT_NEAR(m.KADTERMSCALE(1).Real(), kads, 1e-12 * kads);
    const double scale = std::pow(kads * std::pow(1e5, 1.5) * std::pow(1e5, 0.5), 2.0);
    EXPECT_NEAR(m.ADSSCALE.Real(), scale, 1e-12 * scale);
    EXPECT_EQ(m.ADSCOMPDRVFORCETERM(1, "METHANOL").CurrSpec(), RK_FREE);
    EXPECT_EQ(m.ADSCOMPDRVFORCETERM(1, "ETHANOL").CurrSpec(), RK_FIXED);
}

TEST(GlhhwClassModel, ReportsAClassWithoutItsConcentrationType) {
    Kinetics k(Options{.rateLaw = "GLHHW"});
    UserText(k.cfg->CLSPARAM(1).GLHHW(1).CBASIS, "Mole fraction");
    testing::internal::CaptureStdout();
    k.Assign();
    RK_GLHHWCLSDIST& m = k.ClassModel();
    EXPECT_EQ(m.ExecuteAssignments(10, 0), tolvane::kAssignmentFailed);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no concentration type"),
              std::string::npos);
}

// The expression's power: at a zero sum a negative power says its base must not be zero, once
// per evaluation, and its exponent entry is the largest real; a positive power says nothing. A
// negative sum says so for the exponent, whose entry is then 0.
TEST(GlhhwClassModel, ThePowerOfAnExpressionAtZeroOrBelowSaysSoOnce) {
    struct Case {
        double kads;
        double power;
        const char* message;
        size_t messages;
        double exponentEntry;
    };
    for (const Case c : {Case{0.0, -1.0, "must not be zero", 1, DBL_MAX},
                         Case{0.0, 2.0, "must not be zero", 0, 0.0},
                         Case{-1.0, 2.0, "must not be negative", 1, 0.0}}) {
        SCOPED_TRACE(std::to_string(c.kads) + " " + std::to_string(c.power));
        Kinetics k(Options{.rateLaw = "GLHHW"});
        UserReal(k.cfg->CLSPARAM(1).GLHHW(1).ADS_POWER, c.power);
        ASSERT_EQ(k.Assign(), 0);
        RK_GLHHWCLSDIST& m = k.ClassModel();
        support::SetUp(m);
        *m.KADS(1).RealCell() = c.kads;
        std::vector<double> values(m.Book().entries.size());
        testing::internal::CaptureStdout();
        m.Jacobian(values.data(), 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        size_t messages = 0;
        for (size_t at = out.find(c.message); at != std::string::npos;
             at = out.find(c.message, at + 1))
            ++messages;
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(out.find("Calculating analytic derivative") == std::string::npos,
                  c.messages == 0);
        EXPECT_EQ(values.back(), c.exponentEntry);
    }
}

// Fixes what a reaction model binds by equations of its own before solving: its state and the
// composition of every concentration model at their values; then builds the flowsheet again.
// Every other variable is the sub-models' own to determine.
bool Complete(sim::Flowsheet& sheet, Kinetics& k) {
    if (!sheet.Build()) return false;
    k.FixReactionState();
    tolvane::EachElement(k.holder.RK_DRVFORCE_SET1.Value(), [&](int t) {
        for (const std::string& c : kReactionComponents)
            FixAtValue(k.holder.DRVFORCE(t).Z(c.c_str()));
    });
    return sheet.Build();
}

TEST(OnTheDriver, ConcentrationsFollowFromCompositionAndDensity) {
    Kinetics k(Options{.basis = "Molarity"});
    sim::Flowsheet sheet;
    ASSERT_TRUE(k.AdoptInto(sheet));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    RK_MF2CONC& m = k.Concentrations();
    const double z[] = {0.2, 0.3, 0.5};
    for (size_t i = 0; i < kReactionComponents.size(); ++i)
        UserReal(m.Z(kReactionComponents[i].c_str()), z[i]);
    UserReal(m.RHO, 12.5);
    ASSERT_TRUE(Complete(sheet, k)) << sheet.Error();
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    for (size_t i = 0; i < kReactionComponents.size(); ++i)
        EXPECT_NEAR(m.CONC(kReactionComponents[i].c_str()).Real(), z[i] * 12.5, 1e-9);
}

// The ideal-gas heat of 2 METHANOL -> ETHANOL + WATER at 25 C from formation enthalpies:
// (-234.8 - 241.8 + 2 * 201.0) kJ/mol.
TEST(OnTheDriver, TheHeatOfReactionComesFromTheEnthalpies) {
    for (const char* dhopt : {"Calculated", "User-Specified"}) {
        Kinetics k(Options{.dhopt = dhopt});
        UserReal(k.cfg->RXNPARAM("R1").DHRXNREF, -0.07);
        sim::Flowsheet sheet;
        ASSERT_TRUE(k.AdoptInto(sheet));
        ASSERT_TRUE(Complete(sheet, k)) << sheet.Error();
        const auto report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        RK_CALCDHRXN& h = k.Heat();
        RK_UVORXNCFGMODEL& m = k.CfgModel();
        const double property = h.DHPROP("R1").Real();
        EXPECT_NEAR(property, -2.0 * h.HREAC("R1").Real() + 2.0 * h.HPROD("R1").Real(), 1e-12);
        EXPECT_NEAR(property, -0.0746, 0.003) << dhopt;
        if (std::string(dhopt) == "Calculated") {
            EXPECT_NEAR(m.DHRXNREF("R1").Real(), property, 1e-12);
            EXPECT_EQ(m.DHRXNCORR("R1").Real(), 0.0);
        } else {
            EXPECT_NEAR(m.DHRXNREF("R1").Real(), -0.07, 1e-12);
            EXPECT_NEAR(m.DHRXNCORR("R1").Real(), property + 0.07, 1e-12);
        }
        EXPECT_NEAR(m.DHRXNCORRPHASE("Vapor", "R1").Real(), m.DHRXNCORR("R1").Real(), 1e-12);
    }
}

// ln K of the reaction solved on the driver at T + DTEQ by a method, from the start values the
// types give (ln K ~ 23 is far from them). The electrolyte routine builds its constant from the
// same ideal-gas Gibbs energies, with its own gas constant.
double SolvedLnK(const Options& o, double t, double c1 = 0.0, double c2 = 0.0) {
    Kinetics k(o);
    UserReal(k.holder.T, t);
    UserReal(k.cfg->RXNPARAM("R1").DTEQ(1), 5.0);
    if (std::string(o.keqMethod) == "Correlation") {
        UserReal(k.cfg->RXNPARAM("R1").KEQCOEF(1, 1), c1);
        UserReal(k.cfg->RXNPARAM("R1").KEQCOEF(1, 2), c2);
    }
    sim::Flowsheet sheet;
    EXPECT_TRUE(k.AdoptInto(sheet));
    EXPECT_TRUE(Complete(sheet, k)) << sheet.Error();
    const auto report = sheet.Solve();
    EXPECT_TRUE(report.converged) << o.keqMethod << " " << o.hasIons << ": " << report.message;
    const double lnkeq = k.holder.LNKEQ("R1").Real();
    const double keq = k.holder.KEQ("R1").Real();
    EXPECT_NEAR(k.Equilibrium().TEQ.Real(), t + 5.0, 1e-9);
    EXPECT_NEAR(keq, std::exp(lnkeq), 1e-9 * keq);
    return lnkeq;
}

// ln K from the Gibbs energies at two temperatures gives a correlation ln K = C1 + C2 / TK that
// meets it there: the correlation's constant then equals the rigorous one.
TEST(OnTheDriver, TheConstantFromGibbsEnergiesEqualsTheCorrelationFittedToIt) {
    const Options rigorous{.keqMethod = "Rigorous"};
    const double low = SolvedLnK(rigorous, 95.0);
    const double high = SolvedLnK(rigorous, 195.0);
    const double x1 = 1.0 / (100.0 + 273.15), x2 = 1.0 / (200.0 + 273.15);
    const double c2 = (high - low) / (x2 - x1);
    const double c1 = low - c2 * x1;
    EXPECT_GT(low, 20.0);
    EXPECT_GT(low, high); // an exothermic reaction
    const Options correlation{.keqMethod = "Correlation"};
    EXPECT_NEAR(SolvedLnK(correlation, 95.0, c1, c2), low, 1e-9 * (1 + std::fabs(low)));
    EXPECT_NEAR(SolvedLnK(correlation, 195.0, c1, c2), high, 1e-9 * (1 + std::fabs(high)));
    const double gasConstants = 8.31433 / 8.314462618;
    EXPECT_NEAR(SolvedLnK(Options{.keqMethod = "Rigorous", .hasIons = "Yes"}, 95.0),
                low * gasConstants, 1e-9 * std::fabs(low));
}

template <class T> std::vector<std::string> Exported() {
    using A = RK_ARRAY_I<T, T>;
    return {typeid(T).name(), typeid(RK_External<T>).name(), typeid(RK_Virtual<T>).name(),
            typeid(A).name(), typeid(RK_External<A>).name(), typeid(RK_Virtual<A>).name()};
}

TEST(SubModels, AreExportedWithTheirArraysAndWrappers) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> types = {
        {"UVORXNBASECFGMODEL", Exported<RK_UVORXNBASECFGMODEL>()},
        {"UVORXNCFGMODEL", Exported<RK_UVORXNCFGMODEL>()},
        {"CALCDHRXN", Exported<RK_CALCDHRXN>()},
        {"MF2CONC", Exported<RK_MF2CONC>()},
        {"GLHHWCLSDIST", Exported<RK_GLHHWCLSDIST>()},
        {"UVOCLSDISTUNION", Exported<RK_UVOCLSDISTUNION>()},
        {"CALCKEQ", Exported<RK_CALCKEQ>()},
    };
    void* handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const auto& [name, classes] : types) {
        for (const char* suffix : {"Factory", "PropertyInfo"}) {
            const std::string symbol = std::string(name) + suffix;
            EXPECT_NE(dlsym(handle, symbol.c_str()), nullptr) << symbol;
        }
        for (const std::string& c : classes)
            EXPECT_NE(dlsym(handle, ("_ZTV" + c).c_str()), nullptr) << c;
    }
    dlclose(handle);
}

} // namespace
