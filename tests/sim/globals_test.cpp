// Each flowsheet has the simulation's globals of its own: one built alongside another or after it
// starts from the library's defaults, whatever the other set.
#include "sim/flowsheet.h"

#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

double Global(const sim::Flowsheet& sheet, const char* path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : -1;
}

std::unique_ptr<sim::Flowsheet> Stream(sim::Library& library) {
    auto sheet = std::make_unique<sim::Flowsheet>(&library);
    EXPECT_TRUE(sheet->Add("MATERIALSTREAM", "S1")) << sheet->Error();
    EXPECT_TRUE(sheet->SetComponents("S1", {"BENZENE", "TOLUENE"}));
    return sheet;
}

TEST(FlowsheetGlobals, NothingOneFlowsheetSetsReachesAnother) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    auto first = Stream(library);
    ASSERT_TRUE(first->Build()) << first->Error();
    const double byDefault = Global(*first, "S1.GLOBALRFLOW");
    const double other = byDefault == 0 ? 1 : 0;

    auto alongside = Stream(library);
    ASSERT_TRUE(first->SetValue("S1.GLOBALRFLOW", other)) << first->Error();
    ASSERT_TRUE(first->Build()) << first->Error();
    ASSERT_TRUE(alongside->Build()) << alongside->Error();
    auto later = Stream(library);
    ASSERT_TRUE(later->Build()) << later->Error();

    EXPECT_EQ(Global(*first, "S1.GLOBALRFLOW"), other);
    EXPECT_EQ(Global(*alongside, "S1.GLOBALRFLOW"), byDefault);
    EXPECT_EQ(Global(*later, "S1.GLOBALRFLOW"), byDefault);
    EXPECT_NE(first->Find("S1.GLOBALRFLOW"), alongside->Find("S1.GLOBALRFLOW"));

    // One flowsheet gone, the one after it still starts from the defaults.
    first.reset();
    auto last = Stream(library);
    ASSERT_TRUE(last->Build()) << last->Error();
    EXPECT_EQ(Global(*last, "S1.GLOBALRFLOW"), byDefault);
}

} // namespace
