/*
 * Puts the spot-prize button and the winners list on the console, runs a draw with spoken
 * ceremony, and says the winner list on request. Each draw asks the rules for tickets against
 * PrevWinners and picks one with a freshly reseeded random fraction. The winner's name then goes
 * to both PrevWinners and the Winners list, and that list and its button appear.
 */
#include "hosting/spot_prizes.h"

#include "hosting/score_rules.h"
#include "hosting/scoreboards.h"
#include "hosting/spot_prize_rules.h"

namespace kq {

void SpotPrizeArea::BuildButton() {
    c_.controls
        .Put(Spot_Prize,
             Make(ControlKind::Button, QStringLiteral("Spot_Prize"), QStringLiteral("Spot Prize"))
                 .At(1380, 4500, 1035, 315)
                 .Disabled()
                 .Tip(QStringLiteral("Draw a Spot Prize (Door Prize) from among the contestants.")))
        .OnClick([this] { Spot_Prize_Click(); });
}

void SpotPrizeArea::BuildWinners() {
    c_.controls
        .Put(Spots, Make(ControlKind::Button, QStringLiteral("Spots"), QStringLiteral("Spots"))
                        .At(4740, 4875, 900, 285)
                        .Hidden()
                        .Tip(QStringLiteral(
                            "This button will output the list of Spot Prize winners to WA")))
        .OnClick([this] { Spots_Click(); });
    c_.controls.Put(Winners, Make(ControlKind::ListBox, QStringLiteral("Winners"))
                                 .At(4740, 5190, 900, 825)
                                 .Hidden()
                                 .Access(QStringLiteral("Spot prize winners"))
                                 .Tip(QStringLiteral("These people won Spot Prizes")));
}

void SpotPrizeArea::Spot_Prize_Click() {
    ConsoleVoice& voice = c_.voice;
    // An empty board yields no tickets, so the draw stops here before any is picked.
    if (boards_.Totals().isEmpty()) {
        voice.Say(QStringLiteral("Not enough players for a spot prize."));
        return;
    }
    voice.Say(QStringLiteral("Spot prize coming up ...."));
    voice.Say(QStringLiteral("Putting the names of all players in my large hat ...."));
    voice.Say(QStringLiteral("Giving the names a good shake ...."));
    const QString winner = DrawSpotPrize();
    voice.Say(QStringLiteral("........ and the winner is ......."));
    voice.Say(winner);
    // If this draw began a new cycle, PrevWinners was emptied and now holds only this winner,
    // while Winners keeps every winner of the run.
    PrevWinners << winner;
    Winners.items << winner;
    Winners.visible = true;
    Spots.visible = true;
}

// Draws among the players who have not won in this cycle, so that one draw always ends, however
// the board has changed since the cycle began.
QString SpotPrizeArea::DrawSpotPrize() {
    const QStringList& totals = boards_.Totals();
    const std::vector<qsizetype> tickets = SpotPrizeTickets(totals, PrevWinners);
    c_.services.random.Reseed();
    // Uniform's fraction becomes an index into tickets through PickTicket, and that ticket is
    // itself an index into totals.
    return TotalName(totals[PickTicket(tickets, c_.services.random.Uniform())]);
}

void SpotPrizeArea::Spots_Click() {
    c_.voice.Say(QStringLiteral("Spot Prize Winners"));
    const QStringList winners = Winners.items;
    for (const QString& winner : winners) {
        c_.voice.Say(winner);
    }
}

}  // namespace kq
