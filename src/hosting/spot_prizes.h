// Spot prizes: a winner drawn among the players on the leader board with a little ceremony,
// nobody winning twice in a cycle, and the list of every winner said on demand.
#pragma once

#include <QStringList>

#include "core/control.h"
#include "hosting/area_context.h"

namespace kq {

class BoardsArea;

class SpotPrizeArea {
public:
    SpotPrizeArea(AreaContext context, BoardsArea& boards) : c_(context), boards_(boards) {}
    // "Spot Prize" stands in the row of play buttons; the winners beside the scoring panel.
    void BuildButton();
    void BuildWinners();

    void AllowDraw(bool allow) { Spot_Prize.enabled = allow; }

private:
    void Spot_Prize_Click();
    void Spots_Click();
    QString DrawSpotPrize();

    AreaContext c_;
    BoardsArea& boards_;
    Control Spot_Prize;
    Control Spots, Winners;   // hidden until the first spot prize is drawn
    QStringList PrevWinners;  // the winners of the current cycle
};

}  // namespace kq
