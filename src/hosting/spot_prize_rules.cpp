/*
 * Builds the ticket list for a spot-prize draw by filtering leader-board entries against the
 * cycle's winners, starting a new cycle when that leaves nothing, and turns a fraction into one
 * ticket.
 */
#include "hosting/spot_prize_rules.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "hosting/score_rules.h"

namespace kq {

namespace {

// Matches on the name TotalName takes from each entry, so a winner listed in several entries loses
// all of them; returns indices into totals in board order.
std::vector<qsizetype> NotYetWon(const QStringList& totals, const QStringList& prevWinners) {
    const QSet<QString> won(prevWinners.begin(), prevWinners.end());
    std::vector<qsizetype> tickets;
    for (qsizetype i = 0; i < totals.size(); ++i) {
        if (!won.contains(TotalName(totals[i]))) {
            tickets.push_back(i);
        }
    }
    return tickets;
}

}  // namespace

std::vector<qsizetype> SpotPrizeTickets(const QStringList& totals, QStringList& prevWinners) {
    std::vector<qsizetype> tickets = NotYetWon(totals, prevWinners);
    if (tickets.empty() && !totals.isEmpty()) {
        prevWinners.clear();
        tickets = NotYetWon(totals, prevWinners);
    }
    return tickets;
}

// With 4 tickets, 0.6 gives floor(2.4) = 2, the third ticket; 1.0 gives 4, held to 3; a negative
// or NaN fraction gives 0.
qsizetype PickTicket(const std::vector<qsizetype>& tickets, double fraction) {
    const double count = static_cast<double>(tickets.size());
    const double scaled = std::floor(fraction * count);
    // A fraction outside [0, 1) must still pick a ticket that exists.
    const std::size_t index =
        scaled > 0 ? static_cast<std::size_t>(std::min(scaled, count - 1)) : 0;
    return tickets[index];
}

}  // namespace kq
