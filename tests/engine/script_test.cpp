/*
 * Checks that scripts kept as arrays of lines, the name first and a null last, are found by name
 * and joined into one text.
 */
#include "frame/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Scripted {
    static const char* kScriptLines[];
};
const char* Scripted::kScriptLines[] = {"Initialize", "On Error Resume Next\n", "\n", "x = 1\n",
                                        nullptr};

std::u16string U(const char* s) {
    return std::u16string(s, s + std::char_traits<char>::length(s));
}
// A null pointer gives an empty string, so a failed lookup shows as a text mismatch.
std::string Text(const unsigned short* s) {
    std::string out;
    for (; s && *s; ++s) out += static_cast<char>(*s);
    return out;
}
// Borrows the string's buffer: a temporary passed here lasts only to the end of the full
// expression.
const unsigned short* Name(const std::u16string& s) {
    return reinterpret_cast<const unsigned short*>(s.c_str());
}

TEST(Scripts, AreBuiltOnceAndFoundByNameInAnyCase) {
    const auto name = U("initialize");
    const unsigned short* first = tolvane::StaticScript<Scripted>(Name(name), 0);
    EXPECT_EQ(Text(first), "On Error Resume Next\n\nx = 1\n");
    EXPECT_EQ(tolvane::StaticScript<Scripted>(Name(U("Initialize")), 3), first);
    EXPECT_EQ(tolvane::StaticScript<Scripted>(Name(U("Reconcile")), 0), nullptr);
    // The name and the closing null are not counted: 21 + 1 + 6 = 28.
    EXPECT_EQ(tolvane::ScriptLength(Scripted::kScriptLines), 28);
}

TEST(Scripts, AListEndsAtItsMarker) {
    const char* lines[] = {"Reconcile", "a\n", nullptr};
    RK_Script list[] = {RK_Script(lines, 0, 2), RK_Script(lines, -1, 0)};
    EXPECT_EQ(Text(RK_Script::Script(list, Name(U("RECONCILE")), 0)), "a\n");
    EXPECT_EQ(list[1].Kind(), -1);
}

} // namespace
