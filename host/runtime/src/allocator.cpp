#include "zebexp/allocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>

// The host's blocks come from chunks of their own, apart from the general heap: the objects of a
// flowsheet and the blocks their equations ask for lie together, in the order they were made,
// and the chunks ask the kernel for huge pages, so that evaluating a flowsheet too large for the
// caches does not also wait on address translation at every object. Freed blocks are kept by
// size class for the next request of their class; a request whose class has none takes the
// smallest larger freed block there is and leaves the rest of it to the class it fills, so that
// what a build frees (sub-models made in one pass of assignments and settled away, say) serves
// later requests of any size before new memory is taken. Sanitised builds take every block from
// malloc, so that the sanitiser watches each one: g++ says so by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define ZEB_PLAIN_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEB_PLAIN_MALLOC 1
#endif
#endif

namespace {

// Objects may be made and freed on several threads; the counts stay exact.
long g_failAfter = -1;
std::atomic<long> g_calls = 0;
std::atomic<long> g_live = 0;
std::atomic<long> g_nullFrees = 0;

#if defined(ZEB_PLAIN_MALLOC)

void* Allocate(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void Release(void* pointer) {
    std::free(pointer);
}

#else

// Before each block: its size class. Sixteen bytes keep the block as aligned as malloc's.
constexpr std::size_t kHeader = 16;
// Classes in steps of 16 bytes up to 16 KiB, then eight to each doubling up to 1 MiB, so that
// blocks lie as densely as malloc's; larger blocks come from malloc.
constexpr int kSmall = 1024;
constexpr int kClasses = kSmall + 8 * 6;
constexpr std::int64_t kFromMalloc = -1;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kChunk = 2 * kHugePage;

// The class of a block of `n` bytes, its header included, or kClasses beyond the largest.
int ClassOf(std::size_t n) {
    if (n <= 16 * kSmall) return static_cast<int>((n + 15) / 16) - 1;
    const int e = std::bit_width(n - 1) - 1; // 2^e < n <= 2^(e+1), e >= 14
    const std::size_t step = std::size_t{1} << (e - 3);
    const int sub = static_cast<int>((n - (std::size_t{1} << e) + step - 1) / step); // 1 to 8
    return std::min(kSmall + 8 * (e - 14) + sub - 1, kClasses);
}

std::size_t SizeOf(int c) {
    if (c < kSmall) return 16 * static_cast<std::size_t>(c + 1);
    const int e = 14 + (c - kSmall) / 8;
    const auto sub = static_cast<std::size_t>((c - kSmall) % 8 + 1);
    return (std::size_t{1} << e) + sub * (std::size_t{1} << (e - 3));
}

// The largest class whose blocks fit in `n` bytes, or -1.
int FloorClassOf(std::size_t n) {
    if (n < 16) return -1;
    const int c = ClassOf(n);
    return c < kClasses && SizeOf(c) <= n ? c : c - 1;
}

struct Arena {
    std::mutex lock;
    char* next = nullptr;
    char* end = nullptr;
    void* free[kClasses] = {};
    // A bit per class that has freed blocks.
    std::uint64_t held[(kClasses + 63) / 64] = {};

    void* Pop(int c) {
        void* block = free[c];
        free[c] = *static_cast<void**>(block);
        if (!free[c]) held[c / 64] &= ~(std::uint64_t{1} << (c % 64));
        return block;
    }

    void Push(int c, void* block) {
        *static_cast<void**>(block) = free[c];
        free[c] = block;
        held[c / 64] |= std::uint64_t{1} << (c % 64);
    }

    // The smallest class above `c` with freed blocks, or -1.
    int Larger(int c) const {
        for (int w = (c + 1) / 64; w < (kClasses + 63) / 64; ++w) {
            std::uint64_t bits = held[w];
            if (w == (c + 1) / 64) bits &= ~std::uint64_t{0} << ((c + 1) % 64);
            if (bits) return 64 * w + std::countr_zero(bits);
        }
        return -1;
    }

    // A new chunk on a huge-page boundary; what is left of the old one stays unused.
    bool Grow(std::size_t need) {
        const std::size_t size = need > kChunk ? need : kChunk;
        void* p = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t aligned = (at + kHugePage - 1) & ~(kHugePage - 1);
        if (aligned > at) munmap(p, aligned - at);
        if (const std::size_t tail = kHugePage - (aligned - at); tail > 0)
            munmap(reinterpret_cast<void*>(aligned + size), tail);
        next = reinterpret_cast<char*>(aligned);
        end = next + size;
        madvise(next, size, MADV_HUGEPAGE);
        return true;
    }

    void* Take(int c) {
        std::lock_guard<std::mutex> hold(lock);
        if (free[c]) return Pop(c);
        const std::size_t size = SizeOf(c);
        if (const int larger = Larger(c); larger >= 0) {
            char* block = static_cast<char*>(Pop(larger));
            const std::size_t rest = SizeOf(larger) - size;
            if (const int r = FloorClassOf(rest); r >= 0) Push(r, block + size);
            return block;
        }
        if (static_cast<std::size_t>(end - next) < size && !Grow(size)) return nullptr;
        void* block = next;
        next += size;
        return block;
    }

    void Give(int c, void* block) {
        std::lock_guard<std::mutex> hold(lock);
        Push(c, block);
    }
};

// Never destroyed: objects may still be freed while static objects are destroyed at exit.
Arena& TheArena() {
    static Arena* arena = new Arena;
    return *arena;
}

void* Allocate(std::size_t size) {
    const int c = ClassOf((size == 0 ? 1 : size) + kHeader);
    void* block = c < kClasses ? TheArena().Take(c) : std::malloc(size + kHeader);
    if (!block) return nullptr;
    *static_cast<std::int64_t*>(block) = c < kClasses ? c : kFromMalloc;
    return static_cast<char*>(block) + kHeader;
}

void Release(void* pointer) {
    void* block = static_cast<char*>(pointer) - kHeader;
    const std::int64_t c = *static_cast<std::int64_t*>(block);
    if (c == kFromMalloc)
        std::free(block);
    else
        TheArena().Give(static_cast<int>(c), block);
}

#endif

} // namespace

extern "C" void* MyAllocate(unsigned int size) {
    ++g_calls;
    if (g_failAfter == 0) return nullptr;
    if (g_failAfter > 0) --g_failAfter;
    // A zero-byte request still yields a distinct block, as operator new requires.
    void* p = Allocate(size);
    if (p) ++g_live;
    return p;
}

extern "C" void MyFree(void* pointer) {
    if (!pointer) {
        ++g_nullFrees;
        return;
    }
    --g_live;
    Release(pointer);
}

namespace zeb {
void FailAllocationsAfter(long successes) {
    g_failAfter = successes < 0 ? -1 : successes;
}
void ClearAllocationFailure() {
    g_failAfter = -1;
}
long LiveBlocks() {
    return g_live;
}
long AllocationCalls() {
    return g_calls;
}
long NullFrees() {
    return g_nullFrees;
}
} // namespace zeb
