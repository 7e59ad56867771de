#pragma once
// The values a class level hands the host in ExecuteAssignments: each an RK_Value(value, flags,
// context, number), the number running per level over global links, index sets and assignment
// statements. A statement in a branch not taken still uses up its number: the branch taken says
// where numbering resumes with `number(n)`.
//
// What goes wrong in a level's assignments is reported, not ignored and not fatal: a missing
// array element (`a(Z(c), 0.5)` where Z has no element c), a value the host refuses (outside a
// parameter's valid list or bounds), an index set the host refuses, and a loop whose body cannot
// take the elements of its set. The level's assignments run to their end; ExecuteAssignments
// then prints the first failure, naming the type, and answers kAssignmentFailed.
#include "frame/vocabulary/sets.h"
#include "types/variables/checked.h"
#include "zebexp/container.h"

#include <string>

namespace tolvane {

// ExecuteAssignments of a level whose own assignments failed.
inline constexpr long kAssignmentFailed = -9101;

class Assignments {
public:
    // `type` names the type in failure messages.
    Assignments(RK_Container& container, const char* type, int context, int flags)
        : m_sink(type), m_container(container), m_context(context), m_flags(flags) {}

    template <class V> void operator()(RK_VarParamProp& target, V value) {
        RK_Value v(value, static_cast<unsigned>(m_flags), m_context, Take());
        if (target.Assign(&v) < 0) Refused(target, v);
    }
    // A value the options in force compute, not a default: it outranks the user's value, which
    // the host keeps for when the options no longer compute it.
    template <class V> void computed(RK_VarParamProp& target, V value) {
        RK_Value v(value, static_cast<unsigned>(m_flags) | RK_Value::kComputedFlag, m_context,
                   Take());
        if (target.Assign(&v) < 0) Refused(target, v);
    }
    // An internal index set, in the current pass.
    void indexSet(RK_SetBase& set, const RK_SetValue& value);

    // One assignment statement over a set, with one number for all its elements. The body is
    // called with each element as the set holds it: a const char* for names, an int for
    // integers.
    template <class F> void each(const TXValue& set, F&& body) {
        const int saved = m_fixed;
        m_fixed = Take();
        if (!EachElement(set, body)) WrongElementKind(set);
        m_fixed = saved;
    }
    template <class F> void each(const RK_SetBase& set, F&& body) { each(set.Value(), body); }

    void number(int next) { m_next = next; }
    int Next() const { return m_next; }
    int Context() const { return m_context; }
    int Flags() const { return m_flags; }
    int Pass() const { return m_pass; }
    void SetPass(int pass) { m_pass = pass; }

    // 0, or kAssignmentFailed once the first failure is printed.
    long Status() const;

private:
    int Take() { return m_fixed ? m_fixed : m_next++; }
    void Refused(const RK_VarParamProp& target, const RK_Value& value);
    void WrongElementKind(const TXValue& set);

    FailureSink m_sink;
    RK_Container& m_container;
    int m_context;
    int m_flags;
    int m_next = 1;
    int m_fixed = 0;
    int m_pass = 0;
};

} // namespace tolvane
