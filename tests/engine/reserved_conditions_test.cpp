// Reserved conditions: they take their numbers inside a group, and no row, pattern entry or group.
#include "engine/probe.h"
#include "frame/vocabulary/numbering.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using enginetest::Probe;
using namespace tolvane;

TEST(ReservedConditions, TakeTheirNumbersAndNothingElse) {
    Probe p;
    p.declare = [](Probe& t, Model& m) {
        // The when takes condition 1, so the three reserved ones are 2 to 4 and the If below
        // becomes RK_If5. Equation numbers run on untouched, from RK_Eqn1 to RK_Eqn2 and RK_Eqn3.
        m.when(true, [&] {
            m.eq(t.X, 1.0);
            ReserveConditions(m, 3);
            m.add(If(t.X >= 0, Eq(t.Y, 1.0), Eq(t.Y, 2.0)));
        });
        m.eq(t.Z, 1.0);
    };
    const int base = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    const support::Structure s = support::SetUp(p);
    EXPECT_EQ(s.setUp, 3);
    // X, the conditional row and Z make three rows; the reserved conditions add none.
    EXPECT_EQ(s.rows, 3);
    // The block is one group and the equation for Z the second.
    EXPECT_EQ(RK_ModelType::m_stLastGroup - base, 2);
    std::vector<std::string> submitted;
    for (const auto& c : recording.Calls(&p, {"AddEquation", "AddCondExpress"}))
        submitted.push_back(c.op == "AddEquation"
                                ? c.args[0] + " g" + std::to_string(std::stoi(c.args[2]) - base)
                                : c.args[1]);
    // RK_If5 stands between its branches because the then branch is submitted before the
    // condition.
    const std::vector<std::string> expected = {"RK_Eqn1 g1", "RK_Eqn2 g1", "RK_If5", "RK_Eqn3 g1",
                                               "RK_Eqn4 g2"};
    EXPECT_EQ(submitted, expected);
    support::CheckEquations(p);
}
