// A model names a global structure by its type and global name ("Chemistry.CHEM1"), as the
// material stream names its chemistry: the host resolves the global after the type's name, and
// only where the type is the structure's.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/structure_refs.h"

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
    auto* reference = dynamic_cast<RK_GlobalStructureRefBase*>(sheet.Find("E.CHEM"));
    ASSERT_NE(reference, nullptr);
    struct Case {
        const char* name;
        bool resolves;
    };
    for (const Case& c : {Case{"CHEM1", true}, Case{"Chemistry.CHEM1", true},
                          Case{"chemistry.chem1", true}, Case{"Reaction.CHEM1", false},
                          Case{"Chemistry.OTHER", false}, Case{"Chemistry.", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sheet.SetText("E.CHEM", c.name)) << sheet.Error();
        RK_ModelType* resolved = reference->Dereference();
        EXPECT_EQ(resolved == sheet.Find("CHEM1"), c.resolves);
        EXPECT_EQ(resolved == reference->Dummy(), !c.resolves);
    }
}

} // namespace
