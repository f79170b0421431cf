// Pure rules of the recovery log "quiz.log": the lines it is written as, reading them back, and
// whether a log may be offered to resume a game. The log holds the date and time of writing,
// the quiz file, the number of the question last scored and the leader board's total entries.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace kq {

inline const QString kRecoveryLogFile = QStringLiteral("quiz.log");

// A recovery log as read back.
struct RecoveryLog {
    QString date;                     // line 1, "dd/mm/yyyy", blanks trimmed
    QString time;                     // line 2, "hh:mm", blanks trimmed
    QString quizPath;                 // line 3, unchanged
    std::int16_t questionNumber = 0;  // line 4
    QStringList totals;               // line 5 on, in file order, blank lines left out
};

// The log's lines, written at `now` for the quiz file `quizPath` after the question
// `questionNumber` (the caption of `Q_NUM`), followed by the leader board's entries.
QStringList RecoveryLogLines(const QDateTime& now, const QString& quizPath,
                             const QString& questionNumber, const QStringList& totals);

// True for a total entry as the program writes one: five digits holding at most 32767, one
// space, and a name that is not blank.
bool IsTotalEntry(const QString& line);

// The log in `lines`, or nothing when it cannot be trusted to restore a game: fewer than four
// lines, a time that is not "hh:mm", a question number that is not a whole number from 0 to
// 32767, or a total line that is not a total entry.
std::optional<RecoveryLog> ParseRecoveryLog(const QStringList& lines);

// The log's age in minutes when it may be offered to resume the quiz `quizPath` at `now`:
// written today, at most 60 minutes ago by the clock's minutes of the day, for exactly this quiz
// file (letter case counts). Nothing otherwise. A log the clock shows as written later today
// has a negative age and is offered.
std::optional<int> RecoveryLogAge(const RecoveryLog& log, const QString& quizPath,
                                  const QDateTime& now);

// The title of the box that offers a log of `age` minutes.
QString RecoveryOfferTitle(int age);

// The text of that box: two lines, separated by a carriage return.
QString RecoveryOfferText();

}  // namespace kq
