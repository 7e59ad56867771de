// Every routine that returns derivatives, against central differences of its own values. The
// data-set identifier, the liquid number and texts are not differenced: the local models hold
// them constant.
#include "wyl/routine_harness.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// The order fixes what each position means in every composition below: water first, hexane second,
// nitrogen third. Each composition has to keep this length and order.
const std::vector<std::string> kNames{"WATER", "N-HEXANE", "NITROGEN"};
// The fits are made at this temperature and pressure. Most cases then use kT + 5, and some 2.0 for
// the pressure, so that the derivatives are tested away from the fitted point.
constexpr double kT = 50.0, kP = 1.0;
// kX1 is the hexane-rich liquid and kX2 the nearly pure water. The three-phase fit takes them in
// that order, so liquid number 1 goes with kX1 and 2 with kX2 in the cases below.
const std::vector<double> kX1{0.0006, 0.9993, 0.0001}, kX2{0.99998, 0.00001, 0.00001},
    kY{0.12, 0.53, 0.35}, kEff{0.9, 1.0, 0.8}, kYin{0.1, 0.5, 0.4};

// Data sets fitted at (kT, kP): three phases, and vapour, organic liquid and free water.
struct DataSets {
    // Identifiers that the fitting routines return as reals. They are handed back unchanged, since
    // a central difference would otherwise perturb the identifier itself.
    double three_phase, free_water;
};

struct Case {
    const char* routine;
    // A function rather than a ready block, because the identifiers exist only once the test has
    // run its fits, after this table is built.
    std::function<Block(const DataSets&)> block;
    // Positions count from zero over single values, so a composition takes three and a text one.
    // For TX55IF_gppvex, temperature is 0, pressure 1, kY 2 to 4 and the data set 5. Adding or
    // moving an input means renumbering these.
    std::set<std::size_t> constant; // input values not differenced
};

// Temperature and the free-water data set.
Block free_water_at(const DataSets& d) {
    return Block().real(kT + 5).real(d.free_water).out();
}

const Case kCases[] = {
    {"TX55IF_gppvmx",
     [](const DataSets& d) { return Block().real(kT).real(kP).real(d.three_phase).out(); },
     {2}},
    {"TX55IF_gppvex",
     [](const DataSets& d) {
         return Block().real(kT + 5).real(kP).reals(kY).real(d.three_phase).out();
     },
     {5}},
    {"TX55IF_gppvsx",
     [](const DataSets& d) {
         return Block().real(kT + 5).real(2.0).reals(kY).real(d.three_phase).out();
     },
     {5}},
    {"TX55IF_gppldx",
     [](const DataSets& d) { return Block().real(kT + 5).real(d.three_phase).integer(2).out(); },
     {1, 2}},
    {"TX55IF_gpplex",
     [](const DataSets& d) {
         return Block().real(kT + 5).reals(kX2).real(d.three_phase).integer(2).out();
     },
     {4, 5}},
    {"TX55IF_gpplsx",
     [](const DataSets& d) { return Block().real(kT + 5).reals(kX1).real(d.three_phase).out(); },
     {4}},
    {"TX55IF_gppwdx", free_water_at, {1}},
    {"TX55IF_gppwex", free_water_at, {1}},
    {"TX55IF_gppwsx", free_water_at, {1}},
    {"TX55IF_gppklw", free_water_at, {1}},
    {"TX55IF_roz0kw",
     [](const DataSets& d) { return Block().real(kT + 5).real(2.0).real(d.free_water).out(); },
     {2}},
    {"TX55IF_roz0kx",
     [](const DataSets& d) {
         return Block().real(kT + 5).real(2.0).real(d.three_phase).integer(1).outs(3);
     },
     {2, 3}},
    {"TX55IF_gppkll",
     [](const DataSets& d) { return Block().real(kT + 5).real(d.three_phase).outs(3); },
     {1}},
    {"TX55IF_roz0wx",
     [](const DataSets& d) { return Block().reals(kY).real(d.three_phase).out(); },
     {3}},
    {"TX55IF_spykxD",
     [](const DataSets&) {
         // Three compositions fill 0 to 8, then come 0.1, kT and kP at 9 to 11, which puts the
         // text at 12.
         return Block()
             .reals(kY)
             .reals(kX1)
             .reals(kEff)
             .real(0.1)
             .real(kT)
             .real(kP)
             .text("Vapor-Liquid")
             .outs(3);
     },
     {12}},
    {"TX55IF_spykx_murphreeD",
     [](const DataSets&) {
         // kYin adds three values ahead of the text, moving it from 12 to 15.
         return Block()
             .reals(kY)
             .reals(kX1)
             .reals(kEff)
             .real(0.1)
             .reals(kYin)
             .real(kT)
             .real(kP)
             .text("Vapor-Liquid")
             .outs(3);
     },
     {15}},
    {"TX55IF_spykxw",
     [](const DataSets&) {
         // No text, data set or liquid number is passed, so all eleven inputs are differenced.
         return Block().reals(kY).reals(kX1).reals(kEff).real(kT).real(kP).outs(3);
     },
     {}},
    {"TX55IF_spykx_murphreew",
     [](const DataSets&) {
         return Block().reals(kY).reals(kX1).reals(kEff).reals(kYin).real(kT).real(kP).outs(3);
     },
     {}},
    {"TX55IF_spykxl",
     [](const DataSets& d) {
         // Scalars for the one component named in the text: 0.53 is hexane's entry in kY.
         return Block()
             .real(0.53)
             .real(0.99)
             .real(0.9)
             .real(0.1)
             .real(kT + 5)
             .real(2.0)
             .text("N-HEXANE")
             .real(d.three_phase)
             .integer(1)
             .out();
     },
     {6, 7, 8}},
    {"TX55IF_spykx_murphreel",
     [](const DataSets& d) {
         // Here 0.00001 is hexane's entry in kX2, matching liquid number 2.
         return Block()
             .real(0.53)
             .real(0.00001)
             .real(0.9)
             .real(0.1)
             .real(0.5)
             .real(kT + 5)
             .real(2.0)
             .text("N-HEXANE")
             .real(d.three_phase)
             .integer(2)
             .out();
     },
     {7, 8, 9}},
    {"TX55IF_spphasef", [](const DataSets&) { return Block().real(0.3).real(0.2).out(); }, {}},
};

TEST(Derivatives, EveryDerivativeRoutineMatchesCentralDifferences) {
    const Library local("RKPropMod");
    const ActiveComponents list(kNames);
    Block three = Block().real(kT).real(kP).reals(kX1).reals(kX2).reals(kY).real(0.3).real(0.3);
    three.reals({1, 1, 1}).reals({1, 1, 1});
    for (int k = 0; k < 11; ++k) three.real(1.0);
    three.integer(1).out().out().out();
    Block water = Block().real(kT).real(kP).reals(kX1).reals(kY).real(0.3).real(0.3);
    water.reals({1, 1, 1});
    for (int k = 0; k < 11; ++k) water.real(1.0);
    water.out();
    // Both fits must run before any case, as their first outputs are the identifiers the blocks
    // carry.
    const DataSets sets{three.call(local.routine("TX55IF_gpl3pf")).outputs[0],
                        water.call(local.routine("TX55IF_gpl2pw")).outputs[0]};
    for (const Case& c : kCases) {
        Block b = c.block(sets);
        routine_test::expect_derivatives_match(b, local.routine(c.routine), c.constant, c.routine);
    }
}

} // namespace
