// The host's review of a "Direct Answer" round: every answer marked "Accept", "Close" (likely
// right, written differently) or "Reject" by the program, or as the host decided on it in an
// earlier game of the quiz; a double click that turns one over, one press that accepts every
// close one, the count of each mark, a press that shows a long answer whole, and "Done" that
// remembers what the host decided by hand and scores the accepted answers.
#pragma once

#include <QStringList>
#include <vector>

#include "core/control.h"
#include "hosting/area_context.h"
#include "hosting/review_marks.h"
#include "quizdata/folders.h"

namespace kq {

class QuestionArea;
class RoundScoring;
class ScoringSchemeArea;

class ReviewArea {
public:
    ReviewArea(AreaContext context, const Folders& folders, QuestionArea& question,
               ScoringSchemeArea& scheme, RoundScoring& scoring)
        : c_(context), folders_(folders), question_(question), scheme_(scheme), scoring_(scoring) {}
    void Build();

    // Lays the round's answers out for the host to review, over the question panel.
    void BeginReview();
    // Takes a deleted player's answers out of the review.
    void DropPlayer(const QString& name);

private:
    void DA_Answers_DblClick();
    void DA_Answers_MouseDown();
    void DA_Answers_MouseUp();
    void Accept_Close_Click();
    void Done_Checking_Click();
    // Shows the rows as list entries, with the count of each mark.
    void ShowRows();
    void ShowCounts();
    QStringList AcceptedEntries() const;
    // The question in play, as its decisions are kept: number, text, solution.
    RememberedQuestion QuestionInPlay() const;
    // Keeps the host's decisions of this review beside the quiz; the reason when that failed.
    std::optional<QString> RememberDecisions();

    AreaContext c_;
    const Folders& folders_;
    QuestionArea& question_;
    ScoringSchemeArea& scheme_;
    RoundScoring& scoring_;
    Control DA_Answers, Show_Ans, Done_Checking, Accept_Close, Review_Count;
    std::vector<ReviewRow> rows_;       // one per entry of DA_Answers
    QList<RememberedDecision> before_;  // what was remembered for the question when it opened
};

}  // namespace kq
