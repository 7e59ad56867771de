#include "support/alloc_guard.h"
#include "zebexp/arrays.h"
#include "zebexp/components.h"
#include "zebexp/equations.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {
class RealArray : public RK_BASE_S {
public:
    RK_Type* NewElement() override { return new RK_REALVARIABLE(true); }
};

class IntArray : public RK_BASE_I {
public:
    RK_Type* NewElement() override { return new RK_REALVARIABLE(true); }
};
} // namespace

TEST(HostArrays, FollowTheirSetAtOnce) {
    support::AllocGuard guard;
    {
        RK_COMPONENTLISTNAME list("CL1");
        list.SetComponents({"WATER", "METHANE"});
        RealArray x;
        x.SetDim(list.ComponentSet());
        EXPECT_EQ(x.ElementCount(), 2);
        RK_Type* water = x.Find("water");
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(x.Find("ETHANE"), nullptr); // a look-up never creates
        EXPECT_EQ(x.ElementCount(), 2);

        list.SetComponents({"ETHANE", "WATER"});
        EXPECT_EQ(x.ElementCount(), 2);
        EXPECT_EQ(x.Find("WATER"), water); // kept elements keep their identity
        EXPECT_EQ(x.Find("METHANE"), nullptr);
        EXPECT_STREQ(x.ElementAt(0)->Name(), "ETHANE");
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(HostArrays, InternalIndexSetOfZeroOrOneElement) {
    RK_INTEGERSET set;
    IntArray sub;
    sub.SetDim(set);
    EXPECT_EQ(sub.ElementCount(), 0);
    RK_Value one(RK_IntSetValue(1, 1), 0u, 1, 1);
    set.Assign(&one);
    EXPECT_NE(sub.Find(1), nullptr);
    RK_Value none(RK_IntSetValue(1, 0), 0u, 1, 2);
    set.Assign(&none);
    EXPECT_EQ(sub.Find(1), nullptr);
}

// An object's assignments may empty a set and fill it again in one call: the element comes back
// with its value and its place among the array's properties, and no element was created or
// deleted (equation structures that read it are stale all the same). Settle deletes what stayed
// out.
TEST(HostArrays, AnElementWhoseIndexReturnsBeforeSettleKeepsItsValue) {
    support::AllocGuard guard;
    {
        RK_COMPONENTLISTNAME list("CL1");
        list.SetComponents({"WATER", "METHANE"});
        RealArray x;
        x.SetDim(list.ComponentSet());
        auto* water = dynamic_cast<RK_REALVARIABLE*>(x.Find("WATER"));
        ASSERT_NE(water, nullptr);
        *water->RealCell() = 0.25;
        const long generation = zeb::ElementGeneration();
        const long structure = zeb::StructureGeneration();

        list.SetComponents({});
        EXPECT_EQ(x.Find("WATER"), nullptr);
        EXPECT_TRUE(x.Properties().empty());
        list.SetComponents({"WATER", "METHANE"});
        EXPECT_EQ(x.Find("WATER"), water);
        EXPECT_EQ(water->fv(), 0.25);
        ASSERT_EQ(x.Properties().size(), 2u);
        EXPECT_EQ(x.Properties()[0], water);
        EXPECT_EQ(zeb::ElementGeneration(), generation);
        EXPECT_NE(zeb::StructureGeneration(), structure);

        list.SetComponents({"METHANE"});
        x.Settle();
        EXPECT_NE(zeb::ElementGeneration(), generation);
        list.SetComponents({"WATER", "METHANE"});
        // Deleted at Settle: a new element, with no value of the old one.
        auto* fresh = dynamic_cast<RK_REALVARIABLE*>(x.Find("WATER"));
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh->fv(), 0.25);
        x.Settle();
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(HostArrays, FailedAllocationLeavesAStatusAndNoElement) {
    support::AllocGuard guard;
    RK_INTEGERSET set;
    IntArray sub;
    sub.SetDim(set);
    zeb::FailAllocationsAfter(0);
    RK_Value two(RK_IntSetValue(1, 2), 0u, 1, 1);
    set.Assign(&two);
    zeb::ClearAllocationFailure();
    EXPECT_LT(sub.Status(), 0);
    EXPECT_EQ(sub.ElementCount(), 0);
}

TEST(HostComponentList, UnknownOptionIsEmpty) {
    RK_COMPONENTLISTNAME list("CL1");
    list.Options().Set("SUBSTREAM-NAMES", TXValue::FromSetLiteral("CISOLID\"NC\""));
    EXPECT_EQ(list.Options()("substream-names").SetSize(), 2);
    EXPECT_EQ(list.Options()("NO-SUCH-OPTION").SetSize(), 0);
    EXPECT_EQ(list.Options()(nullptr).SetSize(), 0);
}

// Found by fuzzing: an empty integer set made a string set an integer set, which then took
// integers that its string iterators read out of bounds.
TEST(HostSets, KeepTheirKindWhenEmptiedByASetOfTheOtherKind) {
    RK_STRINGSET names;
    RealArray x;
    x.SetDim(names);
    RK_Value noIntegers(TXValue::IntegerSet({}), RK_Value::kUserFlag);
    EXPECT_EQ(names.Assign(&noIntegers), 1);
    EXPECT_EQ(names.Value().kind(), TXValue::Kind::StringSet);
    RK_Value integers(TXValue::IntegerSet({1, 2}), RK_Value::kUserFlag);
    EXPECT_LT(names.Assign(&integers), 0);
    EXPECT_EQ(names.Size(), 0);
    EXPECT_EQ(x.ElementCount(), 0);
    RK_Value texts(TXValue::StringSet({"A"}), RK_Value::kUserFlag);
    EXPECT_EQ(names.Assign(&texts), 1);
    for (RK_StringSetIter element(names); element.Next();) EXPECT_STREQ(element.Value(), "A");
    EXPECT_NE(x.Find("A"), nullptr);
}

// Arrays of 0 to 40 elements, below and beyond the size from which an array keeps an index of
// its elements, named and numbered: each element is found by its index in any letter case and
// nothing else is, and a set given in another order, or again in another letter case, keeps each
// element and puts it in the set's order.
TEST(HostArrays, EveryElementIsFoundByItsIndexAndOnlyByIt) {
    support::AllocGuard guard;
    for (int n = 0; n <= 40; n += (n < 20 ? 1 : 10)) {
        SCOPED_TRACE(n);
        std::vector<std::string> names;
        for (int k = 0; k < n; ++k) names.push_back("Comp" + std::to_string(k));
        RK_STRINGSET names_(true);
        RK_INTEGERSET numbers;
        RealArray named;
        IntArray numbered;
        named.SetDim(names_);
        numbered.SetDim(numbers);
        RK_Value given(TXValue::StringSet(names), RK_Value::kUserFlag);
        names_.Assign(&given);
        RK_Value counted(RK_IntSetValue(-3, n - 4), RK_Value::kUserFlag);
        numbers.Assign(&counted);
        ASSERT_EQ(named.ElementCount(), n);
        ASSERT_EQ(numbered.ElementCount(), n);
        std::vector<RK_Type*> elements;
        for (int k = 0; k < n; ++k) {
            RK_Type* e = named.Find(names[k].c_str());
            ASSERT_NE(e, nullptr) << names[k];
            EXPECT_EQ(named.Find(("COMP" + std::to_string(k)).c_str()), e);
            EXPECT_EQ(e, named.ElementAt(k));
            EXPECT_EQ(numbered.Find(k - 3), numbered.ElementAt(k));
            elements.push_back(e);
        }
        for (const char* absent : {"", "Comp", "Comp1x", "omp1", "Comp-1"}) {
            EXPECT_EQ(named.Find(absent), nullptr) << absent;
        }
        EXPECT_EQ(named.Find(nullptr), nullptr);
        EXPECT_EQ(numbered.Find(n - 3), nullptr);
        EXPECT_EQ(numbered.Find(-4), nullptr);

        std::vector<std::string> reversed(names.rbegin(), names.rend());
        for (std::string& name : reversed)
            for (char& c : name) c = static_cast<char>(std::toupper(c));
        RK_Value turned(TXValue::StringSet(reversed), RK_Value::kUserFlag);
        names_.Assign(&turned);
        named.Settle();
        ASSERT_EQ(named.ElementCount(), n);
        for (int k = 0; k < n; ++k) EXPECT_EQ(named.ElementAt(k), elements[n - 1 - k]);
    }
    EXPECT_EQ(guard.Leaked(), 0);
}
