// The vocabulary every kind of type shares: option tests, component options, set loops and set
// operations, port directions and connection tests.
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "frame/vocabulary/sets.h"
#include "types/parameters/option_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

TEST(Vocabulary, AnOptionTestIgnoresCase) {
    RK_PROPERTYMODE mode;
    RK_Value local("Local", 0u, 1, 1);
    ASSERT_EQ(mode.Assign(&local), 1);
    EXPECT_TRUE(tolvane::is(mode, "LOCAL"));
    EXPECT_TRUE(tolvane::is(mode, "local"));
    EXPECT_FALSE(tolvane::is(mode, "Rigorous"));
    // A prefix is no match; the whole text has to agree.
    EXPECT_FALSE(tolvane::is(mode, "Loca"));
}

// A loop takes the elements as the set holds them, whatever the body would also accept; a body
// that cannot take them is refused and called for none.
TEST(Vocabulary, ALoopFollowsItsSetsKind) {
    std::vector<std::string> seen;
    // Accepts integers and names alike, so the kind of the set alone decides how it is called. The
    // recorded word shows which form arrived.
    auto any = [&](auto e) {
        if constexpr (std::is_same_v<decltype(e), int>)
            seen.push_back("int " + std::to_string(e));
        else
            seen.push_back(std::string("name ") + e);
    };
    EXPECT_TRUE(tolvane::EachElement(TXValue::IntegerSet({3, 1}), any));
    EXPECT_TRUE(tolvane::EachElement(TXValue::StringSet({"B", "A"}), any));
    // A value that is no set counts as success with no elements, so `seen` gains nothing from it.
    EXPECT_TRUE(tolvane::EachElement(TXValue("not a set"), any));
    EXPECT_THAT(seen, ElementsAre("int 3", "int 1", "name B", "name A"));

    int calls = 0;
    EXPECT_FALSE(tolvane::EachElement(TXValue::IntegerSet({1}), [&](const char*) { ++calls; }));
    EXPECT_FALSE(tolvane::EachElement(TXValue::StringSet({"A"}), [&](int) { ++calls; }));
    // Refusal depends on the set's kind and not on its content: an empty integer set still refuses
    // a body that takes names.
    EXPECT_FALSE(tolvane::EachElement(TXValue::IntegerSet({}), [&](const char*) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

// The result takes order and spelling from the first set, and names are compared without regard to
// case: "CO2" matches "co2" and comes after "W", as in a.
TEST(Vocabulary, SetOperationsKeepTheFirstSetsOrder) {
    const TXValue a = TXValue::StringSet({"W", "N2", "O2", "CO2"});
    const TXValue b = TXValue::StringSet({"co2", "W", "AR"});
    EXPECT_THAT(tolvane::Intersection(a, b).Strings(), ElementsAre("W", "CO2"));
    EXPECT_THAT(tolvane::Difference(a, b).Strings(), ElementsAre("N2", "O2"));
    EXPECT_THAT(tolvane::Difference(b, a).Strings(), ElementsAre("AR"));
}

// A port without a component list yields an empty set and no error. Once a list is set, its
// components come back in their order.
TEST(Vocabulary, ComponentsComeFromTheListInForce) {
    RK_GENERICPORT port;
    EXPECT_EQ(tolvane::Components(port).SetSize(), 0);
    RK_COMPONENTLISTNAME list{"MIX"};
    list.SetComponents({"W", "ETOH"});
    port.SetComponentList(&list);
    EXPECT_THAT(tolvane::Components(port).Strings(), ElementsAre("W", "ETOH"));
}

TEST(Vocabulary, PortsAreConnectedByTheirFlag) {
    RK_GENERICPORT port;
    EXPECT_FALSE(tolvane::Connected(port));
    port.SetConnected(true);
    EXPECT_TRUE(tolvane::Connected(port));
    EXPECT_EQ(tolvane::kInlet, 4);
    EXPECT_EQ(tolvane::kOutlet, 8);
    EXPECT_EQ(tolvane::kWorkHeatPorts, 2);
}

// Conversion reads the leading number and ignores what follows. For "2.5e3" the integer stops at
// the point and gives 2, while the real takes the exponent and gives 2500. "1e999" gives integer
// 1, but real 0 because it is out of range. Infinity and hexadecimal notation count as no number
// at all. Of a set, the first element is used.
TEST(Vocabulary, ComponentOptionsConvertWhatTheyCanAndReadTheRestAsEmpty) {
    using namespace tolvane;
    const struct {
        TXValue value;
        int integer;
        double real;
        const char* text;
    } cases[] = {{TXValue("2.5e3"), 2, 2500.0, "2.5e3"},
                 {TXValue("  -7.25"), -7, -7.25, "  -7.25"},
                 {TXValue::IntegerSet({42, 7}), 42, 42.0, "42"},
                 {TXValue::StringSet({"3x", "9"}), 3, 3.0, "3x"},
                 {TXValue("inf"), 0, 0.0, "inf"},
                 {TXValue("1e999"), 1, 0.0, "1e999"},
                 {TXValue("0x1p3"), 0, 0.0, "0x1p3"},
                 {TXValue("+-3"), 0, 0.0, "+-3"},
                 {TXValue(""), 0, 0.0, ""},
                 {TXValue::StringSet({}), 0, 0.0, ""}};
    for (const auto& c : cases) {
        // The row's text is added to the message because a failure in the loop would not show
        // which case it belongs to.
        EXPECT_EQ(OptionInteger(c.value), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(OptionReal(c.value), c.real) << c.text;
        EXPECT_EQ(OptionString(c.value), c.text);
    }
    // Without a name of its own, the option goes by the fallback name in the second argument.
    EXPECT_EQ(OptionName(nullptr, "_PSDNAME"), "_PSDNAME");
    RK_GENERICPORT listless;
    EXPECT_EQ(Option(listless, nullptr).SetSize(), 0);
}

} // namespace
