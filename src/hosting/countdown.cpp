// The spoken countdown that closes a round, and the hand-over to the round's closer.
#include "core/text_rules.h"
#include "hosting/countdown_rules.h"
#include "hosting/host_console.h"

namespace kq {

void HostConsole::Countdown_Click() {
    Show_Question.enabled = false;
    Countdown.enabled = false;
    cdown.enabled = false;
    const int n = CountdownSeconds(cdown.caption);
    const bool phrase = quizType == QuizType::FindThePhrase;

    // A count below one second closes the round at once, without an opening line.
    if (n >= 1) {
        Say(OpeningLine(n, NumberWords));
        WaitOneSecond();
    }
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
    Say(QStringLiteral("Closed!!!"));
    Get_Answers.enabled = false;
    cdown.caption = PlainDecimal(static_cast<long long>(n));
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
