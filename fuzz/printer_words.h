#pragma once
// What the printer's fuzz programs share: standard output silenced (without a message handler the
// printer writes there), and the buffer of input bytes that their argument words point into.
#include <cstdio>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

namespace fuzz {

// The rest of the input, followed by `tail` bytes of `fill`: every word has at least `tail` bytes
// behind it.
class Values {
public:
    Values(FuzzedDataProvider& in, std::size_t tail, char fill)
        : m_bytes(in.ConsumeRemainingBytes<char>()), m_room(m_bytes.size() + 1) {
        m_bytes.resize(m_bytes.size() + tail, fill);
    }
    // A word into the buffer at `offset`, wrapped to the input's length.
    const void* Word(std::size_t offset) const { return m_bytes.data() + offset % m_room; }

private:
    std::vector<char> m_bytes;
    std::size_t m_room;
};

} // namespace fuzz
