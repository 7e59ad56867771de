#include "frame/engine/tape.h"

#include "frame/engine/rules.h"
#include "frame/engine/status.h"
#include "frame/printer.h"
#include "zebexp/allocator.h"
#include "zebexp/arrays.h"
#include "zebexp/delays.h"
#include "zebexp/messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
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

// An operand slot: a variable, parameter or derivative, or the value of a loop's element.
struct Operand {
    RK_VarParam* operand;
    double element;
    const RK_Containable* anchor;
};

struct Compiler {
    explicit Compiler(Builder& declaration) : b(declaration) {}

    Builder& b;
    std::vector<Instruction> ins;
    std::vector<std::int32_t> terms;
    std::vector<Operand> pattern, condition;
    std::vector<ConstantCode> constants;
    std::vector<RowCode> rows;
    std::vector<ConditionCode> conditions;
    std::vector<ChoiceCode> choices;
    std::vector<BlockCode> blocks;
    std::vector<ItemCode> items;
    std::vector<GroupCode> groups;
    std::vector<CallCode> calls;
    std::vector<NotePoint> notes;
    std::vector<std::int32_t> spans;
    std::string names;

    int Name(const std::string& name) {
        const int at = static_cast<int>(names.size());
        names += name;
        names += '\0';
        return at;
    }

    bool IsText(int node) const { return b.nodes[node].kind == NodeRecord::Kind::Text; }
    bool HasRule(int op) const {
        return std::any_of(b.rules.begin(), b.rules.end(),
                           [&](const auto& r) { return r.first == op; });
    }

    int Emit(int node, bool inCondition) {
        const NodeRecord& n = b.nodes[node];
        switch (n.kind) {
        case NodeRecord::Kind::Operand:
        case NodeRecord::Kind::Element: {
            const Operand o{n.operand, n.value, n.anchor};
            if (inCondition) {
                condition.push_back(o);
                return Provisional(kCondition, condition.size() - 1);
            }
            pattern.push_back(o);
            return Provisional(kPattern, pattern.size() - 1);
        }
        case NodeRecord::Kind::Text:
            if (!inCondition) b.Fail("the text \"" + b.texts[n.a] + "\" outside a condition");
            constants.push_back({0.0, 2, Name(b.texts[n.a])});
            return Provisional(kConstant, constants.size() - 1);
        case NodeRecord::Kind::Real:
        case NodeRecord::Kind::Integer:
            constants.push_back({n.value, n.kind == NodeRecord::Kind::Integer, 0});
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
            const bool text = !IsUnary(n.op) && (IsText(n.a) || IsText(n.b));
            if (text && !inCondition)
                b.Fail("the text \"" + b.texts[b.nodes[IsText(n.a) ? n.a : n.b].a] +
                       "\" outside a condition");
            else if (text && n.op != EOp_Eq && n.op != EOp_Ne)
                b.Fail("a text compared by operator " + std::to_string(n.op) +
                       " (only equal and not equal take one)");
            if (text) in.op = n.op == EOp_Eq ? kTextEq : kTextNe;
            // Toward x before the base, toward y before the exponent: the order of the entries.
            const bool power = n.op == EOp_Pow && !inCondition;
            const size_t towardX = notes.size();
            if (power) notes.push_back({-1, 0});
            in.a = Emit(n.a, inCondition);
            const size_t towardY = notes.size();
            if (power) notes.push_back({-1, 1});
            if (!IsUnary(n.op)) in.b = Emit(n.b, inCondition);
            if (power) notes[towardX].ins = notes[towardY].ins = static_cast<int>(ins.size());
        }
        ins.push_back(in);
        return Provisional(kResult, ins.size() - 1);
    }

    struct Shape {
        int constBegin, constEnd, termBegin, termEnd, spanBegin;
    };
    std::vector<Shape> shapes; // per row, until the slots are placed

    int Row(const ChoiceRecord& c) {
        Shape shape{static_cast<int>(constants.size()), 0, static_cast<int>(terms.size()), 0, 0};
        RowCode r{};
        r.insBegin = static_cast<int>(ins.size());
        r.leafBegin = static_cast<int>(pattern.size());
        r.noteBegin = static_cast<int>(notes.size());
        r.root = Emit(c.root, false);
        r.insEnd = static_cast<int>(ins.size());
        r.leafEnd = static_cast<int>(pattern.size());
        r.noteEnd = static_cast<int>(notes.size());
        r.name = Name(c.name);
        r.zero = c.zero;
        r.solo = r.noteEnd > r.noteBegin;
        // A rule of the type's own, or a delay, which reads the host's history of its signal:
        // the interpreter runs the row, alone.
        bool own = false;
        for (int i = r.insBegin; i < r.insEnd; ++i)
            own = own || HasRule(ins[i].op) || ins[i].op == EOp_Delay;
        r.solo = r.solo || own;
        shape.spanBegin = static_cast<int>(spans.size());
        r.kernel = own ? nullptr : MatchKernel(c.root, c.kernel, shape.spanBegin);
        rows.push_back(r);
        shape.constEnd = static_cast<int>(constants.size());
        shape.termEnd = static_cast<int>(terms.size());
        shapes.push_back(shape);
        return static_cast<int>(rows.size()) - 1;
    }

    // The row's kernels when its expression has the shape they were compiled for, with its
    // spans recorded; else null (and no spans).
    const engine::Kernel* MatchKernel(int root, const engine::Kernel* kernel, size_t spanBegin) {
        if (!kernel) return nullptr;
        std::string want;
        kernel->shape(want);
        size_t at = 0;
        if (Match(root, want, at) && at == want.size()) return kernel;
        spans.resize(spanBegin);
        return nullptr;
    }

    // Past the subtree of the shape `want` that starts at `at`.
    static void SkipShape(const std::string& want, size_t& at) {
        const char code = want[at++];
        if (code == 'L' || code == 'C') return;
        if (code == 'S') {
            ++at;
            SkipShape(want, at);
            return;
        }
        SkipShape(want, at);
        if (!IsUnary(code)) SkipShape(want, at);
    }

    struct Extent {
        int leaves = 0, constants = 0;
    };

    // Whether the expression at `node` has the shape at `at` in `want` (moving past it),
    // appending the spans of its operators over sets.
    bool Match(int node, const std::string& want, size_t& at, Extent* extent = nullptr) {
        Extent local;
        Extent& e = extent ? *extent : local;
        if (at >= want.size()) return false;
        const NodeRecord& n = b.nodes[node];
        const char code = want[at++];
        switch (n.kind) {
        case NodeRecord::Kind::Operand:
        case NodeRecord::Kind::Element:
            ++e.leaves;
            return code == 'L';
        case NodeRecord::Kind::Real:
        case NodeRecord::Kind::Integer:
            ++e.constants;
            return code == 'C';
        case NodeRecord::Kind::Text:
            return false;
        case NodeRecord::Kind::Op:
            break;
        }
        if (!IsSetOperator(n.op)) {
            if (code != static_cast<char>(n.op)) return false;
            return Match(n.a, want, at, &e) && (IsUnary(n.op) || Match(n.b, want, at, &e));
        }
        if (code != 'S' || at >= want.size() || want[at++] != static_cast<char>(n.op)) return false;
        if (n.op != EOp_Sum && n.b > kKernelTerms) return false;
        const size_t header = spans.size();
        spans.insert(spans.end(), kSpanSize, 0);
        Extent terms;
        const size_t start = at;
        size_t end = start;
        if (n.b == 0) SkipShape(want, end);
        for (int k = 0; k < n.b; ++k) {
            at = start;
            if (!Match(b.terms[n.a + k], want, at, &terms) || (k > 0 && at != end)) return false;
            end = at;
        }
        at = end;
        spans[header] = n.b;
        spans[header + 1] = terms.leaves;
        spans[header + 2] = terms.constants;
        spans[header + 3] = static_cast<std::int32_t>(spans.size() - header) - kSpanSize;
        e.leaves += terms.leaves;
        e.constants += terms.constants;
        return true;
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
            sa.termEnd - sa.termBegin != sb.termEnd - sb.termBegin || a.zero != b.zero || a.solo ||
            b.solo || Local(a.root, p) != Local(b.root, q))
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
        if (const engine::Kernel* kernel = rows[row].kernel) {
            if (static_cast<int>(items.size()) > groupItems) {
                ItemCode& last = items.back();
                if (last.kind == ItemCode::Kernels && last.index + last.count == row &&
                    rows[last.index].kernel == kernel) {
                    ++last.count;
                    return;
                }
            }
            items.push_back({ItemCode::Kernels, row, 1, 0, 0, {}});
            return;
        }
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

    int Condition(int node, const std::string& name, const engine::Kernel* kernel) {
        ConditionCode cc{};
        cc.insBegin = static_cast<int>(ins.size());
        cc.operandBegin = static_cast<int>(condition.size());
        cc.constantBegin = static_cast<int>(constants.size());
        cc.root = Emit(node, true);
        cc.operandEnd = static_cast<int>(condition.size());
        cc.insEnd = static_cast<int>(ins.size());
        cc.name = Name(name);
        cc.spanBegin = static_cast<int>(spans.size());
        cc.kernel = MatchKernel(node, kernel, cc.spanBegin);
        // A comparison of two operands (the operators from equal to not equal).
        if (cc.insEnd - cc.insBegin == 1) {
            const Instruction& in = ins.back();
            if (in.op >= EOp_Eq && in.op <= EOp_Ne && in.a >> kKindShift == kCondition &&
                in.b >> kKindShift == kCondition)
                cc.compare = in.op;
        }
        conditions.push_back(cc);
        return static_cast<int>(conditions.size()) - 1;
    }

    // Operators and operands in the order of submission: the then-branch, the condition, the
    // other branch. A pick is its chosen branch.
    int Choice(int index) {
        const ChoiceRecord& c = b.choices[index];
        if (c.kind == ChoiceRecord::Kind::Pick) return Choice(c.holds ? c.then : c.otherwise);
        ChoiceCode code{0, -1, -1, -1};
        if (c.kind == ChoiceRecord::Kind::Leaf) {
            code.index = Row(c);
        } else {
            code.test = 1;
            code.then = Choice(c.then);
            code.index = Condition(c.root, c.name, c.kernel);
            code.otherwise = Choice(c.otherwise);
        }
        choices.push_back(code);
        return static_cast<int>(choices.size()) - 1;
    }

    int Block(const ItemRecord& item) {
        BlockCode code{};
        for (int branch = 0; branch < 2; ++branch) {
            code.rowBegin[branch] = static_cast<int>(rows.size());
            for (int leaf : item.rows[branch]) Row(b.choices[leaf]);
            code.rowEnd[branch] = static_cast<int>(rows.size());
            if (branch == 0) code.condition = Condition(item.condition, item.name, item.kernel);
        }
        blocks.push_back(code);
        return static_cast<int>(blocks.size()) - 1;
    }

    void Compile() {
        size_t s = 0;
        for (int k = 1; k <= b.groups; ++k) {
            GroupCode g{};
            g.itemBegin = static_cast<int>(items.size());
            for (; s < b.items.size() && b.items[s].group == k; ++s) {
                ItemRecord& item = b.items[s];
                const int first = static_cast<int>(conditions.size());
                switch (item.kind) {
                case ItemRecord::Kind::Call:
                    calls.push_back({item.site, item.id, item.flag, Name(item.name), 0});
                    items.push_back(
                        {ItemCode::Call, static_cast<int>(calls.size()) - 1, 0, 0, 0, {}});
                    break;
                case ItemRecord::Kind::Row:
                    AddRow(Row(b.choices[item.choice]), g.itemBegin);
                    break;
                case ItemRecord::Kind::Choice: {
                    const int choice = Choice(item.choice);
                    items.push_back({ItemCode::Choice,
                                     choice,
                                     1,
                                     0,
                                     0,
                                     {},
                                     first,
                                     static_cast<int>(conditions.size())});
                    break;
                }
                case ItemRecord::Kind::Block: {
                    const int block = Block(item);
                    items.push_back({ItemCode::Block,
                                     block,
                                     1,
                                     0,
                                     0,
                                     {},
                                     first,
                                     static_cast<int>(conditions.size())});
                    break;
                }
                }
            }
            g.itemEnd = static_cast<int>(items.size());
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
        for (auto& c : conditions) {
            place(c.root);
            c.operandBegin += base[kCondition];
            c.operandEnd += base[kCondition];
        }
    }

    // The array elements the operands lie in, outer arrays first.
    std::vector<ArrayWatch> Watches() const {
        std::vector<ArrayWatch> watches;
        std::set<std::pair<const void*, const void*>> seen;
        // The operands share their owners (the members of one sub-model, its own owners above
        // it): each owner's type is tested once.
        std::unordered_map<const RK_Containable*, const RK_BASE*> arrays;
        const auto arrayOf = [&arrays](const RK_Containable* owner) {
            const auto [at, fresh] = arrays.try_emplace(owner, nullptr);
            if (fresh) at->second = dynamic_cast<const RK_BASE*>(owner);
            return at->second;
        };
        auto watch = [&](const RK_Containable* object) {
            std::vector<ArrayWatch> chain;
            for (; object && object->Owner(); object = object->Owner())
                if (const RK_BASE* array = arrayOf(object->Owner()))
                    chain.push_back({array, object, array->ElementCount()});
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                if (seen.insert({it->array, it->element}).second) watches.push_back(*it);
        };
        for (const auto* list : {&pattern, &condition})
            for (const Operand& o : *list)
                if (o.anchor) watch(o.anchor);
        return watches;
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

// The shared code is compared byte for byte, so its records must have no padding.
static_assert(std::has_unique_object_representations_v<GroupCode> &&
              std::has_unique_object_representations_v<ItemCode> &&
              std::has_unique_object_representations_v<RowCode> &&
              std::has_unique_object_representations_v<ConditionCode> &&
              std::has_unique_object_representations_v<ChoiceCode> &&
              std::has_unique_object_representations_v<BlockCode> &&
              std::has_unique_object_representations_v<Instruction> &&
              std::has_unique_object_representations_v<NotePoint> &&
              std::has_unique_object_representations_v<RuleCode>);
// Constants compare by their bits: equal bits are equal code.
static_assert(sizeof(ConstantCode) == sizeof(double) + 2 * sizeof(std::int32_t));

std::mutex& CodeMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// Every shared code block in use, by the hash of its bytes.
std::unordered_multimap<size_t, SharedCode*>& Codes() {
    static auto* codes = new std::unordered_multimap<size_t, SharedCode*>;
    return *codes;
}

} // namespace

// The header of a shared code block; the bytes after it are the code.
struct SharedCode {
    size_t size; // the whole block's
    size_t hash;
    long refs;

    const char* Bytes() const { return reinterpret_cast<const char*>(this) + sizeof(SharedCode); }
    size_t Length() const { return size - sizeof(SharedCode); }

    // `fresh`, or the block in use with the same bytes, which then takes `fresh`'s place.
    static SharedCode* Share(SharedCode* fresh) {
        fresh->hash = std::hash<std::string_view>{}({fresh->Bytes(), fresh->Length()});
        fresh->refs = 1;
        std::lock_guard lock(CodeMutex());
        auto [first, last] = Codes().equal_range(fresh->hash);
        for (auto it = first; it != last; ++it)
            if (SharedCode* code = it->second;
                code->size == fresh->size &&
                !std::memcmp(code->Bytes(), fresh->Bytes(), fresh->Length())) {
                ++code->refs;
                MyFree(fresh);
                return code;
            }
        Codes().emplace(fresh->hash, fresh);
        return fresh;
    }

    static void Release(SharedCode* code) {
        std::lock_guard lock(CodeMutex());
        if (--code->refs > 0) return;
        auto [first, last] = Codes().equal_range(code->hash);
        for (auto it = first; it != last; ++it)
            if (it->second == code) {
                Codes().erase(it);
                break;
            }
        MyFree(code);
    }
};

namespace {

// The counts that fix the shared code's layout; they lead its bytes, so that equal bytes mean
// equal layouts.
struct CodeCounts {
    std::int32_t groups, items, rows, conditions, choices, blocks, ins, terms, constants, spans,
        notes, rules, names, entries, conditionEnd, constantEnd;
};

// Where each array lies in the shared block, from its counts.
struct CodeLayout {
    Layout l;
    size_t self = l.Reserve<SharedCode>(1), counts = l.Reserve<CodeCounts>(1);
    size_t group, item, row, condition, choice, block, ins, terms, constant, value, span, notePoint,
        rule, names;
    explicit CodeLayout(const CodeCounts& n)
        : group(l.Reserve<GroupCode>(n.groups)), item(l.Reserve<ItemCode>(n.items)),
          row(l.Reserve<RowCode>(n.rows)), condition(l.Reserve<ConditionCode>(n.conditions)),
          choice(l.Reserve<ChoiceCode>(n.choices)), block(l.Reserve<BlockCode>(n.blocks)),
          ins(l.Reserve<Instruction>(n.ins)), terms(l.Reserve<std::int32_t>(n.terms)),
          constant(l.Reserve<ConstantCode>(n.constants)), value(l.Reserve<double>(n.constants)),
          span(l.Reserve<std::int32_t>(n.spans)), notePoint(l.Reserve<NotePoint>(n.notes)),
          rule(l.Reserve<RuleCode>(n.rules)), names(l.Reserve<char>(n.names)) {}
};

CodeCounts CountsOf(const Compiler& c, const std::vector<RuleCode>& rules, int conditionEnd) {
    const auto count = [](size_t n) { return static_cast<std::int32_t>(n); };
    return {count(c.groups.size()),
            count(c.items.size()),
            count(c.rows.size()),
            count(c.conditions.size()),
            count(c.choices.size()),
            count(c.blocks.size()),
            count(c.ins.size()),
            count(c.terms.size()),
            count(c.constants.size()),
            count(c.spans.size()),
            count(c.notes.size()),
            count(rules.size()),
            count(c.names.size()),
            count(c.pattern.size()),
            conditionEnd,
            conditionEnd + count(c.constants.size())};
}

// The code of a compiled declaration in a zeroed block of its own, so that padding between its
// arrays compares equal too; null when the host allocator has no memory.
SharedCode* WriteCode(const Compiler& c, const std::vector<RuleCode>& rules, const CodeCounts& n) {
    const CodeLayout at(n);
    char* memory = static_cast<char*>(zeb::AllocateBlock(at.l.size, 1));
    if (!memory) return nullptr;
    std::memset(memory, 0, at.l.size);
    SharedCode* code = new (memory + at.self) SharedCode{at.l.size, 0, 0};
    std::memcpy(memory + at.counts, &n, sizeof n);
    Copy(memory, at.group, c.groups);
    Copy(memory, at.item, c.items);
    Copy(memory, at.row, c.rows);
    Copy(memory, at.condition, c.conditions);
    Copy(memory, at.choice, c.choices);
    Copy(memory, at.block, c.blocks);
    Copy(memory, at.ins, c.ins);
    Copy(memory, at.terms, c.terms);
    Copy(memory, at.constant, c.constants);
    std::vector<double> values;
    for (const ConstantCode& k : c.constants) values.push_back(k.value);
    Copy(memory, at.value, values);
    Copy(memory, at.span, c.spans);
    Copy(memory, at.notePoint, c.notes);
    Copy(memory, at.rule, rules);
    Copy(memory, at.names, std::vector<char>(c.names.begin(), c.names.end()));
    return code;
}

} // namespace

Tape* Tape::Compile(Builder& declaration) {
    Compiler c(declaration);
    c.Compile();
    c.Place();
    std::vector<Operand> operands = c.pattern;
    operands.insert(operands.end(), c.condition.begin(), c.condition.end());
    std::vector<RuleCode> rules;
    for (const auto& [op, rule] : declaration.rules) rules.push_back({op, rule});
    const CodeCounts counts = CountsOf(c, rules, static_cast<int>(operands.size()));
    // Where a row's constants and spans lie from a record at `self` in the shared code.
    const CodeLayout at(counts);
    const auto place = [&](auto& record, size_t self, int row) {
        const auto from = [self](size_t to) {
            return static_cast<std::int32_t>(static_cast<std::int64_t>(to) -
                                             static_cast<std::int64_t>(self));
        };
        record.constantAt = from(at.value + c.shapes[row].constBegin * sizeof(double));
        record.spanAt = from(at.span + c.shapes[row].spanBegin * sizeof(std::int32_t));
    };
    for (size_t r = 0; r < c.rows.size(); ++r)
        place(c.rows[r], at.row + r * sizeof(RowCode), static_cast<int>(r));
    for (size_t i = 0; i < c.items.size(); ++i)
        if (ItemCode& item = c.items[i]; item.kind == ItemCode::Kernels) {
            const RowCode& first = c.rows[item.index];
            item.kernel = first.kernel;
            item.residuals = first.kernel->residuals;
            item.leafBegin = first.leafBegin;
            place(item, at.item + i * sizeof(ItemCode), item.index);
            item.entries = c.rows[item.index + item.count - 1].leafEnd - first.leafBegin;
        } else if (item.kind == ItemCode::Choice) {
            const ChoiceCode& test = c.choices[item.index];
            const ChoiceCode &then = c.choices[test.then], &otherwise = c.choices[test.otherwise];
            if (test.test && !then.test && !otherwise.test &&
                item.conditionEnd - item.conditionBegin == 1 &&
                (c.conditions[test.index].kernel || c.conditions[test.index].compare) &&
                c.rows[then.index].kernel && c.rows[otherwise.index].kernel) {
                item.kind = ItemCode::Switch;
                item.branch[0] = then.index;
                item.branch[1] = otherwise.index;
            }
        }
    // Each item's chain: itself and the chained items that follow it, in each kind of evaluation.
    for (size_t i = c.items.size(); i-- > 0;)
        for (int free = 0; free < 2; ++free) {
            ItemCode& item = c.items[i];
            const bool chained =
                item.kind == ItemCode::Kernels || (free && item.kind == ItemCode::Switch);
            const int next = i + 1 < c.items.size() ? c.items[i + 1].chain[free] : 0;
            item.chain[free] = chained ? 1 + next : 0;
        }
    const size_t slots = c.pattern.size() + c.condition.size() + c.constants.size() + c.ins.size();
    const std::vector<ArrayWatch> watches = c.Watches();

    SharedCode* fresh = WriteCode(c, rules, counts);
    if (!fresh) return nullptr;
    SharedCode* code = SharedCode::Share(fresh);

    // The level's own block, in the order an evaluation reads it.
    Layout l;
    const size_t self = l.Reserve<Tape>(1);
    const size_t cell = l.Reserve<const double*>(operands.size());
    const size_t call = l.Reserve<CallCode>(c.calls.size());
    const size_t value = l.Reserve<double>(slots);
    const size_t operand = l.Reserve<RK_VarParam*>(operands.size());
    const size_t element = l.Reserve<double>(operands.size());
    const size_t adjoint = l.Reserve<double>(slots);
    const size_t note = l.Reserve<unsigned char>(c.ins.size());
    const size_t watch = l.Reserve<ArrayWatch>(watches.size());

    char* memory = static_cast<char*>(zeb::AllocateBlock(l.size, 1));
    if (!memory) {
        SharedCode::Release(code);
        return nullptr;
    }
    Tape* t = new (memory + self) Tape;
    const char* shared = reinterpret_cast<const char*>(code);
    t->m_groups = static_cast<int>(c.groups.size());
    t->m_entries = static_cast<int>(c.pattern.size());
    t->m_conditionEnd = static_cast<int>(operands.size());
    t->m_constantEnd = static_cast<int>(operands.size() + c.constants.size());
    t->m_generation = zeb::StructureGeneration();
    t->m_stale = false;
    t->m_code = code;
    t->m_group = reinterpret_cast<const GroupCode*>(shared + at.group);
    t->m_item = reinterpret_cast<const ItemCode*>(shared + at.item);
    t->m_row = reinterpret_cast<const RowCode*>(shared + at.row);
    t->m_condition = reinterpret_cast<const ConditionCode*>(shared + at.condition);
    t->m_choice = reinterpret_cast<const ChoiceCode*>(shared + at.choice);
    t->m_block = reinterpret_cast<const BlockCode*>(shared + at.block);
    t->m_ins = reinterpret_cast<const Instruction*>(shared + at.ins);
    t->m_terms = reinterpret_cast<const std::int32_t*>(shared + at.terms);
    t->m_constant = reinterpret_cast<const ConstantCode*>(shared + at.constant);
    t->m_span = reinterpret_cast<const std::int32_t*>(shared + at.span);
    t->m_notePoint = reinterpret_cast<const NotePoint*>(shared + at.notePoint);
    t->m_rule = reinterpret_cast<const RuleCode*>(shared + at.rule);
    t->m_rules = static_cast<int>(rules.size());
    t->m_names = shared + at.names;
    t->m_call = Copy(memory, call, c.calls);
    t->m_calls = static_cast<int>(c.calls.size());
    t->m_operand = reinterpret_cast<RK_VarParam**>(memory + operand);
    t->m_cell = reinterpret_cast<const double**>(memory + cell);
    t->m_elementValue = reinterpret_cast<double*>(memory + element);
    for (size_t k = 0; k < operands.size(); ++k) {
        t->m_operand[k] = operands[k].operand;
        t->m_elementValue[k] = operands[k].element;
        t->m_cell[k] =
            operands[k].operand ? operands[k].operand->RealCell() : &t->m_elementValue[k];
    }
    t->m_value = reinterpret_cast<double*>(memory + value);
    t->m_constants = reinterpret_cast<const double*>(shared + at.value);
    t->m_adjoint = reinterpret_cast<double*>(memory + adjoint);
    t->m_note = reinterpret_cast<unsigned char*>(memory + note);
    std::memset(t->m_note, 0, c.ins.size());
    t->m_delays = std::any_of(c.ins.begin(), c.ins.end(),
                              [](const Instruction& in) { return in.op == EOp_Delay; });
    t->m_watch = Copy(memory, watch, watches);
    t->m_watches = static_cast<int>(watches.size());
    t->m_nonFinite = -1;
    t->m_nonFiniteRow = 0;
    for (size_t k = 0; k < c.constants.size(); ++k)
        t->m_value[t->m_conditionEnd + k] = c.constants[k].value;
    // A condition's outcome in force is its root's value: none chosen yet is false.
    for (const ConditionCode& cc : c.conditions) t->m_value[cc.root] = 0.0;
    // The call sites belong to the tape from here on.
    for (auto& s : declaration.items) s.site = nullptr;
    return t;
}

long Tape::SharedCodes() {
    std::lock_guard lock(CodeMutex());
    return static_cast<long>(Codes().size());
}

void Tape::Destroy(Tape* tape) {
    if (!tape) return;
    for (int k = 0; k < tape->m_calls; ++k) delete tape->m_call[k].site;
    SharedCode::Release(tape->m_code);
    MyFree(tape);
}

// Checked only after the host's structure changed somewhere: each watched element must still
// be in its array, and each watched array keep its size.
bool Tape::Current() {
    if (m_stale) return false;
    const long now = zeb::StructureGeneration();
    if (now == m_generation) return true;
    for (int k = 0; k < m_watches && !m_stale; ++k) {
        const ArrayWatch& w = m_watch[k];
        const int count = w.array->ElementCount();
        bool found = false;
        for (int e = 0; e < count && !found; ++e)
            found = static_cast<const RK_Containable*>(w.array->ElementAt(e)) == w.element;
        m_stale = count != w.count || !found;
    }
    m_generation = now;
    return !m_stale;
}

void Tape::DeclareOperand(RK_ModelType& model, int slot) const {
    if (m_operand[slot]) {
        model.AddNonZero(*m_operand[slot]);
        return;
    }
    const TXValue one = TXValue::IntegerSet({static_cast<int>(m_elementValue[slot])});
    RK_IntegerSetIter element(one);
    element.Next();
    model.AddNonZero(element);
}

void Tape::DeclareRow(RK_ModelType& model, int group, const RowCode& row, int& n) const {
    model.SetGroupLimits(group);
    ++n;
    for (int l = row.leafBegin; l < row.leafEnd; ++l) DeclareOperand(model, l);
}

void Tape::Declare(RK_ModelType& model, int base, int& n) const {
    for (int k = 0; k < m_groups; ++k) {
        const GroupCode& g = m_group[k];
        const int group = base + k + 1;
        // A group without rows is still the level's: declaring it keeps its number reserved.
        if (g.itemBegin == g.itemEnd) model.SetGroupLimits(group);
        for (int i = g.itemBegin; i < g.itemEnd; ++i) {
            const ItemCode& item = m_item[i];
            switch (item.kind) {
            case ItemCode::Rows:
            case ItemCode::Kernels:
                for (int row = item.index; row < item.index + item.count; ++row)
                    DeclareRow(model, group, m_row[row], n);
                break;
            case ItemCode::Choice:
            case ItemCode::Switch: {
                const int start = n;
                DeclareChoice(model, group, item.index, n, start, false);
                n = start + 1;
                break;
            }
            case ItemCode::Block:
                DeclareBlock(model, group, m_block[item.index], n);
                break;
            case ItemCode::Call:
                model.m_nNonZeros += m_call[item.index].site->Size(model, group, n);
                break;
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
        n = start;
        DeclareRow(model, group, m_row[c.index], n);
    }
    if (branch) model.AddConditional();
}

// Both branches are declared on the same rows; the block counts its rows once.
void Tape::DeclareBlock(RK_ModelType& model, int group, const BlockCode& block, int& n) const {
    if (block.rowBegin[0] == block.rowEnd[0]) {
        model.SetGroupLimits(group);
        return;
    }
    const int start = n;
    for (int branch = 0; branch < 2; ++branch) {
        n = start;
        for (int row = block.rowBegin[branch]; row < block.rowEnd[branch]; ++row)
            DeclareRow(model, group, m_row[row], n);
        model.AddConditional();
    }
}

void Tape::SubmitRow(RK_ModelType& model, int group, const RowCode& r, int& count, int*& rows,
                     int*& cols) const {
    model.AddEquation(Name(r.name), count, group);
    if (r.zero) model.AddOp(EOp_Residual, count - 1);
    SubmitExpression(model, r.root, count - 1, rows, cols);
}

void Tape::Submit(RK_ModelType& model, int base, int& count, int*& rows, int*& cols) {
    for (int k = 0; k < m_groups; ++k) {
        const GroupCode& g = m_group[k];
        const int group = base + k + 1;
        for (int i = g.itemBegin; i < g.itemEnd; ++i) {
            const ItemCode& item = m_item[i];
            switch (item.kind) {
            case ItemCode::Rows:
            case ItemCode::Kernels:
                for (int row = item.index; row < item.index + item.count; ++row)
                    SubmitRow(model, group, m_row[row], count, rows, cols);
                break;
            case ItemCode::Choice:
            case ItemCode::Switch: {
                const int row = count;
                SubmitChoice(model, group, item.index, count, row, 1, false, rows, cols);
                count = row + 1;
                break;
            }
            case ItemCode::Block:
                SubmitBlock(model, group, m_block[item.index], count, rows, cols);
                break;
            case ItemCode::Call: {
                CallCode& call = m_call[item.index];
                const int before = count;
                call.site->Create(model, group, call.id, rows, cols, count, Name(call.name),
                                  call.flag);
                call.rows = count - before;
                break;
            }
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
        count = row;
        SubmitRow(model, group, m_row[c.index], count, rows, cols);
    }
    if (branch) model.AddConditional();
}

// The first branch's rows, the condition opened on the block's first row and written on the
// first branch's last row, then the second branch on the same rows.
void Tape::SubmitBlock(RK_ModelType& model, int group, const BlockCode& block, int& count,
                       int*& rows, int*& cols) const {
    if (block.rowBegin[0] == block.rowEnd[0]) return;
    const int saved = count;
    for (int row = block.rowBegin[0]; row < block.rowEnd[0]; ++row)
        SubmitRow(model, group, m_row[row], count, rows, cols);
    model.AddConditional();
    const ConditionCode& cc = m_condition[block.condition];
    model.AddCondExpress(saved, Name(cc.name), 1);
    SubmitExpression(model, cc.root, count - 1, rows, cols);
    model.EndCondExpress(count - 1);
    count = saved;
    for (int row = block.rowBegin[1]; row < block.rowEnd[1]; ++row)
        SubmitRow(model, group, m_row[row], count, rows, cols);
    model.AddConditional();
}

void Tape::SubmitExpression(RK_ModelType& model, int slot, int row, int*& rows, int*& cols) const {
    if (slot < m_conditionEnd) {
        if (m_operand[slot]) {
            model.AddTerm(*m_operand[slot], rows, cols, row);
            return;
        }
        const TXValue one = TXValue::IntegerSet({static_cast<int>(m_elementValue[slot])});
        RK_IntegerSetIter element(one);
        element.Next();
        model.AddTerm(element, rows, cols, row);
        return;
    }
    if (slot < m_constantEnd) {
        const ConstantCode& k = m_constant[slot - m_conditionEnd];
        if (k.kind == 2)
            model.AddTerm(Name(k.text), row);
        else if (k.kind == 1)
            model.AddTerm(static_cast<int>(k.value), row);
        else
            model.AddTerm(k.value, row);
        return;
    }
    const Instruction& in = m_ins[slot - m_constantEnd];
    model.AddOp(static_cast<EOp>(SubmittedCode(in.op)), row);
    if (IsSetOperator(in.op)) {
        for (int k = 0; k < in.b; ++k) SubmitExpression(model, m_terms[in.a + k], row, rows, cols);
        model.AddOp(EOp_End, row);
        return;
    }
    SubmitExpression(model, in.a, row, rows, cols);
    if (!IsUnary(in.op)) SubmitExpression(model, in.b, row, rows, cols);
}

void Tape::LoadLeaves(int begin, int end) {
    double* __restrict v = m_value;
    const double* const* __restrict cell = m_cell;
    for (int l = begin; l < end; ++l) v[l] = *cell[l];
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
            item.count};
}

// The text a condition's operand stands for: a text constant, or a string parameter's value.
const char* Tape::TextOf(int slot) const {
    if (slot >= m_conditionEnd && slot < m_constantEnd) {
        const ConstantCode& k = m_constant[slot - m_conditionEnd];
        if (k.kind == 2) return Name(k.text);
    }
    if (slot < m_conditionEnd && m_operand[slot]) return m_operand[slot]->String();
    return "";
}

// Each operator once for all rows of the item, the rows' operands found by their strides.
void Tape::Forward(const ItemCode& item) {
    LoadLeaves(m_row[item.index].leafBegin, m_row[item.index + item.count - 1].leafEnd);
    if (item.count > 1) {
        for (int i = item.insBegin; i < item.insEnd; ++i)
            EvaluateBatch(m_ins[i].op, Step(item, i), m_value, m_terms);
        return;
    }
    Run(item.insBegin, item.insEnd);
}

void Tape::Run(int insBegin, int insEnd) {
    double* result = m_value + m_constantEnd;
    // In a dynamic run a delayed variable is read from the host's history of its cell; asked
    // once per run of operators, and only of a level that has a delay.
    const bool delays = m_delays && zeb::DelaysActive();
    for (int i = insBegin; i < insEnd; ++i) {
        const Instruction& in = m_ins[i];
        if (IsTextComparison(in.op)) {
            const bool same = ZebCompareCI(TextOf(in.a), TextOf(in.b)) == 0;
            result[i] = (in.op == kTextEq) == same;
            continue;
        }
        if (delays && in.op == EOp_Delay && in.a < m_conditionEnd) {
            result[i] = zeb::DelayedValue(m_cell[in.a], m_value[in.a], m_value[in.b]);
            continue;
        }
        result[i] = Evaluate(in, m_value, m_terms);
    }
}

void Tape::Interpret(const RowCode& row) {
    LoadLeaves(row.leafBegin, row.leafEnd);
    Run(row.insBegin, row.insEnd);
}

// The outcome in force is the root's value, which only a free evaluation changes: in a steady
// solve, every evaluation, this is all it costs.
void Tape::Conditions(const ItemCode& item, zeb::ConditionHold hold) {
    if (hold != zeb::ConditionHold::Free) return KeptConditions(item, hold);
    for (int c = item.conditionBegin; c < item.conditionEnd; ++c) Condition(m_condition[c]);
}

void Tape::Condition(const ConditionCode& cc) {
    if (cc.compare) {
        Compare(cc, m_cell);
        return;
    }
    if (cc.kernel) {
        KernelResiduals(cc.kernel, At(cc), 1, &m_value[cc.root]);
        return;
    }
    // The interpreter reads the condition's operands from their slots.
    LoadLeaves(cc.operandBegin, cc.operandEnd);
    Run(cc.insBegin, cc.insEnd);
}

// The operands are the condition's first two, in order; the value is the operator's rule's.
void Tape::Compare(const ConditionCode& cc, const double* const* cells) {
    const double* const* const operands = cells + cc.operandBegin;
    const double a = *operands[0], b = *operands[1];
    double& outcome = m_value[cc.root];
    switch (cc.compare) {
#define TOLVANE_COMPARE(OP)                                                                        \
    case OP:                                                                                       \
        outcome = Rule<OP>::Value(a, b);                                                           \
        break;
        TOLVANE_COMPARE(EOp_Eq)
        TOLVANE_COMPARE(EOp_Gt)
        TOLVANE_COMPARE(EOp_Lt)
        TOLVANE_COMPARE(EOp_Ge)
        TOLVANE_COMPARE(EOp_Le)
        TOLVANE_COMPARE(EOp_Ne)
#undef TOLVANE_COMPARE
    }
}

// Held: the kept outcomes stand. Probe: they stand too, each condition whose outcome would now
// differ counted.
void Tape::KeptConditions(const ItemCode& item, zeb::ConditionHold hold) {
    if (hold == zeb::ConditionHold::Held) return;
    for (int c = item.conditionBegin; c < item.conditionEnd; ++c) {
        const ConditionCode& cc = m_condition[c];
        const double kept = m_value[cc.root];
        Condition(cc);
        if ((m_value[cc.root] != 0.0) != (kept != 0.0)) zeb::NoteConditionChange();
        m_value[cc.root] = kept;
    }
}

// A conditional row's residual, written at `out` and tested.
void Tape::RowResidual(const RowCode& row, double* out) {
    if (row.kernel) {
        KernelResiduals(row.kernel, At(row, m_cell), 1, out);
    } else {
        Interpret(row);
        *out = m_value[row.root];
    }
    CheckFinite(&row, out, 1, false);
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

// One row's reverse pass, with the type's own rules; then the power messages it met, in the
// order of the row's entries.
void Tape::Sweep(const RowCode& row) {
    double* d = m_adjoint;
    d[row.root] = 1.0;
    const double* result = m_value + m_constantEnd;
    const double* g = d + m_constantEnd;
    // As in Run, the host is asked whether delays act only by a level that has one.
    const bool delays = m_delays && zeb::DelaysActive();
    for (int i = row.insEnd - 1; i >= row.insBegin; --i) {
        const Instruction& in = m_ins[i];
        // A delayed value read from the history moves with the signal's current value only as
        // far as the value interpolates toward it.
        if (delays && in.op == EOp_Delay && in.a < m_conditionEnd) {
            double toSignal = 0.0, toDelay = 0.0;
            zeb::DelayedDerivatives(m_cell[in.a], m_value[in.a], m_value[in.b], toSignal, toDelay);
            d[in.a] = toSignal * g[i];
            d[in.b] = toDelay * g[i];
            continue;
        }
        const RuleCode* own = nullptr;
        for (int r = 0; r < m_rules && !own; ++r)
            if (m_rule[r].op == in.op) own = &m_rule[r];
        if (!own) {
            Differentiate(in, m_value, result[i], g[i], d, m_terms, m_note[i]);
            continue;
        }
        double da = 0.0, db = 0.0;
        own->rule(m_value[in.a], in.b >= 0 ? m_value[in.b] : 0.0, result[i], g[i], da, db);
        d[in.a] = da;
        if (!IsUnary(in.op)) d[in.b] = db;
    }
    for (int p = row.noteBegin; p < row.noteEnd; ++p) {
        const NotePoint& point = m_notePoint[p];
        const unsigned char which = point.towardY ? kPowerNegativeBase : kPowerZeroBase;
        if (m_note[point.ins] & which) PrintPowerNote(which);
    }
    for (int p = row.noteBegin; p < row.noteEnd; ++p) m_note[m_notePoint[p].ins] = 0;
}

// The derivative values of a row whose values the interpreter has computed; answers how many.
int Tape::SweepRow(const RowCode& row, double* out) {
    Sweep(row);
    const int n = row.leafEnd - row.leafBegin;
    if (n > 0) std::memcpy(out, m_adjoint + row.leafBegin, n * sizeof(double));
    return n;
}

// One row's derivative values, tested (by its kernel, or here); answers how many.
int Tape::WriteRow(const RowCode& row, double* out) {
    const int n = row.leafEnd - row.leafBegin;
    if (!row.kernel || KernelJacobian(row.kernel, At(row, m_cell), 1, out) != 1) {
        Interpret(row);
        SweepRow(row, out);
        CheckFinite(&row, out, n, true);
    }
    return n;
}

// The rest of a run of kernel rows after the kernel's first call stopped short, `written` rows
// in: the row it stopped at is evaluated again by the interpreter, which prints its power
// messages in the order of the row's entries, and tested value by value.
void Tape::JacobianKernels(const ItemCode& item, int written, double* out) {
    for (int r = item.index, end = item.index + item.count; r < end;) {
        const RowCode& row = m_row[r];
        if (r > item.index) written = KernelJacobian(item.kernel, At(row, m_cell), end - r, out);
        if (written > 0) {
            out += m_row[r + written - 1].leafEnd - row.leafBegin;
            r += written;
        }
        if (r < end) {
            const RowCode& stopped = m_row[r++];
            Interpret(stopped);
            const int n = SweepRow(stopped, out);
            CheckFinite(&stopped, out, n, true);
            out += n;
        }
    }
}

// A switch's condition, its outcome kept in its root, where a hold keeps it; whether it holds.
// The evaluations take the row in force by a branch on the answer rather than by an index
// computed from it: the branch is predicted, and the row's kernel need not wait for the
// condition's.
bool Tape::SwitchHolds(const ItemCode& run, const double* const* cells) {
    const ConditionCode& cc = m_condition[run.conditionBegin];
    if (cc.compare)
        Compare(cc, cells);
    else
        KernelResiduals(cc.kernel, At(cc), 1, &m_value[cc.root]);
    return m_value[cc.root] != 0.0;
}

// The chained items from `run` to `last`: runs of kernel rows, and switches. A kernel may write
// anywhere, for all the compiler knows, so that whatever is held across its call is held in a
// register or read again: the loop holds few values, and a run reads where its constants lie from
// its own record. Their residuals are written from `out` on, which moves past them; answers the
// last item run.
const ItemCode* Tape::ResidualRuns(const ItemCode* run, const ItemCode* last, double*& out) {
    const double* const* const cells = m_cell;
    double* o = out;
    for (;; ++run) {
        if (run->kind == ItemCode::Kernels) {
            const KernelRows at = At(*run, cells);
            run->residuals(at.cells, at.constants, at.spans, run->count, o);
        } else if (SwitchHolds(*run, cells)) {
            const RowCode& then = m_row[run->branch[0]];
            KernelResiduals(then.kernel, At(then, cells), 1, o);
        } else {
            const RowCode& otherwise = m_row[run->branch[1]];
            KernelResiduals(otherwise.kernel, At(otherwise, cells), 1, o);
        }
        o += run->count;
        if (run == last) break;
    }
    out = o;
    return run;
}

// The same items' derivative values, written at `values` from `offset` on, which moves past
// them. Only a switch's branch in force writes; each of its branch ends tells the host.
const ItemCode* Tape::JacobianRuns(RK_ModelType& model, const ItemCode* run, const ItemCode* last,
                                   double* values, int& offset) {
    const double* const* const cells = m_cell;
    int o = offset;
    for (;; ++run) {
        if (run->kind == ItemCode::Kernels) {
            if (const int w = KernelJacobian(run->kernel, At(*run, cells), run->count, values + o);
                w < run->count)
                JacobianKernels(*run, w, values + o);
            o += run->entries;
        } else if (SwitchHolds(*run, cells)) {
            o += WriteRow(m_row[run->branch[0]], values + o);
            o = BranchEnd(model, values, o);
            o = BranchEnd(model, values, o);
        } else {
            o = BranchEnd(model, values, o);
            o += WriteRow(m_row[run->branch[1]], values + o);
            o = BranchEnd(model, values, o);
        }
        if (run == last) break;
    }
    offset = o;
    return run;
}

// Marks the first row of the chained items `first` to `last` whose residual at `v` is not
// finite: a run of kernel rows, or a switch's row in force.
void Tape::MarkRuns(const ItemCode* first, const ItemCode* last, const double* v) {
    for (const ItemCode* run = first; run <= last; ++run) {
        if (!Finite(v, run->count)) {
            const bool kernels = run->kind == ItemCode::Kernels;
            const int row = kernels ? run->index : run->branch[Holds(run->conditionBegin) ? 0 : 1];
            MarkNonFinite(&m_row[row], v, false);
            return;
        }
        v += run->count;
    }
}

// Looked for only once a check found a value that is not finite; the first one found is kept.
void Tape::MarkNonFinite(const RowCode* row, const double* v, bool entries) {
    if (m_nonFinite >= 0) return;
    int k = 0;
    while (std::isfinite(v[k])) ++k;
    int bad = static_cast<int>(row - m_row);
    if (!entries)
        bad += k;
    else
        while (m_row[bad].leafEnd <= row->leafBegin + k) ++bad;
    m_nonFinite = m_row[bad].name;
    // The rows of one statement share its name: count the bad row's place among them.
    m_nonFiniteRow = 1;
    while (bad - m_nonFiniteRow >= 0 &&
           std::strcmp(Name(m_row[bad - m_nonFiniteRow].name), Name(m_nonFinite)) == 0)
        ++m_nonFiniteRow;
}

void Tape::CheckCall(const CallCode& call, const double* v, int n) {
    for (int k = 0; k < n && m_nonFinite < 0; ++k)
        if (!std::isfinite(v[k])) {
            m_nonFinite = call.name;
            m_nonFiniteRow = 0;
        }
}

// A value that is not finite is no value the host can use: it gets a failed evaluation, and the
// message names the equation (or the procedure call) instead of a NaN or an infinity reported as
// success.
int Tape::NonFinite(RK_ModelType& model, const char* what) {
    const std::string id = model.RK_DefaultDESCRIPTION();
    const std::string type = id.substr(0, id.find('\t'));
    const zeb::MessageLabel label(Name(m_nonFinite));
    if (m_nonFiniteRow > 0)
        TxPrint(-1, "%s: a %s of equation \"%s\" (its row %d) is not finite", type.c_str(), what,
                Name(m_nonFinite), &m_nonFiniteRow);
    else
        TxPrint(-1, "%s: a %s of the procedure call \"%s\" is not finite", type.c_str(), what,
                Name(m_nonFinite));
    m_nonFinite = -1;
    return kEngineNonFinite;
}

// The evaluation keeps its offset in a local of its own, which no call it makes can reach, and
// hands it to the host only where the host moves it.
int Tape::Residuals(RK_ModelType& model, int first, int last, double* residuals, int& offset) {
    int o = offset;
    const zeb::ConditionHold hold = zeb::CurrentConditionHold();
    const bool free = hold == zeb::ConditionHold::Free;
    const int end = m_group[last - 1].itemEnd;
    for (int i = m_group[first - 1].itemBegin; i < end; ++i) {
        const ItemCode& item = m_item[i];
        if (const int chain = item.chain[free]) {
            // Consecutive runs of kernel rows and switches, the most common items, in a loop of
            // their own, cut where the groups asked for end; the values they write are screened
            // together, in one pass, and each run tested only where the screen fails.
            double* const from = residuals + o;
            double* to = from;
            const ItemCode* const lastRun =
                ResidualRuns(&item, &item + std::min(chain, end - i) - 1, to);
            o += static_cast<int>(to - from);
            if (!SumFinite(from, static_cast<int>(to - from))) MarkRuns(&item, lastRun, from);
            i = static_cast<int>(lastRun - m_item);
            continue;
        }
        switch (item.kind) {
        case ItemCode::Rows: {
            Forward(item);
            const int root = m_row[item.index].root;
            const int sr = Stride(item, root);
            for (int r = 0; r < item.count; ++r) residuals[o + r] = m_value[root + r * sr];
            CheckFinite(&m_row[item.index], residuals + o, item.count, false);
            o += item.count;
            break;
        }
        case ItemCode::Kernels: // run above
            break;
        case ItemCode::Choice:
        case ItemCode::Switch: {
            Conditions(item, hold);
            int c = item.index;
            while (m_choice[c].test)
                c = Holds(m_choice[c].index) ? m_choice[c].then : m_choice[c].otherwise;
            RowResidual(m_row[m_choice[c].index], residuals + o++);
            break;
        }
        case ItemCode::Block: {
            Conditions(item, hold);
            const BlockCode& b = m_block[item.index];
            const int branch = Holds(b.condition) ? 0 : 1;
            for (int row = b.rowBegin[branch]; row < b.rowEnd[branch]; ++row)
                RowResidual(m_row[row], residuals + o++);
            break;
        }
        case ItemCode::Call: {
            offset = o;
            // An evaluation that has failed calls no further procedure.
            if (m_nonFinite >= 0) return NonFinite(model, "residual");
            // A call the host answers no procedure for is passed over, the offset unmoved.
            const CallCode& call = m_call[item.index];
            const int start = offset;
            if (RK_ProcedureType* p = model.ProcedureEquation(offset + 1, call.id))
                if (int r = p->Residuals(residuals, offset); r < 0) return r;
            CheckCall(call, residuals + start, offset - start);
            o = offset;
            break;
        }
        }
    }
    offset = o;
    return m_nonFinite < 0 ? 0 : NonFinite(model, "residual");
}

int Tape::Jacobian(RK_ModelType& model, int first, int last, double* values, int& offset) {
    int o = offset;
    const zeb::ConditionHold hold = zeb::CurrentConditionHold();
    const bool free = hold == zeb::ConditionHold::Free;
    const int end = m_group[last - 1].itemEnd;
    for (int i = m_group[first - 1].itemBegin; i < end; ++i) {
        const ItemCode& item = m_item[i];
        // Runs of kernel rows and switches, the most common items, in a loop of their own rather
        // than through the switch's jump, with what every item reads in locals; the kernels test
        // what they write.
        if (const int chain = item.chain[free]) {
            const ItemCode* const lastRun =
                JacobianRuns(model, &item, &item + std::min(chain, end - i) - 1, values, o);
            i = static_cast<int>(lastRun - m_item);
            continue;
        }
        switch (item.kind) {
        case ItemCode::Rows:
            Forward(item);
            if (item.count == 1) {
                const int n = SweepRow(m_row[item.index], values + o);
                CheckFinite(&m_row[item.index], values + o, n, true);
                o += n;
                break;
            }
            Backward(item);
            if (const int n = item.count * item.stride.pattern; n > 0) {
                std::memcpy(values + o, m_adjoint + m_row[item.index].leafBegin,
                            n * sizeof(double));
                CheckFinite(&m_row[item.index], values + o, n, true);
                o += n;
            }
            break;
        case ItemCode::Kernels: // run above
            break;
        case ItemCode::Choice:
        case ItemCode::Switch: {
            Conditions(item, hold);
            const ChoiceCode& c = m_choice[item.index];
            if (!c.test) {
                o += WriteRow(m_row[c.index], values + o);
                break;
            }
            const ChoiceCode &then = m_choice[c.then], &otherwise = m_choice[c.otherwise];
            if (then.test || otherwise.test) {
                o = JacobianChoice(model, item.index, true, values, o);
                break;
            }
            // One condition between two rows, the common case, without the general walk.
            const bool holds = Holds(c.index);
            if (holds) o += WriteRow(m_row[then.index], values + o);
            o = BranchEnd(model, values, o);
            if (!holds) o += WriteRow(m_row[otherwise.index], values + o);
            o = BranchEnd(model, values, o);
            break;
        }
        case ItemCode::Block: {
            Conditions(item, hold);
            const BlockCode& b = m_block[item.index];
            if (b.rowBegin[0] == b.rowEnd[0]) break;
            // As in a conditional row, only the branch in force writes; the host passes over
            // the other branch's entries.
            const int active = Holds(b.condition) ? 0 : 1;
            for (int branch = 0; branch < 2; ++branch) {
                if (branch == active)
                    for (int row = b.rowBegin[branch]; row < b.rowEnd[branch]; ++row)
                        o += WriteRow(m_row[row], values + o);
                o = BranchEnd(model, values, o);
            }
            break;
        }
        case ItemCode::Call: {
            offset = o;
            if (m_nonFinite >= 0) return NonFinite(model, "derivative");
            const int start = offset;
            if (RK_ProcedureType* p = model.ProcedureEquation(0, 0))
                if (int r = p->Jacobian(values, offset); r < 0) return r;
            CheckCall(m_call[item.index], values + start, offset - start);
            o = offset;
            break;
        }
        }
    }
    offset = o;
    return m_nonFinite < 0 ? 0 : NonFinite(model, "derivative");
}

// Tells the host where a branch ends; answers the offset it moves to.
int Tape::BranchEnd(RK_ModelType& model, double* values, int offset) {
    model.SetConditionalNZCount(values, offset);
    return offset;
}

// Only the branch in force writes its values; every branch end tells the host where the offset
// stands, so that the host keeps the other branches' entries in their places. `choice` is a
// test; its leaves are written here, its tests in turn.
int Tape::JacobianChoice(RK_ModelType& model, int choice, bool active, double* values, int offset) {
    const ChoiceCode& c = m_choice[choice];
    const bool holds = Holds(c.index);
    for (const auto& [next, taken] :
         {std::pair{c.then, active && holds}, std::pair{c.otherwise, active && !holds}}) {
        if (const ChoiceCode& n = m_choice[next]; n.test)
            offset = JacobianChoice(model, next, taken, values, offset);
        else if (taken)
            offset += WriteRow(m_row[n.index], values + offset);
        offset = BranchEnd(model, values, offset);
    }
    return offset;
}

} // namespace tolvane::engine
