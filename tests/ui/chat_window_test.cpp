// The chat window: every world has one, it cannot be lost, it keeps its place, and on IRC it
// shows where the link stands.
#include "ui/chat_window.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "app/application.h"
#include "link/irc_world.h"
#include "support/accessible_names.h"
#include "support/console_door.h"
#include "support/fakes.h"
#include "support/manager_door.h"
#include "support/ngircd_server.h"
#include "support/test_support.h"

namespace kq {
namespace {

using test::Ctl;

using test::MaybeSaveScreenshot;

// The action named ShowChat among the menu bar's children, or null when the window has none; the
// manager's result is checked, while the console's is used directly.
QAction* ShowChatAction(QMainWindow& window) {
    return window.menuBar()->findChild<QAction*>(QStringLiteral("ShowChat"));
}

// The text of the chat window's label named linkState, which holds the same sentences
// DescribeLinkState builds, as the tests below compare.
QString StateText(const ChatWindow& window) {
    return window.findChild<QLabel*>(QStringLiteral("linkState"))->text();
}

// Each test gets its own scratch work and config folders and a recorder of message boxes, so
// settings written by one Application can be read back by the next within the same test.
class ChatWindowApp : public ::testing::Test {
protected:
    // The app's folders point at the two scratch folders, and the practice world starts with no
    // players unless a test sets them, as the first test does with three.
    AppOptions Options() const {
        AppOptions options;
        options.folders = Folders{work.path(), config.path()};
        options.world.practice.players = 0;
        return options;
    }

    test::ScratchFolder work;
    test::ScratchFolder config;
    // Collects the message boxes the Application shows; KeepsItsPlaceWithTheSettings expects none.
    test::RecordingMessageBoxes boxes;
};

TEST_F(ChatWindowApp, ThePracticeChatComesBackFromTheManagerAndTheConsoleAfterClosing) {
    AppOptions options = Options();
    options.world.practice.players = 3;
    // The screen size is in units of 15 per pixel: 15360 by 11520 is a 1024 by 768 screen, the
    // scale the settings file below is written in.
    Application app(options, boxes, ScreenSize{15360, 11520});
    app.Show();
    ChatWindow& chat = app.chatWindow();
    ASSERT_TRUE(chat.isVisible());
    EXPECT_EQ(chat.windowTitle(), QStringLiteral("Practice World"));
    EXPECT_NE(chat.findChild<QLineEdit*>(), nullptr);  // the practice world's own controls

    // Closing only hides the window: the same object is shown again below, so the reference taken
    // above stays in use.
    chat.close();
    EXPECT_FALSE(chat.isVisible());
    QAction* fromManager = ShowChatAction(app.managerWindow());
    ASSERT_NE(fromManager, nullptr);
    fromManager->trigger();
    EXPECT_TRUE(chat.isVisible());

    // From the console too, while a quiz runs; the chat shows what the host said.
    chat.close();
    // Picking the first quiz in the list and clicking Select opens the host console, whose window
    // is then asserted.
    Ctl(app.manager(), "Quiz_List").selected = 0;
    app.manager().Handle(Ctl(app.manager(), "Select"), Clicked());
    ASSERT_NE(app.consoleWindow(), nullptr);
    ShowChatAction(*app.consoleWindow())->trigger();
    EXPECT_TRUE(chat.isVisible());
    // Joining the lines lets one contains check find the host's greeting wherever it falls.
    const QString shown = chat.findChild<ChatView*>(QStringLiteral("chat"))->Lines().join(u'\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("Quiz Host: Your host today is Quiz Host")));
    EXPECT_EQ(StateText(chat), QStringLiteral("The host Quiz Host is linked."));
    // The same label names the accessible-name check and the screenshot that MaybeSaveScreenshot
    // may write.
    test::ExpectEveryControlNamed(chat, QStringLiteral("practice-chat-back"));
    MaybeSaveScreenshot(chat, QStringLiteral("practice-chat-back"));

    // Players typed in by the host reach the chat like any other line.
    auto* player = chat.findChild<QComboBox*>();
    player->lineEdit()->clear();
    QTest::keyClicks(player->lineEdit(), QStringLiteral("Blue Fox"));
    auto* message = chat.findChild<QLineEdit*>(QStringLiteral("message"));
    QTest::keyClicks(message, QStringLiteral("3"));
    // Return sends the message as the chosen player's ESP, which the world's transcript records as
    // its newest line.
    QTest::keyClick(message, Qt::Key_Return);
    EXPECT_EQ(app.world().Transcript().last(), QStringLiteral("ESP from Blue Fox: 3"));
}

TEST_F(ChatWindowApp, KeepsItsPlaceWithTheSettings) {
    {
        Application app(Options(), boxes, ScreenSize{15360, 11520});
        app.Show();
        app.chatWindow().move(300, 200);
        app.chatWindow().resize(500, 320);
        // Closing the manager hides the chat window with it.
        app.managerWindow().close();
        EXPECT_FALSE(app.chatWindow().isVisible());
    }
    // Each value is pixels times 15, in the order top, left, width, height: move(300, 200) gives
    // 3000 and 4500, resize(500, 320) gives 7500 and 4800.
    EXPECT_EQ(config.Read(kChatSettingsFile),
              QByteArray(" 3000 \r\n 4500 \r\n 7500 \r\n 4800 \r\n"));
    Application again(Options(), boxes, ScreenSize{15360, 11520});
    again.Show();
    EXPECT_EQ(again.chatWindow().pos(), QPoint(300, 200));
    EXPECT_EQ(again.chatWindow().size(), QSize(500, 320));
    // Reading the file back raised no message box, so the saved place was taken as valid.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(ChatWindowIrc, ShowsTheChannelTheHostAndAConnectionThatIsBeingRegained) {
    // The server is looked up on the path and at its usual system place; when neither has it the
    // test fails rather than being skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("ngircd")).isEmpty() &&
        !QFile::exists(QStringLiteral("/usr/sbin/ngircd"))) {
        GTEST_FAIL() << "ngircd is not installed (scripts/setup installs it)";
    }
    test::NgircdServer server;
    ASSERT_TRUE(server.Start());
    // Alice joins the channel before the host connects, so she is there to hear the host's line
    // and to speak in turn.
    test::IrcPlayer alice(QStringLiteral("Alice"));
    ASSERT_TRUE(alice.Connect(server.port()));
    ASSERT_TRUE(alice.Join(QStringLiteral("#quiz")));

    EventLoopWaiter waiter;
    IrcOptions options;
    // The address is built from the port the test server took, and the parsed result is used
    // without checking it parsed.
    options.address =
        *ParseIrcAddress(QStringLiteral("irc://127.0.0.1:%1/#quiz").arg(server.port()));
    options.nick = QStringLiteral("QuizHost");
    IrcWorld world(options, waiter);
    // The chat window sits directly on the IRC world here, with no Application around it.
    ChatWindow chat(world);
    chat.resize(640, 300);
    chat.show();
    EXPECT_EQ(chat.windowTitle(), QStringLiteral("Chat - #quiz on 127.0.0.1"));
    // The IRC world offers no message box, since every line comes from real players on the server.
    EXPECT_EQ(chat.findChild<QLineEdit*>(), nullptr);  // nobody to speak for on IRC
    EXPECT_EQ(StateText(chat), QStringLiteral("No host console is linked."));

    // Once InitDDE has returned true, the state line already reads as joined.
    ASSERT_TRUE(world.InitDDE(QStringLiteral("Kestrine Quiz"), {}));
    EXPECT_EQ(StateText(chat), QStringLiteral("In #quiz on 127.0.0.1 as QuizHost."));
    world.DapiCommunicate(QStringLiteral("Kestrine Quiz"), 0, QString(),
                          QStringLiteral("ESP your answer to QuizHost NOW!"));
    // The two 0x02 bytes are bold marks around a word; the chat shows the line without them.
    alice.Privmsg(QStringLiteral("#quiz"), "\x02ooh\x02 I know this one");
    // A private message to the host's nick shows as ESP, not as a public line.
    alice.Privmsg(QStringLiteral("QuizHost"), "3");
    auto* text = chat.findChild<ChatView*>(QStringLiteral("chat"));
    ASSERT_TRUE(test::PumpUntil(
        [&] { return text->Lines().endsWith(QStringLiteral("ESP from Alice: 3")); }));
    // The host's own line comes first, then Alice's public line, then her ESP, in the order they
    // were sent.
    EXPECT_EQ(text->Lines(), (QStringList{"QuizHost: ESP your answer to QuizHost NOW!",
                                          "Alice: ooh I know this one", "ESP from Alice: 3"}));
    // Until the server has echoed the host's line it counts as in flight, and the state line would
    // add how many lines are not yet confirmed.
    ASSERT_TRUE(test::PumpUntil([&] { return world.InFlight() == 0; }));
    EXPECT_EQ(StateText(chat), QStringLiteral("In #quiz on 127.0.0.1 as QuizHost."));
    test::ExpectEveryControlNamed(chat, QStringLiteral("irc-chat-joined"));
    MaybeSaveScreenshot(chat, QStringLiteral("irc-chat-joined"));

    ASSERT_TRUE(server.Stop());
    // Stopping the server drops the link; the world moves to Reconnecting rather than giving up.
    ASSERT_TRUE(test::PumpUntil([&] { return world.State().phase == LinkPhase::Reconnecting; }));
    // Only the start is compared, because the cause in parentheses and the delay after it depend
    // on how the socket failed.
    EXPECT_TRUE(StateText(chat).startsWith(QStringLiteral(
        "Reconnecting to #quiz on 127.0.0.1 as QuizHost. The connection to 127.0.0.1 is lost (")))
        << StateText(chat).toStdString();
    test::ExpectEveryControlNamed(chat, QStringLiteral("irc-chat-reconnecting"));
    MaybeSaveScreenshot(chat, QStringLiteral("irc-chat-reconnecting"));

    ASSERT_TRUE(server.Start());
    // Reconnecting and joining again may take several retries, hence the longer wait of 20000.
    EXPECT_TRUE(test::PumpUntil([&] { return world.Joined(); }, 20000));
    EXPECT_EQ(StateText(chat), QStringLiteral("In #quiz on 127.0.0.1 as QuizHost."));
}

// While a round's scores wait for the pacing, the console's hint line and the chat window both
// say how many lines wait and about how long they take, and neither does once they have gone.
TEST_F(ChatWindowApp, TheConsoleAndTheChatShowTheLinesWaitingForThePacing) {
    if (QStandardPaths::findExecutable(QStringLiteral("ngircd")).isEmpty() &&
        !QFile::exists(QStringLiteral("/usr/sbin/ngircd"))) {
        GTEST_FAIL() << "ngircd is not installed (scripts/setup installs it)";
    }
    test::NgircdServer server;
    ASSERT_TRUE(server.Start());
    test::IrcPlayer alice(QStringLiteral("Alice"));
    ASSERT_TRUE(alice.Connect(server.port()));
    ASSERT_TRUE(alice.Join(QStringLiteral("#quiz")));
    AppOptions options = Options();
    // The same fixture, but with an IRC world on the test server in place of the practice world.
    options.world.kind = WorldChoice::Kind::Irc;
    options.world.irc.address =
        *ParseIrcAddress(QStringLiteral("irc://127.0.0.1:%1/#quiz").arg(server.port()));
    options.world.irc.nick = QStringLiteral("QuizHost");
    Application app(options, boxes, ScreenSize{15360, 11520});
    app.Show();
    Ctl(app.manager(), "Quiz_List").selected = 0;
    app.manager().Handle(Ctl(app.manager(), "Select"), Clicked());
    HostConsole* console = app.console();
    ASSERT_NE(console, nullptr);
    ConsoleWindow* window = app.consoleWindow();
    ChatWindow& chat = app.chatWindow();
    chat.show();
    QStringList round;
    // Twelve players with one point each make a round long enough for its score lines to queue
    // behind the pacing.
    for (int i = 1; i <= 12; ++i) {
        round << QStringLiteral("Player%1 1").arg(i);
    }
    console->boards().ListRound(round);
    // The hint line's caption before any line waits, which it must show again once all have gone.
    const QString before = test::Ctl(*console, QStringLiteral("Status")).caption;

    // What the two windows show the first time lines wait, and once more a line later.
    static const QRegularExpression waiting(QStringLiteral("(\\d+) lines waiting, about \\d+ s"));
    QStringList hints;
    QStringList states;
    // The timer can only fire while the click below is being handled, so the handling of RScore
    // turns the event loop while its lines wait; each tick samples both windows.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString hint = test::Ctl(*console, QStringLiteral("Status")).caption;
        // Hints that do not match, and hints already seen, are skipped, so each distinct count is
        // recorded once together with the chat state at that moment.
        if (!waiting.match(hint).hasMatch() || hints.contains(hint)) {
            return;
        }
        hints << hint;
        states << StateText(chat);
        // The screenshots are taken at the second distinct hint, when a line has already gone out.
        if (hints.size() == 2) {
            MaybeSaveScreenshot(*window, QStringLiteral("console-lines-waiting"));
            MaybeSaveScreenshot(chat, QStringLiteral("irc-chat-lines-waiting"));
        }
    });
    watch.start(20);
    QTest::mouseClick(qobject_cast<QPushButton*>(window->widgets().WidgetFor(
                          test::Ctl(*console, QStringLiteral("RScore")))),
                      Qt::LeftButton);
    watch.stop();
    ASSERT_GE(hints.size(), 2);
    for (qsizetype i = 0; i < hints.size(); ++i) {
        // The chat window says the same as the hint line, after where the host stands.
        EXPECT_TRUE(states[i].startsWith(QStringLiteral("In #quiz on 127.0.0.1 as QuizHost.")))
            << states[i].toStdString();
        // The chat state ends with a space, the hint's own words and a full stop, after the
        // sentence that says where the host stands.
        EXPECT_TRUE(states[i].endsWith(u' ' + hints[i] + u'.'))
            << states[i].toStdString() << " / " << hints[i].toStdString();
    }
    // Consecutive distinct hints differ by one line: if the first said 7 lines waiting, the second
    // says 6.
    EXPECT_EQ(waiting.match(hints[1]).captured(1).toInt(),
              waiting.match(hints[0]).captured(1).toInt() - 1);

    // Gone with the last line: the hint line says what it said before.
    ASSERT_TRUE(alice.WaitFor("PRIVMSG #quiz :Player12 scored 1", 30000));
    ASSERT_TRUE(test::PumpUntil([&] { return !StateText(chat).contains(u"waiting"); }));
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Status")).caption, before);
    // Both the console model's caption and the label on screen are back to the earlier text.
    EXPECT_EQ(qobject_cast<QLabel*>(
                  window->widgets().WidgetFor(test::Ctl(*console, QStringLiteral("Status"))))
                  ->text(),
              before);
    EXPECT_EQ(StateText(chat), QStringLiteral("In #quiz on 127.0.0.1 as QuizHost."));
}

// The practice world with its chat window on screen, the practice world's own cap on its
// transcript being the window's.
struct PracticeChat {
    PracticeChat() : world(Options(), waiter, random), window(world) {
        window.resize(600, 420);
        window.show();
    }
    // No practice players, as in the app fixture above.
    static PracticeOptions Options() {
        PracticeOptions options;
        options.players = 0;
        return options;
    }
    // The view named chat inside the window, dereferenced without a check.
    ChatView& Chat() { return *window.findChild<ChatView*>(QStringLiteral("chat")); }
    // Public lines and ESP in turn, each numbered, all before the event loop turns.
    void Say(int from, int count) {
        for (int i = from; i < from + count; ++i) {
            if (i % 3 == 0) {
                world.PostEsp(QStringLiteral("Blue Fox"), QString::number(i));
            } else {
                world.PostPublic(QStringLiteral("Player %1").arg(i % 7), QString::number(i));
            }
        }
    }
    QString TopLine() { return Chat().TopLine(); }

    test::FakeWaiter waiter;
    test::ScriptedRandom random;
    PracticeWorld world;
    ChatWindow window;
};

// Where the chat window and the world's transcript first differ, or nothing.
QString FirstDifference(PracticeChat& chat) {
    const QStringList& shown = chat.Chat().Lines();
    const QStringList& said = chat.world.Transcript();
    for (qsizetype i = 0; i < std::max(shown.size(), said.size()); ++i) {
        const QString a = i < shown.size() ? shown[i] : QStringLiteral("(none)");
        const QString b = i < said.size() ? said[i] : QStringLiteral("(none)");
        if (a != b) {
            return QStringLiteral("line %1 shows %2, the world has %3").arg(i).arg(a, b);
        }
    }
    // An empty string means every line matches in number and order.
    return QString();
}

TEST(ChatWindowBurst, ShowsEveryLineInOrderAfterOneTurnOfTheEventLoopUpToTheCap) {
    constexpr int kCap = PracticeWorld::kTranscriptLimit;
    const struct {
        int earlier;
        int burst;
    } cases[] = {{0, 5000}, {kCap - 7, 20}, {200, kCap + 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.earlier << " lines, then a burst of " << c.burst);
        PracticeChat chat;
        chat.Say(0, c.earlier);
        // Only one turn of the event loop follows each burst, so the view must have caught up with
        // the whole burst in that turn.
        QCoreApplication::processEvents();
        chat.Say(c.earlier, c.burst);
        QCoreApplication::processEvents();
        // In the second case cap minus 7 plus 20 is the cap plus 13, so the view holds exactly the
        // cap after pushing out 13 lines.
        EXPECT_EQ(chat.Chat().model()->rowCount(), std::min(c.earlier + c.burst, kCap));
        EXPECT_EQ(FirstDifference(chat), QString());
        const QScrollBar* bar = chat.Chat().verticalScrollBar();
        EXPECT_EQ(bar->value(), bar->maximum());  // the newest line in view
    }
}

TEST(ChatWindowBurst, AHostWhoScrolledBackKeepsThePlaceWhileOldLinesArePushedOut) {
    PracticeChat chat;
    chat.Say(0, PracticeWorld::kTranscriptLimit);
    QCoreApplication::processEvents();
    chat.Chat().verticalScrollBar()->setValue(20000);
    const QString place = chat.TopLine();
    ASSERT_EQ(place, chat.world.Transcript().at(20000));

    // 700 new lines push out the 700 oldest, so the remembered line moves from row 20000 to row
    // 19300 while staying at the top of the view.
    chat.Say(PracticeWorld::kTranscriptLimit, 700);
    QCoreApplication::processEvents();
    test::ExpectEveryControlNamed(chat.window, QStringLiteral("practice-chat-scrolled-back"));
    MaybeSaveScreenshot(chat.window, QStringLiteral("practice-chat-scrolled-back"));
    EXPECT_EQ(chat.TopLine(), place);
    EXPECT_EQ(FirstDifference(chat), QString());

    // With no line current, the keys start from the lines in view, not from the oldest line.
    chat.Chat().selectionModel()->clearCurrentIndex();
    const int scrolled = chat.Chat().verticalScrollBar()->value();
    // Down makes the top line in view current, and the scroll position does not move.
    QTest::keyClick(&chat.Chat(), Qt::Key_Down);
    EXPECT_EQ(chat.Chat().currentIndex().data().toString(), place);
    EXPECT_EQ(chat.Chat().verticalScrollBar()->value(), scrolled);
}

TEST(DescribeLinkState, SaysWhereTheLinkStandsInTheHostsWords) {
    LinkState state;
    // A default state has no phase, place or reason and says that no host console is linked.
    EXPECT_EQ(DescribeLinkState(state), QStringLiteral("No host console is linked."));
    state.reason = QStringLiteral("the IRC server refused the nick \"QuizHost\"");
    // A reason alone is shown after Not linked, with its first letter raised and a full stop
    // added.
    EXPECT_EQ(DescribeLinkState(state),
              QStringLiteral("Not linked: The IRC server refused the nick \"QuizHost\"."));
    state.phase = LinkPhase::Connecting;
    state.reason.clear();
    state.place = QStringLiteral("#quiz on irc.test");
    state.ownName = QStringLiteral("QuizHost");
    EXPECT_EQ(DescribeLinkState(state),
              QStringLiteral("Connecting to #quiz on irc.test as QuizHost."));
    state.phase = LinkPhase::Joined;
    // One unconfirmed line takes the singular sentence; three take the plural one further down.
    state.unconfirmed = 1;
    EXPECT_EQ(DescribeLinkState(state),
              QStringLiteral("In #quiz on irc.test as QuizHost. 1 line of the host's is not yet "
                             "confirmed."));
    state.ownName.clear();
    state.place = QStringLiteral("the chat client's world (the chat shows in its own window)");
    state.unconfirmed = 0;
    // With no own name the words as QuizHost are left out.
    EXPECT_EQ(DescribeLinkState(state),
              QStringLiteral("In the chat client's world (the chat shows in its own window)."));
    state.ownName = QStringLiteral("QuizHost");
    state.place = QStringLiteral("#quiz on irc.test");
    state.phase = LinkPhase::Reconnecting;
    state.reason =
        QStringLiteral("The connection to irc.test is lost (timeout); trying again in 4 s.");
    state.unconfirmed = 3;
    // The reason already ends in a full stop and is given no second one.
    EXPECT_EQ(DescribeLinkState(state),
              QStringLiteral("Reconnecting to #quiz on irc.test as QuizHost. The connection to "
                             "irc.test is lost (timeout); trying again in 4 s. 3 lines of the "
                             "host's are not yet confirmed."));
}

TEST(ChatWindowBurst, ALongLineShowsWholeInItsTooltipAndCtrlCCopiesTheSelectedLines) {
    PracticeChat chat;
    // The 300-character line becomes row 0, wider than the 600-pixel window.
    chat.world.PostPublic(QStringLiteral("Blue Fox"), QString(300, u'x'));
    chat.Say(0, 3);
    QCoreApplication::processEvents();
    ChatView& view = chat.Chat();
    // The height of a plain one-line row, which the row with a line feed must keep.
    const int rowHeight = view.visualRect(view.model()->index(0, 0)).height();
    // A line feed stays inside its line: the line keeps one row, as every other line does.
    chat.world.PostPublic(QStringLiteral("Old Tom"), QStringLiteral("two\nparts"));
    QCoreApplication::processEvents();
    const QStringList& said = chat.world.Transcript();
    ASSERT_EQ(view.Lines(), said);
    EXPECT_EQ(view.visualRect(view.model()->index(0, 0)).height(), rowHeight);
    // Row 4, after the long line and the three from Say, shows the line feed as a space.
    EXPECT_EQ(view.model()->index(4, 0).data().toString(), QStringLiteral("Old Tom: two parts"));

    const QRect longLine = view.visualRect(view.model()->index(0, 0));
    const QPoint at = longLine.center();
    // A tooltip help event at the centre of the long row, as the pointer resting there would send.
    QHelpEvent hover(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), said[0]);

    // A click on row 1 and a shift click on row 3 select rows 1 to 3, which Ctrl+C copies joined
    // by line feeds.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(view.model()->index(1, 0)).center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view.visualRect(view.model()->index(3, 0)).center());
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), said.mid(1, 3).join(u'\n'));
}

}  // namespace
}  // namespace kq
