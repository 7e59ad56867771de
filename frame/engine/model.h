#pragma once
// The declaration of a type's equations. A type's `Equations(tolvane::Model& m)` member states
// every equation once, in declaration order, and the engine derives from it the non-zeros of
// SetUpEquations, the submitted rows of JacPattern, and the values of Residuals and Jacobian:
//
//   m.eq(W, IN_WS.W);                        // RK_Eqn<n>: W - IN_WS.W, code 20 on both sides
//   m.eq0(-1.0 + OUT);                       // code 1 on the single operand
//   m.res(-1.0 + OUT);                       // the expression itself is the residual (code 19)
//   m.eq("Equilibrium", K * X, Y);           // a labelled row
//   m.each(COMPS, [&](const char* c) { m.eq(Y(c), IN.Y(c)); });   // one statement over a set
//   m.group([&] { if (rigorous) ...; else ...; });                // one group for a block
//   m.add(If(X > Y, Res(-1.0 + OUT), Eq0(OUT)));                  // a conditional row
//   m.call(site, 177831896, 0, "Rig_entr_mol_vap");               // a procedure call site
//
// Numbering. Every statement takes the next equation number ("RK_Eqn" + number names an
// unlabelled row; a labelled one uses its label and still takes a number), every condition the
// next "RK_If" number, every top-level statement, procedure call and block the next group.
// Statements in a branch that a condition on parameters leaves out still use up numbers: the
// branch taken says where its numbering resumes with `number(n)` and `ifNumber(n)`.
#include "frame/engine/call_site.h"
#include "frame/engine/expression.h"

#include <string>

namespace tolvane {

namespace engine {
class Builder;
Expr SubtractNode(Expr a, Expr b);
int LeafBranch(Expr root, bool zero, const char* label);
int TestBranch(Expr condition, int then, int otherwise);
} // namespace engine

// One row form, or a choice among rows by a condition on variable values.
class Branch {
public:
    explicit Branch(int index) : m_index(index) {}
    int Index() const { return m_index; }

private:
    int m_index;
};

template <class L, class R>
requires ExprPair<L, R> Branch Eq(L&& lhs, R&& rhs) {
    return Branch(
        engine::LeafBranch(engine::SubtractNode(ToExpr(lhs), ToExpr(rhs)), false, nullptr));
}
template <class L, class R> Branch Eq(const char* label, L&& lhs, R&& rhs) {
    return Branch(engine::LeafBranch(engine::SubtractNode(ToExpr(lhs), ToExpr(rhs)), false, label));
}
template <ExprLike E> Branch Eq0(E&& e) {
    return Branch(engine::LeafBranch(ToExpr(e), true, nullptr));
}
template <ExprLike E> Branch Eq0(const char* label, E&& e) {
    return Branch(engine::LeafBranch(ToExpr(e), true, label));
}
template <ExprLike E> Branch Res(E&& e) {
    return Branch(engine::LeafBranch(ToExpr(e), false, nullptr));
}
template <ExprLike E> Branch Res(const char* label, E&& e) {
    return Branch(engine::LeafBranch(ToExpr(e), false, label));
}
inline Branch If(Expr condition, Branch then, Branch otherwise) {
    return Branch(engine::TestBranch(condition, then.Index(), otherwise.Index()));
}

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

    // One statement, one group, one name: a row per element of the set, in the set's order.
    template <class F> void each(const TXValue& set, F&& body) {
        const int saved = BeginEach();
        if constexpr (std::is_invocable_v<F, const char*>) {
            for (const auto& e : set.Strings()) {
                NextElement();
                body(e.c_str());
            }
        } else {
            for (int e : set.Integers()) {
                NextElement();
                body(e);
            }
        }
        EndEach(saved);
    }
    template <class F> void each(const RK_SetBase& set, F&& body) { each(set.Value(), body); }

    // A block of statements under one condition on parameter values: all share one group.
    template <class F> void group(F&& block) {
        const int saved = BeginGroup();
        block();
        EndGroup(saved);
    }

    // A procedure call site (owned by the engine from here on), with its generator id, equation
    // flag and label (null for "RK_Eqn" and the statement's number).
    void call(CallSite* site, int id, int flag, const char* label = nullptr);

    void number(int next);
    void ifNumber(int next);

    // The object whose equations are declared.
    RK_ModelType& Host();

private:
    int BeginEach();
    void NextElement();
    void EndEach(int saved);
    int BeginGroup();
    void EndGroup(int saved);

    engine::Builder& m_builder;
};

} // namespace tolvane
