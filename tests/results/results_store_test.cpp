// The results store on real SQLite files in scratch folders.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "results/game_recorder.h"
#include "results/results_export.h"
#include "results/sql_results_store.h"
#include "support/full_disk.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"

namespace kq {
namespace {

const QString kHostile =
    QStringLiteral("Robert'); DROP TABLE scores;-- \"<script>alert(1)</script>\", a,b\r\nnext");

GameFacts Game(const QString& key, const QString& day, const QString& title = QStringLiteral("Q")) {
    return {key,
            QDateTime::fromString(day + QStringLiteral("T20:00:00"), Qt::ISODate),
            title + QStringLiteral(".KTZ"),
            title,
            QStringLiteral("Quiz Master"),
            QStringLiteral("practice")};
}

ListQuery Within(Season season, QString player = QString()) {
    ListQuery query;
    query.season = season;
    query.player = std::move(player);
    return query;
}

RoundRecord Round(int number, std::vector<PlayerRound> scores) {
    return {number, false, std::move(scores)};
}

// Runs one SQL statement on the file through a connection of its own.
QVariant Raw(const QString& path, const QString& sql) {
    const QString name = QUuid::createUuid().toString();
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(sql);
        if (query.next()) {
            value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class ResultsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = SqlResultsStore::OpenSqlite(Path());
        ASSERT_EQ(store->OpenError(), QString());
    }
    QString Path() const { return folder.File(kResultsFile); }

    test::ScratchFolder folder;
    std::unique_ptr<SqlResultsStore> store;
};

TEST_F(ResultsStoreTest, HostileNamesRoundTripAsData) {
    const QString longName(200, u'é');
    ASSERT_TRUE(
        store
            ->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"), kHostile),
                          Round(1, {{kHostile, 5, 5}, {longName, 3, 3}}))
            .ok);
    const std::optional<GameBoard> board = store->Board(QStringLiteral("g1"));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->game.quizTitle, kHostile);
    ASSERT_EQ(board->lines.size(), 2u);
    EXPECT_EQ(board->lines[0].player, kHostile);
    EXPECT_EQ(board->lines[1].player, longName);
    EXPECT_EQ(board->game.winner, kHostile);
    // The search word is data too: its quote and % find only what they say.
    EXPECT_EQ(
        store->Standings(Within({}, QStringLiteral("'); drop")), StandingsOrder::Points).size(),
        1u);
    EXPECT_EQ(store->Standings(Within({}, QStringLiteral("%")), StandingsOrder::Points).size(), 0u);
}

TEST_F(ResultsStoreTest, RecordingARoundTwiceKeepsItOnce) {
    const GameFacts game = Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"));
    ASSERT_TRUE(store->RecordRound(game, Round(1, {{QStringLiteral("Ann"), 5, 5}})).ok);
    ASSERT_TRUE(store->RecordRound(game, Round(1, {{QStringLiteral("Ann"), 5, 5}})).ok);
    EXPECT_EQ(Raw(Path(), QStringLiteral("SELECT COUNT(*) FROM scores")).toInt(), 1);
    EXPECT_EQ(Raw(Path(), QStringLiteral("SELECT COUNT(*) FROM games")).toInt(), 1);
}

// Two games: Ann wins the first, Bob the second after a round of his was ignored and Cid was
// deleted; the standings count only what still stands.
TEST_F(ResultsStoreTest, StandingsCountWhatStands) {
    const GameFacts first = Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"));
    const GameFacts second = Game(QStringLiteral("g2"), QStringLiteral("2026-03-08"));
    const QString ann = QStringLiteral("Ann"), bob = QStringLiteral("bob b"),
                  cid = QStringLiteral("Cid");
    ASSERT_TRUE(store->RecordRound(first, Round(1, {{ann, 5, 5}, {bob, 0, 0}})).ok);
    ASSERT_TRUE(store->RecordRound(first, Round(2, {{ann, 1, 6}, {bob, 3, 3}})).ok);
    ASSERT_TRUE(store->EndGame(QStringLiteral("g1"), GameEnd::Finished).ok);
    ASSERT_TRUE(store->RecordRound(second, Round(1, {{bob, 4, 4}, {cid, 9, 9}, {ann, 2, 2}})).ok);
    ASSERT_TRUE(store->RecordRound(second, Round(2, {{bob, 7, 11}})).ok);
    ASSERT_TRUE(store->IgnoreRound(QStringLiteral("g2"), 2).ok);
    ASSERT_TRUE(store->DeletePlayer(QStringLiteral("g2"), cid, 2).ok);
    ASSERT_TRUE(store->EndGame(QStringLiteral("g2"), GameEnd::CutShort).ok);

    const std::vector<Standing> all = store->Standings({}, StandingsOrder::Points);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].player, ann);
    EXPECT_EQ(all[0].points, 8);
    EXPECT_EQ(all[0].games, 2);
    EXPECT_EQ(all[0].wins, 1);
    EXPECT_EQ(all[0].bestGame, 6);
    EXPECT_EQ(all[1].player, bob);
    EXPECT_EQ(all[1].points, 7);
    EXPECT_EQ(all[1].wins, 1);
    EXPECT_EQ(all[1].bestGame, 4);

    const std::vector<GameSummary> games = store->Games({}, GamesOrder::Newest);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].key, QStringLiteral("g2"));
    EXPECT_EQ(games[0].players, 2);
    EXPECT_EQ(games[0].winner, bob);
    EXPECT_EQ(games[0].state, QStringLiteral("cut short"));
    EXPECT_EQ(games[1].state, QStringLiteral("finished"));

    const std::optional<GameBoard> board = store->Board(QStringLiteral("g2"));
    ASSERT_TRUE(board);
    ASSERT_EQ(board->rounds.size(), 2u);
    EXPECT_TRUE(board->rounds[1].ignored);
    ASSERT_EQ(board->lines.size(), 3u);
    EXPECT_EQ(board->lines[2].player, cid);
    EXPECT_TRUE(board->lines[2].deleted);
    EXPECT_EQ(board->lines[0].points[1], 7);  // shown, though it no longer counts
    EXPECT_EQ(board->lines[0].total, 4);

    // The season, a search, and each sort.
    const Season march8{QDate(2026, 3, 2), QDate(2026, 3, 8)};
    EXPECT_EQ(store->Games(Within(march8), GamesOrder::Newest).size(), 1u);
    EXPECT_EQ(store->Standings(Within(march8), StandingsOrder::Points)[0].player, bob);
    EXPECT_EQ(store->Standings(Within({}, QStringLiteral("BOB")), StandingsOrder::Points).size(),
              1u);
    struct Case {
        StandingsOrder order;
        bool descending;
        QString first;
    };
    for (const Case& c :
         {Case{StandingsOrder::Games, true, ann}, Case{StandingsOrder::BestGame, false, bob},
          Case{StandingsOrder::Player, true, bob}, Case{StandingsOrder::Player, false, ann}}) {
        ListQuery query;
        query.descending = c.descending;
        EXPECT_EQ(store->Standings(query, c.order)[0].player, c.first) << static_cast<int>(c.order);
    }
}

// What --export-results writes: the season's standings, as a page or as CSV by the file's name.
TEST_F(ResultsStoreTest, ExportsTheSeasonsStandingsByTheFilesName) {
    ASSERT_TRUE(store
                    ->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")),
                                  Round(1, {{QStringLiteral("Ann"), 5, 5}}))
                    .ok);
    ASSERT_TRUE(store
                    ->RecordRound(Game(QStringLiteral("g2"), QStringLiteral("2026-04-01")),
                                  Round(1, {{kHostile, 2, 2}}))
                    .ok);
    EXPECT_EQ(ExportStandings(*store, {QDate(2026, 3, 1), QDate(2026, 3, 31)},
                              folder.File(QStringLiteral("march.csv"))),
              QString());
    EXPECT_EQ(
        folder.Read(QStringLiteral("march.csv")),
        QByteArray("\xEF\xBB\xBFPlace,Player,Points,Games,Wins,Best game\r\n1,Ann,5,1,1,5\r\n"));
    EXPECT_EQ(ExportStandings(*store, {}, folder.File(QStringLiteral("all.HTML"))), QString());
    const QString page = QString::fromUtf8(folder.Read(QStringLiteral("all.HTML")));
    EXPECT_TRUE(page.contains(kHostile.toHtmlEscaped()));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Ann</td>")));
    const QString nowhere = folder.File(QStringLiteral("missing/s.csv"));
    EXPECT_TRUE(ExportStandings(*store, {}, nowhere)
                    .startsWith(nowhere + QStringLiteral(" could not be written: ")));
}

TEST_F(ResultsStoreTest, AResumedGameIsFoundByItsQuizAndLastRound) {
    const GameFacts game = Game(QStringLiteral("g1"), QStringLiteral("2026-03-01"));
    ASSERT_TRUE(store->RecordRound(game, Round(3, {{QStringLiteral("Ann"), 5, 5}})).ok);
    EXPECT_EQ(store->ResumableGame(game.quizFile, 3), QStringLiteral("g1"));
    EXPECT_EQ(store->ResumableGame(game.quizFile, 2), std::nullopt);
    EXPECT_EQ(store->ResumableGame(QStringLiteral("q.ktz"), 3), std::nullopt);
    ASSERT_TRUE(store->EndGame(QStringLiteral("g1"), GameEnd::Finished).ok);
    EXPECT_EQ(store->ResumableGame(game.quizFile, 3), std::nullopt);
}

TEST_F(ResultsStoreTest, SchemaIsVersionedAndWritesAhead) {
    EXPECT_EQ(store->SchemaVersion(), SqlResultsStore::kSchemaVersion);
    EXPECT_EQ(Raw(Path(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    ASSERT_TRUE(store
                    ->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")),
                                  Round(1, {{QStringLiteral("Ann"), 5, 5}}))
                    .ok);
    store.reset();
    store = SqlResultsStore::OpenSqlite(Path());
    EXPECT_EQ(store->OpenError(), QString());
    EXPECT_EQ(store->Games({}, GamesOrder::Newest).size(), 1u);
}

TEST_F(ResultsStoreTest, AnEmptyFileIsBroughtForward) {
    store.reset();
    QFile::remove(Path());
    folder.Write(kResultsFile, QByteArray());
    store = SqlResultsStore::OpenSqlite(Path());
    EXPECT_EQ(store->OpenError(), QString());
    EXPECT_EQ(store->SchemaVersion(), SqlResultsStore::kSchemaVersion);
}

TEST_F(ResultsStoreTest, ANewerSchemaIsRefusedAndLeftAsItIs) {
    store.reset();
    Raw(Path(), QStringLiteral("UPDATE kq_schema SET version = 99"));
    Raw(Path(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QByteArray before = FileBytes(Path());
    store = SqlResultsStore::OpenSqlite(Path());
    EXPECT_EQ(store->OpenError(),
              QStringLiteral("The results store %1 was written by a newer version of Kestrine "
                             "Quiz (its layout is version 99, this program knows up to 1). It has "
                             "been left as it is; results are not recorded.")
                  .arg(Path()));
    EXPECT_FALSE(
        store->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")), Round(1, {}))
            .ok);
    store.reset();
    EXPECT_EQ(FileBytes(Path()), before);
}

// The recorder keeps what it could not write and writes it, once, when the store is back; the
// host hears of the outage once.
struct Outage {
    std::function<void()> fail;
    std::function<void()> recover;
};

void PlayThroughOutage(ResultsStore& store, const Outage& outage, const QString& path) {
    StoreRecorder recorder(store, QStringLiteral("practice"));
    recorder.BeginGame(QDateTime(QDate(2026, 3, 1), QTime(20, 0)), QStringLiteral("Q.KTZ"),
                       QStringLiteral("Q"), QStringLiteral("Host"), 0);
    recorder.RoundScored(Round(1, {{QStringLiteral("Ann"), 5, 5}}));
    EXPECT_EQ(recorder.TakeNews(), QString());
    outage.fail();
    recorder.RoundScored(Round(2, {{QStringLiteral("Ann"), 1, 6}, {QStringLiteral("Bob"), 2, 2}}));
    EXPECT_TRUE(
        recorder.TakeNews().startsWith(QStringLiteral("The results could not be recorded (")));
    recorder.RoundScored(Round(3, {{QStringLiteral("Bob"), 5, 7}}));
    recorder.RoundIgnored(3);
    EXPECT_EQ(recorder.TakeNews(), QString());  // told once
    EXPECT_EQ(recorder.Waiting(), 3);
    outage.recover();
    recorder.GameOver(GameEnd::Finished);
    EXPECT_EQ(recorder.Waiting(), 0);
    EXPECT_EQ(Raw(path, QStringLiteral("SELECT COUNT(*) FROM scores")).toInt(), 4);
    EXPECT_EQ(Raw(path, QStringLiteral("SELECT COUNT(*) FROM rounds WHERE ignored = 1")).toInt(),
              1);
    EXPECT_EQ(Raw(path, QStringLiteral("SELECT state FROM games")).toString(),
              QStringLiteral("finished"));
}

TEST(ResultsStoreFaults, AFullDiskCostsNoRound) {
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
                      path);
}

TEST(ResultsStoreFaults, AReadOnlyFileCostsNoRound) {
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
                      path);
}

// Another program holds the store locked: the write gives up at once and is made later.
TEST(ResultsStoreFaults, ALockedStoreCostsNoRound) {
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
                          path);
        lock.finish();
        locker.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace
}  // namespace kq
