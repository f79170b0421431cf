// The results store on Qt's SQL module: an SQLite file in the working folder by default (its
// write-ahead log lets the results window read while a game writes), or a PostgreSQL server that
// several hosts share. The schema carries its version; an older one is brought forward when the
// store opens, a newer one is refused and left untouched.
//
// Opening and the schema's versions are in sql_results_store.cpp, the writes in
// sql_results_writes.cpp, the readings in sql_results_reads.cpp; what SQLite and PostgreSQL do
// differently is their dialect's (sql_results_dialect.h), the schema's steps a table of their
// own (sql_results_schema.h).
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

#include "results/results_store.h"
#include "results/sql_results_dialect.h"

class QSqlError;
class QSqlQuery;

namespace kq {

// The file name of the SQLite store in the working folder.
inline const QString kResultsFile = QStringLiteral("results.sqlite");

class SqlResultsStore final : public ResultsStore {
public:
    static constexpr int kSchemaVersion = 4;

    // Opens (or makes) the SQLite store at `path`. A store that could not be opened says why in
    // OpenError(), and every operation on it fails with that reason. A `layout` below
    // kSchemaVersion brings the store no further than that: how a store that an older program
    // left is made again, to see it brought forward.
    static std::unique_ptr<SqlResultsStore> OpenSqlite(const QString& path,
                                                       int layout = kSchemaVersion);
    // Opens the store on a PostgreSQL server named by a connection address,
    // postgresql://USER@HOST:PORT/DATABASE (a socket folder as ?host=/run/postgresql). The
    // address holds no password: libpq takes it from PGPASSWORD or the password file (~/.pgpass,
    // or the one PGPASSFILE names). An address with a password is refused, saying why.
    static std::unique_ptr<SqlResultsStore> OpenPostgres(const QString& address,
                                                         int layout = kSchemaVersion);
    // Why `address` cannot name a results server; empty when it can.
    static QString CheckServerAddress(const QString& address);
    ~SqlResultsStore() override;

    SqlResultsStore(const SqlResultsStore&) = delete;
    SqlResultsStore& operator=(const SqlResultsStore&) = delete;

    QString OpenError() const override { return openError_; }

    FileResult RecordRound(const GameFacts& game, const RoundRecord& round) override;
    FileResult IgnoreRound(const QString& gameKey, int number) override;
    FileResult DeletePlayer(const QString& gameKey, const QString& player, int upToRound) override;
    FileResult EndGame(const QString& gameKey, GameEnd end) override;
    // Folds SQLite's write-ahead log back into the file.
    void Tidy() override;

    std::optional<QString> ResumableGame(const QString& quizFile, int lastRound) override;
    std::vector<GameSummary> Games(const ListQuery& query, GamesOrder order) override;
    std::optional<GameBoard> Board(const QString& gameKey) override;
    std::vector<Standing> Standings(const ListQuery& query, StandingsOrder order) override;
    std::vector<RacePoint> Race(const QString& gameKey) override;

    // Lets go of the database; the next operation opens it again.
    void Close();

    // The schema version the store holds (0 when it holds none yet), -1 if it cannot be read.
    int SchemaVersion();

private:
    SqlResultsStore(QString connectionName, QString where, const SqlDialect& dialect);

    // The database's reason, in words a host can read.
    static QString Describe(const QSqlError& error);
    // How a game's start is kept in the store.
    static inline const QString kStamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

    QSqlDatabase Db() const;
    void Prepare();
    bool MigrateAlone();
    bool Migrate();
    bool EnsureOpen();
    FileResult InTransaction(const std::function<bool(QString& error)>& steps);
    bool Exec(QSqlQuery& query, QString& error) const;
    bool InsertScores(qint64 game, const RoundRecord& round, QString& error);
    bool AddTotals(qint64 game, int number, QString& error);
    bool KeepTopTotal(qint64 game, QString& error);
    bool RecountTotals(const QString& gameKey, QString& error);

    QString connection_;
    QString where_;  // the file or server, for messages
    const SqlDialect& dialect_;
    int layout_ = kSchemaVersion;  // the version the store is brought to
    QString openError_;
    QString refusal_;  // why the store is never to be opened
};

}  // namespace kq
