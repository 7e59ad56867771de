#pragma once
// The flat view of one call for routines that check the value counts themselves and answer with a
// success flag: outputs are addressed by output value, derivatives by row. Entry points are thin:
// they read their arguments here, hand them to the routine's numerical core and store its
// results; the failure flag is set in one place (run).
#include "common/routine_args.h"

#include <initializer_list>

namespace routine {

class Frame : public Arguments {
public:
    Frame(const RawArgs& raw, int n_input_values, int n_outputs)
        : Arguments(raw), n_input_values_(n_input_values), n_outputs_(n_outputs) {}

    // Whether the call holds these numbers of input values and output values.
    bool expect(int input_values, int outputs) const {
        return n_input_values_ == input_values && n_outputs_ == outputs;
    }

    // Output value o, counted over all output elements.
    void set_output(int o, double v) { output_slot(0)[o] = v; }

    // Row o of the derivative matrix, d(output o)/d(input value j) for j = 0, 1, ... (columns not
    // given are 0); written only on a derivative call whose matrix has room for every row.
    void set_derivatives(int o, std::initializer_list<double> row);

    // Every output value, for the final check.
    std::span<const double> all_outputs() const;

private:
    int n_input_values_;
    int n_outputs_;
};

// A routine's body: reads its arguments from the frame, writes its outputs (and derivatives) and
// answers whether it succeeded.
using Body = bool (*)(Frame&);

// Runs a body on a call of the fourteen-argument form, which passes the value counts.
void run(const RawArgs& raw, Body body);
// Runs a body on a call of the sixteen-argument form: the routine knows the counts from its
// procedure's shapes.
void run(const RawArgs& raw, Body body, int n_input_values, int n_outputs);

} // namespace routine
