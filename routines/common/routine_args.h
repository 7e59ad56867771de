#pragma once
// What every routine library reads of one call: the argument block in either calling form and
// either string convention, the host items, the derivative matrix and the failure flag.
#include "routine_abi.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace routine {

// The arguments of a routine call, as the host passes them, with the convention the routine was
// built for. The sixteen-argument form passes no value counts: both are null.
struct RawArgs {
    int base;
    double* input_values;
    int* input_dims;
    double* output_values;
    int* output_dims;
    int* input_offsets;
    int* output_offsets;
    int* ifail;
    int* mode;
    double* reals;
    int* n_reals;
    double* workspace;
    int* n_outputs;
    int* n_input_values;
    int* call_type;
};

// The argument block of one call, read and written by argument (from 0) and element (from 0).
class Arguments {
public:
    explicit Arguments(const RawArgs& raw) : raw_(raw) {}

    int call_type() const { return *raw_.call_type; }
    int mode() const { return *raw_.mode; }
    double* workspace() const { return raw_.workspace; }
    // Size of dimension d counted over all array inputs (outputs) in argument order.
    int input_dim(int d) const { return raw_.input_dims[d]; }
    int output_dim(int d) const { return raw_.output_dims[d]; }

    double real(int a, std::size_t k = 0) const;
    std::int32_t integer(int a, std::size_t k = 0) const;
    // Writes a real input element back, for a routine whose caller takes its inputs back.
    void set_real(int a, std::size_t k, double v);
    // A scalar text, trailing blanks removed (Fortran) or read up to its terminator (C).
    std::string text(int a) const;
    // Element k of a text array: a field of its own (Fortran) or through the pointer table (C).
    std::string text_element(int a, std::size_t k) const;

    // The first value of output argument o; output values are contiguous from the first.
    double* output_slot(int o) const;

    // The derivative matrix of n_outputs rows of n_inputs columns, or null unless this is a
    // derivative call whose matrix has room for all of it.
    double* derivative_matrix(std::size_t n_inputs, std::size_t n_outputs) const;

private:
    RawArgs raw_;
};

// Sets the call's failure flag: cleared on success, else left as on entry.
inline void set_failure_flag(const RawArgs& raw, bool succeeded) {
    *raw.ifail = succeeded ? RK_IFAIL_SUCCESS : RK_IFAIL_ON_ENTRY;
}

bool all_finite(std::span<const double> values);

// Texts of a fixed vocabulary (options, methods, codes) compare without regard to letter case.
bool same_text(std::string_view a, std::string_view b);

} // namespace routine

// Exports NAME in the fourteen-argument form with the given string convention: HANDLER is called
// with the call's RawArgs followed by the remaining macro arguments.
#define RK_EXPORT_FORM14(NAME, BASE, HANDLER, ...)                                                 \
    RK_ROUTINE_EXPORT void NAME(double* a1, int* a2, double* a3, int* a4, int* a5, int* a6,        \
                                int* a7, int* a8, double* a9, int* a10, double* a11, int* a12,     \
                                int* a13, int* a14) {                                              \
        HANDLER(                                                                                   \
            ::routine::RawArgs{BASE, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14}, \
            __VA_ARGS__);                                                                          \
    }                                                                                              \
    static_assert(std::is_same_v<decltype(&NAME), RK_Routine14>)

// Exports NAME in the sixteen-argument form (interface version 4, Fortran base), which passes no
// value counts and whose four scratch integers are not read.
#define RK_EXPORT_FORM16(NAME, HANDLER, ...)                                                       \
    RK_ROUTINE_EXPORT void NAME(int* a1, double* a2, int* a3, double* a4, int* a5, int* a6,        \
                                int* a7, int* a8, double* a9, int* a10, int*, int*, int*, int*,    \
                                double* a15, int* a16) {                                           \
        HANDLER(::routine::RawArgs{RK_FORTRAN_BASE, a2, a3, a4, a5, a6, a7, a16, a8, a9, a10, a15, \
                                   nullptr, nullptr, a1},                                          \
                __VA_ARGS__);                                                                      \
    }                                                                                              \
    static_assert(std::is_same_v<decltype(&NAME), RK_Routine16>)
