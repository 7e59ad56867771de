// The message printer's Fortran forms. TXPRINT_F: a blank-padded format field and five argument
// words, each a pointer into a buffer of input bytes with at least kRoom bytes behind it, or a
// hidden length of at most kRoom. Whatever the format, a word the printer takes for the other
// kind is refused (a length is no readable pointer, a pointer no length), and a length that
// belongs to its string never reaches past the buffer. TXPRINTLINES_F: lines of any count and
// length within the input.
#include "frame/printer.h"
#include "printer_words.h"

#include <array>
#include <cstdint>

namespace {
constexpr std::size_t kRoom = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int severity = in.ConsumeIntegral<int>();
    const bool noSeverity = in.ConsumeBool();
    std::array<std::uintptr_t, 5> words;
    std::array<bool, 5> isLength;
    for (std::size_t k = 0; k < words.size(); ++k) {
        isLength[k] = in.ConsumeBool();
        words[k] = in.ConsumeIntegralInRange<std::uintptr_t>(0, kRoom);
    }
    const int lineCount = in.ConsumeIntegralInRange<int>(-1, 8);
    const int lineLength = in.ConsumeIntegralInRange<int>(-1, 80);
    std::vector<char> format =
        in.ConsumeBytes<char>(in.ConsumeIntegralInRange<std::size_t>(0, 2048));
    const int formatLength = in.ConsumeIntegralInRange<int>(-1, static_cast<int>(format.size()));
    const std::size_t lineBytes =
        lineCount > 0 && lineLength > 0 ? static_cast<std::size_t>(lineCount * lineLength) : 0;
    std::vector<char> lines = in.ConsumeBytes<char>(lineBytes);
    lines.resize(lineBytes, ' ');
    const fuzz::Values values(in, kRoom, ' ');

    std::array<const void*, 5> w;
    for (std::size_t k = 0; k < w.size(); ++k)
        w[k] = isLength[k] ? reinterpret_cast<const void*>(words[k]) : values.Word(words[k]);
    TXPRINT_F(noSeverity ? nullptr : &severity, format.data(), formatLength, w[0], w[1], w[2], w[3],
              w[4]);
    TXPRINTLINES_F(noSeverity ? nullptr : &severity, &lineCount, lines.data(), lineLength);
    return 0;
}
