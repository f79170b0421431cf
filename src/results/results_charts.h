// Pictures of the results: a game's race (each leader's total after every round) and the
// standings as bars. Drawing them needs a charting library that not every build of the program
// has; the results window and the pages ask through this interface and do without pictures when
// they are handed none.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "results/results_store.h"

namespace kq {

enum class PictureFormat { Png, Svg };

// In pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// One leader's total after each round: (round number, total) in round order.
struct RaceLine {
    QString player;
    std::vector<std::pair<int, int>> totals;
};

class ResultsCharts {
public:
    virtual ~ResultsCharts() = default;

    // The picture's bytes in the format asked for; empty when it could not be drawn.
    virtual QByteArray Race(const std::vector<RaceLine>& lines, PictureSize size,
                            PictureFormat format) = 0;
    virtual QByteArray Standings(const std::vector<Standing>& standings, PictureSize size,
                                 PictureFormat format) = 0;
};

// How many leaders a race shows, and how many players the standings' bars.
inline constexpr int kRaceLeaders = 5;
inline constexpr int kStandingBars = 10;

// The race of the game's leaders (the first `leaders` players of its final board still in it),
// each line in round order; rounds the host ignored add nothing.
std::vector<RaceLine> LeadersRace(const GameBoard& board, int leaders = kRaceLeaders);

}  // namespace kq
