/*
 * Checks arrays whose elements are ports. Elements come either from NewElement, which hands a new
 * port to the caller, or from an index set bound with SetDim, whose names decide which elements
 * exist. The last test goes through port_types.def to confirm that the wrappers report the matrix
 * id for arrays of every listed port type.
 */
#include "ports/port_arrays.h"
#include "support/property_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using support::PropertyNames;
using testing::ElementsAre;

namespace {

TEST(PortArrays, NewElementMakesARegisteredPortEachTime) {
    RK_ARRAY_S<RK_MATERIALPORTRREV, RK_MATERIALPORTRREV> array;
    // NewElement gives up ownership, so both results go into a unique_ptr. They are alive
    // together, which makes the address comparison below meaningful.
    std::unique_ptr<RK_Type> first(array.NewElement());
    std::unique_ptr<RK_Type> second(array.NewElement());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    auto* port = dynamic_cast<RK_MATERIALPORTRREV*>(first.get());
    ASSERT_NE(port, nullptr);
    EXPECT_THAT(PropertyNames(*port), ElementsAre("F", "Z", "T", "P", "H", "V", "AV", "SLIP",
                                                  "AVREV", "TREV", "HREV", "ZREV"));
}

TEST(PortArrays, SolidPortElementsRegisterTheirIndexSets) {
    RK_ARRAY_S<RK_SOLIDPORT, RK_SOLIDPORT> array;
    std::unique_ptr<RK_Type> element(array.NewElement());
    auto* port = dynamic_cast<RK_SOLIDPORT*>(element.get());
    ASSERT_NE(port, nullptr);
    // The port is complete as soon as it is made: its index sets and arrays can be found before
    // any component list is given.
    EXPECT_NE(port->FindProperty("RK_GENANAL_SET2"), nullptr);
    EXPECT_NE(port->FindProperty("CACLASS0"), nullptr);
}

TEST(PortArrays, ElementsFollowTheIndexSet) {
    RK_ARRAY_S<RK_HEATPORT, RK_HEATPORT> array;
    RK_STRINGSET names;
    // The set is still empty when it is bound. Assigning it afterwards is enough to give the array
    // its two elements, so the array follows the set and does not copy it at binding time.
    array.SetDim(names);
    RK_Value two(TXValue::StringSet({"IN", "OUT"}), 0u);
    names.Assign(&two);
    ASSERT_EQ(array.ElementCount(), 2);
    EXPECT_THAT(PropertyNames(array.v()), ElementsAre("IN", "OUT"));
    EXPECT_STREQ(array("OUT").Q.Description(), "Heat flow rate");
    // Dereferencing an array yields the array itself, not its first element.
    EXPECT_EQ(&*array, &array);
}

// Every array of ports reports the array id through its wrappers, and a new replaceable array is
// empty and bound to nothing.
TEST(PortArrays, WrappersReportTheArrayIdAndDefaultToAnEmptyArray) {
    std::vector<std::string> ids;
#define RK_PORT_TYPE(NAME)                                                                         \
    ids.push_back(RK_External<RK_ARRAY_S<RK_##NAME, RK_##NAME>>().ExternalTypeName());             \
    ids.push_back(RK_Virtual<RK_ARRAY_S<RK_##NAME, RK_##NAME>>().VirtualBaseType());
#include "ports/port_types.def"
#undef RK_PORT_TYPE
    // 12 port types x 2 wrappers = 24; the check also keeps the loop from passing on an empty
    // list.
    EXPECT_EQ(ids.size(), 24u);
    for (const auto& id : ids) EXPECT_EQ(id, RK_Matrix::RK_ContainerId());

    RK_Virtual<RK_ARRAY_S<RK_HEATPORT, RK_HEATPORT>> wrapper;
    std::unique_ptr<RK_Type> made(wrapper.NewDefaultVirtual());
    auto* array = dynamic_cast<RK_ARRAY_S<RK_HEATPORT, RK_HEATPORT>*>(made.get());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->ElementCount(), 0);
    // No SetDim has been called on the new array, so it has no dimension as well as no elements.
    EXPECT_EQ(array->Dimensions(), 0);
}

} // namespace
