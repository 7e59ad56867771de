#pragma once
// The switching functions of a dynamic run: each comparison of an order (>, <, >=, <=) in the
// conditions the objects submitted is one function, the difference of its two sides, which
// changes sign where the comparison's outcome changes; the integrator finds those times. A
// condition whose outcome changes without a crossing (an equality, a rounding, a text) is
// discrete: the run checks it after each step instead. A rounding in a row jumps where its operand
// crosses a half: the cosine of pi times the operand is its function, so that the jump is an
// event as well. Where its two sides are equal a comparison's function is not zero, which the
// integrator would set aside and never see leave zero: it lies on the side whose outcome the
// comparison gives there (a > b fails at a = b, as where a < b), so that a function at zero, at
// the start of a run or wherever the run meets it, crosses where it leaves zero on the other side,
// and not where it stays.
#include "zebexp/equations.h"

#include <vector>

namespace sim {

class Switching {
public:
    // Takes the conditions among one row's submitted tokens.
    void Add(const std::vector<zeb::Token>& tokens);
    int Functions() const { return static_cast<int>(m_functions.size() + m_rounds.size()); }
    bool HasDiscrete() const { return m_discrete; }
    // The functions' values from the operands' current values, and, where `scale` is given, the
    // larger magnitude of each function's two sides.
    void Evaluate(double* g, double* scale = nullptr) const;

private:
    struct Node {
        const zeb::Token* token;
        int first = -1, count = 0; // its operands in m_operands
    };
    // Reads one prefix expression from `at`; answers its node, -1 when the tokens end early.
    int Parse(const std::vector<zeb::Token>& tokens, size_t& at);
    // Records the comparisons below `node`; answers whether its value may change with no crossing.
    bool Collect(int node);
    double Value(int node) const;

    std::vector<Node> m_nodes;
    std::vector<int> m_operands;
    // A comparison: its two sides, and the sign of its function where they are equal.
    struct Function {
        int first, second;
        double equal;
    };
    std::vector<Function> m_functions;
    std::vector<int> m_rounds; // the operand of each rounding in a row
    bool m_discrete = false;
};

} // namespace sim
