/*
 * Checks the plain work and heat ports: the variables they register, the ids they answer to, and
 * that they add no equations or assignments to a model. The equation test calls SetUpEquations,
 * JacPattern, Residuals and Jacobian in that order and verifies that each leaves positions and
 * buffers as they were.
 */
#include "ports/heat_port.h"
#include "ports/work_port.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

template <class P> std::vector<std::string> Names(P& port) {
    std::vector<std::string> names;
    for (auto* p : port.Properties()) names.push_back(p->Name());
    return names;
}

TEST(PortTypes, RegisterTheirVariables) {
    RK_WORKPORT work;
    RK_HEATPORT heat;
    EXPECT_THAT(Names(work), ElementsAre("W", "SPEED"));
    EXPECT_THAT(Names(heat), ElementsAre("Q"));
    EXPECT_STREQ(work.SPEED.Description(), "Driver speed");
    EXPECT_STREQ(RK_WORKPORT::RK_ContainerId(), "Port WORKPORT\t2006.5");
    EXPECT_STREQ(heat.RK_DefaultDESCRIPTION(), "Port HEATPORT\t2006.5");
    // The id of a base matches too, in any letter case; a sibling port type's id does not.
    EXPECT_TRUE(work.ContainerDerivesFrom("port genericport\t2006.5"));
    EXPECT_FALSE(work.ContainerDerivesFrom("Port HEATPORT\t2006.5"));
}

// A port level has no equations: it stores its group base and a count of 0, and passes the
// base's results on.
TEST(PortTypes, HaveNoEquationsOfTheirOwn) {
    RK_WORKPORT port;
    // The group counter is static and shared by all models, so its value depends on what ran
    // before. Expectations are therefore relative to this reading.
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    EXPECT_EQ(port.SetUpEquations(), 0);
    int* rows = nullptr;
    int* cols = nullptr;
    EXPECT_EQ(port.JacPattern(rows, cols, nullptr), 0);
    EXPECT_THAT(recording.Texts(&port), ElementsAre("SetLocalEqnCount 0", "ResetExpressions"));
    EXPECT_EQ(port.Level().m_iGroupBase, b);
    EXPECT_EQ(port.Level().m_nLocalNZs, 0);
    EXPECT_EQ(RK_ModelType::m_stLastGroup, b);
    // A marker value: it would change if a row were written. One double is enough, as nothing
    // should be stored.
    double none = -1;
    // The third argument is the position to start writing at. With no rows to add, 7 comes back as
    // 7.
    EXPECT_EQ(port.Residuals(&none, 0, 7), 7);
    EXPECT_EQ(port.Jacobian(&none, b + 1, 7), 7);
    EXPECT_EQ(none, -1);
}

TEST(PortTypes, AssignNothing) {
    RK_HEATPORT port;
    support::Recording recording;
    EXPECT_EQ(port.ExecuteAssignments(10, 0), 0);
    EXPECT_TRUE(recording.Calls(&port.Q.SPEC(), {"Assign"}).empty());
}

} // namespace
