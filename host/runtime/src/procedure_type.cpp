/*
 * Manages the memory behind an external procedure call and packs the arguments into it.
 * FinalizeConstruction sizes the arrays from the input and output counts, which must be set before
 * it. Packing then walks the argument table with a shared cursor, so arguments must be packed in
 * table order, and raises m_bCallNeeded when a stored value changes. The F and C variants differ
 * in how they lay out strings. After the routine has run, CheckIFailAndOutputs records how the
 * call went.
 */
#include "zebexp/procedure_inputs.h"
#include "zebexp/procedures.h"
#include "zebexp/variables.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

// Shared by all procedures and not owned here; null until SetUpdateController is called.
RK_IncrementalUpdate* g_controller = nullptr;

// The block is zeroed and no constructors run, so T must be a plain type for which zero bytes are
// a valid start. Null means a negative count or no memory.
template <class T> T* Allocate(long count) {
    if (count < 0) return nullptr;
    void* block = zeb::AllocateBlock(static_cast<std::size_t>(count), sizeof(T));
    if (block) std::memset(block, 0, static_cast<std::size_t>(count) * sizeof(T));
    return static_cast<T*>(block);
}

// Copies bytes only: a duplicated table of variable pointers still points at the same variables.
template <class T> T* Duplicate(const T* source, long count) {
    if (!source) return nullptr;
    T* copy = Allocate<T>(count);
    if (copy) std::memcpy(copy, source, static_cast<std::size_t>(count) * sizeof(T));
    return copy;
}

// Clearing the pointer keeps a later Free from releasing the same block twice.
template <class T> void Free(T*& block) {
    MyFree(block);
    block = nullptr;
}

} // namespace

RK_ProcedureType::RK_ProcedureType(const RK_ProcedureType& other) : RK_PtrVectorObject(other) {
    CopyFrom(other);
}

RK_ProcedureType& RK_ProcedureType::operator=(const RK_ProcedureType& other) {
    // Without this test, self-assignment would free the arrays it is about to copy. The base is
    // not assigned, so the target keeps its own reference count.
    if (this != &other) {
        FreeArrays();
        CopyFrom(other);
    }
    return *this;
}

RK_ProcedureType::~RK_ProcedureType() {
    FreeArrays();
}

void RK_ProcedureType::FreeArrays() {
    Free(m_pBlock);
    Free(m_pArgVars);
    Free(m_pArgCells);
    Free(m_pSolverInput);
    Free(m_pDerivatives);
    Free(m_pWorkspace);
    // The cursor and the routine's reals only point into arrays freed above, so they are cleared
    // and not freed.
    m_pVarCursor = nullptr;
    m_cellEpoch = 0;
    m_pRoutineReals = nullptr;
}

// A copy owns copies of every array; the routine's real array follows the derivative matrix.
void RK_ProcedureType::CopyFrom(const RK_ProcedureType& other) {
    const long vars = other.m_nInputCapacity + other.m_nOutputValues;
    m_pBlock = Duplicate(other.m_pBlock, other.m_nSlots);
    m_pArgVars = Duplicate(other.m_pArgVars, vars);
    m_pArgCells = Duplicate(other.m_pArgCells, vars);
    m_cellEpoch = 0;
    // The cursor moves to the same offset in the new table: three entries into the other's table
    // becomes three entries into this one. Copying the pointer itself would leave it in the other
    // object's memory.
    m_pVarCursor = m_pArgVars && other.m_pVarCursor
                       ? m_pArgVars + (other.m_pVarCursor - other.m_pArgVars)
                       : m_pArgVars;
    m_pSolverInput = Duplicate(other.m_pSolverInput, other.m_nInputCapacity);
    m_pDerivatives = Duplicate(other.m_pDerivatives, other.m_nDerivativeCount);
    m_pWorkspace = Duplicate(other.m_pWorkspace, other.m_nWorkspace);
    m_pRoutineReals = other.m_pRoutineReals == other.m_pDerivatives ? m_pDerivatives : nullptr;
    m_nSolverInputs = other.m_nSolverInputs;
    m_nInputVars = other.m_nInputVars;
    m_nInputValues = other.m_nInputValues;
    m_nOutputs = other.m_nOutputs;
    m_nOutputValues = other.m_nOutputValues;
    m_bCallNeeded = other.m_bCallNeeded;
    m_pRoutine = other.m_pRoutine;
    m_iRoutineInt = other.m_iRoutineInt;
    // This count and those of the workspace and derivatives drop to zero when their array is
    // absent, so that none describes a null array.
    m_nRoutineCount = m_pRoutineReals ? other.m_nRoutineCount : 0;
    m_nWorkspace = m_pWorkspace ? other.m_nWorkspace : 0;
    m_lastCall = other.m_lastCall;
    m_firstOutputSlot = other.m_firstOutputSlot;
    m_nSlots = other.m_nSlots;
    m_nInputCapacity = other.m_nInputCapacity;
    m_nDerivativeCount = m_pDerivatives ? other.m_nDerivativeCount : 0;
}

void RK_ProcedureType::SetMode(bool, int mode) {
    m_iRoutineInt = mode;
}

// Sizes are in bytes; a type not listed here takes 8.
int RK_ProcedureType::TypeSize(int type) {
    switch (type) {
    case RK_TYPE_INTEGER:
    case 3:
        return 4;
    case RK_TYPE_STRING:
        return RK_STRING_FIELD;
    default:
        return 8;
    }
}

// No dimensions means a scalar and gives 1. Sizes 2 and 3 give 6, and a zero size gives 0.
long RK_ProcedureType::ElementCount(int dimensions, const int* sizes) {
    long n = 1;
    for (int d = 0; d < dimensions; ++d) n *= sizes[d];
    return n;
}

// Outputs follow the inputs in both argument tables: 3 inputs and 2 outputs make 5 entries, with
// the outputs from index 3. The block is counted in slots of one double each.
int RK_ProcedureType::FinalizeConstruction(int firstOutputSlot, int slots) {
    Free(m_pBlock);
    Free(m_pArgVars);
    Free(m_pArgCells);
    Free(m_pSolverInput);
    Free(m_pWorkspace);
    m_firstOutputSlot = firstOutputSlot;
    m_nSlots = slots;
    m_nOutputValues = m_nOutputs;
    m_nInputCapacity = m_nInputVars;
    m_pBlock = Allocate<double>(slots);
    m_pArgVars = Allocate<RK_VarParam*>(static_cast<long>(m_nInputVars) + m_nOutputs);
    m_pArgCells = Allocate<double*>(static_cast<long>(m_nInputVars) + m_nOutputs);
    m_cellEpoch = 0;
    m_pSolverInput = Allocate<bool>(m_nInputVars);
    m_pWorkspace = Allocate<double>(RK_ROUTINE_WORKSPACE);
    m_nWorkspace = RK_ROUTINE_WORKSPACE;
    m_pVarCursor = m_pArgVars;
    if (m_pBlock && m_pArgVars && m_pArgCells && m_pSolverInput && m_pWorkspace) return 0;
    // All or nothing: if one array fails, the others are released and the counts that describe
    // them are cleared.
    FreeArrays();
    m_nWorkspace = 0;
    m_nSlots = 0;
    m_nOutputValues = 0;
    m_nInputCapacity = 0;
    return kProcNoMemory;
}

// The routine's own failure is reported before its outputs are looked at. The call type is
// recorded only on success; an infinite or NaN output counts as a failed call.
int RK_ProcedureType::CheckIFailAndOutputs(int ifail, CallType type, bool checkOutputs) {
    if (ifail != RK_IFAIL_SUCCESS) {
        m_lastCall = kFailedCall;
        return kProcRoutineFailed;
    }
    if (checkOutputs)
        for (int o = 0; o < m_nOutputValues; ++o)
            if (!std::isfinite(m_pBlock[m_firstOutputSlot + o])) {
                m_lastCall = kFailedCall;
                return kProcOutputNotFinite;
            }
    m_lastCall = type;
    return 0;
}

// Integers lie 4 bytes apart, two to a slot, so 5 of them fill 20 bytes. They are read and written
// with memcpy because the storage is an array of doubles. Values saturate: 3e9 is packed as
// 2147483647 and NaN as 0.
void RK_ProcedureType::PackIntegerArray(int* slot, int dimensions, const int* sizes) {
    char* cell = reinterpret_cast<char*>(slot);
    const long n = ElementCount(dimensions, sizes);
    for (long k = 0; k < n; ++k, cell += sizeof(std::int32_t)) {
        const std::int32_t x = zeb::IntegerValue(**m_pVarCursor++);
        std::int32_t old;
        std::memcpy(&old, cell, sizeof old);
        if (old != x) {
            std::memcpy(cell, &x, sizeof x);
            // Packing only raises this flag and never lowers it, so one change among many
            // arguments is not lost.
            m_bCallNeeded = true;
        }
    }
}

// Looks up each argument's cell once per epoch, so that packing reals needs no call per variable.
// A changed epoch makes the stored pointers stale.
void RK_ProcedureType::ResolveCells() {
    const unsigned long epoch = zeb::CellEpoch();
    if (m_cellEpoch == epoch || !m_pArgCells) return;
    for (int k = 0; k < m_nInputVars; ++k) m_pArgCells[k] = m_pArgVars[k]->RealCell();
    for (int o = 0; o < m_nOutputs; ++o)
        m_pArgCells[m_nInputCapacity + o] = m_pArgVars[m_nInputCapacity + o]->RealCell();
    m_cellEpoch = epoch;
}

// Reals compare exactly; a stored NaN never equals anything, so it always counts as a change.
void RK_ProcedureType::PackRealArray(double* slot, int dimensions, const int* sizes) {
    const long n = ElementCount(dimensions, sizes);
    // The cell table runs parallel to the variable table, so the cursor's offset finds the first
    // cell. ResolveCells must have filled the table for the current epoch.
    double* const* cells = m_pArgCells + (m_pVarCursor - m_pArgVars);
    m_pVarCursor += n;
    for (long k = 0; k < n; ++k) {
        const double x = *cells[k];
        if (!(slot[k] == x)) {
            slot[k] = x;
            m_bCallNeeded = true;
        }
    }
}

namespace {

// The argument list as the procedure holds it, read through a view of the class.
struct ArgumentList : RK_ProcedureType {
    // Naming the member through the derived class gives access to it, yet the member pointer
    // applies to any RK_ProcedureType, so no cast is needed and no ArgumentList is ever created.
    static std::vector<const RK_VarParam*> Inputs(const RK_ProcedureType& p) {
        RK_VarParam* const* variables = p.*&ArgumentList::m_pArgVars;
        if (!variables) return {};
        return {variables, variables + p.*&ArgumentList::m_nInputVars};
    }
};

} // namespace

std::vector<const RK_VarParam*> zeb::ProcedureInputs(const RK_ProcedureType& procedure) {
    return ArgumentList::Inputs(procedure);
}

RK_IncrementalUpdate* RK_ProcedureType::UpdateController() const {
    return g_controller;
}

// Does one of two jobs: with negate it flips the sign of the matrix in place, otherwise it
// replaces the matrix with a zeroed one. Two outputs and 3 input values give 6 entries.
void RK_ProcedureType::HandleDerivatives(bool negate) {
    if (negate) {
        for (int k = 0; k < m_nDerivativeCount; ++k) m_pDerivatives[k] = -m_pDerivatives[k];
        return;
    }
    Free(m_pDerivatives);
    const long count = static_cast<long>(m_nOutputs) * m_nInputValues;
    // The count is kept as an int, so a larger product is treated like a failed allocation: no
    // matrix and a count of zero.
    m_pDerivatives = count > 0x7fffffffL ? nullptr : Allocate<double>(count);
    m_nDerivativeCount = m_pDerivatives ? static_cast<int>(count) : 0;
    // The routine's real array is the matrix itself, so derivatives written there need no copying.
    m_pRoutineReals = m_pDerivatives;
    m_nRoutineCount = m_nDerivativeCount;
}

namespace {

// The text as its blank-padded field.
void FortranField(char* field, const char* text) {
    // A text that fills the whole field is kept in full, with no terminator; a null text becomes
    // all blanks.
    const std::size_t n = text ? strnlen(text, RK_STRING_FIELD) : 0;
    std::memcpy(field, text, n);
    std::memset(field + n, ' ', RK_STRING_FIELD - n);
}

// The text NUL-terminated in its field, cut to the field's room.
void CField(char* field, const char* text) {
    // One byte is held back for the terminator. Zeroing the whole tail lets StoreField compare
    // complete fields without meeting leftover bytes.
    const std::size_t n = text ? strnlen(text, RK_STRING_FIELD - 1) : 0;
    std::memcpy(field, text, n);
    std::memset(field + n, 0, RK_STRING_FIELD - n);
}

// Stores a field that differs from the slot's; answers whether it did.
bool StoreField(char* slot, const char* field) {
    if (std::memcmp(slot, field, RK_STRING_FIELD) == 0) return false;
    std::memcpy(slot, field, RK_STRING_FIELD);
    return true;
}

} // namespace

bool RK_ProcedureType_F::PackStr(char* slot, const char* text) {
    char field[RK_STRING_FIELD];
    FortranField(field, text);
    if (StoreField(slot, field)) m_bCallNeeded = true;
    // Answers whether a call is needed so far, so it can be true even when this text has not
    // changed.
    return m_bCallNeeded;
}

void RK_ProcedureType_F::PackStringArray(char* slot, int dimensions, const int* sizes) {
    const long n = ElementCount(dimensions, sizes);
    // The fields follow one another directly, with no pointer table before them as in the C form.
    for (long k = 0; k < n; ++k) PackStr(slot + k * RK_STRING_FIELD, (*m_pVarCursor++)->String());
}

bool RK_ProcedureType_C::PackStr(char* slot, const char* text) {
    char field[RK_STRING_FIELD];
    CField(field, text);
    if (StoreField(slot, field)) m_bCallNeeded = true;
    return m_bCallNeeded;
}

// The pointer table is written at every packing, so that it always points into this object's
// own block (a copy included).
void RK_ProcedureType_C::PackStringArray(char* slot, int dimensions, const int* sizes) {
    const long n = ElementCount(dimensions, sizes);
    // Rounds the table up to whole 8-byte slots: three 4-byte pointers take 12 bytes, so the
    // strings would start at byte 16.
    const long tableSlots = (n * static_cast<long>(sizeof(char*)) + 7) / 8;
    char* strings = slot + tableSlots * 8;
    for (long k = 0; k < n; ++k) {
        char* element = strings + k * RK_STRING_FIELD;
        // Writing a pointer does not raise m_bCallNeeded; only a changed text does.
        std::memcpy(slot + k * sizeof(char*), &element, sizeof element);
        PackStr(element, (*m_pVarCursor++)->String());
    }
}

int RK_ProcedureType_C::FinalizeConstruction(int firstOutputSlot, int slots) {
    const int result = RK_ProcedureType::FinalizeConstruction(firstOutputSlot, slots);
    if (result >= 0) InitializeCStrings();
    return result;
}

namespace zeb {
void SetUpdateController(RK_IncrementalUpdate* controller) {
    g_controller = controller;
}

std::string ProcedureLabel(const RK_ProcedureType& procedure) {
    const char* mangled = typeid(procedure).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence the free deleter. If demangling fails,
    // the mangled name is returned instead.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : mangled;
}
} // namespace zeb
