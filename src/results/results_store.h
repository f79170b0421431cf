// The results store: every game a host has played, its rounds and each player's points in them,
// kept after the console has closed. It knows nothing of the console or of any window; the
// console hands it facts (a round was scored, a round ignored, a player deleted, the game over)
// and the results window reads games and standings back.
//
// Every write is one transaction and may be repeated: a write that failed halfway left nothing,
// and a write repeated after it succeeded changes nothing, so a caller that keeps what failed
// and tries again later never records anything twice. Outside text (names, quiz titles, search
// words) only ever reaches the database as bound values.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "core/file_text.h"

namespace kq {

// What is known of a game when its first round is recorded. `key` names the game for good; it
// is made by the caller so that a write repeated after a failure finds the same game.
struct GameFacts {
    QString key;
    QDateTime started;  // local time
    QString quizFile;   // as chosen in the quiz manager
    QString quizTitle;
    QString host;
    QString world;  // where it was played: "practice", an IRC address, the client
};

struct PlayerRound {
    QString player;
    int points = 0;
    int total = 0;  // the player's total on the leader board after the round
};

struct RoundRecord {
    int number = 0;  // the question number
    bool tieBreaker = false;
    std::vector<PlayerRound> scores;  // in the order of the round list
};

enum class GameEnd { Finished, CutShort };

// A date range, both days included; an empty end leaves that side open.
struct Season {
    QDate from;
    QDate to;
};

// A game in the games list.
struct GameSummary {
    QString key;
    QDateTime started;
    QString quizTitle;
    QString quizFile;
    int players = 0;
    QString winner;  // the players with the highest total, ", " between them; empty without points
    int winningTotal = 0;
    QString state;  // "playing", "finished" or "cut short"
    // The host's name; read with a game's board only.
    QString host = QString();
};

// One player's line on a game's board: points per recorded round (ignored rounds included, so
// that the host sees what was taken back) and the final total.
struct BoardLine {
    QString player;
    std::vector<std::optional<int>> points;  // per round of `GameBoard::rounds`; empty if absent
    int total = 0;
    bool deleted = false;  // the host deleted the player's scores
};

struct BoardRound {
    int number = 0;
    bool tieBreaker = false;
    bool ignored = false;
};

struct GameBoard {
    GameSummary game;
    std::vector<BoardRound> rounds;
    std::vector<BoardLine> lines;  // highest total first
};

struct Standing {
    QString player;
    int points = 0;
    int games = 0;
    int wins = 0;
    int bestGame = 0;
};

enum class StandingsOrder { Points, Games, Wins, BestGame, Player };
enum class GamesOrder { Newest, Oldest, Quiz, Players, Winner };

// How a list is read: sorted, filtered by a player's name (part of it, any case), one page.
struct ListQuery {
    Season season;
    QString player;
    int limit = 500;
    int offset = 0;
    bool descending = true;
};

class ResultsStore {
public:
    virtual ~ResultsStore() = default;

    // Why the store could not be opened, or empty when it is ready.
    virtual QString OpenError() const = 0;

    // --- Writing; each is one transaction and can be repeated. A failure's `error` says why in
    // words a host can read ---
    // Records a round, with the game itself if this is its first.
    virtual FileResult RecordRound(const GameFacts& game, const RoundRecord& round) = 0;
    virtual FileResult IgnoreRound(const QString& gameKey, int number) = 0;
    // Marks the player's rows of the rounds up to `upToRound` as deleted.
    virtual FileResult DeletePlayer(const QString& gameKey, const QString& player,
                                    int upToRound) = 0;
    virtual FileResult EndGame(const QString& gameKey, GameEnd end) = 0;
    // The store's upkeep that no write has to wait for, done while nothing waits to be written.
    virtual void Tidy() = 0;

    // --- Reading ---
    // The game still in play on `quizFile` whose last recorded round is `lastRound`, the latest
    // if several; nothing when there is none or the store cannot be read.
    virtual std::optional<QString> ResumableGame(const QString& quizFile, int lastRound) = 0;
    virtual std::vector<GameSummary> Games(const ListQuery& query, GamesOrder order) = 0;
    virtual std::optional<GameBoard> Board(const QString& gameKey) = 0;
    virtual std::vector<Standing> Standings(const ListQuery& query, StandingsOrder order) = 0;
    // Each player's total after every round of the game (ignored rounds and deleted rows left
    // out), in round order: the race.
    struct RacePoint {
        int round = 0;
        QString player;
        int total = 0;
    };
    virtual std::vector<RacePoint> Race(const QString& gameKey) = 0;
};

}  // namespace kq
