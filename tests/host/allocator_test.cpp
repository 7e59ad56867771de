#include "support/alloc_guard.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

TEST(HostAllocator, FailedAllocationConstructsNothing) {
    support::AllocGuard guard;
    zeb::FailAllocationsAfter(0);
    RK_REALVARIABLE* x = new RK_REALVARIABLE(true);
    zeb::ClearAllocationFailure();
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(HostAllocator, ObjectsComeFromTheHostAllocator) {
    support::AllocGuard guard;
    auto* x = new RK_REALVARIABLE(true);
    EXPECT_EQ(guard.Leaked(), 1);
    x->AddRef();
    EXPECT_EQ(x->Release(), 0u);
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(HostAllocator, RawBlocksAreOverflowChecked) {
    EXPECT_EQ(zeb::AllocateBlock(static_cast<std::size_t>(1) << 40, 1 << 30), nullptr);
    void* p = zeb::AllocateBlock(4, 8);
    ASSERT_NE(p, nullptr);
    MyFree(p);
    long before = zeb::NullFrees();
    MyFree(nullptr);
    EXPECT_EQ(zeb::NullFrees(), before + 1);
}

TEST(HostVariables, InitialisationTakesTheHostDefaultsOnce) {
    RK_REALVARIABLE x;
    EXPECT_EQ(x.SystemInitialisations(), 1);
    EXPECT_EQ(x.UnitRow(), -1);
    EXPECT_EQ(x.CurrSpec(), RK_FREE);
    RK_REALVARIABLE y(false);
    EXPECT_EQ(y.SystemInitialisations(), 0);
}
