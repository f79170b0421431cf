// The scoreboards: the round list (and, in a "Find The Phrase" round, one list per scramble),
// the leader board with its totals, "Round Score" and "Total Score" that say them, "Ignore
// Round", and a double click that says a name from the leader board.
#pragma once

#include <QStringList>
#include <array>
#include <vector>

#include "core/control.h"
#include "hosting/area_context.h"
#include "hosting/leader_board.h"
#include "hosting/score_rules.h"

namespace kq {

class BoardsArea {
public:
    explicit BoardsArea(AreaContext context) : c_(context) {}
    void Build();

    // --- The round list ---
    const QStringList& RoundEntries() const { return Round_Score[0].items; }
    void ListRound(QStringList entries);
    void ClearRound() { ListRound({}); }
    // Says the round's scores, as "Round Score" does.
    void SayRoundScores();
    // Takes the last round entry of `name` off the round list.
    void DropFromRound(const QString& name);
    // Takes every entry of `name` off the lists of the phrase's scrambles.
    void DropFromStages(const QString& name);

    // --- The lists of a phrase's scrambles, 1 to 3 ---
    const QStringList& StageEntries(int stage) const { return Round_Score[stage].items; }
    // Shows a scramble's scores over the round list.
    void ShowStage(int stage, QStringList entries);
    void PutStagesAside();

    // --- The leader board ---
    const QStringList& Totals() const { return Total_Score.items; }
    int SelectedTotal() const { return Total_Score.selected; }
    // Folds a round's scores into the totals; returns each round entry's total now.
    std::vector<int> MergeRound(const std::vector<RoundScore>& round);
    // Puts these total entries on the leader board, in board order.
    void SetTotals(const QStringList& totals);
    void RemoveTotal(int index);
    // Binds the press of a mouse button on the leader board (the moderation's right click).
    void OnLeaderBoardPress(EventHandler handler);

private:
    void RScore_Click();
    void TScore_Click();
    void Delete_Round_Score_Click();
    void Total_Score_DblClick();
    // Shows the board's entries, the same entry selected as before if it is still there.
    void ShowBoard();
    void MoveStageList(int stage, bool intoView);

    AreaContext c_;
    // The board's records are where the totals live; `Total_Score.items` shows them and is
    // rewritten from them after every change.
    LeaderBoard board_;
    Control Total_Score;
    std::array<Control, 4> Round_Score;  // 0 the round list; 1 to 3 the phrase stage lists
};

}  // namespace kq
