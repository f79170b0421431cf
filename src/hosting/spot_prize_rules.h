// Pure rules of the spot-prize draw: who holds a ticket in the next draw, and when a new cycle
// begins. Every entry of the leader board is a ticket, whatever its total; a player who has won
// in the current cycle holds none until everybody still on the board has won.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kq {

// The indices of the leader-board entries that hold a ticket in the next draw: those whose
// players are not in `prevWinners`. When every player on the board has already won in this
// cycle, a new cycle begins: `prevWinners` is emptied and every entry holds a ticket again. The
// board alone decides this, not the length of `prevWinners`, which still names winners who have
// since been deleted from the board; so the result is empty only when the board is.
std::vector<qsizetype> SpotPrizeTickets(const QStringList& totals, QStringList& prevWinners);

// The ticket a draw picks: `fraction` (from 0 up to but not including 1) times the number of
// tickets, whole part. A fraction out of range picks the nearest end.
qsizetype PickTicket(const std::vector<qsizetype>& tickets, double fraction);

}  // namespace kq
