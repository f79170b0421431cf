// Pure rules of answer collection: reading a private answer from a transcript line, and filing
// answers into each player's first and latest answer. They keep no state; the console holds the
// lists.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "hosting/quiz_kind.h"

namespace kq {

// A sender's name as the program keeps it: each no-break space read as an ordinary blank, then
// blanks trimmed at both ends. The no-break space separates name and answer in an answer entry,
// so a name that held one would be filed, scored and banned as another player.
QString PlayerName(const QString& sender);
QString PlayerName(QStringView sender);

// The answer entry a transcript line gives for the kind of quiz, if it is a valid private answer
// from a player not in `banned`. The sender is the text between "ESP from" and the first colon,
// read by PlayerName; the reply is the text after that colon, trimmed. (Taking the last colon
// instead would let a player invent other players: "ESP from Bob: x: 3".)
std::optional<QString> AnswerEntryFromLine(QStringView line, const QuizKind& kind,
                                           const QSet<QString>& banned);

// The player's name within an answer entry of the kind.
QString AnswerEntryName(const QString& entry, const QuizKind& kind);
QStringView AnswerEntryNameView(const QString& entry, const QuizKind& kind);  // no copy

// Files `answers`, in order, into `first` (a player's first answer stays) and `last` (a player's
// newest answer replaces the older one and moves to the end). Runs in time proportional to the
// sizes of the three lists.
void FileAnswers(const QStringList& answers, const QuizKind& kind, QStringList& first,
                 QStringList& last);

// Whether the host said `marker` on this transcript line: the line is one of `hostNames`, the
// two separator characters, then the marker (blanks after it allowed). A player's line that
// merely contains the marker is not the host's prompt. With no host name known, any line that
// contains the marker is.
bool IsHostPromptLine(QStringView line, const QString& marker, const QStringList& hostNames);

// The index after the last line on which the host said `marker`; 1 when there is none (the
// first line is dropped all the same).
qsizetype FirstLineAfterPrompt(const QList<QStringView>& lines, const QString& marker,
                               const QStringList& hostNames);
qsizetype FirstLineAfterPrompt(const QStringList& lines, const QString& marker,
                               const QStringList& hostNames);

}  // namespace kq
