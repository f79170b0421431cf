// A round of Multiple Choice played through the client backend: every line the console says
// and every answer it collects crosses the real link bridge to the stand-in link library.
#include <gtest/gtest.h>

#include "authoring/sample_quiz.h"
#include "core/app_info.h"
#include "core/file_text.h"
#include "hosting/host_console.h"
#include "link/client_world.h"
#include "linkbridge/standin/standin_kinds.h"
#include "support/bridge_under_test.h"
#include "support/choice_game.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

class ClientGameTest : public ::testing::Test {
public:
    // The sample quiz is written into the work folder before any console exists, so Open only has
    // to point QuizFilePath at it. The world is built on test::BridgeUnderTest(), so every call
    // the console makes crosses the bridge.
    ClientGameTest() : world(test::BridgeUnderTest()) { WriteSampleQuiz(work.path()); }

    // Each call builds a fresh console over the shared state, the two scratch folders and the
    // recording services, and keeps Form_Load's result in opened. Tests assert on opened first and
    // print the first message box when it is false.
    HostConsole& Open() {
        shared.QuizFilePath = kSampleQuizFile;
        console = std::make_unique<HostConsole>(shared, Folders{work.path(), config.path()}, world,
                                                ConsoleServices{boxes, waiter, clock, random},
                                                ScreenSize{15360, 11520});
        // showManager is replaced with a no-op, so a load or exit that would show the manager
        // window does nothing here.
        console->showManager = [](bool) {};
        opened = console->Form_Load();
        return *console;
    }

    // The other side of the chat: players speak through the stand-in's own kinds.
    void Esp(const QString& name, const QString& text) {
        // kPlayerEsp makes the text arrive as a private ESP to the host, which is what the console
        // counts as an answer. Chat below sends public speech, which the round test shows is never
        // scored.
        world.DapiCommunicate(ApplicationTitle(), standin::kPlayerEsp, name, text);
    }
    void Chat(const QString& name, const QString& text) {
        world.DapiCommunicate(ApplicationTitle(), standin::kPlayerSays, name, text);
    }

    // The host's lines in the client's transcript, without the avatar's name.
    QStringList HostLines() {
        // DapiGetAllText is called first so that the WorldsAwayText read below includes what the
        // client holds so far.
        world.DapiGetAllText(ApplicationTitle());
        // Only lines that begin with the avatar's name and ": " are the host's. Player lines are
        // skipped, and the prefix is cut off what is kept.
        const QString prefix = QString::fromLatin1(standin::kAvatar) + QStringLiteral(": ");
        QStringList said;
        for (const QString& line : SplitTranscriptLines(console->speech().WorldsAwayText)) {
            if (line.startsWith(prefix)) {
                said << line.mid(prefix.size());
            }
        }
        return said;
    }

    // work is the console's working folder and holds the quiz file; config is where its settings
    // go.
    test::ScratchFolder work;
    test::ScratchFolder config;
    // The waiter, clock and random are handed in through ConsoleServices, so timing and random
    // choices follow the test's script.
    test::FakeWaiter waiter;
    test::FixedClock clock;
    test::ScriptedRandom random;
    // boxes records every message box, so a failed load can report its message text.
    test::RecordingMessageBoxes boxes;
    SharedState shared;
    ClientWorld world;
    // Each Open replaces console; ClientTable reads it through the test, so the table must not
    // outlive the test.
    std::unique_ptr<HostConsole> console;
    bool opened = false;
};

// The chat client as a table for the scripted games.
class ClientTable : public test::GameTable {
public:
    // mark_ starts at the number of host lines already said, so the first Heard returns only what
    // came after the table was made.
    explicit ClientTable(ClientGameTest& game) : game_(game) { mark_ = game_.HostLines().size(); }
    HostConsole& Console() override { return *game_.console; }
    // Esp sends under this same name, so the scripted game can match answers to the lines it
    // hears.
    QString Name(int player) const override { return test::NameWithBlanks(player); }
    void Esp(int player, const QString& text) override { game_.Esp(Name(player), text); }
    // Returns the host lines said since the last call and moves mark_ to the end, so each line is
    // heard exactly once. The expected lines passed in are not used.
    QStringList Heard(const QStringList&) override {
        const QStringList lines = game_.HostLines();
        const QStringList heard = lines.mid(mark_);
        mark_ = lines.size();
        return heard;
    }

private:
    ClientGameTest& game_;
    qsizetype mark_ = 0;
};

TEST_F(ClientGameTest, TwoChoiceRoundsThroughTheClient) {
    HostConsole& c = Open();
    ASSERT_TRUE(opened) << (boxes.shown.isEmpty() ? "" : boxes.shown[0].text.toStdString());
    ClientTable table(*this);
    // The scripted choice game drives the console through this table, then Exit must drop the
    // link.
    test::ChoiceGame(table).Play();
    test::Press(c, QStringLiteral("Byeee"));
    EXPECT_FALSE(world.Linked());
}

TEST_F(ClientGameTest, PlaysAMultipleChoiceRoundOverTheBridge) {
    HostConsole& c = Open();
    ASSERT_TRUE(opened) << (boxes.shown.isEmpty() ? "" : boxes.shown[0].text.toStdString());
    // HostName is learnt during Form_Load; it is the name players are told to ESP in the lines
    // checked below.
    EXPECT_EQ(shared.HostName, QStringLiteral("Quiz Host"));
    test::Press(c, QStringLiteral("Set_Scoring"));
    // mark is taken after Set_Scoring, so the comparison below starts at the question header.
    const qsizetype mark = HostLines().size();

    Esp(QStringLiteral("Sam"), QStringLiteral("4"));  // before the prompt: not counted
    test::Press(c, QStringLiteral("Get_Question"));
    // The client is busy for the first two lines of the question; they are sent again.
    world.DapiCommunicate(ApplicationTitle(), standin::kRefuseLines, QString(),
                          QStringLiteral("2"));
    // The two refused lines are resent, so the expected lines below still hold every choice once
    // and in order.
    test::Press(c, QStringLiteral("Show_Question"));
    Esp(QStringLiteral("Blue Fox"), QStringLiteral("4"));
    // Samwise's wrong answer scores 0, yet he still gets an entry on both boards.
    Esp(QStringLiteral("Samwise"), QStringLiteral("2"));
    // Public speech from Sam is never taken as an answer, even though it contains "4".
    Chat(QStringLiteral("Sam"), QStringLiteral("is it 4?"));
    Esp(QStringLiteral("Old Tom"), QStringLiteral("1"));
    // Only Old Tom's last answer counts: 1 and then 4 scores him 1.
    Esp(QStringLiteral("Old Tom"), QStringLiteral("4"));
    // A one-second count says "Closing in one second" and then "Closed!!!", with no seconds
    // counted between them.
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(c, QStringLiteral("Countdown"));

    // "Scores for Round 1" names only the players who scored, so Samwise is missing here but
    // appears on both boards.
    EXPECT_EQ(
        HostLines().mid(mark),
        (QStringList{
            "Sample Questions for testing quiz program Question Number 1 of 5",
            "This quiz is multiple choice, so answers must be in the form of a "
            "single character (1, 2, 3, etc.). Only your last answer will be "
            "recorded.",
            "ESP your answer to Quiz Host only after the prompt.",
            "How many millimeters in three feet three inches?", "1 -  33", "2 -  100", "3 -  666",
            "4 -  1000", "ESP your answer to Quiz Host NOW!", "Closing in one second", "Closed!!!",
            "The question was ... How many millimeters in three feet three inches?",
            "The correct answer is 4 -  1000", "Three feet three inches is a meter (approximately)",
            "Scores for Round 1", "Blue Fox scored 1", "Old Tom scored 1"}));
    // Round_Score(0) keeps answer order, while Total_Score puts the zero-padded total first and
    // runs from the lowest total up, so "00000 Samwise" leads.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(0)")).items,
              (QStringList{"Blue Fox 1", "Samwise 0", "Old Tom 1"}));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
              (QStringList{"00000 Samwise", "00001 Blue Fox", "00001 Old Tom"}));
    // Once the round is scored, Get_Question is enabled again for question 2.
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Get_Question")).enabled);

    test::Press(c, QStringLiteral("Byeee"));
    EXPECT_FALSE(world.Linked());
    // No message box was shown at any point in the round, exit included.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
}  // namespace kq
