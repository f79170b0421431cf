// The scripted games hosted in a channel of a real IRC server: the players answer by private
// message and the tests compare what a player in the channel heard.
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "authoring/sample_quiz.h"
#include "link/irc_world.h"
#include "support/choice_game.h"
#include "support/fakes.h"
#include "support/inspircd_server.h"
#include "support/ngircd_server.h"
#include "support/phrase_game.h"

namespace kq {
namespace {

const QString kChannel = QStringLiteral("#quiz");

QString WithoutTrailingBlanks(QString line) {
    // The server drops blanks at the end of a line, as IRC servers do.
    return line.remove(QRegularExpression(QStringLiteral(" +$")));
}

class IrcTable : public test::GameTable {
public:
    IrcTable(HostConsole& console, IrcWorld& world,
             std::vector<std::unique_ptr<test::IrcPlayer>>& players, test::IrcPlayer& listener)
        : console_(console), world_(world), players_(players), listener_(listener) {
        // What the host said before the game (the greeting) is heard first.
        EXPECT_TRUE(test::PumpUntil([&] { return world_.Pending() == 0; }, 60000));
        heard_ =
            world_.Transcript().filter(QRegularExpression(QStringLiteral("^QuizHost: "))).size();
        EXPECT_TRUE(test::PumpUntil([&] { return Texts().size() >= heard_; }, 60000))
            << "the greeting never reached the channel";
    }
    HostConsole& Console() override { return console_; }
    QString Name(int player) const override {
        static const QStringList names = {"BlueFox", "OldTom", "Al", "Alan", "LadyJade", "Merry"};
        return names[player];
    }
    void Esp(int player, const QString& text) override {
        players_[player]->Privmsg(QStringLiteral("QuizHost"), text.toUtf8());
        const QString line =
            QStringLiteral("ESP from ") + Name(player) + QStringLiteral(": ") + text;
        EXPECT_TRUE(test::PumpUntil([&] { return world_.Transcript().contains(line); }))
            << line.toStdString();
    }
    QStringList Heard(const QStringList& expected) override {
        // A line missing at the deadline shows in the comparison the script makes.
        const bool allHeard =
            test::PumpUntil([&] { return Texts().size() >= heard_ + expected.size(); }, 60000);
        EXPECT_TRUE(allHeard) << "heard " << Texts().size() - heard_ << " of " << expected.size();
        const QStringList heard = Texts().mid(heard_, expected.size());
        heard_ += heard.size();
        // The comparison is the script's; only the blanks the server dropped are given back.
        QStringList restored = heard;
        for (qsizetype i = 0; i < restored.size(); ++i) {
            if (restored[i] == WithoutTrailingBlanks(expected[i])) {
                restored[i] = expected[i];
            }
        }
        return restored;
    }

private:
    QStringList Texts() const { return listener_.ChannelTexts(QStringLiteral("QuizHost")); }

    HostConsole& console_;
    IrcWorld& world_;
    std::vector<std::unique_ptr<test::IrcPlayer>>& players_;
    test::IrcPlayer& listener_;
    qsizetype heard_ = 0;
};

// InspIRCd on its own, with its IRCv3 modules: the host's lines are confirmed by their echoes.
struct PlainInspircd : test::InspircdServer {
    PlainInspircd() : InspircdServer(Services::None) {}
    static constexpr const char* kProgram = "inspircd";
    static constexpr int kIntervalMs = 100;
};
// With the flood limits InspIRCd has out of the box, and the host at its default pace.
struct InspircdAsShipped : test::InspircdServer {
    InspircdAsShipped() : InspircdServer(Services::None, Flood::ServerDefault) {}
    static constexpr const char* kProgram = "inspircd";
    static constexpr int kIntervalMs = 1000;
};
// The same limits on a server that does not echo: the host confirms its lines with PINGs.
struct InspircdAsShippedWithoutEcho : test::InspircdServer {
    InspircdAsShippedWithoutEcho()
        : InspircdServer(Services::None, Flood::ServerDefault, false, Echo::None) {}
    static constexpr const char* kProgram = "inspircd";
    static constexpr int kIntervalMs = 1000;
};
struct Ngircd : test::NgircdServer {
    static constexpr const char* kProgram = "ngircd";
    static constexpr int kIntervalMs = 100;
};

// A channel on a private server with six players in it, and a console hosting there.
template <class Server>
class IrcGameOn : public ::testing::Test {
protected:
    void SetUp() override {
        const QString program = QString::fromLatin1(Server::kProgram);
        if (QStandardPaths::findExecutable(program).isEmpty() &&
            !QFile::exists(QStringLiteral("/usr/sbin/") + program)) {
            GTEST_FAIL() << Server::kProgram << " is not installed (scripts/setup installs it)";
        }
        ASSERT_TRUE(server.Start());
        for (const char* nick : {"BlueFox", "OldTom", "Al", "Alan", "LadyJade", "Merry"}) {
            players.push_back(std::make_unique<test::IrcPlayer>(QString::fromLatin1(nick)));
            ASSERT_TRUE(players.back()->Connect(server.port()));
            ASSERT_TRUE(players.back()->Join(kChannel));
        }
        IrcOptions options;
        options.address.host = QStringLiteral("127.0.0.1");
        options.address.port = server.port();
        options.address.channel = kChannel;
        options.nick = QStringLiteral("QuizHost");
        options.registerTimeoutMs = 10000;
        options.intervalMs = Server::kIntervalMs;
        world = std::make_unique<IrcWorld>(options, waiter);
    }

    // Opens a console on `quizFile` in the channel; a failure is reported to the test.
    HostConsole* Open(const QString& quizFile) {
        shared.QuizFilePath = quizFile;
        console = std::make_unique<HostConsole>(shared, Folders{work.path(), config.path()}, *world,
                                                ConsoleServices{boxes, waiter, clock, random},
                                                ScreenSize{15360, 11520});
        if (!console->Form_Load()) {
            ADD_FAILURE() << (boxes.shown.isEmpty() ? "" : boxes.shown[0].text.toStdString());
            return nullptr;
        }
        EXPECT_EQ(shared.HostName, QStringLiteral("QuizHost"));
        return console.get();
    }

    test::IrcPlayer& Listener() { return *players[0]; }

    Server server;
    std::vector<std::unique_ptr<test::IrcPlayer>> players;
    EventLoopWaiter waiter;
    std::unique_ptr<IrcWorld> world;
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    SharedState shared;
    std::unique_ptr<HostConsole> console;
};

class IrcGameTest : public IrcGameOn<Ngircd> {};
class IrcGameOnInspircdTest : public IrcGameOn<PlainInspircd> {};
class IrcGameOnInspircdAsShippedTest : public IrcGameOn<InspircdAsShipped> {};
class IrcGameOnInspircdAsShippedWithoutEchoTest : public IrcGameOn<InspircdAsShippedWithoutEcho> {};

TEST_F(IrcGameTest, ThreePhrasesInAChannel) {
    work.Write(QStringLiteral("sayings.KTZ"), test::CrLf(test::PhraseGameQuiz()));
    HostConsole* c = Open(QStringLiteral("sayings.KTZ"));
    ASSERT_NE(c, nullptr);
    IrcTable table(*c, *world, players, Listener());
    test::PhraseGame(table).Play();

    // The em dash went out as UTF-8 (E2 80 94), not as a byte of a Windows code page.
    const QByteArray scramble =
        "PRIVMSG #quiz :A \xE2\x80\x94"
        "TI\xE2\x80\x94"
        "C\xE2\x80\x94 "
        "\xE2\x80\x94"
        "N TI\xE2\x80\x94"
        "E";
    const QList<QByteArray>& lines = Listener().lines;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const QByteArray& line) { return line.endsWith(scramble); }));
    test::Press(*c, QStringLiteral("Byeee"));
}

TEST_F(IrcGameTest, TwoChoiceRoundsInAChannel) {
    WriteSampleQuiz(work.path());
    HostConsole* c = Open(kSampleQuizFile);
    ASSERT_NE(c, nullptr);
    IrcTable table(*c, *world, players, Listener());
    test::ChoiceGame(table).Play();
    test::Press(*c, QStringLiteral("Byeee"));
}

// The same game, line by line, on a server that echoes the host's lines.
TEST_F(IrcGameOnInspircdTest, TwoChoiceRoundsInAChannel) {
    WriteSampleQuiz(work.path());
    HostConsole* c = Open(kSampleQuizFile);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(world->Capabilities().contains(QStringLiteral("echo-message")));
    IrcTable table(*c, *world, players, Listener());
    test::ChoiceGame(table).Play();
    EXPECT_EQ(world->PingsSent(), 0);
    test::Press(*c, QStringLiteral("Byeee"));
}

// A quick host (every button at once, a one-second count) on a server that holds back a client
// sending more than a command a second: every line reaches the players in order and every
// answer counts.
TEST_F(IrcGameOnInspircdAsShippedTest, TwoChoiceRoundsInAChannel) {
    WriteSampleQuiz(work.path());
    HostConsole* c = Open(kSampleQuizFile);
    ASSERT_NE(c, nullptr);
    IrcTable table(*c, *world, players, Listener());
    test::ChoiceGame(table).Play();
    EXPECT_EQ(world->PingsSent(), 0);
    test::Press(*c, QStringLiteral("Byeee"));
}

// The quick host again where the server echoes nothing: PINGs confirm the lines and count in
// what the host sends, and every line and every answer still arrives.
TEST_F(IrcGameOnInspircdAsShippedWithoutEchoTest, TwoChoiceRoundsInAChannel) {
    WriteSampleQuiz(work.path());
    HostConsole* c = Open(kSampleQuizFile);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(world->Capabilities().contains(QStringLiteral("echo-message")));
    IrcTable table(*c, *world, players, Listener());
    test::ChoiceGame(table).Play();
    EXPECT_GT(world->PingsSent(), 0);
    test::Press(*c, QStringLiteral("Byeee"));
}

}  // namespace
}  // namespace kq
