// The per-class parameters: which class-level structures a class union holds for its rate law and
// subclass count, and the pressure conversion of a generalised-LHHW subclass.
#include "kinetics/structures/class_union.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Status 1 is demanded, so a value the property refuses fails here with its text. The ASSERT
// leaves only this helper; the calling test goes on.
void SetUser(RK_VarParamProp& target, const char* text) {
    RK_Value value = RK_Value::User(text);
    ASSERT_EQ(target.Assign(&value), 1) << text;
}

TEST(ClassUnion, HoldsTheClassStructuresOfItsRateLaw) {
    struct Case {
        const char* rxnClass;
        int userSubclasses; // -1: left to the default
        size_t glhhw;
        size_t equil;
    };
    // The count of subclasses is bounded to 1: any other the host refuses, and the union keeps
    // its one subclass.
    for (const Case c : {Case{"PowerLaw", -1, 0, 0}, Case{"LHHW", -1, 0, 0},
                         Case{"glhhw", -1, 1, 0}, Case{"GLHHW", 1, 1, 0}, Case{"GLHHW", 2, 1, 0},
                         Case{"GLHHW", 0, 1, 0}, Case{"equil", -1, 0, 1}, Case{"Equil", 3, 0, 1}}) {
        // Each case starts from a new union, so neither a rate law nor a refused count carries
        // over from the case before.
        RK_UVOCLSPARAMUNION u;
        SetUser(u.RXNCLASS, c.rxnClass);
        support::Build(u);
        EXPECT_EQ(u.NSUBCLS.LOWER().Real(), 1.0);
        EXPECT_EQ(u.NSUBCLS.UPPER().Real(), 1.0);
        if (c.userSubclasses >= 0) {
            RK_Value n(c.userSubclasses, RK_Value::kUserFlag);
            // The status is kept because both outcomes are expected: 1 is accepted, while 0, 2 and
            // 3 must answer a negative status.
            const int status = u.NSUBCLS.Assign(&n);
            if (c.userSubclasses == 1)
                EXPECT_EQ(status, 1) << c.rxnClass;
            else
                EXPECT_LT(status, 0) << c.rxnClass << " " << c.userSubclasses;
            // Built again so that the checks below read the sets as they stand after the attempt,
            // refused or not.
            EXPECT_EQ(support::Build(u).rows, 0);
        }
        EXPECT_EQ(u.RK_GLHHW_SET1.Value().Integers().size(), c.glhhw) << c.rxnClass;
        EXPECT_EQ(u.RK_EQUIL_SET1.Value().Integers().size(), c.equil) << c.rxnClass;
        // For GLHHW the count is 1, so element 1 must exist and element 2 must not. For PowerLaw
        // the count is 0: the loop is skipped and the next check wants element 1 absent.
        for (size_t s = 1; s <= c.glhhw; ++s)
            EXPECT_NE(u.GLHHW.Lookup(static_cast<int>(s)), nullptr);
        EXPECT_EQ(u.GLHHW.Lookup(static_cast<int>(c.glhhw) + 1), nullptr);
        EXPECT_EQ(u.EQUIL.Lookup(1) != nullptr, c.equil == 1);
    }
}

TEST(GlhhwClassParameters, ConvertPartialPressuresFromTheUsersUnit) {
    struct Case {
        const char* basis;
        const char* unit;
        double factor;
        double offset;
        const char* factorNumber; // the statement that gave the factor
    };
    // A pressure p in the user's unit becomes factor * p + offset in N/sqm: 1 barg gives 100000 *
    // 1 + 100000 = 200000. On the Molarity basis the pair stays 1 and 0 even with a gauge unit,
    // and the capitals of the BARG case must make no difference.
    for (const Case c : {Case{"Molarity", "barg", 1.0, 0.0, "9"},
                         Case{"Partial pressure", "N/sqm", 1.0, 0.0, "12"},
                         Case{"Partial pressure", "psi", 6894.7573, 0.0, "13"},
                         Case{"Partial pressure", "mmHg", 133.3223684, 0.0, "20"},
                         Case{"Partial pressure", "mbar", 100.0, 0.0, "23"},
                         Case{"PARTIAL PRESSURE", "BARG", 100000.0, 100000.0, "28"},
                         Case{"Partial pressure", "kg/sqcmg", 98066.5, 100000.0, "30"}}) {
        RK_GLHHWCLSPARAM s;
        SetUser(s.CBASIS, c.basis);
        SetUser(s.PRESUNIT, c.unit);
        // The recording has to exist before the build, whose assignments it is there to catch.
        support::Recording recording;
        support::Build(s);
        EXPECT_EQ(s.CONCUNITCONV1.Real(), c.factor) << c.unit;
        EXPECT_EQ(s.CONCUNITCONV2.Real(), c.offset) << c.unit;
        EXPECT_EQ(s.CONCUNITCONV1.CurrSpec(), RK_FIXED);
        // The last Assign is the one that left its value in the factor, so its statement number
        // shows which branch decided. This tells apart cases 9 and 12, which both give 1 and 0.
        EXPECT_EQ(recording.Calls(&s.CONCUNITCONV1, {"Assign"}).back().args[2], c.factorNumber)
            << c.unit;
        EXPECT_EQ(s.KADSCOEF(1, 4).CurrSpec(), RK_FIXED);
        EXPECT_NE(s.ADSPARAM.Lookup(1), nullptr);
    }
    RK_GLHHWCLSPARAM s;
    EXPECT_STREQ(s.NADSTERM.Description(), "Number of terms in the Adsorption expression");
    EXPECT_TRUE(s.ContainerDerivesFrom("structure uvorxnattrdef\t2006.5"));
}

} // namespace
