// The text rules every part of the program shares: how a number is read from the front of a
// text, how it is rounded and written back, how blanks are trimmed, how a text is searched, and
// how 16-bit counters stop at their limits instead of wrapping around.
#pragma once

#include <QString>
#include <cstdint>

namespace kq {

// The number a text begins with: leading blanks (spaces and tabs) skipped, an optional sign,
// digits, an optional fraction. A text that begins with no number gives 0.
// " 4" -> 4, "12abc" -> 12, "-3.5" -> -3.5, "00" -> 0, "x1" -> 0.
double NumericValue(QStringView text);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values beyond the range of a 32-bit integer stop at its limits.
int RoundHalfEven(double value);

// The smallest and largest values of the program's 16-bit counters.
inline constexpr int kInt16Min = -32768;
inline constexpr int kInt16Max = 32767;

// A value kept within the 16-bit range: it stops at a limit instead of wrapping.
std::int16_t ClampToInt16(long long value);

// Adds two 16-bit values, stopping at the limits.
std::int16_t SaturatingAdd16(std::int16_t a, std::int16_t b);

// NumericValue rounded halves-to-even and kept within 16 bits: how a typed count is stored.
std::int16_t WholeNumber16(const QString& text);

// Removes the space character at both ends; tabs and the no-break space stay.
QString TrimSpaces(const QString& text);
QStringView TrimSpacesView(QStringView text);  // the same, without a copy

// Digits with no leading zeros or blanks, a minus sign only for negatives.
QString PlainDecimal(long long value);
// Appends PlainDecimal(value) to `text` without making a string of it first.
void AppendPlainDecimal(QString& text, long long value);

// A number in plain decimal, with a fraction only when it has one ("20", "1.5", "-0.25").
QString PlainDecimal(double value);

// 1-based position of the first occurrence of `needle` in `haystack`, searching from the
// 1-based position `start`; 0 when there is none. Exact and case-sensitive.
int InStr(const QString& haystack, const QString& needle, int start = 1);

// The characters of `text` from the 1-based position `start` on; empty when it lies beyond.
QString MidFrom(const QString& text, int start);

// The last `count` characters of `text`, or all of it when it is shorter.
QString RightChars(const QString& text, int count);

}  // namespace kq
