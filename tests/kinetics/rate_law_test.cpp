// The four rate laws inside a model that holds one as a reaction model does, over the reaction
// 2 METHANOL -> ETHANOL + WATER in the vapour: their rows over each law's options, the generic
// checks, their first values and the faults they keep clear of.
#include "rate_law_fixture.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

using namespace kintest;

namespace {

// The options of each law: rate-constant forms, concentration bases with their pressure units,
// reversibility, rate bases and power methods, with the number of rows each gives.
const std::vector<RateLawCase>& RateLawOptionTable() {
    static const std::vector<RateLawCase> cases = [] {
        std::vector<RateLawCase> all;
        for (const char* law : {"PowerLaw", "LHHW", "GLHHW"}) {
            all.push_back({.law = law});
            all.push_back({.law = law, .kmethod = "Reference", .reversible = "Yes"});
            all.push_back({.law = law, .rbasis = "Cat-Wt"});
            all.push_back({.law = law,
                           .basis = "Partial pressure",
                           .reversible = "Yes",
                           .revparam = "User-Specified"});
            all.push_back({.law = law,
                           .basis = "Partial pressure",
                           .presunit = "bar",
                           .kmethod = "Reference",
                           .rbasis = "Cat-Wt"});
            all.push_back({.law = law, .reversible = "Yes", .powMethod = "Procedure"});
            all.push_back({.law = law, .terms = 2});
            all.push_back({.law = law, .terms = 0});
        }
        return all;
    }();
    return cases;
}

// The rows of a law: the concentrations, its factors, its own adsorption rows, the reverse block
// and the rate.
size_t RateLawExpectedRows(const RateLawCase& c) {
    const bool reversible = std::string(c.reversible) == "Yes";
    const size_t all = reversible ? 3 : 1; // METHANOL, and ETHANOL and WATER reverse
    const size_t forward = 1;
    const size_t reverse = reversible ? 3 + 3 + 1 : (std::string(c.law) == "LHHW" ? 4 : 3);
    const size_t rate = 1;
    size_t rows = 1 + all + forward + 1 + reverse + rate;
    if (std::string(c.law) == "LHHW") {
        const size_t terms = static_cast<size_t>(c.terms);
        rows += 2 * terms + 2 * terms + 1;
        if (terms > 0 && !reversible) rows += 1; // WATER's concentration, adsorbed only
    }
    return rows;
}

// Each free variable of the law, its own or an element of its own arrays, stands in a row: nothing
// is left undetermined. (Its sub-models answer for theirs.)
void RateLawExpectFreeOnlyInRows(RK_ModelType& m) {
    std::set<const RK_VarParam*> read;
    for (const auto& e : m.Book().entries) read.insert(e.operand);
    const auto check = [&](RK_Containable* c) {
        auto* v = dynamic_cast<RK_REALVARIABLE*>(c);
        if (v && v->CurrSpec() != RK_FIXED) {
            EXPECT_EQ(read.count(v), 1u) << v->Name();
        }
    };
    for (RK_Containable* p : std::vector<RK_Containable*>(m.Properties())) {
        check(p);
        if (dynamic_cast<RK_BASE*>(p))
            for (RK_Containable* e : std::vector<RK_Containable*>(p->Properties())) check(e);
    }
}

TEST(RateLaws, PassTheGenericChecksOverTheirOptions) {
    for (const RateLawCase& c : RateLawOptionTable()) {
        SCOPED_TRACE(Describe(c));
        RateLawSetup k(c);
        ASSERT_EQ(k.Assign(), 0);
        ASSERT_NE(k.holder.Law(), nullptr);
        RK_ModelType& m = k.Law();
        const auto s = support::SetUp(m);
        EXPECT_EQ(static_cast<size_t>(s.rows), RateLawExpectedRows(c));
        RateLawExpectFreeOnlyInRows(m);
        support::CheckEquations(m, {[&] { Spread(k.holder, 0.3); }});
    }
}

TEST(RateLaws, NameTheirRowsInTheirOrder) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"PowerLaw",
         {"RateConstant", "RK_Eqn6", "RK_Eqn7", "DFTerm", "RK_Eqn19", "RK_Eqn20", "RK_Eqn21",
          "ReactionRate"}},
        {"GLHHW",
         {"RateConstant", "ConcU", "RK_Eqn7", "DFTerm", "RK_Eqn19", "RK_Eqn20", "RK_Eqn21",
          "ReactionRate"}},
        {"LHHW",
         {"RK_Eqn1", "RK_Eqn1", "LnKadsTerm", "KadsTerm", "RK_Eqn4", "RK_Eqn4", "AdsExpressTerm",
          "RateConstant", "RK_Eqn13", "DFTerm", "RK_Eqn25", "RK_Eqn26", "RK_Eqn27", "RK_Eqn28",
          "ReactionRate"}},
    };
    for (const auto& [law, names] : expected) {
        RateLawSetup k(RateLawCase{.law = law.c_str()});
        ASSERT_EQ(k.Assign(), 0);
        support::SetUp(k.Law());
        EXPECT_EQ(RowNames(k.Law()), names) << law;
    }
    RateLawSetup reversible(RateLawCase{.reversible = "Yes", .powMethod = "Procedure"});
    ASSERT_EQ(reversible.Assign(), 0);
    support::SetUp(reversible.Law());
    const std::vector<std::string> names = RowNames(reversible.Law());
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              (std::vector<std::string>{"RK_Eqn8[1]", "DFTerm", "RK_Eqn13", "RK_Eqn14", "RK_Eqn15",
                                        "RK_Eqn17[1]", "RK_Eqn17[1]", "RK_Eqn17[1]", "DFTermrev",
                                        "ReactionRate"}));
}

// Right after the assignments the rows hold at the start values, up to the guards of the first
// values: 1e-5 added to the divisors of the first rate leaves its row off by 1e-5 of the rate. The
// equilibrium law by correlation starts its concentrations, factors and their product; its rate
// is the reaction model's to start.
TEST(RateLaws, StartNearTheirRows) {
    std::vector<RateLawCase> cases = {{.law = "Equil"}, {.law = "Equil", .powMethod = "Procedure"}};
    for (const RateLawCase& c : RateLawOptionTable())
        if (std::string(c.powMethod) == "Standard") cases.push_back(c);
    for (const RateLawCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        RateLawSetup k(c);
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_ModelType& m = k.Law();
        support::SetUp(m);
        std::vector<double> rows(m.Book().rows.size());
        ASSERT_EQ(m.Residuals(rows.data(), 0, 0), static_cast<int>(rows.size()));
        const double rate = std::fabs(k.holder.RATE("R1").Real());
        for (size_t i = 0; i < rows.size(); ++i) {
            if (m.Book().rows[i].name != "EquilRate") {
                EXPECT_NEAR(rows[i], 0.0, 1e-4 * (1.0 + rate)) << m.Book().rows[i].name;
            }
        }
    }
}

// A law whose reaction, class or subclass its configuration or its model does not hold fails its
// passes with a message naming the missing element, rather than reading an element that is not
// there: its equations always, its assignments where they read it (the equilibrium law's
// assignments read no class).
TEST(RateLaws, ReportAReactionOrClassTheConfigurationDoesNotHold) {
    struct Case {
        const char* law;
        const char* member;
        const char* missing;
        bool assigned;
    };
    for (const Case& c :
         {Case{"PowerLaw", "IRXN", "RXNPARAM", true}, Case{"LHHW", "IRXN", "RXNPARAM", true},
          Case{"GLHHW", "IRXN", "RXNPARAM", true}, Case{"Equil", "IRXN", "RXNPARAM", true},
          Case{"GLHHW", "ICLS", "CLSDIST", true}, Case{"GLHHW", "ISUBCLS", "GLHHW", true},
          Case{"Equil", "ICLS", "CLSPARAM", false}}) {
        SCOPED_TRACE(std::string(c.law) + " " + c.member);
        RateLawSetup k(RateLawCase{.law = c.law});
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_ModelType& m = k.Law();
        auto& member = dynamic_cast<RK_VarParam&>(*k.holder.FindProperty(c.member));
        if (std::string(c.member) == "IRXN")
            UserText(member, "R9");
        else
            UserInt(member, 2);
        m.SetDims();
        testing::internal::CaptureStdout();
        const long assigned = m.ExecuteAssignments(kRootContext - 2000, 0);
        const int equations = m.SetUpEquations();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(assigned < 0, c.assigned);
        EXPECT_LT(equations, 0);
        EXPECT_NE(out.find(c.missing), std::string::npos) << out;
    }
}

// Without adsorption terms the LHHW expression starts at 1, the value its row gives it.
TEST(RateLaws, AnLhhwLawWithoutAdsorptionTermsStartsAtAUnitExpression) {
    RateLawSetup k(RateLawCase{.law = "LHHW", .terms = 0});
    ASSERT_EQ(k.Assign(), 0);
    RK_LHHWRXNRATE& m = k.holder.LHHW(1);
    *m.ADSEXPRESS.RealCell() = 7.0;
    ASSERT_EQ(k.Assign(), 0);
    EXPECT_EQ(m.ADSEXPRESS.Real(), 1.0);
}

// An irreversible reaction leaves the reverse driving-force constant fixed where no row reads it,
// and free again once the reaction is reversible.
TEST(RateLaws, AnIrreversibleReactionFixesItsUnreadReverseConstant) {
    for (const char* law : {"PowerLaw", "GLHHW"}) {
        RateLawSetup k(RateLawCase{.law = law});
        ASSERT_EQ(k.Assign(), 0);
        auto& dfcrev = dynamic_cast<RK_REALVARIABLE&>(*k.Law().FindProperty("DFCREV"));
        EXPECT_EQ(dfcrev.CurrSpec(), RK_FIXED) << law;
        UserText(k.cfg->RXNPARAM("R1").REVERSIBLE, "Yes");
        ASSERT_EQ(Settle(*k.cfg), 0);
        ASSERT_EQ(k.Assign(), 0);
        EXPECT_EQ(dfcrev.CurrSpec(), RK_FREE) << law;
    }
}

// A zero concentration under a negative exponent starts its factor at the floor the rows take,
// finite, where adding the floor to a negative concentration would not be: the power law's
// forward factor, and the equilibrium law's factor and product of its reactant, METHANOL, whose
// coefficient is -2.
TEST(RateLaws, StartFactorsAtTheConcentrationFloor) {
    for (const char* law : {"PowerLaw", "Equil"}) {
        SCOPED_TRACE(law);
        RateLawSetup k(RateLawCase{.law = law, .powMethod = "Procedure"});
        UserReal(k.cfg->RXNPARAM("R1").EXPONENT("METHANOL"), -1.0);
        k.State();
        UserReal(k.holder.DRVFORCE(1).CONC("METHANOL"), -1e-35);
        ASSERT_EQ(k.Assign(), 0);
        if (std::string(law) == "PowerLaw") {
            EXPECT_EQ(k.holder.POWERLAW(1).COMPDRVFORCETERM("METHANOL").Real(), 1e35);
        } else {
            RK_EQUILRXNRATE& e = k.holder.EQUIL(1);
            EXPECT_DOUBLE_EQ(e.COMPDRVFORCETERM("METHANOL").Real(), 1e70);
            EXPECT_DOUBLE_EQ(e.CONCPROD.Real(), 1e70 * 5.0 * 2.0);
        }
    }
}

// The equilibrium law over its methods, phases, power methods and rate forms: its rows and the
// generic checks.
TEST(EquilibriumRateLaw, PassesTheGenericChecksOverItsOptions) {
    struct Case {
        RateLawCase law;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {{.law = "Equil"}, {"RK_Eqn1[1]", "RK_Eqn2", "RK_Eqn2", "RK_Eqn2", "RK_Eqn3", "EquilRate"}},
        {{.law = "Equil", .powMethod = "Procedure", .distinctSteadyState = "Yes"},
         {"RK_Eqn1[1]", "RK_Eqn2", "RK_Eqn2", "RK_Eqn2", "RK_Eqn4[1]", "RK_Eqn4[1]", "RK_Eqn4[1]",
          "RK_Eqn5", "SSEquilRate"}},
        {{.law = "Equil", .keqMethod = "Rigorous"},
         {"RK_Eqn1[1]", "RK_Eqn6", "RK_Eqn6", "RK_Eqn6", "VapFugCoef[1_1]", "VapFugCoef[1_2]",
          "VapFugCoef[1_3]", "VapAct", "VapAct", "VapAct", "RK_Eqn13", "EquilRate"}},
        {{.law = "Equil", .keqMethod = "Rigorous", .phase = "Liquid"}, {}},
        {{.law = "Equil", .powMethod = "Procedure", .keqMethod = "Rigorous", .hasIons = "Yes"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.law));
        RateLawSetup k(c.law);
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_ModelType& m = k.Law();
        support::SetUp(m);
        if (!c.names.empty()) {
            EXPECT_EQ(RowNames(m), c.names);
        }
        RateLawExpectFreeOnlyInRows(m);
        support::CheckEquations(m, {[&] { Spread(m, 0.3); }});
    }
}

// The four laws are root types the host creates by name, and array elements.
TEST(RateLaws, AreExportedWithTheirArrays) {
    void* handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto expectExported = [&]<class T>(const char* name, T*) {
        for (const char* suffix : {"Factory", "PropertyInfo"})
            EXPECT_NE(dlsym(handle, (std::string(name) + suffix).c_str()), nullptr) << name;
        for (const char* c : {typeid(RK_ARRAY_I<T, T>).name(), typeid(RK_Virtual<T>).name()})
            EXPECT_NE(dlsym(handle, (std::string("_ZTV") + c).c_str()), nullptr) << c;
    };
    expectExported("POWERLAWRXNRATE", static_cast<RK_POWERLAWRXNRATE*>(nullptr));
    expectExported("EQUILRXNRATE", static_cast<RK_EQUILRXNRATE*>(nullptr));
    expectExported("LHHWRXNRATE", static_cast<RK_LHHWRXNRATE*>(nullptr));
    expectExported("GLHHWRXNRATE", static_cast<RK_GLHHWRXNRATE*>(nullptr));
    dlclose(handle);
}

} // namespace
