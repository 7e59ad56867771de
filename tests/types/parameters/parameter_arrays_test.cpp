/*
 * Checks arrays of parameters, option types and sets whose elements come into being through the
 * index sets the array is bound to. The first tests bind an array to its sets, fill the sets
 * afterwards and then look at the elements that appear. The last test walks a table of array
 * instances through factories, which build a default array and a single element without binding
 * anything. It also makes allocation fail on purpose and compares the allocation balance at the
 * end.
 */
#include "support/alloc_guard.h"
#include "types/parameters/parameter_arrays.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// Gives the integers from 1 to last, so IntegerSet(2) holds the indices 1 and 2.
RK_Value IntegerSet(int last) {
    return RK_Value(RK_IntSetValue(1, last), 0u, 1, 1);
}
// The list puts a double quote after each element: WATER"NACL" holds two. The callers use raw
// string literals so that these quotes need no escapes.
RK_Value StringSet(const char* list) {
    return RK_Value(RK_StrSetValue(list), 0u, 1, 1);
}

// An array of one index kind bound to a set of two elements, with its first element.
template <class A, class Set> struct Bound {
    // Declared before the array, so it is destroyed after it and outlives the array bound to it.
    Set set;
    A array;
    // Points at an element inside the array, which keeps ownership. It stays null when filling the
    // set produced no element.
    RK_Type* first = nullptr;
    // The order is part of the check: the array is bound while the set is still empty, and its
    // elements must appear when the set is assigned. The value is taken by copy, so it has an
    // address that lasts until the constructor ends.
    explicit Bound(RK_Value elements) {
        array.SetDim(set);
        set.Assign(&elements);
        first = array.ElementCount() > 0 ? array.ElementAt(0) : nullptr;
    }
};
using Strings = RK_STRINGSET;
using Integers = RK_INTEGERSET;
} // namespace

// Every element of an array of option types starts with its type's default and valid set.
TEST(ParameterArrays, OptionElementsCarryTheirTypesDefaults) {
    struct Case {
        // A function and not a pointer, because arrays with integer and string indices are looked
        // up differently. The loop can then treat the results alike.
        std::function<RK_STRINGPARAMETER*()> first;
        const char* value;
        int validSize;
    };
    Bound<RK_ARRAY_I<RK_STATUSTYPE, RK_STATUSTYPE>, Integers> status(IntegerSet(2));
    Bound<RK_ARRAY_I<RK_RXN_TYPETYPE, RK_RXN_TYPETYPE>, Integers> type(IntegerSet(2));
    Bound<RK_ARRAY_I<RK_RXN_FORMTYPE, RK_RXN_FORMTYPE>, Integers> form(IntegerSet(2));
    // The set spells the element NACL while the case below asks for "NaCl", so the look-up has to
    // ignore case.
    Bound<RK_ARRAY_S<RK_CTYPETYPE, RK_CTYPETYPE>, Strings> ctype(StringSet(R"(WATER"NACL")"));
    // The cases ask for the first index in one array and the second in others, so an array that
    // sets up only its first element would fail. The last number is the length of the type's own
    // list: four for RK_CTYPETYPE with Dis, Ion, Salt and VLE.
    const Case cases[] = {
        {[&] { return &status.array(2); }, "On", 2},
        {[&] { return &type.array(1); }, "Equil", 3},
        {[&] { return &form.array(2); }, "SmallK", 2},
        {[&] { return &ctype.array("NaCl"); }, "VLE", 4},
    };
    for (const Case& c : cases) {
        RK_STRINGPARAMETER* element = c.first();
        EXPECT_EQ(element->SystemInitialisations(), 1);
        EXPECT_STREQ(element->String(), c.value);
        EXPECT_EQ(element->VALID().Text().SetSize(), c.validSize) << c.value;
    }
}

// Host parameters and the string set are built with initialisation on, the integer set by its
// default constructor.
TEST(ParameterArrays, HostElementsAreBuiltAsTheirOriginRequires) {
    Bound<RK_ARRAY_I<RK_REALPARAMETER, RK_REALPARAMETER>, Integers> reals(IntegerSet(2));
    Bound<RK_ARRAY_I<RK_LENGTHPARAMETER, RK_LENGTHPARAMETER>, Integers> lengths(IntegerSet(2));
    Bound<RK_ARRAY_S<RK_INTEGERPARAMETER, RK_INTEGERPARAMETER>, Strings> ints(StringSet(R"(A"B")"));
    Bound<RK_ARRAY_S<RK_INTEGERSET, RK_INTEGERSET>, Strings> sets(StringSet(R"(A"B")"));
    Bound<RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET>, Integers> names(IntegerSet(2));
    // The cast to a reference throws when the element has another type, so the line checks the
    // type as well as the count.
    EXPECT_EQ(dynamic_cast<RK_REALPARAMETER&>(*reals.first).SystemInitialisations(), 1);
    EXPECT_EQ(dynamic_cast<RK_LENGTHPARAMETER&>(*lengths.first).SystemInitialisations(), 1);
    EXPECT_EQ(dynamic_cast<RK_INTEGERPARAMETER&>(*ints.first).SystemInitialisations(), 1);
    // Nothing was assigned to this element. Its value must already be of the integer set kind,
    // even while it is empty.
    EXPECT_EQ(sets.array("B").Value().kind(), TXValue::Kind::IntegerSet);
    EXPECT_EQ(names.array(1).Value().kind(), TXValue::Kind::StringSet);
}

// Two-index arrays take their indices in the order of their letters.
TEST(ParameterArrays, MultiIndexLookUpFollowsTheLetters) {
    Integers reactions;
    Strings components;
    RK_ARRAY_IS<RK_REALPARAMETER, RK_REALPARAMETER> stoic;
    RK_ARRAY_SI<RK_INTEGERPARAMETER, RK_INTEGERPARAMETER> classes;
    // The sets are passed in letter order: integer set then string set for IS, the reverse for SI.
    // Both arrays share the same two sets and are bound before these are filled.
    stoic.SetDim(reactions, components);
    classes.SetDim(components, reactions);
    RK_Value two = IntegerSet(2);
    RK_Value water = StringSet(R"(WATER"CO2")");
    reactions.Assign(&two);
    components.Assign(&water);
    // The call operator and Find must reach the same element, not two equal ones.
    EXPECT_EQ(&stoic(2, "CO2"), stoic.Find(2, "CO2"));
    // The name joins the indices with a comma in the array's own order, so the same pair reads
    // "2,CO2" here and "CO2,2" in the other array.
    EXPECT_STREQ(stoic(2, "CO2").Name(), "2,CO2");
    EXPECT_STREQ(classes("CO2", 2).Name(), "CO2,2");
    EXPECT_EQ(&*stoic, &stoic);
    EXPECT_EQ(&classes.v(), &classes);
}

namespace {
// How an array builds its elements, by their origin.
enum class Origin { HostParameter, HostStringSet, HostIntegerSet, OptionType };

// Built with initialisation on (parameters and option types: their attributes initialised once),
// or for the integer set by its default constructor.
bool BuiltAsItsOriginRequires(RK_Type& element, Origin origin) {
    // Sets are checked by type alone. Parameters and option types must also report exactly one
    // initialisation: 0 would mean it was skipped, 2 that it ran twice.
    switch (origin) {
    case Origin::HostStringSet:
        return dynamic_cast<RK_STRINGSET*>(&element) != nullptr;
    case Origin::HostIntegerSet:
        return dynamic_cast<RK_INTEGERSET*>(&element) != nullptr;
    case Origin::HostParameter:
    case Origin::OptionType:
        // Text and numeric parameters are reached through different bases, so each is tried in
        // turn. An element that is neither counts as wrongly built.
        if (auto* text = dynamic_cast<RK_STRINGPARAMETER*>(&element))
            return text->SystemInitialisations() == 1;
        if (auto* number = dynamic_cast<RK_NumericParameter*>(&element))
            return number->SystemInitialisations() == 1;
        return false;
    }
    return false;
}

// One array instance with its type hidden behind factories, so a single loop can handle element
// types that share no template argument.
struct ArrayRow {
    // Only labels failure messages; it names the element once although the template takes it
    // twice.
    std::string type;
    Origin origin;
    std::function<std::string()> externalTypeName;
    std::function<std::unique_ptr<RK_BASE>()> newDefaultVirtual;
    // The array is a temporary that is gone before the caller sees the element, so the element has
    // to live on its own and belongs to the caller.
    std::function<std::unique_ptr<RK_Type>()> newElement;
};
// KIND is used both as text and as part of a name: ARRAY(IS, RK_REALPARAMETER, HostParameter)
// gives the label RK_ARRAY_IS<RK_REALPARAMETER> and the type RK_ARRAY_IS<RK_REALPARAMETER,
// RK_REALPARAMETER>.
#define ARRAY(KIND, ELEMENT, ORIGIN)                                                               \
    ArrayRow {                                                                                     \
        "RK_ARRAY_" #KIND "<" #ELEMENT ">", Origin::ORIGIN,                                        \
            [] {                                                                                   \
                return std::string(                                                                \
                    RK_External<RK_ARRAY_##KIND<ELEMENT, ELEMENT>>().ExternalTypeName());          \
            },                                                                                     \
            [] {                                                                                   \
                return std::unique_ptr<RK_BASE>(static_cast<RK_BASE*>(                             \
                    RK_Virtual<RK_ARRAY_##KIND<ELEMENT, ELEMENT>>().NewDefaultVirtual()));         \
            },                                                                                     \
            [] {                                                                                   \
                return std::unique_ptr<RK_Type>(RK_ARRAY_##KIND<ELEMENT, ELEMENT>().NewElement()); \
            }                                                                                      \
    }
// The arrays of parameters and sets, with the origin of their elements.
const std::vector<ArrayRow> kArrays = {
    ARRAY(I, RK_INTEGERPARAMETER, HostParameter),
    ARRAY(I, RK_LENGTHPARAMETER, HostParameter),
    ARRAY(I, RK_REALPARAMETER, HostParameter),
    ARRAY(I, RK_RXN_FORMTYPE, OptionType),
    ARRAY(I, RK_RXN_TYPETYPE, OptionType),
    ARRAY(I, RK_STATUSTYPE, OptionType),
    ARRAY(I, RK_STRINGPARAMETER, HostParameter),
    ARRAY(I, RK_STRINGSET, HostStringSet),
    ARRAY(S, RK_CTYPETYPE, OptionType),
    ARRAY(S, RK_INTEGERPARAMETER, HostParameter),
    ARRAY(S, RK_INTEGERSET, HostIntegerSet),
    ARRAY(S, RK_REALPARAMETER, HostParameter),
    ARRAY(S, RK_STRINGPARAMETER, HostParameter),
    ARRAY(S, RK_STRINGSET, HostStringSet),
    ARRAY(II, RK_STRINGPARAMETER, HostParameter),
    ARRAY(IS, RK_INTEGERPARAMETER, HostParameter),
    ARRAY(IS, RK_REALPARAMETER, HostParameter),
    ARRAY(IS, RK_STRINGPARAMETER, HostParameter),
    ARRAY(SI, RK_INTEGERPARAMETER, HostParameter),
};
#undef ARRAY
} // namespace

TEST(ParameterArrays, EveryInstanceWithItsWrappers) {
    support::AllocGuard guard;
    EXPECT_EQ(kArrays.size(), 19u);
    for (const ArrayRow& row : kArrays) {
        EXPECT_EQ(row.externalTypeName(), RK_Matrix::RK_ContainerId()) << row.type;
        std::unique_ptr<RK_BASE> array = row.newDefaultVirtual();
        ASSERT_NE(array, nullptr) << row.type;
        // An array that was not bound to any set has no dimension and therefore no elements.
        EXPECT_EQ(array->Dimensions(), 0) << row.type;
        EXPECT_EQ(array->ElementCount(), 0) << row.type;
        std::unique_ptr<RK_Type> element = row.newElement();
        ASSERT_NE(element, nullptr) << row.type;
        EXPECT_TRUE(BuiltAsItsOriginRequires(*element, row.origin)) << row.type;
        // With no allocation allowed, making an element has to answer with null. The mode must be
        // cleared before the next row, whose array would otherwise fail to build.
        zeb::FailAllocationsAfter(0);
        EXPECT_EQ(row.newElement(), nullptr) << row.type;
        zeb::ClearAllocationFailure();
    }
    // Each row's array and element are destroyed at the end of their loop pass, so the balance is
    // taken when none of them is left.
    EXPECT_EQ(guard.Leaked(), 0);
}
