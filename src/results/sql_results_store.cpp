#include "results/sql_results_store.h"

#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>

namespace kq {

namespace {

const QString kStamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Each player's total in a game, kept as its rounds are recorded: rounds the host ignored and
// rows of deleted players count nothing; `gone` when every row of the player was deleted.
const QString kTotalsTable = QStringLiteral(
    "CREATE TABLE game_totals (game_key TEXT NOT NULL REFERENCES games (game_key), "
    "player TEXT NOT NULL, total INTEGER NOT NULL, gone INTEGER NOT NULL, "
    "PRIMARY KEY (game_key, player))");

// Works a game's totals out afresh from its rows (all games when `oneGame` is false).
QString TotalsFromRows(bool oneGame) {
    return QStringLiteral(
               "INSERT INTO game_totals (game_key, player, total, gone) "
               "SELECT s.game_key, s.player, "
               "SUM(CASE WHEN r.ignored = 0 AND s.deleted = 0 THEN s.points ELSE 0 END), "
               "MIN(s.deleted) FROM scores s "
               "JOIN rounds r ON r.game_key = s.game_key AND r.number = s.round_number ") +
           (oneGame ? QStringLiteral("WHERE s.game_key = :key ") : QString()) +
           QStringLiteral("GROUP BY s.game_key, s.player");
}

// The highest total of a game's present players, for an UPDATE of its row in games.
const QString kTopTotal = QStringLiteral(
    "COALESCE((SELECT MAX(t.total) FROM game_totals t WHERE t.game_key = games.game_key AND "
    "t.gone = 0), 0)");

// One step of the schema from the version before it; steps run in order, each in the
// transaction that also records its version.
const std::vector<std::vector<QString>>& Migrations() {
    static const std::vector<std::vector<QString>> steps = {
        // To version 1.
        {
            QStringLiteral("CREATE TABLE games (game_key TEXT PRIMARY KEY, started TEXT NOT NULL, "
                           "quiz_file TEXT NOT NULL, quiz_title TEXT NOT NULL, host TEXT NOT NULL, "
                           "world TEXT NOT NULL, state TEXT NOT NULL)"),
            QStringLiteral("CREATE INDEX games_started ON games (started)"),
            QStringLiteral("CREATE TABLE rounds (game_key TEXT NOT NULL REFERENCES games "
                           "(game_key), number INTEGER NOT NULL, tie_breaker INTEGER NOT NULL, "
                           "ignored INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (game_key, number))"),
            QStringLiteral(
                "CREATE TABLE scores (game_key TEXT NOT NULL, round_number INTEGER NOT NULL, "
                "position INTEGER NOT NULL, player TEXT NOT NULL, points INTEGER NOT NULL, "
                "total INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0, "
                "PRIMARY KEY (game_key, round_number, position), "
                "FOREIGN KEY (game_key, round_number) REFERENCES rounds (game_key, number))"),
            QStringLiteral("CREATE INDEX scores_player ON scores (player)"),
        },
        // To version 2: the standings read each game's totals, not every round's rows.
        {
            kTotalsTable,
            TotalsFromRows(false),
        },
        // To version 3: each game keeps its top total, so that the standings count wins without
        // ranking every game's players again; the standings read a player's games in one pass
        // of an index that holds all they need. Nothing looks scores up by player alone.
        {
            QStringLiteral("ALTER TABLE games ADD COLUMN top_total INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("UPDATE games SET top_total = ") + kTopTotal,
            QStringLiteral("DROP INDEX scores_player"),
            QStringLiteral(
                "CREATE INDEX games_key_started ON games (game_key, started, top_total)"),
            QStringLiteral(
                "CREATE INDEX game_totals_player ON game_totals (player, game_key, total, gone)"),
        },
    };
    return steps;
}

QString Describe(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

QString StateText(GameEnd end) {
    return end == GameEnd::Finished ? QStringLiteral("finished") : QStringLiteral("cut short");
}

// Each game of the season with its present players' totals, each row carrying its game's top
// total so that finding the winners needs no join; worked out once (MATERIALIZED), not again
// for every row that refers to it.
QString GameTotals(const QString& season) {
    return QStringLiteral(
               "present AS MATERIALIZED (SELECT t.game_key, t.player, t.total, "
               "MAX(t.total) OVER (PARTITION BY t.game_key) AS top "
               "FROM games g JOIN game_totals t ON t.game_key = g.game_key WHERE ") +
           season + QStringLiteral(" AND t.gone = 0)");
}

// The season's games, as bound values :from and :to (an end day is included).
QString SeasonCondition(const Season& season, const QString& column) {
    QString condition = QStringLiteral("1 = 1");
    if (season.from.isValid()) {
        condition += QStringLiteral(" AND ") + column + QStringLiteral(" >= :from");
    }
    if (season.to.isValid()) {
        condition += QStringLiteral(" AND ") + column + QStringLiteral(" < :to");
    }
    return condition;
}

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

// Text as a JSON string: quotes, backslashes and control characters escaped, the rest as it is.
void AppendJsonString(QString& out, const QString& text) {
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    out += u'"';
}

// A round's rows as [[player, points, total], ...], in the order of the round list.
QString ScoresAsJson(const std::vector<PlayerRound>& scores) {
    QString json;
    json.reserve(static_cast<qsizetype>(scores.size()) * 32);
    json += u'[';
    for (const PlayerRound& score : scores) {
        if (json.size() > 1) {
            json += u',';
        }
        json += u'[';
        AppendJsonString(json, score.player);
        json += u',' + QString::number(score.points) + u',' + QString::number(score.total) + u']';
    }
    json += u']';
    return json;
}

QString Direction(bool descending) {
    return descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
}

}  // namespace

SqlResultsStore::SqlResultsStore(QString connectionName, QString where, bool sqlite)
    : connection_(std::move(connectionName)), where_(std::move(where)), sqlite_(sqlite) {}

SqlResultsStore::~SqlResultsStore() {
    {
        QSqlDatabase db = Db();
        if (db.isOpen()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection_);
}

std::unique_ptr<SqlResultsStore> SqlResultsStore::OpenSqlite(const QString& path) {
    const QString name = QStringLiteral("kq_results_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // A store that another program holds locked must not hold the game up: a write that waits
    // longer than this fails and is tried again later.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=50"));
    std::unique_ptr<SqlResultsStore> store(new SqlResultsStore(name, path, true));
    store->Prepare();
    return store;
}

QString SqlResultsStore::CheckServerAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QStringLiteral("postgresql") &&
                           url.scheme() != QStringLiteral("postgres"))) {
        return QStringLiteral(
            "the results server is named as postgresql://USER@HOST:PORT/DATABASE");
    }
    if (!url.password().isEmpty() || QUrlQuery(url).hasQueryItem(QStringLiteral("password"))) {
        return QStringLiteral(
            "the results server's address holds a password, which anyone could read in the "
            "list of processes or the settings; leave it out and give it in PGPASSWORD or in "
            "PostgreSQL's password file (~/.pgpass)");
    }
    if (url.path().size() < 2) {
        return QStringLiteral("the results server's address names no database");
    }
    return QString();
}

std::unique_ptr<SqlResultsStore> SqlResultsStore::OpenPostgres(const QString& address) {
    const QString name = QStringLiteral("kq_results_") + QUuid::createUuid().toString(QUuid::Id128);
    const QString refused = CheckServerAddress(address);
    const QUrl url(address, QUrl::StrictMode);
    // Named without its user: messages name the server, never who logs in.
    const QString where = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toString();
    if (!refused.isEmpty()) {
        std::unique_ptr<SqlResultsStore> store(new SqlResultsStore(name, where, false));
        store->refusal_ = QStringLiteral("The results store cannot be opened: ") + refused + u'.';
        store->openError_ = store->refusal_;
        return store;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    const QUrlQuery query(url);
    // No password is handed over: libpq reads PGPASSWORD and the password file itself.
    db.setHostName(query.hasQueryItem(QStringLiteral("host"))
                       ? query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded)
                       : url.host(QUrl::FullyDecoded));
    if (url.port() > 0) {
        db.setPort(url.port());
    }
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    // A server that is away must not hold the game up for long.
    db.setConnectOptions(QStringLiteral("connect_timeout=2"));
    std::unique_ptr<SqlResultsStore> store(new SqlResultsStore(name, where, false));
    store->Prepare();
    return store;
}

std::unique_ptr<SqlResultsStore> SqlResultsStore::OpenConnection(const QString& connectionName,
                                                                 const QString& where) {
    std::unique_ptr<SqlResultsStore> store(new SqlResultsStore(connectionName, where, false));
    store->Prepare();
    return store;
}

QSqlDatabase SqlResultsStore::Db() const {
    return QSqlDatabase::database(connection_, false);
}

void SqlResultsStore::Prepare() {
    if (!refusal_.isEmpty()) {
        openError_ = refusal_;
        return;
    }
    QSqlDatabase db = Db();
    if (!db.isValid()) {
        openError_ = QStringLiteral("The database driver for the results is missing.");
        return;
    }
    if (!db.open()) {
        openError_ = QStringLiteral("The results store %1 could not be opened: %2")
                         .arg(where_, Describe(db.lastError()));
        db.close();
        return;
    }
    if (!MigrateAlone()) {
        db.close();
        return;
    }
    if (sqlite_) {
        QSqlQuery query(db);
        // The results window reads while a game writes; the log lets both go on.
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // With the log, a commit is safe from the program's crash without waiting for the
        // disk; only a power cut may take the last rounds back, never leave the file broken.
        query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        query.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // The standings read every total of a season; with SQLite's small default cache each
        // reading fetched the file from the system again.
        query.exec(QStringLiteral("PRAGMA cache_size=-32768"));
    }
}

int SqlResultsStore::SchemaVersion() {
    QSqlDatabase db = Db();
    if (!db.tables().contains(QStringLiteral("kq_schema"))) {
        return db.lastError().isValid() ? -1 : 0;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT version FROM kq_schema")) || !query.next()) {
        return -1;
    }
    return query.value(0).toInt();
}

// Hosts sharing a server may start at once: one brings the schema forward while the others
// wait, then find it done.
bool SqlResultsStore::MigrateAlone() {
    if (sqlite_) {
        return Migrate();  // SQLite's own lock keeps a second writer out
    }
    constexpr int kSchemaLock = 0x4b51;
    QSqlQuery lock(Db());
    lock.prepare(QStringLiteral("SELECT pg_advisory_lock(:key)"));
    lock.bindValue(QStringLiteral(":key"), kSchemaLock);
    if (!lock.exec()) {
        openError_ = QStringLiteral("The results store %1 could not be read: %2")
                         .arg(where_, Describe(lock.lastError()));
        return false;
    }
    const bool migrated = Migrate();
    lock.prepare(QStringLiteral("SELECT pg_advisory_unlock(:key)"));
    lock.bindValue(QStringLiteral(":key"), kSchemaLock);
    lock.exec();
    return migrated;
}

// Nothing is written before the version has been read: a newer store stays exactly as it was.
bool SqlResultsStore::Migrate() {
    const int version = SchemaVersion();
    if (version < 0) {
        openError_ = QStringLiteral("The results store %1 could not be read: %2")
                         .arg(where_, Describe(Db().lastError()));
        return false;
    }
    if (version > kSchemaVersion) {
        openError_ = QStringLiteral(
                         "The results store %1 was written by a newer version of Kestrine Quiz "
                         "(its layout is version %2, this program knows up to %3). It has been "
                         "left as it is; results are not recorded.")
                         .arg(where_)
                         .arg(version)
                         .arg(kSchemaVersion);
        return false;
    }
    for (int v = version; v < kSchemaVersion; ++v) {
        const StoreResult step = InTransaction([this, v](QString& error) {
            QSqlQuery query(Db());
            // Run as they are, not prepared: PostgreSQL prepares no statement that makes a table.
            std::vector<QString> statements = Migrations()[static_cast<std::size_t>(v)];
            if (v == 0) {
                statements.push_back(
                    QStringLiteral("CREATE TABLE kq_schema (version INTEGER NOT NULL)"));
                statements.push_back(QStringLiteral("INSERT INTO kq_schema (version) VALUES (0)"));
            }
            for (const QString& statement : statements) {
                if (!query.exec(statement)) {
                    error = Describe(query.lastError());
                    return false;
                }
            }
            query.prepare(QStringLiteral("UPDATE kq_schema SET version = :version"));
            query.bindValue(QStringLiteral(":version"), v + 1);
            return Exec(query, error);
        });
        if (!step.ok) {
            openError_ = QStringLiteral("The results store %1 could not be prepared: %2")
                             .arg(where_, step.error);
            return false;
        }
    }
    return true;
}

bool SqlResultsStore::Exec(QSqlQuery& query, QString& error) const {
    if (query.exec()) {
        return true;
    }
    error = Describe(query.lastError());
    return false;
}

void SqlResultsStore::Close() {
    QSqlDatabase db = Db();
    if (db.isOpen()) {
        db.close();
    }
}

// A store that failed is closed and opened afresh at the next write or reading: a file made
// writable again, space cleared or a server back takes writes without a restart.
bool SqlResultsStore::EnsureOpen() {
    if (Db().isOpen()) {
        return true;
    }
    openError_.clear();
    Prepare();
    return Db().isOpen();
}

StoreResult SqlResultsStore::InTransaction(const std::function<bool(QString& error)>& steps) {
    if (!EnsureOpen()) {
        return StoreResult::Failed(openError_);
    }
    QSqlDatabase db = Db();
    QString error;
    if (!db.transaction()) {
        error = Describe(db.lastError());
    } else if (!steps(error)) {
        db.rollback();
    } else if (!db.commit()) {
        error = Describe(db.lastError());
        db.rollback();
    } else {
        return {};
    }
    db.close();
    return StoreResult::Failed(error);
}

StoreResult SqlResultsStore::RecordRound(const GameFacts& game, const RoundRecord& round) {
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
            QStringLiteral("SELECT 1 FROM rounds WHERE game_key = :key AND number = :number"));
        query.bindValue(QStringLiteral(":key"), game.key);
        query.bindValue(QStringLiteral(":number"), round.number);
        if (!Exec(query, error)) {
            return false;
        }
        if (query.next()) {
            return true;  // recorded before: once is enough
        }
        query.prepare(QStringLiteral(
            "INSERT INTO rounds (game_key, number, tie_breaker) VALUES (:key, :number, :tie)"));
        query.bindValue(QStringLiteral(":key"), game.key);
        query.bindValue(QStringLiteral(":number"), round.number);
        query.bindValue(QStringLiteral(":tie"), round.tieBreaker ? 1 : 0);
        if (!Exec(query, error)) {
            return false;
        }
        return InsertScores(game.key, round, error) && AddTotals(game.key, round.number, error);
    });
}

// A player listed twice in a round counts once, with both points: one row a statement can
// change only once. The totals come from the rows just written, so the round is sent once.
bool SqlResultsStore::AddTotals(const QString& gameKey, int number, QString& error) {
    QSqlQuery query(Db());
    query.prepare(
        QStringLiteral("INSERT INTO game_totals (game_key, player, total, gone) "
                       "SELECT game_key, player, SUM(points), 0 FROM scores "
                       "WHERE game_key = :key AND round_number = :number GROUP BY game_key, player "
                       "ON CONFLICT (game_key, player) DO UPDATE SET "
                       "total = game_totals.total + excluded.total, gone = 0"));
    query.bindValue(QStringLiteral(":key"), gameKey);
    query.bindValue(QStringLiteral(":number"), number);
    return Exec(query, error) && KeepTopTotal(gameKey, error);
}

bool SqlResultsStore::KeepTopTotal(const QString& gameKey, QString& error) {
    QSqlQuery query(Db());
    query.prepare(QStringLiteral("UPDATE games SET top_total = ") + kTopTotal +
                  QStringLiteral(" WHERE game_key = :key"));
    query.bindValue(QStringLiteral(":key"), gameKey);
    return Exec(query, error);
}

bool SqlResultsStore::RecountTotals(const QString& gameKey, QString& error) {
    QSqlQuery query(Db());
    query.prepare(QStringLiteral("DELETE FROM game_totals WHERE game_key = :key"));
    query.bindValue(QStringLiteral(":key"), gameKey);
    if (!Exec(query, error)) {
        return false;
    }
    query.prepare(TotalsFromRows(true));
    query.bindValue(QStringLiteral(":key"), gameKey);
    return Exec(query, error) && KeepTopTotal(gameKey, error);
}

// The whole round goes in as one bound value, a JSON array that the database takes apart:
// binding each value on its own through the driver cost most of a large round's time.
bool SqlResultsStore::InsertScores(const QString& gameKey, const RoundRecord& round,
                                   QString& error) {
    QSqlQuery query(Db());
    const QString sql =
        sqlite_ ? QStringLiteral(
                      "INSERT INTO scores (game_key, round_number, position, player, points, "
                      "total) SELECT :key, :number, r.key + 1, json_extract(r.value, '$[0]'), "
                      "json_extract(r.value, '$[1]'), json_extract(r.value, '$[2]') "
                      "FROM json_each(:rows) r")
                : QStringLiteral(
                      "INSERT INTO scores (game_key, round_number, position, player, points, "
                      "total) SELECT :key, :number, r.n, r.v ->> 0, CAST(r.v ->> 1 AS INTEGER), "
                      "CAST(r.v ->> 2 AS INTEGER) "
                      "FROM json_array_elements(CAST(:rows AS json)) WITH ORDINALITY AS r (v, n)");
    if (!query.prepare(sql)) {
        error = Describe(query.lastError());
        return false;
    }
    query.bindValue(QStringLiteral(":key"), gameKey);
    query.bindValue(QStringLiteral(":number"), round.number);
    query.bindValue(QStringLiteral(":rows"), ScoresAsJson(round.scores));
    return Exec(query, error);
}

StoreResult SqlResultsStore::IgnoreRound(const QString& gameKey, int number) {
    return InTransaction([&](QString& error) {
        QSqlQuery query(Db());
        query.prepare(QStringLiteral(
            "UPDATE rounds SET ignored = 1 WHERE game_key = :key AND number = :number"));
        query.bindValue(QStringLiteral(":key"), gameKey);
        query.bindValue(QStringLiteral(":number"), number);
        return Exec(query, error) && RecountTotals(gameKey, error);
    });
}

StoreResult SqlResultsStore::DeletePlayer(const QString& gameKey, const QString& player,
                                          int upToRound) {
    return InTransaction([&](QString& error) {
        QSqlQuery query(Db());
        query.prepare(QStringLiteral(
            "UPDATE scores SET deleted = 1 WHERE game_key = :key AND player = :player AND "
            "round_number <= :round"));
        query.bindValue(QStringLiteral(":key"), gameKey);
        query.bindValue(QStringLiteral(":player"), player);
        query.bindValue(QStringLiteral(":round"), upToRound);
        return Exec(query, error) && RecountTotals(gameKey, error);
    });
}

StoreResult SqlResultsStore::EndGame(const QString& gameKey, GameEnd end) {
    return InTransaction([&](QString& error) {
        QSqlQuery query(Db());
        query.prepare(QStringLiteral("UPDATE games SET state = :state WHERE game_key = :key"));
        query.bindValue(QStringLiteral(":state"), StateText(end));
        query.bindValue(QStringLiteral(":key"), gameKey);
        return Exec(query, error);
    });
}

std::optional<QString> SqlResultsStore::ResumableGame(const QString& quizFile, int lastRound) {
    if (!EnsureOpen()) {
        return std::nullopt;
    }
    QSqlQuery query(Db());
    query.prepare(QStringLiteral(
        "SELECT g.game_key FROM games g WHERE g.quiz_file = :file AND g.state = 'playing' AND "
        "(SELECT MAX(r.number) FROM rounds r WHERE r.game_key = g.game_key) = :round "
        "ORDER BY g.started DESC"));
    query.bindValue(QStringLiteral(":file"), quizFile);
    query.bindValue(QStringLiteral(":round"), lastRound);
    if (!query.exec() || !query.next()) {
        return std::nullopt;
    }
    return query.value(0).toString();
}

QString SqlResultsStore::Aggregate() const {
    return sqlite_ ? QStringLiteral("group_concat(p.player, ', ')")
                   : QStringLiteral("string_agg(p.player, ', ' ORDER BY p.player)");
}

std::vector<GameSummary> SqlResultsStore::Games(const ListQuery& list, GamesOrder order) {
    if (!EnsureOpen()) {
        return {};
    }
    // Sort columns are chosen from this fixed list, never taken from outside text.
    QString sort;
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
    QString sql = QStringLiteral("WITH ") + GameTotals(season) +
                  QStringLiteral(", winners AS (SELECT p.game_key, ") + Aggregate() +
                  QStringLiteral(
                      " AS names, MAX(p.top) AS top FROM present p WHERE p.total = p.top AND "
                      "p.top > 0 GROUP BY p.game_key), "
                      "counts AS (SELECT game_key, COUNT(*) AS players FROM present GROUP BY "
                      "game_key) "
                      "SELECT g.game_key, g.started, g.quiz_title, g.quiz_file, "
                      "COALESCE(c.players, 0) AS players, COALESCE(w.names, '') AS winner, "
                      "COALESCE(w.top, 0), g.state FROM games g "
                      "LEFT JOIN counts c ON c.game_key = g.game_key "
                      "LEFT JOIN winners w ON w.game_key = g.game_key WHERE ") +
                  season;
    if (!list.player.isEmpty()) {
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM scores s WHERE s.game_key = g.game_key AND "
            "LOWER(s.player) LIKE :player ESCAPE '\\')");
    }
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
    query.prepare(QStringLiteral(
        "SELECT started, quiz_title, quiz_file, state FROM games WHERE game_key = :key"));
    query.bindValue(QStringLiteral(":key"), gameKey);
    if (!query.exec() || !query.next()) {
        return std::nullopt;
    }
    board.game.key = gameKey;
    board.game.started = QDateTime::fromString(query.value(0).toString(), kStamp);
    board.game.quizTitle = query.value(1).toString();
    board.game.quizFile = query.value(2).toString();
    board.game.state = query.value(3).toString();

    query.prepare(
        QStringLiteral("SELECT number, tie_breaker, ignored FROM rounds WHERE "
                       "game_key = :key ORDER BY number"));
    query.bindValue(QStringLiteral(":key"), gameKey);
    if (!query.exec()) {
        return std::nullopt;
    }
    QMap<int, std::size_t> column;
    while (query.next()) {
        column.insert(query.value(0).toInt(), board.rounds.size());
        board.rounds.push_back(
            {query.value(0).toInt(), query.value(1).toInt() != 0, query.value(2).toInt() != 0});
    }
    query.prepare(
        QStringLiteral("SELECT round_number, player, points, deleted FROM scores WHERE "
                       "game_key = :key ORDER BY round_number, position"));
    query.bindValue(QStringLiteral(":key"), gameKey);
    if (!query.exec()) {
        return std::nullopt;
    }
    QMap<QString, std::size_t> line;
    while (query.next()) {
        const int number = query.value(0).toInt();
        const QString player = query.value(1).toString();
        const int points = query.value(2).toInt();
        const bool deleted = query.value(3).toInt() != 0;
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
        row.points[at] = row.points[at].value_or(0) + points;
        if (!deleted) {
            row.deleted = false;
            if (!board.rounds[at].ignored) {
                row.total += points;
            }
        }
    }
    std::stable_sort(board.lines.begin(), board.lines.end(),
                     [](const BoardLine& a, const BoardLine& b) {
                         if (a.deleted != b.deleted) {
                             return !a.deleted;
                         }
                         return a.total > b.total;
                     });
    int top = 0;
    for (const BoardLine& row : board.lines) {
        if (!row.deleted) {
            ++board.game.players;
            top = std::max(top, row.total);
        }
    }
    QStringList winners;
    for (const BoardLine& row : board.lines) {
        if (!row.deleted && top > 0 && row.total == top) {
            winners << row.player;
        }
    }
    board.game.winner = winners.join(QStringLiteral(", "));
    board.game.winningTotal = top;
    return board;
}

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
    // SQLite is told to walk the players' index and look each game up, so that the players
    // come already grouped: left to itself, without statistics, it reads game by game and sorts
    // every row by player afterwards, several times slower.
    const QString join = sqlite_ ? QStringLiteral(" CROSS JOIN ") : QStringLiteral(" JOIN ");
    QString sql =
        QStringLiteral(
            "SELECT p.player, SUM(p.total) AS points, COUNT(*) AS games, "
            "SUM(CASE WHEN p.total = g.top_total AND g.top_total > 0 THEN 1 ELSE 0 END) AS wins, "
            "MAX(p.total) AS best FROM game_totals p") +
        join + QStringLiteral("games g ON g.game_key = p.game_key WHERE p.gone = 0 AND ") +
        SeasonCondition(list.season, QStringLiteral("g.started"));
    if (!list.player.isEmpty()) {
        sql += QStringLiteral(" AND LOWER(p.player) LIKE :player ESCAPE '\\'");
    }
    sql += QStringLiteral(" GROUP BY p.player ORDER BY ") + sort +
           QStringLiteral(", p.player LIMIT :limit OFFSET :offset");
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
