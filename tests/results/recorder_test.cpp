// Recording off the game's thread, and what waits for a store that is away: kept in order,
// told once, written once when the store is back, and kept in a journal beside the store when
// the program ends first.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <condition_variable>
#include <mutex>

#include "results/recorder_thread.h"
#include "results/results_journal.h"
#include "results/sql_results_store.h"
#include "support/test_support.h"

namespace kq {
namespace {

using namespace std::chrono_literals;

const QDateTime kStarted(QDate(2026, 3, 1), QTime(20, 0));

RoundRecord Round(int number, int players = 3) {
    RoundRecord round{number, false, {}};
    for (int p = 0; p < players; ++p) {
        round.scores.push_back({QStringLiteral("P%1").arg(p), 1, number});
    }
    return round;
}

// What a store the test controls has been asked to write, and how it answers: away (every write
// fails), or slow (every write waits until the test lets it through, as a server that takes
// seconds to answer).
struct StoreState {
    std::mutex mutex;
    std::condition_variable changed;
    bool away = false;
    bool slow = false;
    bool stalled = false;     // a slow write waited longer than a test could
    std::vector<int> rounds;  // the rounds written, in order

    FileResult Write(int number) {
        std::unique_lock lock(mutex);
        stalled = stalled || !changed.wait_for(lock, 10s, [this] { return !slow; });
        if (away) {
            return FileResult::Failure(QStringLiteral("the server is away"));
        }
        if (number > 0 && std::find(rounds.begin(), rounds.end(), number) == rounds.end()) {
            rounds.push_back(number);
        }
        return {};
    }
    void Set(bool isAway, bool isSlow) {
        {
            const std::lock_guard lock(mutex);
            away = isAway;
            slow = isSlow;
        }
        changed.notify_all();
    }
    std::vector<int> Rounds() {
        const std::lock_guard lock(mutex);
        return rounds;
    }
};

class ControlledStore final : public ResultsStore {
public:
    explicit ControlledStore(StoreState& state) : state_(state) {}
    QString OpenError() const override { return QString(); }
    FileResult RecordRound(const GameFacts&, const RoundRecord& round) override {
        return state_.Write(round.number);
    }
    FileResult IgnoreRound(const QString&, int) override { return state_.Write(0); }
    FileResult DeletePlayer(const QString&, const QString&, int) override {
        return state_.Write(0);
    }
    FileResult EndGame(const QString&, GameEnd) override { return state_.Write(0); }
    std::optional<QString> ResumableGame(const QString&, int) override { return std::nullopt; }
    std::vector<GameSummary> Games(const ListQuery&, GamesOrder) override { return {}; }
    std::optional<GameBoard> Board(const QString&) override { return std::nullopt; }
    std::vector<Standing> Standings(const ListQuery&, StandingsOrder) override { return {}; }
    std::vector<RacePoint> Race(const QString&) override { return {}; }
    void Tidy() override {}

private:
    StoreState& state_;
};

class RecorderThreadTest : public ::testing::Test {
protected:
    std::unique_ptr<RecorderThread> Start() {
        auto recorder = std::make_unique<RecorderThread>(
            [this] { return std::make_unique<ControlledStore>(state); }, QStringLiteral("practice"),
            QString(), 20ms);
        recorder->newsArrived = [this] { ++newsTold; };
        recorder->BeginGame(kStarted, QStringLiteral("Q.KTZ"), QStringLiteral("Q"),
                            QStringLiteral("Host"), 0);
        return recorder;
    }

    StoreState state;
    int newsTold = 0;
};

// Every write waits for the test: the game's calls return all the same, and the rounds are
// written in their order once the store answers.
TEST_F(RecorderThreadTest, AStoreThatTakesItsTimeNeverHoldsTheGameUp) {
    state.Set(false, true);
    const std::unique_ptr<RecorderThread> recorder = Start();
    QElapsedTimer told;
    told.start();
    for (int number = 1; number <= 3; ++number) {
        recorder->RoundScored(Round(number, 5000));
    }
    recorder->GameOver(GameEnd::Finished);
    EXPECT_TRUE(state.Rounds().empty());  // nothing could be written yet
    state.Set(false, false);
    recorder->Finish();
    EXPECT_FALSE(state.stalled);
    EXPECT_EQ(state.Rounds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder->Waiting(), 0);
    EXPECT_EQ(recorder->TakeNews(), QString());
}

// The store is away for two rounds: the host hears of it once, and when it is back the rounds
// are written by the recorder's own retry, in order, each once.
TEST_F(RecorderThreadTest, AStoreAwayIsToldOnceAndCaughtUpWhenBack) {
    state.Set(true, false);
    const std::unique_ptr<RecorderThread> recorder = Start();
    recorder->RoundScored(Round(1));
    recorder->Finish();
    EXPECT_EQ(newsTold, 1);
    EXPECT_TRUE(recorder->TakeNews().startsWith(
        QStringLiteral("The results could not be recorded. The server is away. The game goes on;")));
    recorder->RoundScored(Round(2));
    recorder->Finish();
    EXPECT_EQ(recorder->TakeNews(), QString());
    EXPECT_EQ(recorder->Waiting(), 2);

    int written = 0;
    recorder->written = [&] { ++written; };
    state.Set(false, false);
    QElapsedTimer waited;
    waited.start();
    while (recorder->Waiting() > 0 && waited.elapsed() < 10000) {
        QThread::msleep(5);
    }
    recorder->Finish();
    EXPECT_EQ(state.Rounds(), (std::vector<int>{1, 2}));
    recorder->RoundScored(Round(3));
    recorder->Finish();
    EXPECT_EQ(state.Rounds(), (std::vector<int>{1, 2, 3}));
    EXPECT_GE(written, 1);
    EXPECT_EQ(newsTold, 1);
}

// --- The journal, on a real SQLite store in a scratch folder ---

class JournalTest : public ::testing::Test {
protected:
    QString Store() const { return folder.File(kResultsFile); }
    QString Journal() const { return folder.File(kResultsJournalFile); }

    // One run of the program: a recorder on its own thread, ended (and joined) at the end.
    void Run(const std::function<void(RecorderThread&)>& play) {
        RecorderThread recorder([this] { return SqlResultsStore::OpenSqlite(Store()); },
                                QStringLiteral("practice"), Journal(), 20ms);
        recorder.Finish();
        play(recorder);
        recorder.Finish();
    }

    int Count(const QString& sql) { return CountIn(Store(), sql); }

    static int CountIn(const QString& file, const QString& sql) {
        const QString name = QUuid::createUuid().toString();
        int count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.open();
            QSqlQuery counting(db);
            if (counting.exec(sql) && counting.next()) {
                count = counting.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return count;
    }

    // Another program holds the store locked for writing while `during` runs.
    void Locked(const std::function<void()>& during) {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(Store());
            ASSERT_TRUE(db.open());
            QSqlQuery lock(db);
            ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            during();
            lock.exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    test::ScratchFolder folder;
};

// Between rounds the write-ahead log is folded into the file itself, so that no round waits for
// it: a copy of the file alone, taken while the program still runs, holds the round.
TEST_F(JournalTest, BetweenRoundsTheLogIsFoldedIntoTheFile) {
    const QString copy = folder.File(QStringLiteral("copy.sqlite"));
    Run([&](RecorderThread& recorder) {
        recorder.BeginGame(kStarted, QStringLiteral("Q.KTZ"), QStringLiteral("Q"),
                           QStringLiteral("Host"), 0);
        recorder.RoundScored(Round(1));
        recorder.Finish();
        ASSERT_TRUE(QFile::exists(Store() + QStringLiteral("-wal")));
        ASSERT_TRUE(QFile::copy(Store(), copy));
    });
    EXPECT_EQ(CountIn(copy, QStringLiteral("SELECT COUNT(*) FROM scores")), 3);
}

// The program ends while the store is locked: what waited is in the journal, and the next run
// writes it once the store takes writes, each round once, and removes the journal; a journal
// that comes back (a run that died before it could remove it) doubles nothing.
TEST_F(JournalTest, RoundsWaitingAtTheEndAreWrittenAtTheNextStartOnce) {
    Run([](RecorderThread& recorder) {
        recorder.BeginGame(kStarted, QStringLiteral("Q.KTZ"), QStringLiteral("Q"),
                           QStringLiteral("Host"), 0);
        recorder.RoundScored(Round(1));
    });
    QByteArray kept;
    Locked([&] {
        Run([&](RecorderThread& recorder) {
            recorder.BeginGame(kStarted, QStringLiteral("Q.KTZ"), QStringLiteral("Q"),
                               QStringLiteral("Host"), 1);
            recorder.RoundScored(Round(2));
            recorder.RoundIgnored(2);
            recorder.RoundScored(Round(3));
            recorder.GameOver(GameEnd::Finished);
            recorder.Finish();
            EXPECT_TRUE(recorder.TakeNews().startsWith(
                QStringLiteral("The results could not be recorded. ")));
            EXPECT_EQ(recorder.Waiting(), 4);
        });
        ASSERT_TRUE(QFile::exists(Journal()));
        QFile journal(Journal());
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        kept = journal.readAll();
    });
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM rounds")), 1);

    Run([](RecorderThread& recorder) { EXPECT_EQ(recorder.Waiting(), 0); });
    EXPECT_FALSE(QFile::exists(Journal()));
    const auto counts = [this] {
        return std::vector<int>{
            Count(QStringLiteral("SELECT COUNT(*) FROM games")),
            Count(QStringLiteral("SELECT COUNT(*) FROM rounds")),
            Count(QStringLiteral("SELECT COUNT(*) FROM rounds WHERE ignored = 1")),
            Count(QStringLiteral("SELECT COUNT(*) FROM scores")),
            Count(QStringLiteral("SELECT COUNT(*) FROM games WHERE state = 'finished'")),
        };
    };
    const std::vector<int> once{1, 3, 1, 9, 1};
    EXPECT_EQ(counts(), once);

    folder.Write(kResultsJournalFile, kept);
    Run([](RecorderThread&) {});
    EXPECT_FALSE(QFile::exists(Journal()));
    EXPECT_EQ(counts(), once);
}

// A journal that cannot be read is left where it is and the host hears why; nothing of it is
// written.
TEST_F(JournalTest, AnUnreadableJournalIsLeftAlone) {
    const QByteArray broken = "[{\"do\": \"round\", \"game\": ";
    folder.Write(kResultsJournalFile, broken);
    Run([](RecorderThread& recorder) {
        EXPECT_TRUE(recorder.TakeNews().startsWith(
            QStringLiteral("The results kept from an earlier run in ")));
    });
    QFile journal(Journal());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(journal.readAll(), broken);
}

// What a journal holds reads back as it was written, hostile names included.
TEST(ResultsJournal, WritesReadBackAsTheyWere) {
    const QString hostile =
        QStringLiteral("Robert\"); DROP TABLE scores;-- <script>\\u0041</script>, a\r\nb\t") +
        QString(200, u'é');
    PendingWrite round;
    round.game = {QStringLiteral("g1"), kStarted, hostile, hostile, hostile, hostile};
    round.round = {4, true, {{hostile, -2, 7}, {QStringLiteral("Ann"), 0, 0}}};
    PendingWrite ignore;
    ignore.kind = PendingWrite::Kind::Ignore;
    ignore.game.key = QStringLiteral("g1");
    ignore.number = 4;
    PendingWrite deleted;
    deleted.kind = PendingWrite::Kind::DeletePlayer;
    deleted.game.key = QStringLiteral("g1");
    deleted.player = hostile;
    deleted.number = 4;
    PendingWrite end;
    end.kind = PendingWrite::Kind::End;
    end.game.key = QStringLiteral("g1");
    end.end = GameEnd::CutShort;

    QString error;
    const std::optional<std::deque<PendingWrite>> back =
        ReadJournal(JournalBytes({round, ignore, deleted, end}), error);
    ASSERT_TRUE(back) << error.toStdString();
    ASSERT_EQ(back->size(), 4u);
    const PendingWrite& r = (*back)[0];
    EXPECT_EQ(r.kind, PendingWrite::Kind::Round);
    EXPECT_EQ(r.game.key, QStringLiteral("g1"));
    EXPECT_EQ(r.game.started, kStarted);
    EXPECT_EQ(r.game.quizTitle, hostile);
    EXPECT_EQ(r.game.world, hostile);
    EXPECT_EQ(r.round.number, 4);
    EXPECT_TRUE(r.round.tieBreaker);
    ASSERT_EQ(r.round.scores.size(), 2u);
    EXPECT_EQ(r.round.scores[0].player, hostile);
    EXPECT_EQ(r.round.scores[0].points, -2);
    EXPECT_EQ(r.round.scores[0].total, 7);
    EXPECT_EQ((*back)[1].kind, PendingWrite::Kind::Ignore);
    EXPECT_EQ((*back)[1].number, 4);
    EXPECT_EQ((*back)[2].kind, PendingWrite::Kind::DeletePlayer);
    EXPECT_EQ((*back)[2].player, hostile);
    EXPECT_EQ((*back)[3].kind, PendingWrite::Kind::End);
    EXPECT_EQ((*back)[3].end, GameEnd::CutShort);
}

}  // namespace
}  // namespace kq
