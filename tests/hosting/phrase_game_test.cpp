// "Find The Phrase" played through the console's door over the practice world: the scripted
// three-phrase game line by line, the speed bonus across the stages, and Exit while a stage's
// scores are on show.
#include <gtest/gtest.h>

#include "support/console_rig.h"
#include "support/phrase_game.h"
#include "support/practice_table.h"

namespace kq {
namespace {

TEST(PhraseGame, ThreePhrasesOverThePracticeWorld) {
    test::ConsoleRig rig;
    rig.work.Write(QStringLiteral("sayings.KTZ"), test::CrLf(test::PhraseGameQuiz()));
    rig.Open(QStringLiteral("sayings.KTZ"));
    ASSERT_TRUE(rig.opened);
    test::PracticeTable table(rig);
    test::PhraseGame(table).Play();
    // The chat shows the em dash itself, as the players read it.
    EXPECT_TRUE(rig.world->Transcript().contains(QStringLiteral("Quiz Master: A —TI—C— —N TI—E")));
}

class PhraseStagesTest : public ::testing::Test {
protected:
    HostConsole& Start() {
        QStringList lines =
            QuizHeaderLines(QStringLiteral("x"), QStringLiteral("Sayings"), kFindThePhrase,
                            QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("s.KTZ"));
        lines += PhraseQuestionLines(1, QStringLiteral("OPEN SESAME"),
                                     {QStringLiteral("?P?? ?E????"), QStringLiteral("OP?N S?SA?E"),
                                      QStringLiteral("OPEN SES?ME")},
                                     QString());
        rig.work.Write(QStringLiteral("s.KTZ"), test::CrLf(lines));
        HostConsole& c = rig.Open(QStringLiteral("s.KTZ"));
        test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
        return c;
    }
    void Stage(const QStringList& espFromTo) {
        HostConsole& c = *rig.console;
        rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));
        for (qsizetype i = 0; i + 1 < espFromTo.size(); i += 2) {
            rig.world->PostEsp(espFromTo[i], espFromTo[i + 1]);
        }
        rig.Click(test::Ctl(c, QStringLiteral("Countdown")));
    }

    test::ConsoleRig rig;
};

// Players kept out of a later stage still take up its speed-bonus places with their right
// answers; the bonus is multiplied like the basic points.
TEST_F(PhraseStagesTest, PlayersOfEarlierStagesStillTakeSpeedBonusPlaces) {
    HostConsole& c = Start();
    test::Type(c, QStringLiteral("ppq"), QStringLiteral("1"));
    test::Type(c, QStringLiteral("first"), QStringLiteral("2"));
    test::Type(c, QStringLiteral("speed_bonus"), QStringLiteral("4"));
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    ASSERT_FALSE(test::Ctl(c, QStringLiteral("Scoring2")).caption.isEmpty());
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    Stage({"Ann", "open sesame", "Bob", "open sez me"});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(1)")).items,
              (QStringList{"Ann 20", "Bob 0"}));
    Stage({"Cy", "open sesame", "Di", "open sesame"});
    // Ann's answer counts first: Cy has the second bonus place, Di none.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(2)")).items, (QStringList{"Cy 12", "Di 3"}));
    Stage({"Ed", "open sesame"});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(3)")).items, QStringList{"Ed 1"});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(0)")).items,
              (QStringList{"Ann 20", "Bob 0", "Cy 12", "Di 3", "Ed 1"}));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
              (QStringList{"00000 Bob", "00001 Ed", "00003 Di", "00012 Cy", "00020 Ann"}));
}

// A player deleted between the scrambles keeps nothing of the phrase in play: the scramble's
// scores go at once, later answers are not taken, and the phrase's scoring does not bring the
// player back onto the board the chat was told they left.
TEST_F(PhraseStagesTest, APlayerDeletedBetweenTheScramblesStaysOutOfThePhrase) {
    rig.work.Write(QStringLiteral("sayings.KTZ"), test::CrLf(test::PhraseGameQuiz()));
    HostConsole& c = rig.Open(QStringLiteral("sayings.KTZ"));
    ASSERT_TRUE(rig.opened);
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    Stage({"Ann", "a stitch in time"});
    Stage({});
    Stage({});
    ASSERT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items, QStringList{"00005 Ann"});

    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    Stage({"Ann", "open sesame", "Bob", "open sesame"});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(1)")).items,
              (QStringList{"Ann 5", "Bob 5"}));
    test::Select(c, QStringLiteral("Total_Score"), 0);
    rig.boxes.answers = {true, false};  // delete her, but do not ignore her for good
    test::Send(c, QStringLiteral("Total_Score"),
               {EventKind::MouseDown, MouseButton::Right, kNoModifier});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(1)")).items, QStringList{"Bob 5"});

    Stage({"Ann", "open sesame"});
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Round_Score(2)")).items.isEmpty());
    Stage({});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items, QStringList{"00005 Bob"});

    // The next phrase takes her answers again.
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    Stage({"Ann", "time flies"});
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(1)")).items, QStringList{"Ann 5"});
}

// Exit during the second in which the last stage's scores are on show: the phrase is neither
// revealed nor scored, and nothing of the closed console is touched.
TEST_F(PhraseStagesTest, ExitWhileAStagesScoresAreShownStopsTheJudging) {
    HostConsole& c = Start();
    rig.Click(test::Ctl(c, QStringLiteral("Set_Scoring")));
    rig.Click(test::Ctl(c, QStringLiteral("Get_Question")));
    Stage({});
    Stage({});
    rig.Click(test::Ctl(c, QStringLiteral("Show_Question")));
    rig.world->PostEsp(QStringLiteral("Ann"), QStringLiteral("open sesame"));
    // One second of count, then the judging waits its second: Exit comes in the middle of it.
    rig.waiter.At(rig.waiter.now + 1500,
                  [this] { rig.Click(test::Ctl(*rig.console, QStringLiteral("Byeee"))); });
    rig.Click(test::Ctl(c, QStringLiteral("Countdown")));
    EXPECT_TRUE(c.Closed());
    EXPECT_EQ(rig.HostLines().filter(QStringLiteral("Scores for Round 1 Part 3")).size(), 1);
    EXPECT_FALSE(rig.HostLines().contains(QStringLiteral("The hidden phrase was . . .")));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(3)")).items, QStringList{"Ann 1"});
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Round_Score(0)")).items.isEmpty());
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Total_Score")).items.isEmpty());
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Get_Question")).enabled);
}

}  // namespace
}  // namespace kq
