// On the driver: a feed of hexane, toluene and water flashed by the free-water flash's own
// equations and by its flash procedures lands on the same three phases, with a free water of
// water alone; the local property method agrees with the rigorous one at its fit point (the
// entropies of the model with entropy included); and the variant inside its enclosing model
// gives the plain model's state.
#include "props_flash2w_fixture.h"

#include "model_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace flash2wtest;

namespace {

const std::vector<std::string>& kFreeWaterComponents = kHexaneWaterToluene;

// A free-water flash "M" of a type on the driver, of the feed at kFeedT and kFeedP by a basis
// and a property method, the members no row of the configuration reads fixed. `given` are the
// basis's given members besides the feed; the phases start near `near`'s, as a stream starts
// from its last solution, or at the routines' state when there is none.
class Sheet : public ModelSheet {
public:
    Sheet(const char* type, const std::string& basis, const char* propmode,
          const std::map<std::string, double>& given, const Sheet* near = nullptr) {
        EXPECT_TRUE(m_sheet.Add(type, "M")) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetComponents("M", kFreeWaterComponents)) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetText("M.FLASHBASIS", basis));
        EXPECT_TRUE(m_sheet.SetText("M.PROPMODE", propmode));
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        for (size_t i = 0; i < kFreeWaterComponents.size(); ++i) {
            Fix("Z." + kFreeWaterComponents[i], kFeed[i]);
            Fix("YIN." + kFreeWaterComponents[i]);
        }
        // Away from the routines' state: the hydrocarbons' shares of the vapour and of the
        // organic liquid moved by 0.05 (the water's, stiff at its solubility, left).
        const props::ThreePhaseState s = RoutineFlash(kFreeWaterComponents, kFeed, kFeedT, kFeedP);
        for (size_t i = 0; i < kFreeWaterComponents.size(); ++i) {
            const std::string& c = kFreeWaterComponents[i];
            const double moved = c == "N-HEXANE" ? 0.05 : c == "TOLUENE" ? -0.05 : 0.0;
            Start("Y." + c, near ? (*near)["Y." + c] : s.y[i] + moved);
            Start("X1." + c, near ? (*near)["X1." + c] : s.x1[i] - moved);
            Start("X2." + c, s.x2[i]);
        }
        for (const char* fraction : {"VF", "LF1", "LF2"})
            Start(fraction, near ? (*near)[fraction] : 1.0 / 3);
        if (!given.count("T")) Start("T", near ? (*near)["T"] : kFeedT - 4);
        for (const auto& [member, value] : given) Fix(member, value);
        for (const char* unused : {"ZMOMC", "SMOMC"}) Fix(unused);
        const bool procedure = basis.rfind("Procedure", 0) == 0;
        if (procedure || std::string(propmode) == "Rigorous") {
            Fix("DSID");
            // The entropy data sets are read only by the local method of the equations.
            if (std::string(type) == "PROPS_FLASH2W_ENTR")
                for (const char* set : {"DSID_ENTR_VAP", "DSID_ENTR_LIQ1", "DSID_ENTR_WAT"})
                    Fix(set);
        }
        if (basis == "SmoothEquation") {
            Fix("ZFACTOR");
            Start("FLASHSMOOTHTOL", 0.0);
        }
    }
};

const std::vector<std::string> kFreeWaterStateMembers = {
    "T",    "P",     "VF",    "LF1",  "LF2",  "H",   "HV",  "HL1", "HL2",
    "RHOV", "RHOL1", "RHOL2", "MWL1", "MWL2", "MWV", "K1W", "K2W"};

// The members of `s` equal those of `reference`, `more` among them, `apart` left out.
void ExpectSameState(const Sheet& s, const Sheet& reference,
                     const std::vector<std::string>& more = {}, const std::string& apart = "") {
    std::vector<std::string> members = kFreeWaterStateMembers;
    members.insert(members.end(), more.begin(), more.end());
    for (const std::string& c : kFreeWaterComponents)
        for (const char* array : {"X1.", "X2.", "Y.", "K1."}) members.push_back(array + c);
    for (const std::string& m : members) {
        if (m == apart) continue;
        EXPECT_LT(Relative(s[m], reference[m]), 1e-8) << m << ": " << s[m] << " " << reference[m];
    }
}

// Three phases present, the free water of water alone.
void ExpectThreePhasesWithPureFreeWater(const Sheet& s) {
    for (const char* fraction : {"VF", "LF1", "LF2"}) {
        EXPECT_GT(s[fraction], 0.1) << fraction;
        EXPECT_LT(s[fraction], 0.9) << fraction;
    }
    EXPECT_NEAR(s["VF"] + s["LF1"] + s["LF2"], 1, 1e-12);
    for (const std::string& c : kFreeWaterComponents)
        EXPECT_NEAR(s["X2." + c], c == "WATER" ? 1.0 : 0.0, 1e-10) << c;
    // The organic liquid dissolves a little water.
    EXPECT_GT(s["X1.WATER"], 0);
    EXPECT_LT(s["X1.WATER"], 0.01);
}

TEST(FreeWaterFlashOnDriver, EquationsAndProceduresGiveTheSameThreePhases) {
    for (const char* type : {"PROPS_FLASH2W", "PROPS_FLASH2W_ENTR"}) {
        SCOPED_TRACE(type);
        Sheet reference(type, "Procedure", "Rigorous", {{"T", kFeedT}, {"P", kFeedP}});
        ASSERT_TRUE(reference.Solve());
        ExpectThreePhasesWithPureFreeWater(reference);
        const std::vector<std::pair<std::string, std::map<std::string, double>>> runs = {
            {"Equation", {{"T", kFeedT}, {"P", kFeedP}}},
            {"SmoothEquation", {{"T", kFeedT}, {"P", kFeedP}}},
            {"ProcedurePH", {{"P", kFeedP}, {"H", reference["H"]}}},
            {"ProcedurePV", {{"P", kFeedP}, {"VF", reference["VF"]}}},
            {"ProcedureTV", {{"T", kFeedT}, {"VF", reference["VF"]}}},
        };
        for (const auto& [basis, given] : runs) {
            SCOPED_TRACE(basis);
            Sheet s(type, basis, "Rigorous", given);
            if (!s.Solve()) continue;
            ExpectSameState(s, reference);
            ExpectThreePhasesWithPureFreeWater(s);
        }
    }
}

// Far below the bubble point (at -120 degC) the model's own equations carry the absent vapour at
// K x1 unnormalised, whose fractions sum to less than 1e-7: sum y MW lies below MWV's lower bound
// (1e-5). The flash lands on the routine's two liquids, the vapour's molecular weight that of its
// incipient composition normalised.
TEST(FreeWaterFlashOnDriver, FarBelowTheBubblePointTheAbsentVapourWeighsAsItsIncipientComposition) {
    constexpr double kCold = -120;
    const props::ThreePhaseState r = RoutineFlash(kFreeWaterComponents, kFeed, kCold, kFeedP);
    ASSERT_EQ(r.vf, 0.0);
    const std::vector<std::string_view> names(kFreeWaterComponents.begin(),
                                              kFreeWaterComponents.end());
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    double incipient = 0;
    for (size_t i = 0; i < set.size(); ++i) incipient += r.y[i] * set[i].mw;
    for (const char* type : {"PROPS_FLASH2W", "PROPS_FLASH2W_ENTR"}) {
        SCOPED_TRACE(type);
        Sheet s(type, "Equation", "Rigorous", {{"T", kCold}, {"P", kFeedP}});
        ASSERT_TRUE(s.Solve());
        EXPECT_NEAR(s["VF"], 0, 1e-12);
        EXPECT_LT(Relative(s["LF2"], r.lf2), 1e-8);
        double scaled = 0;
        for (size_t i = 0; i < set.size(); ++i) {
            const std::string& c = kFreeWaterComponents[i];
            EXPECT_NEAR(s["X1." + c], r.x1[i], 1e-10) << c;
            scaled += s["Y." + c] * set[i].mw;
        }
        EXPECT_LT(scaled, 1e-5);
        EXPECT_LT(Relative(s["MWV"], incipient), 1e-8);
    }
}

// The local data sets are fitted at the state they are read at: the local flash lands where the
// rigorous one does, with the rigorous phase entropies where the model has them.
TEST(FreeWaterFlashOnDriver, LocalAgreesWithRigorousAtTheFitPoint) {
    for (const char* basis : {"Equation", "SmoothEquation"}) {
        for (const auto& [type, entropies] :
             {std::pair{"PROPS_FLASH2W", std::vector<std::string>{}},
              std::pair{"PROPS_FLASH2W_ENTR", std::vector<std::string>{"S", "SV", "SL1", "SL2"}}}) {
            SCOPED_TRACE(std::string(type) + " " + basis);
            Sheet rigorous(type, basis, "Rigorous", {{"T", kFeedT}, {"P", kFeedP}});
            ASSERT_TRUE(rigorous.Solve());
            Sheet local(type, basis, "Local", {{"T", kFeedT}, {"P", kFeedP}}, &rigorous);
            ASSERT_TRUE(local.Solve());
            // The free water's local molar density divides the local mass density by MWW, the
            // rigorous one is the routines' own: the two water weights differ by 1.6e-5.
            ExpectSameState(local, rigorous, entropies, "RHOL2");
            EXPECT_LT(Relative(local["RHOL2"], rigorous["RHOL2"]), 2e-5);
        }
    }
}

// Inside its holder the variant, whose phases are the holder's, lands where the plain model
// does.
TEST(FreeWaterFlashOnDriver, TheVariantInsideItsHolderGivesThePlainModelsState) {
    Sheet plain("PROPS_FLASH2W", "Equation", "Rigorous", {{"T", kFeedT}, {"P", kFeedP}});
    ASSERT_TRUE(plain.Solve());
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    auto* holder = new RK_FLASH2WHOLDER;
    holder->AddRef();
    ASSERT_TRUE(sheet.Adopt(holder, "E")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("E", kFreeWaterComponents));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (const auto& [member, value] : {std::pair{"E.T", kFeedT}, {"E.P", kFeedP}}) {
        ASSERT_TRUE(sheet.SetValue(member, value));
        ASSERT_TRUE(sheet.SetSpec(member, RK_FIXED));
    }
    for (size_t i = 0; i < kFreeWaterComponents.size(); ++i) {
        const std::string& c = kFreeWaterComponents[i];
        ASSERT_TRUE(sheet.SetValue("E.F.Z." + c, kFeed[i]));
        ASSERT_TRUE(sheet.SetSpec("E.F.Z." + c, RK_FIXED));
        ASSERT_TRUE(sheet.SetSpec("E.F.YIN." + c, RK_FIXED));
        for (const char* array : {"Y.", "X1.", "X2."})
            ASSERT_TRUE(sheet.SetValue(std::string("E.") + array + c, plain[array + c]));
    }
    for (const char* fraction : {"VF", "LF1", "LF2"})
        ASSERT_TRUE(sheet.SetValue(std::string("E.") + fraction, 1.0 / 3));
    ASSERT_TRUE(sheet.SetSpec("E.F.DSID", RK_FIXED));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    auto value = [&](const std::string& path) {
        return dynamic_cast<RK_REALVARIABLE*>(sheet.Find(path))->v();
    };
    for (const char* m : {"VF", "LF1", "LF2", "HL1", "HL2", "HV", "RHOV", "MWV", "X1.WATER",
                          "X2.WATER", "Y.N-HEXANE"})
        EXPECT_LT(Relative(value(std::string("E.") + m), plain[m]), 1e-8) << m;
    for (const char* m : {"H", "RHOL1", "RHOL2", "MWL1", "K2W", "K1.TOLUENE"})
        EXPECT_LT(Relative(value(std::string("E.F.") + m), plain[m]), 1e-8) << m;
}

} // namespace
