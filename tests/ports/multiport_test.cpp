/*
 * Exercises multiports, which are port objects that hold an array named CONNECTION and hand out
 * connection ports by name. A fixture keeps one heat multiport; tests create connection ports on
 * it with CreateConnectionPort, then count, enumerate and look them up. Others check that
 * direction and export marking reach CONNECTION at a creation, and what the structure dump prints.
 * The last ones ask the external and replaceable wrappers which id they report for the direction
 * types generated from port_types.def.
 */
#include "ports/multiport.h"
#include "support/property_names.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using support::PropertyNames;
using testing::ElementsAre;

namespace {

// A template, because CONNECTION has a different element type in each multiport type, so no common
// parameter type would reach its members.
template <class M> void ExpectOnlyConnection(M& multiport) {
    EXPECT_THAT(PropertyNames(multiport), ElementsAre("CONNECTION"));
    EXPECT_STREQ(multiport.CONNECTION.Description(), "Active Multiport connections");
    EXPECT_EQ(multiport.CONNECTION.Direction(), 0);
    EXPECT_EQ(multiport.CONNECTION.Dimensions(), 1);
}

TEST(Multiports, AreCompleteFromConstruction) {
    RK_MULTIPORT<RK_MATERIALPORT> multiport;
    RK_RK_MIOSOLIDPORT direction;
    ExpectOnlyConnection(multiport);
    ExpectOnlyConnection(direction);
    // The direction type answers with the id of the multiport base, not with one of its own.
    EXPECT_STREQ(direction.RK_DefaultDESCRIPTION(), RK_MULTIPORT_BaseType::RK_ContainerId());
    EXPECT_TRUE(direction.ContainerDerivesFrom(RK_MULTIPORT_BaseType::RK_ContainerId()));
}

class MultiportConnections : public testing::Test {
protected:
    RK_RK_MIHEATPORT multiport;
};

TEST_F(MultiportConnections, CountTheMultiportAndEachConnectionPortWhateverTheFlag) {
    // The multiport counts itself: 1 before a connection port exists, then 1 + 2 = 3 after B1 and
    // B2.
    EXPECT_EQ(multiport.PortCount(false), 1);
    EXPECT_EQ(multiport.PortCount(true), 1);
    ASSERT_NE(multiport.CreateConnectionPort("B1", 0), nullptr);
    ASSERT_NE(multiport.CreateConnectionPort("B2", 0), nullptr);
    EXPECT_EQ(multiport.PortCount(false), 3);
    EXPECT_EQ(multiport.PortCount(true), 3);
}

TEST_F(MultiportConnections, EnumerateTheMultiportFirstThenTheConnectionPorts) {
    RK_PortType* b1 = multiport.CreateConnectionPort("B1", 0);
    RK_PortType* b2 = multiport.CreateConnectionPort("B2", 0);
    // GetPort rewrites the index passed to it, and "after" is what it leaves there: -1 when the
    // multiport itself is the answer, 0 otherwise. Index 3 is past the end with two connection
    // ports and also leaves 0, so the returned pointer, not the index, tells a hit from a miss.
    const struct {
        int index;
        bool flag;
        RK_Type* port;
        int after;
    } cases[] = {{0, false, &multiport, -1},
                 {0, true, &multiport, -1},
                 {1, false, b1, 0},
                 {2, true, b2, 0},
                 {3, false, nullptr, 0}};
    for (const auto& c : cases) {
        // A copy, because GetPort changes its argument while the case table is const and is still
        // needed for the messages.
        int index = c.index;
        EXPECT_EQ(multiport.GetPort(index, c.flag), c.port) << c.index;
        EXPECT_EQ(index, c.after) << c.index;
    }
}

TEST_F(MultiportConnections, ConnectionPortsAreCompletePortsFoundByName) {
    RK_PortType* port = multiport.CreateConnectionPort("B1", 0);
    ASSERT_NE(port, nullptr);
    EXPECT_THAT(PropertyNames(*port), ElementsAre("Q"));
    EXPECT_EQ(multiport.CreateConnectionPort("B1", 0), port) << "a known name keeps its port";
    EXPECT_EQ(multiport.ConnectionNames().Size(), 1);
    // Lookup ignores letter case, so "b1" finds the port created as "B1".
    EXPECT_EQ(multiport.FindConnectionPort("b1"), port);
    EXPECT_EQ(multiport.FindConnectionPort("B9"), nullptr);
    EXPECT_EQ(multiport.CreateConnectionPort(nullptr, 0), nullptr);
    EXPECT_EQ(multiport.FindConnectionPort(nullptr), nullptr);
}

TEST_F(MultiportConnections, HandTheSetAssignmentTheCallersFlags) {
    // Recording starts before the creation, since that call is what triggers the Assign on the
    // name set.
    support::Recording recording;
    multiport.CreateConnectionPort("B1", 0x41u);
    const auto calls = recording.Calls(&multiport.ConnectionNames(), {"Assign"});
    ASSERT_EQ(calls.size(), 1u);
    // Arguments are recorded as text with the flags in fourth place, so 0x41 is compared as "65".
    EXPECT_EQ(calls[0].args[3], std::to_string(0x41u));
}

// The connection array follows the multiport's direction and export marking at each creation,
// and only then.
TEST(MultiportSettings, ReachTheConnectionArrayAtEachCreation) {
    RK_MULTIPORT<RK_WORKPORT> multiport;
    RK_HEATPORT owner;
    // The 8 becomes the multiport's direction, which the creation below hands on to the connection
    // array.
    multiport.AddProperty(&owner, "SHAFTS", nullptr, 8, false);
    // Marks the array directly while the multiport itself is unmarked, so the first creation has
    // something to remove: 5 goes back to -1.
    multiport.CONNECTION.HostPortType(5);
    multiport.CreateConnectionPort("S1", 0);
    EXPECT_EQ(multiport.ConnectionDirection(), 8);
    EXPECT_EQ(multiport.CONNECTION.HostPortTypeValue(), -1) << "not exported: marking removed";

    // Marking the multiport does not touch CONNECTION by itself. The value stays -1 through the
    // lookup and turns to 2 when S2 is created.
    multiport.HostPortType(2);
    multiport.FindConnectionPort("S1");
    EXPECT_EQ(multiport.CONNECTION.HostPortTypeValue(), -1) << "finding changes nothing";
    multiport.CreateConnectionPort("S2", 0);
    EXPECT_EQ(multiport.CONNECTION.HostPortTypeValue(), 2);
}

TEST(MultiportSettings, DumpTheMultiportsTree) {
    RK_RK_MOWORKPORT multiport;
    multiport.CreateConnectionPort("S1", 0);
    std::ostringstream out;
    // The dump stream is set on the class, not on an object. It has to be pointed away from the
    // local stream before that goes out of scope, or a later dump would write to a destroyed
    // object.
    RK_MULTIPORT_BaseType::SetDumpStream(&out);
    multiport.DumpStructure();
    RK_MULTIPORT_BaseType::SetDumpStream(&std::clog);
    // The first line is empty, and each level below it is indented two more spaces: CONNECTION,
    // then S1, then that port's variables.
    EXPECT_EQ(out.str(), "\n  CONNECTION\n    S1\n      W\n      SPEED\n");
}

TEST(MultiportWrappers, AllDirectionTypesReportTheHostBasesId) {
    std::vector<std::string> ids;
#define RK_DIRECTION_IDS(D)                                                                        \
    ids.push_back(RK_External<D>().ExternalTypeName());                                            \
    ids.push_back(RK_Virtual<D>().VirtualBaseType());
// The include expands this once per listed port type, giving the MI, MO and MIO variants and two
// ids for each of them.
#define RK_PORT_TYPE(NAME)                                                                         \
    RK_DIRECTION_IDS(RK_RK_MI##NAME)                                                               \
    RK_DIRECTION_IDS(RK_RK_MO##NAME) RK_DIRECTION_IDS(RK_RK_MIO##NAME)
#include "ports/port_types.def"
#undef RK_PORT_TYPE
#undef RK_DIRECTION_IDS
    // 12 port types x 3 directions x 2 wrappers = 72. Without the count, the loop below would pass
    // on an empty list. One more port type in the .def file adds 6.
    EXPECT_EQ(ids.size(), 72u);
    for (const auto& id : ids) EXPECT_EQ(id, RK_MULTIPORT_BaseType::RK_ContainerId());
}

TEST(MultiportWrappers, ReplaceableDirectionTypeDefaultsToANewMultiport) {
    RK_Virtual<RK_RK_MOHEATPORT> wrapper;
    // The caller owns the new object, hence the unique_ptr.
    std::unique_ptr<RK_Type> made(wrapper.NewDefaultVirtual());
    auto* multiport = dynamic_cast<RK_RK_MOHEATPORT*>(made.get());
    ASSERT_NE(multiport, nullptr);
    ExpectOnlyConnection(*multiport);
    static_assert(
        std::is_same_v<decltype(multiport->CONNECTION), RK_ARRAY_S<RK_HEATPORT, RK_HEATPORT>>);
}

} // namespace
