// The marks of the host's review of a "Direct Answer" round, as pure rules: each answer marked
// by the program (equal "Accept", likely right "Close", else "Reject") unless the host decided on
// it in an earlier game, the mark turned over by a double click, the count of each mark, and
// what the host decided by hand, to be remembered for the next game.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "hosting/answer_match.h"
#include "quizdata/remembered_answers.h"

namespace kq {

enum class ReviewMark { Accept, Close, Reject };

struct ReviewRow {
    QString entry;  // the answer entry: the name, 0xA0, the answer
    AnswerMatch match = AnswerMatch::Wrong;
    std::optional<bool> before;  // the host's decision of an earlier game: accepted or not
    ReviewMark first = ReviewMark::Reject;  // the mark the review opened with
    ReviewMark mark = ReviewMark::Reject;   // the mark it bears now
};

struct ReviewCounts {
    int accepted = 0;
    int close = 0;
    int rejected = 0;
    bool operator==(const ReviewCounts&) const = default;
};

// The answer of an entry: the text after the first no-break space.
QStringView EntryAnswer(const QString& entry);

// The rows of a review, in the order of `entries`, first marked. A remembered decision holds for
// the very answer the host decided on (as the review shows it: upper case, trimmed); another
// spelling of it is marked by the program's rules, so that one decision never stands for more
// answers than the host saw.
std::vector<ReviewRow> MarkAnswers(const QStringList& entries, const SolutionMatcher& solution,
                                   const RememberedQuestion* before);

// The list entry the host sees: the eight-character mark, the answer entry, and "(as before)"
// where the mark is the host's own decision of an earlier game.
QString ReviewItem(const ReviewRow& row);

// A double click: "Accept" becomes "Reject", any other mark "Accept".
void TurnOver(ReviewRow& row);

ReviewCounts CountMarks(const std::vector<ReviewRow>& rows);

// The host's decisions after the review, on top of those remembered before. Only the entries the
// host turned count (their mark is not the one the review opened with): one that ends accepted
// though not equal, or rejected though equal, is remembered so; one on which the host ends up
// agreeing with the program is forgotten. Of two turned entries with the same answer, the later
// one decides.
QList<RememberedDecision> DecisionsAfterReview(const std::vector<ReviewRow>& rows,
                                               const QList<RememberedDecision>& before);

}  // namespace kq
