/*
 * Checks the phrase game's pure rules one function at a time: the dash line drawn for a hidden
 * phrase, the stage multipliers and their rounding, how a chat answer splits into a name and an
 * answer, and which judged players a later stage still lists.
 */
#include "hosting/phrase_rules.h"

#include <gtest/gtest.h>

#include "hosting/answer_rules.h"
#include "support/test_support.h"

namespace kq {
namespace {

// The dash count is length × 9 / 5, floored: 11 characters give 99 / 5 = 19.8, so 19 dashes, and
// one character gives 1.
TEST(PhraseDashLine, IsNineFifthsOfThePhraseRoundedDown) {
    const struct {
        int length;
        int dashes;
    } cases[] = {{0, 0}, {1, 1}, {5, 9}, {10, 18}, {11, 19}, {16, 28}, {100, 180}};
    for (const auto& c : cases) {
        EXPECT_EQ(PhraseDashLine(QString(c.length, u'X')), QString(c.dashes, u'-')) << c.length;
    }
}

// Stage 1 uses the first multiplier and stage 2 the second. Stage 3 keeps the basic points. Halves
// go to the even integer: 1 × 2.5 = 2.5 → 2, 3 × 2.5 = 7.5 → 8. A negative product gives 0, and
// 20000 × 5 is capped at 32767.
TEST(StagePoints, MultiplyTheFirstTwoStagesHalvesToEven) {
    const struct {
        int points, stage;
        double first, second;
        int expected;
    } cases[] = {
        {2, 1, 5, 3, 10},  {2, 2, 5, 3, 6},   {2, 3, 5, 3, 2},
        {0, 1, 5, 3, 0},   {1, 1, 2.5, 3, 2}, {3, 1, 2.5, 3, 8},
        {5, 2, 3, 0.5, 2}, {4, 1, -2, 3, 0},  {20000, 1, 5, 3, 32767},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StagePoints(c.points, c.stage, c.first, c.second), c.expected)
            << c.points << " in stage " << c.stage << " x " << c.first << "/" << c.second;
    }
}

TEST(SplitPhraseAnswer, TrimsTheNameAndTheAnswerAndCapitalisesTheAnswer) {
    const QString nbsp(kNoBreakSpace);
    // The first no-break space splits the name from the answer. Both parts are trimmed, and a
    // later no-break space stays inside the upper-cased answer.
    const PhraseAnswer answer = SplitPhraseAnswer(" Blue Fox " + nbsp + " a stitch" + nbsp + "x ");
    EXPECT_EQ(answer.name, QStringLiteral("Blue Fox"));
    EXPECT_EQ(answer.answer, "A STITCH" + nbsp + "X");
    EXPECT_EQ(SplitPhraseAnswer("Al" + nbsp).answer, QString());
}

TEST(StageEntries, LeaveOutOnlyPlayersListedInAnEarlierStage) {
    const std::vector<RoundScore> judged = {{"Al", 6}, {"Alan", 0}, {"Old Tom", 6}, {"Tom", 0}};
    // Matching is on the whole name, not a prefix: "Alan 0" drops Alan but keeps Al. "Old Tom 10"
    // drops Old Tom even though the earlier score differs, and keeps Tom.
    EXPECT_EQ(StageEntries(judged, {"Alan 0", "Old Tom 10"}), (QStringList{"Al 6", "Tom 0"}));
    EXPECT_EQ(StageEntries(judged, {}), (QStringList{"Al 6", "Alan 0", "Old Tom 6", "Tom 0"}));
}

}  // namespace
}  // namespace kq
