// The options proxy, RegisterDummyOptionsHandler, ZEB_Rqst and ZEB_RQST_F.
#include "frame/options_proxy.h"

#include "frame/initialisation.h"
#include "frame_fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

using frametest::Initialise;
using frametest::RecordingHandler;
using frametest::ScriptedOptions;
using tolvane::frame::CurrentOptionsHandler;
using tolvane::frame::kOptionsRefusedSeverity;
using tolvane::frame::OptionsProxy;

namespace {

// The proxy table: the host's and the fallback's answers (none: no such handler) and what the
// proxy answers and asks.
struct ProxyRow {
    const char* name;
    // No value means that no handler is registered, while -1 is a handler that is asked and
    // declines. Both lead on to the fallback, but only the second receives a call.
    std::optional<int> host;
    std::optional<int> fallback;
    // The first answer other than -1, taking the host before the fallback, or -1 if neither gives
    // one.
    int expected;
    // True when a fallback exists and the host is either absent or answers -1.
    bool fallbackAsked;
};

void PrintTo(const ProxyRow& row, std::ostream* os) {
    *os << row.name;
}

class ProxyTable : public testing::TestWithParam<ProxyRow> {};

// Initialises with the row's host, registers its fallback, and then sends one request through the
// handler found in the record, as a client of the record would.
TEST_P(ProxyTable, AsksTheHostFirstAndTheFallbackSecond) {
    const ProxyRow row = GetParam();
    // The two handlers carry different texts and numbers, so the text that arrives shows who
    // answered. Where the row has no value, value_or(0) only fills an object that is never
    // registered.
    ScriptedOptions host(row.host.value_or(0), "host text", 1, 1.5);
    ScriptedOptions fallback(row.fallback.value_or(0), "fallback text", 2, 2.5);
    Initialise(1, nullptr, row.host ? &host : nullptr);
    const int registered = RegisterDummyOptionsHandler(row.fallback ? &fallback : nullptr);
    // The result reports whether there is a host handler behind the proxy, 0 for yes and 1 for no.
    // The fallback has no influence on it.
    EXPECT_EQ(registered, row.host ? 0 : 1);

    // Whoever reads the record reaches the proxy.
    ZEBOptionsHandler* handler = GetDLLInitializationData()->optionsHandler;
    // The request below is made through this pointer, so the test stops here if it is not the
    // proxy.
    ASSERT_EQ(handler, &OptionsProxy());
    EXPECT_EQ(CurrentOptionsHandler(), &OptionsProxy());

    int intValue = -99;
    double realValue = -99.0;
    char* text = nullptr;
    EXPECT_EQ(handler->Request(42, &intValue, &realValue, &text), row.expected);
    if (row.host) {
        EXPECT_EQ(host.calls, 1);
        // The four arguments are passed on unchanged.
        EXPECT_EQ(host.lastRequest, 42);
        // Comparing addresses shows that the host writes straight into the caller's variables and
        // not into temporaries of the proxy.
        EXPECT_EQ(host.lastIntPointer, &intValue);
        EXPECT_EQ(host.lastRealPointer, &realValue);
        EXPECT_EQ(host.lastStringPointer, &text);
    }
    EXPECT_EQ(fallback.calls, row.fallbackAsked ? 1 : 0);
    if (row.fallbackAsked) {
        EXPECT_EQ(fallback.lastRequest, 42);
        EXPECT_EQ(fallback.lastIntPointer, &intValue);
        // Holds in the row where both decline as well: a handler may write its text and still
        // answer -1, so callers must go by the answer and not by the outputs.
        EXPECT_STREQ(text, "fallback text");
    }
}

// Only -1 passes a request on. The HostAnswers0 row matters most here: 0 is an answer, and a test
// for "not positive" would wrongly ask the fallback.
INSTANTIATE_TEST_SUITE_P(
    Answers, ProxyTable,
    testing::Values(ProxyRow{"HostAnswers7", 7, 5, 7, false},
                    ProxyRow{"HostAnswers0", 0, 5, 0, false},
                    ProxyRow{"HostAnswers3", 3, 5, 3, false},
                    ProxyRow{"HostDeclinesFallbackAnswers", -1, 5, 5, true},
                    ProxyRow{"HostDeclinesFallbackDeclines", -1, -1, -1, true},
                    ProxyRow{"HostDeclinesNoFallback", -1, std::nullopt, -1, false},
                    ProxyRow{"NoHostFallbackAnswers", std::nullopt, 4, 4, true},
                    ProxyRow{"NoHostNoFallback", std::nullopt, std::nullopt, -1, false}),
    [](const testing::TestParamInfo<ProxyRow>& info) { return info.param.name; });

// Registration raises the mode only from 0, so the accepted mode 2 stays although the record has
// no options handler.
TEST(RegisterDummyOptionsHandler, WithoutAHandlerInTheRecordLeavesTheModeAsItWas) {
    ScriptedOptions fallback(3);
    Initialise(2);
    EXPECT_EQ(RegisterDummyOptionsHandler(&fallback), 1);
    EXPECT_EQ(GetDLLInitializationData()->mode, 2);
}

TEST(RegisterDummyOptionsHandler, BeforeAnyInitialisationSetsModeOneAndLeavesTheServices) {
    // Stored mode 0 and no handlers, as at load: a caller may write into the copy.
    frametest::FakeServices services;
    Initialise(2, nullptr, nullptr, &services);
    GetDLLInitializationData()->mode = 0;
    ScriptedOptions fallback(6);
    EXPECT_EQ(RegisterDummyOptionsHandler(&fallback), 1);
    EXPECT_EQ(GetDLLInitializationData()->mode, 1);
    EXPECT_EQ(GetHostServices(), &services) << "the kept services object is not touched";
    EXPECT_EQ(OptionsProxy().host, nullptr);
    // With no host the request goes directly to the fallback, which answers 6. The null pointers
    // are passed through as they are.
    EXPECT_EQ(OptionsProxy().Request(1, nullptr, nullptr, nullptr), 6);
}

// The counterpart of the two tests above: the mode is raised to 1 only if it is 0 and there is no
// host handler. Here a handler exists, so the mode remains 0 and the result is 0.
TEST(RegisterDummyOptionsHandler, ModeZeroWithAHandlerStaysZero) {
    ScriptedOptions host(1);
    Initialise(1, nullptr, &host);
    GetDLLInitializationData()->mode = 0;
    EXPECT_EQ(RegisterDummyOptionsHandler(nullptr), 0);
    EXPECT_EQ(GetDLLInitializationData()->mode, 0);
}

// A second registration without a new PNInitialize keeps the host handler and replaces only the
// fallback, so that the proxy never becomes its own host and never forwards to itself.
TEST(RegisterDummyOptionsHandler, SecondRegistrationKeepsTheHostAndReplacesTheFallback) {
    ScriptedOptions host(-1);
    ScriptedOptions first(11);
    ScriptedOptions second(12);
    Initialise(1, nullptr, &host);
    EXPECT_EQ(RegisterDummyOptionsHandler(&first), 0);
    // The record's handler is the proxy itself by now. The result is 0 again because the host kept
    // from the first registration still counts.
    EXPECT_EQ(RegisterDummyOptionsHandler(&second), 0);
    EXPECT_EQ(OptionsProxy().host, &host);
    EXPECT_EQ(OptionsProxy().fallback, &second);
    EXPECT_EQ(GetDLLInitializationData()->optionsHandler, &OptionsProxy());
    // The host is asked first and declines with -1, then the second fallback answers 12. The first
    // fallback is no longer reachable.
    EXPECT_EQ(OptionsProxy().Request(5, nullptr, nullptr, nullptr), 12);
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(first.calls, 0);

    // And again, without a host handler: still no self-reference.
    Initialise(1);
    EXPECT_EQ(RegisterDummyOptionsHandler(&first), 1);
    // Still 1, although the record's handler pointer is no longer null: it points to the proxy,
    // which does not count as a host.
    EXPECT_EQ(RegisterDummyOptionsHandler(&second), 1);
    EXPECT_EQ(OptionsProxy().host, nullptr);
    EXPECT_EQ(OptionsProxy().Request(5, nullptr, nullptr, nullptr), 12);
    // Registering null removes the fallback, so with no host either the proxy can only answer -1.
    EXPECT_EQ(RegisterDummyOptionsHandler(nullptr), 1);
    EXPECT_EQ(OptionsProxy().Request(5, nullptr, nullptr, nullptr), -1);
}

// Storing the proxy as its own fallback would make a declined request call the proxy again without
// end. It is stored as null instead, and the host's -1 becomes the final answer.
TEST(RegisterDummyOptionsHandler, TheProxyAsItsOwnFallbackIsTakenAsNone) {
    ScriptedOptions host(-1);
    Initialise(1, nullptr, &host);
    EXPECT_EQ(RegisterDummyOptionsHandler(&OptionsProxy()), 0);
    EXPECT_EQ(OptionsProxy().fallback, nullptr);
    EXPECT_EQ(OptionsProxy().Request(5, nullptr, nullptr, nullptr), -1);
}

// Acceptance puts the new handler in place of the proxy both as the current handler and in the
// copy. Requests then bypass the proxy and its fallback until the next registration, so a caller
// that wants the fallback has to register after each accepted initialisation.
TEST(RegisterDummyOptionsHandler, AnAcceptedInitialisationMakesTheRecordsHandlerCurrentAgain) {
    ScriptedOptions host(-1);
    ScriptedOptions fallback(8);
    ScriptedOptions newHost(9);
    Initialise(1, nullptr, &host);
    RegisterDummyOptionsHandler(&fallback);
    Initialise(2, nullptr, &newHost);
    EXPECT_EQ(CurrentOptionsHandler(), &newHost);
    EXPECT_EQ(GetDLLInitializationData()->optionsHandler, &newHost);
    const int request = 3;
    EXPECT_EQ(ZEB_Rqst(&request, nullptr, nullptr, nullptr), 9);
    EXPECT_EQ(fallback.calls, 0);
    // The proxy keeps its pointers; a registration now takes the new handler as host.
    EXPECT_EQ(RegisterDummyOptionsHandler(&fallback), 0);
    // The record's handler is not the proxy this time, so it is taken over as host and replaces
    // the one from the first registration.
    EXPECT_EQ(OptionsProxy().host, &newHost);
}

// Mode 7 is refused, and a refused record must not undo a registration: the proxy stays current,
// with no need to register again.
TEST(RegisterDummyOptionsHandler, ARejectedInitialisationKeepsTheProxy) {
    ScriptedOptions fallback(8);
    Initialise(1);
    RegisterDummyOptionsHandler(&fallback);
    DLLInitializationData bad{7, nullptr, nullptr, nullptr};
    EXPECT_EQ(PNInitialize(&bad), 0);
    EXPECT_EQ(CurrentOptionsHandler(), &OptionsProxy());
}

// ZEB_Rqst.
TEST(ZEBRqst, AnAnswerBelowThreeNeverTouchesTheCopy) {
    ScriptedOptions host(2, "text", 4, 4.5);
    Initialise(1, nullptr, &host);
    const int request = 21;
    int intValue = 0;
    double realValue = 0.0;
    char sentinel = 0;
    // Starts at a known address other than null, so an untouched pointer can be told from one that
    // was set to null.
    char* copy = &sentinel;
    EXPECT_EQ(ZEB_Rqst(&request, &intValue, &realValue, &copy), 2);
    EXPECT_EQ(copy, &sentinel);
    EXPECT_EQ(intValue, 4);
    EXPECT_EQ(realValue, 4.5);
    EXPECT_EQ(host.lastRequest, 21);
    EXPECT_EQ(host.lastIntPointer, &intValue);
}

// The answer announces a text that the handler does not have. Storing null keeps the caller from
// taking its old pointer for a new string.
TEST(ZEBRqst, AnAnswerOfThreeWithoutTextStoresNull) {
    ScriptedOptions host(3, nullptr);
    Initialise(1, nullptr, &host);
    const int request = 1;
    char sentinel = 0;
    char* copy = &sentinel;
    EXPECT_EQ(ZEB_Rqst(&request, nullptr, nullptr, &copy), 3);
    EXPECT_EQ(copy, nullptr);
}

// The copy belongs to the caller, who has to free it; the handler's own text stays where it is.
TEST(ZEBRqst, AnAnswerOfThreeOrMoreWithTextHandsBackAFreeableCopy) {
    static const char text[] = "Newton";
    ScriptedOptions host(4, text);
    Initialise(1, nullptr, &host);
    const int request = 1;
    char* copy = nullptr;
    EXPECT_EQ(ZEB_Rqst(&request, nullptr, nullptr, &copy), 4);
    ASSERT_NE(copy, nullptr);
    // The handler's text is a static array, and passing that to free would be undefined behaviour,
    // so the address must differ.
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, "Newton");
    std::free(copy); // released with the run-time library's free
    // A null stringCopy is allowed.
    EXPECT_EQ(ZEB_Rqst(&request, nullptr, nullptr, nullptr), 4);
}

// With neither handler present the refusal goes to standard output, with "Error: " in front and a
// line break at the end. The recording handler in the next test gets the same sentence without
// either.
TEST(ZEBRqst, WithoutAnyHandlerWritesTheRefusalLineToStandardOutput) {
    Initialise(1);
    const int request = 12;
    int intValue = 5;
    double realValue = 5.0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZEB_Rqst(&request, &intValue, &realValue, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: ZEB Solver options not available, ZEB_Rqst 12 refused\n");
    // A refusal sets the outputs to 0, so the caller does not go on with the 5 it passed in as if
    // it were an answer.
    EXPECT_EQ(intValue, 0);
    EXPECT_EQ(realValue, 0.0);
}

TEST(ZEBRqst, WithoutAnOptionsHandlerReportsToTheMessageHandler) {
    RecordingHandler messages;
    Initialise(1, &messages);
    const int request = 7;
    // The outputs may be null: a refusal clears only those that were given.
    EXPECT_EQ(ZEB_Rqst(&request, nullptr, nullptr, nullptr), -1);
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(messages.lines[0], "ZEB Solver options not available, ZEB_Rqst 7 refused");
    ASSERT_EQ(messages.ends.size(), 1u);
    // 0xA000FFFF has its top bit set, so as a 32-bit int it is negative, which agrees with the
    // sign required of kOptionsRefusedSeverity below.
    EXPECT_EQ(messages.ends[0], static_cast<int>(0xA000FFFFu));
    EXPECT_LT(kOptionsRefusedSeverity, 0);
}

// A handler is present, but without a request number there is nothing to forward. The call answers
// -1 before asking the host and clears the output it was given.
TEST(ZEBRqst, ANullRequestIsRefused) {
    ScriptedOptions host(4, "x");
    Initialise(1, nullptr, &host);
    int intValue = 5;
    EXPECT_EQ(ZEB_Rqst(nullptr, &intValue, nullptr, nullptr), -1);
    EXPECT_EQ(intValue, 0);
    EXPECT_EQ(host.calls, 0);
}

// ZEB_RQST_F.
TEST(ZEBRQSTF, CopiesTheTextWithItsTerminatorIntoTheField) {
    ScriptedOptions host(5, "abc", 6, 6.5);
    Initialise(1, nullptr, &host);
    const int request = 2;
    int intValue = 0, answer = 0;
    double realValue = 0.0;
    char field[9];
    std::memset(field, '#', sizeof field);
    ZEB_RQST_F(&request, &intValue, &realValue, field, 8, &answer);
    EXPECT_EQ(answer, 5);
    EXPECT_EQ(intValue, 6);
    EXPECT_EQ(realValue, 6.5);
    // The explicit length of 8 keeps the zero inside the expected string; without it the literal
    // would end after "abc".
    EXPECT_EQ(std::string(field, 9), std::string("abc\0####", 8) + "#");
}

// At most as many characters as the field holds are copied, and the terminator only if there is
// room for it. Texts of 12 and of exactly 8 characters both fill the 8 without one, so a caller
// must not read the field as a C string without regard to its length.
TEST(ZEBRQSTF, CutsATextLongerThanTheFieldAndNeverWritesBeyondIt) {
    ScriptedOptions host(5, "abcdefghijkl");
    Initialise(1, nullptr, &host);
    const int request = 2;
    int answer = 0;
    char field[12];
    std::memset(field, '#', sizeof field);
    ZEB_RQST_F(&request, nullptr, nullptr, field, 8, &answer);
    EXPECT_EQ(answer, 5);
    EXPECT_EQ(std::string(field, 12), "abcdefgh####");
    // Exactly the field's length: no room for the terminator.
    std::memset(field, '#', sizeof field);
    ScriptedOptions eight(5, "12345678");
    Initialise(1, nullptr, &eight);
    ZEB_RQST_F(&request, nullptr, nullptr, field, 8, &answer);
    EXPECT_EQ(std::string(field, 12), "12345678####");
}

// Without a text the field is neither blanked nor terminated, so whatever it held before remains.
// The answer and the number arrive as usual.
TEST(ZEBRQSTF, WithoutTextTheFieldIsUntouched) {
    ScriptedOptions host(1, nullptr, 3);
    Initialise(1, nullptr, &host);
    const int request = 2;
    int answer = 0, intValue = 0;
    char field[4] = {'#', '#', '#', '#'};
    ZEB_RQST_F(&request, &intValue, nullptr, field, 4, &answer);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(intValue, 3);
    EXPECT_EQ(std::string(field, 4), "####");
}

// Covers a null field with a positive length as well. Both are refused before the host is asked,
// so its call count stays 0, and the numeric outputs are cleared as in the other refusals.
TEST(ZEBRQSTF, ANegativeLengthIsRefused) {
    ScriptedOptions host(5, "abc", 6, 6.5);
    Initialise(1, nullptr, &host);
    const int request = 2;
    int intValue = 9, answer = 0;
    double realValue = 9.0;
    char field[4] = {'#', '#', '#', '#'};
    ZEB_RQST_F(&request, &intValue, &realValue, field, -4, &answer);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(intValue, 0);
    EXPECT_EQ(realValue, 0.0);
    EXPECT_EQ(host.calls, 0);
    EXPECT_EQ(std::string(field, 4), "####");
    ZEB_RQST_F(&request, &intValue, &realValue, nullptr, 4, &answer);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(host.calls, 0);
}

// Follows the same path as ZEB_Rqst without handlers, but the line names ZEB_RQST_F, and the -1
// arrives through the last argument instead of a return value.
TEST(ZEBRQSTF, WithoutAHandlerAnswersMinusOneAndReports) {
    Initialise(1);
    const int request = 33;
    int intValue = 9, answer = 0;
    double realValue = 9.0;
    char field[4];
    testing::internal::CaptureStdout();
    ZEB_RQST_F(&request, &intValue, &realValue, field, 4, &answer);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: ZEB Solver options not available, ZEB_RQST_F 33 refused\n");
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(intValue, 0);
    EXPECT_EQ(realValue, 0.0);
}

} // namespace
