#pragma once
// The host's equation bookkeeping: operator codes, equation records, the expression interface
// through which a model submits its rows, and the per-object book of groups, rows, pattern
// entries, conditional branches and procedure calls that the host keeps for evaluation.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/object.h"

#include <string>
#include <vector>

class RK_VarParam;
class RK_IntegerSetIter;
class RK_ProcedureType;

// Operator codes of submitted expressions (only the numbers are fixed).
enum EOp : int {
    EOp_End = 0,
    EOp_Residual = 1,
    EOp_And = 5,
    EOp_Or = 6,
    EOp_Eq = 8,
    EOp_Gt = 9,
    EOp_Lt = 10,
    EOp_Ge = 11,
    EOp_Le = 12,
    EOp_Ne = 13,
    EOp_Neg = 15,
    EOp_Round = 17,
    EOp_Add = 19,
    EOp_Sub = 20,
    EOp_Mul = 21,
    EOp_Div = 22,
    EOp_Pow = 24,
    EOp_Sqrt = 35,
    EOp_Exp = 36,
    EOp_Ln = 37,
    EOp_Abs = 39,
    EOp_Sqr = 40,
    EOp_Sum = 44,
    EOp_Prod = 45,
    EOp_Max = 46,
    EOp_Min = 47,
    EOp_Delay = 57,
    EOp_Max2 = 98,
    EOp_Min2 = 99,
};

// A named row the host keeps. Procedure equations derive from it and answer their procedure and
// the call's generator id, so that the host can find the call again.
class RK_EquationType : public RK_PtrVectorObject {
public:
    explicit RK_EquationType(const char* name = "") : m_name(name ? name : "") {}
    const char* Name() const { return m_name.c_str(); }
    virtual RK_ProcedureType* Procedure() const { return nullptr; }
    virtual int ProcedureId() const { return 0; }

private:
    std::string m_name;
};

// The expression interface of a model: each submitted row as a prefix expression.
class RK_ModelExtensions {
public:
    virtual void ResetExpressions() = 0;
    virtual void AddOp(EOp code, int row) = 0;
    virtual void AddTerm(double value, int row) = 0;
    virtual void AddTerm(int value, int row) = 0;
    virtual void AddTerm(const char* value, int row) = 0;
    // Appends one pattern entry (row, variable id) and advances both pointers, outside conditions.
    virtual void AddTerm(RK_VarParam& operand, int*& rows, int*& cols, int row) = 0;
    virtual void AddTerm(RK_IntegerSetIter& index, int*& rows, int*& cols, int row) = 0;
    virtual void AddCondExpress(int row, const char* name, int depth) = 0;
    virtual void EndCondExpress(int row) = 0;
    virtual void AddProcExpression(RK_ProcedureType* procedure, int element, int row,
                                   const char* label) = 0;

protected:
    ~RK_ModelExtensions() = default;
};

namespace zeb {

// A process-wide id per variable, parameter or derivative: what the second pattern array holds.
int VariableId(const RK_VarParam& operand);
RK_VarParam* VariableAt(int id);

// Bumped whenever the elements of an array change (an element created, set aside, back or
// deleted); equation structures built before a change are stale until the host builds them again.
long StructureGeneration();
void StructureChanged();
// Bumped only when an element is created or deleted: an element set aside and back within one
// pass of assignments leaves it unchanged, so that the host's passes can settle.
long ElementGeneration();
void ElementsCreatedOrDeleted();

// One token of a submitted prefix expression, in three words: a flowsheet keeps every row's.
struct Token {
    enum class Kind : unsigned char { Op, Real, Integer, Text, Operand, Index, Procedure };
    explicit Token(Kind k, int c = 0) : kind(k), code(c) {}
    Kind kind;
    bool inCondition = false;
    int code = 0; // operator code, integer constant or index value
    union {
        double real = 0.0; // a real constant's value
        const char* text;  // a string constant or procedure label (held, zebexp/names.h)
    };
    RK_VarParam* operand = nullptr;
};

struct RowRecord {
    std::string name;
    int group = 0;
    std::vector<Token> tokens; // every branch of a conditional row, conditions included
};

struct EntryRecord {
    int row;
    int group;
    RK_VarParam* operand; // null for an index operand
};

// Per-object book of everything declared and submitted.
class EquationBook {
public:
    EquationBook() = default;
    EquationBook(const EquationBook&) {}
    EquationBook& operator=(const EquationBook&) { return *this; }
    ~EquationBook();

    struct Group {
        int group;
        int rows = 0;
        int entries = 0;
        int declaredEntries = 0;
    };
    struct ProcedureCall {
        RK_ProcedureType* procedure;
        int group;
        int id;
        int firstRow; // -1 for a call without rows
        int rows;
    };
    // A call with rows as the residual sweep asks for it, by its first row and id.
    struct CallKey {
        int firstRow;
        int id;
        RK_ProcedureType* procedure;
    };
    struct BranchEnd {
        int group;
        int first; // entry positions of the branch just ended, [first, last)
        int last;
    };

    std::vector<Group> groups;          // ascending group numbers
    std::vector<RowRecord> rows;        // rows opened by the pattern, object-local numbering
    std::vector<EntryRecord> entries;   // pattern entries in submission order
    std::vector<ProcedureCall> calls;   // registration order
    std::vector<CallKey> callKeys;      // by first row and id, registration order among equals
    std::vector<BranchEnd> branchEnds;  // pattern order
    std::vector<RK_EquationType*> held; // equation records handed to the host
    int currentGroup = 0;
    int declaredRows = 0;
    int declaredEntries = 0;
    int setupBranchEnds = 0;
    bool overrun = false;

    Group* Find(int group);
    const Group* Find(int group) const;
    Group& Open(int group);
    void ClearPattern();
    void ClearDeclaration();
    // Records a call in registration order and among the keys.
    void AddCall(const ProcedureCall& call);
    // The first call registered with that first row and id, or null.
    RK_ProcedureType* CallAt(int firstRow, int id) const;
    // Gives back what the records hold beyond their contents, once the pattern is complete: they
    // are kept for the flowsheet's life.
    void Fit();
};

} // namespace zeb

// The procedure objects the book refers to.
#include "zebexp/procedures.h"

#pragma GCC visibility pop
