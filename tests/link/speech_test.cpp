/*
 * Tests Speech, which says the host's lines through a WorldLink and sends again while the link
 * reports busy. It also captures the transcript into a list and a spool file, and works out which
 * name is the host's. A scripted link stands in for the client: it records each DapiCommunicate
 * and answers with the next queued status through the callbacks Speech handed it, and
 * DapiGetAllText hands back a fixed transcript. The fixture builds Speech over that link, a fake
 * waiter and a spool file in a scratch folder, then gives Speech's callbacks to the link, so
 * reports reach whichever Speech last did that. The free function NewLinesStart is tested here
 * too.
 */
#include "link/speech.h"

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

// A link that reports scripted statuses and hands out a fixed transcript.
class ScriptedLink : public WorldLink {
public:
    // Only the latest callbacks are kept, so a second Speech that calls InitDDE takes over every
    // later report.
    bool InitDDE(const QString&, LinkCallbacks cb) override {
        callbacks = std::move(cb);
        return true;
    }
    void DapiRegister(const QString&) override {}
    void DapiCommunicate(const QString& name, qint32 kind, const QString& first,
                         const QString& second) override {
        // Each call is kept as name|kind|first|second, the shape the tests compare against.
        calls << QStringLiteral("%1|%2|%3|%4").arg(name).arg(kind).arg(first, second);
        // Once the queue is empty every further call is answered "0", so a test queues only the
        // statuses that matter.
        const QString status = statuses.isEmpty() ? QStringLiteral("0") : statuses.takeFirst();
        callbacks.onStatus(status);
    }
    void DapiGetAllText(const QString&) override { callbacks.onAllText(transcript); }
    void DapiUnregister(const QString&) override {}
    void KillDDE() override {}
    QString OwnName() const override { return ownName; }
    LinkState State() const override { return state; }

    LinkCallbacks callbacks;
    QStringList statuses;
    QStringList calls;
    QString transcript;
    QString ownName;  // empty: the link cannot tell, like a chat client's
    LinkState state;
};

class SpeechTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the folder, waiter and link exist before Speech
    // takes them. The link learns Speech's callbacks only in the body, after Speech exists.
    SpeechTest() : speech(link, waiter, folder.File(QStringLiteral("temp.tmp"))) {
        link.InitDDE(QStringLiteral("x"), speech.Callbacks());
        speech.showHint = [this](const QString& hint) { hints << hint; };
    }

    test::ScratchFolder folder;
    test::FakeWaiter waiter;
    ScriptedLink link;
    Speech speech;
    QStringList hints;
};

TEST_F(SpeechTest, SayResendsOnlyWhileTheClientReportsBusy) {
    // Both "6" and "06 busy" count as busy and make Say send the same line again; the third
    // answer, "0", ends it after three calls.
    link.statuses = {QStringLiteral("6"), QStringLiteral("06 busy"), QStringLiteral("0")};
    speech.Say(QStringLiteral("Hello"));
    EXPECT_EQ(link.calls.size(), 3);
    EXPECT_EQ(link.calls[0], QStringLiteral("Kestrine Quiz|0||Hello"));
    EXPECT_EQ(speech.LinkStatus, QStringLiteral("0"));

    link.calls.clear();
    // A status other than busy, here "7", is kept in LinkStatus after one call and raises no hint.
    link.statuses = {QStringLiteral("7")};
    speech.Say(QStringLiteral("Once"));
    EXPECT_EQ(link.calls.size(), 1);
    EXPECT_EQ(speech.LinkStatus, QStringLiteral("7"));
    EXPECT_TRUE(hints.isEmpty());
}

TEST_F(SpeechTest, AClientThatStaysBusyIsReportedOnceAndTheHostCanLeave) {
    bool leaving = false;
    // Say checks shouldStop while it waits, so the host can leave even though the queue would keep
    // it busy far longer.
    speech.shouldStop = [&] { return leaving; };
    for (int i = 0; i < 1000; ++i) {
        link.statuses << QStringLiteral("6");
    }
    // The waiter runs this at 5000 ms of fake time; the test then expects the clock to have
    // reached it, one hint only, and events pumped while waiting.
    waiter.At(5000, [&] { leaving = true; });
    speech.Say(QStringLiteral("Stuck"));
    EXPECT_GE(waiter.now, 5000);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints[0].startsWith(QStringLiteral("The chat client is not accepting lines")));
    EXPECT_GT(waiter.pumps, 0);
}

TEST_F(SpeechTest, ALinkThatIsAwayIsNamedInTheBusyHint) {
    // While the link is reconnecting, the busy hint quotes the link's reason and the line still to
    // be said.
    link.state.phase = LinkPhase::Reconnecting;
    link.state.reason = QStringLiteral("The connection to irc.test is lost; trying again in 4 s.");
    for (int i = 0; i < 400; ++i) {
        link.statuses << QStringLiteral("6");
    }
    speech.Say(QStringLiteral("Closing in ten seconds"));
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0], QStringLiteral("Waiting for the chat world: The connection to irc.test is "
                                       "lost; trying again in 4 s. Still to say: Closing in ten "
                                       "seconds"));
}

TEST_F(SpeechTest, CaptureSplitsTheTranscriptAtCarriageReturns) {
    // Lines split at CRLF or at a lone CR, as "a\nb\rc" shows, while a lone LF stays inside its
    // line.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"", {""}},
        {"a\nb\rc", {"a\nb", "c"}},
        // The spool's closing break ends the last line: an empty line after a break, none
        // after a lone LF, which stays inside its line.
        {"a\r", {"a", ""}},
        {"\r", {"", ""}},
        {"\r\n", {"", ""}},
        {"a\r\n\n", {"a", "\n"}},
    };
    for (const auto& c : cases) {
        link.transcript = QString::fromUtf8(c.text);
        speech.WACapture();
        EXPECT_EQ(speech.WAList, c.lines) << c.text;
        // Each spool read holds only the current transcript plus a closing CRLF, so nothing from
        // an earlier capture is left in the file.
        speech.FinishSpool();
        EXPECT_EQ(folder.Read(QStringLiteral("temp.tmp")), QByteArray(c.text) + "\r\n");
    }
}

TEST_F(SpeechTest, CaptureWorksFromMemoryWhenTheSpoolCannotBeWritten) {
    // A plain file named "plain" takes the place where the spool's folder would have to be, so the
    // spool cannot be written.
    folder.Write(QStringLiteral("plain"), "x");
    Speech blocked(link, waiter, folder.File(QStringLiteral("plain/temp.tmp")));
    link.InitDDE(QStringLiteral("x"), blocked.Callbacks());
    blocked.showHint = [this](const QString& hint) { hints << hint; };
    link.transcript = QStringLiteral("one\r\ntwo");
    blocked.WACapture();
    blocked.FinishSpool();
    blocked.WACapture();
    blocked.FinishSpool();
    // Both captures still fill the list from memory, and the failure is hinted only once for this
    // Speech.
    EXPECT_EQ(blocked.WAList, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints[0].startsWith(QStringLiteral("The chat could not be copied to \"temp.tmp\"")))
        << hints[0].toStdString();

    // A console that has closed hears nothing of it.
    Speech closing(link, waiter, folder.File(QStringLiteral("plain/temp.tmp")));
    link.InitDDE(QStringLiteral("x"), closing.Callbacks());
    closing.showHint = [this](const QString& hint) { hints << hint; };
    // This Speech stops at once, and the hint count stays at one, so it raised no hint of its own.
    closing.shouldStop = [] { return true; };
    closing.WACapture();
    closing.FinishSpool();
    EXPECT_EQ(hints.size(), 1);
}

TEST_F(SpeechTest, ALinkThatKnowsTheHostsNameIsBelievedOverAnyBanner) {
    link.ownName = QStringLiteral("QuizHost");
    link.transcript = QStringLiteral(
        "QuizHost: Welcome to the quiz, players!\r\nMallory: Welcome "
        "to the quiz, players!");
    // With the link knowing its own name, MarkGreeting sends nothing, and GetHostName takes that
    // name even though a later line from another sender carries the banner.
    speech.MarkGreeting();
    EXPECT_TRUE(link.calls.isEmpty());
    QString name;
    speech.GetHostName(QStringLiteral("Welcome to the quiz, players!"), name);
    EXPECT_EQ(name, QStringLiteral("QuizHost"));
    EXPECT_EQ(speech.HostNames(), QStringList{QStringLiteral("QuizHost")});

    // The link's name changes (a nick taken at a reconnect): the old one stays the host's.
    link.ownName = QStringLiteral("QuizHost_");
    // FollowOwnName returns true only when it changes the name; the second call finds nothing new.
    // Both names stay among HostNames.
    EXPECT_TRUE(speech.FollowOwnName(name));
    EXPECT_FALSE(speech.FollowOwnName(name));
    EXPECT_EQ(name, QStringLiteral("QuizHost_"));
    EXPECT_EQ(speech.HostNames(), (QStringList{"QuizHost", "QuizHost_"}));
}

TEST_F(SpeechTest, WithoutTheLinksWordOnlyABannerAfterTheGreetingCounts) {
    const QString banner = QStringLiteral("Welcome to the quiz, players!");
    link.transcript = QStringLiteral("a\r\nMallory: ") + banner;
    // Without the link's name, the banner before this mark is ignored and only the one after it
    // counts.
    speech.MarkGreeting();  // a banner said before the console's own greeting
    link.transcript += QStringLiteral("\r\nBlue Fox: ") + banner;
    QString name = QStringLiteral("kept");
    speech.GetHostName(banner, name);
    EXPECT_EQ(name, QStringLiteral("Blue Fox"));

    link.transcript = QStringLiteral("a\r\nMallory: ") + banner;
    speech.MarkGreeting();
    // No banner follows the mark, so the name passed in is left unchanged.
    link.transcript += QStringLiteral("\r\nb");  // the greeting never showed
    name = QStringLiteral("kept");
    speech.GetHostName(banner, name);
    EXPECT_EQ(name, QStringLiteral("kept"));
}

TEST(NewLinesStart, FindsWhereAnEarlierCaptureEnded) {
    // NewLinesStart gives the index in the new capture where lines not in the old one begin. With
    // two lines fallen off, 3 to 10 are still there, so it is 8.
    const QStringList before{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    const struct {
        const char* what;
        QStringList before;
        QStringList after;
        qsizetype start;
    } cases[] = {
        {"nothing fell off", before, before + QStringList{"new"}, 10},
        {"nothing new", before, before, 10},
        {"two fell off", before, before.mid(2) + QStringList{"new", "newer"}, 8},
        {"all but the last fell off", before, QStringList{"10", "new"}, 1},
        {"all fell off", before, QStringList{"new"}, 0},
        {"empty before", QStringList{}, QStringList{"new"}, 0},
        {"repeated tail: the first place counts", QStringList{"x", "lol"},
         QStringList{"lol", "lol", "new"}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewLinesStart(c.before, c.after), c.start) << c.what;
    }
}

TEST_F(SpeechTest, HostNameComesFromTheLastBannerLine) {
    // Only the banner's text is given; the name is what stands before the colon of the last line
    // that carries it.
    const QString banner =
        QStringLiteral("Welcome to the quiz, players!");  // leading "Welcome to the quiz,"
    const struct {
        const char* what;
        QString transcript;
        QString expected;
    } cases[] = {
        {"later banner wins",
         QStringLiteral("Old Name: Welcome to the quiz, players!\r\nx\r\n  Blue  Fox : Welcome to "
                        "the quiz, players!"),
         QStringLiteral("Blue  Fox")},
        {"first line", QStringLiteral("Host: Welcome to the quiz, players!"),
         QStringLiteral("Host")},
        {"no banner keeps the name", QStringLiteral("a\r\nb"), QStringLiteral("kept")},
        {"one character before keeps the name", QStringLiteral(":Welcome to the quiz, all"),
         QStringLiteral("kept")},
        {"lower case is another text", QStringLiteral("Host: welcome to the quiz, players!"),
         QStringLiteral("kept")},
    };
    for (const auto& c : cases) {
        QString name = QStringLiteral("kept");
        link.transcript = c.transcript;
        speech.GetHostName(banner, name);
        EXPECT_EQ(name, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace kq
