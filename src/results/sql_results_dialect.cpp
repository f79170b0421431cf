#include "results/sql_results_dialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <charconv>

namespace kq {

namespace {

// Text as a JSON string: quotes, backslashes and control characters escaped, the rest as it is.
void AppendJsonString(QString& out, const QString& text) {
    out += u'"';
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'"' || c == u'\\' || c.unicode() < 0x20;
    });
    if (plain) {  // most names: taken whole
        out += text;
        out += u'"';
        return;
    }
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

// A round's players as a JSON array of their names, in the order of the round list.
QString NamesAsJson(const std::vector<PlayerRound>& scores) {
    QString json;
    json.reserve(static_cast<qsizetype>(scores.size()) * 16);
    json += u'[';
    for (const PlayerRound& score : scores) {
        if (json.size() > 1) {
            json += u',';
        }
        AppendJsonString(json, score.player);
    }
    json += u']';
    return json;
}

// Each of a round's points and totals as kNumberWidth characters of decimal digits, right
// aligned, row after row: SQLite cuts a row's numbers out of these bytes by their place (a part
// of a blob is found without reading what comes before it) and reads them as integers. Taking
// them out of JSON arrays cost more than writing the rows.
constexpr int kNumberWidth = 11;  // a sign and the ten digits of any int

QByteArray NumbersAsDigits(const std::vector<PlayerRound>& scores) {
    QByteArray digits(static_cast<qsizetype>(scores.size()) * 2 * kNumberWidth, ' ');
    char* field = digits.data();
    for (const PlayerRound& score : scores) {
        for (const int number : {score.points, score.total}) {
            std::array<char, kNumberWidth> text{};
            char* end = std::to_chars(text.data(), text.data() + text.size(), number).ptr;
            const auto length = end - text.data();
            std::copy(text.data(), end, field + kNumberWidth - length);
            field += kNumberWidth;
        }
    }
    return digits;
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

class SqliteDialect final : public SqlDialect {
public:
    DialectFlag Flag() const override { return kSqlite; }

    void Configure(QSqlDatabase db) const override {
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
        // Folding the log back into the file waits for the disk: at SQLite's default, every
        // 1,000 pages, a round of 5,000 players waited for it every 15th round (about 45 ms,
        // 3 ms a round on average). Tidy() folds it between rounds; this is only for a writer
        // that never tidies.
        query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=10000"));
    }

    // SQLite's own lock keeps a second writer out.
    bool LockSchema(QSqlDatabase, QSqlError&) const override { return true; }
    void UnlockSchema(QSqlDatabase) const override {}

    // The names as a JSON array, the numbers as fixed-width digits (see NumbersAsDigits).
    QString InsertScores() const override {
        return QStringLiteral(
                   "INSERT INTO scores (game, round_number, position, player, points, total) "
                   "SELECT :game, :number, r.key + 1, r.value, "
                   "CAST(substr(:numbers, r.key * %1 + 1, %2) AS INTEGER), "
                   "CAST(substr(:numbers, r.key * %1 + %3, %2) AS INTEGER) "
                   "FROM json_each(:names) r")
            .arg(2 * kNumberWidth)
            .arg(kNumberWidth)
            .arg(kNumberWidth + 1);
    }

    void BindScores(QSqlQuery& query, const std::vector<PlayerRound>& scores) const override {
        query.bindValue(QStringLiteral(":numbers"), NumbersAsDigits(scores));
        query.bindValue(QStringLiteral(":names"), NamesAsJson(scores));
    }

    // SQLite adds a player's rows to the total one after the other.
    QString RoundPointsPerPlayer() const override {
        return QStringLiteral(
            "SELECT game, player, points, 0 FROM scores "
            "WHERE game = :game AND round_number = :number ");
    }

    QString JoinedNames() const override { return QStringLiteral("group_concat(p.player, ', ')"); }

    void Tidy(QSqlDatabase db) const override {
        QSqlQuery query(db);
        // The log is emptied as well (TRUNCATE): between rounds the store holds no more of the
        // disk than its file, and a disk that filled up meanwhile shows at the next round's
        // write, which is then kept for later as any failed write. A reader in the way (the
        // results window) is waited for at most the store's 50 ms; the fold is then made at a
        // later tidy.
        query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
};

class PostgresDialect final : public SqlDialect {
public:
    DialectFlag Flag() const override { return kPostgres; }

    void Configure(QSqlDatabase) const override {}

    // Hosts sharing a server may start at once: one brings the schema forward while the
    // others wait, then find it done.
    bool LockSchema(QSqlDatabase db, QSqlError& error) const override {
        QSqlQuery lock(db);
        lock.prepare(QStringLiteral("SELECT pg_advisory_lock(:key)"));
        lock.bindValue(QStringLiteral(":key"), kSchemaLock);
        if (!lock.exec()) {
            error = lock.lastError();
            return false;
        }
        return true;
    }

    void UnlockSchema(QSqlDatabase db) const override {
        QSqlQuery lock(db);
        lock.prepare(QStringLiteral("SELECT pg_advisory_unlock(:key)"));
        lock.bindValue(QStringLiteral(":key"), kSchemaLock);
        lock.exec();
    }

    // The round's rows as one JSON array.
    QString InsertScores() const override {
        return QStringLiteral(
            "INSERT INTO scores (game, round_number, position, player, points, total) "
            "SELECT :game, :number, r.n, r.v ->> 0, CAST(r.v ->> 1 AS INTEGER), "
            "CAST(r.v ->> 2 AS INTEGER) "
            "FROM json_array_elements(CAST(:rows AS json)) WITH ORDINALITY AS r (v, n)");
    }

    void BindScores(QSqlQuery& query, const std::vector<PlayerRound>& scores) const override {
        query.bindValue(QStringLiteral(":rows"), ScoresAsJson(scores));
    }

    // PostgreSQL changes a row only once a statement: a player listed twice in a round is
    // summed first (which costs a sort).
    QString RoundPointsPerPlayer() const override {
        return QStringLiteral(
            "SELECT game, player, SUM(points), 0 FROM scores "
            "WHERE game = :game AND round_number = :number "
            "GROUP BY game, player ");
    }

    QString JoinedNames() const override {
        return QStringLiteral("string_agg(p.player, ', ' ORDER BY p.player)");
    }

    void Tidy(QSqlDatabase) const override {}

private:
    static constexpr int kSchemaLock = 0x4b51;
};

}  // namespace

const SqlDialect& Sqlite() {
    static const SqliteDialect dialect;
    return dialect;
}

const SqlDialect& Postgres() {
    static const PostgresDialect dialect;
    return dialect;
}

}  // namespace kq
