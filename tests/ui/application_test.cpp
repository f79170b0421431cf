/*
 * Runs the whole Application against scratch work and config folders, with message boxes that are
 * recorded instead of shown, and checks what a host sees from start to exit. ApplicationTest
 * drives the practice world. ClientApplicationTest drives the chat client's link, either through
 * the bridge under test or through a library path that cannot be loaded. Most tests open a quiz by
 * picking entry 0 of the manager's list and pressing Select, either by real widget clicks or
 * through the model's Handle. They then close the console with Byeee and wait for the manager to
 * come back. Afterwards they check the world's transcript, the files the program saved and the
 * boxes it showed.
 */
#include "app/application.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "app/termination_signals.h"
#include "authoring/sample_quiz.h"
#include "core/app_info.h"
#include "linkbridge/standin/standin_kinds.h"
#include "support/accessible_names.h"
#include "support/bridge_under_test.h"
#include "support/console_door.h"
#include "support/full_disk.h"
#include "support/list_view.h"
#include "support/manager_door.h"
#include "support/test_support.h"
#include "support/widget_input.h"

namespace kq {
namespace {

using test::Ctl;

// Whether a host console is linked to the world.
bool Linked(Application& app) {
    // Any phase other than Joined counts as unlinked, so this is false both before a quiz is
    // selected and after the console has closed.
    return app.world().State().phase == LinkPhase::Joined;
}

QPushButton* Button(ControlWidgets& widgets, const Control& control) {
    // qobject_cast gives null when the control's widget is not a QPushButton, so callers only pass
    // controls that are drawn as buttons.
    return qobject_cast<QPushButton*>(widgets.WidgetFor(control));
}

// The whole program on scratch folders, with a quiet practice world and recorded messages.
class ApplicationTest : public ::testing::Test {
protected:
    // A fresh AppOptions for each fixture, pointed at the scratch folders. No practice players are
    // set, so the only answers a test meets are the ones it posts itself.
    static AppOptions Options(const QString& work, const QString& config) {
        AppOptions options;
        options.folders = Folders{work, config};
        options.world.practice.players = 0;
        return options;
    }

    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    // Declared after work, config and boxes, so app is built from their paths and box recorder
    // once they exist, and it is destroyed before any of them.
    Application app{Options(work.path(), config.path()), boxes, ScreenSize{15360, 11520}};
};

// Two rounds in one run show that the manager can open a second console after the first has gone,
// with the world linking again each time.
TEST_F(ApplicationTest, PlaysOneQuizAfterAnotherInOneRun) {
    bool quit = false;
    app.onQuit = [&] { quit = true; };
    app.Show();
    ManagerWindow& manager = app.managerWindow();
    ASSERT_TRUE(manager.isVisible());

    for (int round = 1; round <= 2; ++round) {
        auto* list =
            qobject_cast<QListView*>(manager.widgets().WidgetFor(Ctl(app.manager(), "Quiz_List")));
        // The list's current index is set on the real view, and Select is clicked with the mouse,
        // so the same signals as a host's click reach the manager.
        list->setCurrentIndex(test::Entry(*list, 0));
        QTest::mouseClick(Button(manager.widgets(), Ctl(app.manager(), "Select")), Qt::LeftButton);
        ASSERT_NE(app.consoleWindow(), nullptr);
        EXPECT_TRUE(app.consoleWindow()->isVisible());
        EXPECT_FALSE(manager.isVisible());
        EXPECT_EQ(app.shared().HostName, QStringLiteral("Quiz Host"));
        EXPECT_TRUE(Linked(app));

        QTest::mouseClick(Button(app.consoleWindow()->widgets(),
                                 test::Ctl(*app.console(), QStringLiteral("Byeee"))),
                          Qt::LeftButton);
        // The console goes away through the event loop rather than during the click, hence the
        // wait until app.console() is null.
        ASSERT_TRUE(test::WaitUntil([&] { return app.console() == nullptr; }));
        EXPECT_TRUE(manager.isVisible());
        EXPECT_FALSE(Linked(app));
    }
    // The host's greeting is said once per console, so two rounds give exactly 2 copies in the
    // transcript.
    EXPECT_EQ(
        app.world().Transcript().count(QStringLiteral("Quiz Host: Your host today is Quiz Host")),
        2);
    EXPECT_TRUE(config.Exists(QStringLiteral("quizplay.ini")));

    // Closing the manager is what fires onQuit; nothing else in this test sets quit.
    manager.close();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(config.Exists(QStringLiteral("quizsetu.ini")));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// This test uses the model directly (selected = 0, then Handle) instead of widget clicks, because
// it only needs a console to be open.
TEST_F(ApplicationTest, ClosingTheManagerClosesAnOpenConsole) {
    app.Show();
    Ctl(app.manager(), "Quiz_List").selected = 0;
    app.manager().Handle(Ctl(app.manager(), "Select"), Clicked());
    ASSERT_NE(app.console(), nullptr);
    app.managerWindow().close();
    // Either outcome passes: the console is already released, or it is still held but marked
    // Closed.
    EXPECT_TRUE(app.console() == nullptr || app.console()->Closed());
    EXPECT_FALSE(Linked(app));
}

}  // namespace
}  // namespace kq

namespace kq {
namespace {

TEST_F(ApplicationTest, ExitDuringARealCountStopsItAndClosesTheConsole) {
    app.Show();
    Ctl(app.manager(), "Quiz_List").selected = 0;
    app.manager().Handle(Ctl(app.manager(), "Select"), Clicked());
    ConsoleWindow* window = app.consoleWindow();
    ASSERT_NE(window, nullptr);
    HostConsole& console = *app.console();
    window->Dispatch([&] {
        test::Press(console, QStringLiteral("Set_Scoring"));
        test::Press(console, QStringLiteral("Get_Question"));
        test::Press(console, QStringLiteral("Show_Question"));
    });
    // A count of 20 is typed into the cdown box before the count starts, so the count's first line
    // is the twenty-second warning.
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("20"));
    // The timer is set before the Countdown click because that click only returns once the count
    // is over. After 1200 ms the count is still waiting, so Byeee arrives in the middle of it.
    QTimer::singleShot(1200, window, [&] {
        EXPECT_TRUE(window->Busy());  // inside the count's wait
        QTest::mouseClick(Button(window->widgets(), test::Ctl(console, QStringLiteral("Byeee"))),
                          Qt::LeftButton);
    });
    QTest::mouseClick(Button(window->widgets(), test::Ctl(console, QStringLiteral("Countdown"))),
                      Qt::LeftButton);
    // The count's last line is missing, which shows that the count stopped where Byeee found it
    // and did not run on to its end.
    EXPECT_FALSE(app.world().Transcript().contains(QStringLiteral("Quiz Host: Closed!!!")));
    EXPECT_TRUE(
        app.world().Transcript().contains(QStringLiteral("Quiz Host: Closing in twenty seconds")));
    ASSERT_TRUE(test::WaitUntil([&] { return app.console() == nullptr; }));
    EXPECT_TRUE(app.managerWindow().isVisible());
}

// A signal from outside (here SIGTERM, as a desktop session that ends sends it) in the middle of
// a count ends the program as "Exit" and closing the manager do: the count stops where it was,
// nothing more is said, every window's settings are saved and the recovery log stays as it was.
TEST_F(ApplicationTest, ASignalDuringACountEndsTheProgramAsExitDoes) {
    bool quit = false;
    app.onQuit = [&] { quit = true; };
    const TerminationSignals endRequests([this] { app.Quit(); });
    app.Show();
    Ctl(app.manager(), "Quiz_List").selected = 0;
    app.manager().Handle(Ctl(app.manager(), "Select"), Clicked());
    ConsoleWindow* window = app.consoleWindow();
    ASSERT_NE(window, nullptr);
    HostConsole& console = *app.console();
    window->Dispatch([&] {
        test::Press(console, QStringLiteral("Set_Scoring"));
        test::Press(console, QStringLiteral("Get_Question"));
        test::Press(console, QStringLiteral("Show_Question"));
    });
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("20"));
    const QByteArray log = work.Read(QStringLiteral("quiz.log"));
    QStringList saidBefore;
    QTimer::singleShot(1200, window, [&] {
        saidBefore = app.world().Transcript();
        std::raise(SIGTERM);
    });
    QTest::mouseClick(Button(window->widgets(), test::Ctl(console, QStringLiteral("Countdown"))),
                      Qt::LeftButton);
    // Quit finishes through the event loop, so the test waits on the onQuit flag instead of
    // checking it at once.
    ASSERT_TRUE(test::WaitUntil([&] { return quit; }));
    EXPECT_TRUE(saidBefore.contains(QStringLiteral("Quiz Host: Closing in twenty seconds")));
    EXPECT_EQ(app.world().Transcript(), saidBefore);
    EXPECT_FALSE(Linked(app));
    for (const QString& file : {kManagerSettingsFile, kConsoleSettingsFile, kChatSettingsFile}) {
        EXPECT_TRUE(config.Exists(file)) << file.toStdString();
    }
    EXPECT_EQ(work.Read(QStringLiteral("quiz.log")), log);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(ApplicationOnAFullDisk, LosesNothingAndSaysWhichFileAndWhy) {
    KQ_SKIP_WITHOUT_FULL_DISK();
    test::FullDisk disk;
    const QString work = disk.Folder(QStringLiteral("work"));
    const QString config = disk.Folder(QStringLiteral("config"));
    const QByteArray sample = test::CrLf(SampleQuizLines());
    const QByteArray managerSettings = " 600 \r\n 900 \r\nDirect Answer\r\n12\r\n3\r\n";
    QByteArray consoleSettings = " 600 \r\n 900 \r\n";
    for (int n = 1; n <= 10; ++n) {
        consoleSettings += "Macro " + QByteArray::number(n) + "\r\n";
    }
    consoleSettings += "45\r\n2\r\n1\r\n1\r\nfirst\r\n5\r\n3\r\n";
    disk.Write(QStringLiteral("work/Sample2.KTZ"), sample);
    disk.Write(QStringLiteral("config/quizsetu.ini"), managerSettings);
    disk.Write(QStringLiteral("config/quizplay.ini"), consoleSettings);
    // The disk is filled only after the files are in place, so every later write by the program
    // fails for disk.Reason().
    disk.Fill();

    test::RecordingMessageBoxes boxes;
    AppOptions options;
    options.folders = Folders{work, config};
    options.world.practice.players = 0;
    // Built here rather than in the fixture, so the program runs on the full disk's folders
    // instead of scratch ones.
    Application app(options, boxes, ScreenSize{15360, 11520});
    app.Show();
    // Each failure box ends with ": ", the disk's reason and a full stop, so the expected texts
    // below are matched whole.
    const QString reason = QStringLiteral(": ") + disk.Reason() + u'.';
    // At startup, the only failure is the sample quiz. The settings files are only read at this
    // point, so they cause no box.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The sample quiz \"Sample2.KTZ\" could not be "
                                                  "written to the folder \"%1\"")
                                           .arg(work) +
                                       reason);

    // The sample is whole and plays; leaving the console cannot save its settings.
    Ctl(app.manager(), "Quiz_List").selected = 0;
    app.manager().Handle(Ctl(app.manager(), "Select"), Clicked());
    ASSERT_NE(app.console(), nullptr);
    EXPECT_FALSE(app.console()->Closed());
    EXPECT_EQ(test::Ctl(*app.console(), QStringLiteral("Quiz_Title")).caption,
              QStringLiteral("Sample Questions for testing quiz program"));
    EXPECT_EQ(test::Ctl(*app.console(), QStringLiteral("cdown")).caption, QStringLiteral("45"));
    QTest::mouseClick(
        Button(app.consoleWindow()->widgets(), test::Ctl(*app.console(), QStringLiteral("Byeee"))),
        Qt::LeftButton);
    ASSERT_TRUE(test::WaitUntil([&] { return app.console() == nullptr; }));
    // Leaving the console adds exactly one box, for its own settings file.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text,
              QStringLiteral("The host console's settings could not be saved to \"%1\"")
                      .arg(config + QStringLiteral("/quizplay.ini")) +
                  reason);

    app.managerWindow().close();
    // The manager's settings and the chat window's place, each named.
    QStringList closing;
    // Boxes 0 and 1 are skipped. What is left comes from closing the manager, and it is sorted
    // because the test does not fix the order of those two messages.
    for (qsizetype i = 2; i < boxes.shown.size(); ++i) {
        closing << boxes.shown[i].text;
    }
    closing.sort();
    EXPECT_EQ(closing,
              (QStringList{QStringLiteral("The chat window's settings could not be saved to "
                                          "\"%1\"")
                                   .arg(config + QStringLiteral("/quizchat.ini")) +
                               reason,
                           QStringLiteral("The quiz manager's settings could not be saved to "
                                          "\"%1\"")
                                   .arg(config + QStringLiteral("/quizsetu.ini")) +
                               reason}));

    EXPECT_EQ(disk.Read(QStringLiteral("work/Sample2.KTZ")), sample);
    EXPECT_EQ(disk.Read(QStringLiteral("config/quizsetu.ini")), managerSettings);
    EXPECT_EQ(disk.Read(QStringLiteral("config/quizplay.ini")), consoleSettings);
    // Exactly the two files written before the disk was filled remain. No quizchat.ini and no
    // other new file was left behind in config.
    EXPECT_EQ(QDir(config).entryList(QDir::Files),
              (QStringList{QStringLiteral("quizplay.ini"), QStringLiteral("quizsetu.ini")}));
}

}  // namespace
}  // namespace kq

namespace kq {
namespace {

// The program hosting through the chat client's link: the native bridge and the stand-in.
class ClientApplicationTest : public ::testing::Test {
protected:
    AppOptions Options(const ClientOptions& link) const {
        AppOptions options;
        options.folders = Folders{work.path(), config.path()};
        // The world is the chat client's link and not the practice world. The link's settings come
        // whole from the caller.
        options.world.kind = WorldChoice::Kind::Client;
        options.world.client = link;
        return options;
    }

    // The same real-widget selection as in PlaysOneQuizAfterAnotherInOneRun, shared by both client
    // tests.
    void SelectAndPlay(Application& app) {
        app.Show();
        auto* list = qobject_cast<QListView*>(
            app.managerWindow().widgets().WidgetFor(Ctl(app.manager(), "Quiz_List")));
        list->setCurrentIndex(test::Entry(*list, 0));
        QTest::mouseClick(Button(app.managerWindow().widgets(), Ctl(app.manager(), "Select")),
                          Qt::LeftButton);
    }

    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
};

TEST_F(ClientApplicationTest, HostsThroughTheLinkAndTellsTheHostWhenItIsLost) {
    Application app(Options(test::BridgeUnderTest()), boxes, ScreenSize{15360, 11520});
    SelectAndPlay(app);
    ConsoleWindow* window = app.consoleWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(app.console(), nullptr);
    EXPECT_EQ(app.shared().HostName, QStringLiteral("Quiz Host"));
    EXPECT_FALSE(app.managerWindow().isVisible());

    // The client goes away in the middle of the game: the host reads why on the console.
    WorldLink& world = app.world();
    window->Dispatch(
        [&] { world.DapiCommunicate(ApplicationTitle(), standin::kVanish, QString(), QString()); });
    // The status caption is printed on failure, so a different wording shows up in the test log.
    EXPECT_TRUE(test::Ctl(*app.console(), QStringLiteral("Status"))
                    .caption.contains(QStringLiteral("Lines no longer reach the chat world")))
        << test::Ctl(*app.console(), QStringLiteral("Status")).caption.toStdString();
    test::ExpectEveryControlNamed(*window, QStringLiteral("console_client_link_lost"));
    test::MaybeSaveScreenshot(*window, QStringLiteral("console_client_link_lost"));

    QTest::mouseClick(Button(window->widgets(), test::Ctl(*app.console(), QStringLiteral("Byeee"))),
                      Qt::LeftButton);
    ASSERT_TRUE(test::WaitUntil([&] { return app.console() == nullptr; }));
    EXPECT_TRUE(app.managerWindow().isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ClientApplicationTest, AMissingLinkLibraryIsNamedAndTheManagerComesBack) {
    ClientOptions link = test::BridgeUnderTest();
    // The library is pointed at a file name in the scratch work folder that nothing has written,
    // so loading it fails.
    link.library = work.File(QStringLiteral("wadapi.dll"));
    Application app(Options(link), boxes, ScreenSize{15360, 11520});
    SelectAndPlay(app);
    ASSERT_EQ(boxes.shown.size(), 1);
    // Only the start of the text is compared, because the reason the loader gives follows the ": "
    // and is not fixed by the test.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QStringLiteral("The chat world could not be reached, so the quiz cannot be played.\r"
                       "The chat client's link library \"%1\" could not be loaded: ")
            .arg(link.library)))
        << boxes.shown[0].text.toStdString();
    // The manager comes back through the event loop after the box, hence the wait.
    ASSERT_TRUE(test::WaitUntil([&] { return app.managerWindow().isVisible(); }));
}

template <typename T>
T* WidgetOf(ModelWindow& window, const Control& control) {
    return qobject_cast<T*>(window.widgets().WidgetFor(control));
}

// The host writes a quiz in the wizard, key by key and click by click, then plays it: the
// question the players hear and the scores they get come from what was typed.
TEST_F(ApplicationTest, AQuizTypedInTheWizardIsPlayedForOneRound) {
    app.Show();
    ManagerWindow& manager = app.managerWindow();
    QuizManager& m = app.manager();
    test::TypeOver(WidgetOf<QLineEdit>(manager, Ctl(m, "Quiz_Title")), QStringLiteral("Planets"));
    // One round and no tie-breaks, typed over the combo boxes' editors, so the wizard asks for a
    // single question.
    test::TypeOver(WidgetOf<QComboBox>(manager, Ctl(m, "Num_Rounds")), QStringLiteral("1"));
    test::TypeOver(WidgetOf<QComboBox>(manager, Ctl(m, "Num_TBs")), QStringLiteral("0"));
    test::TypeOver(WidgetOf<QLineEdit>(manager, Ctl(m, "Filename1")), QStringLiteral("planets"));
    // The first page is accepted: no box is shown when Next1 is clicked with these values.
    QTest::mouseClick(WidgetOf<QPushButton>(manager, Ctl(m, "Next1")), Qt::LeftButton);
    ASSERT_TRUE(boxes.shown.isEmpty());

    ASSERT_TRUE(
        test::PickFromList(WidgetOf<QComboBox>(manager, Ctl(m, "MC_Alts")), QStringLiteral("3")));
    QTest::keyClicks(WidgetOf<QLineEdit>(manager, Ctl(m, "Q_Text")),
                     QStringLiteral("Which is the largest planet?"));
    const QStringList choices = {QStringLiteral("Mars"), QStringLiteral("Jupiter"),
                                 QStringLiteral("Venus")};
    // Dummy 1 to 3 hold the choices in order, so Mars is 1, Jupiter is 2 and Venus is 3.
    for (int i = 1; i <= 3; ++i) {
        test::TypeOver(WidgetOf<QLineEdit>(manager, Ctl(m, "Dummy", i)), choices[i - 1]);
    }
    // Correct 2 marks Jupiter, the second choice, as the answer.
    QTest::mouseClick(WidgetOf<QCheckBox>(manager, Ctl(m, "Correct", 2)), Qt::LeftButton);
    test::TypeOver(WidgetOf<QLineEdit>(manager, Ctl(m, "Dummy", 0)),
                   QStringLiteral("Over a thousand Earths would fit inside."));
    QTest::mouseClick(WidgetOf<QPushButton>(manager, Ctl(m, "Next2")), Qt::LeftButton);
    // Next2 saves the quiz and shows one box, with kRecordedMessage as its text.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, kRecordedMessage);

    // The new quiz stands selected in the list.
    auto* list = WidgetOf<QListView>(manager, Ctl(m, "Quiz_List"));
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("planets"));
    QTest::mouseClick(WidgetOf<QPushButton>(manager, Ctl(m, "Select")), Qt::LeftButton);
    ASSERT_NE(app.consoleWindow(), nullptr);
    ConsoleWindow& window = *app.consoleWindow();
    HostConsole& console = *app.console();
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Quiz_Title")).caption, QStringLiteral("Planets"));

    QTest::mouseClick(
        WidgetOf<QPushButton>(window, test::Ctl(console, QStringLiteral("Set_Scoring"))),
        Qt::LeftButton);
    QTest::mouseClick(
        WidgetOf<QPushButton>(window, test::Ctl(console, QStringLiteral("Get_Question"))),
        Qt::LeftButton);
    QTest::mouseClick(
        WidgetOf<QPushButton>(window, test::Ctl(console, QStringLiteral("Show_Question"))),
        Qt::LeftButton);
    // Blue Fox answers 2, the correct choice, and Red Owl answers 3 (Venus). Both are posted
    // before the count starts.
    app.world().players()->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("2"));
    app.world().players()->PostEsp(QStringLiteral("Red Owl"), QStringLiteral("3"));
    // A one-second count keeps the Countdown click short. The answers are scored when the click
    // returns.
    test::TypeOver(WidgetOf<QComboBox>(window, test::Ctl(console, QStringLiteral("cdown"))),
                   QStringLiteral("1"));
    QTest::mouseClick(
        WidgetOf<QPushButton>(window, test::Ctl(console, QStringLiteral("Countdown"))),
        Qt::LeftButton);

    // The transcript is read only after the Countdown click has returned, by which time the answer
    // and the scores have been said.
    const QStringList heard = app.world().Transcript();
    auto said = [&heard](const QString& text) {
        return heard.contains(QStringLiteral("Quiz Host: ") + text);
    };
    EXPECT_TRUE(said(QStringLiteral("Which is the largest planet?")));
    // The two spaces after the dash are part of the expected line exactly as written, so the
    // choice lines must keep that format.
    EXPECT_TRUE(said(QStringLiteral("2 -  Jupiter")));
    EXPECT_TRUE(said(QStringLiteral("The correct answer is 2 -  Jupiter")))
        << heard.join(u'\n').toStdString();
    EXPECT_TRUE(said(QStringLiteral("Over a thousand Earths would fit inside.")));
    EXPECT_TRUE(said(QStringLiteral("Blue Fox scored 1")));
    // A wrong answer gets no score line at all, not even a zero.
    EXPECT_FALSE(heard.join(u'\n').contains(QStringLiteral("Red Owl scored")));
    ASSERT_FALSE(test::Ctl(console, QStringLiteral("Total_Score")).items.isEmpty());
    // The last total line is the score padded to five digits, then the name: 1 point gives "00001
    // Blue Fox".
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Total_Score")).items.last(),
              QStringLiteral("00001 Blue Fox"));
    // Playing the quiz showed no further box; the only one is still the box from saving the quiz.
    EXPECT_EQ(boxes.shown.size(), 1);
}

}  // namespace
}  // namespace kq
