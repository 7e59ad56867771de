#include "switching.h"

#include "zebexp/variables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sim {
namespace {

using Kind = zeb::Token::Kind;

bool IsSetOperator(int op) {
    return op == EOp_Sum || op == EOp_Prod || op == EOp_Max || op == EOp_Min;
}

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
    return op == EOp_Ge || op == EOp_Lt ? 1.0 : -1.0;
}

double Apply(int op, double a, double b) {
    switch (op) {
    case EOp_And:
        return a != 0.0 && b != 0.0;
    case EOp_Or:
        return a != 0.0 || b != 0.0;
    case EOp_Eq:
        return a == b;
    case EOp_Ne:
        return a != b;
    case EOp_Gt:
        return a > b;
    case EOp_Lt:
        return a < b;
    case EOp_Ge:
        return a >= b;
    case EOp_Le:
        return a <= b;
    case EOp_Neg:
        return -a;
    case EOp_Round:
        return std::round(a);
    case EOp_Add:
        return a + b;
    case EOp_Sub:
        return a - b;
    case EOp_Mul:
        return a * b;
    case EOp_Div:
        return a / b;
    case EOp_Pow:
        return std::pow(a, b);
    case EOp_Sqrt:
        return std::sqrt(a);
    case EOp_Exp:
        return std::exp(a);
    case EOp_Ln:
        return std::log(a);
    case EOp_Abs:
        return std::fabs(a);
    case EOp_Sqr:
        return a * a;
    case EOp_Max2:
        return std::max(a, b);
    case EOp_Min2:
        return std::min(a, b);
    case EOp_Delay: // the signal, as the rows read it
        return a;
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

} // namespace

void Switching::Add(const std::vector<zeb::Token>& tokens) {
    size_t at = 0;
    while (at < tokens.size()) {
        const zeb::Token& t = tokens[at];
        if (!t.inCondition && t.kind == Kind::Op && t.code == EOp_Round) {
            const int round = Parse(tokens, at);
            if (round < 0) return;
            m_rounds.push_back(m_operands[m_nodes[round].first]);
            continue;
        }
        // Each condition opens with its name, a text, then its expression.
        if (!t.inCondition || t.kind == Kind::Text) {
            ++at;
            continue;
        }
        const int root = Parse(tokens, at);
        if (root < 0) return;
        if (Collect(root)) m_discrete = true;
    }
}

int Switching::Parse(const std::vector<zeb::Token>& tokens, size_t& at) {
    if (at >= tokens.size()) return -1;
    const zeb::Token& t = tokens[at++];
    const int node = static_cast<int>(m_nodes.size());
    m_nodes.push_back({&t});
    if (t.kind != Kind::Op) return node;
    std::vector<int> operands;
    if (IsSetOperator(t.code)) {
        while (at < tokens.size() && !(tokens[at].kind == Kind::Op && tokens[at].code == EOp_End)) {
            const int term = Parse(tokens, at);
            if (term < 0) return -1;
            operands.push_back(term);
        }
        if (at++ >= tokens.size()) return -1;
    } else {
        for (int k = IsUnary(t.code) ? 1 : 2; k > 0; --k) {
            const int operand = Parse(tokens, at);
            if (operand < 0) return -1;
            operands.push_back(operand);
        }
    }
    m_nodes[node].first = static_cast<int>(m_operands.size());
    m_nodes[node].count = static_cast<int>(operands.size());
    m_operands.insert(m_operands.end(), operands.begin(), operands.end());
    return node;
}

bool Switching::Collect(int node) {
    const Node& n = m_nodes[node];
    const zeb::Token& t = *n.token;
    if (t.kind == Kind::Text) return true;
    if (t.kind == Kind::Operand)
        return t.operand && t.operand->ValueKind() == RK_VarParamProp::Kind::Text;
    if (t.kind != Kind::Op) return false;
    bool discrete = t.code == EOp_Eq || t.code == EOp_Ne || t.code == EOp_Round;
    bool sidesDiscrete = false;
    for (int k = 0; k < n.count; ++k) sidesDiscrete |= Collect(m_operands[n.first + k]);
    // A comparison of sides that move continuously crosses where its outcome changes.
    if (IsOrder(t.code) && !sidesDiscrete)
        m_functions.push_back({m_operands[n.first], m_operands[n.first + 1], EqualSide(t.code)});
    return discrete || sidesDiscrete;
}

double Switching::Value(int node) const {
    const Node& n = m_nodes[node];
    const zeb::Token& t = *n.token;
    switch (t.kind) {
    case Kind::Real:
        return t.real;
    case Kind::Integer:
    case Kind::Index:
        return t.code;
    case Kind::Operand:
        return t.operand && t.operand->ValueKind() != RK_VarParamProp::Kind::Text ? t.operand->fv()
                                                                                  : 0.0;
    case Kind::Op:
        break;
    default:
        return 0.0;
    }
    if (IsSetOperator(t.code)) {
        double v = t.code == EOp_Sum ? 0.0 : t.code == EOp_Prod ? 1.0 : Value(m_operands[n.first]);
        for (int k = 0; k < n.count; ++k) {
            const double x = Value(m_operands[n.first + k]);
            v = t.code == EOp_Sum    ? v + x
                : t.code == EOp_Prod ? v * x
                : t.code == EOp_Max  ? std::max(v, x)
                                     : std::min(v, x);
        }
        return v;
    }
    const double a = Value(m_operands[n.first]);
    return Apply(t.code, a, n.count > 1 ? Value(m_operands[n.first + 1]) : 0.0);
}

void Switching::Evaluate(double* g, double* scale) const {
    for (size_t k = 0; k < m_functions.size(); ++k) {
        const double a = Value(m_functions[k].first), b = Value(m_functions[k].second);
        g[k] = a == b ? m_functions[k].equal * kEqualSides : a - b;
        if (scale) scale[k] = std::max(std::fabs(a), std::fabs(b));
    }
    for (size_t k = 0; k < m_rounds.size(); ++k) {
        const size_t i = m_functions.size() + k;
        g[i] = std::cos(std::numbers::pi * Value(m_rounds[k]));
        if (scale) scale[i] = 1.0;
    }
}

} // namespace sim
