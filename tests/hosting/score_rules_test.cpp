/*
 * Checks the pure scoring helpers: the points each answer earns in a round, the five-digit
 * leader-board entries and how they split back into total and name, and the lines announced for a
 * round and for the totals to date.
 */
#include "hosting/score_rules.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kq {
namespace {

// The cases read each scheme as points per correct answer, bonus places, points in a bonus place,
// and bonus on. For {1, 3, 5, true} the first three correct answers take 5 and the fourth takes 1,
// while wrong answers take 0 and use no place. With 1.5 places only one place is given. Points are
// kept between 0 and 32767.
TEST(RoundPoints, GivesTheSpeedBonusToTheFirstCorrectAnswersOnly) {
    const bool T = true;
    const bool F = false;
    const struct {
        const char* what;
        ScoringScheme scheme;
        std::vector<bool> correct;
        std::vector<int> points;
    } cases[] = {
        {"wrong answers take no bonus place",
         {1, 3, 5, true},
         {T, F, T, F, T, T},
         {5, 0, 5, 0, 5, 1}},
        {"bonus off", {2, 3, 5, false}, {T, T, F}, {2, 2, 0}},
        {"no places", {1, 0, 5, true}, {T, T}, {1, 1}},
        {"fractional places", {1, 1.5, 5, true}, {T, T}, {5, 1}},
        {"negative points stop at 0", {-3, 0, 0, false}, {T}, {0}},
        {"huge points stop at 32767", {99999, 0, 0, false}, {T}, {32767}},
    };
    for (const auto& c : cases) {
        // The case's label is added to the failure message, so a failing case can be told apart.
        EXPECT_EQ(RoundPoints(c.correct, c.scheme), c.points) << c.what;
    }
}

TEST(TotalEntries, AreFiveDigitsASpaceAndTheName) {
    // Totals are clamped to 0..32767 and padded to five digits. TotalOf and TotalName split at the
    // first space. SplitAtLastSpace splits at the last space, so a name with spaces survives a
    // "name points" line.
    EXPECT_EQ(TotalEntry(7, QStringLiteral("Blue Fox")), QStringLiteral("00007 Blue Fox"));
    EXPECT_EQ(TotalEntry(12345, QStringLiteral("X")), QStringLiteral("12345 X"));
    EXPECT_EQ(TotalEntry(-5, QStringLiteral("X")), QStringLiteral("00000 X"));
    EXPECT_EQ(TotalEntry(40000, QStringLiteral("X")), QStringLiteral("32767 X"));
    EXPECT_EQ(TotalOf(QStringLiteral("00123 A B")), 123);
    EXPECT_EQ(TotalName(QStringLiteral("00123 A B")), QStringLiteral("A B"));
    EXPECT_EQ(SplitAtLastSpace(QStringLiteral("Old Tom Tinker 5")).name,
              QStringLiteral("Old Tom Tinker"));
}

// Players on 0 are left out. When none scored, or the list is empty, a single line says so.
TEST(RoundAnnouncement, NamesOnlyPlayersWithPoints) {
    EXPECT_EQ(RoundAnnouncement({"Ann 3", "Old Tom 0", "Blue Fox 5"}),
              (QStringList{"Ann scored 3", "Blue Fox scored 5"}));
    EXPECT_EQ(RoundAnnouncement({"Ann 0"}), QStringList{"No player got the correct answer"});
    EXPECT_EQ(RoundAnnouncement({}), QStringList{"No player got the correct answer"});
}

// Totals are grouped from lowest to highest, with names joined by ", " in the order given. The
// highest group comes last, introduced as the lead, and a total of 1 takes "point" rather than
// "points".
TEST(TotalsAnnouncement, SaysOneLinePerTotalWithTheLeadersLast) {
    EXPECT_EQ(TotalsAnnouncement({"00000 A", "00000 B", "00003 C", "00005 D", "00005 E"}),
              (QStringList{"0 points A, B", "3 points C", "In the lead ... on 5 points D, E"}));
    EXPECT_EQ(TotalsAnnouncement({"00001 A", "00001 B"}),
              QStringList{"In the lead ... on 1 point A, B"});
    EXPECT_EQ(TotalsAnnouncement({"00001 A", "00002 B"}),
              (QStringList{"1 point A", "In the lead ... on 2 points B"}));
    EXPECT_EQ(TotalsAnnouncement({}), QStringList{"No player has scored"});
}

}  // namespace
}  // namespace kq
