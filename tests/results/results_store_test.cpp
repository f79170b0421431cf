// The results store on real SQLite files in scratch folders.
#include <QCoreApplication>

#include "results/results_store_cases.h"
#include "support/full_disk.h"
#include "support/read_only_folder.h"

namespace kq {
namespace {

// The folder is static, so every call in this program gives the same path. `clear` therefore
// deletes files, not the folder.
QString SqlitePath() {
    static test::ScratchFolder folder;
    return folder.File(kResultsFile);
}

QVariant Raw(const QString& path, const QString& sql) {
    return RawOn(
        QStringLiteral("QSQLITE"), [&](QSqlDatabase& db) { db.setDatabaseName(path); }, sql);
}

// SQLite is never unavailable, so the empty reason always lets the cases run.
const StoreBackend kSqlite{
    "SQLite",
    [] { return QString(); },
    [] {
        // In write-ahead mode SQLite keeps "-wal" and "-shm" files beside the database. Left
        // behind, they could carry old pages into the next test.
        QFile::remove(SqlitePath());
        QFile::remove(SqlitePath() + QStringLiteral("-wal"));
        QFile::remove(SqlitePath() + QStringLiteral("-shm"));
    },
    [] { return SqlResultsStore::OpenSqlite(SqlitePath()); },
    [](int layout) { return SqlResultsStore::OpenSqlite(SqlitePath(), layout); },
    [](const QString& sql) { return Raw(SqlitePath(), sql); },
};

INSTANTIATE_TEST_SUITE_P(Sqlite, ResultsStoreTest, ::testing::Values(&kSqlite), BackendName);

// If the file cannot be opened, this returns an empty array.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = SqlResultsStore::OpenSqlite(Path());
        ASSERT_EQ(store->OpenError(), QString());
    }
    QString Path() const { return folder.File(kResultsFile); }

    test::ScratchFolder folder;
    std::unique_ptr<SqlResultsStore> store;
};

TEST_F(SqliteStoreTest, WritesAhead) {
    EXPECT_EQ(Raw(Path(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

// A zero-byte file must be treated as a new store and given the current schema, not refused.
TEST_F(SqliteStoreTest, AnEmptyFileIsBroughtForward) {
    store.reset();
    QFile::remove(Path());
    folder.Write(kResultsFile, QByteArray());
    store = SqlResultsStore::OpenSqlite(Path());
    EXPECT_EQ(store->OpenError(), QString());
    EXPECT_EQ(store->SchemaVersion(), SqlResultsStore::kSchemaVersion);
}

TEST_F(SqliteStoreTest, ANewerSchemaIsRefusedAndLeftAsItIs) {
    store.reset();
    Raw(Path(), QStringLiteral("UPDATE kq_schema SET version = 99"));
    // The TRUNCATE checkpoint moves the update into the main file and empties the log. Without it,
    // the byte snapshot below would miss the change.
    Raw(Path(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QByteArray before = FileBytes(Path());
    store = SqlResultsStore::OpenSqlite(Path());
    EXPECT_EQ(store->OpenError(),
              QStringLiteral("The results store %1 was written by a newer version of Kestrine "
                             "Quiz (its layout is version 99, this program knows up to 4). It has "
                             "been left as it is, and nothing is recorded in it.")
                  .arg(Path()));
    EXPECT_FALSE(
        store->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")), Round(1, {}))
            .ok);
    store.reset();
    // Byte-identical after opening, a refused write and closing: a refused store is never written.
    EXPECT_EQ(FileBytes(Path()), before);
}

// The recorder keeps what it could not write and writes it, once, when the store is back; the
// host hears of the outage once.
struct Outage {
    std::function<void()> fail;
    std::function<void()> recover;
};

// Round 1 is written. Then the store fails, so round 2, round 3 and the ignoring of round 3 wait
// in the recorder; that is 3. The host gets one message. GameOver after recovery writes them all:
// 4 score rows (Ann 1, Ann 2, Bob 2, Bob 3), one ignored round, and the state "finished".
void PlayThroughOutage(ResultsStore& store, const Outage& outage,
                       const std::function<QVariant(const QString&)>& raw) {
    StoreRecorder recorder(store, QStringLiteral("practice"));
    recorder.BeginGame(QDateTime(QDate(2026, 3, 1), QTime(20, 0)), QStringLiteral("Q.KTZ"),
                       QStringLiteral("Q"), QStringLiteral("Host"), 0);
    recorder.RoundScored(Round(1, {{QStringLiteral("Ann"), 5, 5}}));
    EXPECT_EQ(recorder.TakeNews(), QString());
    outage.fail();
    recorder.RoundScored(Round(2, {{QStringLiteral("Ann"), 1, 6}, {QStringLiteral("Bob"), 2, 2}}));
    EXPECT_TRUE(
        recorder.TakeNews().startsWith(QStringLiteral("The results could not be recorded. ")));
    recorder.RoundScored(Round(3, {{QStringLiteral("Bob"), 5, 7}}));
    recorder.RoundIgnored(3);
    EXPECT_EQ(recorder.TakeNews(), QString());  // told once
    EXPECT_EQ(recorder.Waiting(), 3);
    outage.recover();
    recorder.GameOver(GameEnd::Finished);
    EXPECT_EQ(recorder.Waiting(), 0);
    EXPECT_EQ(raw(QStringLiteral("SELECT COUNT(*) FROM scores")).toInt(), 4);
    EXPECT_EQ(raw(QStringLiteral("SELECT COUNT(*) FROM rounds WHERE ignored = 1")).toInt(), 1);
    EXPECT_EQ(raw(QStringLiteral("SELECT state FROM games")).toString(),
              QStringLiteral("finished"));
}

// Skipped where no full disk can be made.
TEST(ResultsStoreFaults, AFullDiskCostsNoRound) {
    KQ_SKIP_WITHOUT_FULL_DISK();
    test::FullDisk disk;
    const QString path = disk.File(kResultsFile);
    std::unique_ptr<SqlResultsStore> store = SqlResultsStore::OpenSqlite(path);
    ASSERT_EQ(store->OpenError(), QString());
    // Closed first, so that no write-ahead log that a checkpoint would give back holds space.
    PlayThroughOutage(*store,
                      {[&] {
                           store->Close();
                           disk.Fill();
                       },
                       [&] { disk.Free(); }},
                      [&](const QString& sql) { return Raw(path, sql); });
}

TEST(ResultsStoreFaults, AReadOnlyFileCostsNoRound) {
    KQ_SKIP_WITHOUT_READ_ONLY_FOLDER();
    test::ReadOnlyFolder folder;
    const QString path = folder.File(kResultsFile);
    std::unique_ptr<SqlResultsStore> store = SqlResultsStore::OpenSqlite(path);
    ASSERT_EQ(store->OpenError(), QString());
    // The file is made read-only between two rounds, when the store does not hold it.
    PlayThroughOutage(*store,
                      {[&] {
                           store->Close();
                           folder.ReadOnly();
                       },
                       [&] { folder.Writable(); }},
                      [&](const QString& sql) { return Raw(path, sql); });
}

// Another program holds the store locked: the write gives up at once and is made later.
TEST(ResultsStoreFaults, ALockedStoreCostsNoRound) {
    // BEGIN IMMEDIATE on a second connection takes SQLite's write lock, and COMMIT releases it.
    // The store's writes in between must fail quickly and be queued.
    test::ScratchFolder folder;
    const QString path = folder.File(kResultsFile);
    std::unique_ptr<SqlResultsStore> store = SqlResultsStore::OpenSqlite(path);
    ASSERT_EQ(store->OpenError(), QString());
    const QString name = QStringLiteral("locker");
    {
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        locker.setDatabaseName(path);
        ASSERT_TRUE(locker.open());
        QSqlQuery lock(locker);
        PlayThroughOutage(*store,
                          {[&] { lock.exec(QStringLiteral("BEGIN IMMEDIATE")); },
                           [&] { lock.exec(QStringLiteral("COMMIT")); }},
                          [&](const QString& sql) { return Raw(path, sql); });
        // The query and the connection are closed inside the block, so removeDatabase finds
        // nothing in use.
        lock.finish();
        locker.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace
}  // namespace kq
