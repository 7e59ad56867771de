#ifndef TOLVANE_ROUTINE_ABI_H
#define TOLVANE_ROUTINE_ABI_H
/*
 * The calling forms between the host's procedure objects and the external routines, as the
 * routines see them. This is the one definition: the host's procedure support calls through
 * these types and every routine library implements them.
 *
 * Exporting. A routine library is a shared library "lib<DLLName>.so" in the build's routine
 * directory; each routine is exported with C linkage under its exact routine name
 * (RK_ROUTINE_EXPORT). The host loads nothing from any other place.
 *
 * The argument block. One array of 8-byte slots holds the input values and, after them, the
 * output values; every argument starts on a slot boundary. Both "input values" and "output
 * values" positions of a call receive the start of this same block.
 *
 *   type code 2 (integer): a 32-bit signed integer in the first 4 bytes of its slot; array
 *                          elements are contiguous 32-bit integers.
 *   type code 4 (real):    a 64-bit IEEE double per slot; array elements contiguous.
 *   type code 5 (string):  Fortran base: a field of RK_STRING_FIELD characters, blank-padded and
 *                          not terminated; array elements are contiguous fields.
 *                          C base: a scalar is a NUL-terminated text of at most
 *                          RK_STRING_FIELD - 1 characters in a field of RK_STRING_FIELD bytes; an
 *                          array starts with a table of element pointers, one pointer-sized
 *                          (8-byte) entry per element, followed at the next slot boundary by the
 *                          elements, one NUL-terminated field of RK_STRING_FIELD bytes each.
 *   Outputs are always reals, one slot per output value.
 *
 * Offsets. The input offset list has one entry per input argument (constants included) in
 * argument order; the output offset list one per output argument. An entry is the argument's
 * first slot index plus the convention's language base index: RK_FORTRAN_BASE (1) for the
 * Fortran base, RK_C_BASE (0) for the C base. A Fortran-base routine therefore reads argument a
 * at block[offsets[a] - 1], a C-base routine at block[offsets[a]].
 *
 * Dimension sizes. The input size list holds, in argument order, the sizes of every dimension of
 * every array input (scalar and constant inputs have no entry); the output size list the same for
 * the outputs.
 *
 * Input values. Counted over all inputs in argument order: every element of an input given by
 * reference, and one value for each input given as a constant (a constant is always a scalar).
 * The 14-argument form passes this count; a 16-argument routine derives it from its shapes.
 *
 * Failure flag. It holds 1 on entry. The routine sets it to 0 on success; any other value is a
 * failure. The host also treats an output value that is not finite as a failure.
 *
 * Host items. The integer cell (position 8) holds the procedure's mode. The real array
 * (position 9) is the procedure's derivative matrix, or null for a procedure that returns no
 * derivatives; the count (position 10) is the number of reals it holds. The workspace (position
 * 11 of the 14-argument form, 15 of the 16-argument form) has RK_ROUTINE_WORKSPACE reals, kept
 * between calls and cleared by the host before every precall. The four scratch integers of the
 * 16-argument form are 0 on entry and not read back.
 *
 * Derivatives. A call of type RK_CALL_DERIVATIVES computes the outputs and writes
 * d(output value o)/d(input value j) at reals[o * nInputValues + j] of the real array, row-major
 * (nOutputValues rows of nInputValues columns, input values counted as above), writing nothing
 * when the array is null or its count is smaller than that. The host negates the matrix after a
 * successful call, so that it holds the derivatives of the residuals (output variable minus the
 * routine's value).
 */
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
#define RK_ROUTINE_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define RK_ROUTINE_EXPORT __attribute__((visibility("default")))
#endif

enum { RK_CALL_RESIDUAL = 0, RK_CALL_PRECALL = 1, RK_CALL_POSTCALL = 2, RK_CALL_DERIVATIVES = 4 };

enum { RK_TYPE_INTEGER = 2, RK_TYPE_REAL = 4, RK_TYPE_STRING = 5 };

enum { RK_FORTRAN_BASE = 1, RK_C_BASE = 0 };

enum { RK_STRING_FIELD = 40, RK_ROUTINE_WORKSPACE = 256 };

/* The mixture molecular weight routine's modes: 0, of the fractions as given (sum x MW); or of
 * the fractions normalised (sum x MW / sum x), intensive as the phase densities are, for a phase
 * carried at an unnormalised incipient composition. */
enum { RK_MOLWEIGHT_OF_FRACTIONS = 0, RK_MOLWEIGHT_NORMALISED = 1 };

enum { RK_IFAIL_ON_ENTRY = 1, RK_IFAIL_SUCCESS = 0 };

/* Interface versions 1 and 2. */
typedef void (*RK_Routine14)(double* inputValues, int* inputDims, double* outputValues,
                             int* outputDims, int* inputOffsets, int* outputOffsets, int* ifail,
                             int* mode, double* reals, int* nReals, double* workspace,
                             int* nOutputs, int* nInputValues, int* callType);

/* Interface version 4. */
typedef void (*RK_Routine16)(int* callType, double* inputValues, int* inputDims,
                             double* outputValues, int* outputDims, int* inputOffsets,
                             int* outputOffsets, int* mode, double* reals, int* nReals,
                             int* scratch1, int* scratch2, int* scratch3, int* scratch4,
                             double* workspace, int* ifail);

/*
 * The component list of the call in progress. Around the routine call of a procedure that names
 * a component list, the host makes that list current; a routine reads its components (in the
 * list's order) and its named options here. Outside such a call the count is 0 and every answer
 * is null. Defined by the host runtime (zebexp), which every routine library links.
 */
#ifdef __cplusplus
extern "C" {
#endif
int RK_ActiveComponentCount(void);
const char* RK_ActiveComponentName(int i);
const char* RK_ActiveComponentListName(void);
/* Elements of the named option's value (a text counts as one element); null past the end. */
int RK_ActiveOptionCount(const char* option);
const char* RK_ActiveOptionElement(const char* option, int k);
#ifdef __cplusplus
}
#endif

/* Helpers for routines: argument a counted from 0 within its list, element k from 0. */

static inline double* rk_arg_slot(double* block, const int* offsets, int a, int base) {
    return block + (offsets[a] - base);
}

static inline double rk_real_in(double* block, const int* offsets, int a, int base, int k) {
    return rk_arg_slot(block, offsets, a, base)[k];
}

static inline int32_t rk_int_in(double* block, const int* offsets, int a, int base, int k) {
    int32_t v;
    memcpy(&v, (const char*)rk_arg_slot(block, offsets, a, base) + 4 * k, sizeof v);
    return v;
}

static inline void rk_int_set(double* block, const int* offsets, int a, int base, int k,
                              int32_t v) {
    memcpy((char*)rk_arg_slot(block, offsets, a, base) + 4 * k, &v, sizeof v);
}

static inline void rk_real_set(double* block, const int* offsets, int a, int base, int k,
                               double v) {
    rk_arg_slot(block, offsets, a, base)[k] = v;
}

/* Copies Fortran string element k of argument a into text (RK_STRING_FIELD + 1 bytes), trailing
 * blanks removed. */
static inline void rk_fortran_string_in(double* block, const int* offsets, int a, int k,
                                        char* text) {
    const char* field =
        (const char*)rk_arg_slot(block, offsets, a, RK_FORTRAN_BASE) + RK_STRING_FIELD * k;
    int n = RK_STRING_FIELD;
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
    memcpy(text, field, (size_t)n);
    text[n] = '\0';
}

/* Stores text blank-padded into Fortran string element k of argument a (truncated to the field). */
static inline void rk_fortran_string_set(double* block, const int* offsets, int a, int k,
                                         const char* text) {
    char* field = (char*)rk_arg_slot(block, offsets, a, RK_FORTRAN_BASE) + RK_STRING_FIELD * k;
    size_t n = strlen(text);
    if (n > RK_STRING_FIELD) n = RK_STRING_FIELD;
    memcpy(field, text, n);
    memset(field + n, ' ', RK_STRING_FIELD - n);
}

/* C base: a scalar string argument. */
static inline const char* rk_c_string_in(double* block, const int* offsets, int a) {
    return (const char*)rk_arg_slot(block, offsets, a, RK_C_BASE);
}

/* C base: element k of a string array argument, through its pointer table. */
static inline const char* rk_c_string_element(double* block, const int* offsets, int a, int k) {
    const char* const* table = (const char* const*)rk_arg_slot(block, offsets, a, RK_C_BASE);
    return table[k];
}

/* Output value o counted over all output elements (outputs are contiguous from the first). */
static inline void rk_output_set(double* block, const int* outputOffsets, int base, int o,
                                 double v) {
    rk_arg_slot(block, outputOffsets, 0, base)[o] = v;
}

/* Entry of the derivative matrix for output value o and input value j. */
static inline int rk_derivative_index(int o, int j, int nInputValues) {
    return o * nInputValues + j;
}

#endif
