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
    const bool phrase = Quiz_Type.caption == kFindThePhrase;

    // A count below one second closes the round at once, without an opening line.
    if (n >= 1) {
        Say(OpeningLine(n, shared_.NumberWords));
        if (!WaitOneSecond()) {
            return;
        }
    }
    for (int k = n - 1; k >= 1; --k) {
        cdown.caption = PlainDecimal(static_cast<long long>(k));
        if (IsAnnouncementPoint(k)) {
            Say(CountLine(k, shared_.NumberWords));
        }
        if (phrase && RepeatsScramble(k)) {
            SayCurrentScramble();
        }
        if (!WaitOneSecond()) {
            return;
        }
    }
    Say(QStringLiteral("Closed!!!"));
    Get_Answers.enabled = false;
    cdown.caption = PlainDecimal(static_cast<long long>(n));
    Get_Answers_Click();
    if (Quiz_Type.caption == kMultipleChoice) {
        ScoreChoiceRound();
    } else if (Quiz_Type.caption == kDirectAnswer) {
        ReviewDirectAnswers();
    } else if (Quiz_Type.caption == kFindThePhrase) {
        JudgePhraseRound();
    }
}

bool HostConsole::WaitOneSecond() {
    if (closed) {
        return false;
    }
    if (stateChanged) {
        stateChanged();  // the host sees the seconds left while the wait runs
    }
    services_.waiter.WaitOneSecond();
    // The host may have left during the wait: then nothing of the closed console is touched.
    return !closed;
}

void HostConsole::JudgePhraseRound() {
    // Judging of "Find The Phrase" stages hooks in here.
}

}  // namespace kq
