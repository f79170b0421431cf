// The IRC link against a real IRC server, with real player connections: pacing that keeps the
// count in step with what players see, lines that survive a server that dies, nicks taken
// meanwhile, and players who try to pass for the host.
#include "link/irc_world.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <vector>

#include "authoring/sample_quiz.h"
#include "hosting/host_console.h"
#include "link/practice_world.h"
#include "support/console_door.h"
#include "support/fakes.h"
#include "support/inspircd_server.h"
#include "support/ngircd_server.h"
#include "support/test_support.h"

namespace kq {
namespace {

const QString kChannel = QStringLiteral("#quiz");
const QString kName = QStringLiteral("Kestrine Quiz");

// The server drops blanks at the end of a line, as IRC servers do.
QString WithoutTrailingBlanks(QString line) {
    static const QRegularExpression trailing(QStringLiteral(" +$"));
    return line.replace(trailing, QString());
}

// A player who answers each prompt the moment it arrives: the k-th "NOW!" prompt gets the
// k-th answer (an empty one: no answer), sent privately to `to`.
void AnswerOnPrompt(test::IrcPlayer& player, QList<QByteArray> answers,
                    const QString& to = QStringLiteral("QuizHost")) {
    auto prompts = std::make_shared<int>(0);
    player.onLine = [&player, answers, to, prompts](const QByteArray& line) {
        if (line.contains(" PRIVMSG #quiz :ESP your answer to ") && line.endsWith(" NOW!")) {
            const int k = (*prompts)++;
            if (k < answers.size() && !answers[k].isEmpty()) {
                player.Privmsg(to, answers[k]);
            }
        }
    };
}

// One round of a game as the host plays it: the answers players send after the prompt, in
// the order they reach the host, and the count that closes it.
struct Round {
    QList<QPair<QString, QString>> answers;
    QString count = QStringLiteral("1");
};

// The host on the sample quiz over a given world, with real folders and recorded boxes.
class Host {
public:
    Host(WorldLink& world, Waiter& waiter) {
        WriteSampleQuiz(work.path());
        shared.QuizFilePath = kSampleQuizFile;
        console = std::make_unique<HostConsole>(shared, Folders{work.path(), config.path()}, world,
                                                ConsoleServices{boxes, waiter, clock, random},
                                                ScreenSize{15360, 11520});
    }

    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    SharedState shared;
    std::unique_ptr<HostConsole> console;
};

// What players see of the same game played without hurry, in the practice world with a host
// of the same name: every line the host says, in order.
QStringList UnhurriedGame(const QList<Round>& rounds) {
    test::FakeWaiter waiter;
    test::ScriptedRandom random;
    PracticeOptions options;
    options.avatar = QStringLiteral("QuizHost");
    options.players = 0;
    PracticeWorld world(options, waiter, random);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    EXPECT_TRUE(console.Form_Load());
    test::Press(console, QStringLiteral("Set_Scoring"));
    for (const Round& round : rounds) {
        test::Press(console, QStringLiteral("Get_Question"));
        test::Press(console, QStringLiteral("Show_Question"));
        for (const auto& [player, answer] : round.answers) {
            world.PostEsp(player, answer);
        }
        test::Type(console, QStringLiteral("cdown"), round.count);
        test::Press(console, QStringLiteral("Countdown"));
    }
    QStringList said;
    const QString prefix = QStringLiteral("QuizHost: ");
    for (const QString& line : world.Transcript()) {
        if (line.startsWith(prefix)) {
            said << WithoutTrailingBlanks(line.mid(prefix.size()));
        }
    }
    return said;
}

// The round's answers in the order the IRC game filed them, for the unhurried replay.
QList<QPair<QString, QString>> AnswersInOrder(const HostConsole& console,
                                              const QMap<QString, QString>& answerOf) {
    QList<QPair<QString, QString>> answers;
    for (const QString& entry : test::Ctl(console, QStringLiteral("Round_Score(0)")).items) {
        const QString name = entry.section(u' ', 0, -2);
        answers.append({name, answerOf.value(name)});
    }
    return answers;
}

// Opens the console, sets the scoring as it stands and asks the first question. False when the
// console did not open.
bool AskFirstQuestion(HostConsole& console) {
    if (!console.Form_Load()) {
        return false;
    }
    test::Press(console, QStringLiteral("Set_Scoring"));
    test::Press(console, QStringLiteral("Get_Question"));
    test::Press(console, QStringLiteral("Show_Question"));
    return true;
}

// "Get Question" lines up the next question, between rounds: the host has its own nick QuizHost
// back (it was QuizHost_), and the console and the channel are told.
void ExpectNickBackAtGetQuestion(Host& host, const IrcWorld& world, test::IrcPlayer& player) {
    HostConsole& console = *host.console;
    test::Press(console, QStringLiteral("Get_Question"));
    EXPECT_EQ(world.OwnName(), QStringLiteral("QuizHost"));
    EXPECT_EQ(host.shared.HostName, QStringLiteral("QuizHost"));
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Status")).caption,
              QStringLiteral("The host has its nick QuizHost back (it was QuizHost_). The "
                             "channel is told to ESP QuizHost."));
    EXPECT_TRUE(player.WaitFor(
        "PRIVMSG #quiz :I have my nick QuizHost back: ESP your answers to QuizHost."));
}

bool TranscriptHas(const IrcWorld& world, const QString& line) {
    return test::PumpUntil([&] { return world.Transcript().contains(line); });
}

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

TEST_F(IrcWorldTest, AQuickHostsRoundReachesPlayersAsAnUnhurriedOneDoes) {
    auto alice = Player(QStringLiteral("Alice"));
    auto bob = Player(QStringLiteral("Bob"));
    auto carol = Player(QStringLiteral("Carol"));
    AnswerOnPrompt(*alice, {"4"});
    AnswerOnPrompt(*bob, {"2"});
    AnswerOnPrompt(*carol, {"4"});
    IrcWorld world(Options(), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(console.Form_Load())
        << (host.boxes.shown.isEmpty() ? "" : host.boxes.shown[0].text.toStdString());
    EXPECT_EQ(host.shared.HostName, QStringLiteral("QuizHost"));

    // Each button the moment the console takes it: asking nine lines and a six-second count.
    test::Press(console, QStringLiteral("Set_Scoring"));
    test::Press(console, QStringLiteral("Get_Question"));
    test::Press(console, QStringLiteral("Show_Question"));
    EXPECT_EQ(world.Pending(), 0);  // the prompt is on its way when the asking returns
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("6"));
    test::Press(console, QStringLiteral("Countdown"));

    // Every answer sent on seeing the prompt counts.
    QStringList round = test::Ctl(console, QStringLiteral("Round_Score(0)")).items;
    round.sort();
    EXPECT_EQ(round, (QStringList{"Alice 1", "Bob 0", "Carol 1"}));

    const QStringList expected = UnhurriedGame(
        {{AnswersInOrder(console, {{"Alice", "4"}, {"Bob", "2"}, {"Carol", "4"}}), "6"}});
    ASSERT_TRUE(test::PumpUntil(
        [&] { return bob->ChannelTexts(QStringLiteral("QuizHost")).size() >= expected.size(); },
        30000));
    EXPECT_EQ(bob->ChannelTexts(QStringLiteral("QuizHost")), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("Closing in six seconds")));
    EXPECT_TRUE(world.Transcript().contains(QStringLiteral("ESP from Carol: 4")));
    test::Press(console, QStringLiteral("Byeee"));
    EXPECT_TRUE(alice->WaitFor("QUIT", 10000));
}

TEST_F(IrcWorldTest, APlayersPromptDoesNotMoveTheCutPoint) {
    auto alice = Player(QStringLiteral("Alice"));
    auto bob = Player(QStringLiteral("Bob"));
    auto mallory = Player(QStringLiteral("Mallory"));
    AnswerOnPrompt(*alice, {"4"});
    IrcWorld world(Options(), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(AskFirstQuestion(console));
    ASSERT_TRUE(TranscriptHas(world, QStringLiteral("ESP from Alice: 4")));

    // Said, sent privately and acted out: none of it is the host's prompt.
    const QByteArray prompt = "ESP your answer to QuizHost NOW!";
    mallory->Privmsg(kChannel, prompt);
    mallory->Privmsg(QStringLiteral("QuizHost"), prompt);
    mallory->Privmsg(kChannel,
                     "\x01"
                     "ACTION " +
                         prompt + "\x01");
    mallory->Privmsg(kChannel, "\x02" + prompt + "\x02");
    ASSERT_TRUE(TranscriptHas(world, QStringLiteral("* Mallory ") + QString::fromUtf8(prompt)));
    bob->Privmsg(QStringLiteral("QuizHost"), "2");
    ASSERT_TRUE(TranscriptHas(world, QStringLiteral("ESP from Bob: 2")));

    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(console, QStringLiteral("Countdown"));
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Round_Score(0)")).items,
              (QStringList{"Alice 1", "Bob 0"}));
}

TEST_F(IrcWorldTest, APlayersBannerDoesNotMakeThemTheHost) {
    auto mallory = Player(QStringLiteral("Mallory"));
    const QString banner = HostConsole::Banner();
    // Mallory repeats the banner the moment the host's reaches her.
    mallory->onLine = [&](const QByteArray& line) {
        if (line.startsWith(":QuizHost!") && line.endsWith(banner.toUtf8())) {
            mallory->Privmsg(kChannel, banner.toUtf8());
        }
    };
    IrcWorld world(Options(), waiter);
    test::ScratchFolder folder;
    Speech speech(world, waiter, folder.File(QStringLiteral("temp.tmp")));
    ASSERT_TRUE(world.InitDDE(kName, speech.Callbacks()));
    speech.MarkGreeting();
    speech.Say(banner);
    ASSERT_TRUE(TranscriptHas(world, QStringLiteral("Mallory: ") + banner));
    EXPECT_EQ(world.Transcript().last(), QStringLiteral("Mallory: ") + banner);

    QString hostName;
    speech.GetHostName(banner, hostName);
    EXPECT_EQ(hostName, QStringLiteral("QuizHost"));
}

TEST_F(IrcWorldTest, ANickTakenDuringARestartGivesTheHostAnotherAnnouncedNick) {
    auto alice = Player(QStringLiteral("Alice"));
    AnswerOnPrompt(*alice, {"4"});
    IrcWorld world(Options(), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(AskFirstQuestion(console));
    ASSERT_TRUE(TranscriptHas(world, QStringLiteral("ESP from Alice: 4")));

    // The server restarts, and an impostor is quicker to claim the host's nick.
    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(test::PumpUntil([&] {
        return test::Ctl(console, QStringLiteral("Status"))
            .caption.contains(QStringLiteral("trying again in 2 s"));
    }));
    ASSERT_TRUE(server.Start());
    auto impostor = Player(QStringLiteral("QuizHost"));
    auto bob = Player(QStringLiteral("Bob"));
    auto carol = Player(QStringLiteral("Carol"));
    ASSERT_TRUE(test::PumpUntil([&] { return world.Joined(); }, 20000));

    EXPECT_EQ(world.OwnName(), QStringLiteral("QuizHost_"));
    EXPECT_EQ(host.shared.HostName, QStringLiteral("QuizHost_"));
    EXPECT_TRUE(test::Ctl(console, QStringLiteral("Status"))
                    .caption.startsWith(QStringLiteral(
                        "The nick QuizHost was taken while the connection was down, so the host is "
                        "QuizHost_ now.")))
        << test::Ctl(console, QStringLiteral("Status")).caption.toStdString();
    ASSERT_TRUE(bob->WaitFor("ESP your answers to QuizHost_."));
    EXPECT_EQ(bob->ChannelTexts(QStringLiteral("QuizHost_")).last(),
              QStringLiteral("My nick QuizHost was taken while I was away, so I am QuizHost_ now: "
                             "ESP your answers to QuizHost_."));

    // The impostor's prompt moves nothing; answers to the host's new nick count, answers to
    // the impostor never reach the host.
    impostor->Privmsg(kChannel, "ESP your answer to QuizHost NOW!");
    ASSERT_TRUE(TranscriptHas(
        world, QStringLiteral("QuizHost (not the host): ESP your answer to QuizHost NOW!")));
    bob->Privmsg(QStringLiteral("QuizHost_"), "4");
    carol->Privmsg(QStringLiteral("QuizHost"), "4");
    ASSERT_TRUE(TranscriptHas(world, QStringLiteral("ESP from Bob: 4")));
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(console, QStringLiteral("Countdown"));
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Round_Score(0)")).items,
              (QStringList{"Alice 1", "Bob 1"}));

    // Every later prompt names the nick the host really has.
    test::Press(console, QStringLiteral("Get_Question"));
    test::Press(console, QStringLiteral("Show_Question"));
    EXPECT_TRUE(bob->WaitFor(":QuizHost_!"));
    EXPECT_TRUE(bob->WaitFor("PRIVMSG #quiz :ESP your answer to QuizHost_ NOW!"));
}

// Once whoever took the host's nick has gone, the host takes it back: between rounds only,
// never while a question is open, and it tells the channel. Every later prompt names it.
TEST_F(IrcWorldTest, TheHostTakesItsOwnNickBackBetweenRoundsOnceItIsFree) {
    IrcWorld world(Options(), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(AskFirstQuestion(console));
    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(test::PumpUntil([&] {
        return test::Ctl(console, QStringLiteral("Status"))
            .caption.contains(QStringLiteral("trying again in 2 s"));
    }));
    ASSERT_TRUE(server.Start());
    auto impostor = Player(QStringLiteral("QuizHost"));
    auto bob = Player(QStringLiteral("Bob"));
    ASSERT_TRUE(test::PumpUntil([&] { return world.Joined(); }, 20000));
    ASSERT_EQ(world.OwnName(), QStringLiteral("QuizHost_"));

    // The impostor leaves while the question is open: the host keeps the nick players were told.
    impostor->Send("QUIT :gone");
    ASSERT_TRUE(bob->WaitFor(":QuizHost!", 10000));
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(console, QStringLiteral("Countdown"));
    EXPECT_EQ(world.OwnName(), QStringLiteral("QuizHost_"));

    ExpectNickBackAtGetQuestion(host, world, *bob);
    test::Press(console, QStringLiteral("Show_Question"));
    EXPECT_TRUE(bob->WaitFor(":QuizHost!QuizHost@127.0.0.1 PRIVMSG #quiz :ESP your answer to "
                             "QuizHost NOW!") ||
                bob->WaitFor(":QuizHost!~QuizHost@127.0.0.1 PRIVMSG #quiz :ESP your answer to "
                             "QuizHost NOW!"));
}

TEST_F(IrcWorldTest, AServerThatDiesMidQuestionLosesNothingAndScoresNothingTwice) {
    auto alice = Player(QStringLiteral("Alice"));
    auto bob = Player(QStringLiteral("Bob"));
    AnswerOnPrompt(*alice, {"4"});
    AnswerOnPrompt(*bob, {"2"});  // wrong now, but the right answer to the next question
    IrcWorld world(Options(), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(AskFirstQuestion(console));
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(console, QStringLiteral("Countdown"));
    QStringList first = test::Ctl(console, QStringLiteral("Round_Score(0)")).items;
    first.sort();
    ASSERT_EQ(first, (QStringList{"Alice 1", "Bob 0"}));
    const QList<QPair<QString, QString>> firstAnswers =
        AnswersInOrder(console, {{"Alice", "4"}, {"Bob", "2"}});

    // While the next question goes out, the server freezes with the host's lines in flight,
    // dies, and comes back; the players come back before the host does.
    enum class Step { Asking, Frozen, Dead, Back } step = Step::Asking;
    std::unique_ptr<test::IrcPlayer> alice2;
    std::unique_ptr<test::IrcPlayer> bob2;
    alice->onLine = [&](const QByteArray& line) {
        if (step == Step::Asking && line.contains("Question Number 2")) {
            step = Step::Frozen;
            QTimer::singleShot(0, [&] { server.Pause(); });
        }
    };
    bool handling = false;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (handling) {
            return;
        }
        handling = true;
        if (step == Step::Frozen && world.InFlight() >= 2) {
            EXPECT_TRUE(world.Transcript().last().startsWith(QStringLiteral("QuizHost: ")));
            EXPECT_TRUE(server.Kill());
            step = Step::Dead;
        } else if (step == Step::Dead &&
                   test::Ctl(console, QStringLiteral("Status"))
                       .caption.contains(QStringLiteral("trying again in 2 s"))) {
            EXPECT_TRUE(server.Start());
            alice2 = Player(QStringLiteral("Alice"));
            bob2 = Player(QStringLiteral("Bob"));
            AnswerOnPrompt(*alice2, {"2"});
            step = Step::Back;
        }
        handling = false;
    });
    steps.start(20);
    test::Press(console, QStringLiteral("Get_Question"));
    test::Press(console, QStringLiteral("Show_Question"));
    steps.stop();
    ASSERT_EQ(step, Step::Back);
    EXPECT_EQ(world.Reconnects(), 1);
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(console, QStringLiteral("Countdown"));

    // Bob's answer to the first question is not an answer to this one.
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Round_Score(0)")).items, QStringList{"Alice 1"});

    // What Alice saw before the break and after it is the whole game, once.
    const QStringList expected = UnhurriedGame({{firstAnswers, "1"}, {{{"Alice", "2"}}, "1"}});
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            return alice->ChannelTexts(QStringLiteral("QuizHost")).size() +
                       alice2->ChannelTexts(QStringLiteral("QuizHost")).size() >=
                   expected.size();
        },
        30000));
    EXPECT_EQ(alice->ChannelTexts(QStringLiteral("QuizHost")) +
                  alice2->ChannelTexts(QStringLiteral("QuizHost")),
              expected);
    QStringList said;
    for (const QString& line : world.Transcript()) {
        if (line.startsWith(QStringLiteral("QuizHost: "))) {
            said << WithoutTrailingBlanks(line.mid(10));
        }
    }
    EXPECT_EQ(said, expected);
}

TEST_F(IrcWorldTest, TheHostCanLeaveWhileALineWaitsForTheServer) {
    IrcWorld world(Options(), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(console.Form_Load());
    test::Press(console, QStringLiteral("Set_Scoring"));
    test::Press(console, QStringLiteral("Get_Question"));
    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(test::PumpUntil([&] { return !world.Joined(); }));

    // The asking waits for the server; the host is told why, and Exit still acts.
    // The host presses Exit once the hint says why (or, failing that, after half a minute).
    const QString reason = QStringLiteral("The connection to 127.0.0.1 is lost (");
    QString statusBeforeExit;
    QElapsedTimer waited;
    waited.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString status = test::Ctl(console, QStringLiteral("Status")).caption;
        if (status.contains(reason) || waited.elapsed() > 30000) {
            watch.stop();
            statusBeforeExit = status;
            console.Handle(test::Ctl(console, QStringLiteral("Byeee")), Clicked());
        }
    });
    watch.start(100);
    console.Handle(test::Ctl(console, QStringLiteral("Show_Question")), Clicked());
    EXPECT_TRUE(console.Closed());
    // Told by the link or by the wait, whichever spoke last: the connection is the reason.
    EXPECT_TRUE(statusBeforeExit.contains(reason)) << statusBeforeExit.toStdString();
    EXPECT_EQ(world.State().phase, LinkPhase::Closed);
}

TEST_F(IrcWorldTest, LinesInFlightWhenTheServerDiesGoOutAgainOnceEach) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcWorld world(Options(), waiter);
    QStringList hints;
    world.SetHintHandler([&](const QString& hint) { hints << hint; });
    test::ScratchFolder folder;
    Speech speech(world, waiter, folder.File(QStringLiteral("temp.tmp")));
    ASSERT_TRUE(world.InitDDE(kName, speech.Callbacks()));
    speech.Say(QStringLiteral("ESP your answer to QuizHost NOW!"));
    ASSERT_TRUE(alice->WaitFor("NOW!"));
    alice->Privmsg(QStringLiteral("QuizHost"), "3");
    ASSERT_TRUE(TranscriptHas(world, QStringLiteral("ESP from Alice: 3")));
    ASSERT_TRUE(test::PumpUntil([&] { return world.InFlight() == 0; }));

    server.Pause();
    speech.Say(QStringLiteral("Closing in two seconds"));
    speech.Say(QStringLiteral("1"));
    EXPECT_EQ(world.InFlight(), 2);
    EXPECT_EQ(world.Transcript().last(), QStringLiteral("QuizHost: 1"));  // on its way
    ASSERT_TRUE(server.Kill());
    ASSERT_TRUE(test::PumpUntil([&] { return !world.Joined(); }));

    // Players may never have seen them: first in line again, and meanwhile where they went
    // out for whoever reads the chat.
    EXPECT_EQ(world.Pending(), 2);
    speech.WACapture();
    EXPECT_EQ(
        speech.WAList.mid(speech.WAList.size() - 3),
        (QStringList{"ESP from Alice: 3", "QuizHost: Closing in two seconds", "QuizHost: 1"}));
    ASSERT_FALSE(hints.isEmpty());
    EXPECT_TRUE(hints.last().startsWith(QStringLiteral("The connection to 127.0.0.1 is lost (")))
        << hints.last().toStdString();
    EXPECT_EQ(world.State().phase, LinkPhase::Reconnecting);

    ASSERT_TRUE(test::PumpUntil(
        [&] { return hints.last().contains(QStringLiteral("trying again in 2 s")); }));
    ASSERT_TRUE(server.Start());
    auto bob = Player(QStringLiteral("Bob"));
    ASSERT_TRUE(bob->WaitFor("PRIVMSG #quiz :1", 20000));
    EXPECT_EQ(bob->ChannelTexts(QStringLiteral("QuizHost")),
              (QStringList{"Closing in two seconds", "1"}));
    EXPECT_EQ(world.Reconnects(), 1);
    EXPECT_EQ(hints.last(), QStringLiteral("Back in #quiz; the quiz goes on."));
    ASSERT_TRUE(test::PumpUntil([&] { return world.InFlight() == 0; }));
    const QStringList transcript = world.Transcript();
    EXPECT_EQ(transcript.count(QStringLiteral("QuizHost: 1")), 1);
    EXPECT_LT(transcript.indexOf(QStringLiteral("QuizHost: ESP your answer to QuizHost NOW!")),
              transcript.indexOf(QStringLiteral("ESP from Alice: 3")));
    EXPECT_LT(transcript.indexOf(QStringLiteral("ESP from Alice: 3")),
              transcript.indexOf(QStringLiteral("QuizHost: Closing in two seconds")));
}

TEST_F(IrcWorldTest, AServerThatStopsAnsweringIsLeftAndReachedAgain) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcOptions options = Options();
    options.confirmTimeoutMs = 1500;
    IrcWorld world(options, waiter);
    QStringList hints;
    world.SetHintHandler([&](const QString& hint) { hints << hint; });
    ASSERT_TRUE(world.InitDDE(kName, Recording()));
    server.Pause();
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Anyone there?"));
    EXPECT_EQ(statuses.last(), QStringLiteral("0"));
    ASSERT_TRUE(test::PumpUntil([&] { return world.State().phase == LinkPhase::Reconnecting; }));
    EXPECT_TRUE(hints.first().contains(QStringLiteral("(the server has not answered for 1 s)")))
        << hints.first().toStdString();
    EXPECT_EQ(world.Pending(), 1);
    server.Resume();
    ASSERT_TRUE(test::PumpUntil([&] { return world.Joined() && world.InFlight() == 0; }, 20000));
    EXPECT_TRUE(alice->WaitFor("Anyone there?"));
}

TEST_F(IrcWorldTest, ANickInUseAtTheStartIsReportedWithTheServersReason) {
    auto squatter = std::make_unique<test::IrcPlayer>(QStringLiteral("QuizHost"));
    ASSERT_TRUE(squatter->Connect(server.port()));
    IrcWorld world(Options(), waiter);
    EXPECT_FALSE(world.InitDDE(kName, Recording()));
    EXPECT_TRUE(world.LastError().startsWith(
        QStringLiteral("The IRC server refused the nick \"QuizHost\": ")))
        << world.LastError().toStdString();
    EXPECT_TRUE(world.LastError().contains(QStringLiteral("already in use"), Qt::CaseInsensitive));
    EXPECT_EQ(world.State().phase, LinkPhase::Closed);
}

TEST_F(IrcWorldTest, AServerThatIsNotThereIsReported) {
    IrcOptions options = Options();
    options.address.port = test::FreePort();
    IrcWorld world(options, waiter);
    EXPECT_FALSE(world.InitDDE(kName, Recording()));
    EXPECT_TRUE(world.LastError().startsWith(
        QStringLiteral("The IRC server 127.0.0.1 could not be reached")))
        << world.LastError().toStdString();
}

TEST_F(IrcWorldTest, SayWaitsForEachLineToGoOutAtThePacedRate) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcOptions options = Options();
    options.intervalMs = 200;
    IrcWorld world(options, waiter);
    test::ScratchFolder folder;
    Speech speech(world, waiter, folder.File(QStringLiteral("temp.tmp")));
    LinkCallbacks callbacks = speech.Callbacks();
    callbacks.onStatus = [&](const QString& status) {
        statuses << status;
        speech.OnLinkStatus(status);
    };
    ASSERT_TRUE(world.InitDDE(kName, callbacks));
    QStringList expected;
    for (int i = 1; i <= 20; ++i) {
        expected << QStringLiteral("Line %1 of the burst").arg(i);
        speech.Say(expected.last());
        EXPECT_EQ(world.Pending(), 0) << i;  // on its way when Say returns
    }
    EXPECT_EQ(statuses.count(QStringLiteral("0")), 20);
    EXPECT_TRUE(statuses.contains(QStringLiteral("6 busy")));  // the burst ran out
    ASSERT_TRUE(alice->WaitFor("Line 20 of the burst", 20000));
    EXPECT_EQ(alice->ChannelTexts(QStringLiteral("QuizHost")), expected);
    EXPECT_EQ(world.Reconnects(), 0);
}

// A round's scores at the default pace: while they wait, the hint line counts them down, a
// line at a time, and gives back what it said before once the last has gone.
TEST_F(IrcWorldTest, TheHintLineCountsTheLinesWaitingForThePacing) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcWorld world(Options(), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(console.Form_Load());
    test::Press(console, QStringLiteral("Set_Scoring"));
    QStringList round;
    for (int i = 1; i <= 12; ++i) {
        round << QStringLiteral("Player%1 1").arg(i);
    }
    console.boards().ListRound(round);
    const QString before = test::Ctl(console, QStringLiteral("Status")).caption;

    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString hint = test::Ctl(console, QStringLiteral("Status")).caption;
        if (shown.isEmpty() || shown.last() != hint) {
            shown << hint;
        }
    });
    watch.start(20);
    test::Press(console, QStringLiteral("RScore"));
    ASSERT_TRUE(test::PumpUntil([&] { return world.Pending() == 0 && world.InFlight() == 0; }));
    watch.stop();

    // The counts go down one line at a time to the last; the seconds follow the pace, a
    // second a line and one for the PING that confirms every fifth.
    static const QRegularExpression form(QStringLiteral("^(\\d+) lines? waiting, about (\\d+) s$"));
    QList<int> counts;
    for (const QString& hint : shown) {
        const QRegularExpressionMatch match = form.match(hint);
        if (!match.hasMatch()) {
            continue;
        }
        const int lines = match.captured(1).toInt();
        const int seconds = match.captured(2).toInt();
        EXPECT_GE(seconds, lines - 1) << hint.toStdString();
        EXPECT_LE(seconds, lines + lines / 5 + 1) << hint.toStdString();
        if (counts.isEmpty() || counts.last() != lines) {
            counts << lines;
        }
    }
    ASSERT_FALSE(counts.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_GE(counts.first(), 13 - 5);  // the scores and their heading, less the burst
    for (qsizetype i = 1; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], counts[i - 1] - 1) << shown.join(u'\n').toStdString();
    }
    EXPECT_EQ(counts.last(), 1);
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Status")).caption, before);
    EXPECT_TRUE(alice->WaitFor("PRIVMSG #quiz :Player12 scored 1"));
    test::Press(console, QStringLiteral("Byeee"));
}

// With compact scores a round's score lines reach players packed into as few lines as fit,
// in the same order and words, each player's name and points whole.
TEST_F(IrcWorldTest, CompactScoresPackARoundsScoreLines) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcOptions options = Options();
    options.compactScores = true;
    options.intervalMs = 100;
    IrcWorld world(options, waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(console.Form_Load());
    QStringList round;
    QStringList oneEach;
    for (int i = 1; i <= 40; ++i) {
        round << QStringLiteral("Player%1 %2").arg(i).arg(i % 3);
        if (i % 3 != 0) {
            oneEach << QStringLiteral("Player%1 scored %2").arg(i).arg(i % 3);
        }
    }
    console.boards().ListRound(round);
    test::Press(console, QStringLiteral("RScore"));
    ASSERT_TRUE(alice->WaitFor("Player40 scored 1"));
    QStringList heard = alice->ChannelTexts(QStringLiteral("QuizHost"));
    heard = heard.mid(heard.indexOf(QStringLiteral("Scores for Round 0")) + 1);
    EXPECT_EQ(heard.join(QStringLiteral(" | ")), oneEach.join(QStringLiteral(" | ")));
    EXPECT_EQ(heard, PackLines(oneEach, QStringLiteral(" | "), world.MaxTextBytes()));
    EXPECT_EQ(heard.size(), 2);  // 27 scorers of some 20 bytes each, in lines of 405
    for (const QString& line : heard) {
        EXPECT_LE(line.toUtf8().size(), world.MaxTextBytes());
    }
    test::Press(console, QStringLiteral("Byeee"));
}

TEST_F(IrcWorldTest, LineBreaksInWhatIsSaidNeverReachTheWire) {
    auto alice = Player(QStringLiteral("Alice"));
    IrcWorld world(Options(), waiter);
    ASSERT_TRUE(world.InitDDE(kName, Recording()));
    world.DapiCommunicate(kName, 0, QString(),
                          QStringLiteral("Evil\r\nQUIT :pwned\rJOIN #other") + QChar(0) +
                              QStringLiteral(" scored 3"));
    ASSERT_TRUE(alice->WaitFor("scored 3"));
    EXPECT_EQ(alice->ChannelTexts(QStringLiteral("QuizHost")),
              QStringList{QStringLiteral("Evil  QUIT :pwned JOIN #other  scored 3")});
    alice->Privmsg(kChannel, "still there?");
    EXPECT_TRUE(TranscriptHas(world, QStringLiteral("Alice: still there?")));
    EXPECT_TRUE(world.Joined());
}

TEST_F(IrcWorldTest, WhatPlayersSendIsCleanedBeforeItEntersTheTranscript) {
    auto alice = Player(QStringLiteral("Alice"));
    auto bob = Player(QStringLiteral("Bob"));
    IrcWorld world(Options(), waiter);
    ASSERT_TRUE(world.InitDDE(kName, Recording()));
    alice->Privmsg(QStringLiteral("QuizHost"), "$\xE9t\xE9");
    alice->Privmsg(QStringLiteral("QuizHost"), "$caf\xC3\xA9");
    alice->Privmsg(QStringLiteral("QuizHost"),
                   "\x02\x03"
                   "04,12$Paris\x0F\x1D!\x1D");
    alice->Privmsg(kChannel, "\x1Fgood \x16luck\x16\x1F");
    alice->Send("PRIVMSG QuizHost :\x01VERSION\x01");
    bob->Send(
        "QUIT :\x03"
        "12gone \x02"
        "fishing\x02");
    alice->Send("PART #quiz");
    ASSERT_TRUE(test::PumpUntil([&] { return world.Transcript().size() >= 7; }));
    const QStringList transcript = world.Transcript();
    for (const char* line :
         {"ESP from Alice: $été", "ESP from Alice: $café", "ESP from Alice: $Paris!",
          "Alice: good luck", "* CTCP VERSION from Alice", "* Alice has left #quiz"}) {
        EXPECT_TRUE(transcript.contains(QString::fromUtf8(line))) << line;
    }
    const QStringList quits =
        transcript.filter(QRegularExpression(QStringLiteral("^\\* Bob has quit \\(.*\\)$")));
    ASSERT_EQ(quits.size(), 1) << transcript.join(u'|').toStdString();
    EXPECT_TRUE(quits[0].contains(QStringLiteral("gone fishing"))) << quits[0].toStdString();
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
    EXPECT_FALSE(untrusting.InitDDE(kName, {}));
    EXPECT_TRUE(untrusting.LastError().startsWith(
        QStringLiteral("The IRC server's certificate was refused")))
        << untrusting.LastError().toStdString();

    options.caFile = server.certificateFile();
    IrcWorld world(options, waiter);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Hello over TLS"));
    EXPECT_TRUE(alice.WaitFor("Hello over TLS"));
    alice.Privmsg(QStringLiteral("QuizHost"), "3");
    EXPECT_TRUE(test::PumpUntil(
        [&] { return world.Transcript().contains(QStringLiteral("ESP from Alice: 3")); }));
}

const QString kPassword = QStringLiteral("tr0ub4dor&3-horse");

// A game on a network with services, where QuizHost is a registered account: a player, Bob,
// in the channel; the host logged in or not.
class IrcServicesGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.RegisterAccount(QStringLiteral("QuizHost"), kPassword));
        ASSERT_TRUE(bob.Connect(server.port()));
        ASSERT_TRUE(bob.Join(kChannel));
    }
    void TearDown() override { EXPECT_TRUE(server.Stop()); }

    IrcOptions Options(bool logIn) const {
        IrcOptions options;
        options.address.host = QStringLiteral("127.0.0.1");
        options.address.port = server.port();
        options.address.channel = kChannel;
        options.nick = QStringLiteral("QuizHost");
        options.registerTimeoutMs = 10000;
        if (logIn) {
            options.loginPassword = kPassword;
            options.allowPlaintextLogin = true;
        }
        return options;
    }

    // Bob answers the open question to the nick the host has now, and the round closes.
    void CloseRoundAnswered(HostConsole& console, const IrcWorld& world) {
        bob.Privmsg(world.OwnName(), "4");
        ASSERT_TRUE(TranscriptHas(world, QStringLiteral("ESP from Bob: 4")));
        test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
        test::Press(console, QStringLiteral("Countdown"));
        EXPECT_EQ(test::Ctl(console, QStringLiteral("Round_Score(0)")).items, QStringList{"Bob 1"});
    }

    // The next question's prompt, as Bob reads it.
    bool NextPromptNames(HostConsole& console, const QString& nick) {
        test::Press(console, QStringLiteral("Show_Question"));
        return bob.WaitFor(":" + nick.toUtf8() + "!" + "QuizHost@127.0.0.1 PRIVMSG #quiz :ESP " +
                           "your answer to " + nick.toUtf8() + " NOW!");
    }

    test::InspircdServer server{test::InspircdServer::Services::Anope};
    test::IrcPlayer bob{QStringLiteral("Bob")};
    EventLoopWaiter waiter;
};

// Not logged in on a registered nick, the host is renamed by the services mid-game: the
// channel is told, answers to the guest nick count, the prompts name it, and the host does not
// take back a nick the services would only take again.
TEST_F(IrcServicesGameTest, ARenameByServicesMidGameIsTheNickThePromptsName) {
    IrcWorld world(Options(false), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(AskFirstQuestion(console));
    ASSERT_TRUE(test::PumpUntil([&] { return world.OwnName().startsWith(QStringLiteral("Guest")); },
                                30000));
    const QString guest = world.OwnName();
    EXPECT_EQ(host.shared.HostName, guest);
    EXPECT_TRUE(bob.WaitFor("PRIVMSG #quiz :My nick QuizHost has been changed to " +
                            guest.toUtf8() + ": ESP your answers to " + guest.toUtf8() + "."));
    CloseRoundAnswered(console, world);

    test::Press(console, QStringLiteral("Get_Question"));
    EXPECT_EQ(world.OwnName(), guest);
    EXPECT_TRUE(NextPromptNames(console, guest));
}

// Logged in, the host takes its nick back through the services between rounds, never during
// one, from whoever holds it: here another session of its account that took the nick over
// (the services put the host off the network, and it came back as QuizHost_).
TEST_F(IrcServicesGameTest, LoggedInTheHostRecoversItsNickBetweenRounds) {
    IrcWorld world(Options(true), waiter);
    Host host(world, waiter);
    HostConsole& console = *host.console;
    ASSERT_TRUE(AskFirstQuestion(console));
    ASSERT_TRUE(world.LoggedIn());
    test::IrcPlayer other(QStringLiteral("Other"));
    ASSERT_TRUE(other.Connect(server.port()));
    other.Privmsg(QStringLiteral("NickServ"), "IDENTIFY QuizHost " + kPassword.toUtf8());
    ASSERT_TRUE(other.WaitFor("Password accepted"));
    other.Privmsg(QStringLiteral("NickServ"), "RECOVER QuizHost");
    ASSERT_TRUE(test::PumpUntil(
        [&] { return world.Joined() && world.OwnName() == QStringLiteral("QuizHost_"); }, 20000));
    EXPECT_TRUE(world.LoggedIn());
    EXPECT_TRUE(
        bob.WaitFor("PRIVMSG #quiz :My nick QuizHost was taken while I was away, so I am "
                    "QuizHost_ now: ESP your answers to QuizHost_."));
    CloseRoundAnswered(console, world);
    EXPECT_EQ(world.OwnName(), QStringLiteral("QuizHost_"));

    ExpectNickBackAtGetQuestion(host, world, bob);
    EXPECT_TRUE(NextPromptNames(console, QStringLiteral("QuizHost")));
}

}  // namespace
}  // namespace kq
