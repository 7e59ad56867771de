// The message printer and the blank-padded field routines.
#include "frame/printer.h"

#include "frame/initialisation.h"
#include "zebexp/allocator.h"
#include "zebexp/object.h"

#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
using namespace tolvane::frame;

// Printer state, process-global and zero at load; no locks (one host operation at a time).
char g_line[kLineLength + 1];
int g_lineLength = 0;
int g_pending = 0;
int g_fortranMode = 0;
// Where one conversion is formatted: host allocator, grown when needed, never shrunk or released.
char* g_scratch = nullptr;
std::size_t g_scratchSize = 0;
// Where a 16-bit string is converted to UTF-8 before it is formatted; same life as the scratch.
char* g_utf8 = nullptr;
std::size_t g_utf8Size = 0;
char g_trim[kTrimLength + 1];
// The result of the last sink operation of the current call.
int g_lastSink = 0;

// The argument list, wrapped so that it can be passed on by reference on every ABI.
struct Arguments {
    va_list list;
};

// Every argument is one pointer-sized word: a pointer to a value, a string, a %p value, or (in
// Fortran mode) a hidden length.
const void* NextWord(Arguments& arguments) {
    return va_arg(arguments.list, const void*);
}

// Null and the first page (never mapped on Linux) are refused: see printer.h.
bool Readable(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer) >= 4096;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Letters and digits are never break positions; nor, by choice, are bytes outside 7-bit ASCII.
bool IsWordCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// A buffer of the host allocator that only grows. When the allocator fails, the old buffer stays.
bool Grow(char*& buffer, std::size_t& size, std::size_t needed) {
    if (size >= needed) return true;
    auto* grown = static_cast<char*>(zeb::AllocateBlock(needed, 1));
    if (!grown) return false;
    if (buffer) MyFree(buffer); // the old contents are not kept
    buffer = grown;
    size = needed;
    return true;
}

void GrowScratch(std::size_t needed) {
    Grow(g_scratch, g_scratchSize, needed);
}

// Writing the line: to the handler, or to standard output with a line end.
void WriteLine() {
    g_line[g_lineLength] = '\0';
    if (ZEBMessageHandler* handler = CurrentMessageHandler()) {
        g_lastSink = handler->WriteLine(g_line);
    } else {
        std::fputs(g_line, stdout);
        std::fputc('\n', stdout);
        g_lastSink = std::fflush(stdout);
    }
    g_lineLength = 0;
    g_pending = 0;
}

// For a line cut at 256 for want of a break position: the start of a UTF-8 sequence that would not
// fit in the 256 characters, or 256.
int CutWithoutSplittingCharacter() {
    int i = kLineLength - 1;
    for (int back = 0; i > 0 && back < 3 && (static_cast<unsigned char>(g_line[i]) & 0xC0) == 0x80;
         ++back)
        --i;
    const auto lead = static_cast<unsigned char>(g_line[i]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead >= 0xC0 && i > 0 && i + length > kLineLength) return i;
    return kLineLength;
}

// Wrapping a full line of 256 characters.
void Wrap() {
    int lastBlank = 0;
    int lastBreak = 0;
    bool quoted = false;
    for (int i = 0; i < kLineLength; ++i) {
        const auto c = static_cast<unsigned char>(g_line[i]);
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // Characters inside quotes are skipped; a candidate at the first position counts as none.
        if (quoted || i == 0 || IsWordCharacter(c)) continue;
        lastBreak = i;
        if (c == ' ') lastBlank = i;
    }
    const int at = lastBlank ? lastBlank : lastBreak ? lastBreak : CutWithoutSplittingCharacter();
    char rest[kLineLength];
    const int restLength = kLineLength - at;
    std::memcpy(rest, g_line + at, static_cast<std::size_t>(restLength));
    g_lineLength = at;
    WriteLine();
    // The break character and what follows start the next line and stay pending.
    std::memcpy(g_line, rest, static_cast<std::size_t>(restLength));
    g_lineLength = restLength;
    g_pending = 1;
}

// Putting a character into the line.
void Put(char c) {
    if (c == '\n') {
        WriteLine();
        return;
    }
    if (g_lineLength >= kLineLength) Wrap();
    g_line[g_lineLength++] = c;
    g_pending = 1;
}

void PutText(const char* text) {
    while (*text) Put(*text++);
}

// A parsed directive: pieces of the format, copied verbatim into the conversion specification.
enum class Modifier { None, Short, Long, LongDouble, Int64 };

struct Directive {
    const char* flags = nullptr;
    std::size_t flagsLength = 0;
    const char* widthDigits = nullptr;
    std::size_t widthLength = 0;
    int width = 40;
    const char* precision = nullptr; // "." and its digits
    std::size_t precisionLength = 0;
    Modifier modifier = Modifier::None;
    char type = '\0';
    const char* end = nullptr; // first character after the directive
};

// Parses the directive that starts at the percent sign `start`; answers an error text or null.
const char* Parse(const char* start, Directive& d) {
    const char* q = start + 1;
    d.flags = q;
    while (*q && std::strchr("-+0 #", *q)) ++q;
    d.flagsLength = static_cast<std::size_t>(q - d.flags);
    if (*q == '*') return kWidthDigits;
    d.widthDigits = q;
    int width = 0;
    for (; IsDigit(*q); ++q)
        if (width <= kMaxWidth) width = width * 10 + (*q - '0'); // saturates above 512
    d.widthLength = static_cast<std::size_t>(q - d.widthDigits);
    d.width = d.widthLength ? width : 40;
    if (d.width > kMaxWidth) return kWidthExceeds;
    d.precision = q;
    int precision = 0;
    if (*q == '.') {
        ++q;
        if (!IsDigit(*q)) return kPrecisionDigits;
        for (; IsDigit(*q); ++q)
            if (precision <= kMaxWidth) precision = precision * 10 + (*q - '0');
    }
    d.precisionLength = static_cast<std::size_t>(q - d.precision);
    if (*q == 'h') {
        d.modifier = Modifier::Short;
        ++q;
    } else if (*q == 'l') {
        d.modifier = Modifier::Long;
        ++q;
    } else if (*q == 'L') {
        d.modifier = Modifier::LongDouble;
        ++q;
    } else if (q[0] == 'I' && q[1] == '6' && q[2] == '4') {
        d.modifier = Modifier::Int64;
        q += 3;
    }
    d.type = *q;
    if (d.type == '\0' || !std::strchr("cdiouxXfeEgGps&", d.type)) return kUnrecognizedType;
    d.end = q + 1;
    if (d.end - start > kMaxDirectiveLength) return kCheckFormat;
    // A number with more digits than a line holds would not fit; snprintf would first make room
    // for every one of them.
    if (precision > kMaxWidth && !std::strchr("cs&", d.type)) return kCheckFormat;
    return nullptr;
}

// The snprintf specification: "%", flags, width, precision (unless dropped), the given length
// modifier and type. At most 63 + 1 characters (the directive's own modifier is at least as long).
struct Specification {
    char text[kMaxDirectiveLength + 8];
};

Specification Specify(const Directive& d, bool keepPrecision, const char* lengthModifier,
                      char type) {
    Specification s{};
    std::size_t n = 0;
    s.text[n++] = '%';
    std::memcpy(s.text + n, d.flags, d.flagsLength);
    n += d.flagsLength;
    std::memcpy(s.text + n, d.widthDigits, d.widthLength);
    n += d.widthLength;
    if (keepPrecision) {
        std::memcpy(s.text + n, d.precision, d.precisionLength);
        n += d.precisionLength;
    }
    for (const char* m = lengthModifier; *m; ++m) s.text[n++] = *m;
    s.text[n++] = type;
    s.text[n] = '\0';
    return s;
}

// Formats into the scratch buffer, bounded by its size, and puts the text into the line. A
// negative count, text that would not fit, or no text (unless `emptyAllowed`) is a failure.
template <class... Values>
const char* Emit(const Specification& spec, bool emptyAllowed, Values... values) {
    const int n = std::snprintf(g_scratch, g_scratchSize, spec.text, values...);
    if (n < 0 || static_cast<std::size_t>(n) >= g_scratchSize) return kCheckFormat;
    if (n == 0 && !emptyAllowed) return kCheckFormat;
    for (int i = 0; i < n; ++i) Put(g_scratch[i]);
    return nullptr;
}

template <class T> T Read(const void* pointer) {
    T value;
    std::memcpy(&value, pointer, sizeof value); // no alignment assumption
    return value;
}

char16_t ReadUnit(const char16_t* text, std::size_t index) {
    return Read<char16_t>(reinterpret_cast<const char*>(text) + index * sizeof(char16_t));
}

// UTF-16 to UTF-8: the byte count of the units before the first zero unit (at most `maxUnits`);
// the bytes are written to `out` when it is not null. A lone surrogate becomes '?'.
std::size_t Utf8FromUtf16(const char16_t* text, std::size_t maxUnits, char* out) {
    std::size_t n = 0;
    auto emit = [&](unsigned byte) {
        if (out) out[n] = static_cast<char>(byte);
        ++n;
    };
    for (std::size_t i = 0; i < maxUnits; ++i) {
        const char16_t unit = ReadUnit(text, i);
        if (unit == 0) break;
        std::uint32_t code = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < maxUnits) {
            const char16_t low = ReadUnit(text, i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000u + ((static_cast<std::uint32_t>(unit) - 0xD800u) << 10) +
                       (static_cast<std::uint32_t>(low) - 0xDC00u);
                ++i;
            } else {
                code = '?';
            }
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            code = '?';
        }
        if (code < 0x80) {
            emit(code);
        } else if (code < 0x800) {
            emit(0xC0 | (code >> 6));
            emit(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            emit(0xE0 | (code >> 12));
            emit(0x80 | ((code >> 6) & 0x3F));
            emit(0x80 | (code & 0x3F));
        } else {
            emit(0xF0 | (code >> 18));
            emit(0x80 | ((code >> 12) & 0x3F));
            emit(0x80 | ((code >> 6) & 0x3F));
            emit(0x80 | (code & 0x3F));
        }
    }
    return n;
}

std::size_t Units(const char16_t* text) {
    std::size_t n = 0;
    while (ReadUnit(text, n) != 0) ++n;
    return n;
}

// Converts a 16-bit text to UTF-8 in g_utf8; null when the buffer cannot be grown.
const char* ToUtf8(const char16_t* text, std::size_t maxUnits, std::size_t* bytes) {
    const std::size_t n = Utf8FromUtf16(text, maxUnits, nullptr);
    if (!Grow(g_utf8, g_utf8Size, n + 1)) return nullptr;
    Utf8FromUtf16(text, maxUnits, g_utf8);
    g_utf8[n] = '\0';
    *bytes = n;
    return g_utf8;
}

bool Wide(const Directive& d) {
    return !g_fortranMode && (d.modifier == Modifier::Long || d.modifier == Modifier::LongDouble);
}

const char* ConvertSigned(const Directive& d, const void* pointer) {
    if (!Readable(pointer)) return kCheckFormat;
    switch (d.modifier) {
    case Modifier::Short:
        return Emit(Specify(d, true, "h", d.type), false,
                    static_cast<int>(Read<std::int16_t>(pointer)));
    case Modifier::Int64:
        return Emit(Specify(d, true, "ll", d.type), false,
                    static_cast<long long>(Read<std::int64_t>(pointer)));
    default:
        return Emit(Specify(d, true, "", d.type), false,
                    static_cast<int>(Read<std::int32_t>(pointer)));
    }
}

const char* ConvertUnsigned(const Directive& d, const void* pointer) {
    if (!Readable(pointer)) return kCheckFormat;
    switch (d.modifier) {
    case Modifier::Short:
        return Emit(Specify(d, true, "h", d.type), false,
                    static_cast<unsigned>(Read<std::uint16_t>(pointer)));
    case Modifier::Int64:
        return Emit(Specify(d, true, "ll", d.type), false,
                    static_cast<unsigned long long>(Read<std::uint64_t>(pointer)));
    default:
        return Emit(Specify(d, true, "", d.type), false,
                    static_cast<unsigned>(Read<std::uint32_t>(pointer)));
    }
}

const char* ConvertCharacter(const Directive& d, Arguments& arguments, int& budget) {
    const void* pointer = NextWord(arguments);
    // In Fortran mode the character's hidden length word is skipped, while any budget is left.
    if (g_fortranMode && budget > 0) {
        --budget;
        NextWord(arguments);
    }
    if (!Readable(pointer)) return kCheckFormat;
    if (Wide(d)) {
        const auto unit = Read<char16_t>(pointer);
        if (unit == 0) return nullptr; // a zero character puts nothing
        const char16_t one[2] = {unit, 0};
        std::size_t bytes = 0;
        const char* text = ToUtf8(one, 1, &bytes);
        if (!text) return kCheckFormat;
        return Emit(Specify(d, false, "", 's'), false, text);
    }
    const char c = Read<char>(pointer);
    if (c == '\0') return nullptr; // a zero character puts nothing
    return Emit(Specify(d, false, "", 'c'), false, static_cast<int>(static_cast<unsigned char>(c)));
}

const char* ConvertString(const Directive& d, Arguments& arguments, int& budget) {
    const void* word = NextWord(arguments);
    if (g_fortranMode) {
        // The hidden length follows the string, one more unit of budget; without budget the
        // field's length is unknown and the string is not read.
        if (budget == 0) return kCheckFormat;
        --budget;
        const auto length = reinterpret_cast<std::intptr_t>(NextWord(arguments));
        if (length < 0 || length > INT_MAX) return kCheckFormat;
        if (length == 0) return nullptr; // an empty field: nothing to put
        if (!Readable(word)) return kCheckFormat;
        const char* text = TrimField(static_cast<const char*>(word), static_cast<int>(length));
        GrowScratch(std::strlen(text) + 1);
        return Emit(Specify(d, true, "", 's'), text[0] == '\0', text);
    }
    if (!Readable(word)) return kCheckFormat;
    if (Wide(d)) {
        const auto* wide = static_cast<const char16_t*>(word);
        const std::size_t units = Units(wide);
        std::size_t bytes = 0;
        const char* text = ToUtf8(wide, units, &bytes);
        if (!text) return kCheckFormat;
        // Twice the length + 1, or the UTF-8 length + 1 when that is more.
        GrowScratch(bytes > 2 * units ? bytes + 1 : 2 * units + 1);
        return Emit(Specify(d, true, "", 's'), units == 0, text);
    }
    const auto* text = static_cast<const char*>(word);
    GrowScratch(std::strlen(text) + 1);
    return Emit(Specify(d, true, "", 's'), text[0] == '\0', text);
}

// Takes the directive's argument(s) and converts; answers an error text or null.
const char* Convert(const Directive& d, Arguments& arguments, int& budget) {
    switch (d.type) {
    case 'd':
    case 'i':
        return ConvertSigned(d, NextWord(arguments));
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        return ConvertUnsigned(d, NextWord(arguments));
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': {
        const void* pointer = NextWord(arguments);
        if (!Readable(pointer)) return kCheckFormat;
        return Emit(Specify(d, true, "", d.type), false, Read<double>(pointer));
    }
    case 'c':
        return ConvertCharacter(d, arguments, budget);
    case 's':
        return ConvertString(d, arguments, budget);
    case 'p':
        return Emit(Specify(d, true, "", 'p'), false, NextWord(arguments));
    default:
        return kUnrecognizedType; // not reached: Parse admits only the types above
    }
}

// Nothing in the conversion throws; a C++ exception, should one ever arise, is reported as
// "Exception in TxPrint()". A bad pointer cannot be caught on Linux: pointers are checked first.
const char* ConvertGuarded(const Directive& d, Arguments& arguments, int& budget) {
    try {
        return Convert(d, arguments, budget);
    } catch (...) {
        std::printf("TxPrint() Exception caught at line %d\n", 646);
        std::fflush(stdout);
        return kExceptionInTxPrint;
    }
}

int Print(int severity, const char* format, Arguments& arguments) {
    g_lastSink = 0;
    // Without a message handler an error goes to standard output, marked as one.
    if (!CurrentMessageHandler() && severity < 0) std::fputs("Error: ", stdout);
    int budget = g_fortranMode ? kFortranBudget : kConversionBudget;
    bool directives = true;
    g_pending = 1;
    const char* p = format;
    if (!p) {
        PutText(kCheckFormat);
        p = "";
    }
    while (*p) {
        if (p[0] == '\\' && p[1] == 'n') {
            WriteLine();
            p += 2;
            continue;
        }
        if (p[0] != '%' || !directives) {
            Put(*p++);
            continue;
        }
        if (p[1] == '%') {
            Put('%');
            p += 2;
            continue;
        }
        Directive d;
        const char* error = Parse(p, d);
        if (!error) {
            GrowScratch(static_cast<std::size_t>(d.width) + 20);
            if (d.type == '&') {
                g_pending = 0;
                p = d.end;
                continue;
            }
            if (budget == 0) {
                std::printf("TxPrint() Bad format at line %d\n", 657);
                std::fflush(stdout);
                error = kTooManySpecifiers;
            } else {
                --budget;
                error = ConvertGuarded(d, arguments, budget);
            }
        }
        if (error) {
            // The error text, then the rest of the format literally from this '%'.
            PutText(error);
            directives = false;
            continue;
        }
        p = d.end;
    }
    // A line still open ends with the message.
    if (g_pending) WriteLine();
    if (ZEBMessageHandler* handler = CurrentMessageHandler())
        g_lastSink = handler->EndMessage(severity);
    g_fortranMode = 0;
    return g_lastSink;
}
} // namespace

int TxPrint(int severity, const char* format, ...) {
    Arguments arguments;
    va_start(arguments.list, format);
    const int result = Print(severity, format, arguments);
    va_end(arguments.list);
    return result;
}

void TXPRINT_F(const int* severity, const char* format, int formatLength, const void* p1,
               const void* p2, const void* p3, const void* p4, const void* p5) {
    // The trim buffer is reused by the conversions of s arguments: copy the format first.
    char copy[kTrimLength + 1];
    const char* trimmed = TrimField(format, formatLength);
    std::memcpy(copy, trimmed, std::strlen(trimmed) + 1);
    g_fortranMode = 1;
    TxPrint(severity ? *severity : 0, copy, p1, p2, p3, p4, p5);
    g_fortranMode = 0;
}

void TXPRINTLINES_F(const int* severity, const int* count, const char* lines, int lineLength) {
    if (!count || *count < 0 || lineLength < 0) return;
    const int level = severity ? *severity : 0;
    ZEBMessageHandler* handler = CurrentMessageHandler();
    for (int k = 0; k < *count; ++k) {
        const char* text = TrimFieldAt(lines, k, lineLength);
        if (handler) {
            handler->WriteLine(text);
        } else {
            if (level < 0) std::fputs("Error: ", stdout);
            std::fputs(text, stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
    }
    if (handler) handler->EndMessage(level);
}

char* PadField(char* field, int length) {
    if (!field || length <= 0) return field;
    auto* terminator =
        static_cast<char*>(std::memchr(field, '\0', static_cast<std::size_t>(length)));
    if (terminator)
        std::memset(terminator, ' ', static_cast<std::size_t>(field + length - terminator));
    return field;
}

void PadFields(char* fields, int length, int count) {
    if (!fields || length < 0 || count < 0) return;
    for (int k = count - 1; k >= 0; --k)
        PadField(fields + static_cast<std::ptrdiff_t>(k) * length, length);
}

const char* TrimField(const char* field, int length) {
    if (!field || length <= 0) {
        g_trim[0] = '\0';
        return g_trim;
    }
    std::size_t n = ::strnlen(field, static_cast<std::size_t>(length));
    while (n > 0 && field[n - 1] == ' ') --n;
    if (n > static_cast<std::size_t>(kTrimLength)) {
        n = kTrimLength;
        while (n > 0 && field[n - 1] == ' ') --n;
    }
    std::memmove(g_trim, field, n); // the field may be the trim buffer itself
    g_trim[n] = '\0';
    return g_trim;
}

const char* TrimFieldAt(const char* fields, int index, int length) {
    if (!fields || index < 0 || length < 0) return TrimField(nullptr, 0);
    return TrimField(fields + static_cast<std::ptrdiff_t>(index) * length, length);
}
