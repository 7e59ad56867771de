/*
 * Runs a routine's body on a frame of the call, then sets the failure flag from its answer and its
 * outputs.
 */
#include "common/routine_frame.h"

#include <algorithm>

namespace routine {

void Frame::set_derivatives(int o, std::initializer_list<double> row) {
    if (n_input_values_ <= 0) return;
    const auto columns = static_cast<std::size_t>(n_input_values_);
    double* matrix = derivative_matrix(columns, static_cast<std::size_t>(std::max(0, n_outputs_)));
    if (!matrix) return;
    int j = 0;
    // Surplus values are dropped; with 5 columns, a row of 3 leaves columns 3 and 4 to be zeroed.
    for (double d : row)
        if (j < n_input_values_) matrix[rk_derivative_index(o, j++, n_input_values_)] = d;
    while (j < n_input_values_) matrix[rk_derivative_index(o, j++, n_input_values_)] = 0.0;
}

std::span<const double> Frame::all_outputs() const {
    if (n_outputs_ <= 0) return {};
    return {output_slot(0), static_cast<std::size_t>(n_outputs_)};
}

void run(const RawArgs& raw, Body body) {
    run(raw, body, *raw.n_input_values, *raw.n_outputs);
}

void run(const RawArgs& raw, Body body, int n_input_values, int n_outputs) {
    Frame frame(raw, n_input_values, n_outputs);
    const bool ok = body(frame);
    // Outputs are scanned only if the body succeeded; one NaN or infinity then fails the call.
    set_failure_flag(raw, ok && all_finite(frame.all_outputs()));
}

} // namespace routine
