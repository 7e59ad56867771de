/*
 * Lets a test look up a routine by its symbol name and call it through raw argument arrays. A test
 * opens a Library, makes a component list current with ActiveComponents, then chains Block calls
 * in the routine's argument order and hands the routine to call or call16. Both go through run,
 * which copies the dimension and offset lists, makes the call and returns status, outputs and
 * derivatives. Inputs and outputs share the block's one slot array, so inputs must be added before
 * outputs. expect_derivatives_match builds on this by changing one input at a time and calling
 * again.
 */
#pragma once
// Routines called as the host calls them: the library opened from the routine directory, an
// argument block packed in the Fortran base, the component list made current around the call.
// Header-only, so that every routine test area can include it.
#include "routine_abi.h"
#include "zebexp/components.h"
#include "zebexp/procedures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace routine_test {

// Owns the dlopen handle. Copying is deleted because two owners would close the same handle twice,
// and routine pointers taken from it must not be used after it is gone.
class Library {
public:
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a call. RTLD_LOCAL
    // keeps the library's symbols out of the global scope, which matters when a test opens two
    // libraries.
    explicit Library(const std::string& name)
        : handle_(dlopen((std::string(TOLVANE_ROUTINE_DIR) + "/lib" + name + ".so").c_str(),
                         RTLD_NOW | RTLD_LOCAL)) {
        EXPECT_NE(handle_, nullptr) << dlerror();
        // dlopen of a library that is still loaded returns the same instance with its static data,
        // so the reset hook runs for each new Library.
        reset();
    }
    ~Library() {
        if (handle_) dlclose(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Looks up a routine for call16, as routine does for call. The cast alone decides the
    // signature, so the name must belong to a routine of that form. A missing name records a test
    // failure and returns null.
    RK_Routine16 routine16(const std::string& name) const {
        auto r = reinterpret_cast<RK_Routine16>(symbol(name));
        EXPECT_NE(r, nullptr) << "no routine " << name;
        return r;
    }
    RK_Routine14 routine(const std::string& name) const {
        auto r = reinterpret_cast<RK_Routine14>(symbol(name));
        EXPECT_NE(r, nullptr) << "no routine " << name;
        return r;
    }
    // Unlike the lookups above, a missing name is an answer here and not a test failure.
    bool exports(const std::string& name) const { return symbol(name) != nullptr; }

    void inject_failure(const std::string& routine, int calls) const {
        hook<void (*)(const char*, int)>("RoutineTest_InjectFailure")(routine.c_str(), calls);
    }
    int call_count(const std::string& routine, int call_type) const {
        return hook<int (*)(const char*, int)>("RoutineTest_CallCount")(routine.c_str(), call_type);
    }
    std::string last_failure() const {
        // The text is copied into a std::string at once, so the caller holds no pointer into the
        // library.
        return hook<const char* (*)()>("RoutineTest_LastFailure")();
    }
    void reset() const { hook<void (*)()>("RoutineTest_Reset")(); }

private:
    void* symbol(const std::string& name) const {
        return handle_ ? dlsym(handle_, name.c_str()) : nullptr;
    }
    // F must repeat the hook's C signature exactly, since nothing checks the cast.
    template <class F> F hook(const char* name) const { return reinterpret_cast<F>(symbol(name)); }
    void* handle_;
};

// The component list of the calls made while the object lives.
class ActiveComponents {
public:
    // The list's named options, each a set of names ("Segments" -> {"STY", "BD"}).
    using Options = std::vector<std::pair<std::string, std::vector<std::string>>>;
    explicit ActiveComponents(const std::vector<std::string>& names, const Options& options = {})
        : list_("CL") {
        list_.SetComponents(names);
        for (const auto& [option, values] : options)
            list_.Options().Set(option.c_str(), TXValue::StringSet(values));
        // Components and options are set first, so the list is complete when it becomes current.
        // It is passed by address, which is why the object cannot be copied.
        zeb::BeginPropertiesCall(&list_);
    }
    ~ActiveComponents() { zeb::EndPropertiesCall(&list_); }
    // The list's components replaced while it stays current.
    void replace(const std::vector<std::string>& names) { list_.SetComponents(names); }
    ActiveComponents(const ActiveComponents&) = delete;
    ActiveComponents& operator=(const ActiveComponents&) = delete;

private:
    RK_COMPONENTLISTNAME list_;
};

// One procedure's argument block: inputs first, then outputs, with its own workspace kept
// between calls. Outputs keep what the last call left (or their presets).
class Block {
public:
    // A scalar adds a slot and an offset but no dimension, so real(v) and reals({v}) are different
    // arguments.
    Block& real(double v) { return input(1, {v}); }
    Block& reals(const std::vector<double>& v) {
        input_dims_.push_back(static_cast<int>(v.size()));
        return input(v.size(), v);
    }
    // A 2-D (or higher) real input, its elements first index slowest.
    Block& array(const std::vector<int>& extents, const std::vector<double>& v) {
        // The extents join the flat dimension list in order, and their product must equal
        // v.size(), which sets the number of slots. Extents {2, 3} need six values.
        input_dims_.insert(input_dims_.end(), extents.begin(), extents.end());
        return input(v.size(), v);
    }
    Block& integer(int v) {
        const std::size_t slot = add(1, true);
        // The int fills the first bytes of an 8-byte slot and is not converted to double.
        // input_value would misread it, so its index belongs in the `constant` set when
        // differencing.
        std::memcpy(&slots_[slot], &v, sizeof v);
        input_slots_.push_back(slot);
        ++n_input_values_;
        return *this;
    }
    // A single text passes no dimension, while texts passes the number of strings.
    Block& text(const std::string& s) { return strings({s}, false); }
    Block& texts(const std::vector<std::string>& s) { return strings(s, true); }
    Block& out(double preset = 0.0) { return output(1, preset); }
    Block& array_out(const std::vector<int>& extents, double preset = 0.0) {
        output_dims_.insert(output_dims_.end(), extents.begin(), extents.end());
        std::size_t n = 1;
        for (const int e : extents) n *= static_cast<std::size_t>(e);
        return output(n, preset);
    }
    Block& outs(std::size_t n, double preset = 0.0) {
        output_dims_.push_back(static_cast<int>(n));
        return output(n, preset);
    }

    // Real input value j (counted over all input values) set anew, for differencing.
    void set_input(std::size_t j, double v) { slots_[input_slots_.at(j)] = v; }
    // After a call this returns what the routine left in the slot, which is how tests see values
    // written back to inputs.
    double input_value(std::size_t j) const { return slots_[input_slots_.at(j)]; }
    std::size_t input_values() const { return n_input_values_; }
    std::size_t output_values() const { return n_outputs_; }
    void preset(std::size_t o, double v) { slots_[first_output_ + o] = v; }

    struct Result {
        int ifail = 1;
        std::vector<double> outputs, derivatives;
        std::size_t n_inputs = 0;
        // One row per output, one column per input value: with 3 inputs, output 1 and input 2 are
        // at 1 * 3 + 2 = 5.
        double d(std::size_t o, std::size_t j) const { return derivatives.at(o * n_inputs + j); }
    };

    Result call(RK_Routine14 routine, int call_type = RK_CALL_RESIDUAL, int mode = 0) {
        return run(call_type, [&](Frame& f) {
            // The routine takes its scalars by address, so it gets these locals and the by-value
            // parameters, and its writes to them do not reach the caller.
            int n_out = static_cast<int>(n_outputs_), n_in = static_cast<int>(n_input_values_);
            routine(slots_.data(), f.in_dims.data(), slots_.data(), f.out_dims.data(),
                    f.in_offsets.data(), f.out_offsets.data(), &f.ifail, &mode, f.reals, &f.n_reals,
                    workspace_.data(), &n_out, &n_in, &call_type);
        });
    }

    // The sixteen-argument form (interface version 4) of the same block.
    Result call16(RK_Routine16 routine, int call_type = RK_CALL_RESIDUAL, int mode = 0) {
        return run(call_type, [&](Frame& f) {
            int scratch[4] = {0, 0, 0, 0};
            routine(&call_type, slots_.data(), f.in_dims.data(), slots_.data(), f.out_dims.data(),
                    f.in_offsets.data(), f.out_offsets.data(), &mode, f.reals, &f.n_reals,
                    &scratch[0], &scratch[1], &scratch[2], &scratch[3], workspace_.data(),
                    &f.ifail);
        });
    }

private:
    // The lists a call passes, each closed by an unused entry so that an empty one has an address.
    struct Frame {
        // run fills these four by position, so their order here must match its initialiser. They
        // are copies, so a routine cannot change the block's own lists.
        std::vector<int> in_dims, out_dims, in_offsets, out_offsets;
        int ifail = RK_IFAIL_ON_ENTRY, n_reals = 0;
        double* reals = nullptr;
    };

    template <class Invoke> Result run(int call_type, Invoke invoke) {
        Result r;
        r.n_inputs = n_input_values_;
        // Zeroed for each call, so a derivative the routine leaves out reads as 0.
        r.derivatives.assign(n_outputs_ * n_input_values_, 0.0);
        Frame f{input_dims_, output_dims_, input_offsets_, output_offsets_};
        for (std::vector<int>* list : {&f.in_dims, &f.out_dims, &f.in_offsets, &f.out_offsets})
            list->push_back(0);
        f.n_reals = static_cast<int>(r.derivatives.size());
        // Outside a derivative call the matrix pointer is null, although n_reals still gives its
        // size.
        f.reals = call_type == RK_CALL_DERIVATIVES ? r.derivatives.data() : nullptr;
        invoke(f);
        r.ifail = f.ifail;
        // Outputs are read as one unbroken run of slots, so an input added between two outputs
        // would shift the result.
        r.outputs.assign(slots_.begin() + static_cast<std::ptrdiff_t>(first_output_),
                         slots_.begin() + static_cast<std::ptrdiff_t>(first_output_ + n_outputs_));
        return r;
    }
    // Reserves zeroed slots and records where they start. The return value counts from 0 for use
    // here, the recorded offset from RK_FORTRAN_BASE for the routine.
    std::size_t add(std::size_t n_slots, bool is_input) {
        const std::size_t first = slots_.size();
        slots_.resize(first + n_slots, 0.0);
        (is_input ? input_offsets_ : output_offsets_)
            .push_back(static_cast<int>(first) + RK_FORTRAN_BASE);
        return first;
    }
    Block& input(std::size_t n, const std::vector<double>& v) {
        const std::size_t first = add(n, true);
        for (std::size_t k = 0; k < n; ++k) {
            slots_[first + k] = v[k];
            input_slots_.push_back(first + k);
        }
        n_input_values_ += n;
        return *this;
    }
    Block& strings(const std::vector<std::string>& s, bool array) {
        if (array) input_dims_.push_back(static_cast<int>(s.size()));
        // Rounds the bytes up to whole 8-byte slots; two fields of 10 bytes would need (20 + 7) /
        // 8 = 3.
        const std::size_t slots = (s.size() * RK_STRING_FIELD + 7) / 8;
        const std::size_t first = add(slots, true);
        char* field = reinterpret_cast<char*>(&slots_[first]);
        // Fields are padded with blanks and have no terminating null, as Fortran expects; a longer
        // string is cut at the field width.
        std::memset(field, ' ', slots * 8);
        for (std::size_t k = 0; k < s.size(); ++k) {
            std::memcpy(field + k * RK_STRING_FIELD, s[k].data(),
                        std::min<std::size_t>(s[k].size(), RK_STRING_FIELD));
            // Each string counts as one input value, but they all refer to the argument's first
            // slot, so set_input on one would overwrite text.
            input_slots_.push_back(first);
        }
        n_input_values_ += s.size();
        return *this;
    }
    Block& output(std::size_t n, double preset) {
        // The first output fixes where the outputs begin.
        if (n_outputs_ == 0) first_output_ = slots_.size();
        const std::size_t first = add(n, false);
        std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(first), slots_.end(), preset);
        n_outputs_ += n;
        return *this;
    }

    std::vector<double> slots_;
    std::vector<int> input_dims_, output_dims_, input_offsets_, output_offsets_;
    std::vector<std::size_t> input_slots_;
    std::size_t n_input_values_ = 0, n_outputs_ = 0, first_output_ = 0;
    std::array<double, RK_ROUTINE_WORKSPACE> workspace_{};
};

// A derivative call's matrix against central differences of the routine's own values, over every
// input value but the `constant` ones (identifiers, integers, texts), whose derivatives are 0.
inline void expect_derivatives_match(Block& b, RK_Routine14 routine,
                                     const std::set<std::size_t>& constant,
                                     const std::string& label) {
    const Block::Result analytic = b.call(routine, RK_CALL_DERIVATIVES);
    ASSERT_EQ(analytic.ifail, RK_IFAIL_SUCCESS) << label;
    for (std::size_t j = 0; j < b.input_values(); ++j) {
        for (std::size_t o = 0; o < b.output_values() && constant.contains(j); ++o)
            EXPECT_EQ(analytic.d(o, j), 0.0) << label << " input " << j;
        if (constant.contains(j)) continue;
        // The step grows with the value but never drops below 1e-6: an input of 300 moves by 3e-4,
        // one of 0.2 by 1e-6.
        const double v = b.input_value(j), scale = std::max(1.0, std::abs(v)), h = 1e-6 * scale;
        b.set_input(j, v + h);
        const std::vector<double> up = b.call(routine).outputs;
        b.set_input(j, v - h);
        const std::vector<double> down = b.call(routine).outputs;
        // The input is restored before the next one is varied, so each difference starts from the
        // same point.
        b.set_input(j, v);
        for (std::size_t o = 0; o < b.output_values(); ++o) {
            const double numeric = (up[o] - down[o]) / (2.0 * h);
            // The tolerance is relative to the slope and to output over input scale, which covers
            // rounding in up - down when the slope is small; 1e-9 remains when both are zero.
            EXPECT_NEAR(analytic.d(o, j), numeric,
                        1e-6 * (std::abs(numeric) + std::abs(analytic.outputs[o]) / scale) + 1e-9)
                << label << " output " << o << " input " << j;
        }
    }
}

} // namespace routine_test
