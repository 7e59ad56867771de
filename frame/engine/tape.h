#pragma once
// The compiled equations of one class level: a flat tape. Its code (groups, items, rows,
// conditions, operators, constants, names) is held once for every level that compiled to the same
// bytes, so that a flowsheet of many objects of one type and configuration reads one copy of it;
// each level's own block, in the host allocator, holds what is its own: the operand cells, the
// call sites, the values and the derivative scratch. Operand values, constants and intermediate
// results share one slot space:
//
//   [ pattern operands | condition operands | constants | operator results ]
//
// Pattern operands are numbered in the order of the level's pattern entries, so the operands of
// a row, and of a group, are contiguous, and the derivative values of a row are one contiguous
// copy. Operators are stored per row in postfix order. A residual is a forward pass, the
// derivative values of a row one reverse pass over its operators; plain rows of one shape run
// together as a batch, each operator once for all of them. A row whose statement has native
// kernels (kernel.h) runs them instead, reading its operands from their cells and its constants
// from the shared code; consecutive rows of one kernel run as one call.
//
// An operand is a variable, parameter or derivative (`m_operand`), or the current element of an
// integer loop (no operand; its cell holds the element's value). Text constants are constants
// whose text is in the name block; a comparison with a text is an operator of its own.
#include "frame/engine/builder.h"
#include "frame/engine/kernel.h"
#include "zebexp/condition_hold.h"

#include <bit>
#include <cstdint>
#include <cstring>

class RK_BASE;

namespace tolvane::engine {

// What lies `at` bytes from a record of the shared code: the shared code holds a row's or a run's
// constants and spans as it holds the record, so that an evaluation finds them from the record
// alone, without the level's header.
template <class T, class Code> const T* Beside(const Code& record, std::int32_t at) {
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(&record) + at);
}

struct Instruction {
    std::int32_t op;
    std::int32_t a; // operand slot; for an operator over a set, the first of its terms
    std::int32_t b; // operand slot; for an operator over a set, the number of terms
};

struct RowCode {
    std::int32_t insBegin, insEnd;   // its operators
    std::int32_t leafBegin, leafEnd; // its pattern operands
    std::int32_t root;
    std::int32_t name;
    std::int32_t zero;               // submitted under code 1
    std::int32_t noteBegin, noteEnd; // its power operators' message points, in prefix order
    std::int32_t solo;               // never batched (messages, or a rule of the type's own)
    // Where its kernels read its constants and its operators over sets, in bytes from this
    // record (see Beside).
    std::int32_t constantAt, spanAt;
    const Kernel* kernel; // null where the interpreter evaluates it
};

// Consecutive plain rows of one shape (the rows of an equation over a set, mostly) run as one
// batch: each operator once for all rows, so that the dispatch on its code is paid once per
// batch. Row k's slots are row 0's plus k times the row's count of slots of the same kind.
struct Strides {
    std::int32_t pattern, constant, result, terms;
};

struct ConditionCode {
    std::int32_t insBegin, insEnd;
    std::int32_t root;
    std::int32_t name;
    // Where its kernels read it: the slot of its first operand, its constants and spans.
    std::int32_t operandBegin, constantBegin, spanBegin;
    std::int32_t operandEnd; // the end of its operands' slots
    // A comparison of its two operands, which the evaluations make without a kernel call: the
    // comparison's operator, or 0.
    std::int32_t compare;
    std::int32_t spare;   // keeps the record free of padding: shared code compares by bytes
    const Kernel* kernel; // null where the interpreter evaluates it
};

// A conditional row's branches and conditions, in source order: a test names its condition and
// its two branches, a leaf names a row.
struct ChoiceCode {
    std::int32_t test;
    std::int32_t index; // a row, or a condition
    std::int32_t then, otherwise;
};

// A conditional block: a condition and the rows of each branch, the same number in both.
struct BlockCode {
    std::int32_t condition;
    std::int32_t rowBegin[2], rowEnd[2];
};

struct ItemCode {
    // Rows: interpreted rows; Kernels: rows of one kernel; Switch: a conditional row of one
    // condition with kernels between two rows, which a free evaluation runs without the walk
    // of a choice.
    enum Kind : std::int32_t { Rows, Kernels, Choice, Switch, Block, Call };
    Kind kind;
    std::int32_t index;            // first row, choice, block or call
    std::int32_t count;            // rows of a batch
    std::int32_t insBegin, insEnd; // the operators of a batch's first row
    Strides stride;
    std::int32_t conditionBegin = 0, conditionEnd = 0; // the conditions of a choice or block
    // A run of kernel rows: where its kernels read it (its first row's; constants and spans in
    // bytes from this record, see Beside), its pattern entries.
    std::int32_t leafBegin = 0, constantAt = 0, spanAt = 0, entries = 0;
    std::int32_t branch[2] = {0, 0}; // a switch's rows: the then-branch's, the other's
    // The items from this one on that the evaluations run in their loop of chained items (runs
    // of kernel rows, and switches where a free evaluation chooses), itself the first: in an
    // evaluation that keeps the conditions' outcomes [0] and in a free one [1]; 0 where it is not
    // one. Fixed when the code is compiled, so that the loop counts instead of testing each next
    // item.
    std::int32_t chain[2] = {0, 0};
    std::int32_t spare = 0; // keeps the record free of padding: shared code compares by bytes
    const Kernel* kernel = nullptr; // the kernels of a run of rows
    // Its kernel's residuals, which the loop of chained items calls straight from the record.
    decltype(Kernel::residuals) residuals = nullptr;
};

struct GroupCode {
    std::int32_t itemBegin, itemEnd;
};

struct CallCode {
    CallSite* site;
    std::int32_t id, flag, name;
    std::int32_t rows; // rows the call created in the last pattern
};

struct ConstantCode {
    double value;
    std::int32_t kind; // 0 real, 1 integer, 2 text (at `text` in the name block)
    std::int32_t text;
};

// Where a power operator's derivative may print its messages: before its base (toward x) or
// before its exponent (toward y).
struct NotePoint {
    std::int32_t ins;
    std::int32_t towardY;
};

// An array element the level's operands lie in, with the array's element count at set-up.
// Outer arrays come first, so an element is looked for only in an array known to exist.
struct ArrayWatch {
    const RK_BASE* array;
    const RK_Containable* element;
    std::int32_t count;
};

struct RuleCode {
    std::int64_t op; // as wide as the rule, so that the record has no padding
    DerivativeRule rule;
};

class Tape {
public:
    // Null when the host allocator has no memory. The call sites pass to the tape.
    static Tape* Compile(Builder& declaration);
    static void Destroy(Tape* tape);
    // The distinct blocks of code in use: one per shape, however many levels share it.
    static long SharedCodes();

    int Groups() const { return m_groups; }
    int Entries() const { return m_entries; }
    // False once an array element the level refers to is gone, or an array it uses changed
    // size, since the structure was built. Changes elsewhere never make it stale.
    bool Current();

    // SetUpEquations of the level's groups, from group base `base`; `n` is the running row count.
    void Declare(RK_ModelType& model, int base, int& n) const;
    // JacPattern of the level's groups; `count` is the running row count.
    void Submit(RK_ModelType& model, int base, int& count, int*& rows, int*& cols);
    // Groups `first` to `last` (counted from 1) into the host's arrays at `offset`; negative on
    // failure.
    int Residuals(RK_ModelType& model, int first, int last, double* residuals, int& offset);
    int Jacobian(RK_ModelType& model, int first, int last, double* values, int& offset);

private:
    void LoadLeaves(int begin, int end);
    void Run(int insBegin, int insEnd);
    void Interpret(const RowCode& row);
    // These run once per conditional row, inlined into the evaluations: a call each cost
    // measurably. A hold or a probe (dynamic runs) takes KeptConditions, out of that path.
    [[gnu::always_inline]] inline void Conditions(const ItemCode& item, zeb::ConditionHold hold);
    [[gnu::always_inline]] inline void Condition(const ConditionCode& condition);
    [[gnu::always_inline]] inline void Compare(const ConditionCode& condition,
                                               const double* const* cells);
    [[gnu::noinline]] void KeptConditions(const ItemCode& item, zeb::ConditionHold hold);
    [[gnu::always_inline]] inline void RowResidual(const RowCode& row, double* out);
    int Stride(const ItemCode& item, int slot) const;
    struct BatchStep Step(const ItemCode& item, int i) const;
    void Forward(const ItemCode& item);
    void Backward(const ItemCode& item);
    void Sweep(const RowCode& row);
    int SweepRow(const RowCode& row, double* out);
    [[gnu::always_inline]] inline int WriteRow(const RowCode& row, double* out);
    void JacobianKernels(const ItemCode& item, int written, double* out);
    [[gnu::always_inline]] inline bool SwitchHolds(const ItemCode& run, const double* const* cells);
    const ItemCode* ResidualRuns(const ItemCode* run, const ItemCode* last, double*& out);
    const ItemCode* JacobianRuns(RK_ModelType& model, const ItemCode* run, const ItemCode* last,
                                 double* values, int& offset);
    void MarkRuns(const ItemCode* first, const ItemCode* last, const double* v);
    static int BranchEnd(RK_ModelType& model, double* values, int offset);
    // Marks the first row, from `row` on, whose values among the `n` at `v` are not all finite
    // (one residual per row, or each row's derivative values); the evaluation then fails
    // naming that row.
    void CheckFinite(const RowCode* row, const double* v, int n, bool entries) {
        if (!Finite(v, n)) MarkNonFinite(row, v, entries);
    }
    // x * 0 is zero (of either sign) for every finite x and NaN otherwise, so the bits of the
    // products, or-ed together, test a run of values without a branch per value; two values at
    // a time, in vector registers.
    static bool Finite(const double* v, int n) {
        using Pair = double __attribute__((vector_size(16)));
        using Bits = std::uint64_t __attribute__((vector_size(16)));
        Bits pairs = {0, 0};
        int k = 0;
        for (; k + 2 <= n; k += 2) {
            Pair x;
            std::memcpy(&x, v + k, sizeof x);
            pairs |= reinterpret_cast<Bits>(x * 0.0);
        }
        std::uint64_t any = pairs[0] | pairs[1];
        if (k < n) any |= std::bit_cast<std::uint64_t>(v[k] * 0.0);
        return (any << 1) == 0;
    }
    // A quicker screen of a long run of values, which a value that is not finite never passes:
    // such a value makes their sum not finite, as does a sum of finite values beyond the range of
    // reals, which Finite then tells apart. Eight at a time, in four vector registers: at four the
    // loop's own steps cost nearly as much as its additions.
    static bool SumFinite(const double* v, int n) {
        using Pair = double __attribute__((vector_size(16)));
        Pair a = {0, 0}, b = {0, 0}, c = {0, 0}, d = {0, 0};
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            Pair w, x, y, z;
            std::memcpy(&w, v + k, sizeof w);
            std::memcpy(&x, v + k + 2, sizeof x);
            std::memcpy(&y, v + k + 4, sizeof y);
            std::memcpy(&z, v + k + 6, sizeof z);
            a += w;
            b += x;
            c += y;
            d += z;
        }
        a += b + c + d;
        double sum = a[0] + a[1];
        for (; k < n; ++k) sum += v[k];
        return sum - sum == 0.0;
    }
    void MarkNonFinite(const RowCode* row, const double* v, bool entries);
    void CheckCall(const CallCode& call, const double* v, int n);
    int NonFinite(RK_ModelType& model, const char* what);
    // The outcome in force: the one the last evaluation that chose kept (see ConditionHold).
    bool Holds(int condition) const { return m_value[m_condition[condition].root] != 0.0; }
    const char* TextOf(int slot) const;
    void DeclareRow(RK_ModelType& model, int group, const RowCode& row, int& n) const;
    void DeclareOperand(RK_ModelType& model, int slot) const;
    void DeclareChoice(RK_ModelType& model, int group, int choice, int& n, int start,
                       bool branch) const;
    void DeclareBlock(RK_ModelType& model, int group, const BlockCode& block, int& n) const;
    void SubmitRow(RK_ModelType& model, int group, const RowCode& row, int& count, int*& rows,
                   int*& cols) const;
    void SubmitChoice(RK_ModelType& model, int group, int choice, int& count, int row, int depth,
                      bool branch, int*& rows, int*& cols) const;
    void SubmitBlock(RK_ModelType& model, int group, const BlockCode& block, int& count, int*& rows,
                     int*& cols) const;
    void SubmitExpression(RK_ModelType& model, int slot, int row, int*& rows, int*& cols) const;
    int JacobianChoice(RK_ModelType& model, int choice, bool active, double* values, int offset);
    const char* Name(int index) const { return m_names + index; }
    // Where a kernel reads a row or a condition of this level.
    // A row, or a run of rows, reading the operand cells at `cells`.
    template <class Code> static KernelRows At(const Code& rows, const double* const* cells) {
        return {cells + rows.leafBegin, Beside<double>(rows, rows.constantAt),
                Beside<std::int32_t>(rows, rows.spanAt)};
    }
    KernelRows At(const ConditionCode& c) const {
        return {m_cell + c.operandBegin, m_constants + c.constantBegin, m_span + c.spanBegin};
    }
    static void KernelResiduals(const Kernel* k, const KernelRows& at, int rows, double* out) {
        k->residuals(at.cells, at.constants, at.spans, rows, out);
    }
    static int KernelJacobian(const Kernel* k, const KernelRows& at, int rows, double* out) {
        return k->jacobian(at.cells, at.constants, at.spans, rows, out);
    }

    // What every evaluation reads, first and together: a flowsheet of many objects evaluates
    // each level once, and each line of this header it reads is a line fetched from memory.
    long m_generation; // the host's structure generation when last found current
    const GroupCode* m_group;
    const ItemCode* m_item;
    // The value cells of the operands, taken when the structure is built: connecting ports,
    // which makes variables share cells, comes before the host builds the structure.
    const double** m_cell;
    const double* m_constants; // the constants' values, in the shared code: kernels read them there
    const std::int32_t* m_span;
    CallCode* m_call;
    bool m_stale;
    // The first row (or call) whose value is not finite: its name, or -1, and its place among
    // its statement's rows (0 for a call).
    std::int32_t m_nonFinite;
    std::int32_t m_nonFiniteRow;
    int m_groups;
    int m_entries;      // pattern operands
    int m_conditionEnd; // end of the condition operands' slots
    int m_constantEnd;  // end of the constants' slots (start of the operators')
    int m_calls;
    int m_rules;
    int m_watches;
    struct SharedCode* m_code;
    const RowCode* m_row;
    const ConditionCode* m_condition;
    const ChoiceCode* m_choice;
    const BlockCode* m_block;
    const Instruction* m_ins;
    const std::int32_t* m_terms;
    const ConstantCode* m_constant;
    const NotePoint* m_notePoint;
    const RuleCode* m_rule;
    const char* m_names;
    RK_VarParam** m_operand;
    double* m_elementValue;
    double* m_value;
    double* m_adjoint;
    unsigned char* m_note; // per operator: the power messages its last derivative met
    bool m_delays;         // whether an operator is a delay
    ArrayWatch* m_watch;
};

} // namespace tolvane::engine
