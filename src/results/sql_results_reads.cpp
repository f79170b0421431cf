// The store's readings: the games, a game's board, the season's standings, a game's race.
#include "results/sql_results_store.h"

#include <QMap>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace kq {

namespace {

// Each game of the season with its present players' totals, each row carrying its game's top
// total so that finding the winners needs no join; worked out once (MATERIALIZED), not again
// for every row that refers to it.
QString GameTotals(const QString& season) {
    // Returns a named subquery meant to follow WITH. `season` is SQL text from SeasonCondition,
    // whose :from and :to are bound later by BindSeason. Rows of players who are gone are left out
    // before `top` is taken, so a deleted player's total never sets a game's top.
    return QStringLiteral(
               "present AS MATERIALIZED (SELECT t.game, t.player, t.total, "
               "MAX(t.total) OVER (PARTITION BY t.game) AS top "
               "FROM games g JOIN game_totals t ON t.game = g.id WHERE ") +
           season + QStringLiteral(" AND t.gone = 0)");
}

// The season's games, as bound values :from and :to (an end day is included).
QString SeasonCondition(const Season& season, const QString& column) {
    // Starting from a condition that is always true lets each bound be appended with AND, and lets
    // callers append their own " AND …". A season with neither day valid keeps every game.
    QString condition = QStringLiteral("1 = 1");
    if (season.from.isValid()) {
        condition += QStringLiteral(" AND ") + column + QStringLiteral(" >= :from");
    }
    if (season.to.isValid()) {
        // The values are compared as text: a stamp such as "yyyy-MM-ddTHH:mm:ss" on the first day
        // sorts after that day's bare date, so >= holds. The end day is bound as the day after it,
        // so every stamp during the end day sorts below that value.
        condition += QStringLiteral(" AND ") + column + QStringLiteral(" < :to");
    }
    return condition;
}

// Binds exactly the placeholders SeasonCondition wrote, because both test isValid on the same
// dates. A query built without SeasonCondition must not be given a season with valid days.
void BindSeason(QSqlQuery& query, const Season& season) {
    if (season.from.isValid()) {
        query.bindValue(QStringLiteral(":from"), season.from.toString(Qt::ISODate));
    }
    if (season.to.isValid()) {
        query.bindValue(QStringLiteral(":to"), season.to.addDays(1).toString(Qt::ISODate));
    }
}

// A search word as a LIKE pattern that matches it anywhere, its own % and _ taken literally.
QString ContainsPattern(const QString& word);

// Runs a page of a list: the season, the player searched for, and the page's place, all bound.
bool RunListQuery(QSqlQuery& query, const QString& sql, const ListQuery& list) {
    // Rows are read once, in order, so the query need not keep them for moving back. :player is
    // bound only when a player is searched for, which matches the callers adding the LIKE clause
    // only then.
    query.setForwardOnly(true);
    query.prepare(sql);
    BindSeason(query, list.season);
    if (!list.player.isEmpty()) {
        query.bindValue(QStringLiteral(":player"), ContainsPattern(list.player));
    }
    query.bindValue(QStringLiteral(":limit"), list.limit);
    query.bindValue(QStringLiteral(":offset"), list.offset);
    return query.exec();
}

// The word is lowercased because every caller compares it with LOWER(column). The backslash
// matches the ESCAPE '\' in that SQL: "a_b" becomes "%a\_b%", so "_" matches only itself.
QString ContainsPattern(const QString& word) {
    QString escaped;
    for (const QChar c : word.toLower()) {
        if (c == u'%' || c == u'_' || c == u'\\') {
            escaped += u'\\';
        }
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

QString Direction(bool descending) {
    return descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
}

}  // namespace

// Finds the newest game of this quiz file still playing whose highest recorded round is
// `lastRound`. A game with no rounds has a NULL maximum and never matches. Only the first row is
// read.
std::optional<QString> SqlResultsStore::ResumableGame(const QString& quizFile, int lastRound) {
    if (!EnsureOpen()) {
        return std::nullopt;
    }
    QSqlQuery query(Db());
    query.prepare(QStringLiteral(
        "SELECT g.game_key FROM games g WHERE g.quiz_file = :file AND g.state = 'playing' AND "
        "(SELECT MAX(r.number) FROM rounds r WHERE r.game = g.id) = :round "
        "ORDER BY g.started DESC"));
    query.bindValue(QStringLiteral(":file"), quizFile);
    query.bindValue(QStringLiteral(":round"), lastRound);
    if (!query.exec() || !query.next()) {
        return std::nullopt;
    }
    return query.value(0).toString();
}

std::vector<GameSummary> SqlResultsStore::Games(const ListQuery& list, GamesOrder order) {
    if (!EnsureOpen()) {
        return {};
    }
    // Sort columns are chosen from this fixed list, never taken from outside text.
    QString sort;
    // Oldest is Newest with the direction turned round. "players" and "winner" are aliases of the
    // SELECT below.
    switch (order) {
        case GamesOrder::Newest:
            sort = QStringLiteral("g.started") + Direction(list.descending);
            break;
        case GamesOrder::Oldest:
            sort = QStringLiteral("g.started") + Direction(!list.descending);
            break;
        case GamesOrder::Quiz:
            sort = QStringLiteral("g.quiz_title") + Direction(list.descending);
            break;
        case GamesOrder::Players:
            sort = QStringLiteral("players") + Direction(list.descending);
            break;
        case GamesOrder::Winner:
            sort = QStringLiteral("winner") + Direction(list.descending);
            break;
    }
    const QString season = SeasonCondition(list.season, QStringLiteral("g.started"));
    // The season condition filters both `present` and the outer games. Games whose totals are all
    // 0, or that have no present players, have no `winners` row. The LEFT JOINs still list them,
    // with 0 players and an empty winner. Several players tied at the top share one `names` value.
    QString sql = QStringLiteral("WITH ") + GameTotals(season) +
                  QStringLiteral(", winners AS (SELECT p.game, ") + dialect_.JoinedNames() +
                  QStringLiteral(
                      " AS names, MAX(p.top) AS top FROM present p WHERE p.total = p.top AND "
                      "p.top > 0 GROUP BY p.game), "
                      "counts AS (SELECT game, COUNT(*) AS players FROM present GROUP BY game) "
                      "SELECT g.game_key, g.started, g.quiz_title, g.quiz_file, "
                      "COALESCE(c.players, 0) AS players, COALESCE(w.names, '') AS winner, "
                      "COALESCE(w.top, 0), g.state FROM games g "
                      "LEFT JOIN counts c ON c.game = g.id "
                      "LEFT JOIN winners w ON w.game = g.id WHERE ") +
                  season;
    // Matches any row of the player in the game, deleted rows included.
    if (!list.player.isEmpty()) {
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM scores s WHERE s.game = g.id AND "
            "LOWER(s.player) LIKE :player ESCAPE '\\')");
    }
    // game_key breaks ties in the chosen sort, so rows with equal keys keep one order from page to
    // page under LIMIT and OFFSET.
    sql += QStringLiteral(" ORDER BY ") + sort +
           QStringLiteral(", g.game_key LIMIT :limit OFFSET :offset");
    QSqlQuery query(Db());
    std::vector<GameSummary> games;
    if (!RunListQuery(query, sql, list)) {
        return games;
    }
    while (query.next()) {
        GameSummary game;
        game.key = query.value(0).toString();
        // A stamp not in kStamp's form gives an invalid QDateTime rather than a failure.
        game.started = QDateTime::fromString(query.value(1).toString(), kStamp);
        game.quizTitle = query.value(2).toString();
        game.quizFile = query.value(3).toString();
        game.players = query.value(4).toInt();
        game.winner = query.value(5).toString();
        game.winningTotal = query.value(6).toInt();
        game.state = query.value(7).toString();
        games.push_back(std::move(game));
    }
    return games;
}

std::optional<GameBoard> SqlResultsStore::Board(const QString& gameKey) {
    if (!EnsureOpen()) {
        return std::nullopt;
    }
    GameBoard board;
    QSqlQuery query(Db());
    query.setForwardOnly(true);
    // The same QSqlQuery is prepared three times: the game's row, its rounds, then its scores. The
    // id, column 4, is needed by the later two.
    query.prepare(QStringLiteral(
        "SELECT started, quiz_title, quiz_file, state, id, host FROM games WHERE game_key = :key"));
    query.bindValue(QStringLiteral(":key"), gameKey);
    if (!query.exec() || !query.next()) {
        return std::nullopt;
    }
    board.game.key = gameKey;
    board.game.started = QDateTime::fromString(query.value(0).toString(), kStamp);
    board.game.quizTitle = query.value(1).toString();
    board.game.quizFile = query.value(2).toString();
    board.game.state = query.value(3).toString();
    board.game.host = query.value(5).toString();
    const qint64 game = query.value(4).toLongLong();

    query.prepare(
        QStringLiteral("SELECT number, tie_breaker, ignored FROM rounds WHERE "
                       "game = :game ORDER BY number"));
    query.bindValue(QStringLiteral(":game"), game);
    if (!query.exec()) {
        return std::nullopt;
    }
    // Maps a round's number to its index in board.rounds, since numbers need not run from 0
    // without gaps.
    QMap<int, std::size_t> column;
    while (query.next()) {
        column.insert(query.value(0).toInt(), board.rounds.size());
        board.rounds.push_back(
            {query.value(0).toInt(), query.value(1).toInt() != 0, query.value(2).toInt() != 0});
    }
    query.prepare(
        QStringLiteral("SELECT round_number, player, points, deleted FROM scores WHERE "
                       "game = :game ORDER BY round_number, position"));
    query.bindValue(QStringLiteral(":game"), game);
    if (!query.exec()) {
        return std::nullopt;
    }
    QMap<QString, std::size_t> line;
    while (query.next()) {
        const int number = query.value(0).toInt();
        const QString player = query.value(1).toString();
        const int points = query.value(2).toInt();
        const bool deleted = query.value(3).toInt() != 0;
        // A player's line starts as deleted, with one empty cell per round. The first row that is
        // not deleted marks it present. A player whose every row was deleted stays deleted, as
        // `gone` does in game_totals.
        if (!line.contains(player)) {
            line.insert(player, board.lines.size());
            BoardLine fresh;
            fresh.player = player;
            fresh.points.resize(board.rounds.size());
            fresh.deleted = true;
            board.lines.push_back(std::move(fresh));
        }
        BoardLine& row = board.lines[line.value(player)];
        const std::size_t at = column.value(number);
        // Cells add every row, deleted or ignored ones too, so a player listed twice in a round
        // with 3 and 2 shows 5. The total counts only rows not deleted in rounds not ignored.
        row.points[at] = row.points[at].value_or(0) + points;
        if (!deleted) {
            row.deleted = false;
            if (!board.rounds[at].ignored) {
                row.total += points;
            }
        }
    }
    // Present players come first, then higher totals. The stable sort keeps the scores' order
    // (round, then position) among equal totals.
    std::stable_sort(board.lines.begin(), board.lines.end(),
                     [](const BoardLine& a, const BoardLine& b) {
                         if (a.deleted != b.deleted) {
                             return !a.deleted;
                         }
                         return a.total > b.total;
                     });
    // `top` starts at 0, so a game whose present totals are all 0 or below has no winner, as in
    // Games.
    int top = 0;
    for (const BoardLine& row : board.lines) {
        if (!row.deleted) {
            ++board.game.players;
            top = std::max(top, row.total);
        }
    }
    QStringList winners;
    for (const BoardLine& row : board.lines) {
        // Every present player tied at the top is named, joined by ", " like the dialect's
        // JoinedNames.
        if (!row.deleted && top > 0 && row.total == top) {
            winners << row.player;
        }
    }
    board.game.winner = winners.join(QStringLiteral(", "));
    board.game.winningTotal = top;
    return board;
}

// Each present game_totals row is one game played. Wins compare with games.top_total, which the
// writes keep up to date, rather than working the top out again.
std::vector<Standing> SqlResultsStore::Standings(const ListQuery& list, StandingsOrder order) {
    if (!EnsureOpen()) {
        return {};
    }
    const QString dir = Direction(list.descending);
    QString sort;
    switch (order) {
        case StandingsOrder::Points:
            sort = QStringLiteral("points") + dir;
            break;
        case StandingsOrder::Games:
            sort = QStringLiteral("games") + dir;
            break;
        case StandingsOrder::Wins:
            sort = QStringLiteral("wins") + dir;
            break;
        case StandingsOrder::BestGame:
            sort = QStringLiteral("best") + dir;
            break;
        case StandingsOrder::Player:
            sort = QStringLiteral("LOWER(player)") + dir;
            break;
    }
    // The season's games come from the index of their days (with their top totals), each
    // game's totals lie together; the players are grouped by sorting what was read.
    QString sql =
        QStringLiteral(
            "SELECT p.player, SUM(p.total) AS points, COUNT(*) AS games, "
            "SUM(CASE WHEN p.total = g.top_total AND g.top_total > 0 THEN 1 ELSE 0 END) AS wins, "
            "MAX(p.total) AS best FROM games g JOIN game_totals p ON p.game = g.id "
            "WHERE p.gone = 0 AND ") +
        SeasonCondition(list.season, QStringLiteral("g.started"));
    if (!list.player.isEmpty()) {
        sql += QStringLiteral(" AND LOWER(p.player) LIKE :player ESCAPE '\\'");
    }
    // Lowercased then exact name break ties, so names differing only in case keep a fixed order
    // across pages.
    sql += QStringLiteral(" GROUP BY p.player ORDER BY ") + sort +
           QStringLiteral(", LOWER(p.player), p.player LIMIT :limit OFFSET :offset");
    QSqlQuery query(Db());
    std::vector<Standing> standings;
    if (!RunListQuery(query, sql, list)) {
        return standings;
    }
    while (query.next()) {
        standings.push_back({query.value(0).toString(), query.value(1).toInt(),
                             query.value(2).toInt(), query.value(3).toInt(),
                             query.value(4).toInt()});
    }
    return standings;
}

// Built from Board, so a game that cannot be read gives an empty race and players come in the
// board's order. Each present player gets one point per round, with a running total. An ignored
// round repeats the total before it: points 3, 5 (ignored), 2 give 3, 3, 5.
std::vector<ResultsStore::RacePoint> SqlResultsStore::Race(const QString& gameKey) {
    std::vector<RacePoint> race;
    const std::optional<GameBoard> board = Board(gameKey);
    if (!board) {
        return race;
    }
    for (const BoardLine& line : board->lines) {
        if (line.deleted) {
            continue;
        }
        int total = 0;
        for (std::size_t r = 0; r < board->rounds.size(); ++r) {
            if (!board->rounds[r].ignored) {
                total += line.points[r].value_or(0);
            }
            race.push_back({board->rounds[r].number, line.player, total});
        }
    }
    return race;
}

}  // namespace kq
