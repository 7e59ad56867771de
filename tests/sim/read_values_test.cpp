// Every value a model reads, as the driver checks it before a solve or a run: the operands of
// rows, of their conditions and the inputs of procedure calls, and what the models declare of
// the fractions they are given; the names and options a user sets, and the connections made.
// Each table's rows set a flowsheet up from the library's defaults with one value a user plausibly
// gets wrong and name what the refusal must say.
#include "props/phase_properties.h"
#include "sim/flowsheet.h"
#include "support/opened_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace read_values {

const std::vector<std::string> kBenzeneToluene = {"BENZENE", "TOLUENE"};
constexpr double kAtmosphere = 1.01325;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Outcome {
    bool accepted = false;
    std::string text; // the call's error, then every message of the call
};

class Sheet : public test_support::OpenedSheet {
public:
    // Each element of `array` over `names`, fixed at its value.
    void FixEach(const std::string& array, const std::vector<std::string>& names,
                 const std::vector<double>& values) {
        for (size_t i = 0; i < names.size(); ++i) Fix(array + "." + names[i], values[i]);
    }
    // A model of the type named "M" of benzene and toluene, built, at (t, p) fixed.
    void Model(const char* type, double t, double p) {
        Ok(m_sheet.Add(type, "M"));
        Ok(m_sheet.SetComponents("M", kBenzeneToluene));
        Ok(m_sheet.Build());
        Fix("M.T", t);
        Fix("M.P", p);
    }
    Outcome Called(bool accepted) const { return {accepted, m_sheet.Error() + "\n" + Said()}; }
    // Builds again (fixing a value changes the structure), then solves or runs.
    Outcome Solved() { return Built(false); }
    Outcome Ran() { return Built(true); }
    Outcome Built(bool dynamic) {
        if (!m_sheet.Build()) return Called(false);
        if (!dynamic) {
            const sim::SolveReport r = m_sheet.Solve({.tolerance = 1e-9, .maxIterations = 20});
            return {r.converged, r.message + "\n" + Said()};
        }
        sim::DynamicOptions options;
        options.endTime = 0.1;
        options.interval = 0.01;
        const sim::DynamicReport r = m_sheet.RunDynamic(options);
        return {r.completed, r.message + "\n" + Said()};
    }

private:
    std::string Said() const {
        std::string out;
        for (const sim::Message& m : m_sheet.Messages()) out += m.Describe() + "\n";
        return out;
    }
};

struct Row {
    const char* name;
    std::function<Outcome(Sheet&)> run;
    std::vector<std::string> expected; // every text appears in what the call says
};

void ExpectRefused(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sheet s;
        testing::internal::CaptureStderr();
        const Outcome o = row.run(s);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(o.accepted);
        for (const std::string& text : row.expected)
            EXPECT_NE(o.text.find(text), std::string::npos) << text << " in:\n" << o.text;
    }
}

// A two-phase flash "M" by procedure at (t, p) of an even feed.
Outcome ProcedureFlash(Sheet& s, double t, double p) {
    s.Ok(s->Add("PROPS_FLASH2", "M"));
    s.Ok(s->SetComponents("M", kBenzeneToluene));
    s.Ok(s->SetText("M.FLASHBASIS", "Procedure"));
    s.Ok(s->Build());
    s.FixEach("M.Z", kBenzeneToluene, {0.5, 0.5});
    s.Fix("M.T", t);
    s.Fix("M.P", p);
    return s.Solved();
}

// Values that only the routines of procedure calls read, beyond their types' bounds.
TEST(ReadValues, ProcedureInputsBeyondTheirBoundsAreRefused) {
    const auto single = [](const char* type, double t) {
        return [=](Sheet& s) {
            s.Model(type, t, kAtmosphere);
            return s.Solved();
        };
    };
    ExpectRefused({
        {"flash by procedure above its temperature range",
         [](Sheet& s) { return ProcedureFlash(s, 3000, kAtmosphere); },
         {"M.T is 3000", "above its upper bound 1995"}},
        {"flash by procedure above its pressure range",
         [](Sheet& s) { return ProcedureFlash(s, 95, 800); },
         {"M.P is 800", "above its upper bound 500"}},
        {"vapour below absolute zero", single("PROPS_VAPOR", -272), {"M.T is -272", "below"}},
        {"liquid above its temperature range",
         single("PROPS_LIQUID", 2500),
         {"M.T is 2500", "above its upper bound 1995"}},
    });
}

// Values that only conditions read, in steady solves and in dynamic runs alike.
TEST(ReadValues, ConditionOperandsAreChecked) {
    const auto comparator = [](double input, bool dynamic) {
        return [=](Sheet& s) {
            s.Ok(s->Add("LOGICCOMPARE", "C"));
            s.Ok(s->Build());
            s.Set("C.INPUT1", input);
            return s.Built(dynamic);
        };
    };
    const auto selector = [](const char* member, double value, bool dynamic) {
        return [=](Sheet& s) {
            s.Ok(s->Add("SIGNALSELECTOR", "S"));
            s.Ok(s->Build());
            s.Set(std::string("S.") + member, value);
            return s.Built(dynamic);
        };
    };
    for (const bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic ? "dynamic run" : "steady solve");
        ExpectRefused({
            {"comparator input not a number", comparator(kNan, dynamic), {"C.INPUT1 is nan"}},
            {"comparator input infinite", comparator(kInfinity, dynamic), {"C.INPUT1 is inf"}},
            {"selector below its first input",
             selector("SELSIG", 0, dynamic),
             {"S.SELSIG is 0", "below its lower bound 1"}},
            {"selector above its last input",
             selector("SELSIG", 3, dynamic),
             {"S.SELSIG is 3", "above its upper bound 2"}},
            {"selector not a number", selector("SELSIG", kNan, dynamic), {"S.SELSIG is nan"}},
            {"no input signal", selector("NSIGNAL", 0, dynamic), {"S: ", "NSIGNAL = 0 is below 1"}},
            {"a negative number of input signals",
             selector("NSIGNAL", -1, dynamic),
             {"NSIGNAL = -1 is below 1"}},
        });
    }
}

// A fixed value outside its bounds is named before the values that follow from it, which may
// be unusable because of it.
TEST(ReadValues, ABoundViolationComesBeforeWhatFollows) {
    Sheet s;
    s.Model("PROPS_VAPOR", -272, kAtmosphere);
    s.Set("M.H", kNan);
    const Outcome o = s.Solved();
    EXPECT_FALSE(o.accepted);
    const size_t bound = o.text.find("M.T is -272");
    const size_t unusable = o.text.find("M.H is nan");
    ASSERT_NE(bound, std::string::npos) << o.text;
    ASSERT_NE(unusable, std::string::npos) << o.text;
    EXPECT_LT(bound, unusable) << o.text;
}

// Every model given fractions checks them as the flashes do: a sum other than one is refused
// where the rows take them as they are; where the rows normalise them, a sum below the rows'
// floor.
TEST(ReadValues, FractionsAreCheckedByEveryModelThatTakesThem) {
    const auto fractions = [](const char* type, const char* array, std::vector<double> z,
                              std::vector<std::string> components = kBenzeneToluene) {
        return [=](Sheet& s) {
            s.Ok(s->Add(type, "M"));
            s.Ok(s->SetComponents("M", components));
            s.Ok(s->Build());
            s.Fix("M.T", 40);
            s.Fix("M.P", kAtmosphere);
            s.FixEach(std::string("M.") + array, components, z);
            return s.Solved();
        };
    };
    ExpectRefused({
        {"vapour",
         fractions("PROPS_VAPOR", "Y", {1, 1}),
         {"PROPS_VAPOR M", "Y(BENZENE) = 1", "sum to 2"}},
        {"vapour with entropy",
         fractions("PROPS_VAP_ENTR", "Y", {1, 1}),
         {"PROPS_VAP_ENTR M", "Y(TOLUENE) = 1", "sum to 2"}},
        {"liquid",
         fractions("PROPS_LIQUID", "X", {0.7, 0.7}),
         {"PROPS_LIQUID M", "X(BENZENE) = 0.7", "sum to 1.4"}},
        {"liquid with entropy",
         fractions("PROPS_LIQ_ENTR", "X", {0.2, 0.2}),
         {"PROPS_LIQ_ENTR M", "X(BENZENE) = 0.2", "sum to 0.4"}},
        {"liquid and free water",
         fractions("PROPS_LWE", "Z", {0.7, 0.7}, {"WATER", "BENZENE"}),
         {"PROPS_LWE M", "Z(WATER) = 0.7", "sum to 1.4"}},
        {"stream fractions below the normalisation floor",
         [](Sheet& s) {
             s.Ok(s->Add("MATERIALSTREAM", "FEED"));
             s.Ok(s->SetComponents("FEED", kBenzeneToluene));
             s.Ok(s->SetText("FEED.COMPBASIS", "Mole-Frac"));
             s.Set("FEED.T", 60);
             s.Set("FEED.P", 1.2);
             s.Set("FEED.FR", 100);
             s.Ok(s->Build());
             s.Set("FEED.ZR.BENZENE", 0.003);
             s.Set("FEED.ZR.TOLUENE", 0.002);
             return s.Solved();
         },
         {"MATERIALSTREAM FEED", "ZR(BENZENE) = 0.003", "sum to 0.005", "below 0.01"}},
    });
}

TEST(ReadValues, NamesAndOptionsAreRefusedNamingTheValue) {
    const auto components = [](std::vector<std::string> names) {
        return [=](Sheet& s) {
            s.Ok(s->Add("MATERIALSTREAM", "S"));
            return s.Called(s->SetComponents("S", names));
        };
    };
    // A text set before the first Build, judged once the type gives the parameter its values.
    const auto text = [](const char* type, const char* path, const char* value) {
        return [=](Sheet& s) {
            s.Ok(s->Add(type, "S"));
            s.Ok(s->SetComponents("S", kBenzeneToluene));
            s.Ok(s->SetText(path, value));
            return s.Called(s->Build());
        };
    };
    const auto integer = [](double value) {
        return [=](Sheet& s) {
            s.Ok(s->Add("SIGNALSELECTOR", "S"));
            s.Ok(s->Build());
            return s.Called(s->SetValue("S.NSIGNAL", value));
        };
    };
    ExpectRefused({
        {"duplicate component",
         components({"BENZENE", "TOLUENE", "BENZENE"}),
         {"cannot attach components to S", "BENZENE and BENZENE name the same component"}},
        {"duplicate component by case",
         components({"BENZENE", "benzene"}),
         {"BENZENE and benzene name the same component"}},
        {"time data mode",
         text("TIMEDATA", "S.MODE", "Ramps"),
         {"S.MODE is \"Ramps\", not one of its values \"Ramp\", \"Step\""}},
        {"stream solvent",
         text("MATERIALSTREAM", "S.SOLVENT", "WATER"),
         {"S.SOLVENT is \"WATER\"", "\"BENZENE\", \"TOLUENE\""}},
        {"polymer stream solvent",
         text("POLYMERSTREAM", "S.SOLVENT", "WATER"),
         {"S.SOLVENT is \"WATER\""}},
        {"chemistry method",
         [](Sheet& s) {
             s.Ok(s->AddGlobal("CHEMISTRY", "CHEM1"));
             s.Ok(s->SetComponents("CHEM1", kBenzeneToluene));
             s.Ok(s->SetText("CHEM1.METHOD", "Logs"));
             return s.Called(s->Build());
         },
         {"CHEM1.METHOD is \"Logs\", not one of its values \"Log\", \"NoLog\""}},
        {"integer not a number",
         integer(kNan),
         {"cannot set S.NSIGNAL to nan: it is not a number"}},
        {"integer with a fraction",
         integer(2.5),
         {"cannot set S.NSIGNAL to 2.5: it is not a whole number"}},
    });
}

TEST(ReadValues, ConnectionsAreRefusedNamingBothEnds) {
    const auto heatChain = [](Sheet& s) {
        for (const char* name : {"S1", "S2", "S3"}) s.Ok(s->Add("HEATSTREAM", name));
        s.Ok(s->Connect("S1.OUT_HS", "S2.IN_HS"));
    };
    ExpectRefused({
        {"one outlet to two inlets",
         [=](Sheet& s) {
             heatChain(s);
             return s.Called(s->Connect("S1.OUT_HS", "S3.IN_HS"));
         },
         {"cannot connect S1.OUT_HS to S3.IN_HS", "S1.OUT_HS is connected to S2.IN_HS already"}},
        {"two outlets to one inlet",
         [=](Sheet& s) {
             heatChain(s);
             return s.Called(s->Connect("S3.OUT_HS", "S2.IN_HS"));
         },
         {"cannot connect S3.OUT_HS to S2.IN_HS", "S2.IN_HS is connected to S1.OUT_HS already"}},
        {"a material stream connected to itself",
         [](Sheet& s) {
             s.Ok(s->Add("MATERIALSTREAM", "S"));
             s.Ok(s->SetComponents("S", kBenzeneToluene));
             s.Ok(s->Connect("S.OUT_P", "S.IN_F"));
             return s.Called(s->Build());
         },
         {"S is connected to itself (S.OUT_P to S.IN_F)"}},
    });
}

// Connected streams whose component lists differ: the Build warns of the components on one side
// only, and the solve that the difference leaves under-specified names it.
TEST(ReadValues, ConnectedStreamsOfDifferentComponentsAreNamed) {
    Sheet s;
    s.Ok(s->Add("MATERIALSTREAM", "S1"));
    s.Ok(s->Add("MATERIALSTREAM", "S2"));
    s.Ok(s->SetComponents("S1", kBenzeneToluene));
    s.Ok(s->SetComponents("S2", {"benzene", "N-HEXANE"}));
    s.Ok(s->Connect("S1.OUT_P", "S2.IN_F"));
    s.Set("S1.T", 60);
    s.Set("S1.P", 1.2);
    s.Set("S1.FR", 100);
    s.Ok(s->Build());
    const std::string difference = "S1.OUT_P and S2.IN_F carry different components (TOLUENE "
                                   "only at S1.OUT_P, N-HEXANE only at S2.IN_F)";
    ASSERT_EQ(s->Messages().size(), 1u);
    EXPECT_EQ(s->Messages()[0].severity, 1);
    EXPECT_NE(s->Messages()[0].Describe().find(difference), std::string::npos)
        << s->Messages()[0].Describe();
    const Outcome o = s.Solved();
    EXPECT_FALSE(o.accepted);
    for (const std::string& text : {std::string("under-specified: S2.IN_F"), difference})
        EXPECT_NE(o.text.find(text), std::string::npos) << text << " in:\n" << o.text;
}

// A polymer feed whose list names segments of no polymer, names a polymer of no segments, scales
// an attribute by zero, or fixes a polydispersity index below one.
TEST(ReadValues, PolymerFeedsAreRefusedNamingWhatIsMissing) {
    const auto listed = [](Sheet& s, TXValue polymer, TXValue segments, double zmomScale) {
        s.Ok(s->Add("POLYMERSTREAM", "FEED"));
        s.Ok(s->SetComponents("FEED", {"BENZENE", "N-HEPTANE"}));
        s.Ok(s->SetListOption("FEED", "Polymer", polymer));
        s.Ok(s->SetListOption("FEED", "Segments", segments));
        s.Ok(s->SetListOption("FEED", "POLY-ATT", TXValue::StringSet({"ZMOM", "SFLOW"})));
        s.Set("FEED.ZMOM_SCALE", zmomScale);
    };
    const auto feed = [&](TXValue polymer, TXValue segments, double zmomScale) {
        return [=](Sheet& s) {
            listed(s, polymer, segments, zmomScale);
            return s.Called(s->Build());
        };
    };
    const TXValue heptane = TXValue::StringSet({"N-HEPTANE"});
    const TXValue styrene = TXValue::StringSet({"STY"});
    // The polydispersity index given in place of the weight average.
    const auto polydispersity = [&](double pdi) {
        return [=](Sheet& s) {
            listed(s, heptane, styrene, 1);
            s.Ok(s->Build());
            s.Fix("FEED.PDI", pdi);
            s.Ok(s->SetSpec("FEED.DPW", RK_FREE));
            return s.Solved();
        };
    };
    ExpectRefused({
        {"no polymer named",
         feed(TXValue::StringSet({}), styrene, 1),
         {"FEED: ", "the list's option Polymer names no component"}},
        {"zero moment scale",
         feed(heptane, styrene, 0),
         {"FEED: ", "the scale of the attribute ZMOM is 0"}},
        {"no segments",
         [&](Sheet& s) {
             listed(s, heptane, TXValue::StringSet({}), 1);
             s.Ok(s->Build());
             return s.Solved();
         },
         {"POLYMERSTREAM FEED", "the polymer has no segments (SEGMENTS is empty)",
          "with the fixed DPN = "}},
        {"polydispersity below one",
         polydispersity(0.8),
         {"POLYMERSTREAM FEED", "the fixed PDI = 0.8 is below 1"}},
    });
}

// A bubble or a dew point above the critical pressure of every component is refused in the
// flash routine's words.
TEST(ReadValues, ABubbleOrDewPointAboveTheCriticalPressuresIsRefused) {
    const auto point = [](const char* type, const char* array, double p) {
        return [=](Sheet& s) {
            s.Ok(s->Add(type, "M"));
            s.Ok(s->SetComponents("M", kBenzeneToluene));
            s.Ok(s->SetText("M.PROPMODE", "Rigorous"));
            s.Ok(s->Build());
            s.Fix("M.P", p);
            s.FixEach(std::string("M.") + array, kBenzeneToluene, {0.5, 0.5});
            s.Fix("M.DSID");
            return s.Solved();
        };
    };
    ExpectRefused({
        {"bubble point", point("PROPS_BUB2", "X", 200), {"no bubble point at 200 bar"}},
        {"dew point", point("PROPS_DEW2", "Y", 300), {"no dew point at 300 bar"}},
    });
}

// Stream FEED of `components` on mole fractions at a flow of 100, given what `give` sets before
// it is built, then at the composition `z`: what its solve makes.
Outcome Feed(Sheet& s, const std::vector<std::string>& components, const std::vector<double>& z,
             const std::function<void()>& give) {
    s.Ok(s->Add("MATERIALSTREAM", "FEED"));
    s.Ok(s->SetComponents("FEED", components));
    s.Ok(s->SetText("FEED.COMPBASIS", "Mole-Frac"));
    s.Set("FEED.FR", 100);
    give();
    s.Ok(s->Build());
    for (size_t i = 0; i < components.size() && i < z.size(); ++i)
        s.Set("FEED.ZR." + components[i], z[i]);
    return s.Solved();
}

// A state beyond what the stream's own flash takes is refused before the solve, naming the
// given value and the flash's bound.
TEST(ReadValues, AStreamBeyondItsFlashIsRefused) {
    const auto stream = [](double t, double p) {
        return [=](Sheet& s) {
            return Feed(s, kBenzeneToluene, {0.5, 0.5}, [&] {
                s.Set("FEED.T", t);
                s.Set("FEED.P", p);
            });
        };
    };
    ExpectRefused({
        {"temperature",
         stream(3000, 1.2),
         {"would be 3000, above its upper bound 1995", "with the given FEED.T = 3000"}},
        {"pressure",
         stream(60, 800),
         {"would be 800, above its upper bound 500", "with the given FEED.P = 800"}},
    });
}

// A state given in place of the temperature whose state the flash routine puts below the
// flash's lower bound on T (T_MIN, -214 degC) is refused before the solve, naming the given
// value, the routine's temperature for it and the bound; so is a lone vapour given a temperature
// below its property model's bound, though its stream holds no flash, or an enthalpy of its
// vapour there (the property routine's, called directly). Hydrogen/methane at 1 bar
// has its bubble point at -250.234 degC (by mass too), a vapour fraction of 0.2 at -249.006 degC,
// and at -234 degC an enthalpy of -0.0495902 GJ/kmol (the routine's P-VF and T-P flashes, called
// directly).
TEST(ReadValues, AStateGivenBelowItsFlashsBoundOnTIsRefused) {
    const auto stream = [](const char* given, double value) {
        return [=](Sheet& s) {
            return Feed(s, {"HYDROGEN", "METHANE"}, {0.5, 0.5}, [&] {
                s.Fix("FEED.P", 1.0);
                s.Fix(std::string("FEED.") + given, value);
                s.Ok(s->SetSpec("FEED.T", RK_FREE));
            });
        };
    };
    ExpectRefused({
        {"vapour fraction",
         stream("VFR", 0.2),
         {"FEED.PFLASH2.1.VFR = 0.2 lies at FEED.PFLASH2.1.T = -249.006",
          "below its lower bound -214"}},
        {"bubble point",
         stream("VFR", 0.0),
         {"FEED.PFLASH2.1.VFR = 0 lies at FEED.PFLASH2.1.T = -250.234",
          "below its lower bound -214"}},
        {"bubble point by mass",
         stream("VFMR", 0.0),
         {"FEED.PFLASH2.1.VFR = 0 lies at FEED.PFLASH2.1.T = -250.234",
          "below its lower bound -214"}},
        {"lone vapour",
         [](Sheet& s) {
             return Feed(s, {"HYDROGEN", "METHANE"}, {0.5, 0.5}, [&] {
                 s.Ok(s->SetText("FEED.VALIDPHASES", "Vapor-Only"));
                 s.Fix("FEED.P", 1.0);
                 s.Fix("FEED.T", -218);
             });
         },
         {"FEED.PVAP.1.T would be -218, below its lower bound -214"}},
        {"lone vapour given its enthalpy",
         [](Sheet& s) {
             const std::vector<double> z = {0.5, 0.5};
             const std::vector<std::string_view> names = {"HYDROGEN", "METHANE"};
             const double h =
                 props::vapour_enthalpy(*props::ComponentSet::resolve(names), -220, 1.0, z).value;
             return Feed(s, {"HYDROGEN", "METHANE"}, z, [&] {
                 s.Ok(s->SetText("FEED.VALIDPHASES", "Vapor-Only"));
                 s.Fix("FEED.P", 1.0);
                 s.Fix("FEED.H", h);
                 s.Ok(s->SetSpec("FEED.T", RK_FREE));
             });
         },
         {"FEED.PVAP.1.T would be -220, below its lower bound -214"}},
        {"enthalpy",
         stream("H", -0.0495902),
         {"FEED.PFLASH2.1.H = -0.0495902 lies at FEED.PFLASH2.1.T = -234",
          "below its lower bound -214"}},
    });
}

// The good neighbours of the rows above are taken: a selector on its last input passes it, and
// a solvent named in other case is the component.
TEST(ReadValues, ValuesWithinTheChecksAreTaken) {
    {
        Sheet s;
        s.Ok(s->Add("SIGNALSELECTOR", "S"));
        s.Ok(s->SetValue("S.NSIGNAL", 3));
        s.Ok(s->Build());
        s.Set("S.SELSIG", 3);
        s.Set("S.INPUT_.3", 7);
        const sim::SolveReport report = s->Solve();
        EXPECT_TRUE(report.converged) << report.message;
        const auto* output = dynamic_cast<const RK_VarParam*>(s->Find("S.OUTPUT_"));
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->fv(), 7);
    }
    {
        Sheet s;
        s.Ok(s->Add("MATERIALSTREAM", "F"));
        s.Ok(s->SetComponents("F", kBenzeneToluene));
        s.Ok(s->SetText("F.SOLVENT", "toluene"));
        s.Ok(s->Build());
    }
}

} // namespace read_values
