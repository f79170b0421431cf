// The program's end after a game whose results were recorded. The recorder's thread ends as the
// program does, and on Windows such a thread's end crashed the program now and then: each run
// here is a process of its own from its start to its end, as the host's evening is, so that
// running the test many times (--gtest_repeat=20) shows whether a fault that strikes at random
// is gone. The process is this test program again, playing the game through the real widgets.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "quizdata/folders.h"
#include "results/sql_results_store.h"
#include "support/console_door.h"
#include "support/list_view.h"
#include "support/manager_door.h"
#include "support/test_support.h"
#include "support/widget_input.h"

namespace kq {
namespace {

const char* const kFolderVariable = "KQ_EXIT_TEST_FOLDER";
const QString kGame = QStringLiteral("ExitAfterAGame.DISABLED_PlaysARoundAndExits");

template <typename T>
T* WidgetOf(ModelWindow& window, const Control& control) {
    return qobject_cast<T*>(window.widgets().WidgetFor(control));
}

// The program's own steps on the folder the test names: the working folder's lock, then the
// application; one round of the sample quiz played and scored, "Exit" pressed on the console,
// the quiz manager closed. Run only by the test below, as a process of its own.
TEST(ExitAfterAGame, DISABLED_PlaysARoundAndExits) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    const WorkingFolderLock lock(folder);
    ASSERT_EQ(lock.state(), WorkingFolderLock::State::Held);
    test::RecordingMessageBoxes boxes;
    AppOptions options;
    options.folders = Folders{folder, folder};
    options.world.practice.players = 0;
    Application app(options, boxes, ScreenSize{15360, 11520});
    bool quit = false;
    app.onQuit = [&] { quit = true; };
    app.Show();

    ManagerWindow& manager = app.managerWindow();
    auto* list =
        WidgetOf<QListView>(manager, test::Ctl(app.manager(), QStringLiteral("Quiz_List")));
    list->setCurrentIndex(test::Entry(*list, 0));
    QTest::mouseClick(
        WidgetOf<QPushButton>(manager, test::Ctl(app.manager(), QStringLiteral("Select"))),
        Qt::LeftButton);
    ASSERT_NE(app.consoleWindow(), nullptr);
    ConsoleWindow& window = *app.consoleWindow();
    HostConsole& console = *app.console();
    const auto click = [&](const QString& name) {
        QTest::mouseClick(WidgetOf<QPushButton>(window, test::Ctl(console, name)), Qt::LeftButton);
    };
    click(QStringLiteral("Set_Scoring"));
    click(QStringLiteral("Get_Question"));
    click(QStringLiteral("Show_Question"));
    app.world().players()->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("4"));
    test::TypeOver(WidgetOf<QComboBox>(window, test::Ctl(console, QStringLiteral("cdown"))),
                   QStringLiteral("1"));
    click(QStringLiteral("Countdown"));
    ASSERT_TRUE(app.world().Transcript().contains(QStringLiteral("Quiz Host: Blue Fox scored 1")))
        << app.world().Transcript().join(u'\n').toStdString();

    click(QStringLiteral("Byeee"));
    ASSERT_TRUE(test::WaitUntil([&] { return app.console() == nullptr; }));
    manager.close();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(ExitAfterAGame, TheProgramEndsCleanlyAndLeavesNoLock) {
    test::ScratchFolder work;
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolderVariable), work.path());
    game.setProcessEnvironment(environment);
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + kGame,
                QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(game.waitForFinished(120000));
    const std::string said = game.readAll().toStdString();
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(game.exitCode(), 0) << said;
    EXPECT_TRUE(QString::fromStdString(said).contains(QStringLiteral("[  PASSED  ] 1 test")))
        << said;
    EXPECT_FALSE(work.Exists(WorkingFolderLock::kFileName));

    // The round was recorded before the end.
    const std::unique_ptr<SqlResultsStore> store =
        SqlResultsStore::OpenSqlite(work.File(kResultsFile));
    const std::vector<GameSummary> games = store->Games({}, GamesOrder::Newest);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].winner, QStringLiteral("Blue Fox"));
}

}  // namespace
}  // namespace kq
