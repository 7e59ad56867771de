// What a flowsheet's calls report: every message of the objects and the routines reaches the
// caller, tagged with the object, and nothing is written to standard output or standard error.
#include "frame/initialisation.h"
#include "frame/printer.h"
#include "ports/heat_stream.h"
#include "sim/flowsheet.h"
#include "zebexp/variables.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    for (const char* text : {"S2.Q", "200000", "above its upper bound 100000"})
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
