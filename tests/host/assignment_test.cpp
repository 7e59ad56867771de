#include "zebexp/parameters.h"

#include <gtest/gtest.h>

// Assignment precedence: computed values first, then user values, then the larger context, then
// the later assignment.
TEST(Assignment, PrecedenceTable) {
    struct Step {
        double value;
        int context;
        unsigned flags;
        int expectStatus;
        double expectValue;
        bool expectUser, expectComputed;
    };
    constexpr unsigned user = RK_Value::kUserFlag, computed = RK_Value::kComputedFlag;
    const Step steps[] = {
        {2.0, 10, 0u, 1, 2.0, false, false},  // first library default applies
        {3.0, 9, 0u, 0, 2.0, false, false},   // a base level (smaller context) does not override
        {4.0, 10, 0u, 1, 4.0, false, false},  // equal rank: the later wins
        {5.0, 20, 0u, 1, 5.0, false, false},  // an enclosing container outranks
        {6.0, 0, user, 1, 6.0, true, false},  // the user outranks every default
        {7.0, 1000, 0u, 0, 6.0, true, false}, // no library default moves a user value
        {8.0, 20, computed, 1, 8.0, false, true}, // a computed value outranks the user's
        {9.0, 19, 0u, 0, 8.0, false, true},       // and a default of a smaller context
        {10.0, 20, 0u, 1, 10.0, false, false},    // a default of its rank takes over again
        {11.0, 0, user, 1, 11.0, true, false},    // as does the user
    };
    RK_REALVARIABLE x;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        RK_Value v(s.value, s.flags, s.context, 1);
        EXPECT_EQ(x.Assign(&v), s.expectStatus);
        EXPECT_DOUBLE_EQ(x.fv(), s.expectValue);
        EXPECT_EQ(x.IsUserSet(), s.expectUser);
        EXPECT_EQ(x.IsComputed(), s.expectComputed);
    }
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
