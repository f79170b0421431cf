// The spoken countdown that closes a round: "Close in" with the seconds chosen beside it, the
// last collection when it ends, and the hand-over to the round's judging.
#pragma once

#include <QString>

#include "core/control.h"
#include "hosting/area_context.h"
#include "quizdata/settings.h"

namespace kq {

class CollectionArea;
class QuestionArea;
class RoundJudge;

class CountdownArea {
public:
    CountdownArea(AreaContext context, QuestionArea& question, CollectionArea& collection,
                  RoundJudge& judge)
        : c_(context), question_(question), collection_(collection), judge_(judge) {}
    void Build();
    void FillChoices();

    void AllowCountdown(bool allow);
    void ApplySettings(const ConsoleSettings& settings);
    // The count to save: never the seconds left of a count, nor a count that would be refused.
    QString CountToSave() const;

private:
    void Countdown_Click();

    AreaContext c_;
    QuestionArea& question_;
    CollectionArea& collection_;
    RoundJudge& judge_;
    Control Countdown, cdown;
    QString chosenCount_;  // the count the host last chose or restored: what is saved
    bool counting_ = false;
};

}  // namespace kq
