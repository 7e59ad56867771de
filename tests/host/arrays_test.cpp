#include "support/alloc_guard.h"
#include "zebexp/arrays.h"
#include "zebexp/components.h"

#include <gtest/gtest.h>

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
