#pragma once
// The message printer and the blank-padded field routines. All hidden.
//
// TxPrint formats in the manner of printf, but every value to convert is passed BY POINTER:
//   e E f g G        pointer to a 64-bit real (double); modifiers l, L, h, I64 are ignored
//   d i o u x X      pointer to a 32-bit integer; with h to a 16-bit one, with I64 to a 64-bit one
//                    (l and L keep 32 bits: the format's long is the host's 32-bit integer)
//   c                pointer to one character; with l or L to one 16-bit character (char16_t)
//   s                the string itself; with l or L a 16-bit string (const char16_t*)
//   p                the argument itself is printed
//   &                converts nothing and takes no argument: the line left unfinished at the end
//                    of this call is not written, and the next call continues it
// "%%" puts one percent sign; the two characters backslash and n, and a line feed, end a line.
// Lines are at most 256 characters: longer text is wrapped at the last blank (else the last
// other punctuation character) outside double quotes. Each line goes to the message handler of
// the last accepted PNInitialize (WriteLine, then EndMessage(severity) at the end of the call),
// or without one to standard output ("Error: " first when the severity is negative).
//
// Choices for what the host leaves open, and the handling of bad input:
// - 16-bit characters and strings are UTF-16 data converted to UTF-8 for output (a lone
//   surrogate becomes '?'); widths and precisions then count UTF-8 bytes. In Fortran mode (a call
//   through TXPRINT_F) l and L on s and c are ignored: Fortran character data are 8-bit.
// - Characters outside 7-bit ASCII count as letters for the wrap rule (never break positions);
//   a line cut at 256 for want of a break position is cut before a UTF-8 sequence that would not
//   fit, so that no character is split across two lines.
// - A directive longer than 63 characters (many flags or precision digits) reports
//   kCheckFormat and takes no argument.
// - A null pointer argument (and any pointer into the first page, below 4096, such as an integer
//   passed by value by mistake) where a value or a string is read reports kCheckFormat: on Linux
//   a bad pointer cannot be caught when it is read, so pointers are checked before use. %p prints
//   any value, null included. A null format reports kCheckFormat.
// - In Fortran mode, an s conversion whose hidden length cannot be taken (the five argument
//   words are used up) or is negative reports kCheckFormat: the field's length is unknown.
// - A c conversion of a zero character puts nothing, whatever the width.
// - When the scratch buffer cannot be grown (the host allocator fails), the old one is kept, and
//   a conversion that does not fit it reports kCheckFormat.
// - The result: that of the last sink operation of the call (WriteLine's or EndMessage's answer,
//   or 0 / EOF from flushing standard output); 0 when the call wrote nothing.
#include <cstdint>

extern "C" {
int TxPrint(int severity, const char* format, ...);

// The printer for callers with Fortran conventions: severity by reference, the format as a
// blank-padded field with its length by value, then five argument words. Each word is a pointer
// (an argument by reference), or, after each s and c argument, that argument's hidden length by
// value, passed as a pointer-sized word: reinterpret_cast<const void*>(std::intptr_t{length}).
// A null severity pointer counts as severity 0.
void TXPRINT_F(const int* severity, const char* format, int formatLength, const void* p1,
               const void* p2, const void* p3, const void* p4, const void* p5);
// Writes *count lines given as consecutive blank-padded fields of lineLength characters (each
// trimmed with TrimFieldAt). A null severity counts as 0 (no "Error: " prefix; EndMessage(0) with
// a handler). A null count, a negative count or a negative line length writes nothing.
void TXPRINTLINES_F(const int* severity, const int* count, const char* lines, int lineLength);

// Blank-padded character fields of a given length.
// PadField: the terminator and everything after it, up to `length`, become blanks; a field
// without a terminator within its length is left alone. Returns the field. A null field or a
// negative length changes nothing.
char* PadField(char* field, int length);
// PadField on each of `count` consecutive fields, the last first. Negative count or length: no-op.
void PadFields(char* fields, int length, int count);
// The field's text (up to its first terminator within `length`), without trailing blanks, in the
// printer's trim buffer (at most 1023 characters: a longer text is cut to its first 1023). The
// result lives until the next TrimField/TrimFieldAt. A null field or a negative length gives "".
const char* TrimField(const char* field, int length);
// TrimField of fields + index * length. A negative index gives "".
const char* TrimFieldAt(const char* fields, int index, int length);
}

namespace tolvane::frame {
// The error texts that the printer puts into the line.
inline constexpr const char kWidthExceeds[] = "BAD FORMATTING (width exceeds 512 characters)>>>";
inline constexpr const char kWidthDigits[] = "BAD FORMATTING (width digits expected)>>>";
inline constexpr const char kPrecisionDigits[] = "BAD FORMATTING (precision digits expected)>>>";
inline constexpr const char kUnrecognizedType[] = "BAD FORMATTING (unrecognized type specifier)>>>";
inline constexpr const char kCheckFormat[] = "BAD FORMATTING (check format string)>>>";
inline constexpr const char kTooManySpecifiers[] = "BAD FORMATTING (too many format specifiers)>>>";
inline constexpr const char kExceptionInTxPrint[] = "Exception in TxPrint()";

inline constexpr int kLineLength = 256;        // characters per line
inline constexpr int kConversionBudget = 9999; // conversions per call
inline constexpr int kFortranBudget = 5;       // argument words per TXPRINT_F call
inline constexpr int kMaxDirectiveLength = 63; // characters of one conversion specification
inline constexpr int kMaxWidth = 512;
inline constexpr int kTrimLength = 1023;
} // namespace tolvane::frame
