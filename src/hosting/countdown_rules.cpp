/*
 * Turns the text of a countdown command into a count of seconds and builds the lines said during
 * the count from a table of number words. It also decides at which remaining counts a line is said
 * and at which the scramble is repeated.
 */
#include "hosting/countdown_rules.h"

#include "core/text_rules.h"

namespace kq {

int CountdownSeconds(const QString& text) {
    // Halves round to even, then the result is kept within 0 to 32767: "12.5" gives 12, "40000"
    // gives 32767 and a negative count gives 0.
    return std::clamp(RoundHalfEven(NumericValue(text)), 0, static_cast<int>(kInt16Max));
}

QString SpokenNumber(int seconds, const std::array<QString, 31>& words) {
    // An empty slot in the 0 to 30 table falls through to digits, just as any count above 30 does.
    if (seconds >= 0 && seconds <= 30 && !words[seconds].isEmpty()) {
        return words[seconds].toLower();
    }
    return PlainDecimal(static_cast<long long>(seconds));
}

QString OpeningLine(int seconds, const std::array<QString, 31>& words) {
    return QStringLiteral("Closing in ") + SpokenNumber(seconds, words) +
           (seconds > 1 ? QStringLiteral(" seconds") : QStringLiteral(" second"));
}

QString CountLine(int secondsLeft, const std::array<QString, 31>& words) {
    // Below 6 only the bare number is said, so 5 gives "5". The plural test below therefore only
    // sees counts of 6 and up.
    if (secondsLeft < 6) {
        return PlainDecimal(static_cast<long long>(secondsLeft));
    }
    return QStringLiteral("Closing in ") + SpokenNumber(secondsLeft, words) +
           (secondsLeft != 1 ? QStringLiteral(" seconds") : QStringLiteral(" second"));
}

bool RepeatsScramble(int secondsLeft) {
    switch (secondsLeft) {
        case 120:
        case 90:
        case 60:
        case 45:
        case 30:
        case 20:
        case 10:
            return true;
        default:
            return false;
    }
}

bool IsAnnouncementPoint(int secondsLeft) {
    // A count of 10 is both announced and followed by the scramble, while 3 is announced only.
    return RepeatsScramble(secondsLeft) || secondsLeft < 6;
}

}  // namespace kq
