// A routine's call read through its shape: each argument's values, sizes and derivative columns
// where the calling form lays them (C base, one block of slots, the inputs' dimension sizes in
// one list), for shapes from none to more arguments than a call holds in itself.
#include "props/routine_support/call.h"
#include "props/routine_support/failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace call_layout {

// `scalars` scalar inputs, then a vector of 3 and a 2 x 4 matrix; outputs a vector of 5 and a
// scalar. Input value j (over all inputs) is 100 + j.
struct Block {
    explicit Block(int scalars, int callType) : call_type(callType) {
        int slot = 0;
        const auto input = [&](int values) {
            input_offsets.push_back(slot);
            slot += values;
        };
        for (int a = 0; a < scalars; ++a) input(1);
        input(3);
        input(8);
        input_dims = {3, 2, 4};
        n_input_values = slot;
        for (const int values : {5, 1}) {
            output_offsets.push_back(slot);
            slot += values;
        }
        output_dims = {5};
        n_outputs = 6;
        values.assign(slot, 0.0);
        for (int j = 0; j < n_input_values; ++j) values[j] = 100.0 + j;
        reals.assign(n_input_values * n_outputs, -1.0);
        n_reals = static_cast<int>(reals.size());
    }
    routine::RawArgs Raw() {
        return {RK_C_BASE,
                values.data(),
                input_dims.data(),
                values.data(),
                output_dims.data(),
                input_offsets.data(),
                output_offsets.data(),
                &ifail,
                &mode,
                reals.data(),
                &n_reals,
                workspace,
                &n_outputs,
                &n_input_values,
                &call_type};
    }
    std::vector<double> values, reals;
    std::vector<int> input_dims, output_dims, input_offsets, output_offsets;
    int ifail = RK_IFAIL_ON_ENTRY, mode = 0, n_reals = 0, n_outputs = 0, n_input_values = 0;
    int call_type;
    double workspace[RK_ROUTINE_WORKSPACE] = {};
};

routine::Shape ShapeOf(int scalars) {
    routine::Shape shape;
    shape.inputs.assign(scalars, routine::kScalar);
    shape.inputs.push_back(routine::kVector);
    shape.inputs.push_back(routine::kMatrix);
    shape.outputs = {1, 0};
    return shape;
}

TEST(CallLayout, EachArgumentWhereTheCallingFormLaysIt) {
    for (const int scalars : {0, 5, 40}) {
        SCOPED_TRACE(std::to_string(scalars) + " scalar inputs first");
        Block block(scalars, RK_CALL_DERIVATIVES);
        const routine::Shape shape = ShapeOf(scalars);
        routine::Call call(shape, block.Raw());
        const int vector = scalars, matrix = scalars + 1;
        for (int a = 0; a < scalars; ++a) {
            EXPECT_EQ(call.count(a), 1u);
            EXPECT_EQ(call.real(a), 100.0 + a);
        }
        EXPECT_EQ(call.count(vector), 3u);
        EXPECT_EQ(call.extent(vector, 0), 3u);
        EXPECT_EQ(call.real(vector, 2), 100.0 + scalars + 2);
        EXPECT_EQ(call.count(matrix), 8u);
        EXPECT_EQ(call.extent(matrix, 0), 2u);
        EXPECT_EQ(call.extent(matrix, 1), 4u);
        EXPECT_EQ(call.real(matrix, 7), 100.0 + scalars + 10);
        EXPECT_EQ(call.output_count(0), 5u);
        EXPECT_EQ(call.output_extent(0, 0), 5u);
        EXPECT_EQ(call.output_count(1), 1u);
        // The outputs follow the inputs in the block; the scalar output is output value 5.
        call.set(0, 4, 7.0);
        call.set(1, 0, 8.0);
        EXPECT_EQ(block.values[scalars + 11 + 4], 7.0);
        EXPECT_EQ(block.values[scalars + 11 + 5], 8.0);
        // d(output value 5) / d(input value of the matrix's last element), row-major over the
        // input values; the matrix is cleared on construction.
        call.derivative(1, 0, matrix, 7, 2.5);
        const int inputs = scalars + 11;
        EXPECT_EQ(block.reals[5 * inputs + scalars + 10], 2.5);
        EXPECT_EQ(block.reals[0], 0.0);
    }
}

TEST(CallLayout, CountsThatDifferFromTheShapeFailTheCall) {
    for (const int scalars : {0, 40}) {
        SCOPED_TRACE(std::to_string(scalars) + " scalar inputs first");
        Block block(scalars, RK_CALL_RESIDUAL);
        ++block.n_input_values;
        const routine::Shape shape = ShapeOf(scalars);
        try {
            routine::Call call(shape, block.Raw());
            ADD_FAILURE() << "the call was accepted";
        } catch (const routine::Failure& f) {
            EXPECT_EQ(std::string(f.what()),
                      "the call passes " + std::to_string(scalars + 12) +
                          " input values and 6 output values where the routine's arguments hold " +
                          std::to_string(scalars + 11) + " and 6");
        }
    }
}

} // namespace call_layout
