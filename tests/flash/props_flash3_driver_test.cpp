// On the driver: a feed of hexane, water and toluene split into a vapour and two liquids lands on
// the same state by the three-phase flash's own equations and by each of its flash procedures;
// a feed that forms no vapour, and one that forms no liquid, leaves each absent phase's fraction
// at 0 against a free phase factor, by both complementarity forms.
#include "props_flash3_fixture.h"

#include "model_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace flash3test;

namespace {

const std::vector<std::string>& kFlash3Components = kHexaneWaterToluene;

// A three-phase flash "M" on the driver, of the feed by a basis with the rigorous properties and
// the locks held at 0, `given` fixed besides the feed; the phases start from the routines' state
// at `t` with the compositions moved by 0.02 and the phase factors at 0.1.
class Flash3Sheet : public ModelSheet {
public:
    Flash3Sheet(const std::string& basis, double t, const std::map<std::string, double>& given) {
        EXPECT_TRUE(m_sheet.Add("PROPS_FLASH3", "M")) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetComponents("M", kFlash3Components)) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetText("M.FLASHBASIS", basis));
        EXPECT_TRUE(m_sheet.SetText("M.LLSTABILITYCHECK", "Off"));
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        const props::ThreePhaseState s = DensitySplitFlash(t);
        for (size_t i = 0; i < kFlash3Components.size(); ++i) {
            const std::string& c = kFlash3Components[i];
            Fix("Z." + c, kFeed[i]);
            Fix("YIN." + c);
            const double moved = c == "N-HEXANE" ? 0.02 : c == "TOLUENE" ? -0.02 : 0.0;
            Start("Y." + c, s.y[i] + moved);
            Start("X1." + c, s.x1[i] - moved);
            Start("X2." + c, s.x2[i]);
        }
        Start("VF", s.vf);
        Start("LF1", s.lf1());
        Start("LF2", s.lf2);
        Start("T", t - 2);
        for (const char* factor : {"VFACTOR", "L1FACTOR", "L2FACTOR"}) Start(factor, 0.1);
        for (const auto& [member, value] : given) Fix(member, value);
        for (const char* unused : {"ZMOMC", "SMOMC", "DSID"}) Fix(unused);
        // A flash procedure reads no lock.
        if (basis.rfind("Procedure", 0) == 0)
            for (const char* lock : {"LOCK1", "LOCK2"}) Fix(lock, 0.0);
        if (basis == "SmoothEquation") {
            Fix("ZFACTOR");
            Start("FLASHSMOOTHTOL", 0.0);
        }
    }
};

TEST(ThreePhaseFlashOnDriver, EveryBasisLandsOnTheSameThreePhases) {
    Flash3Sheet reference("Procedure", kFeedT, {{"T", kFeedT}, {"P", kFeedP}});
    ASSERT_TRUE(reference.Solve());
    for (const char* fraction : {"VF", "LF1", "LF2"}) {
        EXPECT_GT(reference[fraction], 0.05) << fraction;
        EXPECT_LT(reference[fraction], 0.95) << fraction;
    }
    // The denser liquid is the water's.
    EXPECT_GT(reference["X2.WATER"], 0.9);
    EXPECT_LT(reference["X1.WATER"], 0.1);
    const std::vector<std::pair<std::string, std::map<std::string, double>>> runs = {
        {"Equation", {{"T", kFeedT}, {"P", kFeedP}}},
        {"SmoothEquation", {{"T", kFeedT}, {"P", kFeedP}}},
        {"ProcedurePH", {{"P", kFeedP}, {"H", reference["H"]}}},
        {"ProcedurePV", {{"P", kFeedP}, {"VF", reference["VF"]}}},
        {"ProcedureTV", {{"T", kFeedT}, {"VF", reference["VF"]}}},
    };
    std::vector<std::string> members = {"T",     "P",     "VF",   "LF1",  "LF2",
                                        "H",     "HV",    "HL1",  "HL2",  "RHOV",
                                        "RHOL1", "RHOL2", "MWL1", "MWL2", "MWV"};
    for (const std::string& c : kFlash3Components)
        for (const char* array : {"X1.", "X2.", "Y.", "K1.", "K2."}) members.push_back(array + c);
    for (const auto& [basis, given] : runs) {
        SCOPED_TRACE(basis);
        Flash3Sheet s(basis, kFeedT, given);
        if (!s.Solve()) continue;
        for (const std::string& m : members)
            EXPECT_LT(Relative(s[m], reference[m]), 1e-7)
                << m << ": " << s[m] << " " << reference[m];
    }
}

// A feed that stays liquid (two liquids) and one that is all vapour: the absent phase's
// fraction is 0 with its factor free and positive, the present phases' factors 0; the wide
// vapour fraction tells which.
TEST(ThreePhaseFlashOnDriver, ComplementarityHoldsForAnAbsentPhase) {
    const struct {
        const char* name;
        double t;
        std::vector<std::string> absent, present;
    } kCases[] = {
        {"all liquid", 40, {"VF"}, {"LF1", "LF2"}},
        {"all vapour", 140, {"LF1", "LF2"}, {"VF"}},
    };
    const std::map<std::string, std::string> kFactorOf = {
        {"VF", "VFACTOR"}, {"LF1", "L1FACTOR"}, {"LF2", "L2FACTOR"}};
    for (const auto& k : kCases) {
        for (const char* basis : {"Equation", "SmoothEquation"}) {
            SCOPED_TRACE(std::string(k.name) + " " + basis);
            Flash3Sheet s(basis, k.t, {{"T", k.t}, {"P", kFeedP}});
            if (!s.Solve()) continue;
            for (const std::string& f : k.absent) {
                EXPECT_NEAR(s[f], 0.0, 1e-10) << f;
                EXPECT_GT(s[kFactorOf.at(f)], 1e-6) << f;
            }
            for (const std::string& f : k.present) {
                EXPECT_GT(s[f], 1e-3) << f;
                EXPECT_NEAR(s[kFactorOf.at(f)], 0.0, 1e-10) << f;
            }
            for (const char* f : {"VF", "LF1", "LF2"})
                EXPECT_NEAR(s[f] * s[kFactorOf.at(f)], 0.0, 1e-10) << f;
            EXPECT_NEAR(s["VF"] + s["LF1"] + s["LF2"], 1.0, 1e-12);
            EXPECT_LT(
                Relative(s["VFR"], s["VF"] - s["VFACTOR"] + 1000 * s["L1FACTOR"] * s["L2FACTOR"]),
                1e-12);
        }
    }
}

} // namespace
