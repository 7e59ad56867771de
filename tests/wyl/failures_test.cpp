// Bad input fails the call with a message, never with a crash or a NaN; tests can make a routine
// fail and count its calls.
#include "wyl/routine_harness.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// One row of the table: pack fills the block once the row's component list is current, and message
// ties the failure to the intended cause.
struct BadCall {
    const char* what;
    std::vector<std::string> names; // empty: no component list is current
    const char* routine;
    std::function<void(Block&)> pack;
    const char* message; // part of the failure's message
};

// Serves any routine that takes T, P and a composition and gives one number, not just the
// enthalpies.
void enthalpy_args(Block& b, double t, double p, std::vector<double> x) {
    b.real(t).real(p).reals(x).out();
}

// opts holds the rigour, then optionally the identification method and the key components; it must
// have at least one entry. The outputs are three compositions of 2 and five scalars, 11 numbers.
void flash3_args(Block& b, const std::vector<std::string>& opts) {
    b.real(25.0).real(1.0).reals({0.5, 0.5}).text(opts[0]);
    // A single entry gives the shorter argument list of TX55IF_gpi3fh. With {"FULL", "Colour", ""}
    // the method is Colour and the key list is one blank text.
    if (opts.size() > 1) b.text(opts[1]).texts({opts.begin() + 2, opts.end()});
    b.outs(2).outs(2).outs(2).out().out().out().out().out();
}

const BadCall kBadCalls[] = {
    {"unknown component",
     {"WATER", "UNOBTAINIUM"},
     "TX55IF_gpidvhx",
     [](Block& b) {
         enthalpy_args(b, 25.0, 1.0, {0.5, 0.5});
     },
     "UNOBTAINIUM"},
    {"no component list",
     {},
     "TX55IF_gpidvhx",
     [](Block& b) {
         enthalpy_args(b, 25.0, 1.0, {0.5, 0.5});
     },
     "no component list"},
    {"composition of the wrong length",
     {"WATER", "ETHANOL"},
     "TX55IF_gpidlhx",
     [](Block& b) {
         // The fractions sum to 1, so the length is the one thing wrong.
         enthalpy_args(b, 25.0, 1.0, {0.3, 0.3, 0.4});
     },
     "3 elements for 2"},
    {"negative pressure",
     {"WATER", "ETHANOL"},
     "TX55IF_gpidlmx",
     [](Block& b) {
         enthalpy_args(b, 25.0, -1.0, {0.5, 0.5});
     },
     "pressure"},
    {"temperature not a number",
     {"WATER", "ETHANOL"},
     "TX55IF_gpidvsx",
     [](Block& b) {
         enthalpy_args(b, std::nan(""), 1.0, {0.5, 0.5});
     },
     "temperature"},
    {"negative fraction",
     {"WATER", "ETHANOL"},
     "TX55IF_gpi0wx",
     [](Block& b) {
         // These also sum to 1, which leaves the sign as the fault.
         b.reals({-0.5, 1.5}).out();
     },
     "negative"},
    {"vapour fraction above one",
     {"WATER", "ETHANOL"},
     "TX55IF_gpi2pv",
     [](Block& b) {
         b.real(1.0).real(1.5).reals({0.5, 0.5}).out().outs(2).outs(2).out().out();
     },
     "vapour fraction"},
    {"enthalpy no pressure gives",
     {"WATER", "ETHANOL"},
     "TX55IF_gpi2th",
     [](Block& b) {
         // The second input is an enthalpy, not a pressure. Each argument is acceptable by itself;
         // the failure comes from the search for a pressure that gives this enthalpy at 80 C.
         b.real(80.0).real(5.0).reals({0.5, 0.5}).out().out().outs(2).outs(2).out().out();
     },
     "no pressure"},
    {"free water without water",
     {"N-HEXANE", "ETHANOL"},
     "TX55IF_gpi3fh",
     [](Block& b) { flash3_args(b, {"DECANT"}); },
     "WATER"},
    {"unknown rigour",
     {"WATER", "N-HEXANE"},
     "TX55IF_gpi3fh",
     [](Block& b) { flash3_args(b, {"HALF"}); },
     "HALF"},
    {"unknown identification method",
     {"WATER", "N-HEXANE"},
     "TX55IF_gpi3fhkc",
     [](Block& b) {
         flash3_args(b, {"FULL", "Colour", ""});
     },
     "Colour"},
    {"unknown key component",
     {"WATER", "N-HEXANE"},
     "TX55IF_gpi3fhkc",
     [](Block& b) {
         // The blank first entry is passed over, and BENZENE is reported because it is not in the
         // component list.
         flash3_args(b, {"FULL", "Key components", "", "BENZENE"});
     },
     "BENZENE"},
    {"no key component",
     {"WATER", "N-HEXANE"},
     "TX55IF_gpi3fhkc",
     [](Block& b) {
         // A blank entry does not count as a key, so this list names none.
         flash3_args(b, {"FULL", "Key components", ""});
     },
     "no key component"},
    {"output of the wrong length",
     {"WATER", "ETHANOL"},
     "TX55IF_gpilax",
     [](Block& b) {
         // Three outputs for two components; the message counts outputs from 1.
         b.real(25.0).real(1.0).reals({0.5, 0.5}).outs(3);
     },
     "output 1"},
};

TEST(Failures, BadInputFailsWithAClearMessage) {
    const Library wyl("wyl");
    for (const BadCall& c : kBadCalls) {
        // Declared inside the loop so that each list ends with its row. The row without names
        // leaves it empty, and needs the list of the row before to be gone.
        std::optional<ActiveComponents> list;
        if (!c.names.empty()) list.emplace(c.names);
        Block b;
        c.pack(b);
        const Block::Result r = b.call(wyl.routine(c.routine));
        EXPECT_NE(r.ifail, RK_IFAIL_SUCCESS) << c.what;
        // ifail alone would also accept a call that failed for some other reason.
        EXPECT_NE(wyl.last_failure().find(c.message), std::string::npos)
            << c.what << ": " << wyl.last_failure();
    }
}

TEST(Failures, ACountTheCallerGivesThatDiffersFromTheArgumentsFails) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL"});
    std::vector<double> block{25.0, 1.0, 0.5, 0.5, 0.0};
    int in_dims[] = {2, 0}, out_dims[] = {0}, in_off[] = {1, 2, 3}, out_off[] = {5};
    // n_in says 3, but T, P and two fractions make 4. A residual call asks for no derivatives,
    // hence the null matrix of size 0.
    int ifail = 1, mode = 0, n_reals = 0, n_out = 1, n_in = 3, type = RK_CALL_RESIDUAL;
    double workspace[RK_ROUTINE_WORKSPACE] = {};
    wyl.routine("TX55IF_gpidlhx")(block.data(), in_dims, block.data(), out_dims, in_off, out_off,
                                  &ifail, &mode, nullptr, &n_reals, workspace, &n_out, &n_in,
                                  &type);
    EXPECT_NE(ifail, RK_IFAIL_SUCCESS);
    EXPECT_NE(wyl.last_failure().find("input values"), std::string::npos) << wyl.last_failure();
}

TEST(Failures, InjectedFailuresAndTheCallLog) {
    const Library wyl("wyl");
    const ActiveComponents list({"WATER", "ETHANOL"});
    const RK_Routine14 enthalpy = wyl.routine("TX55IF_gpidvhx");
    Block b;
    enthalpy_args(b, 25.0, 1.0, {0.5, 0.5});
    // The next two calls fail, whichever type they are: the residual call uses up the first
    // failure and the derivative call the second.
    wyl.inject_failure("TX55IF_gpidvhx", 2);
    EXPECT_NE(b.call(enthalpy).ifail, RK_IFAIL_SUCCESS);
    EXPECT_NE(b.call(enthalpy, RK_CALL_DERIVATIVES).ifail, RK_IFAIL_SUCCESS);
    EXPECT_NE(wyl.last_failure().find("TX55IF_gpidvhx"), std::string::npos);
    EXPECT_EQ(b.call(enthalpy).ifail, RK_IFAIL_SUCCESS);
    // Failed calls are counted too: one failed and one successful residual call make 2.
    EXPECT_EQ(wyl.call_count("TX55IF_gpidvhx", RK_CALL_RESIDUAL), 2);
    EXPECT_EQ(wyl.call_count("TX55IF_gpidvhx", RK_CALL_DERIVATIVES), 1);
    EXPECT_EQ(wyl.call_count("TX55IF_gpidlhx", RK_CALL_RESIDUAL), 0);
    // A negative count does not run out; the failures last until reset.
    wyl.inject_failure("TX55IF_gpidvhx", -1);
    for (int k = 0; k < 3; ++k) EXPECT_NE(b.call(enthalpy).ifail, RK_IFAIL_SUCCESS);
    wyl.reset();
    EXPECT_EQ(b.call(enthalpy).ifail, RK_IFAIL_SUCCESS);
    // The reset also cleared the counts: without it this would be 2 + 3 + 1 = 6.
    EXPECT_EQ(wyl.call_count("TX55IF_gpidvhx", RK_CALL_RESIDUAL), 1);
    EXPECT_EQ(wyl.last_failure(), "");
}

} // namespace
