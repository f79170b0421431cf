// Spot prizes: a winner drawn among the players on the leader board with a little ceremony,
// nobody winning twice in a cycle, and the list of every winner said on demand.
#include "hosting/host_console.h"
#include "hosting/score_rules.h"
#include "hosting/spot_prize_rules.h"

namespace kq {

void HostConsole::Spot_Prize_Click() {
    if (Total_Score.items.isEmpty()) {
        Say(QStringLiteral("Not enough players for a spot prize."));
        return;
    }
    Say(QStringLiteral("Spot prize coming up ...."));
    Say(QStringLiteral("Putting the names of all players in my large hat ...."));
    Say(QStringLiteral("Giving the names a good shake ...."));
    const QString winner = DrawSpotPrize();
    Say(QStringLiteral("........ and the winner is ......."));
    Say(winner);
    PrevWinners << winner;
    Winners.items << winner;
    Winners.visible = true;
    Spots.visible = true;
}

// Draws among the players who have not won in this cycle, so that one draw always ends, however
// the board has changed since the cycle began.
QString HostConsole::DrawSpotPrize() {
    const std::vector<qsizetype> tickets = SpotPrizeTickets(Total_Score.items, PrevWinners);
    services_.random.Reseed();
    return TotalName(Total_Score.items[PickTicket(tickets, services_.random.Uniform())]);
}

void HostConsole::Spots_Click() {
    Say(QStringLiteral("Spot Prize Winners"));
    const QStringList winners = Winners.items;
    for (const QString& winner : winners) {
        Say(winner);
    }
}

}  // namespace kq
