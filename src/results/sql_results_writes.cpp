// The store's writes: each one transaction, and each can be repeated without recording anything
// twice.
#include "results/sql_results_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kq {

namespace {

// Each player's total in a game, kept as its rounds are recorded: rounds the host ignored and
// rows of deleted players count nothing; `gone` when every row of the player was deleted.
// Works a game's totals out afresh from its rows.
const QString kTotalsOfAGame = QStringLiteral(
    "INSERT INTO game_totals (game, player, total, gone) "
    "SELECT s.game, s.player, "
    "SUM(CASE WHEN r.ignored = 0 AND s.deleted = 0 THEN s.points ELSE 0 END), MIN(s.deleted) "
    "FROM scores s JOIN rounds r ON r.game = s.game AND r.number = s.round_number "
    "WHERE s.game = :game GROUP BY s.game, s.player");

QString StateText(GameEnd end) {
    return end == GameEnd::Finished ? QStringLiteral("finished") : QStringLiteral("cut short");
}

}  // namespace

FileResult SqlResultsStore::RecordRound(const GameFacts& game, const RoundRecord& round) {
    return InTransaction([&](QString& error) {
        QSqlQuery query(Db());
        query.prepare(QStringLiteral(
            "INSERT INTO games (game_key, started, quiz_file, quiz_title, host, world, state) "
            "VALUES (:key, :started, :file, :title, :host, :world, 'playing') "
            "ON CONFLICT (game_key) DO NOTHING"));
        query.bindValue(QStringLiteral(":key"), game.key);
        query.bindValue(QStringLiteral(":started"), game.started.toString(kStamp));
        query.bindValue(QStringLiteral(":file"), game.quizFile);
        query.bindValue(QStringLiteral(":title"), game.quizTitle);
        query.bindValue(QStringLiteral(":host"), game.host);
        query.bindValue(QStringLiteral(":world"), game.world);
        if (!Exec(query, error)) {
            return false;
        }
        query.prepare(
            QStringLiteral("SELECT g.id, (SELECT COUNT(*) FROM rounds r WHERE r.game = g.id AND "
                           "r.number = :number) FROM games g WHERE g.game_key = :key"));
        query.bindValue(QStringLiteral(":number"), round.number);
        query.bindValue(QStringLiteral(":key"), game.key);
        if (!Exec(query, error)) {
            return false;
        }
        if (!query.next()) {
            error = QStringLiteral("the game was not found after it was written");
            return false;
        }
        const qint64 id = query.value(0).toLongLong();
        if (query.value(1).toInt() > 0) {
            return true;  // recorded before: once is enough
        }
        query.prepare(QStringLiteral(
            "INSERT INTO rounds (game, number, tie_breaker) VALUES (:game, :number, :tie)"));
        query.bindValue(QStringLiteral(":game"), id);
        query.bindValue(QStringLiteral(":number"), round.number);
        query.bindValue(QStringLiteral(":tie"), round.tieBreaker ? 1 : 0);
        if (!Exec(query, error)) {
            return false;
        }
        return InsertScores(id, round, error) && AddTotals(id, round.number, error);
    });
}

// The totals come from the rows just written, so the round is sent once. A player whose total
// stays as it was (no points, still present) is left alone. A player listed twice in a round
// counts once, with both points: SQLite adds the rows one after the other, PostgreSQL changes a
// row only once a statement, so there the round's rows are summed first (which costs a sort).
bool SqlResultsStore::AddTotals(qint64 game, int number, QString& error) {
    QSqlQuery query(Db());
    query.prepare(QStringLiteral("INSERT INTO game_totals (game, player, total, gone) ") +
                  dialect_.RoundPointsPerPlayer() +
                  QStringLiteral("ON CONFLICT (game, player) DO UPDATE SET "
                                 "total = game_totals.total + excluded.total, gone = 0 "
                                 "WHERE excluded.total <> 0 OR game_totals.gone <> 0"));
    query.bindValue(QStringLiteral(":game"), game);
    query.bindValue(QStringLiteral(":number"), number);
    return Exec(query, error) && KeepTopTotal(game, error);
}

bool SqlResultsStore::KeepTopTotal(qint64 game, QString& error) {
    QSqlQuery query(Db());
    query.prepare(QStringLiteral(
        "UPDATE games SET top_total = COALESCE((SELECT MAX(t.total) FROM game_totals t "
        "WHERE t.game = :game AND t.gone = 0), 0) WHERE id = :game"));
    query.bindValue(QStringLiteral(":game"), game);
    return Exec(query, error);
}

bool SqlResultsStore::RecountTotals(const QString& gameKey, QString& error) {
    QSqlQuery query(Db());
    query.prepare(QStringLiteral("SELECT id FROM games WHERE game_key = :key"));
    query.bindValue(QStringLiteral(":key"), gameKey);
    if (!Exec(query, error)) {
        return false;
    }
    if (!query.next()) {
        return true;  // nothing recorded of the game, nothing to count
    }
    const qint64 game = query.value(0).toLongLong();
    query.prepare(QStringLiteral("DELETE FROM game_totals WHERE game = :game"));
    query.bindValue(QStringLiteral(":game"), game);
    if (!Exec(query, error)) {
        return false;
    }
    query.prepare(kTotalsOfAGame);
    query.bindValue(QStringLiteral(":game"), game);
    return Exec(query, error) && KeepTopTotal(game, error);
}

// The whole round goes in as one or two bound values that the database takes apart: binding
// each value on its own through the driver cost most of a large round's time.
bool SqlResultsStore::InsertScores(qint64 game, const RoundRecord& round, QString& error) {
    QSqlQuery query(Db());
    if (!query.prepare(dialect_.InsertScores())) {
        error = Describe(query.lastError());
        return false;
    }
    query.bindValue(QStringLiteral(":game"), game);
    query.bindValue(QStringLiteral(":number"), round.number);
    dialect_.BindScores(query, round.scores);
    return Exec(query, error);
}

FileResult SqlResultsStore::IgnoreRound(const QString& gameKey, int number) {
    return InTransaction([&](QString& error) {
        QSqlQuery query(Db());
        query.prepare(
            QStringLiteral("UPDATE rounds SET ignored = 1 WHERE game = (SELECT id FROM games WHERE "
                           "game_key = :key) AND number = :number"));
        query.bindValue(QStringLiteral(":key"), gameKey);
        query.bindValue(QStringLiteral(":number"), number);
        return Exec(query, error) && RecountTotals(gameKey, error);
    });
}

FileResult SqlResultsStore::DeletePlayer(const QString& gameKey, const QString& player,
                                         int upToRound) {
    return InTransaction([&](QString& error) {
        QSqlQuery query(Db());
        query.prepare(
            QStringLiteral("UPDATE scores SET deleted = 1 WHERE game = (SELECT id FROM games WHERE "
                           "game_key = :key) AND player = :player AND round_number <= :round"));
        query.bindValue(QStringLiteral(":key"), gameKey);
        query.bindValue(QStringLiteral(":player"), player);
        query.bindValue(QStringLiteral(":round"), upToRound);
        return Exec(query, error) && RecountTotals(gameKey, error);
    });
}

void SqlResultsStore::Tidy() {
    if (Db().isOpen()) {
        dialect_.Tidy(Db());
    }
}

FileResult SqlResultsStore::EndGame(const QString& gameKey, GameEnd end) {
    return InTransaction([&](QString& error) {
        QSqlQuery query(Db());
        query.prepare(QStringLiteral("UPDATE games SET state = :state WHERE game_key = :key"));
        query.bindValue(QStringLiteral(":state"), StateText(end));
        query.bindValue(QStringLiteral(":key"), gameKey);
        return Exec(query, error);
    });
}

}  // namespace kq
