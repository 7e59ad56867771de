#pragma once
// The switching functions of a dynamic run: each comparison of an order (>, <, >=, <=) in the
// conditions the objects submitted is one function, the difference of its two sides, which
// changes sign where the comparison's outcome changes; the integrator finds those times. A
// condition whose outcome changes without a crossing (an equality, a rounding) is discrete: the
// run looks at its comparisons after each step instead (a text stays as it is through a run). A
// rounding in a row jumps where its operand
// crosses a half: the cosine of pi times the operand is its function, so that the jump is an
// event as well. Where its two sides are equal a comparison's function is not zero, which the
// integrator would set aside and never see leave zero: it lies on the side whose outcome the
// comparison gives there (a > b fails at a = b, as where a < b), so that a function at zero, at
// the start of a run or wherever the run meets it, crosses where it leaves zero on the other side,
// and not where it stays.
#include "zebexp/equations.h"

#include <functional>
#include <vector>

namespace sim {

class Switching {
public:
    // Takes the conditions among the submitted tokens of row `row`.
    void Add(int row, const std::vector<zeb::Token>& tokens);
    int Functions() const { return static_cast<int>(m_functions.size() + m_rounds.size()); }
    bool HasDiscrete() const { return !m_discrete.empty(); }
    // The values of the comparisons and roundings in conditions that change without a crossing.
    void Discrete(std::vector<double>& values) const;
    // The rows that hold a rounding: their values jump where its operand crosses a half.
    const std::vector<int>& RoundingRows() const { return m_roundingRows; }
    // The value cells of the operands function `i` reads.
    std::vector<const double*> CellsOf(int i) const;
    // Tells each operand its column among the unknowns (-1 for a value that does not move).
    void Bind(const std::function<int(const double* cell)>& column);
    // The functions' values from the operands' current values; where `scale` is given, the larger
    // magnitude of each function's two sides; where `slope` is given, each function's rate of
    // change in time, each operand moving at the rate `slopes` gives its column.
    void Evaluate(double* g, double* scale = nullptr, double* slope = nullptr,
                  const double* slopes = nullptr) const;

private:
    struct Node {
        const zeb::Token* token;
        int first = -1, count = 0; // its operands in m_operands
        int column = -1;           // of an operand among the unknowns
    };
    // Reads one prefix expression from `at`; answers its node, -1 when the tokens end early.
    int Parse(const std::vector<zeb::Token>& tokens, size_t& at);
    // Records the comparisons below `node`; answers whether its value may change with no crossing.
    bool Collect(int node);
    // Adds the cells of the operands below `node` to `cells`.
    void CellsBelow(int node, std::vector<const double*>& cells) const;
    double Value(int node) const;
    // The value, or the value and its slope, of `node`.
    template <class N> N Value(int node, const double* slopes) const;

    std::vector<Node> m_nodes;
    std::vector<int> m_operands;
    // A comparison: its two sides, and the sign of its function where they are equal.
    struct Function {
        int first, second;
        double equal;
    };
    std::vector<Function> m_functions;
    std::vector<int> m_rounds; // the operand of each rounding in a row
    std::vector<int> m_roundingRows;
    std::vector<int> m_discrete; // the nodes of the comparisons and roundings that do
};

} // namespace sim
