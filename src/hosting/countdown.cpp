/*
 * Builds the "Close in" button and its seconds chooser, and runs the spoken countdown that closes
 * a round. Countdown_Click refuses counts under 1, stops the question being asked and disables
 * both controls. It then says an opening line and, through the voice, waits one second per step,
 * showing the seconds left in cdown and speaking or repeating the scramble where the rules pick.
 * At the end it restores the chosen count, stops collection, gathers the last answers and hands
 * the round to the judge.
 */
#include "hosting/countdown.h"

#include "core/text_rules.h"
#include "hosting/answers.h"
#include "hosting/countdown_rules.h"
#include "hosting/questions.h"

namespace kq {

void CountdownArea::Build() {
    using K = ControlKind;
    c_.controls
        .Put(Countdown,
             Make(K::Button, QStringLiteral("Countdown"), QStringLiteral("Close in"))
                 .At(0, 4500, 675, 315)
                 .Disabled()
                 .Tip(QStringLiteral("Click here to countdown in seconds to the close of this "
                                     "round. When the countdown is ended all the answers still "
                                     "in the WA buffer will be gathered.")))
        .OnClick([this] { Countdown_Click(); });
    c_.controls.Put(
        cdown, Make(K::ComboBox, QStringLiteral("cdown"), QStringLiteral("20"))
                   .At(720, 4500, 615, 315)
                   .Disabled()
                   .Tip(QStringLiteral("Set the number of seconds from which you want to countdown "
                                       "to the close of the round"))
                   .Access(QStringLiteral("Countdown seconds")));
}

void CountdownArea::FillChoices() {
    cdown.items = {QStringLiteral("120"), QStringLiteral("90"), QStringLiteral("60"),
                   QStringLiteral("30"),  QStringLiteral("20"), QStringLiteral("15"),
                   QStringLiteral("10"),  QStringLiteral("5"),  QStringLiteral("1")};
}

void CountdownArea::AllowCountdown(bool allow) {
    Countdown.enabled = allow;
    cdown.enabled = allow;
}

void CountdownArea::ApplySettings(const ConsoleSettings& settings) {
    cdown.caption = settings.cdown;
    chosenCount_ = settings.cdown;
}

// During a count, or when the box holds a count under 1, the saved value is chosenCount_. While a
// 20-second count shows "7", "20" is saved.
QString CountdownArea::CountToSave() const {
    return counting_ || CountdownSeconds(cdown.caption) < 1 ? chosenCount_ : cdown.caption;
}

void CountdownArea::Countdown_Click() {
    const int n = CountdownSeconds(cdown.caption);
    if (n < 1) {
        // Closing at once would lose every answer still on its way: the round stays open.
        c_.voice.Hint(QStringLiteral(
            "The countdown needs a number of seconds, 1 or more: set it in the box beside "
            "'Close in' and click 'Close in' again."));
        return;
    }
    question_.StopAsking();
    AllowCountdown(false);
    const QuizKind& kind = *c_.game.kind;
    ConsoleVoice& voice = c_.voice;

    // While the box shows the seconds left, the count the host chose is what gets saved. A
    // count that Exit cuts short leaves the flag set on a console that is closed for good.
    chosenCount_ = PlainDecimal(static_cast<long long>(n));
    counting_ = true;
    voice.Say(OpeningLine(n, c_.game.NumberWords));
    voice.WaitOneSecond();
    // For n = 20 the loop shows 19 down to 1, waiting after each one. Together with the wait after
    // the opening line, that makes 20 waits. For n = 1 the loop does not run.
    for (int k = n - 1; k >= 1; --k) {
        cdown.caption = PlainDecimal(static_cast<long long>(k));
        if (IsAnnouncementPoint(k)) {
            voice.Say(CountLine(k, c_.game.NumberWords));
        }
        if (kind.RepeatsScrambleAt(k)) {
            question_.SayCurrentScramble();
        }
        voice.WaitOneSecond();
    }
    counting_ = false;
    voice.Say(QStringLiteral("Closed!!!"));
    collection_.AllowCollecting(false);
    // The host's count goes back into the box before collecting, so the seconds left never stay
    // shown.
    cdown.caption = chosenCount_;
    collection_.CollectAnswers();
    kind.Judge(judge_);
}

}  // namespace kq
