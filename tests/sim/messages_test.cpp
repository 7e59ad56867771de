// What a flowsheet's calls report: every message of the objects and the routines reaches the
// caller, tagged with the object, and nothing is written to standard output or standard error.
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/initialisation.h"
#include "frame/printer.h"
#include "ports/heat_stream.h"
#include "sim/flowsheet.h"
#include "types/variables/arrays.h"
#include "zebexp/variables.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A material stream S1 at (T, P), one mole per unit time of equal fractions of `components`.
struct StreamCase {
    const char* name;
    std::vector<std::string> components;
    double t;
    double p;
    std::vector<std::string> reason; // every text appears in the solve's message and Error()
};

struct Printed {
    std::string out;
    std::string err;
};

template <class Call> Printed Capturing(Call call) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    call();
    Printed printed;
    printed.out = testing::internal::GetCapturedStdout();
    printed.err = testing::internal::GetCapturedStderr();
    return printed;
}

struct StreamSheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};

    void Stream(const StreamCase& c) {
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S1")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("S1", c.components));
        ASSERT_TRUE(sheet.SetText("S1.COMPBASIS", "Mole-Frac"));
        ASSERT_TRUE(sheet.SetValue("S1.T", c.t));
        ASSERT_TRUE(sheet.SetValue("S1.P", c.p));
        ASSERT_TRUE(sheet.SetValue("S1.FR", 1.0));
        bool built = false;
        const Printed printed = Capturing([&] { built = sheet.Build(); });
        EXPECT_EQ(printed.out + printed.err, "");
        ASSERT_TRUE(built) << sheet.Error();
        for (const std::string& name : c.components)
            ASSERT_TRUE(sheet.SetValue("S1.ZR." + name, 1.0 / c.components.size()));
    }
};

TEST(Messages, AFailedSolveCarriesTheReasonsOfTheObjectsAndRoutines) {
    const StreamCase cases[] = {
        {"empty component list", {}, 90, 1.01325, {"S1", "no component list"}},
        {"unknown component",
         {"BENZENE", "NOSUCHTHING"},
         90,
         1.01325,
         {"S1", "unknown component \"NOSUCHTHING\""}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        StreamSheet t;
        t.Stream(c);
        if (HasFatalFailure()) return;
        sim::SolveReport report;
        const Printed printed = Capturing([&] { report = t.sheet.Solve(); });
        EXPECT_EQ(printed.out, "");
        EXPECT_EQ(printed.err, "");
        EXPECT_FALSE(report.converged);
        for (const std::string& text : c.reason) {
            EXPECT_NE(report.message.find(text), std::string::npos) << report.message;
            EXPECT_NE(t.sheet.Error().find(text), std::string::npos) << t.sheet.Error();
        }
        // The routine's own text, tagged with the object the driver was evaluating.
        const bool tagged =
            std::any_of(report.messages.begin(), report.messages.end(), [&](const auto& m) {
                return m.severity < 0 && m.phase == "solve" && m.path.rfind("S1", 0) == 0 &&
                       m.text.find(c.reason.back()) != std::string::npos;
            });
        EXPECT_TRUE(tagged) << report.message;
        EXPECT_EQ(report.messages, t.sheet.Messages());
    }
}

TEST(Messages, AConvergedSolvePrintsNothingAndEchoIsTheCallersChoice) {
    StreamSheet t;
    t.Stream({"benzene/toluene", {"BENZENE", "TOLUENE"}, 90, 1.01325, {}});
    if (HasFatalFailure()) return;
    sim::SolveReport report;
    const Printed quiet = Capturing([&] { report = t.sheet.Solve(); });
    EXPECT_TRUE(report.converged) << report.message;
    EXPECT_EQ(quiet.out + quiet.err, "");
    EXPECT_TRUE(std::none_of(report.messages.begin(), report.messages.end(),
                             [](const sim::Message& m) { return m.severity < 0; }));

    // Echoed, a failure's messages reach standard error as well as the report.
    ASSERT_TRUE(t.sheet.SetValue("S1.P", 0.0));
    t.sheet.SetEcho(true);
    const Printed echoed = Capturing([&] { report = t.sheet.Solve(); });
    EXPECT_FALSE(report.converged);
    EXPECT_EQ(echoed.out, "");
    EXPECT_NE(echoed.err.find("S1.P is 0"), std::string::npos) << echoed.err;
}

// A start outside its bounds is moved inside and the converged solve says so.
TEST(Messages, AConvergedSolveCarriesItsWarnings) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.Add("HEATSTREAM", "S1"));
    ASSERT_TRUE(sheet.Add("HEATSTREAM", "S2"));
    ASSERT_TRUE(sheet.Connect("S1.OUT_HS", "S2.IN_HS")) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("S1.Q", 5.0));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("S2.Q", 2e5)); // a start above its upper bound of 1e5
    sim::SolveReport report;
    const Printed printed = Capturing([&] { report = sheet.Solve(); });
    EXPECT_EQ(printed.out + printed.err, "");
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_EQ(dynamic_cast<RK_VarParam*>(sheet.Find("S2.Q"))->fv(), 5.0);
    const auto warned = std::find_if(report.messages.begin(), report.messages.end(),
                                     [](const sim::Message& m) { return m.severity == 1; });
    ASSERT_NE(warned, report.messages.end());
    EXPECT_EQ(warned->phase, "solve");
    EXPECT_EQ(warned->path, "S2.Q");
    for (const char* text : {"200000", "above its upper bound 100000", "starts from 100000"})
        EXPECT_NE(warned->text.find(text), std::string::npos) << warned->text;
}

// The host's handler of the library, installed before, receives nothing of a flowsheet's call
// and is the library's handler again after it.
TEST(Messages, TheHostsHandlerIsTheLibrarysAgainAfterACall) {
    struct Recording final : ZEBMessageHandler {
        int WriteLine(const char* line) override {
            lines.emplace_back(line);
            return 0;
        }
        int EndMessage(int) override { return 0; }
        std::vector<std::string> lines;
    } recording;
    StreamSheet t;
    void* handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto initialize =
        reinterpret_cast<int (*)(const DLLInitializationData*)>(dlsym(handle, "PNInitialize"));
    auto initialised =
        reinterpret_cast<DLLInitializationData* (*)()>(dlsym(handle, "GetDLLInitializationData"));
    ASSERT_TRUE(initialize && initialised);
    const DLLInitializationData record{1, &recording, nullptr, nullptr};
    ASSERT_EQ(initialize(&record), 1);
    t.Stream({"unknown component", {"BENZENE", "NOSUCHTHING"}, 90, 1.01325, {}});
    const sim::SolveReport report = t.sheet.Solve();
    EXPECT_FALSE(report.converged);
    EXPECT_FALSE(report.messages.empty());
    EXPECT_TRUE(recording.lines.empty());
    EXPECT_EQ(initialised()->messageHandler, &recording);
    const DLLInitializationData none{1, nullptr, nullptr, nullptr};
    initialize(&none);
    dlclose(handle);
}

// A heat stream whose assignments refuse, saying why as a library object does.
class RefusingStream : public RK_HEATSTREAM {
public:
    long ExecuteAssignments(int context, int flags) override {
        const long status = RK_HEATSTREAM::ExecuteAssignments(context, flags);
        TxPrint(-1, "Model HEATSTREAM: the heat flow's unit is %s", "unknown");
        return status < 0 ? status : -9101;
    }
};

TEST(Messages, AFailedBuildCarriesTheObjectsReason) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    auto* stream = new RefusingStream;
    stream->AddRef();
    ASSERT_TRUE(sheet.Adopt(stream, "N")) << sheet.Error();
    bool built = true;
    const Printed printed = Capturing([&] { built = sheet.Build(); });
    EXPECT_FALSE(built);
    EXPECT_EQ(printed.out + printed.err, "");
    for (const char* text : {"N: assignments returned -9101", "N: Model HEATSTREAM",
                             "the heat flow's unit is unknown"})
        EXPECT_NE(sheet.Error().find(text), std::string::npos) << sheet.Error();
    ASSERT_FALSE(sheet.Messages().empty());
    EXPECT_EQ(sheet.Messages().front().phase, "build");
    EXPECT_EQ(sheet.Messages().front().path, "N");
}

} // namespace

namespace message_fields {

// A model of the test's own: X grows as exp(G), the flow F may not be negative, and the
// assignments give ARR's element REACH a value, where ARR has the elements 1 and 2.
class Fixture : public RK_GENERICMODEL {
public:
    RK_REALVARIABLE X;
    RK_REALVARIABLE G;
    RK_REALVARIABLE F;
    RK_INTEGERPARAMETER REACH;
    RK_INTEGERSET SET;
    RK_ARRAY_I<RK_REALVARIABLE, RK_REALVARIABLE> ARR;

    TOLVANE_TYPE(Fixture, RK_GENERICMODEL, "Model FIXTURE\t2006.5", Members, Dims, IndexSets,
                 Assignments, Equations);
};

void Fixture::Members(tolvane::Members& m) {
    TOLVANE_ADD(X);
    TOLVANE_ADD(G);
    TOLVANE_ADD(F);
    TOLVANE_ADD(REACH);
    TOLVANE_ADD(SET);
    TOLVANE_ADD(ARR);
}

void Fixture::Dims() {
    ARR.SetDim(SET);
}

void Fixture::IndexSets(tolvane::Assignments& a) {
    a.indexSet(SET, RK_IntSetValue(1, 2));
}

void Fixture::Assignments(tolvane::Assignments& a) {
    a(G.SPEC(), RK_FIXED);
    a(G, 0.5);
    a(F.SPEC(), RK_FIXED);
    a(F, 1.0);
    a(REACH, 1);
    a(ARR(REACH.Integer()), 1.0);
}

void Fixture::Equations(tolvane::Model& m) {
    m.eq("Growth", X, exp(G));
    m.notNegative(F, "no reverse flow");
}

// Each evaluation of its rows warns of the same thing, as a model that warns at every iterate.
class WarningFixture : public Fixture {
public:
    int Residuals(double* residuals, int group, int offset) override {
        TxPrint(1, "Model FIXTURE: the growth is steep");
        return Fixture::Residuals(residuals, group, offset);
    }
};

struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};

    // The fixture N, with `path` set to `value` before the Build.
    void Fixed(const std::string& path, double value) {
        auto* fixture = new WarningFixture;
        fixture->AddRef();
        ASSERT_TRUE(sheet.Adopt(fixture, "N")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue(path, value)) << sheet.Error();
    }
};

struct FieldCase {
    const char* name;
    std::function<void(Sheet&)> make; // builds the flowsheet the call fails on
    bool solve;                       // the call: Solve, else Build
    const char* phase;
    const char* path;
    const char* label;
    const char* text; // a part of the message's text
};

// Each failure's message carries the object it concerns and, where known, the equation or the
// procedure, and Error() starts with it: the reason comes before the status it leads to.
TEST(MessageFields, EachFailureNamesItsObjectAndEquationOrProcedure) {
    const auto built = [](const char* path, double value) {
        return [=](Sheet& t) {
            t.Fixed(path, value);
            if (testing::Test::HasFatalFailure()) return;
            ASSERT_TRUE(t.sheet.Build()) << t.sheet.Error();
        };
    };
    const FieldCase cases[] = {
        {"input-check refusal", built("N.F", -1), true, "solve", "N", "", "no reverse flow"},
        {"held assignment failure", [](Sheet& t) { t.Fixed("N.REACH", 3); }, false, "build", "N",
         "", "ARR"},
        {"equation's row not finite", built("N.G", 800), true, "solve", "N", "Growth",
         "is not finite"},
        {"procedure call failed",
         [](Sheet& t) {
             ASSERT_TRUE(t.sheet.Add("MATERIALSTREAM", "S1")) << t.sheet.Error();
             ASSERT_TRUE(t.sheet.SetComponents("S1", {"BENZENE", "NOSUCHTHING"}));
             ASSERT_TRUE(t.sheet.SetText("S1.COMPBASIS", "Mole-Frac"));
             ASSERT_TRUE(t.sheet.SetValue("S1.FR", 1.0));
             ASSERT_TRUE(t.sheet.Build()) << t.sheet.Error();
             for (const char* c : {"BENZENE", "NOSUCHTHING"})
                 ASSERT_TRUE(t.sheet.SetValue(std::string("S1.ZR.") + c, 0.5));
         },
         true, "solve", "S1", "RKProc_", "unknown component \"NOSUCHTHING\""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet t;
        ASSERT_TRUE(t.library.IsOpen()) << t.library.Error();
        c.make(t);
        if (HasFatalFailure()) return;
        const bool done = c.solve ? t.sheet.Solve().converged : t.sheet.Build();
        ASSERT_FALSE(done);
        const auto& messages = t.sheet.Messages();
        const auto reason = std::find_if(messages.begin(), messages.end(), [&](const auto& m) {
            return m.severity < 0 && m.text.find(c.text) != std::string::npos;
        });
        ASSERT_NE(reason, messages.end()) << t.sheet.Error();
        EXPECT_EQ(reason->phase, c.phase);
        EXPECT_EQ(reason->path, c.path);
        EXPECT_EQ(reason->label.rfind(c.label, 0), 0u) << reason->label;
        EXPECT_EQ(t.sheet.Error().rfind(reason->Describe(), 0), 0u) << t.sheet.Error();
        // Every error names its object, the driver's own status too.
        for (const sim::Message& m : messages) {
            EXPECT_TRUE(m.severity >= 0 || !m.path.empty()) << m.Describe();
        }
    }
}

// A message every evaluation repeats is held once, with the number of times it came.
TEST(MessageFields, ARepeatedMessageIsHeldOnceWithItsCount) {
    Sheet t;
    ASSERT_TRUE(t.library.IsOpen()) << t.library.Error();
    t.Fixed("N.G", 0.5);
    ASSERT_TRUE(t.sheet.Build()) << t.sheet.Error();
    const sim::SolveReport report = t.sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_NEAR(dynamic_cast<RK_VarParam*>(t.sheet.Find("N.X"))->fv(), std::exp(0.5), 1e-9);
    const auto steep = [](const sim::Message& m) {
        return m.text.find("steep") != std::string::npos;
    };
    ASSERT_EQ(std::count_if(report.messages.begin(), report.messages.end(), steep), 1);
    const sim::Message& m = *std::find_if(report.messages.begin(), report.messages.end(), steep);
    EXPECT_GT(m.count, 1);
    EXPECT_EQ(m.severity, 1);
    EXPECT_EQ(m.path, "N");
}

} // namespace message_fields

TOLVANE_DEFINE(message_fields::Fixture);
