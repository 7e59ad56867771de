#include "zebexp/parameters.h"

#include <gtest/gtest.h>

// Assignment precedence: user values first, then the larger context, then the later assignment.
TEST(Assignment, PrecedenceTable) {
    struct Step {
        double value;
        int context;
        bool user;
        int expectStatus;
        double expectValue;
    };
    const Step steps[] = {
        {2.0, 10, false, 1, 2.0},  // first library default applies
        {3.0, 9, false, 0, 2.0},   // a base level (smaller context) does not override
        {4.0, 10, false, 1, 4.0},  // equal rank: the later wins
        {5.0, 20, false, 1, 5.0},  // an enclosing container outranks
        {6.0, 0, true, 1, 6.0},    // the user outranks everything
        {7.0, 1000, false, 0, 6.0} // no library assignment moves a user value
    };
    RK_REALVARIABLE x;
    for (const Step& s : steps) {
        RK_Value v(s.value, s.user ? RK_Value::kUserFlag : 0u, s.context, 1);
        EXPECT_EQ(x.Assign(&v), s.expectStatus);
        EXPECT_DOUBLE_EQ(x.fv(), s.expectValue);
    }
    EXPECT_TRUE(x.IsUserSet());
}

TEST(Assignment, SystemDefaultsRankBelowEveryAssignment) {
    RK_REALVARIABLE x;
    RK_Value v(3.0, 0u, -1000000, 1);
    EXPECT_EQ(x.Assign(&v), 1);
    EXPECT_EQ(x.AssignmentCount(), 1);
}

TEST(Assignment, WrongKindIsRefused) {
    RK_REALVARIABLE x;
    RK_Value text("abc", 0u, 1, 1);
    EXPECT_LT(x.Assign(&text), 0);
    EXPECT_LT(x.Assign(nullptr), 0);
    RK_STRINGPARAMETER p;
    RK_Value real(1.0, 0u, 1, 1);
    EXPECT_LT(p.Assign(&real), 0);
}

TEST(Assignment, StringParameterChecksItsValidSet) {
    RK_STRINGPARAMETER p;
    RK_Value valid(RK_StrSetValue("No\"Yes\""), 0u, 1, 1);
    ASSERT_EQ(p.VALID().Assign(&valid), 1);
    RK_Value yes("yes", 0u, 1, 2);
    EXPECT_EQ(p.Assign(&yes), 1);
    RK_Value maybe("Maybe", RK_Value::kUserFlag);
    EXPECT_LT(p.Assign(&maybe), 0);
    EXPECT_STREQ(p.String(), "yes");
}

TEST(Assignment, StringParameterChecksEveryElementOfASetValue) {
    RK_STRINGPARAMETER p;
    RK_Value valid(RK_StrSetValue("Off\"On\""), 0u, 1, 1);
    ASSERT_EQ(p.VALID().Assign(&valid), 1);
    const struct {
        TXValue value;
        int status;
    } cases[] = {{TXValue::StringSet({"on"}), 1},
                 {TXValue::StringSet({"On", "Off"}), 1},
                 {TXValue::StringSet({}), 1},
                 {TXValue::StringSet({"On", "Maybe"}), -1},
                 {TXValue::IntegerSet({1}), -1}};
    for (const auto& c : cases) {
        RK_Value v(c.value, RK_Value::kUserFlag);
        EXPECT_EQ(p.Assign(&v) < 0 ? -1 : 1, c.status) << c.value.SetSize();
    }
}

TEST(Assignment, NumericParameterChecksItsBounds) {
    RK_INTEGERPARAMETER n;
    RK_Value low(0, 0u, 1, 1);
    ASSERT_EQ(n.LOWER().Assign(&low), 1);
    RK_Value negative(-3, RK_Value::kUserFlag);
    EXPECT_LT(n.Assign(&negative), 0);
    RK_Value five(5, RK_Value::kUserFlag);
    EXPECT_EQ(n.Assign(&five), 1);
    EXPECT_EQ(n.Integer(), 5);
}

TEST(Assignment, ConnectedVariablesShareOneCell) {
    RK_REALVARIABLE a, b;
    b.ShareRealCell(a.RealCell());
    RK_Value v(42.0, RK_Value::kUserFlag);
    a.Assign(&v);
    EXPECT_DOUBLE_EQ(b.fv(), 42.0);
}
