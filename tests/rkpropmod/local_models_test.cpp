// The local models against the rigorous routines: equal at the data set's fit point, so that a
// flash solved with local K-values refitted as it goes lands where the rigorous flash does.
#include "wyl/routine_harness.h"

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

using routine_test::ActiveComponents;
using routine_test::Block;
using routine_test::Library;

// Each test builds its own pair. Reference values come from `wyl`, and an identifier returned by
// an update routine of `local` is handed only to other routines of `local`.
struct Libraries {
    Library wyl{"wyl"}, local{"RKPropMod"};
};

// Returns only the first output, for routines that answer with one number. The block is taken by
// value, so a chained temporary or a copy of a named block will do. The check is an EXPECT because
// gtest's ASSERT macros return without a value and can't be used in a function returning double.
double one(const Library& lib, const char* routine, Block b) {
    const Block::Result r = b.call(lib.routine(routine), RK_CALL_DERIVATIVES);
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << lib.last_failure();
    return r.outputs.at(0);
}

// A parameter update is called through a block that lives on: the routine tells its procedure
// objects apart by their workspaces.
double fit(const Library& lib, const char* routine, Block& update) {
    // No call type is passed, so the update runs as the harness's default residual call, where
    // `one` and `many` ask for derivatives.
    const Block::Result r = update.call(lib.routine(routine));
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << lib.last_failure();
    return r.outputs.at(0);
}

// Returns every output value in one flat vector, in the order the block declared its outputs, so a
// caller finds a later output by counting the values ahead of it.
std::vector<double> many(const Library& lib, const char* routine, Block b) {
    const Block::Result r = b.call(lib.routine(routine), RK_CALL_DERIVATIVES);
    EXPECT_EQ(r.ifail, RK_IFAIL_SUCCESS) << routine << ": " << lib.last_failure();
    return r.outputs;
}

// Inputs are positional: t is input value 0, p is 1 and x[i] is 2 + i. The flash test at the end
// relies on these positions when it overwrites compositions in place.
Block tpx(double t, double p, const std::vector<double>& x) {
    Block b;
    b.real(t).real(p).reals(x);
    return b;
}

// The tolerance is absolute near zero and relative for large values: 1e-12 for a rigorous value of
// 0, about 1e-9 for one of 1000.
void expect_same(double local, double rigorous, const std::string& what) {
    EXPECT_NEAR(local, rigorous, 1e-12 * (1.0 + std::abs(rigorous))) << what;
}

void expect_same(const std::vector<double>& local, const std::vector<double>& rigorous,
                 const std::string& what) {
    // A size mismatch must end the helper here, since the loop indexes `rigorous` by the size of
    // `local`. ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(local.size(), rigorous.size()) << what;
    for (std::size_t i = 0; i < local.size(); ++i) expect_same(local[i], rigorous[i], what);
}

// The compositions follow the order of `names`. `x2` stays empty where the fit has a single
// liquid.
struct Fit {
    std::vector<std::string> names;
    double t, p;
    std::vector<double> x1, x2, y;
};

// Vapour and two liquids of water, n-hexane and nitrogen, near their equilibrium.
const Fit kThreePhases{{"WATER", "N-HEXANE", "NITROGEN"},
                       50.0,
                       1.0,
                       {0.0006, 0.9993, 0.0001},
                       {0.99999, 0.00001, 0.0},
                       {0.12, 0.53, 0.35}};

TEST(LocalModels, TwoPhaseDataSetReproducesTheRigorousValuesAtItsFitPoint) {
    const Libraries lib;
    const Fit f{
        {"BENZENE", "TOLUENE", "METHANE"}, 100.0, 2.0, {0.4, 0.55, 0.05}, {}, {0.6, 0.3, 0.1}};
    // Constructed ahead of the first routine call and kept in scope to the end of the test, though
    // nothing reads it by name.
    const ActiveComponents list(f.names);
    const std::size_t n = f.names.size();
    Block update = tpx(f.t, f.p, f.x1);
    update.reals(f.y).real(0.5).reals({1.0, 1.0, 1.0});
    for (int k = 0; k < 6; ++k) update.real(1.0);
    // The closing integer is the damping switch: 1 here, 0 in the refitting flash below. A value
    // of 2 is among the calls that must fail in the parameter update tests.
    update.integer(1).out();
    const double id = fit(lib.local, "TX55IF_gpl2pf", update);
    Block h = tpx(f.t, f.p, f.y);
    h.real(id).out();
    expect_same(one(lib.local, "TX55IF_gppvex", h),
                one(lib.wyl, "TX55IF_gpidvhx", tpx(f.t, f.p, f.y).out()), "vapour enthalpy");
    // The local routine takes no composition, so its answer belongs to the vapour the set was
    // fitted to. The rigorous one needs f.y to describe the same vapour.
    expect_same(one(lib.local, "TX55IF_gppvmx", Block().real(f.t).real(f.p).real(id).out()),
                one(lib.wyl, "TX55IF_gpidvmx", tpx(f.t, f.p, f.y).out()), "vapour density");
    expect_same(
        one(lib.local, "TX55IF_gpplex", Block().real(f.t).reals(f.x1).real(id).integer(1).out()),
        one(lib.wyl, "TX55IF_gpidlhx", tpx(f.t, f.p, f.x1).out()), "liquid enthalpy");
    // Neither pressure nor composition is passed to the local routine; both are fixed by the fit.
    // The integer 1 selects the liquid.
    expect_same(one(lib.local, "TX55IF_gppldx", Block().real(f.t).real(id).integer(1).out()),
                one(lib.wyl, "TX55IF_gpidldx", tpx(f.t, f.p, f.x1).out()), "liquid density");
    expect_same(
        many(lib.local, "TX55IF_roz0kx", Block().real(f.t).real(f.p).real(id).integer(1).outs(n)),
        many(lib.wyl, "TX55IF_gpid0kx", tpx(f.t, f.p, f.x1).reals(f.y).outs(n)), "K-values");
    // No phase number goes in here, only a composition and the identifier, so one data set has to
    // answer for the liquid and the vapour composition alike.
    for (const auto& x : {f.x1, f.y})
        expect_same(one(lib.local, "TX55IF_roz0wx", Block().reals(x).real(id).out()),
                    one(lib.wyl, "TX55IF_gpi0wx", Block().reals(x).out()), "molecular weight");
}

TEST(LocalModels, EntropyDataSetsReproduceTheRigorousEntropies) {
    const Libraries lib;
    const Fit& f = kThreePhases;
    const ActiveComponents list(f.names);
    // Three named blocks, alive together, because each is a procedure object of its own: the three
    // data sets must exist side by side under separate identifiers while the comparisons below use
    // them.
    Block vapour_update = tpx(f.t, f.p, f.y), liquid_update = tpx(f.t, f.p, f.x1),
          water_update = Block().real(f.t).real(f.p);
    const double vapour = fit(lib.local, "TX55IF_gplvsp", vapour_update.out());
    const double liquid = fit(lib.local, "TX55IF_gpllsp", liquid_update.out());
    const double water = fit(lib.local, "TX55IF_gplwsp", water_update.out());
    expect_same(one(lib.local, "TX55IF_gppvsx", tpx(f.t, f.p, f.y).real(vapour).out()),
                one(lib.wyl, "TX55IF_gpidvsx", tpx(f.t, f.p, f.y).out()), "vapour entropy");
    expect_same(one(lib.local, "TX55IF_gpplsx", Block().real(f.t).reals(f.x1).real(liquid).out()),
                one(lib.wyl, "TX55IF_gpidlsx", tpx(f.t, f.p, f.x1).out()), "liquid entropy");
    // Pressure goes to the rigorous routine only. The local one gets it through the fit, so the
    // two agree at f.p and need not elsewhere.
    expect_same(one(lib.local, "TX55IF_gppwsx", Block().real(f.t).real(water).out()),
                one(lib.wyl, "TX55IF_gpidlsw", Block().real(f.t).real(f.p).out()),
                "free-water entropy");
}

TEST(LocalModels, FreeWaterDataSetsReproduceTheRigorousValues) {
    const Libraries lib;
    const Fit& f = kThreePhases;
    const ActiveComponents list(f.names);
    Block flash = tpx(f.t, f.p, f.x1);
    flash.reals(f.y);
    for (int k = 0; k < 2; ++k) flash.real(0.3);
    flash.reals({1.0, 1.0, 1.0});
    for (int k = 0; k < 11; ++k) flash.real(1.0);
    flash.out();
    const double id = fit(lib.local, "TX55IF_gpl2pw", flash);
    Block lwe = tpx(f.t, f.p, f.x1);
    for (int k = 0; k < 10; ++k) lwe.real(1.0);
    lwe.out();
    const double lwe_id = fit(lib.local, "TX55IF_gpllwe", lwe);
    // The routine has two outputs; the second, water_k[1], is the one the free-water K-value is
    // compared with.
    const std::vector<double> water_k =
        many(lib.wyl, "TX55IF_gpikvw", tpx(f.t, f.p, f.x1).reals(f.y).out().out());
    expect_same(one(lib.local, "TX55IF_roz0kw", Block().real(f.t).real(f.p).real(id).out()),
                water_k[1], "free-water K-value");
    expect_same(one(lib.local, "TX55IF_gppklw", Block().real(f.t).real(lwe_id).out()),
                one(lib.wyl, "TX55IF_gpiklw", tpx(f.t, f.p, f.x1).out()),
                "liquid-free-water K-value");
    // Both data sets carry free-water properties, so the same two routines must give the rigorous
    // values whichever identifier they get.
    for (const double set : {id, lwe_id}) {
        expect_same(one(lib.local, "TX55IF_gppwex", Block().real(f.t).real(set).out()),
                    one(lib.wyl, "TX55IF_gpidlhw", Block().real(f.t).real(f.p).out()),
                    "free-water enthalpy");
        // The two routines answer on different bases, hence the factor. With a relative tolerance
        // near 1e-12, the local routine has to use 18.015 to the same digits; a value such as
        // 18.0153 would fail the comparison.
        expect_same(one(lib.local, "TX55IF_gppwdx", Block().real(f.t).real(set).out()),
                    one(lib.wyl, "TX55IF_gpidlmw", Block().real(f.t).real(f.p).out()) * 18.015,
                    "free-water density");
    }
}

TEST(LocalModels, ThreePhaseDataSetHoldsBothLiquids) {
    const Libraries lib;
    const Fit& f = kThreePhases;
    const ActiveComponents list(f.names);
    const std::size_t n = f.names.size();
    Block update = tpx(f.t, f.p, f.x1);
    update.reals(f.x2).reals(f.y).real(0.3).real(0.3).reals({1, 1, 1}).reals({1, 1, 1});
    for (int k = 0; k < 11; ++k) update.real(1.0);
    // The last two outputs are preset to 5.0 so that the zeros expected below prove the routine
    // wrote them.
    update.integer(0).text("Key components").texts({"", "WATER"}).out().out(5.0).out(5.0);
    // Called directly instead of through `fit`, which would return the identifier and drop the
    // other two outputs.
    const Block::Result r = update.call(lib.local.routine("TX55IF_gpl3pfkc"));
    ASSERT_EQ(r.ifail, RK_IFAIL_SUCCESS) << lib.local.last_failure();
    EXPECT_EQ(r.outputs[1], 0.0);
    EXPECT_EQ(r.outputs[2], 0.0);
    const double id = r.outputs[0];
    // The liquid number passed to the local routines must pair with the composition passed to the
    // rigorous ones: 1 with x1, 2 with x2, both against the same vapour.
    for (const auto& [liquid, x] : {std::pair{1, f.x1}, std::pair{2, f.x2}}) {
        expect_same(many(lib.local, "TX55IF_roz0kx",
                         Block().real(f.t).real(f.p).real(id).integer(liquid).outs(n)),
                    many(lib.wyl, "TX55IF_gpid0kx", tpx(f.t, f.p, x).reals(f.y).outs(n)),
                    "K-values of liquid " + std::to_string(liquid));
        expect_same(one(lib.local, "TX55IF_gpplex",
                        Block().real(f.t).reals(x).real(id).integer(liquid).out()),
                    one(lib.wyl, "TX55IF_gpidlhx", tpx(f.t, f.p, x).out()),
                    "enthalpy of liquid " + std::to_string(liquid));
    }
    expect_same(many(lib.local, "TX55IF_gppkll", Block().real(f.t).real(id).outs(n)),
                many(lib.wyl, "TX55IF_gpidkll", tpx(f.t, f.p, f.x1).reals(f.x2).outs(n)),
                "liquid-liquid K-values");
}

// A flash by successive substitution on local K-values, the data set refitted at every step as
// a model in local mode refits it, against the rigorous flash routine.
TEST(LocalModels, FlashWithRefittedLocalKValuesLandsOnTheRigorousState) {
    const Libraries lib;
    const std::vector<std::string> names{"METHANE", "PROPANE", "N-PENTANE", "BENZENE"};
    const std::vector<double> z{0.3, 0.2, 0.3, 0.2};
    const double t = 40.0, p = 8.0;
    const std::size_t n = z.size();
    const ActiveComponents list(names);
    Block rigorous = tpx(t, p, z);
    // The outputs are n vapour fractions, n liquid fractions, then three scalars, the first of
    // which is the vapour fraction. With n = 4 that puts y in r[0..3], x in r[4..7] and the vapour
    // fraction in r[8].
    rigorous.outs(n).outs(n).out().out().out();
    const std::vector<double> r = many(lib.wyl, "TX55IF_gpi2fe", rigorous);
    const double vf_rigorous = r[2 * n];

    // Both phases start as the feed, so the first data set is fitted at z for liquid and vapour
    // alike.
    std::vector<double> x = z, y = z;
    double vf = 0.5;
    Block update = tpx(t, p, x);
    update.reals(y).real(0.5).reals(std::vector<double>(n, 1.0));
    for (int k = 0; k < 6; ++k) update.real(1.0);
    update.integer(0).out();
    // A fixed number of steps with no convergence test; the comparisons after the loop show
    // whether it got there.
    for (int iter = 0; iter < 200; ++iter) {
        for (std::size_t i = 0; i < n; ++i) {
            // Overwriting the inputs of the same block keeps its workspace, so every step refits
            // one data set instead of creating a new one. With n = 4, x fills inputs 2 to 5 and y
            // 6 to 9.
            update.set_input(2 + i, x[i]);
            update.set_input(2 + n + i, y[i]);
        }
        const double id = fit(lib.local, "TX55IF_gpl2pf", update);
        const std::vector<double> k =
            many(lib.local, "TX55IF_roz0kx", Block().real(t).real(p).real(id).integer(1).outs(n));
        // Rachford-Rice by bisection.
        double lo = 0.0, hi = 1.0;
        for (int b = 0; b < 200; ++b) {
            vf = 0.5 * (lo + hi);
            double g = 0.0;
            // g falls as vf rises, so a positive g puts the root above vf and moves `lo` up.
            // Without a root between 0 and 1 the bisection closes in on one end: 0 if every
            // K-value is below 1.
            for (std::size_t i = 0; i < n; ++i)
                g += z[i] * (k[i] - 1.0) / (1.0 + vf * (k[i] - 1.0));
            (g > 0.0 ? lo : hi) = vf;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // This solves z = (1 - vf) x + vf y with y = k x. For z = 0.3, k = 2 and vf = 0.5, x =
            // 0.3 / 1.5 = 0.2 and y = 0.4, and their mean is 0.3 again. At the root x and y each
            // sum to 1, so neither needs normalising.
            x[i] = z[i] / (1.0 + vf * (k[i] - 1.0));
            y[i] = k[i] * x[i];
        }
    }
    EXPECT_NEAR(vf, vf_rigorous, 1e-9);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(y[i], r[i], 1e-9) << names[i];
        EXPECT_NEAR(x[i], r[n + i], 1e-9) << names[i];
    }
}

} // namespace
