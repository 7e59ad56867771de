#pragma once
// The one machinery behind every procedure class: the declaration of a call's arguments in two
// passes, the argument block they lay out, the routine call with its skip rule, and the
// procedure rows' residuals and derivatives.
//
// A model declares a call's arguments in order (inputs, then outputs): a constant with
// Argument(value), a scalar variable or parameter with Argument(v), an array with Argument(),
// one SetDimensionSize(n) per dimension and one Element(v) per element. A sizing object sees one
// pass and reports NZAndEqnContribution; the object a model keeps sees the same declarations
// twice, each pass ended by LastArgument, and then CreateEquationsAndSetGroup.
//
// Declarations that do not fit the procedure (more arguments, dimension sizes or elements than
// it takes, too few of them, a constant where an array or an output belongs) are refused: the
// object records kProcBadDeclaration, LastArgument answers it, and the object creates no rows.
#include "frame/export.h"
#include "zebexp/container.h"
#include "zebexp/procedures.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

template <class procedure, int inputs, int outputs, int dimensions, class kind, int version>
class TOLVANE_EXPORT RK_ProcedureTemplate : public kind {
    static_assert(inputs >= 0 && outputs >= 1 && dimensions >= 0);
    static_assert(version == 1 || version == 2 || version == 4);

public:
    using CallType = RK_ProcedureType::CallType;

    // User-provided, so that the explicit instantiation of a procedure's instance defines (and
    // exports) it.
    RK_ProcedureTemplate() {}
    // A copy starts without saved outputs of its own.
    RK_ProcedureTemplate(const RK_ProcedureTemplate& other) : kind(other) { CopyMembers(other); }
    RK_ProcedureTemplate& operator=(const RK_ProcedureTemplate& other) {
        if (this != &other) {
            kind::operator=(other);
            CopyMembers(other);
        }
        return *this;
    }
    ~RK_ProcedureTemplate() override { MyFree(m_pSavedOutputs); }

    // Marked one by one: the procedure classes use them before the template is instantiated
    // explicitly, which would otherwise leave them hidden as inlines.
    TOLVANE_EXPORT static constexpr int InputArgs() { return inputs; }
    TOLVANE_EXPORT static constexpr int OutputArgs() { return outputs; }
    TOLVANE_EXPORT static constexpr int TotalArgs() { return inputs + outputs; }

    const char* ProcedureName() const override = 0;
    const char* DLLName() const override = 0;

    procedure* P() { return static_cast<procedure*>(this); }
    const procedure* P() const { return static_cast<const procedure*>(this); }

    // Declaration.
    void SetArg(bool byReference);
    void Argument(const char* value) { Constant(value); }
    void Argument(RK_StringSetIter& element) { Constant(element.Value()); }
    void Argument(int value) { Constant(value); }
    void Argument(RK_IntegerSetIter& element) { Constant(element.Value()); }
    void Argument(double value) { Constant(value); }
    void Argument(RK_VarParam& v) {
        SetArg(true);
        Element(v);
    }
    void Argument() { SetArg(true); }
    void SetDimensionSize(int n);
    void Element(RK_VarParam& v);
    // Ends a declaration pass: 0, or the first negative status of the declarations so far.
    int LastArgument();
    int DeclarationStatus() const { return m_iStatus; }

    void SetOffset(int slot) { m_Offsets[m_iArg] = slot + kind::LanguageBaseIndex(); }
    int GetOffset(int i) const { return m_Offsets[i] - kind::LanguageBaseIndex(); }
    int* GetOffsets(int i) { return m_Offsets + i; }
    int GetIntegerArg(int i) const { return m_Constants[i].Integer(); }
    double GetRealArg(int i) const { return m_Constants[i].Real(); }
    const char* GetStringArg(int i) const { return m_Constants[i].String(); }
    bool ByReference(int i) const { return m_ByReference[i]; }

    int NZAndEqnContribution(RK_ModelType* model, int group, int& equations);
    void CreateEquationsAndSetGroup(int group, int id, int*& rows, int*& cols, int& row,
                                    RK_ModelType* model, const char* label, int flag);
    // With the C convention the host calls it once the block exists; with the Fortran one
    // nothing calls it.
    void InitializeCStrings();

    // Evaluation.
    int Jacobian(double* values, int& pos) override;
    int Residuals(double* residuals, int& pos) override;
    // The routine's own answer for output value o at the last evaluation: a residual, the output
    // less that answer, keeps only the output's rounding of a trace answered where the output
    // stands at a default far above it.
    double OutputValue(int o) const { return OutputSlots()[o]; }
    int CallFn(CallType type, bool flag);
    void PackInputVars();
    void PackOutputVars();
    void UnpackInputVars();
    bool PackVal(int value);
    bool PackVal(double value);
    bool PackVal(const char* value);
    bool PackVarInteger();
    bool PackVarReal();
    bool PackVarString();

protected:
    using kind::m_bCallNeeded;
    using kind::m_cellEpoch;
    using kind::m_iRoutineInt;
    using kind::m_nInputValues;
    using kind::m_nInputVars;
    using kind::m_nOutputs;
    using kind::m_nOutputValues;
    using kind::m_nRoutineCount;
    using kind::m_nSolverInputs;
    using kind::m_nWorkspace;
    using kind::m_pArgCells;
    using kind::m_pArgVars;
    using kind::m_pBlock;
    using kind::m_pDerivatives;
    using kind::m_pRoutine;
    using kind::m_pRoutineReals;
    using kind::m_pSolverInput;
    using kind::m_pVarCursor;
    using kind::m_pWorkspace;

private:
    template <class V> void Constant(V value);
    // Checks the argument just declared (first pass): all its sizes and exactly its elements.
    void CloseArgument();
    void Refuse(int status = kProcBadDeclaration) {
        if (m_iStatus == 0) m_iStatus = status;
    }
    bool Open() const { return m_iArg >= 0 && m_iArg < TotalArgs(); }
    // Elements of input i, whose dimension sizes start at `dim` (advanced past them).
    long InputElements(int i, int& dim) const {
        const int n = procedure::Dimensions(i);
        const long count = kind::ElementCount(n, m_DimSizes + dim);
        dim += n;
        return count;
    }
    RK_VarParam** Outputs() const { return m_pArgVars + this->InputCapacity(); }
    double* OutputSlots() const { return m_pBlock + this->FirstOutputSlot(); }
    char* Slot(int i) const { return reinterpret_cast<char*>(m_pBlock + GetOffset(i)); }
    template <class V> void WriteBack(RK_VarParam& v, V x);
    double Quotient(double d, double h) const;
    bool Vanishes() const;
    bool Forms() const;
    double Rest(const double* values) const;
    // Within the rounding of the phase fractions' sum, the phase they leave out is absent.
    static constexpr double kRestRounding = 4.0 * std::numeric_limits<double>::epsilon();
    // The place among the output values of the first value of output `output`.
    int OutputValueIndex(int output) const;
    // Whether the routine's outputs follow from its input values alone, as the skip rule takes
    // them to: no state kept between calls (a routine that keeps one is cleared by a pre-call),
    // no inputs written back, no call made always.
    bool InputsAlone() const {
        constexpr bool keepsState =
            !std::is_same_v<decltype(&procedure::Precall), int (RK_ProcedureType::*)(bool)>;
        return !keepsState && !P()->AlwaysCall() && !P()->PostsetInputs() && inputs != 0;
    }
    // What the forward differences read beside the input values: each solver input's and
    // output's bounds. (Outputs a routine starts from are no more read than by the skip rule: the
    // state's outputs, not called again where only they moved, keep their derivatives.)
    int DifferencesReadCount() const;
    void DifferencesRead(double* into) const;
    void CopyMembers(const RK_ProcedureTemplate& other);

    int m_nElements = 0;
    int m_nDimsLeft = 0;
    int m_iDim = 0;
    int m_iOutputDims = 0;
    int m_DimSizes[dimensions + 1] = {};
    int m_iArg = -1;
    int m_nSlots = 0;
    int m_Offsets[inputs + outputs] = {};
    // The outputs of the state whose derivatives are differenced; after them, the derivative
    // values of the last differencing and what it read besides the input values (and room for
    // what the next one would read), held while no routine call follows.
    double* m_pSavedOutputs = nullptr;
    bool m_bDifferencesHeld = false;
    bool m_bFirstPass = true;
    bool m_ByReference[inputs + outputs] = {};
    ConstProcValue m_Constants[inputs + 1];
    // Declaration checks: the first refusal, the elements given to the open argument and the
    // first pass's count of input values.
    int m_iStatus = 0;
    long m_nGiven = 0;
    int m_nFirstPassInputValues = 0;
};

#define RK_PROCEDURE_TEMPLATE_HEAD                                                                 \
    template <class procedure, int inputs, int outputs, int dimensions, class kind, int version>
#define RK_PROCEDURE_TEMPLATE_CLASS                                                                \
    RK_ProcedureTemplate<procedure, inputs, outputs, dimensions, kind, version>

#include "procedures/machinery/procedure_call.h"
#include "procedures/machinery/procedure_declaration.h"
#include "procedures/machinery/procedure_evaluation.h"
