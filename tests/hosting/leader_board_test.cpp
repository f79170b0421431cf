#include "hosting/leader_board.h"

#include <gtest/gtest.h>

#include <QHash>
#include <algorithm>
#include <random>

#include "support/test_support.h"

namespace kq {
namespace {

QStringList Merged(const QStringList& board, const std::vector<RoundScore>& round) {
    LeaderBoard leaderBoard;
    leaderBoard.SetEntries(board);
    leaderBoard.MergeRound(round);
    return leaderBoard.Entries();
}

TEST(LeaderBoard, AddsRoundPointsAndKeepsTheBoardInOrder) {
    const QStringList board = {"00003 Ann", "00012 Blue Fox", "00020 Zed"};
    const std::vector<RoundScore> round = {
        {"Blue Fox", 5}, {"blue fox", 10}, {"Newcomer", 0}, {"Big", 32760}};
    EXPECT_EQ(Merged(board, round), (QStringList{"00000 Newcomer", "00003 Ann", "00010 blue fox",
                                                 "00017 Blue Fox", "00020 Zed", "32760 Big"}));
    EXPECT_EQ(Merged({"32760 Big"}, {{"Big", 100}}), QStringList{"32767 Big"});
    // Two entries of one name (a board restored by hand) become one when the player scores.
    EXPECT_EQ(Merged({"00002 Ann", "00005 Ann", "00001 Bob"}, {{"Ann", 1}}),
              (QStringList{"00001 Bob", "00008 Ann"}));
}

// The totals the merge hands on (for the results) are each round player's on the board: of a
// player twice in the round, the higher one, which stands last.
TEST(LeaderBoard, TellsEachRoundPlayersTotalAfterTheMerge) {
    LeaderBoard board;
    board.SetEntries({"00003 Ann", "00012 Blue Fox", "00020 Zed", "32760 Big"});
    EXPECT_EQ(board.MergeRound({{"Blue Fox", 5}, {"blue fox", 10}, {"Zed", 0}, {"Big", 100}}),
              (std::vector<int>{17, 10, 20, 32767}));
    EXPECT_EQ(board.MergeRound({{"Ann", 4}, {"New", 0}, {"Ann", 1}}), (std::vector<int>{7, 0, 7}));
    EXPECT_EQ(board.Entries(), (QStringList{"00000 New", "00004 Ann", "00007 Ann", "00010 blue fox",
                                            "00017 Blue Fox", "00020 Zed", "32767 Big"}));
}

TEST(LeaderBoard, IgnoreRoundGivesEveryPlayerTheOldTotalBackOnce) {
    LeaderBoard board;
    board.SetEntries({"00001 Ann", "00004 Blue Fox"});
    board.MergeRound({{"Ann", 2}, {"Blue Fox", 0}, {"New One", 0}});
    EXPECT_TRUE(board.TakeBackRound({"Ann 2", "Blue Fox 0", "New One 0"}));
    EXPECT_EQ(board.Entries(), (QStringList{"00000 New One", "00001 Ann", "00004 Blue Fox"}));

    EXPECT_FALSE(board.TakeBackRound({}));
    EXPECT_EQ(board.Entries(), (QStringList{"00000 New One", "00001 Ann", "00004 Blue Fox"}));
    LeaderBoard empty;
    EXPECT_FALSE(empty.TakeBackRound({"Ann 2"}));
    // A player no longer on the board is passed over; points never go below 0.
    LeaderBoard one;
    one.SetEntries({"00001 Ann"});
    EXPECT_TRUE(one.TakeBackRound({"Gone 5", "Ann 3"}));
    EXPECT_EQ(one.Entries(), QStringList{"00000 Ann"});
    EXPECT_FALSE(one.TakeBackRound({"Gone 5"}));
}

TEST(LeaderBoard, SetEntriesPutsThemInBoardOrderAndRemoveAtTakesOneOff) {
    LeaderBoard board;
    board.SetEntries({"00005 b", "00005 B", "00001 z", "00005 a"});
    EXPECT_EQ(board.Entries(), (QStringList{"00001 z", "00005 a", "00005 B", "00005 b"}));
    board.RemoveAt(2);
    board.RemoveAt(7);
    EXPECT_EQ(board.Entries(), (QStringList{"00001 z", "00005 a", "00005 b"}));
}

// The board as it was kept before it had records: text entries, every round folded in by
// summing and sorting them all again by their text, ignoring case first.
void ReferenceSort(QStringList& entries) {
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

// Each round player's total as read back from the board's entries: the last entry of the name.
std::vector<int> TotalsOnTheBoard(const QStringList& board, const std::vector<RoundScore>& round) {
    QHash<QString, int> totalOf;
    for (const QString& entry : board) {
        totalOf.insert(TotalName(entry), TotalOf(entry));
    }
    std::vector<int> totals;
    for (const RoundScore& player : round) {
        totals.push_back(totalOf.value(player.name, -1));
    }
    return totals;
}

QStringList ReferenceMerge(const QStringList& board, const std::vector<RoundScore>& round) {
    QHash<QString, long long> old;
    for (const QString& entry : board) {
        old[TotalName(entry)] += TotalOf(entry);
    }
    QStringList merged;
    QStringList names;
    for (const RoundScore& player : round) {
        merged << TotalEntry(ClampPoints(player.points + old.value(player.name)), player.name);
        names << player.name;
    }
    for (const QString& entry : board) {
        if (!names.contains(TotalName(entry))) {
            merged << entry;
        }
    }
    ReferenceSort(merged);
    return merged;
}

// Names that case and its folding make hard to order: capitals and small letters, letters
// whose folding is another letter (the long s, the Kelvin sign, the final sigma, the capital
// sharp s), dotted and dotless i, letters beyond the first 65,536 with their own case (Deseret),
// and a surrogate without its partner.
QString TrickyName(std::mt19937& random) {
    static const QStringList kPieces = {
        "a",      "A",      "b",      "B",      "s",          "S",          "\u017F",
        "k",      "K",      "\u212A", "\u03C3", "\u03A3",     "\u03C2",     "\u00DF",
        "\u1E9E", "i",      "I",      "\u0130", "\u0131",     "\u00E9",     "\u00C9",
        " ",      "\u01C5", "\u01C4", "\u01C6", "\U00010400", "\U00010428", QString(QChar(0xD801)),
        "\u00FF", "\u0178",
    };
    std::uniform_int_distribution<int> length(1, 4);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(kPieces.size()) - 1);
    QString name;
    for (int n = length(random); n > 0; --n) {
        name += kPieces[piece(random)];
    }
    return name;
}

TEST(LeaderBoard, KeepsTheOrderAndTotalsOfSortingEveryEntryByItsText) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> points(0, 3);
    std::uniform_int_distribution<int> players(0, 12);
    LeaderBoard board;
    QStringList reference;
    for (int round = 0; round < 400; ++round) {
        std::vector<RoundScore> scores;
        // Every third round, as in most rounds, all who scored got the same points.
        const bool samePoints = round % 3 == 0;
        for (int n = players(random); n > 0; --n) {
            scores.push_back({TrickyName(random), samePoints ? 1 : points(random)});
        }
        const std::vector<int> totals = board.MergeRound(scores);
        reference = ReferenceMerge(reference, scores);
        ASSERT_EQ(board.Entries(), reference) << "round " << round;
        ASSERT_EQ(totals, TotalsOnTheBoard(reference, scores)) << "round " << round;
    }
    EXPECT_GT(reference.size(), 300);
}

TEST(LeaderBoard, ARoundOfThousandsOnABoardOfThousands) {
    // Big enough for every table the merge keeps to grow while it is filled.
    QStringList entries;
    std::vector<RoundScore> round;
    for (int i = 0; i < 5000; ++i) {
        const QString name = QStringLiteral("Player Number %1").arg(i);
        entries << TotalEntry(i % 40, name);
        round.push_back({name, i % 3 == 0 ? 1 : 0});
    }
    round.push_back({QStringLiteral("Newcomer"), 2});
    round.push_back({QStringLiteral("Player Number 7"), 5});  // twice in the round
    LeaderBoard board;
    board.SetEntries(entries);
    ReferenceSort(entries);
    const std::vector<int> totals = board.MergeRound(round);
    EXPECT_EQ(board.Entries(), ReferenceMerge(entries, round));
    EXPECT_EQ(totals, TotalsOnTheBoard(board.Entries(), round));
}

TEST(CaseFoldKey, OrdersNamesAsComparingThemIgnoringCaseDoes) {
    std::mt19937 random(7);
    for (int i = 0; i < 50000; ++i) {
        const QString a = TrickyName(random);
        const QString b = TrickyName(random);
        const int expected = QString::compare(a, b, Qt::CaseInsensitive);
        const int actual = CaseFoldKey(a).compare(CaseFoldKey(b));
        ASSERT_EQ(expected < 0, actual < 0) << a.toStdString() << " / " << b.toStdString();
        ASSERT_EQ(expected == 0, actual == 0) << a.toStdString() << " / " << b.toStdString();
    }
}

}  // namespace
}  // namespace kq
