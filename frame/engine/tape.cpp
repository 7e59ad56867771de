#include "frame/engine/tape.h"

#include "frame/engine/rules.h"
#include "frame/engine/status.h"
#include "zebexp/allocator.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace tolvane::engine {
namespace {

// Slots are first numbered per kind and placed once every kind's count is known.
enum SlotKind : int { kPattern = 0, kCondition = 1, kConstant = 2, kResult = 3 };
constexpr int kKindShift = 28;
constexpr int kIndexMask = (1 << kKindShift) - 1;
int Provisional(SlotKind kind, size_t index) {
    return (kind << kKindShift) | static_cast<int>(index);
}

struct Compiler {
    explicit Compiler(Builder& declaration) : b(declaration) {}

    Builder& b;
    std::vector<Instruction> ins;
    std::vector<std::int32_t> terms;
    std::vector<RK_VarParam*> pattern, condition;
    std::vector<ConstantCode> constants;
    std::vector<RowCode> rows;
    std::vector<ConditionCode> conditions;
    std::vector<ChoiceCode> choices;
    std::vector<ItemCode> items;
    std::vector<GroupCode> groups;
    std::vector<CallCode> calls;
    std::string names;

    int Name(const std::string& name) {
        const int at = static_cast<int>(names.size());
        names += name;
        names += '\0';
        return at;
    }

    int Emit(int node, bool inCondition) {
        const NodeRecord& n = b.nodes[node];
        switch (n.kind) {
        case NodeRecord::Kind::Operand:
            if (inCondition) {
                condition.push_back(n.operand);
                return Provisional(kCondition, condition.size() - 1);
            }
            pattern.push_back(n.operand);
            return Provisional(kPattern, pattern.size() - 1);
        case NodeRecord::Kind::Real:
        case NodeRecord::Kind::Integer:
            constants.push_back({n.value, n.kind == NodeRecord::Kind::Integer});
            return Provisional(kConstant, constants.size() - 1);
        case NodeRecord::Kind::Op:
            break;
        }
        Instruction in{n.op, -1, -1};
        if (IsSetOperator(n.op)) {
            std::vector<std::int32_t> slots;
            for (int k = 0; k < n.b; ++k) slots.push_back(Emit(b.terms[n.a + k], inCondition));
            in.a = static_cast<std::int32_t>(terms.size());
            in.b = n.b;
            terms.insert(terms.end(), slots.begin(), slots.end());
        } else {
            in.a = Emit(n.a, inCondition);
            if (!IsUnary(n.op)) in.b = Emit(n.b, inCondition);
        }
        ins.push_back(in);
        return Provisional(kResult, ins.size() - 1);
    }

    struct Shape {
        int constBegin, constEnd, termBegin, termEnd;
    };
    std::vector<Shape> shapes; // per row, until the slots are placed

    int Row(const ChoiceRecord& c) {
        Shape shape{static_cast<int>(constants.size()), 0, static_cast<int>(terms.size()), 0};
        RowCode r{};
        r.insBegin = static_cast<int>(ins.size());
        r.leafBegin = static_cast<int>(pattern.size());
        r.root = Emit(c.root, false);
        r.insEnd = static_cast<int>(ins.size());
        r.leafEnd = static_cast<int>(pattern.size());
        r.name = Name(c.name);
        r.zero = c.zero;
        rows.push_back(r);
        shape.constEnd = static_cast<int>(constants.size());
        shape.termEnd = static_cast<int>(terms.size());
        shapes.push_back(shape);
        return static_cast<int>(rows.size()) - 1;
    }

    // A provisional slot relative to its row: its kind and its place among the row's slots of
    // that kind.
    std::pair<int, int> Local(int slot, int row) const {
        const int kind = slot >> kKindShift;
        const int index = slot & kIndexMask;
        const int base[] = {rows[row].leafBegin, 0, shapes[row].constBegin, rows[row].insBegin};
        return {kind, index - base[kind]};
    }

    bool SameShape(int p, int q) const {
        const RowCode &a = rows[p], &b = rows[q];
        const Shape &sa = shapes[p], &sb = shapes[q];
        if (a.insEnd - a.insBegin != b.insEnd - b.insBegin ||
            a.leafEnd - a.leafBegin != b.leafEnd - b.leafBegin ||
            sa.constEnd - sa.constBegin != sb.constEnd - sb.constBegin ||
            sa.termEnd - sa.termBegin != sb.termEnd - sb.termBegin || a.zero != b.zero ||
            Local(a.root, p) != Local(b.root, q))
            return false;
        for (int k = 0; k < a.insEnd - a.insBegin; ++k) {
            const Instruction &x = ins[a.insBegin + k], &y = ins[b.insBegin + k];
            if (x.op != y.op) return false;
            if (IsSetOperator(x.op)) {
                if (x.b != y.b || x.a - sa.termBegin != y.a - sb.termBegin) return false;
                continue;
            }
            if (Local(x.a, p) != Local(y.a, q)) return false;
            if (x.b >= 0 && Local(x.b, p) != Local(y.b, q)) return false;
        }
        for (int k = 0; k < sa.termEnd - sa.termBegin; ++k)
            if (Local(terms[sa.termBegin + k], p) != Local(terms[sb.termBegin + k], q))
                return false;
        return true;
    }

    // A row joins the batch before it when both are plain rows of one shape in one group.
    void AddRow(int row, int groupItems) {
        if (static_cast<int>(items.size()) > groupItems) {
            ItemCode& last = items.back();
            if (last.kind == ItemCode::Rows && last.index + last.count == row &&
                SameShape(last.index, row)) {
                ++last.count;
                return;
            }
        }
        const RowCode& r = rows[row];
        const Shape& shape = shapes[row];
        items.push_back({ItemCode::Rows,
                         row,
                         1,
                         r.insBegin,
                         r.insEnd,
                         {r.leafEnd - r.leafBegin, shape.constEnd - shape.constBegin,
                          r.insEnd - r.insBegin, shape.termEnd - shape.termBegin}});
    }

    // Operators and operands in the order of submission: the then-branch, the condition, the
    // other branch.
    int Choice(int index) {
        const ChoiceRecord& c = b.choices[index];
        ChoiceCode code{0, -1, -1, -1};
        if (!c.test) {
            code.index = Row(c);
        } else {
            code.test = 1;
            code.then = Choice(c.then);
            ConditionCode cc{};
            cc.insBegin = static_cast<int>(ins.size());
            cc.root = Emit(c.root, true);
            cc.insEnd = static_cast<int>(ins.size());
            cc.name = Name(c.name);
            conditions.push_back(cc);
            code.index = static_cast<int>(conditions.size()) - 1;
            code.otherwise = Choice(c.otherwise);
        }
        choices.push_back(code);
        return static_cast<int>(choices.size()) - 1;
    }

    void Compile() {
        size_t s = 0;
        for (int k = 1; k <= b.groups; ++k) {
            GroupCode g{};
            g.itemBegin = static_cast<int>(items.size());
            g.entryBegin = static_cast<int>(pattern.size());
            g.conditionBegin = static_cast<int>(condition.size());
            g.insBegin = static_cast<int>(ins.size());
            for (; s < b.statements.size() && b.statements[s].group == k; ++s) {
                StatementRecord& st = b.statements[s];
                if (st.kind == StatementRecord::Kind::Call) {
                    calls.push_back({st.site, st.id, st.flag, Name(st.name), 0});
                    items.push_back(
                        {ItemCode::Call, static_cast<int>(calls.size()) - 1, 0, 0, 0, {}});
                    continue;
                }
                for (int root : st.items) {
                    if (b.choices[root].test) {
                        const int begin = static_cast<int>(ins.size());
                        const int choice = Choice(root);
                        items.push_back(
                            {ItemCode::Choice, choice, 1, begin, static_cast<int>(ins.size()), {}});
                    } else {
                        AddRow(Row(b.choices[root]), g.itemBegin);
                    }
                }
            }
            g.itemEnd = static_cast<int>(items.size());
            g.entryEnd = static_cast<int>(pattern.size());
            g.conditionEnd = static_cast<int>(condition.size());
            g.insEnd = static_cast<int>(ins.size());
            groups.push_back(g);
        }
    }

    void Place() {
        const int base[] = {0, static_cast<int>(pattern.size()),
                            static_cast<int>(pattern.size() + condition.size()),
                            static_cast<int>(pattern.size() + condition.size() + constants.size())};
        auto place = [&](std::int32_t& slot) {
            if (slot >= 0) slot = base[slot >> kKindShift] + (slot & kIndexMask);
        };
        for (Instruction& in : ins) {
            if (IsSetOperator(in.op)) continue;
            place(in.a);
            place(in.b);
        }
        for (auto& t : terms) place(t);
        for (auto& r : rows) place(r.root);
        for (auto& c : conditions) place(c.root);
    }
};

// One block for the tape and all its arrays, each aligned for the largest element type.
struct Layout {
    size_t size = 0;
    template <class T> size_t Reserve(size_t count) {
        const size_t at = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        size = at + count * sizeof(T);
        return at;
    }
};

template <class T> T* Copy(char* block, size_t at, const std::vector<T>& from) {
    T* to = reinterpret_cast<T*>(block + at);
    if (!from.empty()) std::memcpy(static_cast<void*>(to), from.data(), from.size() * sizeof(T));
    return to;
}

} // namespace

Tape* Tape::Compile(Builder& declaration) {
    Compiler c(declaration);
    c.Compile();
    c.Place();
    const size_t slots = c.pattern.size() + c.condition.size() + c.constants.size() + c.ins.size();
    std::vector<RK_VarParam*> operands = c.pattern;
    operands.insert(operands.end(), c.condition.begin(), c.condition.end());

    Layout l;
    const size_t self = l.Reserve<Tape>(1);
    const size_t group = l.Reserve<GroupCode>(c.groups.size());
    const size_t item = l.Reserve<ItemCode>(c.items.size());
    const size_t row = l.Reserve<RowCode>(c.rows.size());
    const size_t condition = l.Reserve<ConditionCode>(c.conditions.size());
    const size_t choice = l.Reserve<ChoiceCode>(c.choices.size());
    const size_t call = l.Reserve<CallCode>(c.calls.size());
    const size_t ins = l.Reserve<Instruction>(c.ins.size());
    const size_t terms = l.Reserve<std::int32_t>(c.terms.size());
    const size_t operand = l.Reserve<RK_VarParam*>(operands.size());
    const size_t cell = l.Reserve<const double*>(operands.size());
    const size_t constant = l.Reserve<ConstantCode>(c.constants.size());
    const size_t value = l.Reserve<double>(slots);
    const size_t adjoint = l.Reserve<double>(slots);
    const size_t names = l.Reserve<char>(c.names.size());

    char* block = static_cast<char*>(zeb::AllocateBlock(l.size, 1));
    if (!block) return nullptr;
    Tape* t = new (block + self) Tape;
    t->m_groups = static_cast<int>(c.groups.size());
    t->m_entries = static_cast<int>(c.pattern.size());
    t->m_conditionEnd = static_cast<int>(operands.size());
    t->m_constantEnd = static_cast<int>(operands.size() + c.constants.size());
    t->m_generation = zeb::StructureGeneration();
    t->m_group = Copy(block, group, c.groups);
    t->m_item = Copy(block, item, c.items);
    t->m_row = Copy(block, row, c.rows);
    t->m_condition = Copy(block, condition, c.conditions);
    t->m_choice = Copy(block, choice, c.choices);
    t->m_call = Copy(block, call, c.calls);
    t->m_calls = static_cast<int>(c.calls.size());
    t->m_ins = Copy(block, ins, c.ins);
    t->m_terms = Copy(block, terms, c.terms);
    t->m_operand = Copy(block, operand, operands);
    t->m_cell = reinterpret_cast<const double**>(block + cell);
    for (size_t k = 0; k < operands.size(); ++k) t->m_cell[k] = operands[k]->RealCell();
    t->m_constant = Copy(block, constant, c.constants);
    t->m_value = reinterpret_cast<double*>(block + value);
    t->m_adjoint = reinterpret_cast<double*>(block + adjoint);
    t->m_names = Copy(block, names, std::vector<char>(c.names.begin(), c.names.end()));
    for (size_t k = 0; k < c.constants.size(); ++k)
        t->m_value[t->m_conditionEnd + k] = c.constants[k].value;
    // The call sites belong to the tape from here on.
    for (auto& s : declaration.statements) s.site = nullptr;
    return t;
}

void Tape::Destroy(Tape* tape) {
    if (!tape) return;
    for (int k = 0; k < tape->m_calls; ++k) delete tape->m_call[k].site;
    MyFree(tape);
}

void Tape::Declare(RK_ModelType& model, int base, int& n) const {
    for (int k = 0; k < m_groups; ++k) {
        const GroupCode& g = m_group[k];
        const int group = base + k + 1;
        // A group without rows is still the level's: declaring it keeps its number reserved.
        if (g.itemBegin == g.itemEnd) model.SetGroupLimits(group);
        for (int i = g.itemBegin; i < g.itemEnd; ++i) {
            const ItemCode& item = m_item[i];
            if (item.kind == ItemCode::Rows) {
                for (int row = item.index; row < item.index + item.count; ++row) {
                    model.SetGroupLimits(group);
                    ++n;
                    for (int l = m_row[row].leafBegin; l < m_row[row].leafEnd; ++l)
                        model.AddNonZero(*m_operand[l]);
                }
            } else if (item.kind == ItemCode::Choice) {
                const int start = n;
                DeclareChoice(model, group, item.index, n, start, false);
                n = start + 1;
            } else {
                model.m_nNonZeros += m_call[item.index].site->Size(model, group, n);
            }
        }
    }
}

void Tape::DeclareChoice(RK_ModelType& model, int group, int choice, int& n, int start,
                         bool branch) const {
    const ChoiceCode& c = m_choice[choice];
    if (c.test) {
        DeclareChoice(model, group, c.then, n, start, true);
        DeclareChoice(model, group, c.otherwise, n, start, true);
    } else {
        const RowCode& r = m_row[c.index];
        n = start;
        model.SetGroupLimits(group);
        n = start + 1;
        for (int l = r.leafBegin; l < r.leafEnd; ++l) model.AddNonZero(*m_operand[l]);
    }
    if (branch) model.AddConditional();
}

void Tape::Submit(RK_ModelType& model, int base, int& count, int*& rows, int*& cols) {
    for (int k = 0; k < m_groups; ++k) {
        const GroupCode& g = m_group[k];
        const int group = base + k + 1;
        for (int i = g.itemBegin; i < g.itemEnd; ++i) {
            const ItemCode& item = m_item[i];
            if (item.kind == ItemCode::Rows) {
                for (int row = item.index; row < item.index + item.count; ++row) {
                    const RowCode& r = m_row[row];
                    model.AddEquation(Name(r.name), count, group);
                    if (r.zero) model.AddOp(EOp_Residual, count - 1);
                    SubmitExpression(model, r.root, count - 1, rows, cols);
                }
            } else if (item.kind == ItemCode::Choice) {
                const int row = count;
                SubmitChoice(model, group, item.index, count, row, 1, false, rows, cols);
                count = row + 1;
            } else {
                CallCode& call = m_call[item.index];
                const int before = count;
                call.site->Create(model, group, call.id, rows, cols, count, Name(call.name),
                                  call.flag);
                call.rows = count - before;
            }
        }
    }
}

void Tape::SubmitChoice(RK_ModelType& model, int group, int choice, int& count, int row, int depth,
                        bool branch, int*& rows, int*& cols) const {
    const ChoiceCode& c = m_choice[choice];
    if (c.test) {
        SubmitChoice(model, group, c.then, count, row, depth + 1, true, rows, cols);
        const ConditionCode& cc = m_condition[c.index];
        model.AddCondExpress(row, Name(cc.name), depth);
        SubmitExpression(model, cc.root, row, rows, cols);
        model.EndCondExpress(row);
        SubmitChoice(model, group, c.otherwise, count, row, depth + 1, true, rows, cols);
    } else {
        const RowCode& r = m_row[c.index];
        count = row;
        model.AddEquation(Name(r.name), count, group);
        if (r.zero) model.AddOp(EOp_Residual, row);
        SubmitExpression(model, r.root, row, rows, cols);
    }
    if (branch) model.AddConditional();
}

void Tape::SubmitExpression(RK_ModelType& model, int slot, int row, int*& rows, int*& cols) const {
    if (slot < m_conditionEnd) {
        model.AddTerm(*m_operand[slot], rows, cols, row);
        return;
    }
    if (slot < m_constantEnd) {
        const ConstantCode& k = m_constant[slot - m_conditionEnd];
        if (k.integer)
            model.AddTerm(static_cast<int>(k.value), row);
        else
            model.AddTerm(k.value, row);
        return;
    }
    const Instruction& in = m_ins[slot - m_constantEnd];
    model.AddOp(static_cast<EOp>(in.op), row);
    if (IsSetOperator(in.op)) {
        for (int k = 0; k < in.b; ++k) SubmitExpression(model, m_terms[in.a + k], row, rows, cols);
        model.AddOp(EOp_End, row);
        return;
    }
    SubmitExpression(model, in.a, row, rows, cols);
    if (!IsUnary(in.op)) SubmitExpression(model, in.b, row, rows, cols);
}

void Tape::Load(const GroupCode& g) {
    double* __restrict v = m_value;
    const double* const* __restrict cell = m_cell;
    for (int l = g.entryBegin; l < g.entryEnd; ++l) v[l] = *cell[l];
    for (int l = m_entries + g.conditionBegin; l < m_entries + g.conditionEnd; ++l) v[l] = *cell[l];
}

int Tape::Stride(const ItemCode& item, int slot) const {
    if (slot < m_entries) return item.stride.pattern;
    if (slot < m_conditionEnd) return 0;
    if (slot < m_constantEnd) return item.stride.constant;
    return item.stride.result;
}

// The batch step of operator i: its operands and result for row 0, and their strides.
BatchStep Tape::Step(const ItemCode& item, int i) const {
    const Instruction& in = m_ins[i];
    const bool set = IsSetOperator(in.op);
    return {in.a,
            in.b,
            set ? item.stride.terms : Stride(item, in.a),
            set || in.b < 0 ? 0 : Stride(item, in.b),
            m_constantEnd + i,
            item.stride.result,
            item.kind == ItemCode::Rows ? item.count : 1};
}

// Each operator once for all rows of the item, the rows' operands found by their strides.
void Tape::Forward(const ItemCode& item) {
    if (item.kind == ItemCode::Rows && item.count > 1) {
        for (int i = item.insBegin; i < item.insEnd; ++i)
            EvaluateBatch(m_ins[i].op, Step(item, i), m_value, m_terms);
        return;
    }
    double* result = m_value + m_constantEnd;
    for (int i = item.insBegin; i < item.insEnd; ++i)
        result[i] = Evaluate(m_ins[i], m_value, m_terms);
}

// The reverse pass of a batch: every row's root gets 1, then each operator, last first, hands
// its operands their factors in every row.
void Tape::Backward(const ItemCode& item) {
    const int root = m_row[item.index].root;
    const int sr = Stride(item, root);
    for (int r = 0; r < item.count; ++r) m_adjoint[root + r * sr] = 1.0;
    for (int i = item.insEnd - 1; i >= item.insBegin; --i)
        DifferentiateBatch(m_ins[i].op, Step(item, i), m_value, m_adjoint, m_terms);
}

void Tape::Sweep(const RowCode& row) {
    double* d = m_adjoint;
    d[row.root] = 1.0;
    const double* result = m_value + m_constantEnd;
    const double* g = d + m_constantEnd;
    for (int i = row.insEnd - 1; i >= row.insBegin; --i)
        Differentiate(m_ins[i], m_value, result[i], g[i], d, m_terms);
}

// A call's rows are the procedure object's to write. A call without rows has no object; one with
// rows and none is a failure, since its rows would otherwise stay unwritten.
int Tape::Delegate(const CallCode& call, RK_ProcedureType* procedure,
                   int (RK_ProcedureType::*member)(double*, int&), double* out, int& offset) {
    if (!procedure) return call.rows > 0 ? kEngineMissingProcedure : 0;
    return (procedure->*member)(out, offset);
}

int Tape::Residuals(RK_ModelType& model, int group, double* residuals, int& offset) {
    const GroupCode& g = m_group[group - 1];
    Load(g);
    for (int i = g.itemBegin; i < g.itemEnd; ++i) {
        const ItemCode& item = m_item[i];
        if (item.kind == ItemCode::Rows) {
            Forward(item);
            const int root = m_row[item.index].root;
            const int sr = Stride(item, root);
            for (int r = 0; r < item.count; ++r) residuals[offset++] = m_value[root + r * sr];
        } else if (item.kind == ItemCode::Choice) {
            Forward(item);
            int c = item.index;
            while (m_choice[c].test)
                c = m_value[m_condition[m_choice[c].index].root] != 0.0 ? m_choice[c].then
                                                                        : m_choice[c].otherwise;
            residuals[offset++] = m_value[m_row[m_choice[c].index].root];
        } else {
            const CallCode& call = m_call[item.index];
            RK_ProcedureType* p = model.ProcedureEquation(offset + 1, call.id);
            if (int r = Delegate(call, p, &RK_ProcedureType::Residuals, residuals, offset); r < 0)
                return r;
        }
    }
    return 0;
}

int Tape::Jacobian(RK_ModelType& model, int group, double* values, int& offset) {
    const GroupCode& g = m_group[group - 1];
    Load(g);
    for (int i = g.itemBegin; i < g.itemEnd; ++i) {
        const ItemCode& item = m_item[i];
        if (item.kind == ItemCode::Rows) {
            Forward(item);
            Backward(item);
            const int n = item.count * item.stride.pattern;
            std::memcpy(values + offset, m_adjoint + m_row[item.index].leafBegin,
                        n * sizeof(double));
            offset += n;
        } else if (item.kind == ItemCode::Choice) {
            Forward(item);
            JacobianChoice(model, item.index, true, false, values, offset);
        } else {
            RK_ProcedureType* p = model.ProcedureEquation(0, 0);
            if (int r =
                    Delegate(m_call[item.index], p, &RK_ProcedureType::Jacobian, values, offset);
                r < 0)
                return r;
        }
    }
    return 0;
}

// Only the branch in force writes its values; every branch end tells the host where the offset
// stands, so that the host keeps the other branches' entries in their places.
void Tape::JacobianChoice(RK_ModelType& model, int choice, bool active, bool branch, double* values,
                          int& offset) {
    const ChoiceCode& c = m_choice[choice];
    if (c.test) {
        const bool holds = m_value[m_condition[c.index].root] != 0.0;
        JacobianChoice(model, c.then, active && holds, true, values, offset);
        JacobianChoice(model, c.otherwise, active && !holds, true, values, offset);
    } else if (active) {
        const RowCode& r = m_row[c.index];
        Sweep(r);
        const int n = r.leafEnd - r.leafBegin;
        std::memcpy(values + offset, m_adjoint + r.leafBegin, n * sizeof(double));
        offset += n;
    }
    if (branch) model.SetConditionalNZCount(values, offset);
}

} // namespace tolvane::engine
