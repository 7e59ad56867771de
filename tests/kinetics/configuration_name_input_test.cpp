// A reaction model whose configuration name designates no configuration among the simulation's
// globals (a misspelt name) is refused naming the value, where it used to take an empty stand-in
// and compute nothing; the right name is taken.
#include "reaction_model_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace kintest;

namespace {

TEST(ReactionConfigurationName, AMisspeltNameIsRefusedNamingIt) {
    for (const char* name : {"CFGX", "CFG"}) {
        SCOPED_TRACE(name);
        EntrySetup<RK_UVORXNRATE> k(EntryCase{});
        UserText(k.model.IRXNCFG, name);
        sim::Flowsheet sheet;
        testing::internal::CaptureStdout();
        k.Assign();
        const bool built = k.AdoptInto(sheet) && sheet.Build();
        const std::string printed = sheet.Error() + "\n" + testing::internal::GetCapturedStdout();
        const bool misspelt = std::string(name) == "CFGX";
        EXPECT_EQ(built, !misspelt) << printed;
        EXPECT_EQ(printed.find("IRXNCFG \"CFGX\" designates no") != std::string::npos, misspelt)
            << printed;
        if (misspelt) {
            EXPECT_EQ(printed.rfind("E", 0), 0u) << printed;
        }
    }
}

} // namespace
