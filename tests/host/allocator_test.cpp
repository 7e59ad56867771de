#include "support/alloc_guard.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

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

// Blocks of every size the allocator sorts into classes, at the edges of the classes and beyond
// the largest: each is aligned as malloc's, holds its bytes apart from every other block, and
// comes back for the next request of its size once freed.
TEST(HostAllocator, BlocksOfEverySizeAreDistinctAlignedAndReused) {
    support::AllocGuard guard;
    const std::vector<unsigned> sizes = {0,
                                         1,
                                         8,
                                         16,
                                         17,
                                         1000,
                                         1008,
                                         1009,
                                         4096,
                                         16368,
                                         16369,
                                         20000,
                                         65536,
                                         239088,
                                         1u << 19,
                                         (1u << 20) - 16,
                                         (1u << 20) - 15,
                                         3u << 20};
    std::vector<unsigned char*> blocks;
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto* p = static_cast<unsigned char*>(MyAllocate(sizes[i]));
        ASSERT_NE(p, nullptr) << sizes[i];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << sizes[i];
        std::memset(p, static_cast<int>(i + 1), sizes[i]);
        blocks.push_back(p);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        for (unsigned k = 0; k < sizes[i]; k += 97) {
            ASSERT_EQ(blocks[i][k], i + 1) << sizes[i] << " at " << k;
        }
    }
    // The arena hands a freed block to the next request of its class; malloc, which takes the
    // largest blocks and all of them under the sanitiser, may not.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kArena = false;
#else
    constexpr bool kArena = true;
#endif
    for (size_t i = 0; i < sizes.size(); ++i) {
        MyFree(blocks[i]);
        void* again = MyAllocate(sizes[i]);
        if (kArena && sizes[i] <= (1u << 20) - 16) {
            EXPECT_EQ(again, blocks[i]) << sizes[i];
        }
        MyFree(again);
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

// A freed block serves requests of smaller classes once theirs have none: what a build frees is
// used again before new memory is taken. Freed blocks of other tests may serve first, so requests
// go on until one lies in the freed block, within a bound far beyond what this program frees.
TEST(HostAllocator, AFreedBlockServesSmallerRequests) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitised build takes every block from malloc";
#endif
    support::AllocGuard guard;
    constexpr unsigned kLarge = (1u << 20) - 16;
    void* large = MyAllocate(kLarge);
    ASSERT_NE(large, nullptr);
    const auto from = reinterpret_cast<std::uintptr_t>(large);
    MyFree(large);
    const auto within = [&](const void* p) {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        return at >= from && at + 1000 <= from + kLarge;
    };
    std::vector<unsigned char*> small;
    while (small.empty() || (!within(small.back()) && small.size() < 100000)) {
        auto* p = static_cast<unsigned char*>(MyAllocate(1000));
        ASSERT_NE(p, nullptr);
        std::memset(p, static_cast<int>(small.size() % 251), 1000);
        small.push_back(p);
    }
    EXPECT_TRUE(within(small.back()));
    // Blocks carved from it hold their bytes apart from every other block.
    for (size_t i = 0; i < small.size(); ++i) {
        for (unsigned k = 0; k < 1000; k += 97) {
            ASSERT_EQ(small[i][k], i % 251) << i;
        }
    }
    for (unsigned char* p : small) MyFree(p);
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(HostAllocator, ThreadsAllocateAndFreeTogether) {
    support::AllocGuard guard;
    std::vector<std::thread> threads;
    std::vector<int> damaged(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &damaged] {
            std::vector<std::pair<long*, long>> mine;
            const auto drop = [&](size_t k) {
                damaged[t] += *mine[k].first != mine[k].second;
                MyFree(mine[k].first);
            };
            for (int i = 0; i < 2000; ++i) {
                auto* p = static_cast<long*>(MyAllocate(8 * (1 + i % 50)));
                if (!p) continue;
                *p = t * 100000L + i;
                mine.emplace_back(p, *p);
                if (i % 3 == 0) {
                    drop(0);
                    mine.erase(mine.begin());
                }
            }
            for (size_t k = 0; k < mine.size(); ++k) drop(k);
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(damaged, std::vector<int>(4, 0));
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(HostVariables, InitialisationTakesTheHostDefaultsOnce) {
    RK_REALVARIABLE x;
    EXPECT_EQ(x.SystemInitialisations(), 1);
    EXPECT_EQ(x.UnitRow(), -1);
    EXPECT_EQ(x.CurrSpec(), RK_FREE);
    RK_REALVARIABLE y(false);
    EXPECT_EQ(y.SystemInitialisations(), 0);
}
