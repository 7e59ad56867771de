// The message printer, C form: any format with up to eight argument words. Every word points into
// one buffer of input bytes ended by zero bytes, so that whatever conversion reads it finds a
// value of eight bytes and a terminated 8-bit or 16-bit string.
#include "frame/printer.h"
#include "printer_words.h"

#include <algorithm>
#include <array>
#include <string>

namespace {
constexpr std::size_t kWords = 8;
constexpr std::size_t kTail = 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int severity = in.ConsumeIntegral<int>();
    std::array<std::size_t, kWords> offsets;
    for (auto& o : offsets) o = in.ConsumeIntegral<std::uint8_t>();
    const std::string format = in.ConsumeRandomLengthString(4096);
    // A directive takes at most one word: with no more percent signs than words, the printer
    // never reads past the words passed.
    if (static_cast<std::size_t>(std::count(format.begin(), format.end(), '%')) > kWords) return 0;
    const fuzz::Values values(in, kTail, '\0');
    std::array<const void*, kWords> w;
    for (std::size_t k = 0; k < kWords; ++k) w[k] = values.Word(offsets[k]);
    TxPrint(severity, format.c_str(), w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
    return 0;
}
