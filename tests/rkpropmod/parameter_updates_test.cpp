// The parameter updates: one stable identifier per procedure object, refitted in place, and
// failures for what no data set can answer.
#include "wyl/routine_harness.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

const std::vector<std::string> kBinaryNames{"BENZENE", "TOLUENE"};
// Both compositions sum to 1 and follow the order of kBinaryNames.
const std::vector<double> kBinaryY{0.6, 0.4}, kBinaryX{0.4, 0.6};

// Each block returned is a new procedure object. `preset` is the value standing in the identifier
// output before the first call.
Block vapour_update(double t, double preset = 0.0) {
    return Block().real(t).real(1.0).reals(kBinaryY).out(preset);
}

// Serves both libraries: an `id` of 0.0 leaves the identifier input out, which gives the argument
// list of the rigorous routine, and any other value is appended after the composition.
double vapour_enthalpy(const Library& lib, const char* routine, double t, double id) {
    Block b = Block().real(t).real(1.0).reals(kBinaryY);
    if (id != 0.0) b.real(id);
    const Block::Result r = b.out().call(lib.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << lib.last_failure();
    return r.outputs[0];
}

TEST(ParameterUpdates, AnObjectKeepsItsIdentifierAndRefitsInPlace) {
    const Library local("RKPropMod"), wyl("wyl");
    const ActiveComponents list(kBinaryNames);
    Block update = vapour_update(80.0);
    const RK_Routine14 fit = local.routine("TX55IF_gplvpr");
    const double id = update.call(fit).outputs[0];
    // One temperature above and one below the first fit at 80, so a data set that kept its old
    // parameters would miss the rigorous enthalpy.
    for (const double t : {120.0, 60.0}) {
        update.set_input(0, t);
        // Clearing the output first makes the next check mean something: the identifier must be
        // written again by the call, not left over from the one before.
        update.preset(0, 0.0);
        EXPECT_EQ(update.call(fit).outputs[0], id);
        EXPECT_NEAR(vapour_enthalpy(local, "TX55IF_gppvex", t, id),
                    vapour_enthalpy(wyl, "TX55IF_gpidvhx", t, 0.0), 1e-14);
    }
    // Same inputs as the first block had at its first call, yet a different identifier: the object
    // counts, not its values.
    Block other = vapour_update(80.0);
    EXPECT_NE(other.call(fit).outputs[0], id);
}

TEST(ParameterUpdates, ANewObjectTakesTheIdentifierPresetInItsOutputWhenFree) {
    const Library local("RKPropMod");
    const ActiveComponents list(kBinaryNames);
    const RK_Routine14 fit = local.routine("TX55IF_gplvpr");
    // `first` still holds 4242 when `second` asks for it, so `second` must get another whole
    // number. A preset of 2.5 is not whole and can't be taken as an identifier.
    Block first = vapour_update(80.0, 4242.0), second = vapour_update(80.0, 4242.0),
          fraction = vapour_update(80.0, 2.5);
    EXPECT_EQ(first.call(fit).outputs[0], 4242.0);
    const double id = second.call(fit).outputs[0];
    EXPECT_NE(id, 4242.0);
    EXPECT_EQ(id, std::floor(id));
    EXPECT_NE(fraction.call(fit).outputs[0], 2.5);
}

TEST(ParameterUpdates, PreAndPostCallsFitAsResidualCallsDo) {
    const Library local("RKPropMod");
    const ActiveComponents list(kBinaryNames);
    const RK_Routine14 fit = local.routine("TX55IF_gpllpr");
    Block update = Block().real(90.0).real(1.0).reals(kBinaryX).out();
    std::vector<double> ids;
    // One block goes through all three call types, so all three must return the same identifier.
    // The log counts by type, hence 1 each time and not a running total.
    for (const int type : {RK_CALL_PRECALL, RK_CALL_RESIDUAL, RK_CALL_POSTCALL}) {
        const Block::Result r = update.call(fit, type);
        ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << local.last_failure();
        ids.push_back(r.outputs[0]);
        EXPECT_EQ(local.call_count("TX55IF_gpllpr", type), 1);
    }
    EXPECT_EQ(ids, std::vector<double>(3, ids[0]));
}

// `block` is a function because the identifier it may need exists only after the test has fitted
// its liquid data set. `message` is a part of the failure text, not the whole of it.
struct BadCall {
    const char* what;
    const char* routine;
    std::function<Block(double liquid_id)> block;
    const char* message;
};

const BadCall kBadCalls[] = {
    {"unknown identifier", "TX55IF_gppvmx",
     [](double) { return Block().real(90.0).real(1.0).real(987654.0).out(); }, "987654"},
    {"data set without a vapour", "TX55IF_gppvmx",
     [](double id) { return Block().real(90.0).real(1.0).real(id).out(); }, "no vapour"},
    {"liquid number 3", "TX55IF_gppldx",
     [](double id) { return Block().real(90.0).real(id).integer(3).out(); }, "liquid number 3"},
    {"data set without a second liquid", "TX55IF_roz0kx",
     [](double id) { return Block().real(90.0).real(1.0).real(id).integer(2).outs(2); },
     "no liquid 2"},
    {"data set without free water", "TX55IF_gppwex",
     [](double id) { return Block().real(90.0).real(id).out(); }, "no free water"},
    {"composition of the wrong length", "TX55IF_roz0wx",
     [](double id) {
         // Three mole fractions where the active list has two components.
         return Block().reals({0.2, 0.3, 0.5}).real(id).out();
     },
     "3 elements"},
    {"component not in the data set", "TX55IF_spykxl",
     [](double id) {
         // WATER is not in kBinaryNames, so the fitted data set has no entry for it.
         return Block()
             .real(0.5)
             .real(0.5)
             .real(1.0)
             .real(0.0)
             .real(90.0)
             .real(1.0)
             .text("WATER")
             .real(id)
             .integer(1)
             .out();
     },
     "WATER"},
    {"damping switch 2", "TX55IF_gpl2pf",
     [](double) {
         // Laid out as the valid calls of this routine are, here for two components, so the switch
         // is the only thing to object to.
         Block b = Block().real(90.0).real(1.0).reals(kBinaryX).reals(kBinaryY).real(0.5).reals(
             {1.0, 1.0});
         for (int k = 0; k < 6; ++k) b.real(1.0);
         return b.integer(2).out();
     },
     "damping switch 2"},
    {"unknown identification method", "TX55IF_gplllekc",
     [](double) {
         Block b = Block().real(90.0).real(1.0).reals(kBinaryX).reals(kBinaryY).real(0.5).real(0.5);
         b.reals({1.0, 1.0});
         for (int k = 0; k < 8; ++k) b.real(1.0);
         return b.text("Colour").texts({""}).out().out().out();
     },
     "Colour"},
};

TEST(ParameterUpdates, WhatNoDataSetAnswersFailsWithAMessage) {
    const Library local("RKPropMod");
    const ActiveComponents list(kBinaryNames);
    // The data set is fitted for a liquid alone, which is what makes the rows asking for a vapour,
    // a second liquid or free water fail. The block stays in scope while the rows use its
    // identifier.
    Block update = Block().real(90.0).real(1.0).reals(kBinaryX).out();
    const double liquid_id = update.call(local.routine("TX55IF_gpllpr")).outputs[0];
    for (const BadCall& c : kBadCalls) {
        Block b = c.block(liquid_id);
        EXPECT_NE(b.call(local.routine(c.routine), RK_CALL_DERIVATIVES).ifail, RK_IFAIL_SUCCESS)
            << c.what;
        // The failure code alone would also accept a call that failed for some other reason; the
        // text ties it to the intended one. It is read straight after the call, before the next
        // row replaces it.
        EXPECT_NE(local.last_failure().find(c.message), std::string::npos)
            << c.what << ": " << local.last_failure();
    }
}

} // namespace
