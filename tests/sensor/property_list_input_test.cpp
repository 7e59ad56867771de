// A name in the sensor's PROPERTYLIST that is no property it computes selects nothing, as every
// unknown name does, and the build says so, naming the value; the names it knows draw nothing.
#include "sensor_fixture.h"

#include "sim/flowsheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row builds the same sheet twice, the second time with the row's list, and looks for the
// warning among the sheet's messages.
TEST(SensorPropertyList, AnUnknownNameSelectsNothingWithAWarning) {
    struct Case {
        std::vector<std::string> listed;
        bool warned;
    };
    // Only the last name of a list differs and labels the trace: "Specfic Gravity" lacks an i and
    // must warn, "pH" is a known property and must not.
    const Case cases[] = {{{"Specific Gravity (60/60 F)", "Specfic Gravity"}, true},
                          {{"Specific Gravity (60/60 F)", "pH"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed.back());
        sim::Library library{TOLVANE_LIBRARY_PATH};
        sim::Flowsheet sheet{&library};
        auto* holder = new RK_SENSORHOLDER;
        holder->AddRef();
        ASSERT_TRUE(sheet.Adopt(holder, "M")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("M", {"WATER", "N-PENTANE"}));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        // The sheet has been built once by now, with the index set that gives SSENSOR its element
        // 1; the Build below works with the new list.
        ASSERT_TRUE(sheet.SetSet("M.SSENSOR.1.PROPERTYLIST", TXValue::StringSet(c.listed)));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool built = sheet.Build();
        // What went to stdout has to be empty; the string is then reused to gather the messages
        // the sheet kept.
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, "");
        for (const sim::Message& m : sheet.Messages()) printed += m.Describe() + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(built) << sheet.Error();
        const size_t at = printed.find("PROPERTYLIST names \"Specfic Gravity\", which is no "
                                       "property the sensor computes; it selects nothing");
        // The comparison works both ways: the first row fails without the text, the second fails
        // with it.
        EXPECT_EQ(at != std::string::npos, c.warned) << printed;
        if (c.warned) {
            EXPECT_NE(printed.find("STRMSENSOR M.SSENSOR.1"), std::string::npos) << printed;
        }
    }
}

} // namespace
