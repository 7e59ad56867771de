// On the driver: a stream whose component list names a chemistry builds its electrolyte flash on
// that chemistry, found among the globals by the name the stream gives it ("Chemistry.<name>").
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/structure_refs.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kChemistryComponents = {"BENZENE", "TOLUENE"};

// A reference that reaches no chemistry stands at its dummy, which the build refuses naming the
// value: a build that succeeds has found the chemistry.
TEST(MaterialStreamChemistry, AStreamNamingAChemistryBuildsOnIt) {
    for (const char* named : {"CHEM1", "CHEMX"}) {
        SCOPED_TRACE(named);
        const bool exists = std::string(named) == "CHEM1";
        RK_GlobalRegistry globals;
        sim::Library library{TOLVANE_LIBRARY_PATH};
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.AddGlobal("CHEMISTRY", "CHEM1")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("CHEM1", kChemistryComponents)) << sheet.Error();
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("FEED", kChemistryComponents)) << sheet.Error();
        ASSERT_TRUE(sheet.SetListOption("FEED", "CHEMISTRY", TXValue::StringSet({named})));
        ASSERT_TRUE(sheet.SetListOption("FEED", "TRUE-COMP", TXValue::StringSet({"Yes"})));
        ASSERT_TRUE(sheet.SetText("FEED.VALIDPHASES", "Vapor-Liquid"));
        ASSERT_TRUE(sheet.SetValue("FEED.T", 95));
        ASSERT_TRUE(sheet.SetValue("FEED.P", 1.01325));
        ASSERT_TRUE(sheet.SetValue("FEED.FR", 100));
        EXPECT_EQ(sheet.Build(), exists) << sheet.Error();
        auto* chemistry =
            dynamic_cast<RK_GlobalStructureRefBase*>(sheet.Find("FEED.CHEMISTRYNAME"));
        ASSERT_NE(chemistry, nullptr);
        EXPECT_EQ(chemistry->String(), "Chemistry." + std::string(named));
        if (!exists) {
            EXPECT_NE(sheet.Error().find("CHEMX"), std::string::npos) << sheet.Error();
        }
    }
}

} // namespace
