// The root-type export pattern, instantiated for two test-only classes.
#include "frame/root_type.h"

#include "support/alloc_guard.h"
#include "zebexp/object.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
// The counters run on for the whole program and are not reset, so a test notes their value first
// and compares differences.
int g_constructed = 0;
int g_destroyed = 0;
bool g_lastFlag = false;
} // namespace

// The name without RK_ is what TOLVANE_ROOT_TYPE receives below, and the exported names such as
// FRAMETESTROOTFactory are formed from it.
class RK_FRAMETESTROOT : public RK_PtrVectorObject {
public:
    explicit RK_FRAMETESTROOT(bool initialise) : flag(initialise) {
        ++g_constructed;
        g_lastFlag = initialise;
    }
    ~RK_FRAMETESTROOT() override { ++g_destroyed; }
    bool flag;
    double payload[8] = {};
};

// A second type, needed to show that exported data is kept per type and not shared.
class RK_FRAMETESTOTHER : public RK_PtrVectorObject {
public:
    explicit RK_FRAMETESTOTHER(bool) {}
};

TOLVANE_ROOT_TYPE(FRAMETESTROOT);
TOLVANE_ROOT_TYPE(FRAMETESTOTHER);

namespace {

// A new object already holds one reference, which belongs to the caller. A single Release
// therefore brings the count to 0, runs the destructor and returns the storage, taking the leak
// count from 2 back to 0.
TEST(RootType, FactoryConstructsWithInitialisationOnAndTakesOneReference) {
    support::AllocGuard guard;
    const int constructed = g_constructed;
    RK_FRAMETESTROOT* first = FRAMETESTROOTFactory();
    RK_FRAMETESTROOT* second = FRAMETESTROOTFactory();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(g_constructed, constructed + 2);
    EXPECT_TRUE(first->flag);
    EXPECT_TRUE(g_lastFlag);
    EXPECT_EQ(first->RefCount(), 1u);
    EXPECT_EQ(second->RefCount(), 1u);
    EXPECT_EQ(guard.Leaked(), 2) << "storage comes from the host allocator";

    const int destroyed = g_destroyed;
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(g_destroyed, destroyed + 2);
    EXPECT_EQ(guard.Leaked(), 0) << "and goes back to it";
}

// Storage is obtained before the constructor runs, so a failed allocation leaves the constructor
// count unchanged. The failure is cleared before the checks.
TEST(RootType, FactoryReturnsNullAndConstructsNothingWhenTheAllocatorFails) {
    support::AllocGuard guard;
    const int constructed = g_constructed;
    const long live = zeb::LiveBlocks();
    zeb::FailAllocationsAfter(0);
    RK_FRAMETESTROOT* object = FRAMETESTROOTFactory();
    zeb::ClearAllocationFailure();
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_constructed, constructed);
    EXPECT_EQ(zeb::LiveBlocks(), live);
}

// The exported function hands out the address of a persistent cell, not a copy, so a value written
// through it would be seen by later callers. The test only reads it, which keeps the zero intact.
TEST(RootType, PropertyInfoIsOneCellPerTypeZeroAtLoad) {
    int* cell = FRAMETESTROOTPropertyInfo();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(FRAMETESTROOTPropertyInfo(), cell) << "the same pointer on every call";
    EXPECT_EQ(*cell, 0);
    EXPECT_NE(FRAMETESTOTHERPropertyInfo(), cell) << "each type has its own cell";
    EXPECT_EQ(*FRAMETESTOTHERPropertyInfo(), 0);
    static_assert(sizeof(*cell) == 4);
}

// The address checks fix the memory layout: the second item starts 4 bytes after the first,
// directly behind it without padding. Changing a type or the order of the definitions in the macro
// could break this.
TEST(RootType, DataExports) {
    EXPECT_EQ(_CompatibilityFRAMETESTROOT, 5);
    EXPECT_EQ(_CompatibilityFRAMETESTOTHER, 5);
    EXPECT_EQ(_JacDataFRAMETESTROOT[0], 22);
    EXPECT_EQ(_JacDataFRAMETESTOTHER[0], 22);
    static_assert(sizeof(_CompatibilityFRAMETESTROOT) == 4);
    // _JacData lies directly after _Compatibility of the same type.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&_JacDataFRAMETESTROOT[0]),
              reinterpret_cast<std::uintptr_t>(&_CompatibilityFRAMETESTROOT) + 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&_JacDataFRAMETESTOTHER[0]),
              reinterpret_cast<std::uintptr_t>(&_CompatibilityFRAMETESTOTHER) + 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&_CompatibilityFRAMETESTROOT) % 4, 0u);
}

} // namespace
