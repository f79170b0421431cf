#include "authoring/phrase_scrambler.h"

#include <gtest/gtest.h>

#include <set>

#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

// A draw that lands on `position` (1-based) of a phrase `length` characters long.
double At(int position, int length) {
    return (position - 0.5) / length;
}

std::vector<double> Draws(std::initializer_list<int> positions, int length) {
    std::vector<double> draws;
    for (int position : positions) {
        draws.push_back(At(position, length));
    }
    return draws;
}

// The drawn positions a scramble shows: where it holds the phrase's letter instead of "?".
int ShownLetters(const QString& scramble, const QString& phrase) {
    int shown = 0;
    for (qsizetype i = 0; i < phrase.size(); ++i) {
        shown += IsPhraseLetter(phrase[i]) && scramble[i] == phrase[i] ? 1 : 0;
    }
    return shown;
}

TEST(PhraseScrambler, AStitchInTimeAtFiftyPercentShowsThreeSevenAndElevenDrawnPositions) {
    const QString phrase = QStringLiteral("A STITCH IN TIME SAVES NINE");
    ASSERT_EQ(phrase.size(), 27);
    ASSERT_EQ(CountPhraseLetters(phrase), 22);
    EXPECT_EQ(DefaultUnscramble(22), 50);

    test::ScriptedRandom random;
    // The first draw falls on a blank and is taken as it comes; later draws on position 22 (n),
    // position 1, a repeat and a blank are drawn again.
    random.script = Draws({2, 22, 1, 2, 9, 3, 5, 3, 7, 10, 13, 15, 18, 20, 24, 27}, 27);
    const PhraseScramble result = ScramblePhrase(phrase, 50, random);

    EXPECT_EQ(result.positions, (QList<int>{2, 3, 5, 7, 10, 13, 15, 18, 20, 24, 27}));
    EXPECT_TRUE(random.script.empty());
    EXPECT_EQ(result.scrambles[0], QStringLiteral("?*S?I???*??*????*?????*????"));
    EXPECT_EQ(result.scrambles[1], QStringLiteral("?*S?I?C?*I?*T?M?*?????*????"));
    EXPECT_EQ(result.scrambles[2], QStringLiteral("?*S?I?C?*I?*T?M?*S?V??*N??E"));
    // 3, 7 and 11 drawn positions; the one on a blank shows no letter.
    EXPECT_EQ(ShownLetters(result.scrambles[0], phrase), 2);
    EXPECT_EQ(ShownLetters(result.scrambles[1], phrase), 6);
    EXPECT_EQ(ShownLetters(result.scrambles[2], phrase), 10);
    for (const QString& scramble : result.scrambles) {
        EXPECT_EQ(scramble.size(), 27);
        EXPECT_EQ(scramble.count(u'*'), 5);
    }
}

TEST(PhraseScrambler, SixLettersAtEightyAndFortyPercent) {
    const QString phrase = QStringLiteral("ORANGE");
    struct Case {
        double percent;
        std::initializer_list<int> draws;
        QList<int> positions;
        std::array<QString, 3> scrambles;
    };
    const Case cases[] = {
        // K = 4: the first draw may be position 1; later ones never 1 or 6 (n).
        {80,
         {1, 6, 1, 3, 5, 2},
         {1, 3, 5, 2},
         {QStringLiteral("O?????"), QStringLiteral("O?A???"), QStringLiteral("ORA?G?")}},
        // K = 2: the first scramble shows nothing (3 x 1 > 1 x 2).
        {40,
         {4, 2},
         {4, 2},
         {QStringLiteral("??????"), QStringLiteral("???N??"), QStringLiteral("?R?N??")}},
    };
    for (const Case& c : cases) {
        test::ScriptedRandom random;
        random.script = Draws(c.draws, 6);
        const PhraseScramble result = ScramblePhrase(phrase, c.percent, random);
        EXPECT_EQ(result.positions, c.positions) << c.percent;
        EXPECT_EQ(result.scrambles, c.scrambles) << c.percent;
    }
}

TEST(PhraseScrambler, PercentagesOutsideFortyToEightyAreClamped) {
    struct Case {
        QString typed;
        QString shown;
        double value;
    };
    const Case cases[] = {
        {QStringLiteral("95"), QStringLiteral("80"), 80},
        {QStringLiteral("10"), QStringLiteral("40"), 40},
        {QString(), QStringLiteral("40"), 40},
        {QStringLiteral("lots"), QStringLiteral("40"), 40},
        {QStringLiteral("80"), QStringLiteral("80"), 80},
        {QStringLiteral("55"), QStringLiteral("55"), 55},
    };
    for (const Case& c : cases) {
        const UnscramblePercent percent = ClampUnscramble(c.typed);
        EXPECT_EQ(percent.text, c.shown) << c.typed.toStdString();
        EXPECT_EQ(percent.value, c.value) << c.typed.toStdString();
    }

    // Asked for 95 %, a phrase of 10 letters draws 8 positions, as at 80 %.
    test::ScriptedRandom random;
    EXPECT_EQ(ScramblePhrase(QStringLiteral("WATERMELON"), 95, random).positions.size(), 8);
    EXPECT_EQ(ScramblePhrase(QStringLiteral("WATERMELON"), 10, random).positions.size(), 4);
}

TEST(PhraseScrambler, OnlyCapitalsAToZAreLetters) {
    EXPECT_EQ(HideLetters(QStringLiteral("HIGH 5 AGAIN!")), QStringLiteral("???? 5 ????"
                                                                           "?!"));
    EXPECT_EQ(CountPhraseLetters(QStringLiteral("HIGH 5 AGAIN")), 9);
    EXPECT_EQ(HideLetters(QStringLiteral("ÉCLAIR, café")), QStringLiteral("É?????, café"));
    EXPECT_EQ(DefaultUnscramble(6), 60);
    EXPECT_EQ(DefaultUnscramble(16), 50);
    EXPECT_EQ(DefaultUnscramble(20), 50);

    // The digit stays visible in every scramble and is never counted or drawn after the first.
    test::ScriptedRandom random;
    for (int seed = 0; seed < 200; ++seed) {
        const PhraseScramble result = ScramblePhrase(QStringLiteral("HIGH 5 AGAIN"), 80, random);
        ASSERT_EQ(result.positions.size(), 7);  // 80 % of 9 letters
        for (const QString& scramble : result.scrambles) {
            EXPECT_EQ(scramble.mid(4, 3), QStringLiteral("*5*"));
        }
    }
}

// Over many draws: K positions, distinct, later ones on letters other than position 1 and
// position n; every scramble as long as the phrase, blanks as "*", each showing what the one
// before it shows.
TEST(PhraseScrambler, EveryDrawKeepsTheRules) {
    const QStringList phrases = {QStringLiteral("A STITCH IN TIME SAVES NINE"),
                                 QStringLiteral("HIGH 5 AGAIN"), QStringLiteral("ORANGE"),
                                 QStringLiteral("NINE LETTER"),
                                 QStringLiteral("ROME WAS NOT BUILT")};
    test::ScriptedRandom random;
    for (const QString& phrase : phrases) {
        const int n = CountPhraseLetters(phrase);
        for (int percent = kLowestUnscramble; percent <= kHighestUnscramble; percent += 5) {
            for (int round = 0; round < 20; ++round) {
                const PhraseScramble result = ScramblePhrase(phrase, percent, random);
                const int k = percent * n / 100;
                ASSERT_EQ(result.positions.size(), k) << phrase.toStdString() << " " << percent;
                std::set<int> seen;
                for (qsizetype j = 0; j < result.positions.size(); ++j) {
                    const int pos = result.positions[j];
                    ASSERT_GE(pos, 1);
                    ASSERT_LE(pos, phrase.size());
                    EXPECT_TRUE(seen.insert(pos).second);
                    if (j > 0) {
                        EXPECT_TRUE(IsPhraseLetter(phrase[pos - 1]));
                        EXPECT_NE(pos, 1);
                        EXPECT_NE(pos, n);
                    }
                }
                for (int i = 0; i < 3; ++i) {
                    const QString& scramble = result.scrambles[static_cast<std::size_t>(i)];
                    ASSERT_EQ(scramble.size(), phrase.size());
                    for (qsizetype c = 0; c < phrase.size(); ++c) {
                        if (phrase[c] == u' ') {
                            EXPECT_EQ(scramble[c], u'*');
                        } else if (scramble[c] != u'?') {
                            EXPECT_EQ(scramble[c], phrase[c]);
                        }
                        if (i > 0) {
                            const QString& before =
                                result.scrambles[static_cast<std::size_t>(i - 1)];
                            EXPECT_TRUE(before[c] == u'?' || scramble[c] == before[c]);
                        }
                    }
                }
            }
        }
    }
}

TEST(PhraseScrambler, FewerThanSixLettersDrawNothing) {
    test::ScriptedRandom random;
    const PhraseScramble result = ScramblePhrase(QStringLiteral("NO 1 WIN"), 80, random);
    EXPECT_TRUE(result.positions.isEmpty());
    EXPECT_EQ(result.scrambles[2], QStringLiteral("?? 1 ???"));
}

}  // namespace
}  // namespace kq
