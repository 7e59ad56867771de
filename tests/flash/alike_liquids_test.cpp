// Two alike liquids on the smooth rows: benzene and toluene mix in every share, so a stream of
// them on "Vapor-Liquid-Liquid" holds one liquid, which the rows of its two liquids, alike in
// composition, K-values and closure, share in even halves. At 45 bar, between the two components'
// critical pressures, the routine still gives a bubble and a dew point. So does a feed of one
// component present (water, n-hexane listed at 0), on "Vapor-Liquid-Liquid" and, the organic
// liquid then water as the free water is, on "Vapor-Liquid-FreeWater": at its boiling point its
// K-values, all 1, leave the split free. Given a vapour fraction on "SmoothEquation", the stream
// converges to the rows' own state, worked out here from the rows with the routine's K-values
// called directly:
// - each phase's fraction times its factor is a quarter of the tolerance s: the vapour's factor
//   s / (4 V), each half liquid's s / (2 L) with L = 1 - V;
// - the balances with y = K x put the liquid at x = z / (L + V K), and the phases close against
//   each other: s / (4 V) + sum K x = s / (2 L) + sum x;
// - the wide vapour fraction is V - s / (4 V) + 1000 (s / (2 L))^2; given by mass, it is the mass
//   fraction times the feed's molar mass over the vapour's, of its fractions as the rows hold them.
// Beyond the dew point the half liquids' product of factors holds L^3 near 250 s^2, their closure
// short of the vapour's by s / (2 L): 0.066 K above the routine's dew point at s = 1e-6; beyond the
// bubble point the vapour stands at some sqrt(s) / 2, short by its factor.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace alike_liquids {
namespace {

const std::vector<std::string> kBenzeneToluene = {"BENZENE", "TOLUENE"};
const std::vector<double> kEquimolar = {0.5, 0.5};
constexpr double kBetweenCriticalPressures = 45.0; // bar: toluene's 41.08, benzene's 48.95

props::ComponentSet BenzeneToluene() {
    const std::vector<std::string_view> names(kBenzeneToluene.begin(), kBenzeneToluene.end());
    return *props::ComponentSet::resolve(names);
}

// The root of the decreasing `f` between `lo` and `hi`, by bisection to the last bit.
double DecreasingRoot(const std::function<double(double)>& f, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) break;
        (f(mid) > 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The state the smooth rows of tolerance `s` hold the feed at, two alike liquids sharing its
// liquid evenly, given a wide vapour fraction `given` (by mass where `byMass`).
struct RowsState {
    double t = 0.0, v = 0.0;
};
RowsState AlikeRowsState(const props::ComponentSet& set, const std::vector<double>& z, double p,
                         double given, bool byMass, double s) {
    const double q = s / 4.0;
    double feedMass = 0.0;
    for (size_t i = 0; i < z.size(); ++i) feedMass += z[i] * set[i].mw;
    struct Phases {
        double closure = 0.0, vapourMass = 0.0;
    };
    // The closure of the vapour against a half liquid, and the vapour's molar mass, at T and V.
    // Benzene and toluene mix ideally: their K-values do not depend on the liquid's composition.
    const auto phases = [&](double t, double v) {
        const std::vector<double> lnk = props::ln_k_values(set, t, p, z).value;
        const double l = 1.0 - v;
        Phases at{q / v - 2.0 * q / l, 0.0};
        for (size_t i = 0; i < z.size(); ++i) {
            if (z[i] <= 0.0) continue;
            const double k = std::exp(lnk[i]), x = z[i] / (l + v * k);
            at.closure += (k - 1.0) * x;
            at.vapourMass += k * x * set[i].mw;
        }
        return at;
    };
    const auto fractionAt = [&](double t) {
        return DecreasingRoot([&](double v) { return phases(t, v).closure; }, 0.0, 1.0);
    };
    // The wide vapour fraction the rows read at T less the one given; it rises with T.
    const auto miss = [&](double t) {
        const double v = fractionAt(t), l = 1.0 - v;
        const double wide = v - q / v + 1000.0 * (2.0 * q / l) * (2.0 * q / l);
        return wide - (byMass ? given * feedMass / phases(t, v).vapourMass : given);
    };
    const double bubble = props::flash_pv(set, p, 0.0, z)->t,
                 dew = props::flash_pv(set, p, 1.0, z)->t;
    const double t = DecreasingRoot([&](double t) { return -miss(t); }, bubble - 5.0, dew + 5.0);
    return {t, fractionAt(t)};
}

struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals; // the smoothing is the simulation's: each case has its own
    sim::Flowsheet sheet{&library};
    double operator[](const std::string& path) const {
        const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
        return v ? v->fv() : std::nan("");
    }
};

TEST(AlikeLiquids, ConvergeToTheSmoothRowsOwnStateBeyondTheBubbleAndDewPoints) {
    const props::ComponentSet set = BenzeneToluene();
    const double bubble = props::flash_pv(set, kBetweenCriticalPressures, 0.0, kEquimolar)->t;
    const double dew = props::flash_pv(set, kBetweenCriticalPressures, 1.0, kEquimolar)->t;
    for (double smoothing : {1e-8, 1e-7, 1e-6, 1e-5, 1e-4})
        for (double vf : {0.0, 1.0})
            for (bool byMass : {false, true}) {
                char trace[64];
                std::snprintf(trace, sizeof trace, "%s %g at a smoothing of %g",
                              byMass ? "by mass" : "molar", vf, smoothing);
                SCOPED_TRACE(trace);
                const RowsState rows = AlikeRowsState(set, kEquimolar, kBetweenCriticalPressures,
                                                      vf, byMass, smoothing);
                // Beyond the routine's point by the rows' own offset.
                if (vf == 0.0)
                    EXPECT_LT(rows.t, bubble - 1e-3);
                else
                    EXPECT_GT(rows.t, dew + 1e-3);
                Sheet s;
                sim::Flowsheet& sheet = s.sheet;
                const std::string given = byMass ? "S.VFMR" : "S.VFR";
                ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S") &&
                            sheet.SetComponents("S", kBenzeneToluene) &&
                            sheet.SetText("S.VALIDPHASES", "Vapor-Liquid-Liquid") &&
                            sheet.SetText("S.FLASHBASIS", "SmoothEquation") &&
                            sheet.SetText("S.COMPBASIS", "Mole-Frac") &&
                            sheet.SetValue("S.P", kBetweenCriticalPressures) &&
                            sheet.SetSpec("S.P", RK_FIXED) && sheet.SetValue("S.FR", 100.0) &&
                            sheet.SetSpec(given, RK_FIXED) && sheet.SetSpec("S.T", RK_FREE) &&
                            sheet.SetValue(given, vf) && sheet.Build() &&
                            sheet.SetValue("S.PFLASH3.1.GLOBALFLASHSMOOTHTOL", smoothing) &&
                            sheet.Build() && sheet.SetValue("S.ZR.BENZENE", kEquimolar[0]) &&
                            sheet.SetValue("S.ZR.TOLUENE", kEquimolar[1]))
                    << sheet.Error();
                const sim::SolveReport report = sheet.Solve();
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_NEAR(s["S.T"], rows.t, 1e-5);
                EXPECT_NEAR(s["S.VF"], rows.v, 1e-7);
                const double half = 0.5 * (1.0 - rows.v);
                EXPECT_NEAR(s["S.LF1"], half, 1e-3 * half);
                EXPECT_NEAR(s["S.LF2"], half, 1e-3 * half);
            }
}

// Water alone, n-hexane listed at 0 or at a trace before or after it, at 1 bar: given a vapour
// fraction of 0, 0.5 or 1, each configuration with two liquids solves fresh to the rows' own state
// beside the boiling point (some 0.014 K below it given 0, the vapour at sqrt(s) / 2), without the
// blocks: from the split the rows hold at the boiling point itself, a third in each phase, the
// stream's rows curved in the vapour's fraction held its solve to a tenth of a step each step. On
// "Vapor-Liquid-Liquid" a trace of n-hexane does not change where water boils, but it changed the
// start: at 1e-15 the search over the molar vapour fraction met a step in the T-P flash it could
// not close (no convergence). Each component's balance closes to 1e-9 of its own feed, the
// trace's as the water's; one listed at 0 holds the rounding of 0. At 1e-30 listed after the
// water, the steps' rounding leaves the trace's balance open (its phases hold from 0.3 to 7 times
// the feed's): that state is refused by the check after the solve, never reported converged.
// (Beside free water, pure by that rule, a trace forms a liquid of its own, which boils with the
// water where their vapour pressures make up P, some 40 K below water's boiling point at 1 bar.)
TEST(AlikeLiquids, OneComponentPresentConvergesToTheSmoothRowsOwnStateBesideItsBoilingPoint) {
    constexpr double kPressure = 1.0, kSmoothing = 1e-6, kOpenTrace = 1e-30;
    for (const double trace : {0.0, 1e-30, 1e-15, 1e-9})
        for (const bool waterFirst : {true, false}) {
            const std::vector<std::string> names =
                waterFirst ? std::vector<std::string>{"WATER", "N-HEXANE"}
                           : std::vector<std::string>{"N-HEXANE", "WATER"};
            const std::vector<double> z = waterFirst ? std::vector<double>{1.0 - trace, trace}
                                                     : std::vector<double>{trace, 1.0 - trace};
            const std::vector<std::string_view> views(names.begin(), names.end());
            const props::ComponentSet set = *props::ComponentSet::resolve(views);
            for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"})
                for (double vf : {0.0, 0.5, 1.0}) {
                    if (trace > 0.0 && std::string_view(phases) == "Vapor-Liquid-FreeWater")
                        continue;
                    char traced[32];
                    std::snprintf(traced, sizeof traced, ", n-hexane %g", trace);
                    SCOPED_TRACE(std::string(phases) + (waterFirst ? ", water first" : "") +
                                 traced + ", a vapour fraction of " + std::to_string(vf));
                    const RowsState rows = AlikeRowsState(set, z, kPressure, vf, false, kSmoothing);
                    Sheet s;
                    sim::Flowsheet& sheet = s.sheet;
                    ASSERT_TRUE(
                        sheet.Add("MATERIALSTREAM", "S") && sheet.SetComponents("S", names) &&
                        sheet.SetText("S.VALIDPHASES", phases) &&
                        sheet.SetText("S.FLASHBASIS", "SmoothEquation") &&
                        sheet.SetText("S.COMPBASIS", "Mole-Frac") &&
                        sheet.SetValue("S.P", kPressure) && sheet.SetSpec("S.P", RK_FIXED) &&
                        sheet.SetValue("S.FR", 100.0) && sheet.SetSpec("S.VFR", RK_FIXED) &&
                        sheet.SetSpec("S.T", RK_FREE) && sheet.SetValue("S.VFR", vf) &&
                        sheet.Build() && sheet.SetValue("S.ZR." + names[0], z[0]) &&
                        sheet.SetValue("S.ZR." + names[1], z[1]))
                        << sheet.Error();
                    const sim::SolveReport report = sheet.Solve();
                    if (trace == kOpenTrace && waterFirst &&
                        std::string_view(phases) == "Vapor-Liquid-Liquid") {
                        EXPECT_FALSE(report.converged);
                        EXPECT_NE(report.message.find("its phases hold"), std::string::npos)
                            << report.message;
                        continue;
                    }
                    ASSERT_TRUE(report.converged) << report.message;
                    EXPECT_FALSE(report.byBlocks);
                    EXPECT_LE(report.iterations, 3);
                    EXPECT_NEAR(s["S.T"], rows.t, 1e-5);
                    EXPECT_NEAR(s["S.VF"], rows.v, 1e-7);
                    const double half = 0.5 * (1.0 - rows.v);
                    EXPECT_NEAR(s["S.LF1"], half, 1e-3 * half);
                    EXPECT_NEAR(s["S.LF2"], half, 1e-3 * half);
                    for (size_t i = 0; i < names.size(); ++i) {
                        const std::string& c = names[i];
                        const double held = s["S.VF"] * s["S.Y." + c] +
                                            s["S.LF1"] * s["S.X1." + c] +
                                            s["S.LF2"] * s["S.X2." + c];
                        EXPECT_NEAR(held, z[i], z[i] > 0.0 ? 1e-9 * z[i] : 1e-13);
                    }
                }
        }
}

} // namespace
} // namespace alike_liquids
