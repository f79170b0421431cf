// Phrase judging: each scramble of a "Find The Phrase" question is judged on its own after its
// countdown, its scores shown where the round list stands and said; after the third the phrase
// is revealed and the three stage lists are scored as one round.
#include "core/text_rules.h"
#include "hosting/host_console.h"
#include "hosting/phrase_rules.h"
#include "hosting/score_rules.h"

namespace kq {

namespace {

// Where the stage lists are put aside once a phrase has been scored: right of everything the
// host sees.
constexpr int kStageListsAside = 6000;

}  // namespace

void HostConsole::JudgePhraseRound() {
    const int s = PhraseStage;
    if (s < 1 || s > 3) {
        return;  // no scramble has been asked: there is no stage to judge
    }
    ChooseAnswerList();
    const QString phrase = TrimSpaces(Q_Text.caption);
    std::vector<RoundScore> judged;
    std::vector<bool> correct;
    for (const QString& entry : Temp) {
        const PhraseAnswer answer = SplitPhraseAnswer(entry);
        judged.push_back({answer.name, 0});
        correct.push_back(answer.answer == phrase);
    }
    // The points are given over the whole list, players of earlier stages included: their right
    // answers still take up speed-bonus places.
    GivePoints(judged, correct);
    const double firstMultiple = NumericValue(R1_bonus.caption);
    const double secondMultiple = NumericValue(R2_bonus.caption);
    for (RoundScore& player : judged) {
        player.points = StagePoints(player.points, s, firstMultiple, secondMultiple);
    }

    QStringList earlierStages;
    for (int earlier = 1; earlier < s; ++earlier) {
        earlierStages += Round_Score[earlier].items;
    }
    Round_Score[s].items = StageEntries(judged, earlierStages);
    Round_Score[s].selected = -1;
    MoveStageList(s, true);

    Say(QStringLiteral("Scores for Round ") + TrimSpaces(Q_NUM.caption) + QStringLiteral(" Part ") +
        PlainDecimal(static_cast<long long>(s)));
    for (const QString& line : RoundAnnouncement(Round_Score[s].items)) {
        Say(line);
    }
    WaitOneSecond();

    if (s == 3) {
        ScorePhraseRound();
        return;
    }
    Show_Question.caption = s == 1 ? QStringLiteral("Show Second") : QStringLiteral("Show Third");
    Show_Question.enabled = true;
    Status.caption = s == 1 ? QStringLiteral("Show the second scramble by clicking 'Show Second'")
                            : QStringLiteral("Show the third scramble by clicking 'Show Third'");
}

void HostConsole::ScorePhraseRound() {
    const QString dashes = PhraseDashLine(Q_Text.caption);
    Say(QStringLiteral("The hidden phrase was . . ."));
    Say(dashes);
    Say(Q_Text.caption);
    Say(dashes);

    Round_Score[0].items.clear();
    Round_Score[0].selected = -1;
    for (int s = 1; s <= 3; ++s) {
        for (const QString& entry : Round_Score[s].items) {
            Round_Score[0].items << TrimSpaces(entry);
        }
    }
    std::vector<RoundScore> round;
    for (const QString& entry : Round_Score[0].items) {
        const SplitRoundEntry split = SplitAtLastSpace(entry);
        round.push_back({split.name, ClampPoints(RoundHalfEven(NumericValue(split.points)))});
    }
    MergeIntoTotals(round);
    for (int s = 1; s <= 3; ++s) {
        MoveStageList(s, false);
    }
    CloseOutRound();
}

// A stage list in view stands over the round list, so that the host reads the stage's scores
// where the round's scores stand.
void HostConsole::MoveStageList(int stage, bool intoView) {
    Control& list = Round_Score[stage];
    list.place.left = intoView ? Round_Score[0].place.left : kStageListsAside;
    list.visible = intoView;
}

}  // namespace kq
