/*
 * Maps a routine's numbered arguments onto the host's flat argument block. The constructor works
 * out where each argument lies and checks the totals, and the accessors then use that layout.
 * Input numbers pass through at(), so skip_inputs shifts them, while output numbers are taken
 * directly. Mismatches throw Failure, which dispatch() reports to the host as a failed call.
 */
#include "props/routine_support/call.h"

#include "props/routine_support/failure.h"
#include "routine_abi.h"

#include <algorithm>

namespace routine {
namespace {

std::string argument(int a) {
    return "argument " + std::to_string(a + 1);
}

} // namespace

Call::Call(const Shape& shape, const RawArgs& args) : args_(args) {
    const std::size_t n = shape.inputs.size(), m = shape.outputs.size();
    // The spans set below point into this object's own storage, held_ or longer_, so neither may
    // be resized afterwards.
    if (n + m > held_.size()) longer_.resize(n + m);
    const std::span<Layout> all = longer_.empty() ? std::span(held_) : std::span(longer_);
    inputs_ = all.first(n);
    outputs_ = all.subspan(n, m);
    // Arguments of the ranks `rank(a)`, the sizes of their dimensions in `dims` (one list over all
    // of them), their values counted into `values`.
    const auto lay = [](std::span<Layout> layout, const auto& rank, const int* dims,
                        std::size_t& values) {
        // dim runs on across arguments because their sizes share one list. Ranks 0, 1, 2 with
        // sizes {3, 2, 4} give counts 1, 3, 8, first values 0, 1, 4 and first dimensions 0, 0, 1,
        // for 12 values in total.
        std::size_t dim = 0;
        for (std::size_t a = 0; a < layout.size(); ++a) {
            const int r = rank(a);
            // Starting from one gives a scalar, which has no dimensions, its single value.
            std::size_t count = 1;
            for (int d = 0; d < r; ++d) count *= Extent(dims[dim + static_cast<std::size_t>(d)]);
            layout[a] = {r, count, values, dim};
            values += count;
            dim += static_cast<std::size_t>(r);
        }
    };
    const auto input_rank = [&](std::size_t a) { return shape.inputs[a].rank; };
    const auto output_rank = [&](std::size_t o) { return shape.outputs[o]; };
    lay(inputs_, input_rank, args.input_dims, n_input_values_);
    lay(outputs_, output_rank, args.output_dims, n_output_values_);
    // Checked only when the host passes both counts. A negative count becomes huge in the cast and
    // so fails the comparison.
    if (args.n_input_values && args.n_outputs &&
        (static_cast<std::size_t>(*args.n_input_values) != n_input_values_ ||
         static_cast<std::size_t>(*args.n_outputs) != n_output_values_))
        throw Failure("the call passes " + std::to_string(*args.n_input_values) +
                      " input values and " + std::to_string(*args.n_outputs) +
                      " output values where the routine's arguments hold " +
                      std::to_string(n_input_values_) + " and " + std::to_string(n_output_values_));
    derivatives_ = args_.derivative_matrix(n_input_values_, n_output_values_);
    // Cleared first, so a body needs to write only the derivatives that are not zero.
    if (derivatives_)
        std::fill(derivatives_, derivatives_ + n_input_values_ * n_output_values_, 0.0);
}

double Call::real(int a, std::size_t k) const {
    return args_.real(at(a), k);
}

std::vector<double> Call::reals(int a) const {
    std::vector<double> values(count(a));
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = real(a, k);
    return values;
}

void Call::set_input(int a, std::size_t k, double v) {
    args_.set_real(at(a), k, v);
}

int Call::integer(int a) const {
    return args_.integer(at(a));
}

// Scalar and array strings are read through different calls; for a scalar k is ignored.
std::string Call::text(int a, std::size_t k) const {
    return inputs_[at(a)].rank == 0 ? args_.text(at(a)) : args_.text_element(at(a), k);
}

std::vector<std::string> Call::texts(int a) const {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < count(a); ++k) out.push_back(text(a, k));
    return out;
}

props::ComponentSet Call::components() const {
    const int n = RK_ActiveComponentCount();
    if (n <= 0) throw Failure("no component list is active for this call");
    props::Result<props::ComponentSet> set =
        props::ComponentSet::resolve(n, RK_ActiveComponentName);
    if (!set) throw Failure(set.message());
    return std::move(set.value());
}

std::vector<double> Call::composition(int a, const props::ComponentSet& set) const {
    // at() is applied to the number in the message too, so it names the argument's place in the
    // actual call, counted from one.
    if (count(a) != set.size())
        throw Failure(argument(at(a)) + " has " + std::to_string(count(a)) + " elements for " +
                      std::to_string(set.size()) + " components");
    return reals(a);
}

// Reads what the output slot holds at the moment, which is the host's content until set()
// overwrites it.
double Call::preset(int o, std::size_t k) const {
    return args_.output_slot(o)[k];
}

void Call::set(int o, std::size_t k, double v) {
    args_.output_slot(o)[k] = v;
}

void Call::set(int o, std::span<const double> v) {
    // Must come before the copy, which would otherwise run past the output's slot when v is
    // longer.
    expect_output_count(o, v.size());
    std::copy(v.begin(), v.end(), args_.output_slot(o));
}

void Call::expect_output_count(int o, std::size_t n) const {
    if (output_count(o) != n)
        throw Failure("output " + std::to_string(o + 1) + " has " +
                      std::to_string(output_count(o)) + " elements where the routine gives " +
                      std::to_string(n));
}

void Call::derivative(int o, std::size_t k, int a, std::size_t j, double v) {
    if (!derivatives_) return;
    // Arguments and elements become flat positions among all output and input values. In the
    // layout example above, element 5 of the third input is input value 4 + 5 = 9.
    derivatives_[rk_derivative_index(static_cast<int>(outputs_[o].first + k),
                                     static_cast<int>(inputs_[at(a)].first + j),
                                     static_cast<int>(n_input_values_))] = v;
}

std::span<const double> Call::all_outputs() const {
    // Relies on the outputs' values lying one after another from the first slot.
    return {args_.output_slot(0), n_output_values_};
}

} // namespace routine
