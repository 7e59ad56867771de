// The "Initialize" scripts of the four blocks: their line tables, their lengths, and the text the
// host gets for them, built once per type.
#include "controls/logic_compare.h"
#include "controls/logic_gate.h"
#include "controls/onoff_control.h"
#include "controls/signal_selector.h"

#include "block_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using testing::EndsWith;
using testing::StartsWith;

namespace {

struct ScriptCase {
    const char* type;
    // A null-terminated list whose entry 0 is the script's name, so the text itself starts at
    // entry 1.
    const char* const* lines;
    // Counts the script's lines without the name, which makes lines[count] the last line: with 12,
    // entries 1 to 12 are text and entry 13 is the null.
    int count;
    const char* last; // the script's last line
    std::function<const unsigned short*(const unsigned short*, int)> answer;
};

// Skips the name in entry 0 and joins the rest up to the null, giving the reference text for both
// the length and the host's answer.
std::string Joined(const char* const* lines) {
    std::string text;
    for (const char* const* line = lines + 1; *line; ++line) text += *line;
    return text;
}

TEST(Scripts, EachBlockHandsTheHostItsInitialisationScript) {
    const ScriptCase cases[] = {
        {"ONOFFCONTROL", RK_ONOFFCONTROL::kScriptLines, 43, "End If\n",
         RK_ONOFFCONTROL::StaticScript},
        {"LOGICCOMPARE", RK_LOGICCOMPARE::kScriptLines, 14, "End If\n",
         RK_LOGICCOMPARE::StaticScript},
        {"LOGICGATE", RK_LOGICGATE::kScriptLines, 21, "End If\n", RK_LOGICGATE::StaticScript},
        {"SIGNALSELECTOR", RK_SIGNALSELECTOR::kScriptLines, 12, "Output_.value = Out\n",
         RK_SIGNALSELECTOR::StaticScript},
    };
    const std::u16string name = u"Initialize";
    const auto* wide = reinterpret_cast<const unsigned short*>(name.c_str());
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(c.lines[0], "Initialize");
        int count = 0;
        for (const char* const* line = c.lines + 1; *line; ++line, ++count)
            EXPECT_THAT(*line, EndsWith("\n"));
        EXPECT_EQ(count, c.count);
        EXPECT_STREQ(c.lines[c.count], c.last);
        const std::string text = Joined(c.lines);
        // The length covers characters of the joined lines, newlines included, but neither the
        // name nor a terminator.
        EXPECT_EQ(tolvane::ScriptLength(c.lines), static_cast<int>(text.size()));
        EXPECT_THAT(text, StartsWith("' Initialize controller parameters using steady state "
                                     "values\n' of measured and manipulated variables\n\nOn "
                                     "Error Resume Next\n"));
        const unsigned short* first = c.answer(wide, 0);
        // Compares the two pointers, not the characters, so a second copy with equal text would
        // fail here.
        EXPECT_EQ(c.answer(wide, 0), first) << "built once, the same text every time";
        std::string answered;
        // A null answer leaves the string empty and fails the comparison below instead of
        // crashing. Narrowing each 16-bit unit to a char is enough to match the char tables.
        for (const unsigned short* s = first; s && *s; ++s) answered += static_cast<char>(*s);
        EXPECT_EQ(answered, text);
    }
}

// Every object of a type answers from the type's one script.
TEST(Scripts, ObjectsOfATypeShareItsScript) {
    RK_GlobalRegistry registry;
    RK_LOGICGATE a, b;
    // The two spellings differ only in case, so the lookup must ignore it. Two empty answers would
    // also be equal, which is why the next check looks for a piece of the gate's script.
    EXPECT_EQ(controltest::ScriptText(a, "initialize"), controltest::ScriptText(b, "INITIALIZE"));
    EXPECT_THAT(controltest::ScriptText(a, "Initialize"),
                testing::HasSubstr("LogicGa.value=\"Latch\""));
}

} // namespace
