#include "core/text_rules.h"

#include <array>

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kq {

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

double NumericValue(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The digits and the fraction, as plain ASCII for the exact conversion below.
    std::string number;
    bool anyDigit = false;
    while (i < n && IsDigit(text[i])) {
        number += static_cast<char>(text[i].unicode());
        anyDigit = true;
        ++i;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && IsDigit(text[i])) {
            number += static_cast<char>(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit) {
        return 0.0;
    }
    // Correctly rounded and independent of the locale: "5.12" is the double nearest 5.12, not
    // a sum of tenths and hundredths that drifts from it.
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too small when the first digit that is not 0 stands after the point; else too large.
        const bool tiny = number.find_first_of("123456789") > number.find('.');
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

int RoundHalfEven(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::nearbyint(value);  // default rounding mode: to nearest, ties even
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

std::int16_t ClampToInt16(long long value) {
    if (value > kInt16Max) {
        return kInt16Max;
    }
    if (value < kInt16Min) {
        return kInt16Min;
    }
    return static_cast<std::int16_t>(value);
}

std::int16_t SaturatingAdd16(std::int16_t a, std::int16_t b) {
    return ClampToInt16(static_cast<long long>(a) + static_cast<long long>(b));
}

std::int16_t WholeNumber16(const QString& text) {
    return ClampToInt16(RoundHalfEven(NumericValue(text)));
}

QString TrimSpaces(const QString& text) {
    const QStringView trimmed = TrimSpacesView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QStringView TrimSpacesView(QStringView text) {
    while (!text.isEmpty() && text.front() == u' ') {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && text.back() == u' ') {
        text.chop(1);
    }
    return text;
}

QString PlainDecimal(long long value) {
    return QString::number(value);
}

void AppendPlainDecimal(QString& text, long long value) {
    std::array<char16_t, 20> digits{};
    std::size_t start = digits.size();
    // Counted in the negative, where every long long has a place.
    long long rest = value > 0 ? -value : value;
    do {
        digits[--start] = static_cast<char16_t>(u'0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) {
        text.append(u'-');
    }
    text.append(QStringView(digits.data() + start, static_cast<qsizetype>(digits.size() - start)));
}

QString PlainDecimal(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15) {
        return QString::number(static_cast<long long>(value));
    }
    // The shortest text that reads back as the same number, never in exponent form.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

int InStr(const QString& haystack, const QString& needle, int start) {
    if (start < 1) {
        start = 1;
    }
    if (start > haystack.size() + 1) {
        return 0;
    }
    const qsizetype found = haystack.indexOf(needle, start - 1, Qt::CaseSensitive);
    return found < 0 ? 0 : static_cast<int>(found + 1);
}

QString MidFrom(const QString& text, int start) {
    if (start < 1) {
        start = 1;
    }
    if (start > text.size()) {
        return QString();
    }
    return text.mid(start - 1);
}

QString RightChars(const QString& text, int count) {
    if (count <= 0) {
        return QString();
    }
    return text.right(count);
}

}  // namespace kq
