/*
 * Tests a simulated chat world used for practice, opened through the same link calls a chat client
 * takes (InitDDE, then DapiRegister) and fed host lines through DapiCommunicate. What it shows
 * comes back through DapiGetAllText and Transcript. A fixture builds each world over a fake waiter
 * and a scripted random source, and collects every status string and the last full text the world
 * reports through its callbacks. Simulated players act only when the fake clock is moved and
 * Advance is called, and they learn the quiz through SetQuiz. The free functions that read the
 * asked question number and name the players are checked alongside.
 */
#include "link/practice_world.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <optional>

#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

class PracticeWorldTest : public ::testing::Test {
protected:
    // Each call replaces any earlier world, so a test starts from an empty transcript. The
    // callbacks capture this, which holds because the fixture owns the world and outlives it.
    PracticeWorld& Open(int players, double skill = 1.0) {
        PracticeOptions options;
        options.avatar = QStringLiteral("Quiz Master");
        options.players = players;
        options.skill = skill;
        world = std::make_unique<PracticeWorld>(options, waiter, random);
        LinkCallbacks callbacks;
        callbacks.onStatus = [this](const QString& s) { statuses << s; };
        callbacks.onAllText = [this](const QString& t) { allText = t; };
        // The test fails here if the world refuses the link, but registration is still attempted.
        EXPECT_TRUE(world->InitDDE(QStringLiteral("Kestrine Quiz"), callbacks));
        world->DapiRegister(QStringLiteral("Kestrine Quiz"));
        return *world;
    }
    // Kind 0 with an empty first text is the plain public line; the world puts the avatar's name
    // in front of it.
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
    // The text joins the lines with CRLF and has no break after the last one; a host line is shown
    // under the avatar, and an ESP line as "ESP from" and the sender.
    w.DapiGetAllText(QStringLiteral("Kestrine Quiz"));
    EXPECT_EQ(allText,
              QStringLiteral("Quiz Master: Hello all\r\nBlue Fox: hi\r\nESP from Blue Fox: 3"));
    // Only the host's line reports a status; PostPublic and PostEsp add none.
    EXPECT_EQ(statuses, QStringList{QStringLiteral("0 ok")});
}

TEST_F(PracticeWorldTest, ABusyWorldRefusesLinesWithStatusSix) {
    PracticeWorld& w = Open(0);
    // A busy world drops the line entirely and answers "6 busy"; a closed one fails InitDDE and
    // leaves an error text.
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
    // With five lines over the limit the first five fall away, so the oldest kept line is "P: 5".
    for (int i = 0; i < PracticeWorld::kTranscriptLimit + 5; ++i) {
        w.PostPublic(QStringLiteral("P"), QString::number(i));
    }
    ASSERT_EQ(w.Transcript().size(), PracticeWorld::kTranscriptLimit);
    EXPECT_EQ(w.Transcript().first(), QStringLiteral("P: 5"));
}

TEST_F(PracticeWorldTest, SimulatedPlayersAnswerTheAskedQuestionAfterThePrompt) {
    PracticeWorld& w = Open(6, 1.0);
    // Told the quiz as the console tells it: question 2's right answer is 3.
    w.SetQuiz([](int k, bool correct, Random&) -> std::optional<QString> {
        if (k != 2) {
            return std::nullopt;
        }
        return correct ? QStringLiteral("3") : QStringLiteral("1");
    });
    HostSays(QStringLiteral("Quiz Question Number 2 of 5"));
    EXPECT_EQ(w.Transcript().size(), 1);  // nobody answers before the prompt
    HostSays(QStringLiteral("ESP your answer to Quiz Master NOW!"));
    // The answers are only in the transcript after the fake clock has moved 30 s and Advance has
    // run.
    waiter.now += 30000;
    w.Advance();

    int answers = 0;
    QSet<QString> names;
    for (const QString& line : w.Transcript()) {
        if (line.startsWith(QStringLiteral("ESP from ")) && line.endsWith(QStringLiteral(": 3"))) {
            ++answers;
            // Offset 9 is the length of "ESP from "; the name runs up to the last colon, so names
            // that contain blanks are kept whole.
            names.insert(line.mid(9, line.lastIndexOf(u':') - 9));
        }
    }
    // With skill 1.0, at least half of the six players give the right answer, and at least one
    // name has a blank in it.
    EXPECT_GE(answers, 3);
    EXPECT_TRUE(
        std::any_of(names.begin(), names.end(), [](const QString& n) { return n.contains(u' '); }));
}

// Each case also goes through the pattern the number used to be read with, so that a difference
// shows at once which of the two reads it otherwise.
TEST(AskedQuestionNumber, ReadsTheNumberAsThePatternDidForOddLines) {
    // The pattern needs a blank on each side of the digits and matches case by case;
    // QString::toInt gives 0 when the digits overflow an int, so 2147483648 reads as 0 while
    // 2147483647 is kept.
    const QRegularExpression pattern(QStringLiteral(" Question Number (\\d+) "));
    const struct {
        QString line;
        std::optional<int> number;
    } cases[] = {
        {QStringLiteral("Quiz Question Number 2 of 5"), 2},
        {QStringLiteral("Quiz Question Number 12 of 40: who wrote it?"), 12},
        {QStringLiteral("Quiz Question Number 007 of 9"), 7},
        {QStringLiteral("Quiz Question Number 2"), std::nullopt},  // no blank after it
        {QStringLiteral("Quiz Question Number of 5"), std::nullopt},
        {QStringLiteral("Quiz Question Number 2x of 5"), std::nullopt},
        {QStringLiteral("Question Number 3 of 5"), std::nullopt},  // no blank before it
        {QStringLiteral("Quiz question number 3 of 5"), std::nullopt},
        {QStringLiteral("Quiz Question  Number 3 of 5"), std::nullopt},
        {QStringLiteral("A Question Number 3 of 5, B Question Number 4 of 5"), 3},
        {QStringLiteral("A Question Number three, B Question Number 4 of 5"), 4},
        {QStringLiteral("A Question Number Question Number 8 of 9"), 8},  // the marks share a blank
        {QStringLiteral("A Question Number 2147483647 of 9"), 2147483647},
        {QStringLiteral("A Question Number 2147483648 of 9"), 0},
        {QStringLiteral("A Question Number 99999999999999999999999 of 9"), 0},
        {QStringLiteral("A Question Number 00000000000000000000042 of 9"), 42},
        {QStringLiteral("A Question Number \u0663 of 9"), std::nullopt},  // Arabic-Indic three
        {QStringLiteral("A Question Number \uFF14 of 9"), std::nullopt},  // fullwidth four
        {QStringLiteral("A Question Number 5\u00A0of 9"), std::nullopt},  // no-break space
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const QRegularExpressionMatch match = pattern.match(c.line);
        // Both the pattern and AskedQuestionNumber must give the expected value, so any
        // disagreement shows which one departs from it.
        const std::optional<int> before =
            match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
        EXPECT_EQ(before, c.number);
        EXPECT_EQ(AskedQuestionNumber(c.line), c.number);
    }
}

TEST(PracticePlayerNames, AreDistinctForLargeRooms) {
    const QStringList names = PracticePlayerNames(40);
    // Forty names collapse to forty distinct entries in a set, so none repeats.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 40);
}

}  // namespace
}  // namespace kq
