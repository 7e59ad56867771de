// The memory a large flowsheet takes: the benchmarks' chain of 1,000 material streams, built and
// solved in a process of its own, stays within a ceiling on its peak resident size. Before the
// host's objects were made small such a chain peaked at about 620 MiB; it now peaks at about
// 126 MiB (the library and the routine libraries loaded included). The ceiling, 160 MiB, allows
// some 25 % above that for the allocator's rounding and the machine's own libraries, and fails a
// change that brings back even a tenth of the memory the objects took.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr long kCeilingKiB = 160 * 1024;

TEST(ChainResident, AThousandStreamsWithinTheCeiling) {
#ifndef TOLVANE_CHAIN_RESIDENT
    GTEST_SKIP() << "the sanitized build's allocator stands in for the host's";
#else
    char program[] = TOLVANE_CHAIN_RESIDENT;
    char streams[] = "1000";
    char* argv[] = {program, streams, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the chain was not built and solved";
    // Linux reports the peak in KiB.
    EXPECT_LE(usage.ru_maxrss, kCeilingKiB) << "peak resident size " << usage.ru_maxrss << " KiB";
#endif
}

} // namespace
