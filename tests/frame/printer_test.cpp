// The message printer and the field routines.
#include "frame/printer.h"

#include "frame/initialisation.h"
#include "frame_fakes.h"
#include "support/alloc_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using frametest::Initialise;
using frametest::RecordingHandler;
using namespace tolvane::frame;

namespace {

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// TXPRINT_F receives its arguments as pointer-sized words, so a hidden string length travels as an
// integer cast to a pointer. It stands directly behind the string it belongs to, as in `name,
// Word(8)`.
const void* Word(std::intptr_t length) {
    return reinterpret_cast<const void*>(length);
}

// The printer table: a call, and the lines and the severity that the handler receives.
struct PrintRow {
    const char* name;
    int severity;
    // Takes the severity as a parameter so that the value passed to the printer and the value
    // expected from the handler come from the same row.
    std::function<void(int)> call; // receives the severity
    // Lines are expected without their line ends. An element "" stands for an empty line that was
    // written, which differs from no line at all.
    std::vector<std::string> lines;
};

// GoogleTest finds this overload by argument-dependent lookup and names the row in failure
// messages instead of dumping its bytes. It has to stay in the namespace of PrintRow to be found.
void PrintTo(const PrintRow& row, std::ostream* os) {
    *os << row.name;
}

// Arguments are passed by pointer; these live for the whole program.
const int kFortyTwo = 42;
const int kZero = 0;
const int kThree = 3;
const int kMinusOne = -1;
const int kTwoFiftyFive = 255;
const double kPi = 3.14159;
const double kOneAndHalf = 1.5;
const double kOne = 1.0;
// Read as an unsigned 16-bit value this is 65536 - 5 = 65531, which the %hu row expects.
const std::int16_t kShort = -5;
// 2^40 has only zeros in its lower 32 bits, so a conversion that dropped the upper half would
// print 0 instead of 1099511627776.
const std::int64_t kBig = std::int64_t{1} << 40;
const char kA = 'A';
const char kNul = '\0';
const char16_t kEAcute = u'\u00e9';
// Half of a surrogate pair has no UTF-8 encoding, and the table expects "?" for it. It is given as
// a number because a universal character name may not denote a surrogate.
const char16_t kLoneSurrogate = 0xD800;

// Builds the table anew on each call. The lambdas capture nothing: they can take the addresses of
// the constants above because those have static storage. An error row expects the text before the
// bad directive, the error text, and then the format from that directive's percent sign on, so
// "a%600d b" becomes "a", kWidthExceeds and "%600d b".
std::vector<PrintRow> PrintRows() {
    // The longest accepted directive has 63 characters, percent sign and type letter included: "%"
    // + 61 dashes + "d" converts to "3", while 62 dashes make 64 characters and give kCheckFormat.
    // Strings built inside a call with c_str() live until the end of that full expression, so they
    // outlast the TxPrint call.
    return {
        {"PlainText", 0, [](int s) { TxPrint(s, "abc"); }, {"abc"}},
        {"LineFeedEndsTheLine", 0, [](int s) { TxPrint(s, "abc\n"); }, {"abc"}},
        {"EmptyFormatWritesAnEmptyLine", 0, [](int s) { TxPrint(s, ""); }, {""}},
        {"NegativeSeverityReachesTheHandler", -1, [](int s) { TxPrint(s, "x"); }, {"x"}},
        {"TwoPercentSignsPutOne", 2, [](int s) { TxPrint(s, "100%% sure"); }, {"100% sure"}},
        {"BackslashNSplitsLines", 0, [](int s) { TxPrint(s, "one\\ntwo"); }, {"one", "two"}},
        {"LineFeedsInTheMiddle", 0, [](int s) { TxPrint(s, "a\n\nb"); }, {"a", "", "b"}},
        {"LoneBackslash", 0, [](int s) { TxPrint(s, "a\\b"); }, {"a\\b"}},
        {"Integer", 0, [](int s) { TxPrint(s, "%d", &kFortyTwo); }, {"42"}},
        {"IntegerI", 0, [](int s) { TxPrint(s, "[%i]", &kFortyTwo); }, {"[42]"}},
        {"WidthAndPrecision", 0, [](int s) { TxPrint(s, "%5.1f", &kPi); }, {"  3.1"}},
        {"Flags",
         0,
         [](int s) { TxPrint(s, "%-5d|%+d|%05d", &kThree, &kThree, &kThree); },
         {"3    |+3|00003"}},
        {"String", 0, [](int s) { TxPrint(s, "%s", "hello"); }, {"hello"}},
        {"StringWidth", 0, [](int s) { TxPrint(s, "[%6s]", "ab"); }, {"[    ab]"}},
        {"EmptyStringPutsNothing", 0, [](int s) { TxPrint(s, "[%s]", ""); }, {"[]"}},
        {"EmptyStringWithWidth", 0, [](int s) { TxPrint(s, "[%3s]", ""); }, {"[   ]"}},
        {"Exponent", 0, [](int s) { TxPrint(s, "%e", &kOneAndHalf); }, {"1.500000e+00"}},
        {"General", 0, [](int s) { TxPrint(s, "%g %G", &kOneAndHalf, &kOneAndHalf); }, {"1.5 1.5"}},
        {"LongFloatModifiersIgnored",
         0,
         [](int s) { TxPrint(s, "%lf %Lf", &kOne, &kOne); },
         {"1.000000 1.000000"}},
        {"Hex",
         0,
         [](int s) { TxPrint(s, "%x %X %o", &kTwoFiftyFive, &kTwoFiftyFive, &kTwoFiftyFive); },
         {"ff FF 377"}},
        {"UnsignedOfMinusOne", 0, [](int s) { TxPrint(s, "%u", &kMinusOne); }, {"4294967295"}},
        {"ShortModifier", 0, [](int s) { TxPrint(s, "%hd", &kShort); }, {"-5"}},
        {"ShortUnsigned", 0, [](int s) { TxPrint(s, "%hu", &kShort); }, {"65531"}},
        {"LongModifierKeeps32Bits", 0, [](int s) { TxPrint(s, "%ld", &kMinusOne); }, {"-1"}},
        {"Int64Modifier", 0, [](int s) { TxPrint(s, "%I64d", &kBig); }, {"1099511627776"}},
        {"Int64Hex", 0, [](int s) { TxPrint(s, "%I64x", &kBig); }, {"10000000000"}},
        {"Character", 0, [](int s) { TxPrint(s, "%c", &kA); }, {"A"}},
        {"ZeroCharacterPutsNothing", 0, [](int s) { TxPrint(s, "[%c]", &kNul); }, {"[]"}},
        {"WideCharacter", 0, [](int s) { TxPrint(s, "%lc", &kEAcute); }, {"\xC3\xA9"}},
        {"LoneSurrogateCharacter", 0, [](int s) { TxPrint(s, "%Lc", &kLoneSurrogate); }, {"?"}},
        {"WideString",
         0,
         [](int s) { TxPrint(s, "%ls!", u"Gr\u00fc\u00dfe \u6c34 \U0001F600"); },
         {"Gr\xC3\xBC\xC3\x9F"
          "e \xE6\xB0\xB4 \xF0\x9F\x98\x80!"}},
        {"EmptyWideString", 0, [](int s) { TxPrint(s, "[%ls]", u""); }, {"[]"}},
        {"PointerNull", 0, [](int s) { TxPrint(s, "%p", nullptr); }, {"(nil)"}},
        {"Ampersand", 0, [](int s) { TxPrint(s, "a%&b"); }, {"ab"}},
        // Format errors: the error text, then the rest of the format literally.
        {"WidthAbove512",
         0,
         [](int s) { TxPrint(s, "a%600d b", &kThree); },
         {"a" + std::string(kWidthExceeds) + "%600d b"}},
        {"StarWidth",
         0,
         [](int s) { TxPrint(s, "%*d", &kThree); },
         {std::string(kWidthDigits) + "%*d"}},
        {"StarAfterFlags",
         0,
         [](int s) { TxPrint(s, "%-*d", &kThree); },
         {std::string(kWidthDigits) + "%-*d"}},
        {"DotWithoutDigits",
         0,
         [](int s) { TxPrint(s, "%.f", &kOne); },
         {std::string(kPrecisionDigits) + "%.f"}},
        {"StarPrecision",
         0,
         [](int s) { TxPrint(s, "%.*d", &kThree); },
         {std::string(kPrecisionDigits) + "%.*d"}},
        {"UnknownType",
         0,
         [](int s) { TxPrint(s, "%y!"); },
         {std::string(kUnrecognizedType) + "%y!"}},
        {"NTypeRefused",
         0,
         [](int s) { TxPrint(s, "%n"); },
         {std::string(kUnrecognizedType) + "%n"}},
        {"I32IsNoModifier",
         0,
         [](int s) { TxPrint(s, "%I32d"); },
         {std::string(kUnrecognizedType) + "%I32d"}},
        {"TrailingPercent",
         0,
         [](int s) { TxPrint(s, "50%"); },
         {"50" + std::string(kUnrecognizedType) + "%"}},
        {"FormatEndsInsideDirective",
         0,
         [](int s) { TxPrint(s, "x%5"); },
         {"x" + std::string(kUnrecognizedType) + "%5"}},
        {"AfterAnErrorPercentsAreLiteral",
         0,
         [](int s) { TxPrint(s, "%y 100%% %d"); },
         {std::string(kUnrecognizedType) + "%y 100%% %d"}},
        {"AfterAnErrorLinesStillBreak",
         0,
         [](int s) { TxPrint(s, "%y\\nz"); },
         {std::string(kUnrecognizedType) + "%y", "z"}},
        {"ConversionsBeforeTheErrorStay",
         0,
         [](int s) { TxPrint(s, "%d %q %d", &kThree, &kThree); },
         {"3 " + std::string(kUnrecognizedType) + "%q %d"}},
        {"PrecisionZeroOfNonEmptyString",
         0,
         [](int s) { TxPrint(s, "%.0s", "abc"); },
         {std::string(kCheckFormat) + "%.0s"}},
        {"PrecisionZeroOfZero",
         0,
         [](int s) { TxPrint(s, "%.0d", &kZero); },
         {std::string(kCheckFormat) + "%.0d"}},
        {"TooLongForTheScratchBuffer",
         0,
         [](int s) { TxPrint(s, "%.5000f", &kOne); },
         {std::string(kCheckFormat) + "%.5000f"}},
        {"DirectiveLongerThan63",
         0,
         [](int s) { TxPrint(s, ("%" + Repeat('-', 62) + "d").c_str(), &kThree); },
         {std::string(kCheckFormat) + "%" + Repeat('-', 62) + "d"}},
        {"DirectiveOf63",
         0,
         [](int s) { TxPrint(s, ("%" + Repeat('-', 61) + "d|").c_str(), &kThree); },
         {"3|"}},
        // A null pointer has no value to convert: it takes the error path.
        {"NullIntegerPointer",
         0,
         [](int s) { TxPrint(s, "v=%d;", nullptr); },
         {"v=" + std::string(kCheckFormat) + "%d;"}},
        {"NullRealPointer",
         0,
         [](int s) { TxPrint(s, "%f", nullptr); },
         {std::string(kCheckFormat) + "%f"}},
        {"NullString",
         0,
         [](int s) { TxPrint(s, "%s", nullptr); },
         {std::string(kCheckFormat) + "%s"}},
        {"NullWideString",
         0,
         [](int s) { TxPrint(s, "%ls", nullptr); },
         {std::string(kCheckFormat) + "%ls"}},
        {"NullCharacter",
         0,
         [](int s) { TxPrint(s, "%c", nullptr); },
         {std::string(kCheckFormat) + "%c"}},
        {"IntegerByValueByMistake",
         0,
         [](int s) { TxPrint(s, "%d", reinterpret_cast<const int*>(42)); },
         {std::string(kCheckFormat) + "%d"}},
        {"NullFormat", 0, [](int s) { TxPrint(s, nullptr); }, {std::string(kCheckFormat)}},
        // A number cannot have more digits than a line holds: snprintf would ask for gigabytes
        // before the text is cut.
        {"HugePrecisionOfANumber",
         0,
         [](int s) { TxPrint(s, "%.1101111111e", &kPi); },
         {std::string(kCheckFormat) + "%.1101111111e"}},
        {"HugePrecisionOfAStringOnlyBoundsIt",
         0,
         [](int s) { TxPrint(s, "%.1101111111s|", "ab"); },
         {"ab|"}},
    };
}

class PrinterTable : public testing::TestWithParam<PrintRow> {};

// Each row gets a handler of its own, so nothing recorded for one row can show up in another.
// Exactly one end of message is expected per call, even when the text splits into several lines or
// contains a format error.
TEST_P(PrinterTable, HandlerReceivesLinesAndSeverity) {
    const PrintRow& row = GetParam();
    RecordingHandler handler;
    Initialise(1, &handler);
    row.call(row.severity);
    EXPECT_EQ(handler.lines, row.lines);
    // Stops the test here when the count is wrong, because the next line indexes the first
    // element.
    ASSERT_EQ(handler.ends.size(), 1u);
    EXPECT_EQ(handler.ends[0], row.severity);
}

INSTANTIATE_TEST_SUITE_P(Formats, PrinterTable, testing::ValuesIn(PrintRows()),
                         [](const testing::TestParamInfo<PrintRow>& info) {
                             // The name becomes the last part of the test's name, so it has to be
                             // unique in the table and consist of letters, digits and underscores
                             // only.
                             return info.param.name;
                         });

// GoogleTest creates a new fixture object for each test, so the handler starts without lines or
// ends. SetUp runs after the members are constructed, so the address it passes on is that of a
// finished object.
class Printer : public testing::Test {
protected:
    void SetUp() override { Initialise(1, &handler); }
    RecordingHandler handler;
};

// Comparing with the handler's own endResult shows that the result of EndMessage reaches the
// caller, not that of writing the line before it.
TEST_F(Printer, ResultIsThatOfTheLastSinkOperation) {
    EXPECT_EQ(TxPrint(0, "abc"), handler.endResult);
}

// "%&" at the end of a format holds back the line end, so "abc" stays pending after the call
// returns and the next call appends to it. Pending text is therefore state that survives between
// calls, while the end of message is reported for both.
TEST_F(Printer, AmpersandAtTheEndLeavesTheLineForTheNextCall) {
    TxPrint(3, "abc%&");
    EXPECT_TRUE(handler.lines.empty());
    ASSERT_EQ(handler.ends, std::vector<int>{3}) << "EndMessage is still called";
    TxPrint(4, "def");
    EXPECT_EQ(handler.lines, std::vector<std::string>{"abcdef"});
    EXPECT_EQ(handler.ends, (std::vector<int>{3, 4}));
}

// The line feed has already written "abc" and nothing is pending, so "%&" must not add an empty
// line. The single "" comes from the second call; a third element would mean that the first call
// wrote one too.
TEST_F(Printer, AmpersandAfterALineFeedWritesNothingMore) {
    TxPrint(0, "abc\n%&");
    TxPrint(0, "");
    EXPECT_EQ(handler.lines, (std::vector<std::string>{"abc", ""}));
}

// The directive is consumed together with its width but reads no argument, so the pointer is still
// there for %d. The width 5 does not carry over either: the result is "3" and not "    3".
TEST_F(Printer, AmpersandWithWidthTakesNoArgument) {
    TxPrint(0, "%5&%d", &kThree);
    EXPECT_EQ(handler.lines, std::vector<std::string>{"3"});
}

// Wrapping at 256 characters.
TEST_F(Printer, ThreeHundredLettersWrapAt256) {
    const std::string text = Repeat('a', 300);
    TxPrint(0, text.c_str());
    EXPECT_EQ(handler.lines, (std::vector<std::string>{Repeat('a', 256), Repeat('a', 44)}));
}

// The limit is inclusive. A full line must not be followed by an empty one.
TEST_F(Printer, Exactly256CharactersAreOneLine) {
    TxPrint(0, Repeat('a', 256).c_str());
    EXPECT_EQ(handler.lines, std::vector<std::string>{Repeat('a', 256)});
}

// The blank lies at offset 250 of 271 characters. It is not dropped but starts the next line,
// which leaves 250 characters on the first line and 1 + 20 on the second.
TEST_F(Printer, BreaksBeforeTheLastBlankAndContinuesWithIt) {
    const std::string text = Repeat('a', 250) + " " + Repeat('b', 20);
    TxPrint(0, text.c_str());
    EXPECT_EQ(handler.lines, (std::vector<std::string>{Repeat('a', 250), " " + Repeat('b', 20)}));
}

// The blank is at offset 100 and the comma at offset 201, both within the first 256 characters.
// The blank wins although breaking at the comma would fill the line better.
TEST_F(Printer, BlankBeatsALaterPunctuationCharacter) {
    const std::string text = Repeat('a', 100) + " " + Repeat('b', 100) + "," + Repeat('c', 99);
    TxPrint(0, text.c_str());
    EXPECT_EQ(handler.lines,
              (std::vector<std::string>{Repeat('a', 100),
                                        " " + Repeat('b', 100) + "," + Repeat('c', 99)}));
}

// The quoted part has 43 characters and covers offsets 150 to 192, with its blank at 171. That
// blank is passed over, so the comma at offset 100 becomes the break position and, like a blank,
// starts the next line.
TEST_F(Printer, BlanksInsideQuotesAreNoBreakPositions) {
    const std::string quoted = "\"" + Repeat('b', 20) + " " + Repeat('b', 20) + "\"";
    const std::string text = Repeat('a', 100) + "," + Repeat('a', 49) + quoted + Repeat('c', 107);
    // Checks the sum 100 + 1 + 49 + 43 + 107, so that a changed part cannot silently shift the
    // offsets the test depends on.
    ASSERT_EQ(text.size(), 300u);
    TxPrint(0, text.c_str());
    EXPECT_EQ(handler.lines, (std::vector<std::string>{Repeat('a', 100), text.substr(100)}));
}

// Both blanks and the comma lie inside the quotes, so no candidate is left and the hard cut
// applies, giving 256 and 44 characters.
TEST_F(Printer, WithoutBreakPositionOutsideQuotesCutsAt256) {
    const std::string quoted = "\"" + Repeat('b', 20) + " , " + Repeat('b', 20) + "\"";
    const std::string text = Repeat('a', 150) + quoted + Repeat('c', 300 - 150 - quoted.size());
    TxPrint(0, text.c_str());
    EXPECT_EQ(handler.lines, (std::vector<std::string>{text.substr(0, 256), text.substr(256)}));
}

// Breaking at offset 0 would write an empty line and leave the same text, blank included, to be
// wrapped again without progress. The cut at 256 is used instead.
TEST_F(Printer, ACandidateAtTheFirstPositionCountsAsNone) {
    const std::string text = " " + Repeat('a', 299);
    TxPrint(0, text.c_str());
    EXPECT_EQ(handler.lines, (std::vector<std::string>{text.substr(0, 256), text.substr(256)}));
}

// The long text comes from an argument and not from the format; the break rules are the same for
// both.
TEST_F(Printer, WrapsConvertedTextToo) {
    const std::string long_text = Repeat('x', 200) + " " + Repeat('y', 99);
    TxPrint(0, "%s", long_text.c_str());
    EXPECT_EQ(handler.lines, (std::vector<std::string>{Repeat('x', 200), " " + Repeat('y', 99)}));
}

// The two bytes of the character are at offsets 255 and 256, so a cut after 256 bytes would
// separate them. The cut moves back to 255 and the whole character starts the next line. The limit
// counts bytes, not characters.
TEST_F(Printer, DoesNotSplitAUtf8CharacterWhenCuttingAt256) {
    const std::string text = Repeat('a', 255) + "\xC3\xA9" + Repeat('a', 10);
    TxPrint(0, text.c_str());
    EXPECT_EQ(handler.lines,
              (std::vector<std::string>{Repeat('a', 255), "\xC3\xA9" + Repeat('a', 10)}));
}

// The conversion budget: the 10000th conversion of one call is refused.
template <std::size_t... I>
int PrintWithPointers(const char* format, const int* value, std::index_sequence<I...>) {
    return TxPrint(0, format, ((void)I, value)...);
}

TEST_F(Printer, The10000thConversionIsRefused) {
    std::string format;
    // Makes 10000 directives while only 9999 pointers are passed. This works because the last
    // directive is refused before an argument is read for it.
    for (int i = 0; i < kConversionBudget + 1; ++i) format += "%d";
    format += "!";
    const int seven = 7;
    testing::internal::CaptureStdout();
    PrintWithPointers(format.c_str(), &seven, std::make_index_sequence<kConversionBudget>{});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TxPrint() Bad format at line 657\n")
        << "standard output also with a handler";
    // The refused directive appears literally, as after other format errors, followed by the rest
    // of the format.
    EXPECT_EQ(handler.Joined(), Repeat('7', 9999) + kTooManySpecifiers + "%d!");
    // 39 full lines hold 39 * 256 = 9984 sevens. The remaining 15 start the 40th line, which also
    // takes the error text and "%d!".
    ASSERT_EQ(handler.lines.size(), 40u);
    EXPECT_EQ(handler.lines[0], Repeat('7', 256));
}

// The long string is built before failures are switched on, so only allocations made during the
// print call are affected. The failure surfaces as an ordinary format error: the text already
// converted stays and the directive follows literally.
TEST_F(Printer, AFailingHostAllocatorMakesALongConversionFail) {
    support::AllocGuard guard;
    const std::string huge(200000, 'q');
    zeb::FailAllocationsAfter(0);
    TxPrint(0, "[%s]", huge.c_str());
    // Cleared before the first check, so that the failure cannot reach the code that follows.
    zeb::ClearAllocationFailure();
    EXPECT_EQ(handler.lines, std::vector<std::string>{"[" + std::string(kCheckFormat) + "%s]"});
}

// 512 is the largest width allowed; the table has 600 refused. The number fills the field with 511
// blanks and one digit, and Joined() is compared because 513 characters do not fit on one line.
TEST_F(Printer, Width512IsAccepted) {
    TxPrint(0, "%512d|", &kThree);
    EXPECT_EQ(handler.Joined(), Repeat(' ', 511) + "3|");
}

// A long string is converted in full, unlike the table's %.5000f, which is refused. Comparing the
// joined lines shows that no character is lost, wherever the breaks fall.
TEST_F(Printer, TheScratchBufferGrowsForLongStrings) {
    const std::string text = Repeat('q', 3000);
    TxPrint(0, "%s", text.c_str());
    EXPECT_EQ(handler.Joined(), text);
}

// Without a handler: standard output.
TEST(PrinterWithoutHandler, ErrorSeverityPrefixesError) {
    Initialise(1);
    testing::internal::CaptureStdout();
    TxPrint(-1, "x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: x\n");
    testing::internal::CaptureStdout();
    TxPrint(1, "x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "x\n");
}

// The line feed at the end of the first format closes the "b 42" line without adding an empty one.
// The empty format prints just a line end, and the 300 letters wrap at 256 as they do with a
// handler.
TEST(PrinterWithoutHandler, WritesEveryLineWithALineEnd) {
    Initialise(1);
    testing::internal::CaptureStdout();
    TxPrint(0, "a\\nb %d\n", &kFortyTwo);
    TxPrint(0, "");
    TxPrint(0, Repeat('z', 300).c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "a\nb 42\n\n" + Repeat('z', 256) + "\n" + Repeat('z', 44) + "\n");
}

// The width is refused before an argument is read, so none is passed. The error text counts as
// message text and follows the severity prefix.
TEST(PrinterWithoutHandler, ErrorTextsGoIntoTheLine) {
    Initialise(1);
    testing::internal::CaptureStdout();
    TxPrint(-5, "%600d");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: " + std::string(kWidthExceeds) + "%600d\n");
}

// Without a handler the pending text is kept between calls as well: no line end appears between
// "abc" and "def".
TEST(PrinterWithoutHandler, AmpersandContinuesTheLine) {
    Initialise(1);
    testing::internal::CaptureStdout();
    TxPrint(0, "abc%&");
    TxPrint(0, "def");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "abcdef\n");
}

// TXPRINT_F: Fortran conventions, five argument words, hidden lengths.
class FortranPrinter : public Printer {};

TEST_F(FortranPrinter, TrimsTheFormatAndConvertsByReference) {
    const char format[] = "Value %d units      ";
    // The length excludes the terminating null, since a Fortran string is delimited by its length
    // alone. The trailing blanks inside that length are trimmed, and argument words not needed are
    // null.
    TXPRINT_F(&kZero, format, static_cast<int>(sizeof format - 1), &kFortyTwo, nullptr, nullptr,
              nullptr, nullptr);
    EXPECT_EQ(handler.lines, std::vector<std::string>{"Value 42 units"});
}

// A string and a character each take two words, the address and the length, and an integer takes
// one: 2 + 1 + 2 uses up all five. Length 8 keeps "xxxx" out, and the blanks that remain after
// "TEMP" are trimmed.
TEST_F(FortranPrinter, StringsAndCharactersCarryHiddenLengths) {
    const char format[] = "%s=%d (%c)";
    const char name[] = "TEMP    xxxx"; // a field of 8 characters
    const char unit = 'C';
    const int severity = -2;
    TXPRINT_F(&severity, format, static_cast<int>(sizeof format - 1), name, Word(8), &kFortyTwo,
              &unit, Word(1));
    EXPECT_EQ(handler.lines, std::vector<std::string>{"TEMP=42 (C)"});
    EXPECT_EQ(handler.ends, std::vector<int>{-2});
}

// The sixth %d finds no word left. The five converted digits stay, the error text follows, and the
// notice goes to standard output although a handler is installed.
TEST_F(FortranPrinter, TheBudgetIsFiveWords) {
    const int a = 1, b = 2, c = 3, d = 4, e = 5;
    const char format[] = "%d%d%d%d%d%d";
    testing::internal::CaptureStdout();
    TXPRINT_F(&kZero, format, static_cast<int>(sizeof format - 1), &a, &b, &c, &d, &e);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TxPrint() Bad format at line 657\n");
    EXPECT_EQ(handler.lines,
              std::vector<std::string>{"12345" + std::string(kTooManySpecifiers) + "%d"});
}

// Four integers use four words and the string's address takes the fifth, so no word remains for
// its length. The string is refused rather than read up to a terminator.
TEST_F(FortranPrinter, AStringWithoutRoomForItsLengthIsRefused) {
    const int a = 1;
    const char format[] = "%d%d%d%d%s";
    TXPRINT_F(&kZero, format, static_cast<int>(sizeof format - 1), &a, &a, &a, &a, "abc");
    EXPECT_EQ(handler.lines, std::vector<std::string>{"1111" + std::string(kCheckFormat) + "%s"});
}

TEST_F(FortranPrinter, ANegativeHiddenLengthIsRefused) {
    const char format[] = "%s";
    TXPRINT_F(&kZero, format, 2, "abc", Word(-3), nullptr, nullptr, nullptr);
    EXPECT_EQ(handler.lines, std::vector<std::string>{std::string(kCheckFormat) + "%s"});
}

// Under the five-word budget the sixth conversion would be refused, so "666666" shows that the
// Fortran call left no mode behind. Clear() drops the "3" it printed.
TEST_F(FortranPrinter, ModeEndsWithTheCall) {
    const char format[] = "%d";
    TXPRINT_F(&kZero, format, 2, &kThree, nullptr, nullptr, nullptr, nullptr);
    handler.Clear();
    const int v = 6;
    // Six conversions in ordinary mode: the budget is 9999 again.
    TxPrint(0, "%d%d%d%d%d%d", &v, &v, &v, &v, &v, &v);
    EXPECT_EQ(handler.lines, std::vector<std::string>{"666666"});
}

TEST_F(FortranPrinter, NullSeverityCountsAsZero) {
    TXPRINT_F(nullptr, "x", 1, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(handler.ends, std::vector<int>{0});
}

// TXPRINTLINES_F.
TEST_F(Printer, PrintLinesWritesTrimmedFieldsThenEndsTheMessage) {
    const char lines[] = "first     second    ";
    const int severity = 6, count = 2;
    TXPRINTLINES_F(&severity, &count, lines, 10);
    EXPECT_EQ(handler.lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(handler.ends, std::vector<int>{6});
}

// A negative count, a null count and a negative field length each make the call do nothing. Not
// even the end of the message is reported.
TEST_F(Printer, PrintLinesRefusesNegativeCounts) {
    const int severity = 0, count = -2;
    TXPRINTLINES_F(&severity, &count, "abc", 3);
    TXPRINTLINES_F(&severity, nullptr, "abc", 3);
    const int one = 1;
    TXPRINTLINES_F(&severity, &one, "abc", -3);
    EXPECT_TRUE(handler.lines.empty());
    EXPECT_TRUE(handler.ends.empty());
}

// The prefix is repeated on each line, not just on the first. A null severity prints like a
// severity that is no error.
TEST(PrintLinesWithoutHandler, PrefixesErrorsAndAcceptsANullSeverity) {
    Initialise(1);
    const char lines[] = "ab  cd  ";
    const int severity = -1, count = 2;
    testing::internal::CaptureStdout();
    TXPRINTLINES_F(&severity, &count, lines, 4);
    TXPRINTLINES_F(nullptr, &count, lines, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: ab\nError: cd\nab\ncd\n");
}

// Field routines.
TEST(FieldRoutines, PadFieldBlanksFromTheTerminator) {
    char field[7] = {'a', 'b', '\0', 'x', 'y', 'z', '#'};
    EXPECT_EQ(PadField(field, 6), field);
    EXPECT_EQ(std::string(field, 7), "ab    #");
    char full[4] = {'a', 'b', 'c', 'd'};
    PadField(full, 4);
    EXPECT_EQ(std::string(full, 4), "abcd");
    PadField(full, -1);
    EXPECT_EQ(PadField(nullptr, 4), nullptr);
}

// The three fields are "a\0#", "bc\0" and "\0d#". Each is blanked from its own terminator on,
// giving "a  ", "bc " and "   ".
TEST(FieldRoutines, PadFieldsPadsEveryField) {
    char fields[9] = {'a', '\0', '#', 'b', 'c', '\0', '\0', 'd', '#'};
    PadFields(fields, 3, 3);
    EXPECT_EQ(std::string(fields, 9), "a  bc    ");
    PadFields(fields, 3, -1);
}

// The text ends at the given length or at an earlier null, whichever comes first, and then loses
// its trailing blanks; inner blanks stay. Results are limited to 1023 characters.
TEST(FieldRoutines, TrimField) {
    EXPECT_STREQ(TrimField("abc   ", 6), "abc");
    EXPECT_STREQ(TrimField("a b   ", 6), "a b");
    EXPECT_STREQ(TrimField("abcdef", 3), "abc");
    EXPECT_STREQ(TrimField("ab\0  x", 6), "ab");
    EXPECT_STREQ(TrimField("      ", 6), "");
    EXPECT_STREQ(TrimField("abc", 0), "");
    EXPECT_STREQ(TrimField("abc", -5), "");
    EXPECT_STREQ(TrimField(nullptr, 5), "");
    const std::string longField = Repeat('L', 2000) + "   ";
    EXPECT_EQ(std::string(TrimField(longField.c_str(), static_cast<int>(longField.size()))),
              Repeat('L', 1023));
    // The result lies in a buffer that TrimField uses again, so here source and destination are
    // the same memory. A caller has to use or copy a result before trimming the next field.
    const char* first = TrimField("same ", 5);
    EXPECT_STREQ(TrimField(first, 4), "same") << "trimming the trim buffer itself";
}

// Indexes count from 0 and field i starts at i * 5, so "three" is read from offset 10. A negative
// index yields an empty string.
TEST(FieldRoutines, TrimFieldAt) {
    const char fields[] = "one  two  three";
    EXPECT_STREQ(TrimFieldAt(fields, 0, 5), "one");
    EXPECT_STREQ(TrimFieldAt(fields, 1, 5), "two");
    EXPECT_STREQ(TrimFieldAt(fields, 2, 5), "three");
    EXPECT_STREQ(TrimFieldAt(fields, -1, 5), "");
}

} // namespace
