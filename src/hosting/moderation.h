// Player moderation: a right click on the leader board deletes the selected player's scores
// and offers to ignore that player's answers for the rest of the console's life.
#pragma once

#include "core/control_set.h"
#include "hosting/area_context.h"

namespace kq {

class BoardsArea;
class ReviewArea;

class ModerationArea {
public:
    ModerationArea(AreaContext context, BoardsArea& boards, ReviewArea& review)
        : c_(context), boards_(boards), review_(review) {}
    // Binds the right click on the leader board, which the boards built.
    void Build();

private:
    void Total_Score_MouseDown(const ControlEvent& event);
    void KeepOutOfTheRound(const QString& name);

    AreaContext c_;
    BoardsArea& boards_;
    ReviewArea& review_;
};

}  // namespace kq
