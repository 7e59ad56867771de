#pragma once
// What the material stream tests share: a stream with a component list of its own, members
// reached by their paths ("IN_F.AV", "ZR(WATER)", "PEVAP(1).CHEMISTRYNAME"), and a probe that
// sees the internal index sets gain their element in each pass.
#include "properties/property_model_fixture.h"
#include "streams/material/material_stream.h"
#include "support/recording.h"

#include "frame/vocabulary/components.h"
#include "zebexp/recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace streamtest {

using namespace proptest;

inline const std::vector<std::string> kThree = {"WATER", "METHANOL", "ETHANOL"};

// The member at `path` below `root`, or null.
inline RK_Containable* At(RK_Containable& root, const std::string& path) {
    RK_Containable* here = &root;
    size_t from = 0;
    while (here && from <= path.size()) {
        const size_t dot = path.find('.', from);
        std::string token = path.substr(from, dot == std::string::npos ? dot : dot - from);
        from = dot == std::string::npos ? path.size() + 1 : dot + 1;
        const size_t open = token.find('(');
        here = here->FindProperty(token.substr(0, open).c_str());
        if (!here || open == std::string::npos) continue;
        const std::string index = token.substr(open + 1, token.size() - open - 2);
        if (auto* byName = dynamic_cast<RK_BASE_S*>(here))
            here = byName->Find(index.c_str());
        else if (auto* byNumber = dynamic_cast<RK_BASE_I*>(here))
            here = byNumber->Find(std::atoi(index.c_str()));
        else
            here = nullptr;
    }
    return here;
}

inline RK_VarParamProp& Member(RK_Containable& root, const std::string& path) {
    auto* member = dynamic_cast<RK_VarParamProp*>(At(root, path));
    if (!member) ADD_FAILURE() << "no member " << path;
    static RK_REALPARAMETER none;
    return member ? *member : none;
}

inline void UserLogical(RK_VarParamProp& target, bool value) {
    RK_Value v(value, RK_Value::kUserFlag);
    ASSERT_GE(target.Assign(&v), 0);
}
inline void UserSet(RK_VarParamProp& target, const std::vector<std::string>& names) {
    RK_Value v(TXValue::StringSet(names), RK_Value::kUserFlag);
    ASSERT_GE(target.Assign(&v), 0);
}

// The index sets that hold their element, by name.
inline std::vector<std::string> FilledIndexSets(RK_MATERIALSTREAM& s) {
    std::vector<std::string> filled;
    for (const RK_Containable* p : s.Properties()) {
        const std::string name = p->Name();
        const auto* set = dynamic_cast<const RK_INTEGERSET*>(p);
        if (set && set->Size() > 0) filled.push_back(name);
    }
    return filled;
}

// An array over an index set that notes, as "<set> <pass>", every time the set gains its
// element: the pass is the one of the host call that handed the set its value.
class IndexSetProbe : public RK_BASE_I {
public:
    IndexSetProbe(RK_INTEGERSET& set, std::vector<std::string>& log)
        : m_name(set.Name()), m_log(log) {
        SetDim(set);
    }
    RK_Type* NewElement() override {
        std::string pass = "?";
        for (auto call = zeb::Recorded().rbegin(); call != zeb::Recorded().rend(); ++call)
            if (call->op == "InitialiseInternalIndexSet") {
                pass = call->args[1];
                break;
            }
        m_log.push_back(m_name + " " + pass);
        return new RK_INTEGERPARAMETER(true);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A stream of the components given, dimensioned with its ports as the host does, with a probe
// on each of its index sets.
struct Stream {
    explicit Stream(const std::vector<std::string>& components = kThree) : t(components) {
        t.model.SetDims();
        t.model.IN_F.SetDims();
        t.model.OUT_P.SetDims();
        for (RK_Containable* p : t.model.Properties())
            if (auto* set = dynamic_cast<RK_INTEGERSET*>(p))
                probes.push_back(std::make_unique<IndexSetProbe>(*set, created));
    }
    RK_MATERIALSTREAM& s() { return t.model; }
    // Runs the assignments under a recording; answers their status.
    long Assign() {
        support::Recording recording;
        created.clear();
        const long status = t.model.ExecuteAssignments(30, 3);
        numbers.clear();
        for (const zeb::RecordedCall& call : zeb::Recorded()) {
            if (call.op != "Assign") continue;
            const int number = std::stoi(call.args[2]);
            if (numbers.empty() || numbers.back() != number) numbers.push_back(number);
        }
        return status;
    }
    Attached<RK_MATERIALSTREAM> t;
    std::vector<std::string> created;
    std::vector<std::unique_ptr<IndexSetProbe>> probes;
    // The running numbers of the assignments made, each run of equal numbers once.
    std::vector<int> numbers;
};

// ---- The stream's equations built as the host builds them ----

// Assigns the stream, then dimensions and assigns each sub-model element that exists after it, as
// the host walks them (`list`, when given, becomes each element's own component list first);
// sets up the stream's equations and answers the group counter as the set-up found it. A holder
// of a stream of another type (`s()`, `Assign()`) is built the same way.
template <class Holder> int BuildEquations(Holder& t, RK_COMPONENTLISTNAME* list = nullptr) {
    auto& s = t.s();
    EXPECT_EQ(t.Assign(), 0);
    for (RK_Containable* p : s.Properties())
        if (auto* array = dynamic_cast<RK_BASE*>(p))
            for (int k = 0; k < array->ElementCount(); ++k)
                if (auto* sub = dynamic_cast<RK_ModelType*>(array->ElementAt(k))) {
                    if (list) sub->SetComponentList(list);
                    sub->SetDims();
                    sub->ExecuteAssignments(20, 3);
                }
    const int base = RK_ModelType::m_stLastGroup;
    const support::Structure built = support::SetUp(s);
    EXPECT_EQ(built.setUp, built.rows);
    return base;
}

// Every operand of the stream's rows at a value of its own, apart from the others.
inline void SpreadOperands(RK_ModelType& s) {
    double v = 0.2;
    for (const zeb::EntryRecord& e : s.Book().entries)
        if (e.operand) *e.operand->RealCell() = (v += 0.037);
}

// The number n of a row named "RK_Eqn<n>", else 0.
inline int EquationNumber(const std::string& name) {
    return name.rfind("RK_Eqn", 0) == 0 ? std::atoi(name.c_str() + 6) : 0;
}

// ---- The groups before those under test ----

// What the stream's groups before the ones under test take, without a row: `groups` groups, the
// first of which uses up `statements` statement numbers and `conditions` condition numbers. A
// model that states this and then the groups under test gives them their names and groups
// whatever the earlier groups hold.
inline void StreamGroupsBefore(tolvane::Model& m, RK_MATERIALSTREAM& s, int groups, int statements,
                               int conditions) {
    m.each(TXValue::StringSet({}), [&](const char*) {
        for (int k = 0; k < statements; ++k) m.eq(s.F, s.F);
        for (int k = 0; k < conditions; ++k) m.when(false, [] {});
    });
    for (int k = 1; k < groups; ++k) m.group([] {});
}

} // namespace streamtest
