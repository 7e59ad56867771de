#include "props/routine_support/call.h"

#include "routine_abi.h"
#include "props/routine_support/failure.h"

#include <algorithm>
#include <string_view>

namespace routine {
namespace {

std::string argument(int a) {
    return "argument " + std::to_string(a + 1);
}

// The sizes of an argument of the rank, taken from the dimension-size list.
std::vector<std::size_t> take_extents(const int*& dims, int rank) {
    std::vector<std::size_t> extents;
    for (int d = 0; d < rank; ++d)
        extents.push_back(static_cast<std::size_t>(std::max(0, *dims++)));
    return extents;
}

std::size_t product(const std::vector<std::size_t>& extents) {
    std::size_t n = 1;
    for (const std::size_t e : extents) n *= e;
    return n;
}

} // namespace

Call::Call(const Shape& shape, const RawArgs& args) : args_(args) {
    const int* dims = args.input_dims;
    for (const Input& in : shape.inputs) {
        input_extents_.push_back(take_extents(dims, in.rank));
        const std::size_t n = product(input_extents_.back());
        input_columns_.push_back(n_input_values_);
        input_counts_.push_back(n);
        n_input_values_ += n;
    }
    dims = args.output_dims;
    for (const int rank : shape.outputs) {
        output_extents_.push_back(take_extents(dims, rank));
        const std::size_t n = product(output_extents_.back());
        output_rows_.push_back(n_output_values_);
        output_counts_.push_back(n);
        n_output_values_ += n;
    }
    if (args.n_input_values && args.n_outputs &&
        (static_cast<std::size_t>(*args.n_input_values) != n_input_values_ ||
         static_cast<std::size_t>(*args.n_outputs) != n_output_values_))
        throw Failure("the call passes " + std::to_string(*args.n_input_values) +
                      " input values and " + std::to_string(*args.n_outputs) +
                      " output values where the routine's arguments hold " +
                      std::to_string(n_input_values_) + " and " + std::to_string(n_output_values_));
    derivatives_ = args_.derivative_matrix(n_input_values_, n_output_values_);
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

std::string Call::text(int a, std::size_t k) const {
    return input_extents_[at(a)].empty() ? args_.text(at(a)) : args_.text_element(at(a), k);
}

std::vector<std::string> Call::texts(int a) const {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < count(a); ++k) out.push_back(text(a, k));
    return out;
}

props::ComponentSet Call::components() const {
    const int n = RK_ActiveComponentCount();
    if (n <= 0) throw Failure("no component list is active for this call");
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        const char* name = RK_ActiveComponentName(i);
        names.emplace_back(name ? name : "");
    }
    const std::vector<std::string_view> views(names.begin(), names.end());
    props::Result<props::ComponentSet> set = props::ComponentSet::resolve(views);
    if (!set) throw Failure(set.message());
    return std::move(set.value());
}

std::vector<double> Call::composition(int a, const props::ComponentSet& set) const {
    if (count(a) != set.size())
        throw Failure(argument(at(a)) + " has " + std::to_string(count(a)) + " elements for " +
                      std::to_string(set.size()) + " components");
    return reals(a);
}

double Call::preset(int o, std::size_t k) const {
    return args_.output_slot(o)[k];
}

void Call::set(int o, std::size_t k, double v) {
    args_.output_slot(o)[k] = v;
}

void Call::set(int o, std::span<const double> v) {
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
    derivatives_[rk_derivative_index(static_cast<int>(output_rows_[o] + k),
                                     static_cast<int>(input_columns_[at(a)] + j),
                                     static_cast<int>(n_input_values_))] = v;
}

std::span<const double> Call::all_outputs() const {
    return {args_.output_slot(0), n_output_values_};
}

} // namespace routine
