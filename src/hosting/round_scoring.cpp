// Round scoring: the solution, the round list, the merge into the leader board and the
// close-out, for "Multiple Choice" and "Direct Answer" rounds. The steps that every quiz type
// shares (choosing the answer list, the points with the speed bonus, the merge and the
// close-out) are here once; the phrase judging uses them too.
#include "core/text_rules.h"
#include "hosting/answer_rules.h"
#include "hosting/host_console.h"
#include "hosting/score_rules.h"

namespace kq {

// Step A: "first" (exactly) scores each player's first answer, any other text the last one.
void HostConsole::ChooseAnswerList() {
    Temp = first_last.caption == QStringLiteral("first") ? FirstAnswer : LastAnswer;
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

    ChooseAnswerList();
    std::vector<RoundScore> round;
    std::vector<bool> correct;
    for (const QString& entry : Temp) {
        round.push_back({entry.left(entry.size() - 2), 0});
        correct.push_back(RoundHalfEven(NumericValue(RightChars(entry, 2))) == c);
    }
    GivePoints(round, correct);
    ListRound(round);
    MergeIntoTotals(round);
    CloseOutRound();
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
    GivePoints(round, std::vector<bool>(round.size(), true));
    ListRound(round);
    MergeIntoTotals(round);
    CloseOutRound();
    DA_Answers.items.clear();
    DA_Answers.selected = -1;
}

// Step B, over the answers in list order, with the scheme as the choosers read now.
void HostConsole::GivePoints(std::vector<RoundScore>& round, const std::vector<bool>& correct) {
    const std::vector<int> points = RoundPoints(correct, CurrentScheme());
    for (std::size_t k = 0; k < round.size() && k < points.size(); ++k) {
        round[k].points = points[k];
    }
}

// Step C.
void HostConsole::ListRound(const std::vector<RoundScore>& round) {
    Round_Score[0].items.clear();
    Round_Score[0].selected = -1;
    for (const RoundScore& player : round) {
        Round_Score[0].items << RoundEntry(player.name, player.points);
    }
}

// Step D.
void HostConsole::MergeIntoTotals(const std::vector<RoundScore>& round) {
    board_.MergeRound(round);
    ShowBoard();
}

void HostConsole::SetTotals(const QStringList& totals) {
    board_.SetEntries(totals);
    ShowBoard();
}

void HostConsole::ShowBoard() {
    const QString selected = Total_Score.SelectedText();
    Total_Score.items = board_.Entries();
    Total_Score.selected =
        selected.isEmpty() ? -1 : static_cast<int>(Total_Score.items.indexOf(selected));
}

// Step E.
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
