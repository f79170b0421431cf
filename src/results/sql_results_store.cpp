#include "results/sql_results_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>

#include "results/sql_results_schema.h"

namespace kq {

// The driver's reason on one line, without a stop of its own: it goes inside a sentence, and a
// server's message comes over several lines, indented with tabs.
QString SqlResultsStore::Describe(const QSqlError& error) {
    QString text = error.text().simplified();
    while (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

SqlResultsStore::SqlResultsStore(QString connectionName, QString where, const SqlDialect& dialect)
    : connection_(std::move(connectionName)), where_(std::move(where)), dialect_(dialect) {}

SqlResultsStore::~SqlResultsStore() {
    {
        QSqlDatabase db = Db();
        if (db.isOpen()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection_);
}

std::unique_ptr<SqlResultsStore> SqlResultsStore::OpenSqlite(const QString& path, int layout) {
    const QString name = QStringLiteral("kq_results_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // A store that another program holds locked must not hold the game up: a write that waits
    // longer than this fails and is tried again later.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=50"));
    std::unique_ptr<SqlResultsStore> store(new SqlResultsStore(name, path, Sqlite()));
    store->layout_ = layout;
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

std::unique_ptr<SqlResultsStore> SqlResultsStore::OpenPostgres(const QString& address, int layout) {
    const QString name = QStringLiteral("kq_results_") + QUuid::createUuid().toString(QUuid::Id128);
    const QString refused = CheckServerAddress(address);
    const QUrl url(address, QUrl::StrictMode);
    // Named without its user: messages name the server, never who logs in.
    const QString where = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toString();
    if (!refused.isEmpty()) {
        std::unique_ptr<SqlResultsStore> store(new SqlResultsStore(name, where, Postgres()));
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
    std::unique_ptr<SqlResultsStore> store(new SqlResultsStore(name, where, Postgres()));
    store->layout_ = layout;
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
    dialect_.Configure(db);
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

// Hosts sharing a store may start at once: one brings the schema forward while the others
// wait, then find it done.
bool SqlResultsStore::MigrateAlone() {
    QSqlError lockError;
    if (!dialect_.LockSchema(Db(), lockError)) {
        openError_ = QStringLiteral("The results store %1 could not be read: %2")
                         .arg(where_, Describe(lockError));
        return false;
    }
    const bool migrated = Migrate();
    dialect_.UnlockSchema(Db());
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
                         "left as it is, and nothing is recorded in it.")
                         .arg(where_)
                         .arg(version)
                         .arg(kSchemaVersion);
        return false;
    }
    for (int v = version; v < layout_; ++v) {
        const FileResult step = InTransaction([this, v](QString& error) {
            QSqlQuery query(Db());
            // Run as they are, not prepared: PostgreSQL prepares no statement that makes a table.
            for (const QString& statement : SchemaStatements(v + 1, dialect_.Flag())) {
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

FileResult SqlResultsStore::InTransaction(const std::function<bool(QString& error)>& steps) {
    if (!EnsureOpen()) {
        return FileResult::Failure(openError_);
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
        return FileResult::Success();
    }
    db.close();
    return FileResult::Failure(error);
}

}  // namespace kq
