#pragma once

#include "common/routine_args.h"
#include "props/component_set.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace routine {

enum class Type { Real, Integer, Text };

struct Input {
    Type type = Type::Real;
    int rank = 0; // 0 a scalar, 1 a vector, 2 and 3 arrays whose elements run first index slowest
};

inline constexpr Input kScalar{Type::Real, 0};
inline constexpr Input kVector{Type::Real, 1};
inline constexpr Input kMatrix{Type::Real, 2};
inline constexpr Input kCube{Type::Real, 3};
inline constexpr Input kInteger{Type::Integer, 0};
inline constexpr Input kText{Type::Text, 0};
inline constexpr Input kTexts{Type::Text, 1};

// A routine's arguments: its inputs in order and the rank of each (real) output.
struct Shape {
    std::vector<Input> inputs;
    std::vector<int> outputs;
};

// One call of a routine seen through its shape. Every input is read and every output written by
// argument number and element; derivatives are addressed the same way and land in the host's
// matrix only on a derivative call. The block is checked against the shape and the counts the
// host passes on construction (the sixteen-argument form passes none: its counts follow from the
// shape). Where each argument lies is kept within the call itself for a shape of up to
// kHeldArguments arguments, so that a call allocates nothing (a longer shape's on the heap).
class Call {
public:
    Call(const Shape& shape, const RawArgs& args);
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // From now on input argument a >= first is read as a + n: the body of a routine whose arguments
    // are another's with n more inserted at first runs unchanged.
    void skip_inputs(int first, int n) {
        skip_first_ = first;
        skip_count_ = n;
    }

    int call_type() const { return args_.call_type(); }
    int mode() const { return args_.mode(); }
    double* workspace() const { return args_.workspace(); }

    std::size_t count(int a) const { return inputs_[at(a)].count; }
    // Size of dimension d of array input a.
    std::size_t extent(int a, int d) const {
        return Extent(args_.input_dim(inputs_[at(a)].dim + d));
    }
    double real(int a, std::size_t k = 0) const;
    std::vector<double> reals(int a) const;
    int integer(int a) const;
    // A string element with trailing blanks removed.
    std::string text(int a, std::size_t k = 0) const;
    std::vector<std::string> texts(int a) const;
    // Writes a real input element back, for a routine whose caller takes its inputs back.
    void set_input(int a, std::size_t k, double v);

    // The components of the list the host made current for this call, in the list's order: a
    // list resolved lately is taken as it was resolved, without allocating.
    props::ComponentSet components() const;
    // A vector input over the given components; fails when its length differs.
    std::vector<double> composition(int a, const props::ComponentSet& set) const;

    std::size_t output_count(int o) const { return outputs_[o].count; }
    std::size_t output_extent(int o, int d) const {
        return Extent(args_.output_dim(outputs_[o].dim + d));
    }
    double preset(int o, std::size_t k = 0) const;
    void set(int o, std::size_t k, double v);
    void set(int o, std::span<const double> v);
    // Fails unless output o has exactly n elements.
    void expect_output_count(int o, std::size_t n) const;

    bool wants_derivatives() const { return derivatives_ != nullptr; }
    // d output(o, k) / d input(a, j); ignored unless derivatives are wanted.
    void derivative(int o, std::size_t k, int a, std::size_t j, double v);

    // Every output value, for the final check.
    std::span<const double> all_outputs() const;

private:
    // Where an argument lies: its rank and number of values, its first value among the inputs'
    // (the outputs') values, and its first dimension in the size list.
    struct Layout {
        int rank;
        std::size_t count, first, dim;
    };
    // A size from the size list; a negative one holds nothing.
    static std::size_t Extent(int size) { return static_cast<std::size_t>(size < 0 ? 0 : size); }
    int at(int a) const { return skip_first_ >= 0 && a >= skip_first_ ? a + skip_count_ : a; }

    Arguments args_;
    static constexpr std::size_t kHeldArguments = 32;
    std::array<Layout, kHeldArguments> held_;
    std::vector<Layout> longer_;
    std::span<Layout> inputs_, outputs_;
    std::size_t n_input_values_ = 0, n_output_values_ = 0;
    double* derivatives_ = nullptr;
    int skip_first_ = -1, skip_count_ = 0;
};

} // namespace routine
