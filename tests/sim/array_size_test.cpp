// A build's time grows with the size of an array, not with its square: the host finds set
// elements, array elements and properties through indexes, not by searching.
#include "sim/flowsheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// Far above what the build takes (five seconds for the gate, under one for the table), far below
// what a search per element took (a minute for a twelfth of the gate's inputs).
constexpr double kBuildSeconds = 30;

struct SizeCase {
    const char* type;
    const char* count; // the parameter that sizes the array
    int n;
    const char* last; // the array's last element
    const char* past; // one past it
};

TEST(ArraySizes, AGateOfManyInputsAndATableOfManyPointsBuildInSeconds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "timed in the normal build only";
#endif
    const SizeCase cases[] = {
        {"LOGICGATE", "NINPUTS", 200000, "G.INPUT_.200000", "G.INPUT_.200001"},
        {"TIMEDATA", "NPTS", 32767, "G.ARRAY.32766", "G.ARRAY.32767"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.type);
        sim::Library library{TOLVANE_LIBRARY_PATH};
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add(c.type, "G")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue(std::string("G.") + c.count, c.n)) << sheet.Error();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took.count(), kBuildSeconds);
        EXPECT_NE(sheet.Find(c.last), nullptr);
        EXPECT_EQ(sheet.Find(c.past), nullptr);
    }
}

} // namespace
