/*
 * Turns the conditions and roundings in the rows' tokens into functions of time that change sign
 * where an outcome changes. Add parses the tokens into a shared pool of nodes, and Collect sorts
 * the comparisons into those that get such a function and those whose outcome can only be compared
 * as a value. Bind then ties operands to columns of slopes, after which Evaluate gives values and
 * slopes and Discrete the remaining outcomes. Nodes point into the tokens given to Add, so those
 * must stay in place as long as the nodes are used.
 */
#include "switching.h"

#include "zebexp/variables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

namespace sim {
namespace {

using Kind = zeb::Token::Kind;

// These take an open number of terms: Parse reads them up to EOp_End and Value folds them one by
// one.
bool IsSetOperator(int op) {
    return op == EOp_Sum || op == EOp_Prod || op == EOp_Max || op == EOp_Min;
}

// Parse reads two operands for an operator that is neither listed here nor a set operator, so a
// new one with a single operand must be added, or it would swallow the expression after it.
bool IsUnary(int op) {
    switch (op) {
    case EOp_Neg:
    case EOp_Round:
    case EOp_Sqrt:
    case EOp_Exp:
    case EOp_Ln:
    case EOp_Abs:
    case EOp_Sqr:
        return true;
    default:
        return false;
    }
}

bool IsOrder(int op) {
    return op == EOp_Gt || op == EOp_Lt || op == EOp_Ge || op == EOp_Le;
}

// The magnitude of a function whose sides are equal: small beside any difference of two sides a
// run meets, yet its products with the values the integrator compares it with (it tells a
// crossing by the sign of such a product) stay normal numbers.
const double kEqualSides = std::sqrt(std::numeric_limits<double>::min());

// The sign of a - b on the side whose outcome the order gives where a = b.
double EqualSide(int op) {
    // At a = b, a >= b holds just as it does for a - b > 0, which gives 1; a > b fails there just
    // as for a - b < 0, which gives -1.
    return op == EOp_Ge || op == EOp_Lt ? 1.0 : -1.0;
}

// A value and its rate of change in time, carried through an expression by the rules of
// differentiation: a switching function's slope comes with its value, from one evaluation.
struct Sloped {
    double v = 0.0, d = 0.0;
};
Sloped operator+(Sloped a, Sloped b) {
    return {a.v + b.v, a.d + b.d};
}
Sloped operator-(Sloped a, Sloped b) {
    return {a.v - b.v, a.d - b.d};
}
Sloped operator-(Sloped a) {
    return {-a.v, -a.d};
}
// A value 3 with rate 2 times a value 5 with rate 1 gives 15 with rate 2 * 5 + 3 * 1 = 13.
Sloped operator*(Sloped a, Sloped b) {
    return {a.v * b.v, a.d * b.v + a.v * b.d};
}
Sloped operator/(Sloped a, Sloped b) {
    return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)};
}
Sloped sqrt(Sloped a) {
    const double root = std::sqrt(a.v);
    return {root, a.d / (2 * root)};
}
Sloped exp(Sloped a) {
    const double e = std::exp(a.v);
    return {e, e * a.d};
}
Sloped log(Sloped a) {
    return {std::log(a.v), a.d / a.v};
}
Sloped fabs(Sloped a) {
    return {std::fabs(a.v), a.v < 0.0 ? -a.d : a.d};
}
// The logarithm is taken only where the exponent moves: for a base of -3 and a fixed exponent 2 it
// would be NaN, and NaN times a zero rate would still spoil the slope, which is -6 times the
// base's rate.
Sloped pow(Sloped a, Sloped b) {
    const double p = std::pow(a.v, b.v);
    const double byExponent = b.d != 0.0 ? p * std::log(a.v) * b.d : 0.0;
    return {p, b.v * std::pow(a.v, b.v - 1) * a.d + byExponent};
}

// Both overloads let the templates below compare by value alone, whether or not a slope is
// carried.
double Plain(double x) {
    return x;
}
double Plain(Sloped x) {
    return x.v;
}
// A value that does not move.
template <class N> N Fixed(double x) {
    if constexpr (std::is_same_v<N, Sloped>)
        return {x, 0.0};
    else
        return x;
}

// One body serves both number types: the using line supplies the functions for double, and lookup
// by argument type finds those above for Sloped. Outcomes of logic and comparison are 1 or 0 with
// no slope, as they stay constant between their jumps.
template <class N> N Apply(int op, N a, N b) {
    using std::exp, std::fabs, std::log, std::pow, std::sqrt;
    const double x = Plain(a), y = Plain(b);
    switch (op) {
    case EOp_And:
        return Fixed<N>(x != 0.0 && y != 0.0);
    case EOp_Or:
        return Fixed<N>(x != 0.0 || y != 0.0);
    case EOp_Eq:
        return Fixed<N>(x == y);
    case EOp_Ne:
        return Fixed<N>(x != y);
    case EOp_Gt:
        return Fixed<N>(x > y);
    case EOp_Lt:
        return Fixed<N>(x < y);
    case EOp_Ge:
        return Fixed<N>(x >= y);
    case EOp_Le:
        return Fixed<N>(x <= y);
    case EOp_Neg:
        return -a;
    case EOp_Round:
        // Halves round away from zero, 2.5 to 3 and -2.5 to -3, so the jumps lie at the halves,
        // where Evaluate's cosine is zero.
        return Fixed<N>(std::round(x));
    case EOp_Add:
        return a + b;
    case EOp_Sub:
        return a - b;
    case EOp_Mul:
        return a * b;
    case EOp_Div:
        return a / b;
    case EOp_Pow:
        return pow(a, b);
    case EOp_Sqrt:
        return sqrt(a);
    case EOp_Exp:
        return exp(a);
    case EOp_Ln:
        return log(a);
    case EOp_Abs:
        return fabs(a);
    case EOp_Sqr:
        return a * a;
    case EOp_Max2:
        // On a tie the first operand is kept, and with it that operand's slope.
        return x < y ? b : a;
    case EOp_Min2:
        return y < x ? b : a;
    // The signal as the rows read it; its history's slope is not at hand, and taken as none.
    case EOp_Delay:
        return Fixed<N>(x);
    default:
        return Fixed<N>(std::numeric_limits<double>::quiet_NaN());
    }
}

} // namespace

// Walks one row's tokens, each parse moving `at` past the expression it read. Where a parse fails
// the rest of the row is left, while what was gathered before it stays.
void Switching::Add(int row, const std::vector<zeb::Token>& tokens) {
    size_t at = 0;
    while (at < tokens.size()) {
        const zeb::Token& t = tokens[at];
        if (!t.inCondition && t.kind == Kind::Op && t.code == EOp_Round) {
            const int round = Parse(tokens, at);
            if (round < 0) return;
            // The operand is kept rather than the rounding, because Evaluate needs the value
            // before it is rounded.
            m_rounds.push_back(m_operands[m_nodes[round].first]);
            // Looking at the last entry is enough to list a row once, as long as its roundings are
            // added one after another.
            if (m_roundingRows.empty() || m_roundingRows.back() != row)
                m_roundingRows.push_back(row);
            continue;
        }
        // Each condition opens with its name, a text, then its expression.
        if (!t.inCondition || t.kind == Kind::Text) {
            ++at;
            continue;
        }
        const int root = Parse(tokens, at);
        if (root < 0) return;
        Collect(root);
    }
}

// Reads one expression in prefix order, the operator ahead of its operands, and returns its node,
// or -1 where the tokens run out. `at` is left just behind the expression.
int Switching::Parse(const std::vector<zeb::Token>& tokens, size_t& at) {
    if (at >= tokens.size()) return -1;
    const zeb::Token& t = tokens[at++];
    const int node = static_cast<int>(m_nodes.size());
    m_nodes.push_back({&t});
    if (t.kind != Kind::Op) return node;
    // The operands are gathered here first because parsing each of them may append its own
    // operands to the shared list, which would break up this node's range.
    std::vector<int> operands;
    if (IsSetOperator(t.code)) {
        while (at < tokens.size() && !(tokens[at].kind == Kind::Op && tokens[at].code == EOp_End)) {
            const int term = Parse(tokens, at);
            if (term < 0) return -1;
            operands.push_back(term);
        }
        // The loop ends at EOp_End, which is stepped over here, or at the end of the tokens, which
        // is a failure.
        if (at++ >= tokens.size()) return -1;
    } else {
        for (int k = IsUnary(t.code) ? 1 : 2; k > 0; --k) {
            const int operand = Parse(tokens, at);
            if (operand < 0) return -1;
            operands.push_back(operand);
        }
    }
    // The node is reached by index, since parsing the operands may have moved the pool. For Add a
    // Mul b c the nodes are 0 to 4 in that order; Mul stores operands 3 and 4 first, then Add
    // stores 1 and 2, so its range starts at 2.
    m_nodes[node].first = static_cast<int>(m_operands.size());
    m_nodes[node].count = static_cast<int>(operands.size());
    m_operands.insert(m_operands.end(), operands.begin(), operands.end());
    return node;
}

// Returns true where the expression holds a text, an equality test or a rounding, which tells the
// comparison above it that its sides may jump. So x > 2 becomes a function, while round(x) > 2
// goes among the discrete outcomes, together with the rounding itself.
bool Switching::Collect(int node) {
    const Node& n = m_nodes[node];
    const zeb::Token& t = *n.token;
    if (t.kind == Kind::Text) return true;
    if (t.kind == Kind::Operand)
        return t.operand && t.operand->ValueKind() == RK_VarParamProp::Kind::Text;
    if (t.kind != Kind::Op) return false;
    bool discrete = t.code == EOp_Eq || t.code == EOp_Ne || t.code == EOp_Round;
    bool sidesDiscrete = false;
    // The assignment does not short-circuit, so the second side's comparisons are collected even
    // when the first is already discrete.
    for (int k = 0; k < n.count; ++k) sidesDiscrete |= Collect(m_operands[n.first + k]);
    // A comparison of sides that move continuously crosses where its outcome changes.
    if (IsOrder(t.code) && !sidesDiscrete)
        m_functions.push_back({m_operands[n.first], m_operands[n.first + 1], EqualSide(t.code)});
    // Any other comparison, and a rounding, changes without a crossing where it reads a value
    // that may move (a text stays as it is through a run).
    else if (discrete || IsOrder(t.code)) {
        std::vector<const double*> cells;
        CellsBelow(node, cells);
        if (!cells.empty()) m_discrete.push_back(node);
    }
    return discrete || sidesDiscrete;
}

// The values keep the order in which Collect found the nodes, so two results can be compared entry
// by entry.
void Switching::Discrete(std::vector<double>& values) const {
    values.resize(m_discrete.size());
    for (size_t k = 0; k < m_discrete.size(); ++k) values[k] = Value(m_discrete[k]);
}

// Appends to `cells` without clearing it, and a cell that is read twice appears twice.
void Switching::CellsBelow(int node, std::vector<const double*>& cells) const {
    const Node& n = m_nodes[node];
    const zeb::Token& t = *n.token;
    if (t.kind == Kind::Operand && t.operand &&
        t.operand->ValueKind() != RK_VarParamProp::Kind::Text)
        cells.push_back(t.operand->RealCell());
    for (int k = 0; k < n.count; ++k) CellsBelow(m_operands[n.first + k], cells);
}

// The index counts as in Evaluate, comparisons first and then roundings: with 3 comparisons, i = 4
// is the second rounding.
std::vector<const double*> Switching::CellsOf(int i) const {
    std::vector<const double*> cells;
    if (i < static_cast<int>(m_functions.size())) {
        CellsBelow(m_functions[i].first, cells);
        CellsBelow(m_functions[i].second, cells);
    } else {
        CellsBelow(m_rounds[i - m_functions.size()], cells);
    }
    return cells;
}

// Reaches only the nodes present now, so it has to follow the last Add. A negative column makes
// Value take the operand's rate as zero.
void Switching::Bind(const std::function<int(const double* cell)>& column) {
    for (Node& n : m_nodes)
        if (n.token->kind == Kind::Operand && n.token->operand &&
            n.token->operand->ValueKind() != RK_VarParamProp::Kind::Text)
            n.column = column(n.token->operand->RealCell());
}

// Evaluates the tree below a node from the operands' current values. With N = double no slope is
// computed; with Sloped and null `slopes`, operands count as standing still.
template <class N> N Switching::Value(int node, const double* slopes) const {
    const Node& n = m_nodes[node];
    const zeb::Token& t = *n.token;
    switch (t.kind) {
    case Kind::Real:
        return Fixed<N>(t.real);
    case Kind::Integer:
    case Kind::Index:
        return Fixed<N>(t.code);
    case Kind::Operand:
        if (!t.operand || t.operand->ValueKind() == RK_VarParamProp::Kind::Text)
            return Fixed<N>(0.0);
        if constexpr (std::is_same_v<N, Sloped>)
            return {t.operand->fv(), n.column >= 0 && slopes ? slopes[n.column] : 0.0};
        else
            return t.operand->fv();
    case Kind::Op:
        break;
    default:
        return Fixed<N>(0.0);
    }
    if (IsSetOperator(t.code)) {
        // Max and Min start from their first term instead of a bound, so the result is one of the
        // terms and brings its slope along; the loop's strict comparisons keep the earlier term on
        // a tie.
        N v = t.code == EOp_Sum    ? Fixed<N>(0.0)
              : t.code == EOp_Prod ? Fixed<N>(1.0)
                                   : Value<N>(m_operands[n.first], slopes);
        for (int k = 0; k < n.count; ++k) {
            const N x = Value<N>(m_operands[n.first + k], slopes);
            v = t.code == EOp_Sum    ? v + x
                : t.code == EOp_Prod ? v * x
                : t.code == EOp_Max  ? (Plain(v) < Plain(x) ? x : v)
                                     : (Plain(x) < Plain(v) ? x : v);
        }
        return v;
    }
    const N a = Value<N>(m_operands[n.first], slopes);
    // An operator with one operand gets a zero as its second, which its case in Apply leaves out
    // of the result.
    return Apply<N>(t.code, a, n.count > 1 ? Value<N>(m_operands[n.first + 1], slopes) : N{});
}

double Switching::Value(int node) const {
    return Value<double>(node, nullptr);
}

// Writes the comparisons and then the roundings, so each array given needs room for both. `scale`
// and `slope` may be null, and without `slope` the cheaper plain evaluation is used.
void Switching::Evaluate(double* g, double* scale, double* slope, const double* slopes) const {
    for (size_t k = 0; k < m_functions.size(); ++k) {
        double a = 0.0, b = 0.0;
        if (slope) {
            const Sloped first = Value<Sloped>(m_functions[k].first, slopes);
            const Sloped second = Value<Sloped>(m_functions[k].second, slopes);
            a = first.v;
            b = second.v;
            slope[k] = first.d - second.d;
        } else {
            a = Value(m_functions[k].first);
            b = Value(m_functions[k].second);
        }
        // Equal sides would give zero, which tells no side; x > 2 at x = 2 gets a tiny negative
        // value instead, and x >= 2 a tiny positive one.
        g[k] = a == b ? m_functions[k].equal * kEqualSides : a - b;
        // The size of the sides shows how much of g may be rounding error: sides 1000 and 999.5
        // give g = 0.5 with scale 1000.
        if (scale) scale[k] = std::max(std::fabs(a), std::fabs(b));
    }
    for (size_t k = 0; k < m_rounds.size(); ++k) {
        const size_t i = m_functions.size() + k;
        const Sloped x = slope ? Value<Sloped>(m_rounds[k], slopes) : Sloped{Value(m_rounds[k])};
        // The cosine changes sign at each half, just where the rounded value jumps: x = 2.4 gives
        // about 0.31 and x = 2.6 about -0.31, as the result goes from 2 to 3.
        g[i] = std::cos(std::numbers::pi * x.v);
        if (scale) scale[i] = 1.0;
        // By the chain rule, x = 2.5 rising at rate 1 gives a slope of -pi, the steepest the
        // cosine has at that rate.
        if (slope) slope[i] = -std::numbers::pi * std::sin(std::numbers::pi * x.v) * x.d;
    }
}

} // namespace sim
