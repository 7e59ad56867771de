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
