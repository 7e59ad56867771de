// What a user fixes, as the models take it: each row of the table sets a flowsheet up from the
// library's defaults with one value a user plausibly gets wrong, solves it, and names what the
// refusal must say. A refused solve never converges, and nothing reaches standard error. The
// good neighbours of the rows still solve.
#include "sim/flowsheet.h"
#include "support/opened_sheet.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace model_input {

const std::vector<std::string> kBenzeneToluene = {"BENZENE", "TOLUENE"};
constexpr double kAtmosphere = 1.01325;

struct Outcome {
    bool built = false;
    bool converged = false;
    std::string text;   // the flowsheet's message and whatever the objects printed
    std::string errors; // standard error
};

// A flowsheet with the simulation's globals of its own.
class Sheet : public test_support::OpenedSheet {
public:
    // Each element of `array` over `names`, fixed at its value (or where it stands).
    void FixEach(const std::string& array, const std::vector<std::string>& names,
                 const std::vector<double>& values = {}) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (!values.empty()) Set(array + "." + names[i], values[i]);
            Fix(array + "." + names[i]);
        }
    }
    double operator[](const std::string& path) const {
        const auto* v = dynamic_cast<const RK_VarParam*>(m_sheet.Find(path));
        return v ? v->fv() : std::nan("");
    }
    // Builds and solves, capturing what reaches the standard streams meanwhile.
    Outcome Solve() {
        Outcome o;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        o.built = m_sheet.Build();
        std::string said = Said();
        if (o.built) {
            const sim::SolveReport report =
                m_sheet.Solve({.tolerance = 1e-10, .maxIterations = 50});
            o.converged = report.converged;
            o.text = report.message;
            said += Said();
        } else {
            o.text = m_sheet.Error();
        }
        o.text += "\n" + said + testing::internal::GetCapturedStdout();
        o.errors = testing::internal::GetCapturedStderr();
        return o;
    }

private:
    // Every message the last call collected, a line each.
    std::string Said() const {
        std::string out;
        for (const sim::Message& m : m_sheet.Messages()) out += m.Describe() + "\n";
        return out;
    }
};

// A two-phase flash "M" of benzene and toluene on a basis, with the given pair fixed and every
// member no row of the basis reads fixed, its feed Z fixed at `z`.
void Flash(Sheet& s, const std::string& basis, const std::map<std::string, double>& given,
           const std::vector<double>& z) {
    s.Ok(s->Add("PROPS_FLASH2", "M"));
    s.Ok(s->SetComponents("M", kBenzeneToluene));
    s.Ok(s->SetText("M.FLASHBASIS", basis));
    s.Ok(s->SetText("M.PROPMODE", "Rigorous"));
    s.Ok(s->Build());
    s.FixEach("M.Z", kBenzeneToluene, z);
    for (const auto& [member, value] : given) s.Fix("M." + member, value);
    s.FixEach("M.YIN", kBenzeneToluene);
    for (const char* member : {"ZMOMC", "SMOMC", "DSID"}) s.Fix(std::string("M.") + member);
    const bool procedure = basis.rfind("Procedure", 0) == 0;
    if (!procedure) s.FixEach("M.K", kBenzeneToluene);
    if (basis == "SmoothEquation") s.Fix("M.ZFACTOR");
}

// The bubble point "M" at one atmosphere of a liquid of composition x.
void BubblePoint(Sheet& s, const std::vector<double>& x) {
    s.Ok(s->Add("PROPS_BUB2", "M"));
    s.Ok(s->SetComponents("M", kBenzeneToluene));
    s.Ok(s->SetText("M.PROPMODE", "Rigorous"));
    s.Ok(s->Build());
    s.Fix("M.P", kAtmosphere);
    s.FixEach("M.X", kBenzeneToluene, x);
    s.Fix("M.DSID");
}

// An electrolyte flash "E" naming the chemistry "CHEM1" of the same components, without
// reactions, with its feed ZF fixed at `zf` and both balances.
void ElectrolyteFlash(Sheet& s, const std::vector<double>& zf) {
    s.Ok(s->AddGlobal("CHEMISTRY", "CHEM1"));
    s.Ok(s->SetComponents("CHEM1", kBenzeneToluene));
    s.Ok(s->Add("PROPS_EFLASH", "E"));
    s.Ok(s->SetComponents("E", kBenzeneToluene));
    s.Ok(s->SetText("E.CHEMISTRYNAME", "CHEM1"));
    for (const char* option : {"MATERIALBALANCE", "ENERGYBALANCE"})
        s.Ok(s->SetText(std::string("E.") + option, "Yes"));
    s.Ok(s->Build());
    s.Fix("E.T", 95);
    s.Fix("E.P", kAtmosphere);
    for (const char* member : {"E.SLS", "E.SL", "E.SV", "E.ST", "E.PT"}) s.Fix(member);
    s.FixEach("E.ZF", kBenzeneToluene, zf);
    for (const char* array : {"XT", "XLOG", "YIN"})
        s.FixEach(std::string("E.") + array, kBenzeneToluene);
    s.Set("E.FLASHSMOOTHTOL", 0.0);
}

// A material stream feed "FEED" at 60 C and 1.2 bar on a composition basis, given 100 kmol/h;
// its composition array (fractions or component flows) is set once the structure exists.
void StreamFeed(Sheet& s, const char* compbasis, const char* array,
                const std::vector<double>& values) {
    s.Ok(s->Add("MATERIALSTREAM", "FEED"));
    s.Ok(s->SetComponents("FEED", kBenzeneToluene));
    s.Ok(s->SetText("FEED.COMPBASIS", compbasis));
    s.Set("FEED.T", 60);
    s.Set("FEED.P", 1.2);
    s.Set("FEED.FR", 100);
    s.Ok(s->Build());
    for (size_t i = 0; i < values.size(); ++i)
        s.Set(std::string("FEED.") + array + "." + kBenzeneToluene[i], values[i]);
}

// A liquid polymer feed "FEED" of benzene and a polymer of styrene and butadiene segments (the
// package's liquid N-HEPTANE stands for the polymer), its segment fractions and degrees of
// polymerisation given.
void PolymerFeed(Sheet& s, const std::vector<double>& sfrac, double dpn, double dpw) {
    const std::vector<std::string> components = {"BENZENE", "N-HEPTANE"};
    const std::vector<std::string> segments = {"STY", "BD"};
    s.Ok(s->Add("POLYMERSTREAM", "FEED"));
    s.Ok(s->SetComponents("FEED", components));
    s.Ok(s->SetListOption("FEED", "Polymer", TXValue::StringSet({"N-HEPTANE"})));
    s.Ok(s->SetListOption("FEED", "Segments", TXValue::StringSet(segments)));
    s.Ok(s->SetListOption("FEED", "POLY-ATT", TXValue::StringSet({"ZMOM", "SFLOW", "SMOM"})));
    s.Ok(s->SetText("FEED.VALIDPHASES", "Liquid-Only"));
    s.Ok(s->SetText("FEED.COMPBASIS", "Mole-Frac"));
    s.Set("FEED.T", 40);
    s.Set("FEED.P", 1.2);
    s.Set("FEED.FR", 100);
    s.Ok(s->Build());
    s.Set("FEED.ZR.BENZENE", 0.7);
    s.Set("FEED.ZR.N-HEPTANE", 0.3);
    for (size_t g = 0; g < segments.size(); ++g) s.Set("FEED.SFRAC." + segments[g], sfrac[g]);
    s.Set("FEED.DPN", dpn);
    s.Set("FEED.DPW", dpw);
}

struct Row {
    const char* name;
    std::function<void(Sheet&)> setUp;
    std::vector<std::string> expected; // every text appears in what the solve reports
};

TEST(ModelInput, EveryRowIsRefusedNamingTheObjectAndTheValues) {
    const std::vector<double> overfull = {0.6, 0.6};
    const auto flash = [&](const char* basis, std::map<std::string, double> given) {
        return [=](Sheet& s) { Flash(s, basis, given, overfull); };
    };
    const std::map<std::string, double> tp = {{"T", 95}, {"P", kAtmosphere}};
    const std::vector<std::string> overfullFlash = {"M: ", "PROPS_FLASH2 M", "Z(BENZENE) = 0.6",
                                                    "Z(TOLUENE) = 0.6", "sum to 1.2"};
    const Row rows[] = {
        {"flash fractions over one, Equation", flash("Equation", tp), overfullFlash},
        {"flash fractions over one, SmoothEquation", flash("SmoothEquation", tp), overfullFlash},
        {"flash fractions over one, Procedure", flash("Procedure", tp), overfullFlash},
        {"flash fractions over one, ProcedurePV",
         flash("ProcedurePV", {{"P", kAtmosphere}, {"VF", 0.5}}), overfullFlash},
        {"flash fractions over one, ProcedureTV", flash("ProcedureTV", {{"T", 95}, {"VF", 0.5}}),
         overfullFlash},
        {"flash fractions all zero",
         [&](Sheet& s) {
             Flash(s, "Equation", tp, {0, 0});
         },
         {"PROPS_FLASH2 M", "Z(BENZENE) = 0, Z(TOLUENE) = 0 are all zero"}},
        {"bubble point of a liquid short of one",
         [](Sheet& s) {
             BubblePoint(s, {0.3, 0.3});
         },
         {"PROPS_BUB2 M", "X(BENZENE) = 0.3", "sum to 0.6"}},
        {"electrolyte feed short of one",
         [](Sheet& s) {
             ElectrolyteFlash(s, {0.15, 0.15});
         },
         {"E: ", "PROPS_EFLASH E", "ZF(BENZENE) = 0.15", "sum to 0.3"}},
        {"stream fractions all zero",
         [](Sheet& s) {
             StreamFeed(s, "Mole-Frac", "ZR", {0, 0});
         },
         {"FEED: ", "MATERIALSTREAM FEED", "ZR(BENZENE) = 0, ZR(TOLUENE) = 0 are all zero"}},
        {"stream component flows all zero",
         [](Sheet& s) {
             StreamFeed(s, "Mole-Flow", "FCR", {0, 0});
         },
         {"FEED: ", "MATERIALSTREAM FEED", "FCR(BENZENE) = 0, FCR(TOLUENE) = 0 are all zero"}},
        {"stream component flow negative",
         [](Sheet& s) {
             StreamFeed(s, "Mole-Flow", "FCR", {-5, 50});
         },
         // Without reverse flow the stream bounds its flows below by zero, and the driver
         // refuses a fixed value beyond its bound before the model is asked.
         {"FEED.FCR.BENZENE is -5", "below its lower bound 0"}},
        {"stream total flow negative",
         [](Sheet& s) {
             StreamFeed(s, "Mole-Frac", "ZR", {0.5, 0.5});
             s.Set("FEED.FR", -5);
         },
         {"FEED.FR is -5", "below its lower bound 0"}},
        {"polymer segment fractions short of one",
         [](Sheet& s) {
             PolymerFeed(s, {0.5, 0.2}, 500, 1000);
         },
         {"FEED: ", "POLYMERSTREAM FEED", "SFRAC(STY) = 0.5", "sum to 0.7"}},
        {"polymer weight average below the number average",
         [](Sheet& s) {
             PolymerFeed(s, {0.8, 0.2}, 500, 100);
         },
         {"FEED: ", "POLYMERSTREAM FEED", "DPW = 100 is below DPN = 500"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sheet s;
        row.setUp(s);
        if (HasFailure()) return;
        const Outcome o = s.Solve();
        EXPECT_TRUE(o.built) << o.text;
        EXPECT_FALSE(o.converged);
        for (const std::string& text : row.expected)
            EXPECT_NE(o.text.find(text), std::string::npos) << text << " in:\n" << o.text;
        EXPECT_EQ(o.errors, "");
    }
}

// A name that must designate something and designates nothing once the structure is assigned
// is refused when the build sets the equations up, naming the value; "<none>" is no name.
TEST(ModelInput, ANameThatDesignatesNothingIsRefusedAtBuild) {
    struct Case {
        const char* name;
        std::vector<std::string> polymer;
        bool refused;
    };
    const Case cases[] = {
        {"polymer outside the list", {"PS"}, true},
        {"polymer in the list", {"N-HEPTANE"}, false},
        {"none", {"<none>"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        s.Ok(s->Add("POLYMERSTREAM", "FEED"));
        s.Ok(s->SetComponents("FEED", {"BENZENE", "N-HEPTANE"}));
        s.Ok(s->SetListOption("FEED", "Polymer", TXValue::StringSet(c.polymer)));
        s.Ok(s->SetListOption("FEED", "Segments", TXValue::StringSet({"STY"})));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool built = s->Build();
        const std::string text = s->Error() + "\n" + testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(built, !c.refused) << text;
        if (c.refused) {
            for (const char* part :
                 {"FEED: ", "the component 'PS' that the list's option Polymer names is not in the "
                            "component list"})
                EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
        }
    }
}

// The stream's own rows take a feed's fractions divided by their sum: a sum other than one is
// taken so, and said in a warning; fractions that sum to one to within rounding draw none.
TEST(ModelInput, AStreamFeedNotSummingToOneIsNormalisedWithAWarning) {
    struct Case {
        std::vector<double> zr;
        bool warned;
    };
    for (const Case& c : {Case{{0.48, 0.72}, true}, Case{{0.4 + 1e-10, 0.6}, false}}) {
        SCOPED_TRACE(c.zr[0]);
        Sheet s;
        StreamFeed(s, "Mole-Frac", "ZR", c.zr);
        const Outcome o = s.Solve();
        ASSERT_TRUE(o.converged) << o.text;
        EXPECT_EQ(o.text.find("divided by their sum") != std::string::npos, c.warned) << o.text;
        if (c.warned) {
            EXPECT_NE(o.text.find("sum to 1.2"), std::string::npos) << o.text;
        }
        const double sum = c.zr[0] + c.zr[1];
        for (size_t i = 0; i < kBenzeneToluene.size(); ++i)
            EXPECT_NEAR(s["FEED.ZN." + kBenzeneToluene[i]], c.zr[i] / sum, 1e-9);
        EXPECT_NEAR(s["FEED.F"], 100, 1e-9);
        EXPECT_EQ(o.errors, "");
    }
}

// Fractions that sum to one within rounding are taken: the flash and the bubble point solve.
TEST(ModelInput, FractionsSummingToOneWithinRoundingAreTaken) {
    {
        Sheet s;
        Flash(s, "Procedure", {{"T", 95}, {"P", kAtmosphere}}, {0.5 + 1e-9, 0.5});
        const Outcome o = s.Solve();
        EXPECT_TRUE(o.converged) << o.text;
        EXPECT_GT(s["M.VF"], 0);
        EXPECT_LT(s["M.VF"], 1);
        EXPECT_EQ(o.errors, "");
    }
    {
        Sheet s;
        BubblePoint(s, {0.5, 0.5 - 1e-9});
        s.Set("M.T", 90);
        const Outcome o = s.Solve();
        EXPECT_TRUE(o.converged) << o.text;
        // Benzene/toluene 50/50 boils at about 92.2 C at one atmosphere.
        EXPECT_NEAR(s["M.T"], 92.2, 0.5);
        EXPECT_EQ(o.errors, "");
    }
}

} // namespace model_input
