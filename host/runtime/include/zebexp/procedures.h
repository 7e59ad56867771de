#pragma once
// The host's procedure support: the procedure object's host base with its two calling-convention
// bases, the constant argument holder, procedure equations, routine loading and the component
// list of the call in progress.
//
// Conventions the procedure machinery and the routines rely on (the routine side of each is in
// routines/abi/routine_abi.h):
// - Failure flag: 1 on entry to the routine, 0 on success; any other value is a failure. An output
//   that is not finite after a call whose check flag is true is a failure too.
// - Derivatives: a procedure that returns derivatives has a derivative matrix (one row per output
//   value, one column per input value, row-major), created by HandleDerivatives(false) and handed
//   to the routine as the real array of position 9 with its size at position 10; after every
//   successful derivative call HandleDerivatives(true) negates it, so that it holds the
//   derivatives of the residuals (output variable minus the routine's value).
// - Last call: LastCall(-1) is true before any call; a call type is recorded only after a
//   successful call, and a failed call (a library that cannot be loaded included) records a
//   failure that no LastCall(t) matches, so the next request always calls the routine again.
// - LanguageBaseIndex: 1 for the Fortran base, 0 for the C base; offsets handed to a routine are
//   slot indices plus that base.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/equations.h"

#include "routine_abi.h"

class RK_COMPONENTLISTNAME;
class RK_ModelType;
class RK_VarParam;

// The host's entry for one routine of one library. Procedure objects keep a pointer to it; the
// entry lives as long as the process.
struct DLLFunction;

// The object that is told about input values a routine wrote back.
class RK_IncrementalUpdate {
public:
    virtual void VariableChanged(RK_VarParam& variable) = 0;

protected:
    ~RK_IncrementalUpdate() = default;
};

// Negative results of the procedure support.
enum RK_ProcedureStatus : int {
    kProcRoutineFailed = -5101,    // the routine's failure flag was not 0
    kProcOutputNotFinite = -5102,  // an output value is NaN or infinite
    kProcLibraryNotLoaded = -5103, // the routine library cannot be loaded from the routine dir
    kProcRoutineNotFound = -5104,  // the library has no routine of that name
    kProcIncompatibleForm = -5105, // the interface version does not fit the routine's form
    kProcNoMemory = -5106,         // the host allocator had no memory
    kProcBadDeclaration = -5107,   // arguments declared past or short of the procedure's counts
    kProcNotFinalized = -5108,     // evaluation of an object whose declarations never ended
};

// One constant argument: an integer, a real or a text.
class ConstProcValue {
public:
    ConstProcValue() = default;
    ConstProcValue& operator=(int value);
    ConstProcValue& operator=(double value);
    ConstProcValue& operator=(const char* value);

    // Numbers convert between integer and real (a real outside the int range saturates); a
    // number has the empty text.
    int Integer() const;
    double Real() const;
    const char* String() const { return m_text; }

private:
    enum class Kind { Integer, Real, Text };
    Kind m_kind = Kind::Integer;
    int m_integer = 0;
    double m_real = 0.0;
    char m_text[RK_STRING_FIELD + 1] = {};
};

// The host base of every procedure object: the argument block and the argument list that the
// declarations lay out, the routine, the record of the last call and the derivative matrix.
class RK_ProcedureType : public RK_PtrVectorObject {
public:
    enum CallType : int {
        eResidualCall = RK_CALL_RESIDUAL,
        ePrecall = RK_CALL_PRECALL,
        ePostcall = RK_CALL_POSTCALL,
        eJacobianCall = 3,
        eDerivativeCall = RK_CALL_DERIVATIVES,
    };

    RK_ProcedureType() = default;
    RK_ProcedureType(const RK_ProcedureType& other);
    RK_ProcedureType& operator=(const RK_ProcedureType& other);
    ~RK_ProcedureType() override;

    // The routine and its library; a procedure class names them.
    virtual const char* ProcedureName() const { return ""; }
    virtual const char* DLLName() const { return ""; }
    virtual RK_COMPONENTLISTNAME* ComponentListName() const { return nullptr; }
    // Write the rows' derivative values (Jacobian) or residuals from `pos` and advance it;
    // negative on failure.
    virtual int Jacobian(double* values, int& pos) = 0;
    virtual int Residuals(double* residuals, int& pos) = 0;
    virtual int Precall(bool) { return 0; }
    virtual int Postcall(bool) { return 0; }

    // The mode goes to the routine as its integer cell. The sizing flag changes nothing here: a
    // sizing object never ends its declarations, so it never gets a block or calls a routine.
    void SetMode(bool sizing, int mode);

    // Defaults of the procedure flags; a procedure class declares its own only to answer true.
    static bool ReturnsDerivatives() { return false; }
    static bool AlwaysCall() { return false; }
    static bool PostsetInputs() { return false; }
    bool PresetOutputs() { return false; }
    static void CreateDerivatives() {}
    static void NegateDerivatives() {}

    // Bytes of one value of a type code: 4 for integers, 8 for reals, RK_STRING_FIELD for texts.
    static int TypeSize(int type);
    bool LastCall(int type) const { return m_lastCall == type; }

    // Finds the routine (a registered one first, else the library "lib<DLLName>.so" of the
    // routine directory) for an interface version of 1, 2 or 4.
    int EnsureCompatibleDLLLoaded(int version);
    static RK_Routine14 GetProcedureAddress(DLLFunction* routine);
    static RK_Routine16 GetProcedure13Address(DLLFunction* routine);
    // Records the call type after a successful call; `checkOutputs` asks for finite outputs.
    int CheckIFailAndOutputs(int ifail, CallType type, bool checkOutputs);

    // Store the elements of an array argument read from the cursor (which moves past them) at
    // `slot`; a stored value that differs sets m_bCallNeeded.
    void PackIntegerArray(int* slot, int dimensions, const int* sizes);
    void PackRealArray(double* slot, int dimensions, const int* sizes);

    RK_IncrementalUpdate* UpdateController() const;
    // false: creates the derivative matrix for the counted output elements and input values;
    // true: negates it.
    void HandleDerivatives(bool negate);

    // The block offset (in slots, from 0) of the first output value; -1 before the block exists.
    int FirstOutputSlot() const { return m_firstOutputSlot; }
    int Slots() const { return m_nSlots; }

protected:
    // Allocates the block of `slots` slots, the argument list for the counted elements and the
    // workspace, and sets m_nOutputValues; negative when memory runs out.
    int FinalizeConstruction(int firstOutputSlot, int slots);
    // The number of input elements the argument list has room for.
    int InputCapacity() const { return m_nInputCapacity; }
    static long ElementCount(int dimensions, const int* sizes);

    // Renews m_pArgCells unless no variable's cell moved since they were taken.
    void ResolveCells();

    double* m_pBlock = nullptr;
    RK_VarParam** m_pArgVars = nullptr;
    RK_VarParam** m_pVarCursor = nullptr;
    // The value cell of each variable of m_pArgVars, at the same index: evaluations read values
    // through them, not through the variables, whose objects a large flowsheet no longer keeps
    // in cache. Valid while m_cellEpoch equals zeb::CellEpoch().
    double** m_pArgCells = nullptr;
    unsigned long m_cellEpoch = 0;
    // Per input element: whether it was a solver variable when declared. Pattern, Jacobian and
    // forward differences all go by it, so a status change without a rebuild moves nothing.
    bool* m_pSolverInput = nullptr;
    int m_nSolverInputs = 0;
    int m_nInputVars = 0;
    int m_nInputValues = 0;
    int m_nOutputs = 0;
    int m_nOutputValues = 0;
    double* m_pDerivatives = nullptr;
    bool m_bCallNeeded = true;
    DLLFunction* m_pRoutine = nullptr;
    int m_iRoutineInt = 0;
    double* m_pRoutineReals = nullptr;
    int m_nRoutineCount = 0;
    double* m_pWorkspace = nullptr;
    int m_nWorkspace = 0;

private:
    static constexpr int kFailedCall = -2;
    void FreeArrays();
    void CopyFrom(const RK_ProcedureType& other);

    int m_lastCall = -1;
    int m_firstOutputSlot = -1;
    int m_nSlots = 0;
    int m_nInputCapacity = 0;
    int m_nDerivativeCount = 0;
};

// The Fortran convention: strings in blank-padded fields, offsets counted from 1.
class RK_ProcedureType_F : public RK_ProcedureType {
public:
    static int LanguageBaseIndex() { return RK_FORTRAN_BASE; }
    static bool IsFortran() { return true; }
    bool PackStr(char* slot, const char* text);
    void PackStringArray(char* slot, int dimensions, const int* sizes);
};

// The C convention: NUL-terminated strings, string arrays behind a table of element pointers,
// offsets counted from 0.
class RK_ProcedureType_C : public RK_ProcedureType {
public:
    static int LanguageBaseIndex() { return RK_C_BASE; }
    static bool IsFortran() { return false; }
    bool PackStr(char* slot, const char* text);
    // `slot` is the argument's first slot, where its pointer table stands.
    void PackStringArray(char* slot, int dimensions, const int* sizes);
    // Fills the pointer tables of string array inputs once the block exists.
    virtual void InitializeCStrings() = 0;

protected:
    int FinalizeConstruction(int firstOutputSlot, int slots);
};

// One procedure row of a model: output element `element` (from 1) of a call. The host finds the
// call again through the procedure and the call's id. The row is named by the call's label
// followed by the element's name ("RK_Eqn2[1]", "Rig_enth[2_3]").
class RK_ProcedureEquationType : public RK_EquationType {
public:
    RK_ProcedureEquationType(RK_ProcedureType* procedure, int element, int id, RK_ModelType* model,
                             const char* label, int row, int flag, const char* name);
    RK_ProcedureType* Procedure() const override { return m_procedure; }
    int ProcedureId() const override { return m_id; }
    int Element() const { return m_element; }
    RK_ModelType* Model() const { return m_model; }
    int Row() const { return m_row; }
    int Flag() const { return m_flag; }

private:
    RK_ProcedureType* m_procedure;
    int m_element;
    int m_id;
    RK_ModelType* m_model;
    int m_row;
    int m_flag;
};

namespace zeb {

// What the procedure machinery reads and writes of an argument element.
// A solver variable is a variable (not a derivative) whose spec is not fixed: an unknown of the
// driver's system.
bool IsSolverVariable(const RK_VarParam& v);
// The value was never assigned: it still holds its type's default.
bool IsDefaultAssignment(const RK_VarParam& v);
// Writes a value as the solver does, leaving the assignment's rank alone.
void SetCurrentValue(RK_VarParam& v, double x);
void SetCurrentValue(RK_VarParam& v, const char* x);
// Writes a value through an assignment that carries the flags word of solver-written values
// (0x3e800000) at the variable's own rank.
void AssignSolverValue(RK_VarParam& v, double x);
void AssignSolverValue(RK_VarParam& v, const char* x);
// The value as an integer; a real outside the int range saturates, NaN reads as 0.
int IntegerValue(const RK_VarParam& v);
int SaturatingInt(double x);
// A variable's bounds; unbounded (the largest doubles) for anything but a real variable.
double LowerBound(const RK_VarParam& v);
double UpperBound(const RK_VarParam& v);

// Tests register a routine under a library and routine name in place of the library's own;
// unregistering lets the library be loaded again.
void RegisterRoutine(const char* dll, const char* routine, RK_Routine14 entry);
void RegisterRoutine(const char* dll, const char* routine, RK_Routine16 entry);
void UnregisterRoutines();
// Why the routine that last failed to be made ready failed (empty before any failure).
const char* LastRoutineError();

void SetUpdateController(RK_IncrementalUpdate* controller);

// The properties-call bracket: makes `list` the component list of the call in progress (the
// routines read it through RK_ActiveComponent...) until the matching end.
void BeginPropertiesCall(RK_COMPONENTLISTNAME* list);
void EndPropertiesCall(RK_COMPONENTLISTNAME* list);

// The procedure's own name, that of its class ("RKProc_PFLASH"), for messages.
std::string ProcedureLabel(const RK_ProcedureType& procedure);

} // namespace zeb

#pragma GCC visibility pop
