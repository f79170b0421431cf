#include "hosting/round_scoring.h"

#include "core/text_rules.h"
#include "hosting/answer_rules.h"
#include "hosting/questions.h"
#include "hosting/recovery.h"
#include "hosting/results_record.h"
#include "hosting/review.h"
#include "hosting/scoreboards.h"
#include "hosting/scoring_scheme.h"
#include "hosting/spot_prizes.h"

namespace kq {

// Step A: "first" (exactly) scores each player's first answer, any other text the last one.
QStringList RoundScoring::ChooseAnswerList() const {
    return areas_.scheme.AcceptedAnswer() == QStringLiteral("first") ? c_.game.FirstAnswer
                                                                     : c_.game.LastAnswer;
}

void RoundScoring::SaySolution(const QString& answer) {
    const QuestionArea& question = areas_.question;
    c_.voice.Say(QStringLiteral("The question was ... ") + question.QuestionText());
    c_.voice.Say(QStringLiteral("The correct answer is ") + answer);
    if (!question.AnswerLabel(0).isEmpty()) {
        c_.voice.Say(question.AnswerLabel(0));
    }
}

void RoundScoring::ScoreChoices() {
    const int k = c_.game.QuestionNumber;
    const int c = k >= 1 && k <= kMaxQuestions ? c_.game.Questions.CorrectChoice[k] : 0;
    SaySolution(c >= 0 && c <= 9 ? areas_.question.AnswerLabel(c) : QString());

    std::vector<RoundScore> round;
    std::vector<bool> correct;
    for (const QString& entry : ChooseAnswerList()) {
        round.push_back({entry.left(entry.size() - 2), 0});
        correct.push_back(RoundHalfEven(NumericValue(RightChars(entry, 2))) == c);
    }
    GivePoints(round, correct);
    ListRound(round);
    MergeIntoTotals(round);
    CloseOutRound();
}

void RoundScoring::ReviewAnswers() {
    areas_.review.BeginReview();
}

void RoundScoring::ScoreAcceptedAnswers(const QStringList& accepted) {
    SaySolution(areas_.question.AnswerLabel(1));
    std::vector<RoundScore> round;
    for (const QString& entry : accepted) {
        round.push_back({AnswerEntryName(entry, *c_.game.kind), 0});
    }
    GivePoints(round, std::vector<bool>(round.size(), true));
    ListRound(round);
    MergeIntoTotals(round);
    CloseOutRound();
}

// Step B, over the answers in list order, with the scheme as the choosers read now.
void RoundScoring::GivePoints(std::vector<RoundScore>& round,
                              const std::vector<bool>& correct) const {
    const std::vector<int> points = RoundPoints(correct, areas_.scheme.CurrentScheme());
    for (std::size_t k = 0; k < round.size() && k < points.size(); ++k) {
        round[k].points = points[k];
    }
}

// Step C.
void RoundScoring::ListRound(const std::vector<RoundScore>& round) {
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(round.size()));
    for (const RoundScore& player : round) {
        entries << RoundEntry(player.name, player.points);
    }
    areas_.boards.ListRound(std::move(entries));
}

// Step D. The totals are final here, so the recovery log is written now, before a word of the
// round's scores is said: on a paced link that can take minutes, and a crash meanwhile must not
// cost the round.
void RoundScoring::MergeIntoTotals(const std::vector<RoundScore>& round) {
    const std::vector<int> totals = areas_.boards.MergeRound(round);
    areas_.recovery.WriteRecoveryLog();
    c_.results.RoundScored(round, totals);
}

// Step E.
void RoundScoring::CloseOutRound() {
    areas_.boards.SayRoundScores();
    areas_.question.AllowNextQuestion(true);
    areas_.spots.AllowDraw(true);
    c_.voice.Hint(QStringLiteral(
        "'Round Scores' shows score for this round 'Total Score' shows scores to date. Click "
        "'Get Question' to start the next round"));
    c_.results.TellNews();
}

}  // namespace kq
