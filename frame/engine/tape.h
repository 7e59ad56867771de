#pragma once
// The compiled equations of one class level: a flat tape held in one block of the host
// allocator. Operand values, constants and intermediate results share one slot space:
//
//   [ pattern operands | condition operands | constants | operator results ]
//
// Pattern operands are numbered in the order of the level's pattern entries, so the operands of
// a row, and of a group, are contiguous, and the derivative values of a row are one contiguous
// copy. Operators are stored per row in postfix order. A residual is a forward pass, the
// derivative values of a row one reverse pass over its operators; plain rows of one shape run
// together as a batch, each operator once for all of them.
#include "frame/engine/builder.h"

#include <cstdint>

namespace tolvane::engine {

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
    std::int32_t zero; // submitted under code 1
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
};

// A conditional row's branches and conditions, in source order: a test names its condition and
// its two branches, a leaf names a row.
struct ChoiceCode {
    std::int32_t test;
    std::int32_t index; // a row, or a condition
    std::int32_t then, otherwise;
};

struct ItemCode {
    enum Kind : std::int32_t { Rows, Choice, Call };
    Kind kind;
    std::int32_t index;            // first row, choice or call
    std::int32_t count;            // rows of a batch
    std::int32_t insBegin, insEnd; // the operators of a choice, or of a batch's first row
    Strides stride;
};

struct GroupCode {
    std::int32_t itemBegin, itemEnd;
    std::int32_t entryBegin, entryEnd;         // pattern operands
    std::int32_t conditionBegin, conditionEnd; // condition operands
    std::int32_t insBegin, insEnd;
};

struct CallCode {
    CallSite* site;
    std::int32_t id, flag, name;
    std::int32_t rows; // rows the call created in the last pattern
};

struct ConstantCode {
    double value;
    std::int32_t integer;
};

class Tape {
public:
    // Null when the host allocator has no memory. The call sites pass to the tape.
    static Tape* Compile(Builder& declaration);
    static void Destroy(Tape* tape);

    int Groups() const { return m_groups; }
    int Entries() const { return m_entries; }
    long Generation() const { return m_generation; }

    // SetUpEquations of the level's groups, from group base `base`; `n` is the running row count.
    void Declare(RK_ModelType& model, int base, int& n) const;
    // JacPattern of the level's groups; `count` is the running row count.
    void Submit(RK_ModelType& model, int base, int& count, int*& rows, int*& cols);
    // One group (counted from 1) into the host's arrays at `offset`; negative on failure.
    int Residuals(RK_ModelType& model, int group, double* residuals, int& offset);
    int Jacobian(RK_ModelType& model, int group, double* values, int& offset);

private:
    void Load(const GroupCode& g);
    int Stride(const ItemCode& item, int slot) const;
    struct BatchStep Step(const ItemCode& item, int i) const;
    void Forward(const ItemCode& item);
    void Backward(const ItemCode& item);
    void Sweep(const RowCode& row);
    static int Delegate(const CallCode& call, RK_ProcedureType* procedure,
                        int (RK_ProcedureType::*member)(double*, int&), double* out, int& offset);
    void DeclareChoice(RK_ModelType& model, int group, int choice, int& n, int start,
                       bool branch) const;
    void SubmitChoice(RK_ModelType& model, int group, int choice, int& count, int row, int depth,
                      bool branch, int*& rows, int*& cols) const;
    void SubmitExpression(RK_ModelType& model, int slot, int row, int*& rows, int*& cols) const;
    void JacobianChoice(RK_ModelType& model, int choice, bool active, bool branch, double* values,
                        int& offset);
    const char* Name(int index) const { return m_names + index; }

    int m_groups;
    int m_entries;      // pattern operands
    int m_conditionEnd; // end of the condition operands' slots
    int m_constantEnd;  // end of the constants' slots (start of the operators')
    long m_generation;
    GroupCode* m_group;
    ItemCode* m_item;
    RowCode* m_row;
    ConditionCode* m_condition;
    ChoiceCode* m_choice;
    CallCode* m_call;
    int m_calls;
    Instruction* m_ins;
    std::int32_t* m_terms;
    RK_VarParam** m_operand;
    // The value cells of the operands, taken when the structure is built: connecting ports,
    // which makes variables share cells, comes before the host builds the structure.
    const double** m_cell;
    ConstantCode* m_constant;
    double* m_value;
    double* m_adjoint;
    char* m_names;
};

} // namespace tolvane::engine
