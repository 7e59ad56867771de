// The sensor's members as the host sees them: its registration, its dimensions, its identity and
// the exports by which the host creates it.
#include "sensor_fixture.h"

#include "sim/flowsheet.h"
#include "support/dynamic_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace sensortest;

TEST(SensorDeclaration, RegistersItsNinetyMembersIndexSetsFirst) {
    RK_STRMSENSOR quiet(false);
    EXPECT_TRUE(quiet.Properties().empty());
    RK_STRMSENSOR s;
    const std::vector<std::string> names = PropertyNames(s);
    ASSERT_EQ(names.size(), 90u);
    EXPECT_EQ(names.front(), "GLOBALTIMESCALER");
    EXPECT_EQ(names.back(), "SMOMC");
    for (const char* array : {"PVAP", "PLIQ", "PLIQW", "PFLASH2", "PFLASH2W", "PFLASH3"}) {
        const auto at = std::find(names.begin(), names.end(), array);
        ASSERT_NE(at, names.end()) << array;
        EXPECT_EQ(*(at - 1), std::string("RK_") + array + "_SET1");
    }
    const auto described = [&](const char* name) {
        for (const RK_Containable* p : s.Properties())
            if (std::string(p->Name()) == name)
                return std::string(dynamic_cast<const RK_Type*>(p)->Description());
        return std::string("(absent)");
    };
    EXPECT_EQ(described("MWV"), "Vapor molar weight ");
    EXPECT_EQ(described("SG"), "Specific Gravity (60/60F)");
    EXPECT_EQ(described("PROPLVOLPCDIST"), "Property liquid volume % distilled");
    EXPECT_EQ(described("ZPROPS"), "");
}

TEST(SensorDeclaration, AnswersItsContainerIdWithoutRegardToCase) {
    RK_STRMSENSOR s;
    EXPECT_STREQ(s.RK_DefaultDESCRIPTION(), "Model STRMSENSOR\t2006.5");
    EXPECT_TRUE(s.ContainerDerivesFrom("model strmsensor\t2006.5"));
    EXPECT_EQ(s.ContainerDerivesFrom("Model STRMSENSOR"),
              s.RK_GENERICMODEL::ContainerDerivesFrom("Model STRMSENSOR"));
}

// The component arrays run over the components, the sub-model arrays over their own index sets
// and the segment flows over the segments.
TEST(SensorDeclaration, DimensionsItsArrays) {
    Sensor t({}, {"WATER", "METHANOL", "ETHANOL"}, {"SEG-A", "SEG-B"});
    RK_STRMSENSOR& s = t.sensor();
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{
             &s.FCCUM, &s.FMCCUM, &s.TRUE_Y, &s.TRUE_X, &s.TRUE_S, &s.TRUESOLIDFLOW,
             &s.TRUELIQUIDFLOW, &s.TRUEVAPORFLOW, &s.TRUEFLOW, &s.ZPROPS, &s.Y, &s.X, &s.X1, &s.X2})
        EXPECT_EQ(a->ElementCount(), 3);
    EXPECT_EQ(s.SFLOWC.ElementCount(), 2);
    EXPECT_EQ(s.PFLASH2.ElementCount(), 0);
}

TEST(SensorDeclaration, TheHostCreatesItByName) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_Type* made = library.Create("STRMSENSOR");
    ASSERT_NE(made, nullptr) << library.Error();
    EXPECT_TRUE(made->ContainerDerivesFrom("Model STRMSENSOR\t2006.5"));
    made->Release();
    std::vector<std::string> exports;
    for (const auto& s : support::DefinedDynamicSymbols(TOLVANE_LIBRARY_PATH))
        exports.push_back(s.name);
    for (const char* name : {"STRMSENSORFactory", "STRMSENSORPropertyInfo",
                             "_CompatibilitySTRMSENSOR", "_JacDataSTRMSENSOR"})
        EXPECT_NE(std::find(exports.begin(), exports.end(), name), exports.end()) << name;
}

// A sensor created alone has no stream for its externals to stand for: its set-up fails and
// says which.
TEST(SensorDeclaration, RefusesASetUpWithoutAStream) {
    Attached<RK_STRMSENSOR> t({"WATER"});
    t.model.SetDims();
    t.model.ExecuteAssignments(7, 3);
    testing::internal::CaptureStdout();
    EXPECT_LT(t.model.SetUpEquations(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("the external 'F'"), std::string::npos);
}

} // namespace
