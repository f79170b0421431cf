// What differs between the two databases the results store runs on, SQLite and PostgreSQL: the
// store picks one dialect when it opens and asks it, instead of testing which database it has
// wherever they differ. A dialect holds no state; the two are made once for the program.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "results/results_store.h"

class QSqlError;
class QSqlQuery;

namespace kq {

// The databases as flags, so that a step of the schema can name those it is for.
enum DialectFlag : unsigned { kSqlite = 1u, kPostgres = 2u, kEveryDialect = kSqlite | kPostgres };

class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    virtual DialectFlag Flag() const = 0;

    // Sets up a connection just opened, its schema brought forward.
    virtual void Configure(QSqlDatabase db) const = 0;

    // Keeps other hosts from bringing the schema forward until UnlockSchema: false, with the
    // database's error, when the lock cannot be taken.
    virtual bool LockSchema(QSqlDatabase db, QSqlError& error) const = 0;
    virtual void UnlockSchema(QSqlDatabase db) const = 0;

    // Inserts a round's rows into scores from the values BindScores binds, with :game and
    // :number bound by the caller.
    virtual QString InsertScores() const = 0;
    virtual void BindScores(QSqlQuery& query, const std::vector<PlayerRound>& scores) const = 0;

    // A round's points per player, as rows (game, player, points, 0) for game_totals, from the
    // round's rows in scores (:game and :number bound by the caller), ending in a blank.
    virtual QString RoundPointsPerPlayer() const = 0;

    // The names of a group's players (p.player), ", " between them.
    virtual QString JoinedNames() const = 0;

    // The store's upkeep that no write has to wait for.
    virtual void Tidy(QSqlDatabase db) const = 0;
};

const SqlDialect& Sqlite();
const SqlDialect& Postgres();

}  // namespace kq
