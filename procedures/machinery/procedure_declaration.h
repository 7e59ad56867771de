/*
 * Turns a call's argument declarations into a laid-out block and then into rows, by taking the
 * same declarations twice. While m_bFirstPass is set, SetArg, SetDimensionSize and Element check
 * the shape, count elements and reserve 8-byte slots; LastArgument then finalises the block and
 * rewinds the counters, and the second pass stores the variables' addresses. A refusal stays in
 * m_iStatus, which CreateEquationsAndSetGroup tests before it adds rows. NZAndEqnContribution
 * instead reads the first pass's counts, before LastArgument clears them.
 */
#pragma once
// Declaration of a call's arguments, the block layout and the procedure rows.
#include "procedures/machinery/procedure_template.h"

RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::CopyMembers(const RK_ProcedureTemplate& other) {
    m_nElements = other.m_nElements;
    m_nDimsLeft = other.m_nDimsLeft;
    m_iDim = other.m_iDim;
    m_iOutputDims = other.m_iOutputDims;
    std::memcpy(m_DimSizes, other.m_DimSizes, sizeof m_DimSizes);
    m_iArg = other.m_iArg;
    m_nSlots = other.m_nSlots;
    std::memcpy(m_Offsets, other.m_Offsets, sizeof m_Offsets);
    // The saved outputs are not shared: the old block is freed and Jacobian allocates another when
    // it next differences. The held differences lie in that same block, so their flag falls with
    // it.
    MyFree(m_pSavedOutputs);
    m_pSavedOutputs = nullptr;
    m_bDifferencesHeld = false;
    m_bFirstPass = other.m_bFirstPass;
    std::memcpy(m_ByReference, other.m_ByReference, sizeof m_ByReference);
    for (int i = 0; i <= inputs; ++i) m_Constants[i] = other.m_Constants[i];
    m_iStatus = other.m_iStatus;
    m_nGiven = other.m_nGiven;
    m_nFirstPassInputValues = other.m_nFirstPassInputValues;
}

RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::SetArg(bool byReference) {
    // Opening an argument closes the one before it. The second pass skips this and is checked by
    // its totals in LastArgument.
    if (m_bFirstPass) CloseArgument();
    const int next = m_iArg + 1;
    if (next < 0 || next >= TotalArgs()) {
        // Parked past the end, the index makes each further argument fail the same test.
        m_iArg = TotalArgs();
        Refuse();
        return;
    }
    m_iArg = next;
    m_ByReference[m_iArg] = byReference;
    m_nGiven = 0;
    // An output needs a variable to stand in its row, so a constant is refused there.
    if (!byReference && m_iArg >= inputs) Refuse();
    if (!m_bFirstPass) return;
    SetOffset(m_nSlots);
    m_nDimsLeft = procedure::Dimensions(m_iArg);
    // A scalar's slots are reserved now, rounded up: 4 bytes take (4 + 7) / 8 = 1 slot. An array
    // waits for its last size, with 1 as the start of the product.
    if (m_nDimsLeft == 0)
        m_nSlots += (kind::TypeSize(procedure::Type(m_iArg)) + 7) / 8;
    else
        m_nElements = 1;
    // At the first output m_iDim has counted the inputs' sizes, so the outputs' sizes begin here
    // in m_DimSizes.
    if (m_iArg == inputs) m_iOutputDims = m_iDim;
}

RK_PROCEDURE_TEMPLATE_HEAD
template <class V> void RK_PROCEDURE_TEMPLATE_CLASS::Constant(V value) {
    SetArg(false);
    if (!Open() || m_iArg >= inputs) return;
    // A constant counts as an input value but not as an input variable, so it has a column in the
    // derivative matrix and no term in the rows.
    ++m_nInputValues;
    m_Constants[m_iArg] = value;
}

// A constant is one value in a scalar's place; a by-reference argument has exactly its elements.
RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::CloseArgument() {
    if (!Open()) return;
    // Sizes 2 and 3 expect 6 elements; a size of 0 expects none.
    const long expected = !m_ByReference[m_iArg]               ? 0
                          : procedure::Dimensions(m_iArg) == 0 ? 1
                                                               : m_nElements;
    if (m_nDimsLeft != 0 || m_nGiven != expected) Refuse();
}

// The largest element count of one array argument: its block stays addressable in int slots.
inline constexpr long kMaxProcedureElements = 1L << 24;

RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::SetDimensionSize(int n) {
    if (!m_bFirstPass) return;
    // A procedure without array arguments takes no size (and has no room for one).
    if (dimensions == 0 || !Open() || m_nDimsLeft <= 0 || m_iDim >= dimensions || n < 0 ||
        m_nGiven != 0 || m_nElements * static_cast<long>(n) > kMaxProcedureElements) {
        // Sizes must come before elements. The limit is tested before the product is stored: 5000
        // by 4000 gives 20,000,000, above 16,777,216, so the second size is refused.
        Refuse();
        return;
    }
    m_DimSizes[m_iDim++] = n;
    m_nElements *= n;
    if (--m_nDimsLeft != 0) return;
    const int type = procedure::Type(m_iArg);
    // The C convention's element pointers are pointer-sized.
    if (!kind::IsFortran() && type == RK_TYPE_STRING)
        m_nSlots += static_cast<int>((sizeof(char*) * m_nElements + 7) / 8);
    // For strings the characters follow the pointer table, whose rounding to whole slots must
    // match InitializeCStrings.
    m_nSlots += (kind::TypeSize(type) * m_nElements + 7) / 8;
}

RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::Element(RK_VarParam& v) {
    if (!Open() || !m_ByReference[m_iArg] || (m_bFirstPass && m_nDimsLeft != 0)) {
        Refuse();
        return;
    }
    ++m_nGiven;
    if (m_iArg < inputs) {
        if (m_bFirstPass) {
            if (zeb::IsSolverVariable(v)) ++m_nSolverInputs;
        } else {
            // Tested before the write, so a second pass with more elements than the first cannot
            // run past the arrays.
            if (m_nInputVars >= this->InputCapacity()) {
                Refuse();
                return;
            }
            m_pArgVars[m_nInputVars] = &v;
            m_cellEpoch = 0;
            m_pSolverInput[m_nInputVars] = zeb::IsSolverVariable(v);
        }
        ++m_nInputVars;
        ++m_nInputValues;
        return;
    }
    if (!m_bFirstPass) {
        if (m_nOutputs >= m_nOutputValues) {
            Refuse();
            return;
        }
        Outputs()[m_nOutputs] = &v;
        m_cellEpoch = 0;
    }
    ++m_nOutputs;
}

RK_PROCEDURE_TEMPLATE_HEAD
int RK_PROCEDURE_TEMPLATE_CLASS::LastArgument() {
    if (!m_bFirstPass) {
        // Solver inputs are recounted because the number of terms per row was declared from the
        // first pass; a variable whose status changed in between is refused.
        int solver = 0;
        for (int k = 0; k < m_nInputVars; ++k) solver += m_pSolverInput[k];
        if (m_iArg != TotalArgs() - 1 || m_nInputVars != this->InputCapacity() ||
            m_nOutputs != m_nOutputValues || m_nInputValues != m_nFirstPassInputValues ||
            solver != m_nSolverInputs)
            Refuse();
        return m_iStatus;
    }
    CloseArgument();
    if (m_iArg != TotalArgs() - 1) Refuse();
    if (m_iStatus == 0) {
        // This must precede the reset below, while the counters still hold the first pass's
        // totals.
        P()->CreateDerivatives();
        if (P()->ReturnsDerivatives() && !m_pDerivatives && m_nOutputs > 0 && m_nInputValues > 0)
            Refuse(kProcNoMemory);
    }
    if (m_iStatus == 0) {
        if (const int r = this->FinalizeConstruction(GetOffset(inputs), m_nSlots); r < 0) Refuse(r);
    }
    m_nFirstPassInputValues = m_nInputValues;
    m_nInputVars = 0;
    m_nOutputs = 0;
    m_nInputValues = 0;
    m_iArg = -1;
    m_bFirstPass = false;
    return m_iStatus;
}

// Each output element gives one row with its own term and one per solver input: 2 outputs and 3
// solver inputs make 2 * 3 + 2 = 8 nonzeros.
RK_PROCEDURE_TEMPLATE_HEAD
int RK_PROCEDURE_TEMPLATE_CLASS::NZAndEqnContribution(RK_ModelType* model, int group,
                                                      int& equations) {
    model->SetGroupLimits(group);
    equations += m_nOutputs;
    return m_nOutputs * m_nSolverInputs + m_nOutputs;
}

// One row per output element, named "[j]" for a scalar output j and "[j_l]" for element l of
// an array output, with the output variable and every solver-variable input element as its
// terms. An object whose declarations were refused, or that has no output element, creates no
// row: it deletes itself and registers an absent call.
RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::CreateEquationsAndSetGroup(int group, int id, int*& rows,
                                                             int*& cols, int& row,
                                                             RK_ModelType* model, const char* label,
                                                             int flag) {
    if (m_bFirstPass || m_iStatus < 0 || m_nOutputs == 0) {
        model->AddProcCall(nullptr, group);
        delete this;
        return;
    }
    char name[1024];
    int element = 1;
    int dim = m_iOutputDims;
    for (int j = 1; j <= outputs; ++j) {
        const int arg = inputs + j - 1;
        const int n = procedure::Dimensions(arg);
        const long count = kind::ElementCount(n, m_DimSizes + dim);
        dim += n;
        for (long l = 1; l <= count; ++l, ++element) {
            if (n == 0)
                std::snprintf(name, sizeof name, "[%d]", j);
            else
                std::snprintf(name, sizeof name, "[%d_%ld]", j, l);
            auto* equation =
                new RK_ProcedureEquationType(this, element, id, model, label, row, flag, name);
            if (!equation) {
                Refuse(kProcNoMemory);
                model->AddProcCall(this, group);
                return;
            }
            model->AddEquation(equation, row, group);
            model->AddProcExpression(this, element, row - 1, label);
            // Jacobian writes its values in this order, the output's 1.0 first and then the solver
            // inputs as declared, so the two must change together.
            model->AddTerm(*Outputs()[element - 1], rows, cols, row - 1);
            for (int k = 0; k < m_nInputVars; ++k)
                if (m_pSolverInput[k]) model->AddTerm(*m_pArgVars[k], rows, cols, row - 1);
        }
    }
    model->AddProcCall(this, group);
}

RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::InitializeCStrings() {
    int dim = 0;
    for (int i = 0; i < inputs; ++i) {
        if (procedure::Dimensions(i) == 0) continue;
        // Called before the type test because it also moves dim past this array's sizes, which
        // later arrays rely on.
        const long n = InputElements(i, dim);
        if (procedure::Type(i) != RK_TYPE_STRING) continue;
        char* table = Slot(i);
        char* strings = table + (n * static_cast<long>(sizeof(char*)) + 7) / 8 * 8;
        for (long k = 0; k < n; ++k) {
            char* element = strings + k * kind::TypeSize(RK_TYPE_STRING);
            // The pointers lead into the block itself, so they hold only while it stays where it
            // is.
            std::memcpy(table + k * sizeof(char*), &element, sizeof element);
        }
    }
}
