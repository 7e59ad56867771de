/*
 * Recording routines for the procedure tests. Each keeps what it receives and computes, for
 * input values x_j (all reals, one slot each, contiguous from the first input) and output value
 * o:
 *     y_o = (o + 1) * sum_j (j + 1) * x_j^2
 * with, on a derivative call, dy_o/dx_j = 2 (o + 1) (j + 1) x_j in the real array. The failing
 * routine reports failure through the flag after recording.
 */
#include "recording.h"

#include <string.h>

/* The log belongs to the loaded library, not to a test, so calls pile up across tests until
   RecordingReset runs. */
static RecordedRoutineCall g_calls[REC_MAX_CALLS];
static int g_count;

/* Hands out the log itself, not a copy. The caller has to copy the entries it wants before the
   next reset, and read no more than the count. */
RK_ROUTINE_EXPORT const RecordedRoutineCall* RecordedCalls(int* count) {
    *count = g_count;
    return g_calls;
}

RK_ROUTINE_EXPORT void RecordingReset(void) {
    g_count = 0;
    memset(g_calls, 0, sizeof g_calls);
}

/* Fills the next free entry and returns it for the caller to complete. Once the log is full the
   last entry is reused: after 65 calls the count is still 64 and entry 63 holds the latest call. */
static RecordedRoutineCall* Record(const char* routine, int form, int callType, int ifail, int mode,
                                   const double* reals, int nReals, const double* workspace) {
    RecordedRoutineCall* c = &g_calls[g_count < REC_MAX_CALLS ? g_count++ : REC_MAX_CALLS - 1];
    /* Clears what a reused entry held. It also supplies the terminating zero for both strncpy
       calls below, which copy at most one byte less than their fields hold. */
    memset(c, 0, sizeof *c);
    strncpy(c->routine, routine, sizeof c->routine - 1);
    c->form = form;
    c->callType = callType;
    c->ifailOnEntry = ifail;
    c->mode = mode;
    c->realsGiven = reals != 0;
    c->nReals = nReals;
    c->workspaceGiven = workspace != 0;
    /* A missing workspace also gives 0.0 here; workspaceGiven tells the two cases apart. */
    c->workspaceFirst = workspace ? workspace[0] : 0.0;
    c->activeComponents = RK_ActiveComponentCount();
    /* The first name is asked for only when the list has an entry; otherwise the field stays an
       empty string. */
    if (c->activeComponents > 0)
        strncpy(c->firstComponent, RK_ActiveComponentName(0), RK_STRING_FIELD);
    return c;
}

/* With inputs 2 and 3 and one output, y_0 = 1 * 4 + 2 * 9 = 22 and the derivatives are 4 and 12. */
static void Squares(double* block, const int* inputOffsets, const int* outputOffsets,
                    int nInputValues, int nOutputs, int callType, double* reals, int nReals) {
    /* Finds the first input and reads the others right behind it, so the inputs have to lie next
       to each other in the block. */
    const double* x = rk_arg_slot(block, inputOffsets, 0, RK_FORTRAN_BASE);
    int o, j;
    for (o = 0; o < nOutputs; ++o) {
        double y = 0.0;
        for (j = 0; j < nInputValues; ++j) y += (j + 1) * x[j] * x[j];
        rk_output_set(block, outputOffsets, RK_FORTRAN_BASE, o, (o + 1) * y);
    }
    /* The outputs are already set at this point. Derivatives follow only when the call asks for
       them and the real array has room for every output and input pair: one output and two inputs
       need two reals. Otherwise the array is left untouched. */
    if (callType != RK_CALL_DERIVATIVES || !reals || nReals < nOutputs * nInputValues) return;
    for (o = 0; o < nOutputs; ++o)
        for (j = 0; j < nInputValues; ++j)
            reals[rk_derivative_index(o, j, nInputValues)] = 2.0 * (o + 1) * (j + 1) * x[j];
}

/* Copies what fits and drops the rest, so a large call cannot run past the entry's fixed arrays. */
static void KeepArguments(RecordedRoutineCall* c, const double* block, const int* inputOffsets,
                          const int* outputOffsets, int nInputs, int nOutputArgs) {
    int k;
    for (k = 0; k < nInputs && k < REC_MAX_ARGS; ++k) c->inputOffsets[k] = inputOffsets[k];
    for (k = 0; k < nOutputArgs && k < REC_MAX_ARGS; ++k) c->outputOffsets[k] = outputOffsets[k];
    /* Offsets count from 1, hence the subtraction. With the first input at 1 and the first output
       at 3, block[0] and block[1] are kept. */
    if (nInputs > 0)
        for (k = 0; k < REC_MAX_VALUES && inputOffsets[0] - 1 + k < outputOffsets[0] - 1; ++k)
            c->inputs[k] = block[inputOffsets[0] - 1 + k];
}

/* The input arguments are the slots before the first output. */
RK_ROUTINE_EXPORT void RecSquares14(double* inputValues, int* inputDims, double* outputValues,
                                    int* outputDims, int* inputOffsets, int* outputOffsets,
                                    int* ifail, int* mode, double* reals, int* nReals,
                                    double* workspace, int* nOutputs, int* nInputValues,
                                    int* callType) {
    /* Recording comes before the flag is overwritten at the end, because the entry needs its value
       on entry. */
    RecordedRoutineCall* c =
        Record("RecSquares14", 14, *callType, *ifail, *mode, reals, *nReals, workspace);
    (void)inputDims;
    (void)outputDims;
    c->nOutputs = *nOutputs;
    c->nInputValues = *nInputValues;
    /* The number of input values serves as the number of input arguments, which holds when the
       inputs are scalars. */
    KeepArguments(c, inputValues, inputOffsets, outputOffsets, *nInputValues, 1);
    /* Inputs are read here through outputValues, while KeepArguments reads them through
       inputValues. Both pointers therefore have to address the start of the same block. */
    Squares(outputValues, inputOffsets, outputOffsets, *nInputValues, *nOutputs, *callType, reals,
            *nReals);
    *ifail = RK_IFAIL_SUCCESS;
}

/* One scalar output; the inputs are every slot before it. */
RK_ROUTINE_EXPORT void RecSquares16(int* callType, double* inputValues, int* inputDims,
                                    double* outputValues, int* outputDims, int* inputOffsets,
                                    int* outputOffsets, int* mode, double* reals, int* nReals,
                                    int* scratch1, int* scratch2, int* scratch3, int* scratch4,
                                    double* workspace, int* ifail) {
    /* This form carries no counts, so the number of inputs comes from the offsets: 3 - 1 = 2 for
       two scalars. The entry's own count fields stay zero. */
    const int nInputValues = outputOffsets[0] - inputOffsets[0];
    RecordedRoutineCall* c =
        Record("RecSquares16", 16, *callType, *ifail, *mode, reals, *nReals, workspace);
    (void)inputDims;
    (void)outputDims;
    c->scratch[0] = *scratch1;
    c->scratch[1] = *scratch2;
    c->scratch[2] = *scratch3;
    c->scratch[3] = *scratch4;
    KeepArguments(c, inputValues, inputOffsets, outputOffsets, nInputValues, 1);
    Squares(outputValues, inputOffsets, outputOffsets, nInputValues, 1, *callType, reals, *nReals);
    *ifail = RK_IFAIL_SUCCESS;
}

RK_ROUTINE_EXPORT void RecFail14(double* inputValues, int* inputDims, double* outputValues,
                                 int* outputDims, int* inputOffsets, int* outputOffsets, int* ifail,
                                 int* mode, double* reals, int* nReals, double* workspace,
                                 int* nOutputs, int* nInputValues, int* callType) {
    /* Records like the succeeding routine but leaves the output slots as they were, so the flag is
       what tells the host of the failure. */
    RecordedRoutineCall* c =
        Record("RecFail14", 14, *callType, *ifail, *mode, reals, *nReals, workspace);
    (void)inputDims;
    (void)outputValues;
    (void)outputDims;
    c->nOutputs = *nOutputs;
    c->nInputValues = *nInputValues;
    KeepArguments(c, inputValues, inputOffsets, outputOffsets, *nInputValues, 1);
    *ifail = 3;
}
