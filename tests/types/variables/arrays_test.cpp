// The array templates of every kind and the array instances.
#include "support/alloc_guard.h"
#include "types/variables/array_instances.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

void Give(RK_SetBase& set, const RK_SetValue& value) {
    static int number = 0;
    RK_Value v(value, 0u, 0, ++number);
    ASSERT_GT(set.Assign(&v), 0);
}

struct Sets {
    RK_INTEGERSET ints;
    RK_STRINGSET names;
    RK_STRINGSET phases;
    Sets() {
        Give(ints, RK_IntSetValue(1, 3));
        Give(names, RK_StrSetValue("WATER\"METHANE\""));
        Give(phases, RK_StrSetValue("LIQ\"VAP\""));
    }
};

using MoleIS = RK_ARRAY_IS<RK_MOLEFRACTION, RK_MOLEFRACTION>;
using MoleSI = RK_ARRAY_SI<RK_MOLEFRACTION, RK_MOLEFRACTION>;
using PolSIS = RK_ARRAY_SIS<RK_POLATTRIBUTES, RK_POLATTRIBUTES>;

class Throwing : public RK_REALVARIABLE {
public:
    explicit Throwing(bool init = true) : RK_REALVARIABLE(false) {
        if (init) throw std::runtime_error("no");
    }
};

} // namespace

TEST(VariableArrays, EachKindHasItsOneBase) {
    static_assert(std::is_base_of_v<RK_BASE_I, RK_ARRAY_I<RK_FLOW_MOL, RK_FLOW_MOL>>);
    static_assert(std::is_base_of_v<RK_BASE_S, RK_ARRAY_S<RK_FLOW_MOL, RK_FLOW_MOL>>);
    static_assert(std::is_base_of_v<RK_BASE_II, RK_ARRAY_II<RK_REALVARIABLE, RK_REALVARIABLE>>);
    static_assert(std::is_base_of_v<RK_BASE_IS, MoleIS>);
    static_assert(std::is_base_of_v<RK_BASE_SI, MoleSI>);
    static_assert(std::is_base_of_v<RK_BASE_SS, RK_ARRAY_SS<RK_REACTION, RK_REACTION>>);
    static_assert(std::is_base_of_v<RK_BASE_SIS, PolSIS>);
    static_assert(sizeof(PolSIS) == sizeof(RK_BASE_SIS), "an array adds no data");
    static_assert(sizeof(MoleIS) == sizeof(RK_BASE_IS));
    static_assert(!std::is_constructible_v<MoleIS, bool>, "an array has no initialisation flag");
}

TEST(VariableArrays, ANewArrayIsEmptyAndDereferencesToItself) {
    MoleIS a;
    EXPECT_EQ(a.ElementCount(), 0);
    EXPECT_EQ(a.Dimensions(), 0);
    EXPECT_EQ(&*a, &a);
    EXPECT_EQ(&a.v(), &a);
    EXPECT_EQ(a.Lookup(1, "WATER"), nullptr);
    EXPECT_TRUE(a.IsAnArray());
}

TEST(VariableArrays, IndicesGoInTheOrderOfTheLetters) {
    support::AllocGuard guard;
    {
        Sets s;
        MoleIS is;
        is.SetDim(s.ints, s.names); // integer set first
        MoleSI si;
        si.SetDim(s.names, s.ints); // string set first
        EXPECT_EQ(is.ElementCount(), 6);
        EXPECT_EQ(si.ElementCount(), 6);
        EXPECT_EQ(is.Dimensions(), 2);

        RK_MOLEFRACTION& a = is(2, "METHANE");
        RK_MOLEFRACTION& b = si("METHANE", 2);
        EXPECT_STREQ(a.Name(), "2,METHANE");
        EXPECT_STREQ(b.Name(), "METHANE,2");
        EXPECT_EQ(&a, is.Find(2, "methane")); // names compare without regard to case
        EXPECT_EQ(&b, si.Find("METHANE", 2));
        EXPECT_NE(&is(1, "WATER"), &is(2, "WATER"));
        // The first set varies slowest.
        EXPECT_STREQ(is.ElementAt(1)->Name(), "1,METHANE");
        EXPECT_STREQ(si.ElementAt(1)->Name(), "WATER,2");

        PolSIS sis;
        sis.SetDim(s.names, s.ints, s.phases);
        EXPECT_EQ(sis.ElementCount(), 12);
        EXPECT_STREQ(sis("WATER", 3, "VAP").Name(), "WATER,3,VAP");
        EXPECT_EQ(sis.Lookup("WATER", 3, "VAP"), &sis("WATER", 3, "VAP"));

        RK_ARRAY_II<RK_REALVARIABLE, RK_REALVARIABLE> ii;
        ii.SetDim(s.ints, s.ints);
        EXPECT_EQ(ii.ElementCount(), 9);
        EXPECT_STREQ(ii(3, 1).Name(), "3,1");
        RK_ARRAY_SS<RK_ENTH_MOL, RK_ENTH_MOL> ss;
        ss.SetDim(s.phases, s.names);
        EXPECT_STREQ(ss("LIQ", "WATER").Name(), "LIQ,WATER");
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(VariableArrays, ElementsCarryTheirTypesDefaults) {
    Sets s;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> k;
    k.SetDim(s.names);
    RK_K_VALUE& water = k("WATER");
    EXPECT_EQ(water.SystemInitialisations(), 1);
    EXPECT_EQ(water.VALUE().Real(), 1.0);
    EXPECT_EQ(water.LOWER().Real(), 1e-14);
    EXPECT_EQ(water.UPPER().Real(), 1e30);

    RK_ARRAY_SS<RK_COMPONENTATTRIBUTE, RK_COMPONENTATTRIBUTE> ca;
    ca.SetDim(s.names, s.phases);
    EXPECT_EQ(ca("METHANE", "LIQ").VALUE().Real(), 1e35);

    RK_ARRAY_I<RK_FRACTION, RK_FRACTION> f;
    f.SetDim(s.ints);
    EXPECT_EQ(f(3).VALUE().Real(), 0.5);
    EXPECT_EQ(f(3).SystemInitialisations(), 1);

    RK_ARRAY_II<RK_REALVARIABLE, RK_REALVARIABLE> host;
    host.SetDim(s.ints, s.ints);
    EXPECT_EQ(host(1, 2).SystemInitialisations(), 1);
    EXPECT_EQ(host(1, 2).VALUE().Real(), RK_REALVARIABLE(true).VALUE().Real());

    RK_ARRAY_IS<RK_POLATTRIBUTES, RK_POLATTRIBUTES> pol;
    pol.SetDim(s.ints, s.phases);
    EXPECT_EQ(pol(1, "LIQ").UPPER().Real(), 1e15);
}

TEST(VariableArrays, ALookUpNeverCreatesAnElement) {
    Sets s;
    MoleIS is;
    is.SetDim(s.ints, s.names);
    const int before = is.ElementCount();
    const long blocks = zeb::LiveBlocks();
    EXPECT_EQ(is.Lookup(4, "WATER"), nullptr);
    EXPECT_EQ(is.Lookup(1, "ETHANE"), nullptr);
    EXPECT_EQ(is.Lookup(1, nullptr), nullptr);
    EXPECT_EQ(is.ElementCount(), before);
    EXPECT_EQ(zeb::LiveBlocks(), blocks);

    // Elements appear and go with their sets.
    Give(s.names, RK_StrSetValue("WATER\""));
    EXPECT_EQ(is.ElementCount(), 3);
    EXPECT_EQ(is.Lookup(1, "METHANE"), nullptr);
}

TEST(VariableArrays, NewElementWithAFailingAllocatorAnswersNull) {
    support::AllocGuard guard;
    {
        RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> x;
        std::unique_ptr<RK_Type> one(x.NewElement());
        std::unique_ptr<RK_Type> two(x.NewElement());
        EXPECT_NE(one, two);
        EXPECT_NE(dynamic_cast<RK_MOLEFRACTION*>(one.get()), nullptr);
        zeb::FailAllocationsAfter(0);
        EXPECT_EQ(x.NewElement(), nullptr);
        zeb::ClearAllocationFailure();

        // Through the base: the array keeps a negative status and no element.
        Sets s;
        PolSIS sis;
        zeb::FailAllocationsAfter(0);
        sis.SetDim(s.names, s.ints, s.phases);
        zeb::ClearAllocationFailure();
        EXPECT_LT(sis.Status(), 0);
        EXPECT_EQ(sis.ElementCount(), 0);
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(VariableArrays, AThrowingElementConstructorGivesTheStorageBack) {
    support::AllocGuard guard;
    RK_ARRAY_S<Throwing, Throwing> x;
    EXPECT_THROW(x.NewElement(), std::runtime_error);
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(VariableArrays, IntegerSetElementsUseTheirDefaultConstructor) {
    RK_ARRAY_S<RK_INTEGERSET, RK_INTEGERSET> sets;
    std::unique_ptr<RK_Type> e(sets.NewElement());
    EXPECT_NE(dynamic_cast<RK_INTEGERSET*>(e.get()), nullptr);
}

TEST(VariableArrays, CopyAndAssignmentCopyWhatTheBaseCopies) {
    Sets s;
    MoleSI a;
    a.SetDim(s.names, s.ints);
    MoleSI b(a);
    EXPECT_EQ(b.ElementCount(), 0); // the host's RK_BASE copies no binding and no element
    MoleSI c;
    EXPECT_EQ(&(c = a), &c);
    EXPECT_EQ(a.ElementCount(), 6);
}

using VariableArraysDeathTest = ::testing::Test;

TEST(VariableArraysDeathTest, AnElementOutsideTheBoundSetsFailsWithAMessage) {
    Sets s;
    MoleIS is;
    is.SetDim(s.ints, s.names);
    EXPECT_DEATH(is(7, "WATER"), "has no element at index \\(7, \"WATER\"\\)");
    EXPECT_DEATH(is(1, nullptr), "has no element at index \\(1, null\\)");
    RK_ARRAY_I<RK_NOTYPE, RK_NOTYPE> unbound;
    EXPECT_DEATH(unbound(1), "has no element");
    PolSIS sis;
    EXPECT_DEATH(sis("A", 1, "B"), "has no element at index \\(\"A\", 1, \"B\"\\)");
}
