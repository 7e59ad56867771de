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

TEST(MaterialStreamChemistry, AStreamNamingAChemistryBuildsOnIt) {
    RK_GlobalRegistry globals;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.AddGlobal("CHEMISTRY", "CHEM1")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("CHEM1", kChemistryComponents)) << sheet.Error();
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("FEED", kChemistryComponents)) << sheet.Error();
    ASSERT_TRUE(sheet.SetListOption("FEED", "CHEMISTRY", TXValue::StringSet({"CHEM1"})));
    ASSERT_TRUE(sheet.SetListOption("FEED", "TRUE-COMP", TXValue::StringSet({"Yes"})));
    ASSERT_TRUE(sheet.SetText("FEED.VALIDPHASES", "Vapor-Liquid"));
    ASSERT_TRUE(sheet.SetValue("FEED.T", 95));
    ASSERT_TRUE(sheet.SetValue("FEED.P", 1.01325));
    ASSERT_TRUE(sheet.SetValue("FEED.FR", 100));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    auto* chemistry = dynamic_cast<RK_GlobalStructureRefBase*>(sheet.Find("FEED.CHEMISTRYNAME"));
    ASSERT_NE(chemistry, nullptr);
    EXPECT_STREQ(chemistry->String(), "Chemistry.CHEM1");
    EXPECT_EQ(chemistry->Dereference(), sheet.Find("CHEM1"));
    auto* flashChemistry =
        dynamic_cast<RK_GlobalStructureRefBase*>(sheet.Find("FEED.PEFLASH2.1.CHEM"));
    ASSERT_NE(flashChemistry, nullptr);
    EXPECT_EQ(flashChemistry->Dereference(), sheet.Find("CHEM1"));
}

} // namespace
