/*
 * Checks a stream whose four equations tie its power and speed to those of an inlet and an outlet
 * port. The calls follow the order an equation model needs: SetUpEquations reserves group numbers,
 * JacPattern submits rows and their variables, then Residuals and Jacobian write values for one
 * group or, with group 0, for the whole model. Group numbers come from a counter shared by all
 * models, so tests read it first and count from there. A derived stream with one more equation
 * shows how the levels share rows and groups.
 */
#include "ports/work_stream.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using support::G;
using testing::ElementsAre;
using testing::ElementsAreArray;

// C linkage leaves the parameter and return types out of the symbol, so the linker would not
// notice if this declaration and the definition disagreed.
extern "C" RK_WORKSTREAM* WORKSTREAMFactory();

namespace {

// A stream one level below the work stream, so that a group can belong to the base level only.
class DerivedWorkStream : public RK_WORKSTREAM {
public:
    RK_POWER LOSS;
    TOLVANE_TYPE(DerivedWorkStream, RK_WORKSTREAM, "Model DERIVEDWORKSTREAM\t2006.5", Members,
                 Equations);
};
void DerivedWorkStream::Members(tolvane::Members& m) {
    TOLVANE_ADD(LOSS);
}
void DerivedWorkStream::Equations(tolvane::Model& m) {
    // One row on top of the inherited four, so the derived model has five rows and five groups.
    m.eq(LOSS, 0.1 * W);
}

class WorkStreamTest : public testing::Test {
protected:
    // Chosen so that the four residuals differ and a misplaced row shows up: 5 - 3 = 2, 2 - 5 =
    // -3, 100 - 90 = 10 and 80 - 100 = -20. The variables must belong to a stream that lives on,
    // since the values are written through their cells.
    void SetValues(RK_WORKSTREAM& s) {
        *s.W.RealCell() = 5;
        *s.IN_WS.W.RealCell() = 3;
        *s.OUT_WS.W.RealCell() = 2;
        *s.SPEED.RealCell() = 100;
        *s.IN_WS.SPEED.RealCell() = 90;
        *s.OUT_WS.SPEED.RealCell() = 80;
    }
    RK_WORKSTREAM stream;
};

TEST_F(WorkStreamTest, RegistersItsMembersWithDescriptionsDirectionsAndHostPortTypes) {
    std::vector<std::string> names;
    for (auto* p : stream.Properties()) names.push_back(p->Name());
    EXPECT_THAT(names, ElementsAre("IN_WS", "OUT_WS", "W", "SPEED"));
    EXPECT_STREQ(stream.IN_WS.Description(), "Input, (Optional)");
    EXPECT_STREQ(stream.OUT_WS.Description(), "Output, (Optional)");
    EXPECT_STREQ(stream.W.Description(), "Power");
    EXPECT_STREQ(stream.SPEED.Description(), "Driver speed");
    // An inlet has direction 4 and an outlet 8, while a plain variable such as W has 0.
    EXPECT_EQ(stream.IN_WS.Direction(), 4);
    EXPECT_EQ(stream.OUT_WS.Direction(), 8);
    EXPECT_EQ(stream.W.Direction(), 0);
    EXPECT_EQ(stream.IN_WS.HostPortTypeValue(), 2);
    EXPECT_EQ(stream.OUT_WS.HostPortTypeValue(), 2);
    std::vector<std::string> portNames;
    for (auto* p : stream.IN_WS.Properties()) portNames.push_back(p->Name());
    EXPECT_THAT(portNames, ElementsAre("W", "SPEED"));
    EXPECT_STREQ(stream.RK_DefaultDESCRIPTION(), "Model WORKSTREAM\t2006.5");
}

TEST_F(WorkStreamTest, ConstructedWithoutInitialisationRegistersNothing) {
    // With false the constructor skips registration, and the members exist without being listed as
    // properties.
    RK_WORKSTREAM bare(false);
    EXPECT_TRUE(bare.Properties().empty());
}

// What a connected or open inlet does to the specification of W and SPEED. firstNumber is the
// number carried by W's assignment; SPEED's is one higher, so an open inlet uses 1 and 2 and a
// connected one 3 and 4.
struct SpecCase {
    bool inletConnected;
    int spec;
    int firstNumber;
};

class WorkStreamSpecTest : public WorkStreamTest, public testing::WithParamInterface<SpecCase> {};

TEST_P(WorkStreamSpecTest, SpecsFollowTheInletConnection) {
    const SpecCase c = GetParam();
    // The connection has to be set before the assignments run, because it decides which pair of
    // them is executed.
    stream.IN_WS.SetConnected(c.inletConnected);
    support::Recording recording;
    stream.ExecuteAssignments(100, 7);
    const auto calls = recording.Calls(&stream.W.SPEC(), {"Assign"});
    const auto speed = recording.Calls(&stream.SPEED.SPEC(), {"Assign"});
    // Exactly one assignment per variable: the pair for the other connection state must not be
    // submitted as well. ASSERT protects the indexing below.
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(speed.size(), 1u);
    // value, context, number, flags
    EXPECT_EQ(calls[0].args[1], "100");
    EXPECT_EQ(calls[0].args[2], std::to_string(c.firstNumber));
    EXPECT_EQ(speed[0].args[2], std::to_string(c.firstNumber + 1));
    EXPECT_EQ(calls[0].args[3], "7");
    EXPECT_EQ(stream.W.CurrSpec(), c.spec);
    EXPECT_EQ(stream.SPEED.CurrSpec(), c.spec);
}

INSTANTIATE_TEST_SUITE_P(Inlet, WorkStreamSpecTest,
                         testing::Values(SpecCase{false, RK_FIXED, 1}, SpecCase{true, RK_FREE, 3}));

TEST_F(WorkStreamTest, DeclaresFourOneRowGroups) {
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    EXPECT_EQ(stream.SetUpEquations(), 4);
    // Each group names the variable on the left of its equation first, then the one on the right.
    // Group b + 2 therefore lists OUT_WS.W before W.
    EXPECT_THAT(recording.Texts(&stream, {"SetGroupLimits", "AddNonZero", "SetLocalEqnCount"}),
                ElementsAre("SetGroupLimits " + G(b + 1), "AddNonZero W", "AddNonZero IN_WS.W",
                            "SetGroupLimits " + G(b + 2), "AddNonZero OUT_WS.W", "AddNonZero W",
                            "SetGroupLimits " + G(b + 3), "AddNonZero SPEED",
                            "AddNonZero IN_WS.SPEED", "SetGroupLimits " + G(b + 4),
                            "AddNonZero OUT_WS.SPEED", "AddNonZero SPEED", "SetLocalEqnCount 4"));
    EXPECT_EQ(stream.Level().m_iGroupBase, b);
    EXPECT_EQ(stream.Level().m_nLocalEqns, 4);
    // The counter has moved past the four groups, so the next model set up begins at b + 5.
    EXPECT_EQ(RK_ModelType::m_stLastGroup, b + 4);
}

TEST_F(WorkStreamTest, SubmitsEachRowAsCodeTwentyOverItsTwoVariables) {
    const int b = RK_ModelType::m_stLastGroup;
    stream.SetUpEquations();
    // Four rows with two variables each give 8 entries.
    std::vector<int> rows(8), cols(8);
    // JacPattern advances the pointers it is given. Separate copies keep the start of the vectors
    // available, and the distance travelled shows that 8 entries were written.
    int* r = rows.data();
    int* c = cols.data();
    support::Recording recording;
    EXPECT_EQ(stream.JacPattern(r, c, nullptr), 4);
    EXPECT_THAT(recording.Texts(&stream),
                ElementsAre("ResetExpressions", "AddEquation RK_Eqn1 0 " + G(b + 1), "AddOp 20 0",
                            "AddTerm W 0", "AddTerm IN_WS.W 0", "AddEquation RK_Eqn2 1 " + G(b + 2),
                            "AddOp 20 1", "AddTerm OUT_WS.W 1", "AddTerm W 1",
                            "AddEquation RK_Eqn3 2 " + G(b + 3), "AddOp 20 2", "AddTerm SPEED 2",
                            "AddTerm IN_WS.SPEED 2", "AddEquation RK_Eqn4 3 " + G(b + 4),
                            "AddOp 20 3", "AddTerm OUT_WS.SPEED 3", "AddTerm SPEED 3"));
    EXPECT_EQ(stream.Level().m_nLocalNZs, 8);
    EXPECT_EQ(r - rows.data(), 8);
    EXPECT_THAT(rows, ElementsAre(0, 0, 1, 1, 2, 2, 3, 3));
    EXPECT_EQ(cols[0], zeb::VariableId(stream.W));
    EXPECT_EQ(cols[1], zeb::VariableId(stream.IN_WS.W));
}

TEST_F(WorkStreamTest, WritesLeftMinusRightAndConstantDerivatives) {
    // The evaluations below depend on the groups and rows being set up, so this comes before them.
    support::Build(stream);
    SetValues(stream);
    // Writing starts at position 2, so the first two places must keep their filler. The ends are 2
    // + 4 = 6 for residuals and 2 + 8 = 10 for derivatives.
    std::vector<double> residuals(6, -1), values(10, -1);
    EXPECT_EQ(stream.Residuals(residuals.data(), 0, 2), 6);
    EXPECT_THAT(residuals, ElementsAre(-1, -1, 2, -3, 10, -20));
    EXPECT_EQ(stream.Jacobian(values.data(), 0, 2), 10);
    // From left minus right, each row has derivative 1 for its left variable and -1 for its right
    // one, whatever the current values are.
    EXPECT_THAT(values, ElementsAre(-1, -1, 1, -1, 1, -1, 1, -1, 1, -1));
}

TEST_F(WorkStreamTest, ThirdGroupAloneWritesOneResidualAfterTheHostsSkips) {
    const int b = RK_ModelType::m_stLastGroup;
    support::Build(stream);
    SetValues(stream);
    std::vector<double> residuals(6, -1);
    support::Recording recording;
    // The position moves on by the full four rows even though one is written. The third row lands
    // at 2 + 2 = 4, and the call still returns 6.
    EXPECT_EQ(stream.Residuals(residuals.data(), b + 3, 2), 6);
    EXPECT_THAT(residuals, ElementsAre(-1, -1, -1, -1, 10, -1));
    // The host is told about the groups passed over before the requested one, b + 1 and b + 2. No
    // such call follows for b + 4.
    EXPECT_THAT(recording.Texts(&stream, {"AddEqnsInGroup"}),
                ElementsAre("AddEqnsInGroup " + G(b + 1), "AddEqnsInGroup " + G(b + 2)));
    std::vector<double> values(10, -1);
    EXPECT_EQ(stream.Jacobian(values.data(), b + 3, 2), 10);
    // Two derivatives per row put the third row at 2 + 2 x 2 = 6, so places 6 and 7 belong to it.
    EXPECT_THAT(values, ElementsAre(-1, -1, -1, -1, -1, -1, 1, -1, -1, -1));
}

TEST_F(WorkStreamTest, GroupOfAnotherObjectWritesNothing) {
    support::Build(stream);
    RK_WORKSTREAM other;
    support::Build(other);
    // The other stream is set up second, so its groups lie beyond those of the first, which must
    // treat this number as unknown: it writes nothing but still advances the position.
    const int foreign = other.Level().m_iGroupBase + 1;
    std::vector<double> residuals(6, -1), values(10, -1);
    EXPECT_EQ(stream.Residuals(residuals.data(), foreign, 2), 6);
    EXPECT_EQ(stream.Jacobian(values.data(), foreign, 2), 10);
    EXPECT_THAT(residuals, ElementsAre(-1, -1, -1, -1, -1, -1));
    EXPECT_THAT(values, ElementsAreArray(std::vector<double>(10, -1)));
}

TEST_F(WorkStreamTest, GroupOfTheBaseLevelOnlySkipsTheDerivedLevelsGroups) {
    DerivedWorkStream derived;
    support::Build(derived);
    SetValues(derived);
    // The qualified call reads the base level's data; the plain one reads the derived level's. The
    // base sets up its groups first, so the derived level starts at b + 4.
    const int b = derived.RK_WORKSTREAM::Level().m_iGroupBase;
    const int own = derived.Level().m_iGroupBase;
    EXPECT_EQ(own, b + 4);
    std::vector<double> residuals(7, -1);
    support::Recording recording;
    // Start 2 + four inherited rows + one own row = 7. The requested group lies in the base level,
    // and its residual lands at 2 + 2 = 4.
    EXPECT_EQ(derived.Residuals(residuals.data(), b + 3, 2), 7);
    EXPECT_THAT(residuals, ElementsAre(-1, -1, -1, -1, 10, -1, -1));
    // The base level reports the two groups before the requested one. The derived level then
    // passes over its own group, own + 1, which is b + 5.
    EXPECT_THAT(recording.Texts(&derived, {"AddEqnsInGroup"}),
                ElementsAre("AddEqnsInGroup " + G(b + 1), "AddEqnsInGroup " + G(b + 2),
                            "AddEqnsInGroup " + G(own + 1)));
    support::CheckEquations(derived);
}

TEST_F(WorkStreamTest, PassesTheGenericChecksWithTheInletConnectedOrNot) {
    for (bool connected : {false, true}) {
        // A new stream for each pass, connected or not before Build, so no state carries over from
        // the previous round.
        RK_WORKSTREAM s;
        s.IN_WS.SetConnected(connected);
        support::Build(s);
        SetValues(s);
        support::CheckEquations(s);
    }
}

TEST_F(WorkStreamTest, DerivesFromItsOwnIdInAnyLetterCaseAndFromItsBase) {
    // Letter case is ignored but the tab before the version is significant: the same id with a
    // space does not match. An empty id matches nothing.
    const struct {
        const char* id;
        bool derives;
    } cases[] = {{"Model WORKSTREAM\t2006.5", true},    {"model workstream\t2006.5", true},
                 {"MODEL WORKSTREAM\t2006.5", true},    {"Model GENERICSTREAM\t2006.5", true},
                 {"model genericstream\t2006.5", true}, {"Port WORKPORT\t2006.5", false},
                 {"Model WORKSTREAM 2006.5", false},    {"", false}};
    for (const auto& c : cases) EXPECT_EQ(stream.ContainerDerivesFrom(c.id), c.derives) << c.id;
}

TEST(WorkStreamExport, FactoryReturnsAnInitialisedStreamWithOneReference) {
    RK_WORKSTREAM* s = WORKSTREAMFactory();
    ASSERT_NE(s, nullptr);
    // The factory hands its caller one reference, which the Release at the end gives back. The
    // four properties show that initialisation has run, unlike in a stream constructed with false.
    EXPECT_EQ(s->RefCount(), 1u);
    EXPECT_EQ(s->Properties().size(), 4u);
    s->Release();
}

} // namespace
