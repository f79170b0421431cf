// Phrase judging: each scramble of a "Find The Phrase" question is judged on its own after its
// countdown, its scores shown where the round list stands and said; after the third the phrase
// is revealed and the three stage lists are scored as one round.
#include "core/text_rules.h"
#include "hosting/phrase_rules.h"
#include "hosting/questions.h"
#include "hosting/round_scoring.h"
#include "hosting/scoreboards.h"
#include "hosting/scoring_scheme.h"

namespace kq {

void RoundScoring::JudgeStage() {
    const int s = c_.game.PhraseStage;
    if (s < 1 || s > 3) {
        return;  // no scramble has been asked: there is no stage to judge
    }
    const QString phrase = TrimSpaces(areas_.question.QuestionText());
    std::vector<RoundScore> judged;
    std::vector<bool> correct;
    for (const QString& entry : ChooseAnswerList()) {
        const PhraseAnswer answer = SplitPhraseAnswer(entry);
        judged.push_back({answer.name, 0});
        correct.push_back(answer.answer == phrase);
    }
    // The points are given over the whole list, players of earlier stages included: their right
    // answers still take up speed-bonus places.
    GivePoints(judged, correct);
    const double firstMultiple = areas_.scheme.FirstMultiple();
    const double secondMultiple = areas_.scheme.SecondMultiple();
    for (RoundScore& player : judged) {
        player.points = StagePoints(player.points, s, firstMultiple, secondMultiple);
    }

    BoardsArea& boards = areas_.boards;
    QStringList earlierStages;
    for (int earlier = 1; earlier < s; ++earlier) {
        earlierStages += boards.StageEntries(earlier);
    }
    boards.ShowStage(s, StageEntries(judged, earlierStages));

    c_.voice.SayScores(QStringLiteral("Scores for Round ") + c_.game.QuestionNumberText() +
                           QStringLiteral(" Part ") + PlainDecimal(static_cast<long long>(s)),
                       RoundAnnouncement(boards.StageEntries(s)));
    c_.voice.WaitOneSecond();

    if (s == 3) {
        ScorePhraseRound();
        return;
    }
    areas_.question.OfferAsking(s == 1 ? QStringLiteral("Show Second")
                                       : QStringLiteral("Show Third"));
    c_.voice.Hint(s == 1 ? QStringLiteral("Show the second scramble by clicking 'Show Second'")
                         : QStringLiteral("Show the third scramble by clicking 'Show Third'"));
}

void RoundScoring::ScorePhraseRound() {
    const QString& phrase = areas_.question.QuestionText();
    const QString dashes = PhraseDashLine(phrase);
    c_.voice.Say(QStringLiteral("The hidden phrase was . . ."));
    c_.voice.Say(dashes);
    c_.voice.Say(phrase);
    c_.voice.Say(dashes);

    BoardsArea& boards = areas_.boards;
    QStringList entries;
    for (int s = 1; s <= 3; ++s) {
        for (const QString& entry : boards.StageEntries(s)) {
            entries << TrimSpaces(entry);
        }
    }
    std::vector<RoundScore> round;
    for (const QString& entry : entries) {
        const SplitRoundEntry split = SplitAtLastSpace(entry);
        round.push_back({split.name, ClampPoints(RoundHalfEven(NumericValue(split.points)))});
    }
    boards.ListRound(std::move(entries));
    MergeIntoTotals(round);
    boards.PutStagesAside();
    CloseOutRound();
}

}  // namespace kq
