/*
 * Builds the race from a board's lines, highest total first, stopping after `leaders` lines that
 * are not deleted.
 */
#include "results/results_charts.h"

namespace kq {

std::vector<RaceLine> LeadersRace(const GameBoard& board, int leaders) {
    std::vector<RaceLine> race;
    for (const BoardLine& line : board.lines) {
        if (static_cast<int>(race.size()) >= leaders) {
            break;
        }
        if (line.deleted) {
            continue;
        }
        RaceLine leader{line.player, {}};
        int total = 0;
        for (std::size_t r = 0; r < board.rounds.size(); ++r) {
            if (!board.rounds[r].ignored && !line.deleted) {
                // Every round gets a pair; absent points add 0, so 3, 4, 2 with round 2 ignored
                // give totals 3, 3, 5.
                total += line.points[r].value_or(0);
            }
            leader.totals.emplace_back(board.rounds[r].number, total);
        }
        race.push_back(std::move(leader));
    }
    return race;
}

}  // namespace kq
