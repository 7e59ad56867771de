#pragma once
// Time per call of two evaluations compared: runs of each alternate, each run repeating its call
// for about 10 ms, so that a change in the machine's load falls on both; the answers are the
// medians of the runs and of the per-run ratios, which a busy machine moves least.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Keeps the compiler from dropping a result or keeping the output buffer in registers.
inline void Escape(void* p) {
    asm volatile("" : : "g"(p) : "memory");
}

struct Comparison {
    double first, second; // ns per call
    double ratio;         // first / second
};

template <class F> double NanosecondsPerCall(F& call, long calls) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) call();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

// Enough calls for about 10 ms.
template <class F> long Calls(F& call) {
    long calls = 1;
    while (NanosecondsPerCall(call, calls) * calls < 1e6) calls *= 2;
    return calls * 10;
}

inline double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

template <class F, class G> Comparison Compare(F&& first, G&& second, int runs = 9) {
    const long n1 = Calls(first), n2 = Calls(second);
    std::vector<double> t1, t2, ratio;
    for (int r = 0; r < runs; ++r) {
        t1.push_back(NanosecondsPerCall(first, n1));
        t2.push_back(NanosecondsPerCall(second, n2));
        ratio.push_back(t1.back() / t2.back());
    }
    return {Median(t1), Median(t2), Median(ratio)};
}

} // namespace bench
