/*
 * Builds the recovery log's lines, reads them back, and decides whether a log that was read back
 * may be offered. RecoveryLogLines puts the date, time, quiz path and question number ahead of the
 * totals. ParseRecoveryLog checks those same four lines, and checks every non-blank total with
 * IsTotalEntry. RecoveryLogAge compares the parsed date and time with the clock, using the same
 * two patterns the writer used.
 */
#include "hosting/recovery_rules.h"

#include <QTime>

#include "core/text_rules.h"

namespace kq {

namespace {

// RecoveryLogAge compares the date as text, so the writer and the check must use this one pattern
// for a log to be found as today's.
const QString kDatePattern = QStringLiteral("dd/MM/yyyy");
const QString kTimePattern = QStringLiteral("hh:mm");

// Empty text does not count as digits, so a blank question number or a blank total prefix is
// refused instead of being read as 0.
bool AllDigits(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// Minutes of the day of an "hh:mm" text: 60 times the number in characters 1 and 2, plus the
// number in characters 4 and 5.
int MinutesOfDay(const QString& time) {
    return 60 * static_cast<int>(NumericValue(time.left(2))) +
           static_cast<int>(NumericValue(time.mid(3, 2)));
}

}  // namespace

QStringList RecoveryLogLines(const QDateTime& now, const QString& quizPath,
                             const QString& questionNumber, const QStringList& totals) {
    QStringList lines{now.date().toString(kDatePattern), now.time().toString(kTimePattern),
                      quizPath, questionNumber};
    lines += totals;
    return lines;
}

bool IsTotalEntry(const QString& line) {
    // The size of at least 7 ensures line[5] exists before it is read. For example, "32768 Ann"
    // has five digits and a space but is refused because the number is above kInt16Max.
    return line.size() >= 7 && AllDigits(QStringView(line).left(5)) &&
           line.left(5).toInt() <= kInt16Max && line[5] == u' ' &&
           !TrimSpaces(MidFrom(line, 7)).isEmpty();
}

std::optional<RecoveryLog> ParseRecoveryLog(const QStringList& lines) {
    if (lines.size() < 4) {
        return std::nullopt;
    }
    RecoveryLog log;
    log.date = TrimSpaces(lines[0]);
    log.time = TrimSpaces(lines[1]);
    log.quizPath = lines[2];
    const QString number = TrimSpaces(lines[3]);
    // MinutesOfDay reads the time by fixed character positions, so the time must parse as "hh:mm"
    // first. The size check keeps the number to five digits before its range is tested.
    if (!QTime::fromString(log.time, kTimePattern).isValid() || !AllDigits(number) ||
        number.size() > 5 || number.toInt() > kInt16Max) {
        return std::nullopt;
    }
    log.questionNumber = static_cast<std::int16_t>(number.toInt());
    // Blank lines among or after the totals are skipped rather than refused, so a trailing empty
    // line does not spoil the log.
    for (qsizetype i = 4; i < lines.size(); ++i) {
        if (TrimSpaces(lines[i]).isEmpty()) {
            continue;
        }
        if (!IsTotalEntry(lines[i])) {
            return std::nullopt;
        }
        log.totals << lines[i];
    }
    return log;
}

std::optional<int> RecoveryLogAge(const RecoveryLog& log, const QString& quizPath,
                                  const QDateTime& now) {
    if (log.date != now.date().toString(kDatePattern)) {
        return std::nullopt;
    }
    // For example, a log written at 13:50 and read at 14:20 gives 860 − 830 = 30 minutes. A log
    // written at 12:59 and read at 14:00 gives 61 and is refused.
    const int age = MinutesOfDay(now.time().toString(kTimePattern)) - MinutesOfDay(log.time);
    if (age > 60 || log.quizPath != quizPath) {
        return std::nullopt;
    }
    return age;
}

QString RecoveryOfferTitle(int age) {
    return QStringLiteral("Recent Log Found! ") + PlainDecimal(static_cast<long long>(age)) +
           QStringLiteral(" minutes old.");
}

QString RecoveryOfferText() {
    return QStringLiteral(
        "I have found a log that is less than 60 minutes old.\rDo you want to restore this "
        "game?");
}

}  // namespace kq
