// The driver keeps every unknown within its bounds: a phase that vanishes from the start leaves
// its fraction at zero, not below it, and the state is the one the flash routine finds.
#include "sim/flowsheet.h"

#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

double Read(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : -1;
}

// Heptane with water below its solubility, at 25 C and 1 bar: one liquid, no vapour. The stream
// starts its two-phase flash from the library's defaults; "Procedure" is the routine's own flash.
// What is compared is the phase split and the liquid present (the absent vapour's composition is
// each basis's own).
struct Solved {
    sim::SolveReport report;
    std::vector<double> values;
};
const char* const kRead[] = {"S1.VF", "S1.LF", "S1.X.HEPTANE", "S1.X.WATER"};

Solved HeptaneWater(const char* basis) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    Solved solved;
    EXPECT_TRUE(sheet.Add("MATERIALSTREAM", "S1")) << sheet.Error();
    EXPECT_TRUE(sheet.SetComponents("S1", {"HEPTANE", "WATER"}));
    EXPECT_TRUE(sheet.SetText("S1.VALIDPHASES", "Vapor-Liquid"));
    if (basis) {
        EXPECT_TRUE(sheet.SetText("S1.FLASHBASIS", basis));
    }
    EXPECT_TRUE(sheet.SetText("S1.COMPBASIS", "Mole-Frac"));
    EXPECT_TRUE(sheet.SetValue("S1.T", 25));
    EXPECT_TRUE(sheet.SetValue("S1.P", 1));
    EXPECT_TRUE(sheet.SetValue("S1.FR", 1.0));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    EXPECT_TRUE(sheet.SetValue("S1.ZR.HEPTANE", 0.9999));
    EXPECT_TRUE(sheet.SetValue("S1.ZR.WATER", 0.0001));
    solved.report = sheet.Solve();
    for (const char* path : kRead) solved.values.push_back(Read(sheet, path));
    return solved;
}

TEST(Bounds, AVanishingPhaseKeepsItsFractionAtZeroAndTheRoutinesState) {
    const Solved reference = HeptaneWater("Procedure");
    ASSERT_TRUE(reference.report.converged) << reference.report.message;
    ASSERT_EQ(reference.values[0], 0.0); // no vapour
    const Solved solved = HeptaneWater(nullptr);
    ASSERT_TRUE(solved.report.converged) << solved.report.message;
    EXPECT_LE(solved.report.iterations, 20);
    EXPECT_GE(solved.values[0], 0.0);
    for (size_t k = 0; k < std::size(kRead); ++k)
        EXPECT_NEAR(solved.values[k], reference.values[k], 1e-7) << kRead[k];
}

} // namespace
