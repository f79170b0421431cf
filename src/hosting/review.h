// The host's review of a "Direct Answer" round: every answer marked "Accept" or "Reject" by the
// program, a double click that turns one over, a press that shows a long answer whole, and
// "Done" that scores the accepted ones.
#pragma once

#include <QStringList>

#include "core/control.h"
#include "hosting/area_context.h"

namespace kq {

class QuestionArea;
class RoundScoring;
class ScoringSchemeArea;

class ReviewArea {
public:
    ReviewArea(AreaContext context, QuestionArea& question, ScoringSchemeArea& scheme,
               RoundScoring& scoring)
        : c_(context), question_(question), scheme_(scheme), scoring_(scoring) {}
    void Build();

    // Lays the round's answers out for the host to review, over the question panel.
    void BeginReview();
    // Takes a deleted player's answers out of the review.
    void DropPlayer(const QString& name);

private:
    void DA_Answers_DblClick();
    void DA_Answers_MouseDown();
    void DA_Answers_MouseUp();
    void Done_Checking_Click();
    QStringList AcceptedEntries() const;

    AreaContext c_;
    QuestionArea& question_;
    ScoringSchemeArea& scheme_;
    RoundScoring& scoring_;
    Control DA_Answers, Show_Ans, Done_Checking;
};

}  // namespace kq
