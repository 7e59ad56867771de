// On the driver: a benzene/toluene feed in its two-phase region splits as the two-phase flash
// routine splits it, on the default flash basis and on the smooth one, and the streams connected
// after it carry its state.
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string> kChainComponents = {"BENZENE", "TOLUENE"};
const std::vector<double> kChainZ = {0.4, 0.6};
constexpr double kChainT = 104, kChainP = 1.2, kChainF = 100;

// A flowsheet on the library with the simulation's globals of its own, so that no setting of
// them reaches another test; the library outlives both, whose objects are of its types.
struct ChainSheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

double ChainValue(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

// The flash basis of every stream of the chain, or null to leave the default, and how closely
// the split is then the flash routine's: the default basis states the phase closures exactly,
// the smooth one relaxes them by its tolerance, to within a few parts in a million.
struct ChainBasis {
    const char* basis;
    double tolerance;
};
const ChainBasis kSmoothBasis{"SmoothEquation", 5e-6};
const ChainBasis kChainBases[] = {{nullptr, 1e-8}, kSmoothBasis};

// FEED -> S2 -> S3; the feed given by temperature, pressure, mole flow and mole fractions.
void Chain(sim::Flowsheet& sheet, const ChainBasis& basis) {
    const std::vector<std::string> streams = {"FEED", "S2", "S3"};
    for (const std::string& s : streams) {
        if (!sheet.Find(s)) {
            ASSERT_TRUE(sheet.Add("MATERIALSTREAM", s)) << sheet.Error();
        }
        ASSERT_TRUE(sheet.SetComponents(s, kChainComponents));
        ASSERT_TRUE(sheet.SetText(s + ".VALIDPHASES", "Vapor-Liquid"));
        if (basis.basis) {
            ASSERT_TRUE(sheet.SetText(s + ".FLASHBASIS", basis.basis));
        }
    }
    ASSERT_TRUE(sheet.Connect("FEED.OUT_P", "S2.IN_F")) << sheet.Error();
    ASSERT_TRUE(sheet.Connect("S2.OUT_P", "S3.IN_F")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("FEED.T", kChainT));
    ASSERT_TRUE(sheet.SetValue("FEED.P", kChainP));
    ASSERT_TRUE(sheet.SetValue("FEED.FR", kChainF));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    // The specified fractions exist once the structure is built.
    for (size_t i = 0; i < kChainComponents.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("FEED.ZR." + kChainComponents[i], kChainZ[i]));
}

// The flash routine's split of the chain's components at (t, p, z).
props::Result<props::TwoPhaseState> ChainFlash(double t, double p, const std::vector<double>& z) {
    const std::vector<std::string_view> names(kChainComponents.begin(), kChainComponents.end());
    const auto set = props::ComponentSet::resolve(names);
    if (!set.ok()) return props::Result<props::TwoPhaseState>::failure(set.message());
    return props::flash_tp(*set, t, p, z);
}

bool ChainText(const sim::Flowsheet& sheet, const std::string& path, std::string& text) {
    const auto* p = dynamic_cast<const RK_VarParamProp*>(sheet.Find(path));
    text = p ? p->String() : "";
    return p != nullptr;
}

TEST(MaterialStreamOnDriver, AFeedSplitsAsTheFlashRoutineAndTheStreamsAfterItCarryItsState) {
    const auto flash = ChainFlash(kChainT, kChainP, kChainZ);
    ASSERT_TRUE(flash.ok()) << flash.message();
    ASSERT_GT(flash->vf, 0.05);
    ASSERT_LT(flash->vf, 0.95);

    for (const ChainBasis& basis : kChainBases) {
        SCOPED_TRACE(basis.basis ? basis.basis : "the default basis");
        ChainSheet chain;
        ASSERT_TRUE(chain.library.IsOpen()) << chain.library.Error();
        sim::Flowsheet& sheet = chain.sheet;
        Chain(sheet, basis);
        std::string flashBasis;
        ASSERT_TRUE(ChainText(sheet, "FEED.PFLASH2.1.FLASHBASIS", flashBasis));
        EXPECT_EQ(flashBasis, basis.basis ? basis.basis : "Equation");
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;

        EXPECT_NEAR(ChainValue(sheet, "FEED.VF"), flash->vf, basis.tolerance);
        for (size_t i = 0; i < kChainComponents.size(); ++i) {
            const std::string& c = kChainComponents[i];
            EXPECT_NEAR(ChainValue(sheet, "FEED.X." + c), flash->x[i], basis.tolerance) << c;
            EXPECT_NEAR(ChainValue(sheet, "FEED.Y." + c), flash->y[i], basis.tolerance) << c;
        }
        EXPECT_NEAR(ChainValue(sheet, "FEED.F"), kChainF, 1e-9);

        // Each connected stream passes the state through.
        for (const char* s : {"S2", "S3"})
            for (const std::string member : {"T", "P", "F", "H", "ZN.BENZENE", "ZN.TOLUENE"})
                EXPECT_NEAR(ChainValue(sheet, std::string(s) + "." + member),
                            ChainValue(sheet, "FEED." + member), 1e-9)
                    << s << "." << member;
    }
}

// Connected ports match member for member: the driver marks both variables of each pair, so a
// connected stream leaves its inlet's vapour fraction to the stream before it instead of fixing
// it as it fixes an inlet member that nothing matches.
TEST(MaterialStreamOnDriver, AConnectedInletsMembersAreMatched) {
    ChainSheet chain;
    ASSERT_TRUE(chain.library.IsOpen()) << chain.library.Error();
    sim::Flowsheet& sheet = chain.sheet;
    Chain(sheet, kChainBases[0]);
    for (const char* path : {"FEED.OUT_P.AV", "S2.IN_F.AV", "S2.IN_F.Z.BENZENE", "S2.IN_F.T"}) {
        auto* v = dynamic_cast<RK_REALVARIABLE*>(sheet.Find(path));
        ASSERT_NE(v, nullptr) << path;
        EXPECT_TRUE(v->ISMATCHED().Logical()) << path;
    }
    auto* feedInlet = dynamic_cast<RK_REALVARIABLE*>(sheet.Find("FEED.IN_F.AV"));
    ASSERT_NE(feedInlet, nullptr);
    EXPECT_FALSE(feedInlet->ISMATCHED().Logical());
    auto* inletAV = dynamic_cast<RK_REALVARIABLE*>(sheet.Find("S2.IN_F.AV"));
    EXPECT_NE(inletAV->CurrSpec(), RK_FIXED);
    ASSERT_TRUE(sheet.Solve().converged);
    EXPECT_NEAR(ChainValue(sheet, "S3.OUT_P.AV"), ChainValue(sheet, "FEED.OUT_P.AV"), 1e-12);
}

// The driver's Jacobian of the solved chain against central differences of its residuals, every
// (row, unknown) pair: a connected stream reads its inlet's members (IN_F.AV, fixed by its own
// assignments where nothing matches it) in the cell of the outlet before it, and its rows must
// move with that unknown too.
TEST(MaterialStreamOnDriver, TheChainsJacobianIsTheDerivativeOfItsResiduals) {
    ChainSheet chain;
    ASSERT_TRUE(chain.library.IsOpen()) << chain.library.Error();
    sim::Flowsheet& sheet = chain.sheet;
    Chain(sheet, kChainBases[0]);
    ASSERT_TRUE(sheet.Solve().converged);
    sim::Flowsheet::SteadySystem steady;
    ASSERT_EQ(sheet.Steady(steady), 0) << sheet.Error();
    const sim::SparseSystem& system = steady.system;
    std::vector<double> values(system.entryRow.size());
    ASSERT_EQ(system.jacobian(steady.x.data(), values.data()), 0);
    std::vector<std::vector<double>> analytic(system.rows, std::vector<double>(system.unknowns));
    for (size_t e = 0; e < values.size(); ++e)
        analytic[system.entryRow[e]][system.entryUnknown[e]] += values[e];
    std::vector<double> up(system.rows), down(system.rows);
    for (int u = 0; u < system.unknowns; ++u) {
        std::vector<double> x = steady.x;
        const double h = 1e-6 * std::max(1.0, std::fabs(x[u]));
        x[u] = steady.x[u] + h;
        ASSERT_EQ(system.residuals(x.data(), up.data()), 0) << steady.names[u];
        x[u] = steady.x[u] - h;
        ASSERT_EQ(system.residuals(x.data(), down.data()), 0) << steady.names[u];
        for (int r = 0; r < system.rows; ++r) {
            const double difference = (up[r] - down[r]) / (2 * h);
            EXPECT_NEAR(analytic[r][u], difference, 1e-5 * std::max(1.0, std::fabs(difference)))
                << "row " << r << ", " << steady.names[u];
        }
    }
}

// Reverse flow on, pressure driven, the flash basis left at its default: the feed holds its
// forward flash and the last stream, whose outlet is open, the reverse-flow twin, entered at
// 90 degC; the feed's flow is given.
void ReverseChain(sim::Flowsheet& sheet) {
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.GLOBALRFLOW", 1)) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.GLOBALPDRIVEN", 1)) << sheet.Error();
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S3")) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("S3.OUT_P.TREV", 90)) << sheet.Error();
    Chain(sheet, {nullptr, 0});
    // The feed gives the flow, the last stream's pressure follows its inlet's: a square system.
    ASSERT_TRUE(sheet.SetSpec("FEED.FR", RK_FIXED)) << sheet.Error();
    ASSERT_TRUE(sheet.SetSpec("S3.P", RK_FREE)) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
}

// Where a solve begins each two-phase flash starts at the state its stream hands it, split as the
// flash routine splits that state: the feed's forward flash at the feed's temperature and
// pressure and its inlet's composition, the last stream's reverse-flow twin at its outlet's
// reverse-flow temperature and composition and its pressure.
TEST(MaterialStreamOnDriver, EachFlashStartsSplitAsTheRoutineSplitsTheStateItIsHanded) {
    struct FlashStart {
        const char* flash;
        const char* t;
        const char* p;
        const char* z;
    };
    const FlashStart starts[] = {{"FEED.PFLASH2.1", "FEED.T", "FEED.P", "FEED.IN_F.Z."},
                                 {"S3.PFLASH2_REV.1", "S3.OUT_P.TREV", "S3.P", "S3.OUT_P.ZREV."}};
    ChainSheet chain;
    ASSERT_TRUE(chain.library.IsOpen()) << chain.library.Error();
    sim::Flowsheet& sheet = chain.sheet;
    ReverseChain(sheet);
    // The start is made where a solve begins.
    sim::Flowsheet::SteadySystem steady;
    ASSERT_EQ(sheet.Steady(steady), 0) << sheet.Error();
    for (const FlashStart& start : starts) {
        SCOPED_TRACE(start.flash);
        const std::string f = start.flash;
        const double t = ChainValue(sheet, f + ".T");
        const double p = ChainValue(sheet, f + ".P");
        EXPECT_EQ(t, ChainValue(sheet, start.t));
        EXPECT_EQ(p, ChainValue(sheet, start.p));
        std::vector<double> z;
        for (const std::string& c : kChainComponents) {
            z.push_back(ChainValue(sheet, f + ".Z." + c));
            EXPECT_EQ(z.back(), ChainValue(sheet, start.z + c)) << c;
        }
        const auto flash = ChainFlash(t, p, z);
        ASSERT_TRUE(flash.ok()) << flash.message();
        EXPECT_NEAR(ChainValue(sheet, f + ".VF"), flash->vf, 1e-12);
        EXPECT_NEAR(ChainValue(sheet, f + ".LF"), 1 - flash->vf, 1e-12);
        // A phase the routine finds absent stands at its unnormalised composition, summing to
        // what the routine summed before normalising; its factor closes it to one.
        double sumX = 0, sumY = 0;
        for (const std::string& c : kChainComponents) {
            sumX += ChainValue(sheet, f + ".X." + c);
            sumY += ChainValue(sheet, f + ".Y." + c);
        }
        EXPECT_NEAR(sumX, flash->vf >= 1 ? flash->incipient_sum : 1.0, 1e-12);
        EXPECT_NEAR(sumY, flash->vf <= 0 ? flash->incipient_sum : 1.0, 1e-12);
        EXPECT_NEAR(ChainValue(sheet, f + ".LFACTOR") + sumX, 1.0, 1e-12);
        EXPECT_NEAR(ChainValue(sheet, f + ".VFACTOR") + sumY, 1.0, 1e-12);
        for (size_t i = 0; i < kChainComponents.size(); ++i) {
            const std::string& c = kChainComponents[i];
            EXPECT_NEAR(ChainValue(sheet, f + ".X." + c) / sumX, flash->x[i], 1e-12) << c;
            EXPECT_NEAR(ChainValue(sheet, f + ".Y." + c) / sumY, flash->y[i], 1e-12) << c;
        }
    }
}

// A state the flash routine cannot split (a temperature below absolute zero) leaves the flash
// as it starts itself, both phases at the even composition: the build goes through, and the
// solve says what is wrong.
TEST(MaterialStreamOnDriver, AStateTheRoutineCannotFlashLeavesTheFlashsOwnStart) {
    ChainSheet chain;
    ASSERT_TRUE(chain.library.IsOpen()) << chain.library.Error();
    sim::Flowsheet& sheet = chain.sheet;
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("FEED", kChainComponents));
    ASSERT_TRUE(sheet.SetValue("FEED.T", -300)) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.P", kChainP)) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (const std::string& c : kChainComponents) {
        EXPECT_EQ(ChainValue(sheet, "FEED.PFLASH2.1.X." + c), 0.5) << c;
        EXPECT_EQ(ChainValue(sheet, "FEED.PFLASH2.1.Y." + c), 0.5) << c;
    }
    const sim::SolveReport report = sheet.Solve();
    EXPECT_FALSE(report.converged);
    EXPECT_FALSE(report.message.empty());
}

// With reverse flow on and the flows pressure driven, the chain's flow turns: material enters at
// the last stream's open outlet with that stream's specified composition and the outlet's
// reverse temperature, and its state passes back to the feed's inlet. The feed gives the flow
// (pressure-driven streams leave it free) and the last stream's pressure follows its inlet's
// (an open outlet would fix it).
TEST(MaterialStreamOnDriver, ReverseFlowCarriesTheOpenOutletsStateBackToTheFeed) {
    ChainSheet chain;
    ASSERT_TRUE(chain.library.IsOpen()) << chain.library.Error();
    sim::Flowsheet& sheet = chain.sheet;
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
    // The globals are the simulation's: set through one stream's links, all streams share them.
    ASSERT_TRUE(sheet.SetValue("FEED.GLOBALRFLOW", 1)) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.GLOBALPDRIVEN", 1)) << sheet.Error();
    Chain(sheet, kSmoothBasis);
    ASSERT_TRUE(sheet.SetSpec("FEED.FR", RK_FIXED)) << sheet.Error();
    ASSERT_TRUE(sheet.SetSpec("S3.P", RK_FREE)) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const std::vector<double> back = {0.7, 0.3};
    constexpr double kBackT = 90;
    ASSERT_TRUE(sheet.SetValue("FEED.FR", -kChainF));
    ASSERT_TRUE(sheet.SetValue("S3.OUT_P.TREV", kBackT));
    for (size_t i = 0; i < kChainComponents.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("S3.ZR." + kChainComponents[i], back[i]));
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;

    for (const char* s : {"FEED", "S2", "S3"})
        EXPECT_NEAR(ChainValue(sheet, std::string(s) + ".F"), -kChainF, 1e-9) << s;
    for (const char* s : {"S2", "S3"})
        EXPECT_NEAR(ChainValue(sheet, std::string(s) + ".T"), kBackT, 1e-9) << s;
    EXPECT_NEAR(ChainValue(sheet, "FEED.IN_F.TREV"), kBackT, 1e-9);
    for (size_t i = 0; i < kChainComponents.size(); ++i)
        EXPECT_NEAR(ChainValue(sheet, "FEED.IN_F.ZREV." + kChainComponents[i]), back[i], 1e-9);

    // The enthalpy of what enters is the flash routine's at its state; the feed's inlet sees it.
    const auto flash = ChainFlash(kBackT, kChainP, back);
    ASSERT_TRUE(flash.ok()) << flash.message();
    const double h = ChainValue(sheet, "S3.OUT_P.HREV");
    EXPECT_NEAR(h, flash->enthalpy(), 5e-6 * std::abs(flash->enthalpy()));
    EXPECT_NEAR(ChainValue(sheet, "FEED.IN_F.HREV"), h, 1e-12);
}

} // namespace
