/*
 * Carries one request through to an external routine that works on a single argument block. CallFn
 * judges from the call type whether a run is due, PackInputVars copies the inputs into the block
 * and raises m_bCallNeeded on any change, and only then is the routine run, its result checked and
 * its altered inputs written back. Packing and unpacking walk the arguments with shared cursors
 * for argument, dimension and variable; a step that fails to advance them shifts all that follows.
 */
#pragma once
// Packing the argument block, the routine call with its skip rule, and the write-back of inputs.
#include "procedures/machinery/procedure_template.h"
#include "zebexp/messages.h"

RK_PROCEDURE_TEMPLATE_HEAD
bool RK_PROCEDURE_TEMPLATE_CLASS::PackVal(int value) {
    char* slot = Slot(m_iArg++);
    // The block is an array of doubles, so the 32-bit integer is copied bytewise, not accessed
    // through a cast pointer.
    const std::int32_t x = value;
    std::int32_t old;
    std::memcpy(&old, slot, sizeof old);
    if (old != x) {
        std::memcpy(slot, &x, sizeof x);
        m_bCallNeeded = true;
    }
    // This is the running flag, not the outcome for this value: once one argument has changed, it
    // stays true for those after it.
    return m_bCallNeeded;
}

// Reals compare exactly; a stored NaN never equals anything, so it always counts as a change.
RK_PROCEDURE_TEMPLATE_HEAD
bool RK_PROCEDURE_TEMPLATE_CLASS::PackVal(double value) {
    double* slot = m_pBlock + GetOffset(m_iArg++);
    // Zero and minus zero compare equal, so a change between them neither updates the slot nor
    // causes a call.
    if (!(*slot == value)) {
        *slot = value;
        m_bCallNeeded = true;
    }
    return m_bCallNeeded;
}

RK_PROCEDURE_TEMPLATE_HEAD
bool RK_PROCEDURE_TEMPLATE_CLASS::PackVal(const char* value) {
    return this->PackStr(Slot(m_iArg++), value);
}

RK_PROCEDURE_TEMPLATE_HEAD
bool RK_PROCEDURE_TEMPLATE_CLASS::PackVarInteger() {
    // The dimension sizes of the array arguments lie end to end in m_DimSizes: if a
    // two-dimensional array starts at position 0, the next array starts at 2.
    if (const int n = procedure::Dimensions(m_iArg); n > 0) {
        this->PackIntegerArray(reinterpret_cast<int*>(Slot(m_iArg++)), n, m_DimSizes + m_iDim);
        m_iDim += n;
        return m_bCallNeeded;
    }
    return PackVal(zeb::IntegerValue(**m_pVarCursor++));
}

RK_PROCEDURE_TEMPLATE_HEAD
bool RK_PROCEDURE_TEMPLATE_CLASS::PackVarReal() {
    if (const int n = procedure::Dimensions(m_iArg); n > 0) {
        this->PackRealArray(m_pBlock + GetOffset(m_iArg++), n, m_DimSizes + m_iDim);
        m_iDim += n;
        return m_bCallNeeded;
    }
    // The cursor's distance from m_pArgVars is the variable's index and selects its cell, so
    // ResolveCells must have run before.
    return PackVal(*m_pArgCells[m_pVarCursor++ - m_pArgVars]);
}

RK_PROCEDURE_TEMPLATE_HEAD
bool RK_PROCEDURE_TEMPLATE_CLASS::PackVarString() {
    if (const int n = procedure::Dimensions(m_iArg); n > 0) {
        this->PackStringArray(Slot(m_iArg++), n, m_DimSizes + m_iDim);
        m_iDim += n;
        return m_bCallNeeded;
    }
    return PackVal((*m_pVarCursor++)->String());
}

RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::PackInputVars() {
    this->ResolveCells();
    m_iDim = 0;
    m_iArg = 0;
    m_pVarCursor = m_pArgVars;
    // The loop has no increment of its own: each pack method advances m_iArg by one, and a path
    // that did not would never end.
    while (m_iArg < inputs) {
        const bool byReference = m_ByReference[m_iArg];
        switch (procedure::Type(m_iArg)) {
        case RK_TYPE_STRING:
            byReference ? PackVarString() : PackVal(GetStringArg(m_iArg));
            break;
        case RK_TYPE_REAL:
            byReference ? PackVarReal() : PackVal(GetRealArg(m_iArg));
            break;
        default:
            byReference ? PackVarInteger() : PackVal(GetIntegerArg(m_iArg));
            break;
        }
    }
}

RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::PackOutputVars() {
    // Gives the routine the current output values on entry, in the slots it will overwrite.
    double* slots = OutputSlots();
    RK_VarParam** outputVars = Outputs();
    for (int o = 0; o < m_nOutputValues; ++o) slots[o] = outputVars[o]->Real();
}

RK_PROCEDURE_TEMPLATE_HEAD
template <class V> void RK_PROCEDURE_TEMPLATE_CLASS::WriteBack(RK_VarParam& v, V x) {
    if (zeb::IsDefaultAssignment(v))
        zeb::AssignSolverValue(v, x);
    else
        zeb::SetCurrentValue(v, x);
    // The controller is told which variable changed but not the value, so this comes after the
    // assignment.
    if (RK_IncrementalUpdate* controller = this->UpdateController()) controller->VariableChanged(v);
}

// Every element consumes its variable, written or not; only solver variables whose value
// differs are written. Strings come back only in the Fortran convention's fields.
RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::UnpackInputVars() {
    m_iDim = 0;
    m_pVarCursor = m_pArgVars;
    for (int i = 0; i < inputs; ++i) {
        const long n = InputElements(i, m_iDim);
        if (!m_ByReference[i]) continue;
        if (!procedure::IsVariableInput(i)) {
            // A skipped argument still owns its variables: one with three elements moves the
            // cursor by three, so that the next argument meets its own.
            m_pVarCursor += n;
            continue;
        }
        const int type = procedure::Type(i);
        const char* values = Slot(i);
        for (long e = 0; e < n; ++e) {
            RK_VarParam& v = **m_pVarCursor++;
            if (!zeb::IsSolverVariable(v)) continue;
            if (type == RK_TYPE_REAL) {
                double x;
                std::memcpy(&x, values + e * sizeof x, sizeof x);
                // A NaN left by the routine differs from every value and is therefore written.
                if (v.Real() != x) WriteBack(v, x);
            } else if (type == RK_TYPE_STRING) {
                if (!kind::IsFortran()) continue;
                char text[RK_STRING_FIELD + 1];
                const char* field = values + e * RK_STRING_FIELD;
                // Trailing blanks and nulls are padding: a field holding AB and blanks compares as
                // AB. A field of padding alone has length 0 and leaves the variable unchanged.
                int length = RK_STRING_FIELD;
                while (length > 0 && (field[length - 1] == ' ' || field[length - 1] == '\0'))
                    --length;
                std::memcpy(text, field, length);
                text[length] = '\0';
                if (length > 0 && std::strcmp(v.String(), text) != 0)
                    WriteBack(v, static_cast<const char*>(text));
            } else {
                std::int32_t x;
                std::memcpy(&x, values + e * sizeof x, sizeof x);
                if (zeb::IntegerValue(v) != x) WriteBack(v, static_cast<double>(x));
            }
        }
    }
    m_iDim = 0;
    m_iArg = 0;
}

// The routine runs unless the same call type succeeded last with the same input values (and
// the procedure has inputs and does not ask to be called always). A failed call records no
// call type, so the next request calls again.
RK_PROCEDURE_TEMPLATE_HEAD
int RK_PROCEDURE_TEMPLATE_CLASS::CallFn(CallType type, bool flag) {
    if (!m_pBlock) return kProcNotFinalized;
    CallType effective = type;
    switch (type) {
    case RK_ProcedureType::ePrecall:
        if (this->LastCall(RK_ProcedureType::ePrecall)) return 0;
        // Later calls receive the workspace as the routine left it; this method clears it for a
        // precall only.
        std::memset(m_pWorkspace, 0, sizeof(double) * m_nWorkspace);
        m_bCallNeeded = true;
        break;
    case RK_ProcedureType::ePostcall:
        if (this->LastCall(RK_ProcedureType::ePostcall) || this->LastCall(-1)) return 0;
        m_bCallNeeded = true;
        break;
    default:
        // The requested type is replaced here: whether the procedure returns derivatives decides
        // which call is made.
        effective = P()->ReturnsDerivatives() ? RK_ProcedureType::eDerivativeCall
                                              : RK_ProcedureType::eResidualCall;
        // A false value is provisional, as packing turns it true on the first changed input.
        m_bCallNeeded = !(this->LastCall(effective) && !P()->AlwaysCall() && inputs != 0);
        break;
    }
    PackInputVars();
    if (!m_bCallNeeded) return 0;
    m_bDifferencesHeld = false;
    if (P()->PresetOutputs()) PackOutputVars();
    int ifail = RK_IFAIL_ON_ENTRY;
    // The routine receives pointers, so it gets local copies; anything it stores there leaves
    // effective and the member count intact.
    int callType = effective;
    int count = m_nRoutineCount;
    // What the routine reports concerns this procedure.
    const zeb::MessageLabel label(*this);
    // Loading comes before the properties call begins, so this early return leaves none open.
    if (const int loaded = this->EnsureCompatibleDLLLoaded(version); loaded < 0) return loaded;
    RK_COMPONENTLISTNAME* list = this->ComponentListName();
    if (list) zeb::BeginPropertiesCall(list);
    // The two conventions take different argument lists, and only the branch for this version is
    // compiled. Both pass the same block twice, as inputs and as outputs, told apart by the
    // offsets from 0 and from inputs.
    if constexpr (version == 4) {
        int scratch[4] = {};
        kind::GetProcedure13Address(m_pRoutine)(
            &callType, m_pBlock, m_DimSizes, m_pBlock, m_DimSizes + m_iOutputDims, GetOffsets(0),
            GetOffsets(inputs), &m_iRoutineInt, m_pRoutineReals, &count, &scratch[0], &scratch[1],
            &scratch[2], &scratch[3], m_pWorkspace, &ifail);
    } else {
        kind::GetProcedureAddress(m_pRoutine)(
            m_pBlock, m_DimSizes, m_pBlock, m_DimSizes + m_iOutputDims, GetOffsets(0),
            GetOffsets(inputs), &ifail, &m_iRoutineInt, m_pRoutineReals, &count, m_pWorkspace,
            &m_nOutputs, &m_nInputValues, &callType);
    }
    if (list) zeb::EndPropertiesCall(list);
    const int result = this->CheckIFailAndOutputs(ifail, effective, flag);
    // Leaving here on failure means that no input is written back and no derivative negated.
    if (result < 0) return result;
    if (this->LastCall(RK_ProcedureType::eResidualCall) ||
        this->LastCall(RK_ProcedureType::eDerivativeCall)) {
        if (P()->PostsetInputs()) UnpackInputVars();
    }
    // Reached only after the routine has run; a skipped call returned earlier, so derivatives
    // already negated are not negated again.
    if (this->LastCall(RK_ProcedureType::eDerivativeCall)) P()->NegateDerivatives();
    return result;
}
