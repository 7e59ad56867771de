/*
 * Reads and writes one call's argument block, handing the call's index base to the accessors so
 * that callers count from 0 in either form. Texts branch on that base, Fortran fields passing
 * through a local buffer. Only the host's pointers are held, so writes land in its arrays.
 */
#include "common/routine_args.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace routine {
namespace {

// A C text is read only up to its field's end, whether or not it is terminated there.
std::string bounded(const char* text) {
    return text ? std::string(text, strnlen(text, RK_STRING_FIELD)) : std::string();
}

std::string fortran_field(double* block, const int* offsets, int a, std::size_t k) {
    // One char beyond the field leaves room for the terminator that the conversion to std::string
    // relies on.
    char field[RK_STRING_FIELD + 1];
    rk_fortran_string_in(block, offsets, a, static_cast<int>(k), field);
    return field;
}

} // namespace

double Arguments::real(int a, std::size_t k) const {
    return rk_real_in(raw_.input_values, raw_.input_offsets, a, raw_.base, static_cast<int>(k));
}

std::int32_t Arguments::integer(int a, std::size_t k) const {
    return rk_int_in(raw_.input_values, raw_.input_offsets, a, raw_.base, static_cast<int>(k));
}

void Arguments::set_real(int a, std::size_t k, double v) {
    rk_real_set(raw_.input_values, raw_.input_offsets, a, raw_.base, static_cast<int>(k), v);
}

std::string Arguments::text(int a) const {
    if (raw_.base == RK_FORTRAN_BASE)
        return fortran_field(raw_.input_values, raw_.input_offsets, a, 0);
    return bounded(rk_c_string_in(raw_.input_values, raw_.input_offsets, a));
}

std::string Arguments::text_element(int a, std::size_t k) const {
    if (raw_.base == RK_FORTRAN_BASE)
        return fortran_field(raw_.input_values, raw_.input_offsets, a, k);
    return bounded(
        rk_c_string_element(raw_.input_values, raw_.input_offsets, a, static_cast<int>(k)));
}

double* Arguments::output_slot(int o) const {
    return rk_arg_slot(raw_.output_values, raw_.output_offsets, o, raw_.base);
}

double* Arguments::derivative_matrix(std::size_t n_inputs, std::size_t n_outputs) const {
    // The sign of n_reals is tested before the cast, since -1 would become a huge size_t and pass
    // the room test; 3 inputs by 2 outputs need at least 6 reals.
    if (*raw_.call_type != RK_CALL_DERIVATIVES || raw_.reals == nullptr ||
        raw_.n_reals == nullptr || *raw_.n_reals < 0 ||
        static_cast<std::size_t>(*raw_.n_reals) < n_inputs * n_outputs)
        return nullptr;
    return raw_.reals;
}

// An empty span counts as finite.
bool all_finite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool same_text(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so a prefix does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // toupper is undefined for a negative char, hence the casts.
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

} // namespace routine
