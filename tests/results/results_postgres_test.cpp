// The results store on a real PostgreSQL server that the tests start (support/postgres_server.h):
// the store's cases as on SQLite, two consoles writing at once, and the server killed mid-round.
#include <QSqlError>
#include <future>
#include <thread>

#include "results/recorder_thread.h"
#include "results/results_journal.h"
#include "results/results_store_cases.h"
#include "support/postgres_server.h"

namespace kq {
namespace {

// One server for the whole program, started at its first use and stopped when the tests end;
// each test begins on an empty database.
std::unique_ptr<test::PostgresServer> server;

test::PostgresServer& Server() {
    if (!server) {
        server = std::make_unique<test::PostgresServer>();
        server->Start();
    }
    return *server;
}

class StopTheServer : public ::testing::Environment {
public:
    void TearDown() override { server.reset(); }
};
const ::testing::Environment* const stopTheServer =
    ::testing::AddGlobalTestEnvironment(new StopTheServer);

QString Unavailable() {
    if (!Server().Unavailable().isEmpty()) {
        return QStringLiteral("no PostgreSQL server here: ") + Server().Unavailable();
    }
    return QString();
}

QVariant Raw(const QString& sql) {
    return RawOn(
        QStringLiteral("QPSQL"),
        [](QSqlDatabase& db) {
            db.setHostName(Server().SocketDir());
            db.setUserName(QString::fromLatin1(test::PostgresServer::kUser));
            db.setDatabaseName(QString::fromLatin1(test::PostgresServer::kDatabase));
        },
        sql);
}

void Clear() {
    Raw(QStringLiteral("DROP SCHEMA public CASCADE"));
    Raw(QStringLiteral("CREATE SCHEMA public"));
}

const StoreBackend kPostgres{
    "PostgreSQL",
    Unavailable,
    Clear,
    [] { return SqlResultsStore::OpenPostgres(Server().Address()); },
    [](int layout) { return SqlResultsStore::OpenPostgres(Server().Address(), layout); },
    Raw,
};

INSTANTIATE_TEST_SUITE_P(Postgres, ResultsStoreTest, ::testing::Values(&kPostgres), BackendName);

class PostgresStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = Unavailable(); !why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        Clear();
    }
};

// The password never travels in the address: one that holds it is refused, saying why.
TEST_F(PostgresStoreTest, AnAddressIsCheckedBeforeAnythingIsOpened) {
    struct Case {
        QString address;
        QString why;  // part of the refusal, empty when accepted
    };
    for (const Case& c : {
             Case{QStringLiteral("postgresql://kq@db.example/results"), QString()},
             Case{QStringLiteral("postgres://kq@/results?host=/run/postgresql"), QString()},
             Case{QStringLiteral("postgresql://kq:hunter2@db.example/results"),
                  QStringLiteral("holds a password")},
             Case{QStringLiteral("postgresql://kq@db.example/results?password=hunter2"),
                  QStringLiteral("holds a password")},
             Case{QStringLiteral("mysql://kq@db.example/results"),
                  QStringLiteral("postgresql://USER@HOST:PORT/DATABASE")},
             Case{QStringLiteral("postgresql://kq@db.example"),
                  QStringLiteral("names no database")},
         }) {
        const QString refusal = SqlResultsStore::CheckServerAddress(c.address);
        if (c.why.isEmpty()) {
            EXPECT_EQ(refusal, QString()) << c.address.toStdString();
        } else {
            EXPECT_TRUE(refusal.contains(c.why)) << c.address.toStdString();
        }
    }
    const std::unique_ptr<SqlResultsStore> store = SqlResultsStore::OpenPostgres(
        QStringLiteral("postgresql://kq:hunter2@/postgres?host=") + Server().SocketDir());
    EXPECT_TRUE(store->OpenError().contains(QStringLiteral("PGPASSWORD")));
    EXPECT_FALSE(store->OpenError().contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(store
                     ->RecordRound(Game(QStringLiteral("g1"), QStringLiteral("2026-03-01")),
                                   Round(1, {{QStringLiteral("Ann"), 1, 1}}))
                     .ok);
}

// A console: a store of its own on its own thread, recording `rounds` rounds of `players`.
void PlayGame(const QString& host, int rounds, int players) {
    const std::unique_ptr<SqlResultsStore> store =
        SqlResultsStore::OpenPostgres(Server().Address());
    StoreRecorder recorder(*store, QStringLiteral("practice"));
    recorder.BeginGame(QDateTime(QDate(2026, 3, 1), QTime(20, 0)), host + QStringLiteral(".KTZ"),
                       host, host, 0);
    for (int r = 1; r <= rounds; ++r) {
        RoundRecord round{r, false, {}};
        for (int p = 0; p < players; ++p) {
            round.scores.push_back({QStringLiteral("%1 player %2").arg(host).arg(p), 1, r});
        }
        recorder.RoundScored(round);
    }
    recorder.GameOver(GameEnd::Finished);
    // A write that met the other console's first start is made at the next one, never lost.
    for (int tries = 0; tries < 50 && !recorder.Retry(); ++tries) {
        QThread::msleep(20);
    }
    EXPECT_EQ(recorder.Waiting(), 0) << host.toStdString();
}

TEST_F(PostgresStoreTest, TwoConsolesWritingAtOnceLoseNothing) {
    std::thread first([] { PlayGame(QStringLiteral("Ann"), 30, 40); });
    std::thread second([] { PlayGame(QStringLiteral("Bob"), 30, 40); });
    first.join();
    second.join();
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM games WHERE state = 'finished'")).toInt(),
              2);
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM rounds")).toInt(), 60);
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM scores")).toInt(), 2 * 30 * 40);
    const std::unique_ptr<SqlResultsStore> store =
        SqlResultsStore::OpenPostgres(Server().Address());
    ListQuery everyone;
    everyone.limit = 1000;
    EXPECT_EQ(store->Standings(everyone, StandingsOrder::Points).size(), 80u);
}

// The server dies while a round is being written (its scores wait behind a lock that another
// session holds) and comes back later: the round, and the one after it, are written once each.
TEST_F(PostgresStoreTest, TheServerKilledMidRoundCostsNoRoundAndDoublesNone) {
    std::promise<void> twoRecorded;
    std::promise<void> locked;
    std::promise<void> serverBack;
    std::shared_future<void> back = serverBack.get_future().share();
    int waitingWhenBack = -1;
    std::thread console([&] {
        const std::unique_ptr<SqlResultsStore> store =
            SqlResultsStore::OpenPostgres(Server().Address());
        StoreRecorder recorder(*store, QStringLiteral("practice"));
        recorder.BeginGame(QDateTime(QDate(2026, 3, 1), QTime(20, 0)), QStringLiteral("Q.KTZ"),
                           QStringLiteral("Q"), QStringLiteral("Host"), 0);
        const auto round = [](int number) {
            RoundRecord record{number, false, {}};
            for (int p = 0; p < 100; ++p) {
                record.scores.push_back({QStringLiteral("P%1").arg(p), 1, number});
            }
            return record;
        };
        recorder.RoundScored(round(1));
        recorder.RoundScored(round(2));
        twoRecorded.set_value();
        locked.get_future().wait();
        recorder.RoundScored(round(3));  // waits on the lock until the server dies
        EXPECT_TRUE(
            recorder.TakeNews().startsWith(QStringLiteral("The results could not be recorded. ")));
        back.wait();
        waitingWhenBack = recorder.Waiting();
        recorder.RoundScored(round(4));
        recorder.GameOver(GameEnd::Finished);
        EXPECT_EQ(recorder.Waiting(), 0);
    });
    twoRecorded.get_future().wait();
    {
        const QString name = QStringLiteral("locker");
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        locker.setHostName(Server().SocketDir());
        locker.setUserName(QString::fromLatin1(test::PostgresServer::kUser));
        locker.setDatabaseName(QString::fromLatin1(test::PostgresServer::kDatabase));
        ASSERT_TRUE(locker.open()) << locker.lastError().text().toStdString();
        QSqlQuery lock(locker);
        ASSERT_TRUE(locker.transaction());
        ASSERT_TRUE(lock.exec(QStringLiteral("LOCK TABLE scores IN ACCESS EXCLUSIVE MODE")));
        locked.set_value();
        // The round's game and round rows are in, its scores wait for the lock.
        QElapsedTimer waited;
        waited.start();
        bool blocked = false;
        while (!blocked && waited.elapsed() < 20000) {
            QSqlQuery seen(locker);
            seen.exec(QStringLiteral(
                "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"));
            blocked = seen.next() && seen.value(0).toInt() > 0;
            QThread::msleep(20);
        }
        EXPECT_TRUE(blocked);
        Server().Kill();
        lock.finish();
        locker.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    ASSERT_TRUE(Server().Start());
    serverBack.set_value();
    console.join();
    EXPECT_EQ(waitingWhenBack, 1);
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM rounds")).toInt(), 4);
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM scores")).toInt(), 400);
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM scores WHERE round_number = 3")).toInt(),
              100);
    EXPECT_EQ(Raw(QStringLiteral("SELECT state FROM games")).toString(),
              QStringLiteral("finished"));
}

// The server is stopped while a game is played on a recorder of its own thread: the game is
// told once, the program ends with the rounds still waiting, and the next run, with the server
// back, writes them from the journal beside the store, once each.
TEST_F(PostgresStoreTest, RoundsWaitingForAStoppedServerAreWrittenAtTheNextStart) {
    test::ScratchFolder work;
    const QString journal = work.File(kResultsJournalFile);
    const auto run = [&] {
        return std::make_unique<RecorderThread>(
            [] { return SqlResultsStore::OpenPostgres(Server().Address()); },
            QStringLiteral("practice"), journal, std::chrono::milliseconds(20));
    };
    const auto round = [](int number) {
        RoundRecord record{number, false, {}};
        for (int p = 0; p < 50; ++p) {
            record.scores.push_back({QStringLiteral("P%1").arg(p), 1, number});
        }
        return record;
    };
    {
        const std::unique_ptr<RecorderThread> recorder = run();
        recorder->BeginGame(QDateTime(QDate(2026, 3, 1), QTime(20, 0)), QStringLiteral("Q.KTZ"),
                            QStringLiteral("Q"), QStringLiteral("Host"), 0);
        recorder->RoundScored(round(1));
        recorder->Finish();
        EXPECT_EQ(recorder->Waiting(), 0);
        Server().Stop();
        recorder->RoundScored(round(2));
        recorder->RoundScored(round(3));
        recorder->GameOver(GameEnd::Finished);
        recorder->Finish();
        EXPECT_TRUE(
            recorder->TakeNews().startsWith(QStringLiteral("The results could not be recorded. ")));
        EXPECT_EQ(recorder->Waiting(), 3);
    }
    EXPECT_TRUE(QFile::exists(journal));
    ASSERT_TRUE(Server().Start());
    {
        const std::unique_ptr<RecorderThread> recorder = run();
        recorder->Finish();
        EXPECT_EQ(recorder->Waiting(), 0);
        EXPECT_EQ(recorder->TakeNews(), QString());
    }
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM rounds")).toInt(), 3);
    EXPECT_EQ(Raw(QStringLiteral("SELECT COUNT(*) FROM scores")).toInt(), 150);
    EXPECT_EQ(Raw(QStringLiteral("SELECT SUM(total) FROM game_totals")).toInt(), 150);
    EXPECT_EQ(Raw(QStringLiteral("SELECT state FROM games")).toString(),
              QStringLiteral("finished"));
}

}  // namespace
}  // namespace kq
