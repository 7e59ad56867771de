// The container protocol on small types: hooks that belong to their own class level, assignments
// that follow their set's kind and report what goes wrong, the task base, and a class template.
#include "frame/container.h"
#include "frame/vocabulary/ports.h"
#include "frame_fakes.h"
#include "support/engine_checks.h"
#include "support/recording.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using namespace tolvane;

namespace {

std::vector<std::string> PropertyNames(const RK_Containable& holder) {
    std::vector<std::string> names;
    for (const RK_Containable* p : holder.Properties()) names.emplace_back(p->Name());
    return names;
}

// A level with every hook; each hook counts its runs.
class HookBase : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X;
    RK_REALVARIABLE Y;
    RK_INTEGERSET SET;
    RK_ARRAY_I<RK_REALVARIABLE, RK_REALVARIABLE> ARR;
    int dims = 0;
    int indexSets = 0;
    int assignments = 0;
    int declarations = 0;

    TOLVANE_TYPE(HookBase, RK_GENERICMODEL, "Model HOOKBASE\t1", Members, Dims, IndexSets,
                 Assignments, Equations);
};
void HookBase::Members(tolvane::Members& m) {
    TOLVANE_ADD(X, "The x");
    TOLVANE_ADD(Y);
    TOLVANE_ADD(SET);
    TOLVANE_ADD(ARR);
}
void HookBase::Dims() {
    ++dims;
    ARR.SetDim(SET);
}
void HookBase::IndexSets(tolvane::Assignments& a) {
    ++indexSets;
    a.indexSet(SET, RK_IntSetValue(1, 2));
}
void HookBase::Assignments(tolvane::Assignments& a) {
    ++assignments;
    a(X.SPEC(), RK_FIXED);
}
void HookBase::Equations(Model& m) {
    ++declarations;
    m.eq(Y, 2.0 * X);
}

// A level below it with one hook of its own.
class HookDerived : public HookBase {
public:
    RK_REALVARIABLE Z;
    TOLVANE_TYPE(HookDerived, HookBase, "Model HOOKDERIVED\t1", Members);
};
void HookDerived::Members(tolvane::Members& m) {
    TOLVANE_ADD(Z);
}

// Hooks are found per class level: a level's own, never its base's.
struct PlainBase {
    void Members(tolvane::Members&) {}
    void Equations(Model&) {}
};
struct PlainDerived : PlainBase {};
static_assert(HookScan<PlainBase>::kHooks == (hook::kMembers | hook::kEquations));
static_assert(HookScan<PlainDerived>::kHooks == 0);
static_assert(HookScan<HookDerived>::kHooks == hook::kMembers);
static_assert(HookScan<HookBase>::kHooks == (hook::kMembers | hook::kDims | hook::kIndexSets |
                                             hook::kAssignments | hook::kEquations));
// The mistakes the declaration refuses at compile time (each would stop this file compiling):
// - a name in TOLVANE_TYPE that is no hook, `TOLVANE_TYPE(T, B, ID, Member)`: "'kMember' is not a
//   member of 'tolvane::hook'";
// - a misspelled definition, `void T::Equation(tolvane::Model& m) {...}`: "no declaration
//   matches";
// - a hook written in the class but not named in TOLVANE_TYPE: "a hook of this type is not named
//   in its TOLVANE_TYPE line";
// - a hook of another signature, `void Dims(int)`: "the hook Dims has another signature than the
//   protocol's".

TEST(ContainerProtocol, ALevelRunsItsOwnHooksOnly) {
    HookDerived t;
    EXPECT_THAT(PropertyNames(t), ElementsAre("X", "Y", "SET", "ARR", "Z"));
    EXPECT_STREQ(t.X.Description(), "The x");
    EXPECT_FALSE(t.Y.HasDescription());
    t.SetDims();
    EXPECT_EQ(t.dims, 1);
    support::Recording recording;
    EXPECT_EQ(t.ExecuteAssignments(10, 0), 0);
    EXPECT_EQ(t.indexSets, 2); // one per pass
    EXPECT_EQ(t.assignments, 1);
    ASSERT_EQ(recording.Calls(&t.X.SPEC(), {"Assign"}).size(), 1u);
    EXPECT_EQ(recording.Calls(&t.X.SPEC(), {"Assign"})[0].args[1], "9"); // the base's context
    EXPECT_EQ(t.SET.Size(), 2);
    EXPECT_EQ(t.SetUpEquations(), 1);
    EXPECT_EQ(t.declarations, 1);
    EXPECT_EQ(t.Level().m_nLocalEqns, 0);
    EXPECT_EQ(t.HookBase::Level().m_nLocalEqns, 1);
    EXPECT_TRUE(t.ContainerDerivesFrom("model hookbase\t1"));
    EXPECT_TRUE(t.ContainerDerivesFrom("Model GENERICMODEL\t2006.5"));
    support::Build(t);
    EXPECT_EQ(t.declarations, 2);
    support::CheckEquations(t);
}

// A type whose assignments each test supplies.
class Assigning : public RK_GENERICMODEL {
public:
    RK_STRINGPARAMETER OPTION;
    RK_REALPARAMETER LEVEL;
    RK_INTEGERSET INTS;
    RK_STRINGSET NAMES;
    RK_ARRAY_I<RK_REALPARAMETER, RK_REALPARAMETER> BYINT;
    std::function<void(Assigning&, tolvane::Assignments&)> body;

    TOLVANE_TYPE(Assigning, RK_GENERICMODEL, "Model ASSIGNING\t1", Members, Dims, Assignments);
};
void Assigning::Members(tolvane::Members& m) {
    TOLVANE_ADD(OPTION);
    TOLVANE_ADD(LEVEL);
    TOLVANE_ADD(INTS);
    TOLVANE_ADD(NAMES);
    TOLVANE_ADD(BYINT);
}
void Assigning::Dims() {
    BYINT.SetDim(INTS);
}
void Assigning::Assignments(tolvane::Assignments& a) {
    body(*this, a);
}

class AssignmentsTest : public testing::Test {
protected:
    void SetUp() override {
        frametest::Initialise(1, &messages);
        t.SetDims();
        User(t.INTS, TXValue::IntegerSet({1, 2, 3}));
        User(t.NAMES, TXValue::StringSet({"A", "B"}));
        User(t.OPTION.VALID(), TXValue::StringSet({"On", "Off"}));
        RK_Value upper(10.0, RK_Value::kUserFlag);
        t.LEVEL.UPPER().Assign(&upper);
    }
    void TearDown() override { frametest::Initialise(1); }
    static void User(RK_VarParamProp& target, const TXValue& value) {
        RK_Value v(value, RK_Value::kUserFlag);
        ASSERT_EQ(target.Assign(&v), 1);
    }
    frametest::RecordingHandler messages;
    Assigning t;
};

// A loop hands the body the set's own elements: integers of an integer set, names of a set of
// names, also to a body that would take either.
TEST_F(AssignmentsTest, ALoopFollowsItsSetsKindAndTakesOneNumber) {
    std::vector<std::string> seen;
    t.body = [&](Assigning& s, tolvane::Assignments& a) {
        auto record = [&](auto e) {
            if constexpr (std::is_same_v<decltype(e), int>) {
                seen.push_back(std::to_string(e));
                a(s.BYINT(e), 2.0 * e);
            } else {
                seen.push_back(e);
            }
        };
        a.each(s.INTS, record);
        a.each(s.NAMES, record);
        a(s.LEVEL, 1.0);
    };
    support::Recording recording;
    EXPECT_EQ(t.ExecuteAssignments(5, 0), 0);
    EXPECT_THAT(seen, ElementsAre("1", "2", "3", "A", "B"));
    EXPECT_DOUBLE_EQ(t.BYINT(3).Real(), 6.0);
    EXPECT_EQ(recording.Calls(&t.BYINT(3), {"Assign"})[0].args[2], "1");
    EXPECT_EQ(recording.Calls(&t.LEVEL, {"Assign"})[0].args[2], "3");
    EXPECT_TRUE(messages.lines.empty());
}

struct FailureCase {
    const char* what;
    std::function<void(Assigning&, tolvane::Assignments&)> mistake;
    const char* message;
};

class AssignmentFailures : public AssignmentsTest,
                           public testing::WithParamInterface<FailureCase> {};

// Each mistake is reported with the type's name and the element or value, and the other
// assignments of the level still run.
TEST_P(AssignmentFailures, AreReportedAndTheRestStillRuns) {
    t.body = [&](Assigning& s, tolvane::Assignments& a) {
        GetParam().mistake(s, a);
        a(s.LEVEL, 4.0);
    };
    EXPECT_EQ(t.ExecuteAssignments(5, 0), kAssignmentFailed);
    EXPECT_DOUBLE_EQ(t.LEVEL.Real(), 4.0);
    EXPECT_THAT(messages.Joined(), HasSubstr("Model ASSIGNING: "));
    EXPECT_THAT(messages.Joined(), HasSubstr(GetParam().message));
    EXPECT_THAT(messages.ends, ElementsAre(-1));
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, AssignmentFailures,
    testing::Values(FailureCase{"MissingElement",
                                [](Assigning& s, tolvane::Assignments& a) { a(s.BYINT(7), 1.0); },
                                "array 'BYINT' has no element at index (7)"},
                    FailureCase{"ValueOutsideTheValidList",
                                [](Assigning& s, tolvane::Assignments& a) { a(s.OPTION, "Maybe"); },
                                "the host refused the value \"Maybe\" for OPTION"},
                    FailureCase{"ValueAboveTheUpperBound",
                                [](Assigning& s, tolvane::Assignments& a) { a(s.LEVEL, 50.0); },
                                "the host refused the value 50 for LEVEL"},
                    FailureCase{
                        "NamesBodyOverIntegers",
                        [](Assigning& s, tolvane::Assignments& a) {
                            a.each(s.INTS, [&](const char* c) { a(s.OPTION, c); });
                        },
                        "a loop over a set of integers has a body that does not take them"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.what; });

// The task base: no base construction or registration, an id without kind word, a derivation
// test that asks no base, and no equations.
class TestTask : public RK_TaskTypeEx {
    TOLVANE_TYPE(TestTask, RK_TaskTypeEx, "DOIT\t2006.5");
};

// A model holding the task as its first member.
class TaskHolder : public RK_GENERICMODEL {
public:
    TestTask DOIT;
    RK_REALVARIABLE OUTPUT_;
    TOLVANE_TYPE(TaskHolder, RK_GENERICMODEL, "Model TASKHOLDER\t1", Members, Equations);
};
void TaskHolder::Members(tolvane::Members& m) {
    TOLVANE_ADD(DOIT);
    TOLVANE_ADD(OUTPUT_);
}
void TaskHolder::Equations(Model& m) {
    m.eq(OUTPUT_, 1.0);
}

TEST(TaskBase, IsAContainerWithoutMembersOrEquations) {
    TestTask task;
    EXPECT_STREQ(TestTask::RK_ContainerId(), "DOIT\t2006.5");
    EXPECT_STREQ(task.RK_DefaultDESCRIPTION(), "DOIT\t2006.5");
    EXPECT_TRUE(task.ContainerDerivesFrom("doit\t2006.5"));
    for (const char* other : {"DOIT", "Model GENERICMODEL\t2006.5", "ModelType", "Container"})
        EXPECT_FALSE(task.ContainerDerivesFrom(other)) << other;
    EXPECT_TRUE(task.Properties().empty());
    task.SetDims();
    EXPECT_EQ(task.ExecuteAssignments(3, 0), 0);
    const auto s = support::Build(task);
    EXPECT_EQ(s.setUp, 0);
    EXPECT_EQ(s.rows, 0);
    std::vector<double> out(2, -1);
    EXPECT_EQ(task.Residuals(out.data(), 0, 2), 2);
    EXPECT_EQ(task.Jacobian(out.data(), 0, 2), 2);
    EXPECT_EQ(task.Residuals(out.data(), RK_ModelType::m_stLastGroup + 7, 2), 2);
    EXPECT_EQ(task.Level().m_nLocalNZs, 0);

    EXPECT_STREQ(RK_External<TestTask>().ExternalTypeName(), "DOIT\t2006.5");
    RK_Virtual<TestTask> replaceable;
    EXPECT_STREQ(replaceable.VirtualBaseType(), "DOIT\t2006.5");
    std::unique_ptr<RK_Type> made(replaceable.NewDefaultVirtual());
    EXPECT_NE(dynamic_cast<TestTask*>(made.get()), nullptr);
}

TEST(TaskBase, IsHeldByAModelLikeAnyMember) {
    TaskHolder holder;
    EXPECT_THAT(PropertyNames(holder), ElementsAre("DOIT", "OUTPUT_"));
    EXPECT_EQ(holder.DOIT.Owner(), &holder);
    support::Build(holder);
    support::CheckEquations(holder);
}

// A class template of model types: a stream that carries a flow, less a fixed loss, from its
// inlet to its outlet. Each instance names its flow's variable type and its id.
struct WorkPass {
    using Flow = RK_POWER;
    static constexpr const char* kId = "Model WORKPASS\t1";
};
struct HeatPass {
    using Flow = RK_ENTHFLOW;
    static constexpr const char* kId = "Model HEATPASS\t1";
};

template <class K> class RK_PASS : public RK_GENERICSTREAM {
public:
    RK_GENERICPORT IN;
    RK_GENERICPORT OUT;
    typename K::Flow FIN;
    typename K::Flow FOUT;
    typename K::Flow LOSS;

    TOLVANE_TYPE(RK_PASS, RK_GENERICSTREAM, K::kId, Members, Assignments, Equations);
};
template <class K> void RK_PASS<K>::Members(tolvane::Members& m) {
    TOLVANE_PORT(IN, "Input", kInlet, kWorkHeatPorts);
    TOLVANE_PORT(OUT, "Output", kOutlet, kWorkHeatPorts);
    TOLVANE_ADD(FIN);
    TOLVANE_ADD(FOUT);
    TOLVANE_ADD(LOSS, "Loss");
}
template <class K> void RK_PASS<K>::Assignments(tolvane::Assignments& a) {
    a(LOSS, 0.5);
    a(LOSS.SPEC(), Connected(IN) ? RK_FREE : RK_FIXED);
}
template <class K> void RK_PASS<K>::Equations(Model& m) {
    m.eq(FOUT, FIN - LOSS);
    m.eq(FOUT * FIN, sqr(FIN) - LOSS * FIN);
}

template <class K> class ClassTemplate : public testing::Test {};
using Instances = testing::Types<WorkPass, HeatPass>;
TYPED_TEST_SUITE(ClassTemplate, Instances);

TYPED_TEST(ClassTemplate, EachInstanceIsACompleteType) {
    using T = RK_PASS<TypeParam>;
    T stream;
    EXPECT_STREQ(stream.RK_DefaultDESCRIPTION(), TypeParam::kId);
    EXPECT_TRUE(stream.ContainerDerivesFrom("Model GENERICSTREAM\t2006.5"));
    EXPECT_THAT(PropertyNames(stream), ElementsAre("IN", "OUT", "FIN", "FOUT", "LOSS"));
    EXPECT_EQ(stream.IN.Direction(), kInlet);
    EXPECT_EQ(stream.OUT.HostPortTypeValue(), kWorkHeatPorts);
    EXPECT_STREQ(RK_Virtual<T>().VirtualBaseType(), TypeParam::kId);
    support::Build(stream);
    EXPECT_DOUBLE_EQ(stream.LOSS.Real(), 0.5);
    EXPECT_EQ(stream.LOSS.CurrSpec(), RK_FIXED);
    support::CheckEquations(stream, {[&] {
                                         *stream.FIN.RealCell() = 3.0;
                                         *stream.FOUT.RealCell() = 2.0;
                                     },
                                     [&] {
                                         *stream.FIN.RealCell() = -1.5;
                                         *stream.FOUT.RealCell() = 4.0;
                                     }});
}

} // namespace
