// On the driver: inside an enclosing model that balances each component of the flash's feed over
// the vapour and the two liquids, the four-phase flash with no polymer present lands on the
// three-phase flash's state by the local method, with a polymer phase of unit partition
// coefficients that is the second liquid.
#include "props_flash4_balance.h"

#include "model_sheet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace flash4test;

namespace {

// The three-phase flash "M" of the feed at kFeedT and kFeedP by its own equations (the smooth
// complementarity, exact with the tolerance 0) and the local method, started at the routines'
// state.
class Flash4ReferenceSheet : public Flash3FeedSheet {
public:
    Flash4ReferenceSheet()
        : Flash3FeedSheet("PROPS_FLASH3",
                          {{"FLASHBASIS", "SmoothEquation"}, {"PROPMODE", "Local"}}) {
        Fix("ZFACTOR");
        Start("FLASHSMOOTHTOL", 0.0);
    }
};

// The four-phase flash in its balancing model "M" on the driver, started where the reference
// starts: what no row determines fixed, the partition coefficients at 1 but the water's, which
// the polymer phase's closure determines.
class Flash4Sheet : public ModelSheet {
public:
    Flash4Sheet() {
        auto* holder = new RK_FLASH4BALANCE;
        holder->AddRef();
        EXPECT_TRUE(m_sheet.Adopt(holder, "M")) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetComponents("M", kFlash4Components)) << m_sheet.Error();
        holder->F.POLYNRTL.SetComponents(kFlash4Components);
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        const props::ThreePhaseState s = DensitySplitFlash(kFeedT);
        for (size_t i = 0; i < kFlash4Components.size(); ++i) {
            const std::string& c = "." + kFlash4Components[i];
            Fix("F.Z" + c, kFeed[i]);
            Start("Y" + c, s.y[i]);
            Start("X1" + c, s.x1[i]);
            Start("X2" + c, s.x2[i]);
            Start("XP" + c, s.x2[i]);
            if (c == ".WATER")
                Start("KP2" + c, 1.0);
            else
                Fix("KP2" + c, 1.0);
            for (const char* unused : {"CHI", "PSAT", "MWC", "XMA", "XMM", "XMP", "F.YIN", "F.KPC"})
                Fix(unused + c);
        }
        Start("VF", s.vf);
        Start("LF1", s.lf1());
        Start("LF2", s.lf2);
        Fix("T", kFeedT);
        Fix("P", kFeedP);
        for (const char* factor : {"F.VFACTOR", "F.L1FACTOR", "F.L2FACTOR"}) Start(factor, 0.1);
        // Read by no row, or only as inputs that the local fit passes over (RHOL1) or that no
        // polymer makes count (the moments).
        for (const char* unused :
             {"PHIP", "LFP", "RHOLP", "RHOL1", "SMOMC", "ZMOMC", "F.VFR", "F.H", "F.PFACTOR"})
            Fix(unused);
    }
};

TEST(FourPhaseFlashOnDriver, WithoutPolymerItGivesTheThreePhaseFlashsState) {
    Flash4ReferenceSheet reference;
    ASSERT_TRUE(reference.Solve());
    Flash4Sheet four;
    ASSERT_TRUE(four.Solve());
    // The enclosing model's members, then the flash's own.
    std::map<std::string, std::string> members;
    for (const char* m :
         {"VF", "LF1", "LF2", "HV", "HL1", "HL2", "RHOV", "RHOL2", "RHOML1", "MWL1", "MWL2"})
        members[m] = m;
    for (const char* m : {"MWV", "RHOML2", "LOCK1", "LOCK2"}) members[std::string("F.") + m] = m;
    for (const std::string& c : kFlash4Components) {
        for (const char* array : {"X1.", "X2.", "Y."}) members[array + c] = array + c;
        for (const char* array : {"K1.", "K2."}) members["F." + (array + c)] = array + c;
    }
    for (const auto& [path, member] : members)
        EXPECT_LT(Relative(four[path], reference[member]), 1e-8)
            << path << ": " << four[path] << " " << reference[member];
    // The polymer phase is the second liquid.
    for (const std::string& c : kFlash4Components) {
        EXPECT_LT(Relative(four["XP." + c], reference["X2." + c]), 1e-8) << c;
        EXPECT_LT(Relative(four["KP2." + c], 1.0), 1e-8) << c;
    }
    EXPECT_LT(Relative(four["MWP"], reference["MWL2"]), 1e-8);
    EXPECT_LT(Relative(four["HLP"], reference["HL2"]), 1e-8);
}

// The balancing model's own rows pass the generic checks.
TEST(FourPhaseFlashOnDriver, TheBalancingModelPassesTheGenericChecks) {
    Attached<RK_FLASH4BALANCE> t(kFlash4Components);
    // The balances read the flash's feed, which the flash sizes, as the driver sizes every object.
    t.model.F.SetDims();
    support::Build(t.model);
    SetFlash4State(t.model, kFlash4Components, kFeed);
    for (size_t i = 0; i < kFlash4Components.size(); ++i)
        *t.model.F.Z(kFlash4Components[i].c_str()).RealCell() = kFeed[i];
    support::CheckEquations(t.model);
}

} // namespace
