#pragma once
// What an entry point of our routine libraries sees of one call, in either calling form, and how
// it answers. Entry points are thin: they read their arguments here, hand them to the routine's
// numerical core and store its results; the failure flag is set in one place (Finish).
#include "common/routine_abi.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace utility_routine {

class Frame {
public:
    Frame(double* inputs, const int* inputDims, double* outputs, const int* outputDims,
          const int* inputOffsets, const int* outputOffsets, int base, double* reals, int nReals,
          double* workspace, int nOutputs, int nInputValues, int callType)
        : m_inputs(inputs), m_inputDims(inputDims), m_outputs(outputs), m_outputDims(outputDims),
          m_inputOffsets(inputOffsets), m_outputOffsets(outputOffsets), m_base(base),
          m_reals(reals), m_nReals(nReals), m_workspace(workspace), m_nOutputs(nOutputs),
          m_nInputValues(nInputValues), m_callType(callType) {}

    int CallType() const { return m_callType; }
    int InputValues() const { return m_nInputValues; }
    int Outputs() const { return m_nOutputs; }
    // Size of dimension d counted over all array inputs (outputs) in argument order.
    int InputDim(int d) const { return m_inputDims[d]; }
    int OutputDim(int d) const { return m_outputDims[d]; }
    double* Workspace() const { return m_workspace; }

    double Real(int a, int k = 0) const {
        return rk_real_in(m_inputs, m_inputOffsets, a, m_base, k);
    }
    std::int32_t Integer(int a, int k = 0) const {
        return rk_int_in(m_inputs, m_inputOffsets, a, m_base, k);
    }
    // A scalar text of either convention, trailing blanks removed.
    std::string Text(int a) const {
        if (m_base == RK_FORTRAN_BASE) {
            char text[RK_STRING_FIELD + 1];
            rk_fortran_string_in(m_inputs, m_inputOffsets, a, 0, text);
            return text;
        }
        return Bounded(rk_c_string_in(m_inputs, m_inputOffsets, a));
    }
    // Element k of a text array of the C convention.
    std::string CTextElement(int a, int k) const {
        return Bounded(rk_c_string_element(m_inputs, m_inputOffsets, a, k));
    }

    // The value standing in output slot o: the output variable's value for a procedure that
    // presets its outputs, else what the routine wrote last.
    double Output(int o) const { return rk_arg_slot(m_outputs, m_outputOffsets, 0, m_base)[o]; }
    void SetOutput(int o, double v) { rk_output_set(m_outputs, m_outputOffsets, m_base, o, v); }

    bool Expect(int inputValues, int outputs) const {
        return m_nInputValues == inputValues && m_nOutputs == outputs;
    }

    // Row o of the derivative matrix, d(output o)/d(input value j) for j = 0, 1, ... (columns not
    // given are 0); written only on a derivative call whose matrix has room for every row.
    void SetDerivatives(int o, std::initializer_list<double> row) {
        if (m_callType != RK_CALL_DERIVATIVES || !m_reals || m_nInputValues <= 0 ||
            m_nReals < m_nOutputs * m_nInputValues)
            return;
        int j = 0;
        for (double d : row)
            if (j < m_nInputValues) m_reals[rk_derivative_index(o, j++, m_nInputValues)] = d;
        while (j < m_nInputValues) m_reals[rk_derivative_index(o, j++, m_nInputValues)] = 0.0;
    }

    // The failure flag: success only when the routine succeeded and left every output finite.
    void Finish(int* ifail, bool ok) const {
        for (int o = 0; ok && o < m_nOutputs; ++o) ok = std::isfinite(Output(o));
        *ifail = ok ? RK_IFAIL_SUCCESS : RK_IFAIL_ON_ENTRY;
    }

private:
    // A C text is read only up to its field's end, whether or not it is terminated there.
    static std::string Bounded(const char* text) {
        return text ? std::string(text, strnlen(text, RK_STRING_FIELD)) : std::string();
    }

    double* m_inputs;
    const int* m_inputDims;
    double* m_outputs;
    const int* m_outputDims;
    const int* m_inputOffsets;
    const int* m_outputOffsets;
    int m_base;
    double* m_reals;
    int m_nReals;
    double* m_workspace;
    int m_nOutputs;
    int m_nInputValues;
    int m_callType;
};

// A routine's body: reads its arguments from the frame, writes its outputs (and derivatives) and
// answers whether it succeeded.
using Body = bool (*)(Frame&);

inline void Run14(Body body, int base, double* inputs, int* inputDims, double* outputs,
                  int* outputDims, int* inputOffsets, int* outputOffsets, int* ifail, double* reals,
                  int* nReals, double* workspace, int* nOutputs, int* nInputValues, int* callType) {
    Frame frame(inputs, inputDims, outputs, outputDims, inputOffsets, outputOffsets, base, reals,
                nReals ? *nReals : 0, workspace, *nOutputs, *nInputValues, *callType);
    frame.Finish(ifail, body(frame));
}

// The 16-argument form does not hand the counts over: the routine knows them from its
// procedure's shapes.
inline void Run16(Body body, int nInputValues, int nOutputs, int* callType, double* inputs,
                  int* inputDims, double* outputs, int* outputDims, int* inputOffsets,
                  int* outputOffsets, double* reals, int* nReals, double* workspace, int* ifail) {
    Frame frame(inputs, inputDims, outputs, outputDims, inputOffsets, outputOffsets,
                RK_FORTRAN_BASE, reals, nReals ? *nReals : 0, workspace, nOutputs, nInputValues,
                *callType);
    frame.Finish(ifail, body(frame));
}

// Texts of a fixed vocabulary compare without regard to case.
inline bool SameWord(const std::string& text, const char* word) {
    if (text.size() != std::strlen(word)) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

inline bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace utility_routine

// The parameter lists of the two calling forms, for the exported entry points, and the calls
// that hand them to Run14 and Run16.
#define ROUTINE_FORM14_PARAMETERS                                                                  \
    double *inputs, int *inputDims, double *outputs, int *outputDims, int *inputOffsets,           \
        int *outputOffsets, int *ifail, int *, double *reals, int *nReals, double *workspace,      \
        int *nOutputs, int *nInputValues, int *callType
#define ROUTINE_RUN14(body, base)                                                                  \
    utility_routine::Run14(body, base, inputs, inputDims, outputs, outputDims, inputOffsets,       \
                           outputOffsets, ifail, reals, nReals, workspace, nOutputs, nInputValues, \
                           callType)
#define ROUTINE_FORM16_PARAMETERS                                                                  \
    int *callType, double *inputs, int *inputDims, double *outputs, int *outputDims,               \
        int *inputOffsets, int *outputOffsets, int *, double *reals, int *nReals, int *, int *,    \
        int *, int *, double *workspace, int *ifail
#define ROUTINE_RUN16(body, nInputValues, nOutputs)                                                \
    utility_routine::Run16(body, nInputValues, nOutputs, callType, inputs, inputDims, outputs,     \
                           outputDims, inputOffsets, outputOffsets, reals, nReals, workspace,      \
                           ifail)
