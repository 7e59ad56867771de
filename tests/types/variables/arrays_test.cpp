// The array templates of every kind and the array instances.
#include "support/alloc_guard.h"
#include "throwing_variable.h"
#include "types/variables/array_instances.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using types_test::Throwing;

namespace {

// Wraps a set value in an RK_Value and counts the assignment as done only when Assign answers
// above zero. ASSERT_GT needs a function returning void, and its failure ends Give alone: the
// calling constructor or test carries on.
void Give(RK_SetBase& set, const RK_SetValue& value) {
    // The counter is shared by all calls, so the first value carries 1, the next 2, and a later
    // Give to the same set carries a higher number than the earlier one.
    static int number = 0;
    RK_Value v(value, 0u, 0, ++number);
    ASSERT_GT(set.Assign(&v), 0);
}

// The set sizes are 3, 2 and 2, and the element counts expected below are their products. The
// tests declare a Sets before the arrays they bind to it, so those arrays are destroyed first.
struct Sets {
    RK_INTEGERSET ints;
    RK_STRINGSET names;
    RK_STRINGSET phases;
    Sets() {
        Give(ints, RK_IntSetValue(1, 3));
        // A quote mark ends each name, so this text holds two names, and "WATER\"" further down
        // holds one.
        Give(names, RK_StrSetValue("WATER\"METHANE\""));
        Give(phases, RK_StrSetValue("LIQ\"VAP\""));
    }
};

using MoleIS = RK_ARRAY_IS<RK_MOLEFRACTION, RK_MOLEFRACTION>;
using MoleSI = RK_ARRAY_SI<RK_MOLEFRACTION, RK_MOLEFRACTION>;
using PolSIS = RK_ARRAY_SIS<RK_POLATTRIBUTES, RK_POLATTRIBUTES>;

} // namespace

// Everything here is checked at compile time, so the test body does nothing when run.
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

// No set is bound here, and Lookup still answers null, whereas calling an unbound array as a
// function ends the process, as the death test shows.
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
    // The guard stands outside the inner block, so the arrays and sets are gone by the time leaks
    // are counted.
    support::AllocGuard guard;
    {
        Sets s;
        MoleIS is;
        // Three integers times two names give six elements: 1,WATER then 1,METHANE then 2,WATER
        // and so on.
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
        // The lower-case name finds the very element that was addressed as METHANE, not an equal
        // one.
        EXPECT_EQ(&a, is.Find(2, "methane")); // names compare without regard to case
        EXPECT_EQ(&b, si.Find("METHANE", 2));
        EXPECT_NE(&is(1, "WATER"), &is(2, "WATER"));
        // The first set varies slowest.
        EXPECT_STREQ(is.ElementAt(1)->Name(), "1,METHANE");
        // ElementAt counts from zero. The order here is WATER,1 then WATER,2 then WATER,3 then
        // METHANE,1, so position 1 is WATER,2.
        EXPECT_STREQ(si.ElementAt(1)->Name(), "WATER,2");

        PolSIS sis;
        // Two names, three integers and two phases give 2 * 3 * 2 = 12 elements.
        sis.SetDim(s.names, s.ints, s.phases);
        EXPECT_EQ(sis.ElementCount(), 12);
        EXPECT_STREQ(sis("WATER", 3, "VAP").Name(), "WATER,3,VAP");
        EXPECT_EQ(sis.Lookup("WATER", 3, "VAP"), &sis("WATER", 3, "VAP"));

        RK_ARRAY_II<RK_REALVARIABLE, RK_REALVARIABLE> ii;
        // One set may serve both dimensions, which gives 3 * 3 = 9 elements, the pair 3,1 being
        // distinct from 1,3.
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
    // A count of one shows that the array builds its elements with initialisation on, and that it
    // runs once for each.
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
    // The host's default is read from a plain variable, not written as a number, so this holds
    // whatever the host chooses.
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
    // The count of live blocks is taken after binding, so that a lookup which quietly made and
    // kept storage would show even if the element count stayed the same.
    const long blocks = zeb::LiveBlocks();
    // The three lookups fail for different reasons: 4 lies outside 1 to 3, ETHANE is not in the
    // name set, and the last name is null.
    EXPECT_EQ(is.Lookup(4, "WATER"), nullptr);
    EXPECT_EQ(is.Lookup(1, "ETHANE"), nullptr);
    EXPECT_EQ(is.Lookup(1, nullptr), nullptr);
    EXPECT_EQ(is.ElementCount(), before);
    EXPECT_EQ(zeb::LiveBlocks(), blocks);

    // Elements appear and go with their sets.
    Give(s.names, RK_StrSetValue("WATER\""));
    // With only WATER left in the name set, the bound array drops from 3 * 2 to 3 * 1 elements
    // without another SetDim.
    EXPECT_EQ(is.ElementCount(), 3);
    EXPECT_EQ(is.Lookup(1, "METHANE"), nullptr);
}

TEST(VariableArrays, NewElementWithAFailingAllocatorAnswersNull) {
    support::AllocGuard guard;
    {
        RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> x;
        // NewElement works on an array bound to no set, and the caller owns what it returns.
        std::unique_ptr<RK_Type> one(x.NewElement());
        std::unique_ptr<RK_Type> two(x.NewElement());
        EXPECT_NE(one, two);
        EXPECT_NE(dynamic_cast<RK_MOLEFRACTION*>(one.get()), nullptr);
        // With 0, the very next allocation fails. The setting stays on until it is cleared, so it
        // must be cleared before the rest of the test builds its sets.
        zeb::FailAllocationsAfter(0);
        EXPECT_EQ(x.NewElement(), nullptr);
        zeb::ClearAllocationFailure();

        // Through the base: the array keeps a negative status and no element.
        Sets s;
        // The sets and the array are built before the failure is switched on, so that it strikes
        // the binding and not the set-up.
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
    // Throwing initialises by default and its constructor then throws. The exception must reach
    // the caller, and the storage already taken for the element must go back.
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
    // The source has six elements while its copy has none, so a copied array has to be bound with
    // SetDim before use.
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
    // Where Lookup answers null, the call operator ends the process. EXPECT_DEATH runs the
    // statement in a child process, so the same array can be used again on the next line. The
    // message shows strings in quotes and a null name as the bare word null.
    EXPECT_DEATH(is(7, "WATER"), "has no element at index \\(7, \"WATER\"\\)");
    EXPECT_DEATH(is(1, nullptr), "has no element at index \\(1, null\\)");
    // With no set bound, even index 1 has no element.
    RK_ARRAY_I<RK_NOTYPE, RK_NOTYPE> unbound;
    EXPECT_DEATH(unbound(1), "has no element");
    PolSIS sis;
    EXPECT_DEATH(sis("A", 1, "B"), "has no element at index \\(\"A\", 1, \"B\"\\)");
}

namespace {

// The array instances over variable types: kind letters and element type.
struct Instance {
    std::string kind;
    std::string element;
};
// The list is written out by hand, and the two tests below read it: one counts it by kind, the
// other looks up its symbols. A new instance needs a row here and a new count there.
const std::vector<Instance> kVariableArrays = {
    {"I", "RK_CAT_FRACTION"},
    {"I", "RK_CONTROL_SIGNAL"},
    {"I", "RK_DENS_MASS_SOL"},
    {"I", "RK_DENS_MOL"},
    {"I", "RK_DENS_MOL_SOL"},
    {"I", "RK_ENTH_MOL_SOL"},
    {"I", "RK_ENTR_MOL_SOL"},
    {"I", "RK_FLOW_MOL"},
    {"I", "RK_FRACTION"},
    {"I", "RK_HEAT_REACT"},
    {"I", "RK_MOLEFRACTION"},
    {"I", "RK_MOLWEIGHT"},
    {"I", "RK_NOTYPE"},
    {"I", "RK_POSITIVE"},
    {"I", "RK_POS_LARGE"},
    {"I", "RK_PRESSURE"},
    {"I", "RK_REALVARIABLE"},
    {"I", "RK_TEMPERATURE"},
    {"I", "RK_TEMP_DIFF"},
    {"II", "RK_REALVARIABLE"},
    {"IS", "RK_MOLEFRACTION"},
    {"IS", "RK_NOTYPE"},
    {"IS", "RK_POLATTRIBUTES"},
    {"IS", "RK_REALVARIABLE"},
    {"SI", "RK_FLOW_MOL"},
    {"SI", "RK_FRACTION"},
    {"SI", "RK_MOLEFRACTION"},
    {"SI", "RK_REACTION"},
    {"SS", "RK_COMPONENTATTRIBUTE"},
    {"SS", "RK_ENTH_MOL"},
    {"SS", "RK_MOLEFRACTION"},
    {"SS", "RK_POLATTRIBUTES"},
    {"SS", "RK_REACTION"},
    {"SIS", "RK_POLATTRIBUTES"},
    {"S", "RK_ACT_COEFF_LIQ"},
    {"S", "RK_CONC_MASS"},
    {"S", "RK_CONC_MOLE"},
    {"S", "RK_DENS_MOL"},
    {"S", "RK_ENTH_MOL"},
    {"S", "RK_FLOW_MASS"},
    {"S", "RK_FLOW_MASS_REV"},
    {"S", "RK_FLOW_MOL"},
    {"S", "RK_FLOW_MOL_REV"},
    {"S", "RK_FLOW_VOL"},
    {"S", "RK_FLOW_VOL_REV"},
    {"S", "RK_FRACTION"},
    {"S", "RK_FUGA_LIQ"},
    {"S", "RK_FUGA_VAP"},
    {"S", "RK_GIBBS_MOL_VAP"},
    {"S", "RK_HEAT_REACT"},
    {"S", "RK_HOLDUP_MASS"},
    {"S", "RK_HOLDUP_MOL"},
    {"S", "RK_K_VALUE"},
    {"S", "RK_MASSFRACTION"},
    {"S", "RK_MASSFRACTION_WIDE"},
    {"S", "RK_MOLEFRACTION"},
    {"S", "RK_MOLEFRACTION_WIDE"},
    {"S", "RK_MOLWEIGHT"},
    {"S", "RK_NOTYPE"},
    {"S", "RK_POLATTRIBUTES"},
    {"S", "RK_POS_LARGE"},
    {"S", "RK_POS_SMALL"},
    {"S", "RK_PRESSURE"},
    {"S", "RK_REACTION"},
    {"S", "RK_REALVARIABLE"},
    {"S", "RK_SEG_MASS"},
    {"S", "RK_VOL_MOL_LIQ"},
};

// A name in a decorated symbol is preceded by its length, so RK_FRACTION becomes 11RK_FRACTION.
std::string Sized(const std::string& name) {
    return std::to_string(name.size()) + name;
}
// The decorated name of the virtual table of RK_ARRAY_<kind><E, E> and of its wrappers: the
// second E is a back-reference to the first, which is substitution 0 in the array's own name and
// substitution 1 inside a wrapper's.
std::string ArrayVtable(const Instance& i) {
    // For kind S and element RK_FRACTION this gives _ZTV10RK_ARRAY_SI11RK_FRACTIONS0_E. The array
    // template's name takes S_, so the element is S0_.
    return "_ZTV" + Sized("RK_ARRAY_" + i.kind) + "I" + Sized(i.element) + "S0_E";
}
std::string WrapperVtable(const char* wrapper, const Instance& i) {
    // The wrapper's name takes S_ and the array's S0_, which moves the element on to S1_. The two
    // closing letters E end the array's argument list and the wrapper's.
    return "_ZTV" + Sized(wrapper) + "I" + Sized("RK_ARRAY_" + i.kind) + "I" + Sized(i.element) +
           "S1_EE";
}

} // namespace

TEST(VariableArrays, SixtySevenInstancesByKind) {
    std::map<std::string, int> perKind;
    for (const Instance& i : kVariableArrays) ++perKind[i.kind];
    // The counts add up to 19 + 33 + 1 + 4 + 4 + 5 + 1 = 67.
    const std::map<std::string, int> expected = {{"I", 19}, {"S", 33}, {"II", 1}, {"IS", 4},
                                                 {"SI", 4}, {"SS", 5}, {"SIS", 1}};
    EXPECT_EQ(perKind, expected);
    EXPECT_EQ(kVariableArrays.size(), 67u);
}

// Other model libraries find every instance, with both wrappers, in the library.
TEST(VariableArrays, EveryInstanceAndItsWrappersAreExported) {
    // RTLD_NOW resolves the library's function references at once, so an unresolved one fails here
    // and not in the middle of the loop.
    void* library = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const Instance& i : kVariableArrays) {
        const std::string name = "RK_ARRAY_" + i.kind + "<" + i.element + ">";
        // These checks do not stop the test, so one run names every symbol not found and still
        // reaches dlclose.
        EXPECT_NE(dlsym(library, ArrayVtable(i).c_str()), nullptr) << name;
        EXPECT_NE(dlsym(library, WrapperVtable("RK_External", i).c_str()), nullptr) << name;
        EXPECT_NE(dlsym(library, WrapperVtable("RK_Virtual", i).c_str()), nullptr) << name;
    }
    dlclose(library);
}
