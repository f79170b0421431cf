// Round scoring: the solution, the round list, the merge into the leader board and the
// close-out, for "Multiple Choice" and "Direct Answer" rounds.
#include "core/text_rules.h"
#include "hosting/answer_rules.h"
#include "hosting/host_console.h"
#include "hosting/score_rules.h"

namespace kq {

QStringList HostConsole::ChosenAnswers() const {
    return first_last.caption == QStringLiteral("first") ? FirstAnswer : LastAnswer;
}

void HostConsole::SaySolution(const QString& answer) {
    Say(QStringLiteral("The question was ... ") + Q_Text.caption);
    Say(QStringLiteral("The correct answer is ") + answer);
    if (!A_Text[0].caption.isEmpty()) {
        Say(A_Text[0].caption);
    }
}

void HostConsole::ScoreChoiceRound() {
    const int k = QuestionNumber;
    const int c = k >= 1 && k <= kMaxQuestions ? Questions.CorrectChoice[k] : 0;
    SaySolution(c >= 0 && c <= 9 ? A_Text[c].caption : QString());

    Temp = ChosenAnswers();
    std::vector<RoundScore> round;
    std::vector<bool> correct;
    for (const QString& entry : Temp) {
        round.push_back({entry.left(entry.size() - 2), 0});
        correct.push_back(RoundHalfEven(NumericValue(RightChars(entry, 2))) == c);
    }
    ScoreRound(round, correct);
}

void HostConsole::ScoreDirectRound() {
    SaySolution(A_Text[1].caption);
    Temp.clear();
    for (const QString& entry : DA_Answers.items) {
        if (entry.startsWith(QStringLiteral("Accept"))) {
            Temp << MidFrom(entry, 9);
        }
    }
    std::vector<RoundScore> round;
    for (const QString& entry : Temp) {
        round.push_back({AnswerEntryName(entry, kDirectAnswer), 0});
    }
    ScoreRound(round, std::vector<bool>(round.size(), true));
    DA_Answers.items.clear();
    DA_Answers.selected = -1;
}

void HostConsole::ScoreRound(std::vector<RoundScore>& round, const std::vector<bool>& correct) {
    const std::vector<int> points = RoundPoints(correct, CurrentScheme());
    Round_Score[0].items.clear();
    Round_Score[0].selected = -1;
    for (std::size_t k = 0; k < round.size(); ++k) {
        round[k].points = points[k];
        Round_Score[0].items << RoundEntry(round[k].name, round[k].points);
    }
    SetTotals(MergeRoundIntoTotals(Total_Score.items, round));
    CloseOutRound();
}

void HostConsole::SetTotals(const QStringList& totals) {
    const QString selected = Total_Score.SelectedText();
    Total_Score.items = totals;
    Total_Score.selected = selected.isEmpty() ? -1 : static_cast<int>(totals.indexOf(selected));
}

void HostConsole::CloseOutRound() {
    RScore_Click();
    Get_Question.enabled = true;
    Spot_Prize.enabled = true;
    Status.caption = QStringLiteral(
        "'Round Scores' shows score for this round 'Total Score' shows scores to date. Click "
        "'Get Question' to start the next round");
    WriteRecoveryLog();
}

}  // namespace kq
