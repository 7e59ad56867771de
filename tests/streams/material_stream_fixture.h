#pragma once
// What the material stream tests share, and the polymer stream tests with them: a stream with a
// component list of its own, members reached by their paths ("IN_F.AV", "ZR(WATER)",
// "PEVAP(1).CHEMISTRYNAME"), a probe that sees the internal index sets gain their element in each
// pass, the equations built as the host builds them, and the checks of bindings and derivatives.
#include "properties/property_model_fixture.h"
#include "streams/material/material_stream.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include "frame/vocabulary/components.h"
#include "zebexp/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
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

// Builds the stream's equations, which declare `groups` groups, and runs the generic checks with
// every operand at a value of its own.
template <class Holder> void ExpectGroupsAndGenericChecks(Holder& t, int groups) {
    const int base = BuildEquations(t);
    EXPECT_EQ(RK_ModelType::m_stLastGroup - base, groups);
    SpreadOperands(t.s());
    support::CheckEquations(t.s());
}

// The number n of a row named "RK_Eqn<n>", else 0.
inline int EquationNumber(const std::string& name) {
    return name.rfind("RK_Eqn", 0) == 0 ? std::atoi(name.c_str() + 6) : 0;
}

// ---- What the tests of both streams' configurations, bindings and derivatives share ----

// A configuration of its defaults with `change` made.
template <class Options> Options OptionsWith(const std::function<void(Options&)>& change) {
    Options o;
    change(o);
    return o;
}

// A variable's specification as the user gives it.
inline void UserSpec(RK_REALVARIABLE& v, RK_SpecType spec) {
    RK_Value value(spec, RK_Value::kUserFlag);
    EXPECT_GE(v.SPEC().Assign(&value), 0);
}

// The total flows as the user specifies them: FR and FMR given or free, FR read from a signal or
// not, the inlet's slip matched or not.
template <class S>
void UserFlowSpecs(S& s, bool frGiven, bool fmrGiven, bool frConnected, bool slipMatched) {
    UserSpec(s.FR, frGiven ? RK_FIXED : RK_FREE);
    UserSpec(s.FMR, fmrGiven ? RK_FIXED : RK_FREE);
    UserLogical(s.FR.ISCONNECTED(), frConnected);
    UserLogical(s.IN_F.SLIP.ISMATCHED(), slipMatched);
}

// With `assays`, assays and blends take part: the feed names water, methanol, the assay CRUDE and
// the blend MIX.
template <class S> void UseAssaysAndBlends(S& s, bool assays) {
    UserLogical(s.ASSAYBLEND, assays);
    if (!assays) return;
    UserSet(s.FEEDCOMPS, {"WATER", "METHANOL", "CRUDE", "MIX"});
    UserSet(s.ASSAYNAMES, {"CRUDE"});
    UserSet(s.BLENDNAMES, {"MIX"});
}

// How many elements of `a` `b` holds.
inline int SharedCount(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return static_cast<int>(std::count_if(a.begin(), a.end(), [&](const std::string& x) {
        return std::find(b.begin(), b.end(), x) != b.end();
    }));
}

// The rows of a sub-model block by statement, `letters` one letter per statement from `first`: a
// letter of `sets` a binding over the components the sub-model shares with that set, any other
// letter one row; a statement without a row is left out.
inline std::map<int, int> BindingRows(int first, const char* letters,
                                      const std::vector<std::string>& subModel,
                                      const std::map<char, const std::vector<std::string>*>& sets) {
    std::map<int, int> rows;
    for (int k = 0; letters[k]; ++k) {
        const auto set = sets.find(letters[k]);
        const int n = set == sets.end() ? 1 : SharedCount(subModel, *set->second);
        if (n > 0) rows[first + k] = n;
    }
    return rows;
}

// The rows of statements `first` to `last` by statement, each checked to stand in the group that
// `groupOf` gives its statement, counted from `base`.
inline std::map<int, int> RowsPerStatement(RK_ModelType& s, int base, int first, int last,
                                           const std::function<int(int)>& groupOf) {
    std::map<int, int> rows;
    for (const zeb::RowRecord& row : s.Book().rows) {
        const int n = EquationNumber(row.name);
        if (n < first || n > last) continue;
        EXPECT_EQ(row.group - base, groupOf(n)) << row.name;
        ++rows[n];
    }
    return rows;
}

// The binding rows of statements `first` to `last`, in order, against the lines of `expected`:
// "<statement> <the sub-model's member> <the stream's member>", the members by their paths and
// each row's two operands.
inline void ExpectBindingOperands(RK_ModelType& s, int first, int last,
                                  const std::vector<std::string>& expected) {
    const auto& book = s.Book();
    std::map<int, std::vector<RK_VarParam*>> operands;
    for (const zeb::EntryRecord& e : book.entries) operands[e.row].push_back(e.operand);
    std::vector<std::string> rows;
    for (size_t r = 0; r < book.rows.size(); ++r) {
        const int n = EquationNumber(book.rows[r].name);
        if (n < first || n > last) continue;
        // The expected paths of this row, found by its place in the list.
        ASSERT_LT(rows.size(), expected.size());
        const std::string& line = expected[rows.size()];
        const size_t a = line.find(' '), b = line.rfind(' ');
        ASSERT_EQ(operands[r].size(), 2u) << line;
        EXPECT_EQ(operands[r][0], &Member(s, line.substr(a + 1, b - a - 1))) << line;
        EXPECT_EQ(operands[r][1], &Member(s, line.substr(b + 1))) << line;
        rows.push_back(std::to_string(n) + line.substr(a));
    }
    EXPECT_EQ(rows, expected);
}

// Rows named "RK_Eqn<n>" as a table writes them: each number once, "x<count>" after one that
// repeats, separated by spaces.
inline std::string RowRuns(const std::vector<std::string>& names) {
    std::ostringstream text;
    std::string last;
    int count = 0;
    const auto flush = [&] {
        if (count == 0) return;
        text << (text.tellp() > 0 ? " " : "") << last.substr(6);
        if (count > 1) text << "x" << count;
    };
    for (const std::string& name : names) {
        if (name != last) {
            flush();
            last = name;
            count = 0;
        }
        ++count;
    }
    flush();
    return text.str();
}

// Each value against its closed form, within a relative 1e-13 (an absolute 1e-13 below 1).
inline void ExpectNearEach(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-13 * std::max(1.0, std::fabs(expected[k])))
            << "entry " << k;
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
