// The scoreboards: saying the round's scores and the totals, ignoring the last round, and
// saying a name from the leader board.
#include "core/text_rules.h"
#include "hosting/host_console.h"
#include "hosting/score_rules.h"

namespace kq {

void HostConsole::RScore_Click() {
    Say(QStringLiteral("Scores for Round ") + TrimSpaces(Q_NUM.caption));
    for (const QString& line : RoundAnnouncement(Round_Score[0].items)) {
        Say(line);
    }
}

void HostConsole::TScore_Click() {
    Say(QStringLiteral("Scores after Round ") + TrimSpaces(Q_NUM.caption));
    for (const QString& line : TotalsAnnouncement(Total_Score.items)) {
        Say(line);
    }
}

void HostConsole::Delete_Round_Score_Click() {
    Temp.clear();
    if (board_.TakeBackRound(Round_Score[0].items)) {
        ShowBoard();
        Round_Score[0].items.clear();
        Round_Score[0].selected = -1;
    }
}

void HostConsole::Total_Score_DblClick() {
    if (!Total_Score.items.isEmpty()) {
        Say(TotalName(Total_Score.SelectedText()));
    }
}

}  // namespace kq
