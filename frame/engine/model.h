#pragma once
// The declaration of a type's equations. A type's `Equations(tolvane::Model& m)` member states
// every equation once, in source order, and the engine derives from it the non-zeros of
// SetUpEquations, the submitted rows of JacPattern, and the values of Residuals and Jacobian:
//
//   m.eq(W, IN_WS.W);                        // RK_Eqn<n>: W - IN_WS.W, code 20 on both sides
//   m.eq0(-1.0 + OUT);                       // code 1 on the single operand
//   m.res(-1.0 + OUT);                       // the expression itself is the residual (code 19)
//   m.eq("Equilibrium", K * X, Y);           // a labelled row
//   m.each(COMPS, [&](const char* c) {       // a loop: a row per element and statement
//       m.eq(Y(c), IN.Y(c));
//       m.eq(X(c), IN.X(c));
//   });
//   m.when(rigorous, [&] { ... }, [&] { ... });        // a condition on parameters
//   m.add(If(X > Y, Res(-1.0 + OUT), Eq0(OUT)));         // one row chosen by variable values
//   m.conditional(F >= 0, [&] { ... }, [&] { ... });     // rows chosen by variable values
//   m.call(Procedure<P>(0, list, [&](auto& p) { ... }), 177831896, 0);   // a procedure call
//   m.rule(EOp_Abs, MyAbsRule);                          // the type's own derivative rule
//
// Numbering, as the host sees it in names and groups:
// - Every equation statement takes the next "RK_Eqn" number (a labelled one is named by its
//   label and still takes a number), and so does every procedure call.
// - Every condition, on parameters (`when`, `Pick`) or on variable values (`If`, `conditional`),
//   takes the next "RK_If" number; an else-if is a condition of its own (a `when` in the other
//   branch of a `when`).
// - A loop takes no number of its own: each statement in its body does, the same for every
//   element. The body of a loop over an empty set is walked once to count its statements.
// - The branch of a `when` that its condition leaves out is walked too, to count its numbers:
//   nothing in it is declared, and missing array elements in it are no failures.
// - Groups: every top-level statement, loop, procedure call, `when`, `group` and `conditional`
//   is one group; everything inside them shares it (the calls of a loop included).
// - `number(n)` and `ifNumber(n)` assert the next number where it is fixed; a mismatch fails.
//
// Mistakes fail at set-up: SetUpEquations answers kEngineBadDeclaration and prints the message
// (naming the type) through the frame's printer. A missing array element is such a mistake.
#include "frame/engine/call_site.h"
#include "frame/engine/expression.h"
#include "frame/engine/input_checks.h"
#include "frame/engine/kernel.h"
#include "types/variables/checked.h"

#include <string>

namespace tolvane {

namespace engine {
class Builder;
Expr SubtractNode(Expr a, Expr b);
int LeafBranch(Expr root, bool zero, const char* label, const Kernel* kernel);
int TestBranch(Expr condition, int then, int otherwise, const Kernel* kernel);
int PickBranch(bool condition, int then, int otherwise);
} // namespace engine

// One row form, or a choice among rows by a condition on variable values.
class Branch {
public:
    explicit Branch(int index) : m_index(index) {}
    int Index() const { return m_index; }

private:
    int m_index;
};

template <class L, class R> using EqShape = shape::Binary<EOp_Sub, ShapeOf<L>, ShapeOf<R>>;

template <class L, class R>
requires ExprPair<L, R> Branch Eq(L&& lhs, R&& rhs) {
    return Branch(engine::LeafBranch(engine::SubtractNode(ToExpr(lhs), ToExpr(rhs)), false, nullptr,
                                     shape::KernelOf<EqShape<L, R>>()));
}
template <class L, class R> Branch Eq(const char* label, L&& lhs, R&& rhs) {
    return Branch(engine::LeafBranch(engine::SubtractNode(ToExpr(lhs), ToExpr(rhs)), false, label,
                                     shape::KernelOf<EqShape<L, R>>()));
}
template <ExprLike E> Branch Eq0(E&& e) {
    return Branch(engine::LeafBranch(ToExpr(e), true, nullptr, shape::KernelOf<ShapeOf<E>>()));
}
template <ExprLike E> Branch Eq0(const char* label, E&& e) {
    return Branch(engine::LeafBranch(ToExpr(e), true, label, shape::KernelOf<ShapeOf<E>>()));
}
template <ExprLike E> Branch Res(E&& e) {
    return Branch(engine::LeafBranch(ToExpr(e), false, nullptr, shape::KernelOf<ShapeOf<E>>()));
}
template <ExprLike E> Branch Res(const char* label, E&& e) {
    return Branch(engine::LeafBranch(ToExpr(e), false, label, shape::KernelOf<ShapeOf<E>>()));
}
// The row is `then` while the condition on variable values holds, else `otherwise`.
template <ExprNode C> Branch If(C&& condition, Branch then, Branch otherwise) {
    return Branch(engine::TestBranch(condition, then.Index(), otherwise.Index(),
                                     shape::KernelOf<ShapeOf<C>>()));
}
// Inside a conditional row: `then` or `otherwise` by a condition on parameters. Both take their
// numbers; only the chosen one is part of the row.
inline Branch Pick(bool condition, Branch then, Branch otherwise) {
    return Branch(engine::PickBranch(condition, then.Index(), otherwise.Index()));
}

// A derivative rule of a type's own, in place of the engine's for one operator: the factors
// toward the operands a and b of a node whose value is `self` and whose factor is g (for a
// unary operator b and db are unused).
using DerivativeRule = void (*)(double a, double b, double self, double g, double& da, double& db);

class Model {
public:
    explicit Model(engine::Builder& builder) : m_builder(builder) {}

    void add(Branch row);
    template <class L, class R> void eq(L&& lhs, R&& rhs) { add(Eq(lhs, rhs)); }
    template <class L, class R> void eq(const char* label, L&& lhs, R&& rhs) {
        add(Eq(label, lhs, rhs));
    }
    template <class E> void eq0(E&& e) { add(Eq0(e)); }
    template <class E> void eq0(const char* label, E&& e) { add(Eq0(label, e)); }
    template <class E> void res(E&& e) { add(Res(e)); }
    template <class E> void res(const char* label, E&& e) { add(Res(label, e)); }

    // A loop: the body once per element of the set, in the set's order, with the element as the
    // set's kind gives it (`int` or `const char*`).
    template <class F> void each(const TXValue& set, F&& body) {
        const int saved = BeginEach();
        const auto visit = [&]<class E>(E e) requires std::is_invocable_v<F&, E> {
            NextElement(e);
            body(e);
        };
        ForEachElement(set, visit);
        if (set.SetSize() == 0) {
            // The body of a loop over an empty set is walked once, to count its statements.
            const TXValue stand = set.kind() == TXValue::Kind::IntegerSet
                                      ? TXValue::IntegerSet({0})
                                      : TXValue::StringSet({""});
            BeginCounting();
            FailureSink::Tolerance tolerate;
            ForEachElement(stand, visit);
            EndCounting();
        }
        EndEach(saved);
    }
    template <class F> void each(const RK_SetBase& set, F&& body) { each(set.Value(), body); }

    // A block of statements under one condition on parameter values written as plain C++: all
    // share one group. Prefer `when`, which also counts the branch left out.
    template <class F> void group(F&& block) {
        const int saved = BeginGroup();
        block();
        EndGroup(saved);
    }

    // A condition on parameter values: `then` when it holds, else `otherwise`; the branch left
    // out is walked only to use up its numbers.
    template <class F, class G> void when(bool condition, F&& then, G&& otherwise) {
        const int saved = BeginWhen();
        Walk(condition, then);
        Walk(!condition, otherwise);
        EndGroup(saved);
    }
    template <class F> void when(bool condition, F&& then) {
        when(condition, then, [] {});
    }

    // Rows chosen by a condition on variable values: the rows of `then` while it holds, else
    // those of `otherwise`, the same number of rows in each (loops and `when` allowed inside;
    // conditional rows and procedure calls are not).
    template <ExprNode C, class F, class G>
    void conditional(C&& condition, F&& then, G&& otherwise) {
        const int saved = BeginBlock(condition, shape::KernelOf<ShapeOf<C>>());
        then();
        NextBlockBranch();
        otherwise();
        EndBlock(saved);
    }

    // A procedure call site (owned by the engine from here on), with its generator id, equation
    // flag and label (null for "RK_Eqn" and the statement's number).
    void call(CallSite* site, int id, int flag, const char* label = nullptr);

    // Checks of the values the user fixes, which the driver makes before a solve (input_checks.h):
    // the elements of `array` over `set`, named NAME(element) in messages, as fractions or as
    // flows (with a reason why none may be negative, also each not negative); one value not
    // negative; one value not below another.
    template <class A>
    void fractions(const char* name, const TXValue& set, A& array, FractionRule rule = kRefused) {
        Elements(InputCheck::Kind::Fractions, rule, name, set, array);
    }
    template <class A>
    void flows(const char* name, const TXValue& set, A& array, const char* whyNotNegative = "") {
        Elements(InputCheck::Kind::Flows, kRefused, name, set, array, whyNotNegative);
    }
    void notNegative(RK_VarParam& value, const char* why = "");
    // What a value is checked against: another value, or a number.
    struct Bound {
        Bound(RK_VarParam& other) : value(&other) {}
        Bound(double bound) : number(bound) {}
        RK_VarParam* value = nullptr;
        double number = 0;
    };
    void notBelow(RK_VarParam& value, Bound bound);
    // One value above another; before a dynamic run, while `applies` holds (when given), a sum
    // of values above zero, for the reason `why`.
    void above(RK_VarParam& value, RK_VarParam& bound);
    // While `value` is given, refused for the reason `why`: the rows declared cannot hold.
    void refused(RK_VarParam& value, const char* why);
    void positiveInRuns(std::vector<RK_VarParam*> values, const char* why,
                        std::function<bool()> applies = {});
    // After a converged solve: the given elements of `array` over `set` sum to the solved
    // `state` (described by `what`) within a relative 1e-6, or a warning names both.
    template <class A>
    void sumAgrees(const char* name, const TXValue& set, A& array, RK_VarParam& state,
                   const char* what) {
        Elements(InputCheck::Kind::SumAgrees, kRefused, name, set, array, what, &state);
    }
    // Once the start has put them: the free `weights` by which a row takes a mixture of
    // compositions sum above `floor`, or the solve is refused before its first step for the
    // reason `why` (where they vanish the row holds whatever the mixture).
    void weights(std::vector<RK_VarParam*> weights, double floor, const char* why);

    // The type's own derivative rule for an operator (not an operator over a set), for all of
    // this level's rows.
    void rule(EOp code, DerivativeRule rule);

    // Assertions of the next "RK_Eqn" and "RK_If" numbers.
    void number(int next);
    void ifNumber(int next);

    // The object whose equations are declared.
    RK_ModelType& Host();

private:
    template <class A>
    void Elements(InputCheck::Kind kind, FractionRule rule, const char* name, const TXValue& set,
                  A& array, const char* why = "", RK_VarParam* last = nullptr) {
        InputCheck c{kind, rule, {}, {}, why, 0, false, {}, 0};
        ForEachElement(
            set, [&]<class E>(E e) requires std::is_invocable_v<A&, E> {
                c.names.push_back(std::string(name) + "(" + ElementText(e) + ")");
                c.values.push_back(&static_cast<RK_VarParam&>(array(e)));
            });
        if (last) {
            c.names.push_back(last->Name());
            c.values.push_back(last);
        }
        Check(std::move(c));
    }
    static std::string ElementText(const char* e) { return e; }
    static std::string ElementText(int e) { return std::to_string(e); }
    bool Counting() const;
    void Check(InputCheck check);
    int BeginEach();
    void NextElement(int element);
    void NextElement(const char* element);
    void EndEach(int saved);
    int BeginGroup();
    int BeginWhen();
    void EndGroup(int saved);
    void BeginCounting();
    void EndCounting();
    int BeginBlock(Expr condition, const engine::Kernel* kernel);
    void NextBlockBranch();
    void EndBlock(int saved);
    template <class F> void Walk(bool taken, F& part) {
        if (taken) {
            part();
            return;
        }
        BeginCounting();
        FailureSink::Tolerance tolerate;
        part();
        EndCounting();
    }

    engine::Builder& m_builder;
};

} // namespace tolvane
