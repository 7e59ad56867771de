#include "zebexp/values.h"

#include <gtest/gtest.h>

// Every element of a literal ends with its double quote; text after the last quote is none.
TEST(TXValue, SetLiteralKeepsEveryElementAsWritten) {
    struct Case {
        const char* literal;
        std::vector<std::string> elements;
    } cases[] = {
        {"No\"Yes\"", {"No", "Yes"}},
        {"\"Liquid\"Vapor\"", {"", "Liquid", "Vapor"}},
        {"Property method, rigorous\"Pressure & enthalpy\"",
         {"Property method, rigorous", "Pressure & enthalpy"}},
        {"", {}},
        {nullptr, {}},
        {"0", {}},
        {"A\"B", {"A"}},
    };
    for (const auto& c : cases) {
        TXValue v = TXValue::FromSetLiteral(c.literal);
        EXPECT_EQ(v.Strings(), c.elements) << (c.literal ? c.literal : "(null)");
        EXPECT_EQ(v.SetSize(), static_cast<int>(c.elements.size()));
    }
}

TEST(TXValue, ComparesAndContainsWithoutRegardToCase) {
    EXPECT_EQ(TXValue("Rigorous").CompareCI("RIGOROUS"), 0);
    EXPECT_NE(TXValue("Rigorous").CompareCI("Local"), 0);
    TXValue set = TXValue::FromSetLiteral("Mass\"Mole\"");
    EXPECT_TRUE(set >= "mole");
    EXPECT_FALSE(set >= "Volume");
    EXPECT_FALSE(set >= nullptr);
}

TEST(TXValue, SetOperations) {
    TXValue a = TXValue::StringSet({"A", "B", "C"});
    TXValue b = TXValue::StringSet({"c", "D"});
    TXValue u = a;
    u += b;
    EXPECT_EQ(u.Strings(), (std::vector<std::string>{"A", "B", "C", "D"}));
    TXValue d = a;
    d -= b;
    EXPECT_EQ(d.Strings(), (std::vector<std::string>{"A", "B"}));
    TXValue i = a;
    i *= b;
    EXPECT_EQ(i.Strings(), (std::vector<std::string>{"C"}));
}

TEST(TXValue, IntegerRanges) {
    EXPECT_EQ(RK_IntSetValue(1, 3).Value().Integers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RK_IntSetValue(1, 0).Value().SetSize(), 0);
    EXPECT_TRUE(RK_IntSetValue(1, 2).Value() >= "2");
    EXPECT_FALSE(RK_IntSetValue(1, 2).Value() >= "2x");
}

// Sets of every size up to past the one where membership goes through an index answer as a
// plain search of their elements does: after each union, difference and intersection, for
// names in either case and for integers.
TEST(TXValue, LargeSetsAnswerMembershipAsASearchDoes) {
    const auto name = [](int k, bool upper) {
        return std::string(upper ? "C" : "c") + std::to_string(k);
    };
    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE(n);
        TXValue names = TXValue::StringSet({});
        TXValue integers = TXValue::IntegerSet({});
        for (int k = 0; k < n; ++k) {
            names += TXValue::StringSet({name(k, true), name(k, false)});
            integers += TXValue::IntegerSet({k, k});
        }
        ASSERT_EQ(names.SetSize(), n);
        ASSERT_EQ(integers.SetSize(), n);
        // Without every third element, then only what the evens share with that.
        std::vector<std::string> thirds;
        std::vector<int> thirdIntegers, evens;
        for (int k = 0; k < n; k += 3) {
            thirds.push_back(name(k, false));
            thirdIntegers.push_back(k);
        }
        for (int k = 0; k < 2 * n; k += 2) evens.push_back(k);
        TXValue lessNames = names, lessIntegers = integers;
        lessNames -= TXValue::StringSet(thirds);
        lessIntegers -= TXValue::IntegerSet(thirdIntegers);
        TXValue evenIntegers = lessIntegers;
        evenIntegers *= TXValue::IntegerSet(evens);
        for (int k = -1; k <= n; ++k) {
            const bool held = k >= 0 && k < n, kept = held && k % 3 != 0;
            EXPECT_EQ((names >= name(k, false).c_str()) != 0, held) << k;
            EXPECT_EQ((names >= name(k, true).c_str()) != 0, held) << k;
            EXPECT_EQ(integers.Contains(k) != 0, held) << k;
            EXPECT_EQ((lessNames >= name(k, true).c_str()) != 0, kept) << k;
            EXPECT_EQ(lessIntegers.Contains(k) != 0, kept) << k;
            EXPECT_EQ(evenIntegers.Contains(k) != 0, kept && k % 2 == 0) << k;
        }
    }
}

// Names compare as C texts: an indexed set (more than a few names) finds a name that holds a '\0'
// by its text up to there, as a search of the texts does.
TEST(TXValue, ANameWithAnEmbeddedNulIsFoundByItsText) {
    std::vector<std::string> names;
    for (int k = 0; k < 20; ++k) names.push_back("c" + std::to_string(k));
    names.push_back(std::string("TAIL\0x", 6));
    const TXValue set = TXValue::StringSet(names);
    EXPECT_NE(set >= "tail", 0);
    EXPECT_EQ(set >= "tai", 0);
}
