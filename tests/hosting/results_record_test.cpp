// What a game leaves in the results store: a host console over the practice world recording
// into an SQLite store on real files, on the console's thread or on a recorder's own.
#include <gtest/gtest.h>

#include "results/game_recorder.h"
#include "results/recorder_thread.h"
#include "results/sql_results_store.h"
#include "support/console_rig.h"
#include "support/full_disk.h"

namespace kq {
namespace {

const QString kStandardHint = QStringLiteral(
    "'Round Scores' shows score for this round 'Total Score' shows scores to date. Click 'Get "
    "Question' to start the next round");

// Whether the console's recorder writes on a thread of its own, as the program's does.
class ResultsRecordTest : public ::testing::TestWithParam<bool> {
protected:
    // Opens a console that records into `store`; a recorder on its own thread opens the same
    // file again there, and tries again only when told something, as the other does: a retry
    // of its own could find room the failed write had already taken on the full disk, and end
    // the outage before the test's next round.
    HostConsole& Open(SqlResultsStore& store, const QString& path) {
        if (GetParam()) {
            auto threaded = std::make_unique<RecorderThread>(
                [path] { return SqlResultsStore::OpenSqlite(path); }, QStringLiteral("practice"),
                QString(), std::chrono::hours(1));
            waiting = [r = threaded.get()] { return r->Waiting(); };
            recorder = std::move(threaded);
        } else {
            auto direct = std::make_unique<StoreRecorder>(store, QStringLiteral("practice"));
            waiting = [r = direct.get()] { return r->Waiting(); };
            recorder = std::move(direct);
        }
        HostConsole& c = rig.Create();
        c.RecordResults(recorder.get());
        rig.opened = c.Form_Load();
        return c;
    }

    // One round of the sample quiz's next question; `answers` are (player, choice) pairs.
    void PlayRound(const QList<std::pair<QString, QString>>& answers) {
        HostConsole& c = *rig.console;
        rig.Press(QStringLiteral("Get_Question"));
        rig.Press(QStringLiteral("Show_Question"));
        for (const auto& [player, choice] : answers) {
            rig.world->PostEsp(player, choice);
        }
        test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
        rig.Press(QStringLiteral("Countdown"));
        c.FinishWrites();
    }

    // Deletes the player on the leader board's `row`, as the host's right click does.
    void DeletePlayer(int row) {
        HostConsole& c = *rig.console;
        test::Select(c, QStringLiteral("Total_Score"), row);
        rig.boxes.answers = {true, false};
        c.Handle(test::Ctl(c, QStringLiteral("Total_Score")),
                 {EventKind::MouseDown, MouseButton::Right, kNoModifier});
    }

    QString Status() { return rig.Ctl(QStringLiteral("Status")).caption; }

    // The recorder outlives the console, as in the program.
    std::unique_ptr<GameRecorder> recorder;
    std::function<int()> waiting;
    test::ConsoleRig rig;
};

INSTANTIATE_TEST_SUITE_P(Recorders, ResultsRecordTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& threaded) {
                             return threaded.param ? "OnItsThread" : "OnTheConsolesThread";
                         });

// Choice 4 is right in round 1, choice 2 in round 2 (the sample quiz).
TEST_P(ResultsRecordTest, AGameIsRecordedRoundByRoundWithWhatTheHostTookBack) {
    std::unique_ptr<SqlResultsStore> store =
        SqlResultsStore::OpenSqlite(rig.work.File(kResultsFile));
    HostConsole& c = Open(*store, rig.work.File(kResultsFile));
    ASSERT_TRUE(rig.opened);
    rig.Press(QStringLiteral("Set_Scoring"));
    PlayRound({{"Blue Fox", "4"}, {"Old Tom", "2"}, {"Lady Jade", "4"}});
    PlayRound({{"Old Tom", "2"}, {"Blue Fox", "2"}});
    rig.Press(QStringLiteral("Delete_Round_Score"));
    ASSERT_EQ(rig.Ctl(QStringLiteral("Total_Score")).items,
              (QStringList{"00000 Old Tom", "00001 Blue Fox", "00001 Lady Jade"}));
    DeletePlayer(2);  // Lady Jade
    EXPECT_EQ(Status(), kStandardHint);
    rig.Press(QStringLiteral("Byeee"));
    ASSERT_TRUE(c.Closed());
    recorder->Finish();

    const std::vector<GameSummary> games = store->Games({}, GamesOrder::Newest);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].quizFile, QStringLiteral("Sample2.KTZ"));
    EXPECT_EQ(games[0].quizTitle, QStringLiteral("Sample Questions for testing quiz program"));
    EXPECT_EQ(games[0].state, QStringLiteral("cut short"));
    EXPECT_EQ(games[0].players, 2);
    EXPECT_EQ(games[0].winner, QStringLiteral("Blue Fox"));
    const std::optional<GameBoard> board = store->Board(games[0].key);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->rounds.size(), 2u);
    EXPECT_FALSE(board->rounds[0].ignored);
    EXPECT_TRUE(board->rounds[1].ignored);
    ASSERT_EQ(board->lines.size(), 3u);
    EXPECT_EQ(board->lines[0].player, QStringLiteral("Blue Fox"));
    EXPECT_EQ(board->lines[0].points, (std::vector<std::optional<int>>{1, 1}));
    EXPECT_EQ(board->lines[0].total, 1);
    EXPECT_EQ(board->lines[2].player, QStringLiteral("Lady Jade"));
    EXPECT_TRUE(board->lines[2].deleted);
}

// The program dies after two rounds; the game resumed from the recovery log goes on as the same
// game in the store.
TEST_P(ResultsRecordTest, AResumedGameContinuesTheSameGame) {
    std::unique_ptr<SqlResultsStore> store =
        SqlResultsStore::OpenSqlite(rig.work.File(kResultsFile));
    Open(*store, rig.work.File(kResultsFile));
    rig.Press(QStringLiteral("Set_Scoring"));
    PlayRound({{"Blue Fox", "4"}});
    PlayRound({{"Blue Fox", "2"}});
    // The program dies: nothing of it survives but the files.
    rig.console.reset();
    recorder.reset();
    PracticeOptions options;
    options.avatar = QStringLiteral("Quiz Master");
    rig.world = std::make_unique<PracticeWorld>(options, rig.waiter, rig.random);
    rig.shared = SharedState{};

    rig.clock.now = rig.clock.now.addSecs(600);
    rig.boxes.answers = {true};
    HostConsole& resumed = Open(*store, rig.work.File(kResultsFile));
    ASSERT_EQ(resumed.game().QuestionNumber, 2);
    rig.Press(QStringLiteral("Set_Scoring"));
    PlayRound({{"Blue Fox", "2"}, {"Old Tom", "1"}});
    rig.Press(QStringLiteral("Byeee"));
    recorder->Finish();

    const std::vector<GameSummary> games = store->Games({}, GamesOrder::Newest);
    ASSERT_EQ(games.size(), 1u);
    const std::optional<GameBoard> board = store->Board(games[0].key);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->rounds.size(), 3u);
    EXPECT_EQ(board->lines[0].player, QStringLiteral("Blue Fox"));
    EXPECT_EQ(board->lines[0].total, 2);
}

// The disk fills up mid-game: the host is told once, the game goes on at its pace, and every
// round is in the store once the disk has room again.
TEST_P(ResultsRecordTest, AFullDiskNeverStopsTheGameAndCostsNoRound) {
    KQ_SKIP_WITHOUT_FULL_DISK();
    test::FullDisk disk;
    std::unique_ptr<SqlResultsStore> store = SqlResultsStore::OpenSqlite(disk.File(kResultsFile));
    ASSERT_EQ(store->OpenError(), QString());
    Open(*store, disk.File(kResultsFile));
    rig.Press(QStringLiteral("Set_Scoring"));
    PlayRound({{"Blue Fox", "4"}});
    EXPECT_EQ(Status(), kStandardHint);

    store->Close();
    disk.Fill();
    PlayRound({{"Blue Fox", "2"}});
    EXPECT_TRUE(Status().startsWith(QStringLiteral("The results could not be recorded. ")))
        << Status().toStdString();
    EXPECT_TRUE(rig.Ctl(QStringLiteral("Get_Question")).enabled);
    PlayRound({{"Old Tom", "1"}});
    EXPECT_EQ(Status(), kStandardHint);  // told once
    EXPECT_EQ(rig.Ctl(QStringLiteral("Total_Score")).items,
              (QStringList{"00001 Old Tom", "00002 Blue Fox"}));

    disk.Free();
    PlayRound({{"Old Tom", "1"}});
    EXPECT_EQ(waiting(), 0);
    const std::vector<GameSummary> games = store->Games({}, GamesOrder::Newest);
    ASSERT_EQ(games.size(), 1u);
    const std::optional<GameBoard> board = store->Board(games[0].key);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->rounds.size(), 4u);
    ASSERT_EQ(board->lines.size(), 2u);
    EXPECT_EQ(board->lines[0].total, 2);
    EXPECT_EQ(board->lines[1].total, 1);
}

}  // namespace
}  // namespace kq
