// A model names a global structure by its type and global name ("Chemistry.CHEM1"), as the
// material stream names its chemistry: the host resolves the global after the type's name, and
// only where the type is the structure's.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StructureName, ATypePrefixedNameResolvesTheGlobalOfThatType) {
    RK_GlobalRegistry globals;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.AddGlobal("CHEMISTRY", "CHEM1")) << sheet.Error();
    ASSERT_TRUE(sheet.Add("PROPS_EFLASH", "E")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("E", {"WATER", "METHANOL"})) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("CHEM1", {"WATER", "METHANOL"})) << sheet.Error();
    struct Case {
        const char* name;
        bool resolves;
    };
    // A name that reaches no chemistry leaves the reference at its stand-in, which the build
    // refuses, naming the value.
    for (const Case& c : {Case{"CHEM1", true}, Case{"Chemistry.CHEM1", true},
                          Case{"chemistry.chem1", true}, Case{"Reaction.CHEM1", false},
                          Case{"Chemistry.OTHER", false}, Case{"Chemistry.", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sheet.SetText("E.CHEM", c.name)) << sheet.Error();
        EXPECT_EQ(sheet.Build(), c.resolves) << sheet.Error();
        if (!c.resolves) {
            EXPECT_NE(sheet.Error().find(c.name), std::string::npos) << sheet.Error();
        }
    }
}

} // namespace
