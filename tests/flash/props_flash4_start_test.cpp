// On the driver from the library's defaults: the four-phase flash in its balancing model, with
// the feed, the temperature and the pressure given and nothing started, lands on the routines'
// own three-phase flash of the feed on every flash basis (none of which selects a row of this
// model) in a few Newton steps: three phases, no vapour, and no liquid; with MONSET's
// vapour-polymer equilibrium too. A state the routine does not give is named with both answers.
#include "props_flash4_balance.h"

#include "model_sheet.h"
#include "properties/flash/common/flash_start.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

using namespace flash4test;

namespace {

const char* const kBases[] = {"Equation",    "SmoothEquation", "Procedure",
                              "ProcedurePH", "ProcedurePV",    "ProcedureTV"};

// The four-phase flash "M" in its balancing model, its basis and MONSET as given, the feed Z, T
// and P fixed, and what no row determines fixed where it stands.
class Flash4DefaultsSheet : public ModelSheet {
public:
    Flash4DefaultsSheet(const std::string& basis, double t,
                        const std::vector<std::string>& monomers = {}) {
        m_holder->AddRef();
        EXPECT_TRUE(m_sheet.Adopt(m_holder, "M")) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetComponents("M", kFlash4Components)) << m_sheet.Error();
        m_holder->F.POLYNRTL.SetComponents(kFlash4Components);
        EXPECT_TRUE(m_sheet.SetText("M.F.FLASHBASIS", basis));
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        if (!monomers.empty()) {
            SetMonomers(m_holder->F, monomers);
            EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        }
        for (size_t i = 0; i < kFlash4Components.size(); ++i)
            Fix("F.Z." + kFlash4Components[i], kFeed[i]);
        Fix("T", t);
        Fix("P", kFeedP);
        FixUndetermined(*this, !monomers.empty());
    }
    // Solved on the driver's own options, as a user solves it.
    sim::SolveReport Solve() {
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        return m_sheet.Solve();
    }
    RK_PROPS_FLASH4& Flash() { return m_holder->F; }

private:
    RK_GlobalRegistry m_registry; // MONSET is the simulation's: each case has its own
    RK_FLASH4BALANCE* m_holder = new RK_FLASH4BALANCE;
};

// Each composition over its sum: an absent phase stands at its unnormalised composition, the
// routine's at its normalised one.
std::vector<double> Normalised(std::vector<double> x) {
    const double sum = std::accumulate(x.begin(), x.end(), 0.0);
    for (double& e : x) e /= sum;
    return x;
}

TEST(FourPhaseFlashStart, FromDefaultsEveryBasisLandsOnTheRoutinesFlash) {
    // Three phases; no vapour; no liquid.
    for (const double t : {kFeedT, 60.0, 90.0}) {
        const props::ThreePhaseState r = DensitySplitFlash(t);
        const std::vector<std::vector<double>> reference = {r.y, r.x1, r.x2};
        for (const char* basis : kBases) {
            SCOPED_TRACE(std::string(basis) + " at " + std::to_string(t) + " C");
            Flash4DefaultsSheet s(basis, t);
            const sim::SolveReport report = s.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            EXPECT_NEAR(s["VF"], r.vf, 1e-7);
            EXPECT_NEAR(s["LF1"], r.lf1(), 1e-7);
            EXPECT_NEAR(s["LF2"], r.lf2, 1e-7);
            // No polymer: the polymer phase is the second liquid, closed to one. An absent
            // second liquid the routine reports as the first starts at the liquid that would
            // split off instead, unlike the first.
            const bool secondAsFirst = r.lf2 <= 0.0 && r.x2 == r.x1;
            const char* phases[] = {"Y.", "X1.", "X2.", "XP."};
            for (size_t p = 0; p < 4; ++p) {
                std::vector<double> x;
                for (const std::string& c : kFlash4Components) x.push_back(s[phases[p] + c]);
                x = Normalised(x);
                const std::vector<double>& routine = reference[std::min<size_t>(p, 2)];
                double apart = 0.0;
                for (size_t i = 0; i < x.size(); ++i)
                    apart = std::max(apart, std::fabs(x[i] - routine[i]));
                if (p >= 2 && secondAsFirst)
                    EXPECT_GT(apart, 0.1) << phases[p];
                else
                    EXPECT_LE(apart, 1e-7) << phases[p];
            }
            EXPECT_NEAR(s["XP.N-HEXANE"] + s["XP.WATER"] + s["XP.TOLUENE"], 1.0, 1e-9);
            EXPECT_EQ(s.Flash().DisagreementWithRoutine(), "");
        }
    }
}

// The hexane in MONSET: its vapour-polymer equilibrium gives the polymer's volume fraction,
// which the start puts where the vapour the routine gives asks.
TEST(FourPhaseFlashStart, FromDefaultsTheVapourPolymerEquilibriumHolds) {
    const props::ThreePhaseState r = DensitySplitFlash(kFeedT);
    Flash4DefaultsSheet s("Equation", kFeedT, {"N-HEXANE"});
    const sim::SolveReport report = s.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, 10);
    EXPECT_NEAR(s["VF"], r.vf, 1e-7);
    EXPECT_NEAR(s["Y.N-HEXANE"], r.y[0], 1e-7);
    // ln(a / (1 - phi)) = phi + chi phi^2 with the hexane's activity a = y P / PSAT.
    const double a = r.y[0] * kFeedP / 1.5, phi = s["PHIP"];
    EXPECT_GT(phi, 0.0);
    EXPECT_LT(phi, 1.0);
    EXPECT_NEAR(std::log(a / (1 - phi)), phi + 0.4 * phi * phi, 1e-9);
}

// A state the routine does not give, named with both answers.
TEST(FourPhaseFlashStart, AStateTheRoutineDoesNotGiveIsNamed) {
    const props::ThreePhaseState r = DensitySplitFlash(kFeedT);
    Flash4DefaultsSheet s("Equation", kFeedT);
    ASSERT_TRUE(s.Solve().converged);
    RK_PROPS_FLASH4& f = s.Flash();
    *(*f.VF).RealCell() = 0.5;
    *(*f.LF1).RealCell() = 0.5 - r.lf2;
    const std::string why = f.DisagreementWithRoutine();
    EXPECT_NE(why.find("converged to phase fractions 0.5 (vapour)"), std::string::npos) << why;
    EXPECT_NE(why.find("where the flash routine gives " + tolvane::flash::Figure(r.vf)),
              std::string::npos)
        << why;
}

} // namespace
