// The scripted "Find The Phrase" game hosted in a channel of a real IRC server: the players
// answer by private message and the test compares what a player in the channel heard.
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "authoring/sample_quiz.h"
#include "link/irc_world.h"
#include "support/fakes.h"
#include "support/ngircd_server.h"
#include "support/phrase_game.h"

namespace kq {
namespace {

// The one channel that every player joins and that the host's options name.
const QString kChannel = QStringLiteral("#quiz");

// Used by Heard to match what the listener received against the script's line. The pattern removes
// only spaces, not tabs, so "A B  " becomes "A B".
QString WithoutTrailingBlanks(QString line) {
    // The server drops blanks at the end of a line, as IRC servers do.
    return line.remove(QRegularExpression(QStringLiteral(" +$")));
}

// Plays the phrase script over a live server. Esp sends an answer from a player's own connection.
// Heard reads the lines QuizHost said in the channel, as one listener received them, and heard_
// marks how far they have been read.
class IrcTable : public test::PhraseTable {
public:
    // Waits until the world has nothing pending, counts the host's lines in the transcript so far
    // (the greeting), then waits until the listener has received that many. The first Heard
    // therefore starts just after the greeting.
    IrcTable(HostConsole& console, IrcWorld& world,
             std::vector<std::unique_ptr<test::IrcPlayer>>& players, test::IrcPlayer& listener)
        : console_(console), world_(world), players_(players), listener_(listener) {
        // What the host said before the game (the greeting) is heard first.
        EXPECT_TRUE(test::PumpUntil([&] { return world_.Pending() == 0; }, 60000));
        heard_ =
            world_.Transcript().filter(QRegularExpression(QStringLiteral("^QuizHost: "))).size();
        EXPECT_TRUE(test::PumpUntil([&] { return Texts().size() >= heard_; }, 60000));
    }
    HostConsole& Console() override { return console_; }
    QString Name(test::PhrasePlayer player) const override {
        // Indexed by PhrasePlayer. The order must match the nick list in the test, because
        // players_[player] is the connection made at the same index.
        static const QStringList names = {"BlueFox", "OldTom", "Al", "Alan", "LadyJade", "Merry"};
        return names[player];
    }
    // Sends privately to QuizHost, then pumps until the host's transcript records "ESP from
    // <name>: <text>", so the answer is filed before the script goes on.
    void Esp(test::PhrasePlayer player, const QString& text) override {
        players_[player]->Privmsg(QStringLiteral("QuizHost"), text.toUtf8());
        const QString line =
            QStringLiteral("ESP from ") + Name(player) + QStringLiteral(": ") + text;
        EXPECT_TRUE(test::PumpUntil([&] { return world_.Transcript().contains(line); }))
            << line.toStdString();
    }
    // Waits up to 60 s for as many new lines as the script expects. heard_ advances by what
    // actually arrived, so after a timeout the script's comparison fails instead of later calls
    // reading out of step.
    QStringList Heard(const QStringList& expected) override {
        test::PumpUntil([&] { return Texts().size() >= heard_ + expected.size(); }, 60000);
        const QStringList heard = Texts().mid(heard_, expected.size());
        heard_ += heard.size();
        // The comparison is the script's; only the blanks the server dropped are given back.
        QStringList restored = heard;
        // Index by index: a received "Clue  " is restored only when the expected line is "Clue  ".
        // Any other mismatch stays as received.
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

TEST(IrcPhraseGame, ThreePhrasesInAChannel) {
    // Without ngircd the test fails rather than being skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("ngircd")).isEmpty() &&
        !QFile::exists(QStringLiteral("/usr/sbin/ngircd"))) {
        GTEST_FAIL() << "ngircd is not installed (scripts/setup installs it)";
    }
    test::NgircdServer server;
    ASSERT_TRUE(server.Start());
    std::vector<std::unique_ptr<test::IrcPlayer>> players;
    // All six players connect and join before the host starts, so the listener also hears the
    // greeting.
    for (const char* nick : {"BlueFox", "OldTom", "Al", "Alan", "LadyJade", "Merry"}) {
        players.push_back(std::make_unique<test::IrcPlayer>(QString::fromLatin1(nick)));
        ASSERT_TRUE(players.back()->Connect(server.port()));
        ASSERT_TRUE(players.back()->Join(kChannel));
    }
    test::IrcPlayer& listener = *players[test::kQuick];

    EventLoopWaiter waiter;
    IrcOptions options;
    options.address.host = QStringLiteral("127.0.0.1");
    options.address.port = server.port();
    options.address.channel = kChannel;
    options.nick = QStringLiteral("QuizHost");
    options.registerTimeoutMs = 10000;
    options.intervalMs = 100;
    IrcWorld world(options, waiter);

    test::ScratchFolder work;
    test::ScratchFolder config;
    // The quiz file is written with CR LF line endings.
    work.Write(QStringLiteral("sayings.KTZ"), test::CrLf(test::PhraseGameQuiz()));
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    SharedState shared;
    shared.QuizFilePath = QStringLiteral("sayings.KTZ");
    HostConsole console(shared, Folders{work.path(), config.path()}, world,
                        ConsoleServices{boxes, waiter, clock, random}, ScreenSize{15360, 11520});
    ASSERT_TRUE(console.Form_Load())
        << (boxes.shown.isEmpty() ? "" : boxes.shown[0].text.toStdString());
    ASSERT_EQ(shared.HostName, QStringLiteral("QuizHost"));

    IrcTable table(console, world, players, listener);
    test::PhraseGame(table).Play();

    // The em dash went out as UTF-8 (E2 80 94), not as a byte of a Windows code page.
    const QByteArray scramble =
        "PRIVMSG #quiz :A \xE2\x80\x94"
        "TI\xE2\x80\x94"
        "C\xE2\x80\x94 "
        "\xE2\x80\x94"
        "N TI\xE2\x80\x94"
        "E";
    EXPECT_TRUE(std::any_of(listener.lines.begin(), listener.lines.end(),
                            [&](const QByteArray& line) { return line.endsWith(scramble); }));
    // Closes the console, which ends the host's session.
    console.Byeee_Click();
}

}  // namespace
}  // namespace kq
