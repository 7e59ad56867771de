// The per-reaction union: the parameter structure of its rate law, the equilibrium inputs its
// reverse parameters need, the reverse components and the unit conversions.
#include "kinetics/structures/reaction_union.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A null text leaves the target untouched, so a null column in a case table tests the type's own
// default. The assertion ends only this helper, so after a refused value the calling test goes on
// with its remaining checks.
void SetUserText(RK_VarParamProp& target, const char* text) {
    if (!text) return;
    RK_Value value(text, RK_Value::kUserFlag);
    ASSERT_EQ(target.Assign(&value), 1) << text;
}

TEST(ReactionUnion, HoldsTheParametersItsRateLawAndReverseParametersNeed) {
    struct Case {
        const char* rxnClass; // null: the type's default
        const char* reversible;
        const char* revParamCalc;
        const char* keqMethod;
        std::string law; // the one rate-law array with an element
        bool dteq;
        bool keqcoef;
    };
    // DTEQ and KEQCOEF do not go together in every row: with "Rigorous" DTEQ stays and KEQCOEF
    // goes, with "User-Specified" both go, and "Equil" needs both although REVERSIBLE is left at
    // its default. The lower-case "lhhw" must select the same law as its upper-case form.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, nullptr, "POWERLAW", false, false},
        {"lhhw", nullptr, nullptr, nullptr, "LHHW", false, false},
        {"GLHHW", nullptr, nullptr, nullptr, "GLHHW", false, false},
        {nullptr, "Yes", nullptr, nullptr, "POWERLAW", true, true},
        {nullptr, "Yes", nullptr, "Rigorous", "POWERLAW", true, false},
        {nullptr, "Yes", "User-Specified", nullptr, "POWERLAW", false, false},
        {"Equil", nullptr, nullptr, nullptr, "EQUIL", true, true},
    };
    for (const Case& c : cases) {
        RK_UVORXNPARAMUNION u;
        SetUserText(u.RXNCLASS, c.rxnClass);
        SetUserText(u.REVERSIBLE, c.reversible);
        SetUserText(u.REVPARAMCALC, c.revParamCalc);
        SetUserText(u.KEQMETHOD, c.keqMethod);
        EXPECT_EQ(support::Build(u).rows, 0);
        // Comparing presence with the expected law checks both directions: the chosen array has
        // element 1 and the other three do not.
        EXPECT_EQ(u.POWERLAW.Lookup(1) != nullptr, c.law == "POWERLAW") << c.law;
        EXPECT_EQ(u.LHHW.Lookup(1) != nullptr, c.law == "LHHW") << c.law;
        EXPECT_EQ(u.GLHHW.Lookup(1) != nullptr, c.law == "GLHHW") << c.law;
        EXPECT_EQ(u.EQUIL.Lookup(1) != nullptr, c.law == "EQUIL") << c.law;
        // An assertion, because DTEQ(1) is read just below and the element must exist by then.
        ASSERT_EQ(u.DTEQ.Lookup(1) != nullptr, c.dteq) << c.law;
        if (c.dteq) {
            EXPECT_EQ(u.DTEQ(1).CurrSpec(), RK_FIXED);
        }
        for (int j = 1; j <= 4; ++j) {
            ASSERT_EQ(u.KEQCOEF.Lookup(1, j) != nullptr, c.keqcoef) << c.law;
            if (c.keqcoef) {
                EXPECT_EQ(u.KEQCOEF(1, j).CurrSpec(), RK_FIXED);
            }
        }
        // The coefficients stop at 4, even in the cases that have them.
        EXPECT_EQ(u.KEQCOEF.Lookup(1, 5), nullptr);
    }
}

TEST(ReactionUnion, ReverseComponentsOfAReversibleKineticReaction) {
    for (const char* rxnClass : {"PowerLaw", "Equil"}) {
        RK_UVORXNPARAMUNION u;
        SetUserText(u.RXNCLASS, rxnClass);
        SetUserText(u.REVERSIBLE, "Yes");
        // In these literals a quote ends each name, so the first one holds A and B. A is both
        // reactant and product, and D is only an active component, which tests duplicates and the
        // merging of all three sets.
        for (auto [set, literal] : std::vector<std::pair<RK_VarParamProp*, const char*>>{
                 {&u.REACTANTS, "A\"B\""}, {&u.PRODUCTS, "C\"A\""}, {&u.ACTIVECOMPS, "D\""}}) {
            RK_Value v(RK_StrSetValue(literal), RK_Value::kUserFlag);
            ASSERT_EQ(set->Assign(&v), 1);
        }
        support::Build(u);
        EXPECT_EQ(u.EXPONENT("D").Real(), 1.0);
        EXPECT_EQ(u.EXPONENT("D").CurrSpec(), RK_FIXED);
        // An equilibrium reaction gets no reverse components even with REVERSIBLE at "Yes", so
        // there are no reverse exponents to check.
        if (std::string(rxnClass) == "Equil") {
            EXPECT_TRUE(u.ACTIVECOMPSREV.Value().Strings().empty());
            continue;
        }
        // A appears once although two of the sets name it.
        EXPECT_EQ(u.ACTIVECOMPSREV.Value().Strings(),
                  (std::vector<std::string>{"A", "B", "C", "D"}));
        for (const char* c : {"A", "B", "C", "D"}) {
            EXPECT_EQ(u.EXPONENTREV(c).Real(), 0.0);
            EXPECT_EQ(u.EXPONENTREV(c).CurrSpec(), RK_FIXED);
        }
    }
}

TEST(ReactionUnion, ConvertsToTheUsersRateAndPressureUnits) {
    struct Case {
        const char* rbasis;
        const char* rateUnit;
        const char* cbasis;
        const char* presUnit;
        double rate;
        double factor;
        double offset;
    };
    // Worked rates: 1 mol/cc is 0.001 kmol in 1e-6 cubic metres, hence 1000; per hour to per
    // second is 1/3600 for both mass-based units, as lbmol/lb equals kmol/kg. With "Molarity" the
    // pressure unit has no effect, so barg gives 1 and 0 there.
    for (const Case c :
         {Case{"Reac-Vol", "kmol/cum-s", "Molarity", "barg", 1.0, 1.0, 0.0},
          Case{"Reac-Vol", "mol/cc-s", "Partial pressure", "psi", 1000.0, 6894.7573, 0.0},
          Case{"Cat-Wt", "lbmol/lb-hr", "Partial pressure", "barg", 0.00027777778, 100000.0,
               100000.0},
          Case{"cat-wt", "kmol/kg-hr", "Partial pressure", "torr", 0.00027777778, 133.32237,
               0.0}}) {
        RK_UVORXNPARAMUNION u;
        // This comparison is case-sensitive: "cat-wt" rightly falls to the catalyst unit, but a
        // row spelt "reac-vol" would set the wrong parameter.
        RK_STRINGPARAMETER& rateUnit = std::string(c.rbasis) == "Reac-Vol"
                                           ? static_cast<RK_STRINGPARAMETER&>(u.RATEUNITVOL)
                                           : static_cast<RK_STRINGPARAMETER&>(u.RATEUNITCATWT);
        SetUserText(u.RBASIS, c.rbasis);
        SetUserText(rateUnit, c.rateUnit);
        SetUserText(u.CBASIS, c.cbasis);
        SetUserText(u.PRESUNIT, c.presUnit);
        support::Build(u);
        // The comparison is exact, so the table must carry the rounded constants themselves;
        // 1.0/3600 in place of 0.00027777778 would fail.
        EXPECT_EQ(u.RATEUNITCONV.Real(), c.rate) << c.rateUnit;
        EXPECT_EQ(u.CONCUNITCONV1.Real(), c.factor) << c.presUnit;
        EXPECT_EQ(u.CONCUNITCONV2.Real(), c.offset) << c.presUnit;
        for (RK_REALVARIABLE* v : {&u.RATEUNITCONV, &u.CONCUNITCONV1, &u.CONCUNITCONV2})
            EXPECT_EQ(v->CurrSpec(), RK_FIXED);
    }
}

} // namespace
