#pragma once
// Containers: the host bases of models, streams, ports, structures and tasks, with the equation
// bookkeeping the host keeps per object.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/arrays.h"
#include "zebexp/components.h"
#include "zebexp/equations.h"

class RK_Container : public RK_Type {
public:
    RK_Container() : RK_Type(Kind::Real) {}
    static const char* RK_ContainerId() { return "Container"; }

    // Sets an internal index set to `value` in assignment pass `pass` (0 or 1). Elements of the
    // arrays it indexes appear and disappear at once.
    int InitialiseInternalIndexSet(RK_SetBase& set, RK_Value* value, int pass);
    // The pass number last handed over (tests read it).
    int LastIndexSetPass() const { return m_lastPass; }

private:
    int m_lastPass = -1;
};

// Every model kind carries the expression interface; the extended classes below add nothing the
// library relies on, so the interface and the book live here once.
//
// Rows and pattern entries are numbered per object from 0: the driver adds each object's running
// offsets when it assembles the system. The evaluation base levels below record where the
// current Residuals and Jacobian sweeps of the object start, so that procedure look-ups and
// conditional branches can be related to the object's own rows and entries.
class RK_ModelType : public RK_Container, public RK_ModelExtensions {
public:
    static const char* RK_ContainerId() { return "ModelType"; }
    ~RK_ModelType() override;

    // The last group number in use. SetGroupLimits raises it, so every group a level declares,
    // rows or not, stays reserved for that object.
    static int m_stLastGroup;
    // Pattern entries declared: AddNonZero raises it by one, procedure calls by their share.
    int m_nNonZeros = 0;

    // Bottom of every chain of protocol members: SetUpEquations and JacPattern start the object's
    // declaration and pattern afresh; Residuals and Jacobian mark where the sweep starts.
    int SetUpEquations() override;
    int JacPattern(int*& rows, int*& cols, RK_EquationType** equations) override;
    int Residuals(double* residuals, int group, int offset) override;
    int Jacobian(double* values, int group, int offset) override;
    // The script of that name; the generic model has none.
    virtual const unsigned short* Script(const unsigned short* name, int);

    // Declaration.
    void SetGroupLimits(int group);
    void AddNonZero(RK_VarParam& operand);
    void AddNonZero(RK_SetIter& index);
    void AddConditional();
    int SetLocalEqnCount(int count);

    // Submission: opens row `count` in `group` and increments `count`.
    void AddEquation(const char* name, int& count, int group);
    void AddEquation(RK_EquationType* equation, int& count, int group);
    // The host takes the procedure object (null for a call without rows) of `group`.
    void AddProcCall(RK_ProcedureType* procedure, int group);

    void ResetExpressions() override;
    void AddOp(EOp code, int row) override;
    void AddTerm(double value, int row) override;
    void AddTerm(int value, int row) override;
    void AddTerm(const char* value, int row) override;
    void AddTerm(RK_VarParam& operand, int*& rows, int*& cols, int row) override;
    void AddTerm(RK_IntegerSetIter& index, int*& rows, int*& cols, int row) override;
    void AddCondExpress(int row, const char* name, int depth) override;
    void EndCondExpress(int row) override;
    void AddProcExpression(RK_ProcedureType* procedure, int element, int row,
                           const char* label) override;

    // Evaluation.
    int ContainsGroup(int group) const;
    void AddEqnsInGroup(int group, int& offset) const;
    void AddNZsandProcsInGroup(int group, int& offset);
    void SetConditionalNZCount(double* values, int& offset);
    // With a row (counted from 1 at the sweep's start offset) and an id: the call registered with
    // that id whose first row it is. With (0, 0): the next call in registration order, the
    // cursor starting afresh with each Jacobian sweep; an absent call answers null in its place.
    RK_ProcedureType* ProcedureEquation(int row, int id);

    // One group of rows evaluated alone, for the driver's start, which solves one row at a time:
    // a request for a group through Residuals or Jacobian steps over every other group of the
    // object with a call of the host each. A class level with compiled rows offers its groups
    // [first, last] through `hook`, which writes the group's values at `at`; an object whose
    // class may override its evaluations (one derived from its type) is not permitted to offer.
    using GroupHook = int (*)(void* level, RK_ModelType& model, int group, double* out, int at,
                              bool derivatives);
    void OfferGroups(void* level, int first, int last, GroupHook hook);
    void WithdrawGroups(const void* level);
    void PermitGroupOffers(bool permitted) { m_groupOffers.permitted = permitted; }
    // What EvaluateGroup answers where no permitted offer covers the group.
    static constexpr int kNoGroupOffer = 1;
    // The values of `group` (its derivatives where `derivatives`) written at `at`, as a request
    // for it through Residuals or Jacobian at `start` writes them and leaves the sweep's marks:
    // 0, a negative status, or kNoGroupOffer (nothing written).
    int EvaluateGroup(int group, double* out, int start, int at, bool derivatives);

    // What the host recorded, for the driver and for tests.
    const zeb::EquationBook& Book() const { return m_book; }
    // Negative when the pattern ran past what SetUpEquations declared (nothing was written
    // beyond it); the driver then refuses the structure.
    int PatternStatus() const { return m_book.overrun ? -1 : 0; }
    // True when the pattern opened exactly the declared rows and entries.
    bool PatternMatchesDeclaration() const;
    // Gives back what the book holds beyond its records once the pattern is complete (the
    // driver's build calls it): a flowsheet keeps every object's book for its life.
    void FitBook() { m_book.Fit(); }

private:
    enum class Phase { None, Declaring, Submitting };
    void Submit(zeb::Token token, int row);
    void AddEntry(RK_VarParam* operand, int*& rows, int*& cols, int row);

    struct GroupOffer {
        void* level;
        int first, last;
        GroupHook hook;
    };
    // The offers point into the object's own levels: a copy starts without them, as its levels
    // offer again when they are set up.
    struct GroupOffers {
        GroupOffers() = default;
        GroupOffers(const GroupOffers&) {}
        GroupOffers& operator=(const GroupOffers&) { return *this; }
        std::vector<GroupOffer> offers;
        bool permitted = false;
    };

    zeb::EquationBook m_book;
    GroupOffers m_groupOffers;
    Phase m_phase = Phase::None;
    bool m_inCondition = false;
    int m_branchStart = 0;
    int m_residualStart = 0;
    int m_jacobianStart = 0;
    size_t m_callCursor = 0;
    size_t m_branchCursor = 0;
    int m_pendingFirstRow = -1;
    int m_pendingId = 0;
    int m_pendingRows = 0;
};

class RK_ModelTypeEx : public RK_ModelType {};

class RK_PortType : public RK_ModelType {
public:
    static const char* RK_ContainerId() { return "PortType"; }
    bool IsAPort() const override { return true; }
};

class RK_PortTypeEx : public RK_PortType {};

class RK_StructureType : public RK_ModelType {
public:
    static const char* RK_ContainerId() { return "StructureType"; }
};

class RK_StructureTypeEx : public RK_StructureType {};

// The base of the task type: a model without a kind word of its own.
class RK_TaskTypeEx : public RK_ModelTypeEx {};

#pragma GCC visibility pop
