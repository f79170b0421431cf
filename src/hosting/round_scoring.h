// Round scoring: the solution said, the round list, the merge into the leader board and the
// close-out. The steps every quiz type shares are here once, in the order they run: the answer
// list (A), the points with the speed bonus (B), the round list (C), the merge into the leader
// board (D) and the close-out (E). Each kind of quiz closes its round through one of the three
// judgings (RoundJudge).
#pragma once

#include <QStringList>
#include <vector>

#include "hosting/area_context.h"
#include "hosting/quiz_kind.h"
#include "hosting/score_rules.h"

namespace kq {

class BoardsArea;
class QuestionArea;
class RecoveryArea;
class ReviewArea;
class ScoringSchemeArea;
class SpotPrizeArea;

struct ScoringAreas {
    QuestionArea& question;
    ScoringSchemeArea& scheme;
    ReviewArea& review;
    BoardsArea& boards;
    SpotPrizeArea& spots;
    RecoveryArea& recovery;
};

class RoundScoring final : public RoundJudge {
public:
    RoundScoring(AreaContext context, ScoringAreas areas) : c_(context), areas_(areas) {}

    // The three judgings.
    void ScoreChoices() override;
    void ReviewAnswers() override;
    void JudgeStage() override;

    // Scores a "Direct Answer" round on the answer entries the host accepted.
    void ScoreAcceptedAnswers(const QStringList& accepted);

private:
    void ScorePhraseRound();
    void SaySolution(const QString& answer);
    QStringList ChooseAnswerList() const;
    void GivePoints(std::vector<RoundScore>& round, const std::vector<bool>& correct) const;
    void ListRound(const std::vector<RoundScore>& round);
    void MergeIntoTotals(const std::vector<RoundScore>& round);
    void CloseOutRound();

    AreaContext c_;
    ScoringAreas areas_;
};

}  // namespace kq
