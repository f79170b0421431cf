// The IRC link against a real IRC server, with real player connections.
#include "link/irc_world.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStandardPaths>

#include "authoring/sample_quiz.h"
#include "hosting/host_console.h"
#include "support/fakes.h"
#include "support/ngircd_server.h"
#include "support/test_support.h"

namespace kq {
namespace {

const QString kChannel = QStringLiteral("#quiz");

class IrcWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("ngircd")).isEmpty() &&
            !QFile::exists(QStringLiteral("/usr/sbin/ngircd"))) {
            GTEST_FAIL() << "ngircd is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(server.Start());
    }

    IrcOptions Options() const {
        IrcOptions options;
        options.address.host = QStringLiteral("127.0.0.1");
        options.address.port = server.port();
        options.address.channel = kChannel;
        options.nick = QStringLiteral("QuizHost");
        options.registerTimeoutMs = 10000;
        return options;
    }

    // A player who is in the channel.
    std::unique_ptr<test::IrcPlayer> Player(const QString& nick) {
        auto player = std::make_unique<test::IrcPlayer>(nick);
        EXPECT_TRUE(player->Connect(server.port()));
        EXPECT_TRUE(player->Join(kChannel));
        return player;
    }

    LinkCallbacks Recording() {
        LinkCallbacks callbacks;
        callbacks.onStatus = [this](const QString& s) { statuses << s; };
        callbacks.onAllText = [this](const QString& t) { allText = t; };
        return callbacks;
    }

    test::NgircdServer server;
    EventLoopWaiter waiter;
    QStringList statuses;
    QString allText;
};

TEST_F(IrcWorldTest, PlaysAShortMultipleChoiceGame) {
    auto alice = Player(QStringLiteral("Alice"));
    auto bob = Player(QStringLiteral("Bob"));
    IrcWorld world(Options(), waiter);

    test::ScratchFolder work;
    test::ScratchFolder config;
    ASSERT_TRUE(WriteSampleQuiz(work.path()).ok);
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    SharedState shared;
    shared.QuizFilePath = kSampleQuizFile;
    HostConsole console(shared, Folders{work.path(), config.path()}, world,
                        ConsoleServices{boxes, waiter, clock, random}, ScreenSize{15360, 11520});
    ASSERT_TRUE(console.Form_Load())
        << (boxes.shown.isEmpty() ? "" : boxes.shown[0].text.toStdString());
    EXPECT_EQ(shared.HostName, QStringLiteral("QuizHost"));

    console.Set_Scoring_Click();
    console.Get_Question_Click();
    console.Show_Question_Click();
    ASSERT_TRUE(alice->WaitFor("ESP your answer to QuizHost NOW!", 20000));
    alice->Privmsg(QStringLiteral("QuizHost"), "4");
    bob->Privmsg(QStringLiteral("QuizHost"), "2");
    bob->Privmsg(kChannel, "I think it is 2");
    ASSERT_TRUE(test::PumpUntil([&] {
        return world.Transcript().size() >= 3 &&
               world.Transcript().join(u'\n').contains(QStringLiteral("ESP from Bob: 2"));
    }));
    console.cdown.caption = QStringLiteral("1");
    console.Countdown_Click();
    EXPECT_EQ(console.Round_Score[0].items, (QStringList{"Alice 1", "Bob 0"}));
    EXPECT_EQ(console.Total_Score.items, (QStringList{"00000 Bob", "00001 Alice"}));
    ASSERT_TRUE(bob->WaitFor("Alice scored 1", 30000));

    // Everything the host said reached the players, in order. (The server drops blanks at
    // the end of a line, as IRC servers do.)
    QStringList said;
    const QString prefix = QStringLiteral("QuizHost: ");
    for (const QString& line : world.Transcript()) {
        if (line.startsWith(prefix)) {
            said << line.mid(prefix.size())
                        .replace(QRegularExpression(QStringLiteral(" +$")), QString());
        }
    }
    EXPECT_EQ(bob->ChannelTexts(QStringLiteral("QuizHost")), said);
    EXPECT_EQ(said.first(), HostConsole::Banner());
    EXPECT_TRUE(said.contains(QStringLiteral("Your host today is QuizHost")));
    EXPECT_TRUE(world.Transcript().contains(QStringLiteral("Bob: I think it is 2")));
    console.Byeee_Click();
    EXPECT_TRUE(alice->WaitFor("QUIT", 10000));
}

TEST_F(IrcWorldTest, ANickInUseIsReportedWithTheServersReason) {
    auto squatter = std::make_unique<test::IrcPlayer>(QStringLiteral("QuizHost"));
    ASSERT_TRUE(squatter->Connect(server.port()));
    IrcWorld world(Options(), waiter);
    EXPECT_FALSE(world.InitDDE(QStringLiteral("Kestrine Quiz"), Recording()));
    EXPECT_TRUE(world.LastError().startsWith(
        QStringLiteral("The IRC server refused the nick \"QuizHost\": ")))
        << world.LastError().toStdString();
    EXPECT_TRUE(world.LastError().contains(QStringLiteral("already in use"), Qt::CaseInsensitive));
}

TEST_F(IrcWorldTest, AServerThatIsNotThereIsReported) {
    IrcOptions options = Options();
    options.address.port = test::FreePort();
    IrcWorld world(options, waiter);
    EXPECT_FALSE(world.InitDDE(QStringLiteral("Kestrine Quiz"), Recording()));
    EXPECT_TRUE(world.LastError().startsWith(
        QStringLiteral("The IRC server 127.0.0.1 could not be reached")))
        << world.LastError().toStdString();
}

TEST_F(IrcWorldTest, ABurstOfTwentyLinesGoesOutPacedAndInOrder) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcWorld world(Options(), waiter);
    ASSERT_TRUE(world.InitDDE(QStringLiteral("Kestrine Quiz"), Recording()));
    for (int i = 1; i <= 20; ++i) {
        world.DapiCommunicate(QStringLiteral("Kestrine Quiz"), 0, QString(),
                              QStringLiteral("Line %1 of the burst").arg(i));
    }
    EXPECT_EQ(statuses.size(), 20);
    EXPECT_FALSE(statuses.contains(QStringLiteral("6")));  // accepted at once, never "busy"
    ASSERT_TRUE(alice->WaitFor("Line 20 of the burst", 40000));
    QStringList expected;
    for (int i = 1; i <= 20; ++i) {
        expected << QStringLiteral("Line %1 of the burst").arg(i);
    }
    EXPECT_EQ(alice->ChannelTexts(QStringLiteral("QuizHost")), expected);
    EXPECT_TRUE(world.Joined());
    EXPECT_EQ(world.Reconnects(), 0);
}

TEST_F(IrcWorldTest, LineBreaksInWhatIsSaidNeverReachTheWire) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcWorld world(Options(), waiter);
    ASSERT_TRUE(world.InitDDE(QStringLiteral("Kestrine Quiz"), Recording()));
    world.DapiCommunicate(QStringLiteral("Kestrine Quiz"), 0, QString(),
                          QStringLiteral("Evil\r\nQUIT :pwned\rJOIN #other") + QChar(0) +
                              QStringLiteral(" scored 3"));
    ASSERT_TRUE(alice->WaitFor("scored 3"));
    EXPECT_EQ(alice->ChannelTexts(QStringLiteral("QuizHost")),
              QStringList{QStringLiteral("Evil  QUIT :pwned JOIN #other  scored 3")});
    alice->Privmsg(kChannel, "still there?");
    EXPECT_TRUE(test::PumpUntil(
        [&] { return world.Transcript().contains(QStringLiteral("Alice: still there?")); }));
    EXPECT_TRUE(world.Joined());
}

TEST_F(IrcWorldTest, InvalidUtf8FromAPlayerIsReadAsWindows1252) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcWorld world(Options(), waiter);
    ASSERT_TRUE(world.InitDDE(QStringLiteral("Kestrine Quiz"), Recording()));
    alice->Privmsg(QStringLiteral("QuizHost"), "$\xE9t\xE9");
    alice->Privmsg(QStringLiteral("QuizHost"), "$caf\xC3\xA9");
    alice->Send("PRIVMSG QuizHost :\x01VERSION\x01");
    ASSERT_TRUE(test::PumpUntil([&] { return world.Transcript().size() >= 3; }));
    EXPECT_TRUE(world.Transcript().contains(QStringLiteral("ESP from Alice: $été")));
    EXPECT_TRUE(world.Transcript().contains(QStringLiteral("ESP from Alice: $café")));
    EXPECT_TRUE(world.Transcript().contains(QStringLiteral("* CTCP VERSION from Alice")));
}

TEST_F(IrcWorldTest, AServerRestartMidGameLosesNothing) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcWorld world(Options(), waiter);
    QStringList hints;
    world.SetHintHandler([&](const QString& hint) { hints << hint; });
    ASSERT_TRUE(world.InitDDE(QStringLiteral("Kestrine Quiz"), Recording()));
    world.DapiCommunicate(QStringLiteral("Kestrine Quiz"), 0, QString(),
                          QStringLiteral("ESP your answer to QuizHost NOW!"));
    ASSERT_TRUE(alice->WaitFor("NOW!"));
    alice->Privmsg(QStringLiteral("QuizHost"), "3");
    ASSERT_TRUE(test::PumpUntil(
        [&] { return world.Transcript().contains(QStringLiteral("ESP from Alice: 3")); }));

    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(test::PumpUntil([&] { return !world.Joined(); }));
    for (int i = 1; i <= 3; ++i) {
        world.DapiCommunicate(QStringLiteral("Kestrine Quiz"), 0, QString(),
                              QStringLiteral("Said while away %1").arg(i));
    }
    EXPECT_EQ(world.Pending(), 3);
    ASSERT_FALSE(hints.isEmpty());
    EXPECT_TRUE(hints.last().startsWith(QStringLiteral("The connection to 127.0.0.1 is lost")));

    ASSERT_TRUE(server.Start());
    auto bob = std::make_unique<test::IrcPlayer>(QStringLiteral("Bob"));
    ASSERT_TRUE(bob->Connect(server.port()));
    ASSERT_TRUE(bob->Join(kChannel));
    ASSERT_TRUE(bob->WaitFor("Said while away 3", 40000));
    EXPECT_EQ(bob->ChannelTexts(QStringLiteral("QuizHost")),
              (QStringList{"Said while away 1", "Said while away 2", "Said while away 3"}));
    EXPECT_EQ(world.Reconnects(), 1);
    bob->Privmsg(QStringLiteral("QuizHost"), "2");
    ASSERT_TRUE(test::PumpUntil(
        [&] { return world.Transcript().contains(QStringLiteral("ESP from Bob: 2")); }));
    // The answer from before the break is still there, after the prompt.
    const QStringList transcript = world.Transcript();
    EXPECT_LT(transcript.indexOf(QStringLiteral("QuizHost: ESP your answer to QuizHost NOW!")),
              transcript.indexOf(QStringLiteral("ESP from Alice: 3")));
    EXPECT_TRUE(hints.last().startsWith(QStringLiteral("Back in #quiz")));
}

TEST(IrcWorldTls, HostsOverTlsWhenTheServersCertificateIsTrusted) {
    test::NgircdServer server(/*tls=*/true);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(QFile::exists(server.certificateFile()));
    ASSERT_TRUE(test::PumpUntil([&] {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, server.tlsPort());
        const bool up = probe.waitForConnected(200);
        probe.abort();
        return up;
    }));
    test::IrcPlayer alice(QStringLiteral("Alice"));
    ASSERT_TRUE(alice.Connect(server.port()));
    ASSERT_TRUE(alice.Join(kChannel));

    EventLoopWaiter waiter;
    IrcOptions options;
    options.address =
        *ParseIrcAddress(QStringLiteral("ircs://127.0.0.1:%1/#quiz").arg(server.tlsPort()));
    options.nick = QStringLiteral("QuizHost");
    options.registerTimeoutMs = 10000;

    IrcWorld untrusting(options, waiter);
    EXPECT_FALSE(untrusting.InitDDE(QStringLiteral("Kestrine Quiz"), {}));
    EXPECT_TRUE(untrusting.LastError().startsWith(
        QStringLiteral("The IRC server's certificate was refused")))
        << untrusting.LastError().toStdString();

    options.caFile = server.certificateFile();
    IrcWorld world(options, waiter);
    ASSERT_TRUE(world.InitDDE(QStringLiteral("Kestrine Quiz"), {}))
        << world.LastError().toStdString();
    world.DapiCommunicate(QStringLiteral("Kestrine Quiz"), 0, QString(),
                          QStringLiteral("Hello over TLS"));
    EXPECT_TRUE(alice.WaitFor("Hello over TLS"));
    alice.Privmsg(QStringLiteral("QuizHost"), "3");
    EXPECT_TRUE(test::PumpUntil(
        [&] { return world.Transcript().contains(QStringLiteral("ESP from Alice: 3")); }));
}

}  // namespace
}  // namespace kq
