// The results window on real widgets: what a host who played games sees and does there.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "app/application.h"
#include "results/game_recorder.h"
#include "results/results_window.h"
#include "results/sql_results_store.h"
#include "results_charts/results_charts_factory.h"
#include "support/console_door.h"
#include "support/list_view.h"
#include "support/manager_door.h"
#include "support/test_support.h"
#include "support/widget_input.h"
#include "ui/fixed_pitch.h"
#include "ui/model_window.h"

namespace kq {
namespace {

using test::Ctl;

// A player name written as markup, so each test can check the window, the exports and the charts
// show it as text and never pass it on raw.
const QString kScript = QStringLiteral("<script>alert(1)</script>");

QListView* List(ModelWindow& window, const QString& name) {
    return window.canvas()->findChild<QListView*>(name);
}

// Looks the button up by object name under the window's canvas.
QPushButton* Button(ModelWindow& window, const QString& name) {
    return window.canvas()->findChild<QPushButton*>(name);
}

// Saves a picture of the window when KQ_SCREENSHOTS names a folder (for the eye, not a check).
void Screenshot(QWidget& window, const QString& name) {
    // With the variable unset or empty nothing is saved, so runs without it write no files.
    const QString folder = qEnvironmentVariable("KQ_SCREENSHOTS");
    if (!folder.isEmpty()) {
        window.grab().save(folder + u'/' + name + QStringLiteral(".png"));
    }
}

// Three games of a season: Ann wins two, Bob one, and a player with a hostile name takes part.
void RecordSeason(ResultsStore& store) {
    // The numbers in each round read as name, points that round, running total: in Birds Ann
    // scores 2 then 1 and ends on 3.
    StoreRecorder recorder(store, QStringLiteral("practice"));
    // Each game starts at 20:00 on the given day of March 2026, plays exactly two rounds and ends
    // as finished, so all three count toward the standings.
    const auto game = [&](int day, const QString& title, std::vector<PlayerRound> first,
                          std::vector<PlayerRound> second) {
        recorder.BeginGame(QDateTime(QDate(2026, 3, day), QTime(20, 0)), title + ".KTZ", title,
                           QStringLiteral("Quiz Master"), 0);
        recorder.RoundScored({1, false, std::move(first)});
        recorder.RoundScored({2, false, std::move(second)});
        recorder.GameOver(GameEnd::Finished);
    };
    // Totals: Birds Ann 3 to Bob 1, Capitals Bob 5 to 1 each for the scripted name and Ann, Apes
    // Ann 5 to Bob 2; Ann thus has 9 points, 2 wins and a best game of 5, and Bob has 8 points and
    // 1 win.
    game(1, QStringLiteral("Birds"), {{"Ann", 2, 2}, {"Bob", 1, 1}}, {{"Ann", 1, 3}});
    game(8, QStringLiteral("Capitals"), {{"Bob", 5, 5}, {kScript, 1, 1}}, {{"Ann", 1, 1}});
    game(15, QStringLiteral("Apes"), {{"Ann", 4, 4}}, {{"Bob", 2, 2}, {"Ann", 1, 5}});
}

class ResultsWindowTest : public ::testing::Test {
protected:
    // Every test starts from a fresh SQLite file in its own scratch folder, holding the three
    // recorded games, with the window opened without charts.
    void SetUp() override {
        store = SqlResultsStore::OpenSqlite(work.File(kResultsFile));
        RecordSeason(*store);
        Open(nullptr);
    }
    // Rebuilds model and window together, so a test can reopen the window with a chart drawer
    // after SetUp opened it without one.
    void Open(ResultsCharts* charts) {
        // The old window is dropped before the model it was built on is replaced.
        window.reset();
        model = std::make_unique<ResultsWindow>(*store, dialogs, boxes, charts);
        window = std::make_unique<ModelWindow>(*model, false);
        // Fixed pitch is set on the column lists before the window opens, so the columns line up
        // and the tests can split rows on spaces.
        UseFixedPitch(*window, ResultsWindow::kColumnLists);
        window->Open();
        // The model is marked visible before Reload, and the window is refreshed only after it, so
        // the lists show the reloaded data.
        model->visible = true;
        model->Reload();
        window->Refresh();
    }

    void Click(const QString& button) {
        QTest::mouseClick(Button(*window, button), Qt::LeftButton);
    }
    QStringList Shown(const QString& list) { return test::Entries(*List(*window, list)); }
    QWidget* Picture(const QString& name) { return window->canvas()->findChild<QWidget*>(name); }
    // Takes the row's text up to its first space; a row past the end gives an empty string,
    // because QStringList::value returns an empty default.
    QString FirstColumn(const QString& list, int row) {
        return Shown(list).value(row).section(u' ', 0, 0);
    }

    test::ScratchFolder work;
    test::QueuedFileDialogs dialogs;
    test::RecordingMessageBoxes boxes;
    std::unique_ptr<SqlResultsStore> store;
    std::unique_ptr<ResultsWindow> model;
    std::unique_ptr<ModelWindow> window;
};

TEST_F(ResultsWindowTest, ListsGamesAndStandingsAndSortsByTheColumnClicked) {
    // By default games are listed newest first: Apes (15th), Capitals (8th), Birds (1st), and each
    // row ends with the winner, Bob for Capitals.
    ASSERT_EQ(Shown(QStringLiteral("Games_List")).size(), 3);
    EXPECT_TRUE(Shown(QStringLiteral("Games_List"))[0].simplified().startsWith(
        QStringLiteral("2026-03-15 20:00 Apes")));
    EXPECT_TRUE(Shown(QStringLiteral("Games_List"))[1].contains(QStringLiteral("Capitals")));
    EXPECT_TRUE(Shown(QStringLiteral("Games_List"))[1].endsWith(QStringLiteral("Bob")));
    EXPECT_EQ(FirstColumn(QStringLiteral("Standings_List"), 0), QStringLiteral("Ann"));
    EXPECT_EQ(model->standings()[0].points, 9);
    EXPECT_EQ(model->standings()[0].wins, 2);
    EXPECT_EQ(model->standings()[0].bestGame, 5);

    // The first click sorts by title from A, giving Apes, Birds, Capitals.
    Click(QStringLiteral("Sort_Quiz"));
    EXPECT_TRUE(Shown(QStringLiteral("Games_List"))[0].contains(QStringLiteral("Apes")));
    EXPECT_TRUE(Shown(QStringLiteral("Games_List"))[2].contains(QStringLiteral("Capitals")));
    Click(QStringLiteral("Sort_Quiz"));  // again: the other way round
    EXPECT_TRUE(Shown(QStringLiteral("Games_List"))[0].contains(QStringLiteral("Capitals")));

    // The scripted name sorts first because '<' comes before any letter.
    Click(QStringLiteral("Sort_Player"));
    EXPECT_EQ(model->standings()[0].player, kScript);
    EXPECT_TRUE(
        Shown(QStringLiteral("Standings_List"))[0].startsWith(QStringLiteral("<script>alert(1)")));
    // Ann played in all three games and the scripted name in only one, so by games played that
    // name falls to the last of three rows.
    Click(QStringLiteral("Sort_Games"));
    EXPECT_EQ(FirstColumn(QStringLiteral("Standings_List"), 0), QStringLiteral("Ann"));
    EXPECT_EQ(model->standings()[2].player, kScript);
}

TEST_F(ResultsWindowTest, AGameSelectedShowsItsBoardRoundByRound) {
    QListView* games = List(*window, QStringLiteral("Games_List"));
    // Clicks the centre of the second row, Capitals, to select it.
    QTest::mouseClick(games->viewport(), Qt::LeftButton, {},
                      games->visualRect(test::Entry(*games, 1)).center());
    const QStringList board = Shown(QStringLiteral("Game_Board"));
    ASSERT_EQ(board.size(), 4);
    EXPECT_EQ(board[0].simplified(), QStringLiteral("Player R1 R2 Total"));
    // A dash marks a round the player did not score in: Bob scored only in round 1 and Ann only in
    // round 2.
    EXPECT_EQ(board[1].simplified(), QStringLiteral("Bob 5 - 5"));
    // A name longer than its column is cut in the list (the exports keep it whole).
    EXPECT_EQ(board[2].simplified(), QStringLiteral("<script>alert(1)</script 1 - 1"));
    EXPECT_EQ(board[3].simplified(), QStringLiteral("Ann - 1 1"));
}

TEST_F(ResultsWindowTest, TheSeasonAndTheSearchNarrowBothLists) {
    // Games from 2 March on leave Capitals and Apes: Bob 5 + 2 = 7 points, Ann 1 + 5 = 6.
    test::TypeOver(window->canvas()->findChild<QLineEdit*>(QStringLiteral("Season_From")),
                   QStringLiteral("2026-03-02"));
    EXPECT_EQ(Shown(QStringLiteral("Games_List")).size(), 2);
    EXPECT_EQ(model->standings()[0].player, QStringLiteral("Bob"));  // 7 points to Ann's 6
    // The search matches regardless of case and narrows both lists: only Capitals has the scripted
    // name, and only that player is left in the standings.
    test::TypeOver(window->canvas()->findChild<QLineEdit*>(QStringLiteral("Player_Search")),
                   QStringLiteral("SCRIPT"));
    EXPECT_EQ(Shown(QStringLiteral("Games_List")).size(), 1);
    ASSERT_EQ(Shown(QStringLiteral("Standings_List")).size(), 1);
    EXPECT_EQ(model->standings()[0].player, kScript);
}

TEST_F(ResultsWindowTest, ExportsTheStandingsAsAPageAndTheGameAsCsv) {
    // The queued paths are handed out in the order of the save dialogs: the first to the HTML
    // export, the second to the CSV.
    dialogs.toSave = {work.File(QStringLiteral("standings.html")),
                      work.File(QStringLiteral("game.csv"))};
    Click(QStringLiteral("Export_Standings_HTML"));
    Click(QStringLiteral("Export_Game_CSV"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QString page = QString::fromUtf8(work.Read(QStringLiteral("standings.html")));
    EXPECT_TRUE(page.contains(kScript.toHtmlEscaped()));
    EXPECT_FALSE(page.contains(kScript));
    const QByteArray csv = work.Read(QStringLiteral("game.csv"));
    // No game was clicked, so the CSV is for the first row, Apes (Ann 4 then 1, total 5); it opens
    // with a UTF-8 byte-order mark and ends its lines with CR LF.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFPlayer,R1,R2,Total\r\nAnn,4,1,5\r\n"))
        << csv.toStdString();
    // Handed no pictures to draw, the window shows none and the page carries only its table.
    EXPECT_EQ(Picture(QStringLiteral("Race_Chart")), nullptr);
    EXPECT_EQ(Button(*window, QStringLiteral("Save_Race_Chart")), nullptr);
    EXPECT_FALSE(page.contains(QStringLiteral("<img")));
    Screenshot(*window, QStringLiteral("results_window"));
}

// How many colours a picture shows: a blank one shows one.
int Colours(const QImage& image) {
    // Samples every second pixel in both directions, which is enough to tell a drawn chart from a
    // blank or single-colour one.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            seen.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(seen.size());
}

TEST_F(ResultsWindowTest, ShowsTheRaceAndTheStandingsAsChartsAndSavesThem) {
    const std::unique_ptr<ResultsCharts> charts = MakeResultsCharts();
    // A build without charts gets a null drawer, and the test is skipped instead of failed.
    if (!charts) {
        GTEST_SKIP() << "this build draws no pictures (KQ_CHARTS=OFF)";
    }
    // Reopens the window with the drawer, so the chart widgets and their save buttons are created.
    Open(charts.get());
    QWidget* race = Picture(QStringLiteral("Race_Chart"));
    QWidget* standings = Picture(QStringLiteral("Standings_Chart"));
    ASSERT_NE(race, nullptr);
    ASSERT_NE(standings, nullptr);
    const QImage apes = race->grab().toImage();
    // More than ten colours means something was drawn, not just a background.
    EXPECT_GT(Colours(apes), 10);
    EXPECT_GT(Colours(standings->grab().toImage()), 10);
    Screenshot(*window, QStringLiteral("results_window_charts"));

    // Another game selected: its own race.
    QListView* games = List(*window, QStringLiteral("Games_List"));
    QTest::mouseClick(games->viewport(), Qt::LeftButton, {},
                      games->visualRect(test::Entry(*games, 1)).center());
    // The Apes picture from before is compared with the race now shown, drawn for Capitals.
    EXPECT_NE(race->grab().toImage(), apes);

    // Three paths for the three save dialogs that follow, in click order: SVG for the race, PNG
    // for the standings, HTML for the game.
    dialogs.toSave = {work.File(QStringLiteral("race.svg")),
                      work.File(QStringLiteral("standings.png")),
                      work.File(QStringLiteral("game.html"))};
    Click(QStringLiteral("Save_Race_Chart"));
    Click(QStringLiteral("Save_Standings_Chart"));
    Click(QStringLiteral("Export_Game_HTML"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QByteArray svg = work.Read(QStringLiteral("race.svg"));
    // The SVG holds Bob as a text element, and the scripted name never appears there as a raw tag.
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains(">Bob<"));
    EXPECT_FALSE(svg.contains("<script"));
    // The saved PNG has a fixed size of 720 by 420 pixels.
    EXPECT_EQ(QImage::fromData(work.Read(QStringLiteral("standings.png")), "PNG").size(),
              QSize(720, 420));
    const QString page = QString::fromUtf8(work.Read(QStringLiteral("game.html")));
    // The game page embeds its chart as a base64 SVG data URI instead of linking to a file.
    EXPECT_TRUE(page.contains(QStringLiteral("src=\"data:image/svg+xml;base64,")));
    EXPECT_FALSE(page.contains(kScript));
}

// "View > Results" on the quiz manager and on the host console shows the games the host played.
TEST(ResultsInTheApplication, ViewResultsShowsTheGamesPlayed) {
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    AppOptions options;
    options.folders = Folders{work.path(), config.path()};
    // With no practice players preset, the only answers are the ones the test posts.
    options.world.practice.players = 0;
    Application app(options, boxes, ScreenSize{15360, 11520});
    app.Show();
    // Two games in a row on the first quiz; the results window is opened from the console in the
    // second, and from the manager after both.
    for (int game = 0; game < 2; ++game) {
        Ctl(app.manager(), "Quiz_List").selected = 0;
        app.manager().Handle(Ctl(app.manager(), "Select"), Clicked());
        ASSERT_NE(app.console(), nullptr);
        HostConsole& console = *app.console();
        test::Press(console, QStringLiteral("Set_Scoring"));
        test::Press(console, QStringLiteral("Get_Question"));
        test::Press(console, QStringLiteral("Show_Question"));
        auto* world = dynamic_cast<PracticeWorld*>(&app.world());
        ASSERT_NE(world, nullptr);
        // A different player answers in each game, so the two games have different winners.
        world->PostEsp(game == 0 ? QStringLiteral("Blue Fox") : QStringLiteral("Old Tom"),
                       QStringLiteral("4"));
        if (game == 1) {
            // Opened while the round runs, the window follows it: the game appears when its
            // round is recorded.
            QAction* fromConsole =
                app.consoleWindow()->menuBar()->findChild<QAction*>(QStringLiteral("ShowResults"));
            ASSERT_NE(fromConsole, nullptr);
            fromConsole->trigger();
            ASSERT_NE(app.resultsWindow(), nullptr);
            EXPECT_TRUE(app.resultsWindow()->isVisible());
            // Only the first game is listed at this point, because the second has not yet recorded
            // a round.
            EXPECT_EQ(
                test::Entries(*List(*app.resultsWindow(), QStringLiteral("Games_List"))).size(), 1);
        }
        test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
        test::Press(console, QStringLiteral("Countdown"));
        // A one-second countdown closes the round; the wait gives up after 10000 ms.
        ASSERT_TRUE(test::WaitUntil([&] { return !console.Running(); }, 10000));
        if (game == 1) {
            // The round is recorded on the recorder's own thread, a moment after its close.
            EXPECT_TRUE(test::WaitUntil([&] {
                return test::Entries(*List(*app.resultsWindow(), QStringLiteral("Games_List")))
                           .size() == 2;
            }));
            EXPECT_EQ(app.results()->games().size(), 2u);
            Screenshot(*app.resultsWindow(), QStringLiteral("results_during_second_game"));
            app.resultsWindow()->close();
        }
        // Closing the console ends the game, and the loop waits for the console to be gone before
        // it starts the next game.
        test::Press(console, QStringLiteral("Byeee"));
        ASSERT_TRUE(test::WaitUntil([&] { return app.console() == nullptr; }));
    }
    // After both consoles have closed, the window is opened again, this time from the quiz
    // manager's menu.
    QAction* fromManager =
        app.managerWindow().menuBar()->findChild<QAction*>(QStringLiteral("ShowResults"));
    ASSERT_NE(fromManager, nullptr);
    fromManager->trigger();
    EXPECT_TRUE(app.resultsWindow()->isVisible());
    // The window follows the recorder: the games' ends show once they are written.
    EXPECT_TRUE(test::WaitUntil([&] {
        const auto& games = app.results()->games();
        return games.size() == 2u && games[0].state != QStringLiteral("playing") &&
               games[1].state != QStringLiteral("playing");
    }));
    ASSERT_EQ(app.results()->games().size(), 2u);
    QStringList winners;
    for (const GameSummary& game : app.results()->games()) {
        winners << game.winner;
        EXPECT_EQ(game.state, QStringLiteral("cut short"));  // one round of five
    }
    // Sorted so the check does not depend on the order the games are listed in.
    winners.sort();
    EXPECT_EQ(winners, (QStringList{"Blue Fox", "Old Tom"}));
    EXPECT_EQ(app.results()->standings().size(), 2u);
    Screenshot(*app.resultsWindow(), QStringLiteral("results_after_two_games"));
    // The second game was offered the first one's recovery log; declining it began a new game.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].title.startsWith(QStringLiteral("Recent Log Found!")));
}

}  // namespace
}  // namespace kq
