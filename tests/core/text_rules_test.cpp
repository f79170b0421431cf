/*
 * Checks the text helpers: reading the number a text begins with, half-even rounding, 16-bit
 * clamping, trimming spaces, writing plain decimals, and one-based search and cutting.
 */
#include "core/text_rules.h"

#include <gtest/gtest.h>
#include <limits>

#include "support/test_support.h"

namespace kq {
namespace {

// Leading blanks and tabs are skipped, a sign counts only right before the digits, and reading
// stops at the first character that cannot continue the number. When there is no number, the
// result is 0, as for "-", "- 3" and "abc".
TEST(NumericValue, ReadsTheNumberATextBeginsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 4", 4},  {"12", 12}, {"00", 0},        {"", 0},     {"abc", 0},  {"12abc", 12},
        {"-3", -3}, {"+7", 7},  {" -2.5x", -2.5}, {".5", 0.5}, {"\t 9", 9}, {"1.2.3", 1.2},
        {"-", 0},   {"- 3", 0}, {"0020", 20},     {"3 4", 3},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(NumericValue(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

// The exponent in 1e5 is not read, so it gives 1. Zeros after the point vanish when PlainDecimal
// writes the value back.
TEST(NumericValue, IsTheNearestDoubleAndWritesBackAsTyped) {
    const struct {
        const char* text;
        double value;
        const char* plain;
    } cases[] = {
        {"5.1200", 5.12, "5.12"},        {"0.3", 0.3, "0.3"},    {"5.", 5, "5"},
        {"123.456", 123.456, "123.456"}, {"-0.1", -0.1, "-0.1"}, {"1e5", 1, "1"},
    };
    for (const auto& c : cases) {
        const double value = NumericValue(QString::fromUtf8(c.text));
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(PlainDecimal(value), QString::fromUtf8(c.plain)) << c.text;
    }
    // Four hundred nines exceed the double range and give infinity.
    EXPECT_EQ(NumericValue(QString(400, u'9')), std::numeric_limits<double>::infinity());
    // A digit 401 places after the point is too small for a double and gives 0.
    EXPECT_EQ(NumericValue(QStringLiteral("0.") + QString(400, u'0') + u'1'), 0.0);
}

// Negative halves also go to the even neighbour (-2.5 to -2, -3.5 to -4), and ±1e300 stop at the
// int limits.
TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        int rounded;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {-3.5, -4},
                 {2.4999, 2},
                 {2.5001, 3},
                 {1e300, 2147483647},
                 {-1e300, -2147483647 - 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    }
}

TEST(SixteenBitNumbers, StopAtTheirLimitsInsteadOfWrapping) {
    EXPECT_EQ(ClampToInt16(40000), 32767);
    EXPECT_EQ(ClampToInt16(-40000), -32768);
    EXPECT_EQ(SaturatingAdd16(32760, 10), 32767);
    EXPECT_EQ(SaturatingAdd16(-32760, -10), -32768);
    EXPECT_EQ(SaturatingAdd16(5, -7), -2);
    // WholeNumber16 reads the text as a number and keeps it in range: 99999 becomes 32767 and 2.5
    // becomes 2.
    EXPECT_EQ(WholeNumber16(QStringLiteral("99999")), 32767);
    EXPECT_EQ(WholeNumber16(QStringLiteral("2.5")), 2);
}

TEST(TrimSpaces, RemovesOnlyTheSpaceCharacter) {
    EXPECT_EQ(TrimSpaces(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Tabs and no-break spaces stay, and a text of spaces alone becomes empty.
    EXPECT_EQ(TrimSpaces(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("\u00A0a ")), QStringLiteral("\u00A0a"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("   ")), QString());
}

TEST(PlainDecimal, HasNoLeadingZerosOrBlanks) {
    EXPECT_EQ(PlainDecimal(0LL), QStringLiteral("0"));
    EXPECT_EQ(PlainDecimal(-15LL), QStringLiteral("-15"));
    EXPECT_EQ(PlainDecimal(20.0), QStringLiteral("20"));
    EXPECT_EQ(PlainDecimal(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(PlainDecimal(-0.25), QStringLiteral("-0.25"));
}

TEST(InStr, ReportsOneBasedPositionsAndZeroForNone) {
    EXPECT_EQ(InStr(QStringLiteral("abcabc"), QStringLiteral("c")), 3);
    // The start is one-based too: starting at 4 skips the first c and finds the one at 6. The
    // search is case-sensitive, and a start past the end gives 0.
    EXPECT_EQ(InStr(QStringLiteral("abcabc"), QStringLiteral("c"), 4), 6);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("C")), 0);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("a"), 9), 0);
    // MidFrom starts at a one-based position, so 12 begins at the blank after the colon; past the
    // end it gives an empty string. RightChars of a shorter text returns it whole.
    EXPECT_EQ(MidFrom(QStringLiteral("Quiz Title: X"), 12), QStringLiteral(" X"));
    EXPECT_EQ(MidFrom(QStringLiteral("short"), 12), QString());
    EXPECT_EQ(RightChars(QStringLiteral("5"), 2), QStringLiteral("5"));
}

}  // namespace
}  // namespace kq
