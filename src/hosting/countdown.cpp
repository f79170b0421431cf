// The spoken countdown that closes a round, and the hand-over to the round's closer.
#include "core/text_rules.h"
#include "hosting/countdown_rules.h"
#include "hosting/host_console.h"

namespace kq {

void HostConsole::Countdown_Click() {
    const int n = CountdownSeconds(cdown.caption);
    if (n < 1) {
        // Closing at once would lose every answer still on its way: the round stays open.
        Status.caption = QStringLiteral(
            "The countdown needs a number of seconds, 1 or more: set it in the box beside "
            "'Close in' and click 'Close in' again.");
        return;
    }
    Show_Question.enabled = false;
    Countdown.enabled = false;
    cdown.enabled = false;
    const bool phrase = quizType == QuizType::FindThePhrase;

    // While the box shows the seconds left, the count the host chose is what gets saved. A
    // count that Exit cuts short leaves the flag set on a console that is closed for good.
    chosenCount_ = PlainDecimal(static_cast<long long>(n));
    counting_ = true;
    Say(OpeningLine(n, NumberWords));
    WaitOneSecond();
    for (int k = n - 1; k >= 1; --k) {
        cdown.caption = PlainDecimal(static_cast<long long>(k));
        if (IsAnnouncementPoint(k)) {
            Say(CountLine(k, NumberWords));
        }
        if (phrase && RepeatsScramble(k)) {
            SayCurrentScramble();
        }
        WaitOneSecond();
    }
    counting_ = false;
    Say(QStringLiteral("Closed!!!"));
    Get_Answers.enabled = false;
    cdown.caption = chosenCount_;
    Get_Answers_Click();
    if (quizType == QuizType::MultipleChoice) {
        ScoreChoiceRound();
    } else if (quizType == QuizType::DirectAnswer) {
        ReviewDirectAnswers();
    } else if (quizType == QuizType::FindThePhrase) {
        JudgePhraseRound();
    }
}

}  // namespace kq
