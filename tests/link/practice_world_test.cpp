#include "link/practice_world.h"

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

class PracticeWorldTest : public ::testing::Test {
protected:
    PracticeWorld& Open(int players, double skill = 1.0) {
        PracticeOptions options;
        options.avatar = QStringLiteral("Quiz Master");
        options.players = players;
        options.skill = skill;
        world = std::make_unique<PracticeWorld>(options, waiter, random);
        LinkCallbacks callbacks;
        callbacks.onStatus = [this](const QString& s) { statuses << s; };
        callbacks.onAllText = [this](const QString& t) { allText = t; };
        EXPECT_TRUE(world->InitDDE(QStringLiteral("Kestrine Quiz"), callbacks));
        world->DapiRegister(QStringLiteral("Kestrine Quiz"));
        return *world;
    }
    void HostSays(const QString& line) {
        world->DapiCommunicate(QStringLiteral("Kestrine Quiz"), 0, QString(), line);
    }

    test::FakeWaiter waiter;
    test::ScriptedRandom random;
    std::unique_ptr<PracticeWorld> world;
    QStringList statuses;
    QString allText;
};

TEST_F(PracticeWorldTest, ShowsHostPlayerAndEspLinesAsAChatClientDoes) {
    PracticeWorld& w = Open(0);
    HostSays(QStringLiteral("Hello all"));
    w.PostPublic(QStringLiteral("Blue Fox"), QStringLiteral("hi"));
    w.PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("3"));
    w.DapiGetAllText(QStringLiteral("Kestrine Quiz"));
    EXPECT_EQ(allText,
              QStringLiteral("Quiz Master: Hello all\r\nBlue Fox: hi\r\nESP from Blue Fox: 3"));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("0 ok")});
}

TEST_F(PracticeWorldTest, ABusyWorldRefusesLinesWithStatusSix) {
    PracticeWorld& w = Open(0);
    w.alwaysBusy = true;
    HostSays(QStringLiteral("Refused"));
    EXPECT_TRUE(w.Transcript().isEmpty());
    EXPECT_EQ(statuses, QStringList{QStringLiteral("6 busy")});
    w.closed = true;
    EXPECT_FALSE(w.InitDDE(QStringLiteral("x"), {}));
    EXPECT_FALSE(w.LastError().isEmpty());
}

TEST_F(PracticeWorldTest, KeepsTheLastLinesOnly) {
    PracticeWorld& w = Open(0);
    for (int i = 0; i < PracticeWorld::kTranscriptLimit + 5; ++i) {
        w.PostPublic(QStringLiteral("P"), QString::number(i));
    }
    ASSERT_EQ(w.Transcript().size(), PracticeWorld::kTranscriptLimit);
    EXPECT_EQ(w.Transcript().first(), QStringLiteral("P: 5"));
}

TEST_F(PracticeWorldTest, SimulatedPlayersAnswerTheAskedQuestionAfterThePrompt) {
    PracticeWorld& w = Open(6, 1.0);
    QuestionTable table;
    table.ChoiceCount[2] = 4;
    table.CorrectChoice[2] = 3;
    w.QuizLoaded(kMultipleChoice, table);
    HostSays(QStringLiteral("Quiz Question Number 2 of 5"));
    EXPECT_EQ(w.Transcript().size(), 1);  // nobody answers before the prompt
    HostSays(QStringLiteral("ESP your answer to Quiz Master NOW!"));
    waiter.now += 30000;
    w.Advance();

    int answers = 0;
    QSet<QString> names;
    for (const QString& line : w.Transcript()) {
        if (line.startsWith(QStringLiteral("ESP from ")) && line.endsWith(QStringLiteral(": 3"))) {
            ++answers;
            names.insert(line.mid(9, line.lastIndexOf(u':') - 9));
        }
    }
    EXPECT_GE(answers, 3);
    EXPECT_TRUE(
        std::any_of(names.begin(), names.end(), [](const QString& n) { return n.contains(u' '); }));
}

TEST(PracticePlayerNames, AreDistinctForLargeRooms) {
    const QStringList names = PracticePlayerNames(40);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 40);
}

}  // namespace
}  // namespace kq
