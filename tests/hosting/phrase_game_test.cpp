// "Find The Phrase" played through the console's door over the practice world: the scripted
// three-phrase game line by line, the speed bonus across the stages, and Exit while a stage's
// scores are on show.
#include <gtest/gtest.h>

#include "support/console_rig.h"
#include "support/phrase_game.h"

namespace kq {
namespace {

class PracticeTable : public test::PhraseTable {
public:
    explicit PracticeTable(test::ConsoleRig& rig) : rig_(rig) { mark_ = rig_.HostLines().size(); }
    HostConsole& Console() override { return *rig_.console; }
    QString Name(test::PhrasePlayer player) const override {
        static const QStringList names = {"Blue Fox", "Old Tom",   "Al",
                                          "Alan",     "Lady Jade", "Merry Wanderer"};
        return names[player];
    }
    void Esp(test::PhrasePlayer player, const QString& text) override {
        rig_.world->PostEsp(Name(player), text);
    }
    QStringList Heard(const QStringList&) override {
        const QStringList lines = rig_.HostLines();
        const QStringList heard = lines.mid(mark_);
        mark_ = lines.size();
        return heard;
    }

private:
    test::ConsoleRig& rig_;
    qsizetype mark_ = 0;
};

TEST(PhraseGame, ThreePhrasesOverThePracticeWorld) {
    test::ConsoleRig rig;
    rig.work.Write(QStringLiteral("sayings.KTZ"), test::CrLf(test::PhraseGameQuiz()));
    rig.Open(QStringLiteral("sayings.KTZ"));
    ASSERT_TRUE(rig.opened);
    PracticeTable table(rig);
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
        c.cdown.caption = QStringLiteral("1");
        return c;
    }
    void Stage(const QStringList& espFromTo) {
        HostConsole& c = *rig.console;
        rig.Click(c.Show_Question);
        for (qsizetype i = 0; i + 1 < espFromTo.size(); i += 2) {
            rig.world->PostEsp(espFromTo[i], espFromTo[i + 1]);
        }
        rig.Click(c.Countdown);
    }

    test::ConsoleRig rig;
};

// Players kept out of a later stage still take up its speed-bonus places with their right
// answers; the bonus is multiplied like the basic points.
TEST_F(PhraseStagesTest, PlayersOfEarlierStagesStillTakeSpeedBonusPlaces) {
    HostConsole& c = Start();
    c.ppq.caption = QStringLiteral("1");
    c.first.caption = QStringLiteral("2");
    c.speed_bonus.caption = QStringLiteral("4");
    rig.Click(c.Set_Scoring);
    ASSERT_FALSE(c.Scoring2.caption.isEmpty());
    rig.Click(c.Get_Question);
    Stage({"Ann", "open sesame", "Bob", "open sez me"});
    EXPECT_EQ(c.Round_Score[1].items, (QStringList{"Ann 20", "Bob 0"}));
    Stage({"Cy", "open sesame", "Di", "open sesame"});
    // Ann's answer counts first: Cy has the second bonus place, Di none.
    EXPECT_EQ(c.Round_Score[2].items, (QStringList{"Cy 12", "Di 3"}));
    Stage({"Ed", "open sesame"});
    EXPECT_EQ(c.Round_Score[3].items, QStringList{"Ed 1"});
    EXPECT_EQ(c.Round_Score[0].items, (QStringList{"Ann 20", "Bob 0", "Cy 12", "Di 3", "Ed 1"}));
    EXPECT_EQ(c.Total_Score.items,
              (QStringList{"00000 Bob", "00001 Ed", "00003 Di", "00012 Cy", "00020 Ann"}));
}

// Exit during the second in which the last stage's scores are on show: the phrase is neither
// revealed nor scored, and nothing of the closed console is touched.
TEST_F(PhraseStagesTest, ExitWhileAStagesScoresAreShownStopsTheJudging) {
    HostConsole& c = Start();
    rig.Click(c.Set_Scoring);
    rig.Click(c.Get_Question);
    Stage({});
    Stage({});
    rig.Click(c.Show_Question);
    rig.world->PostEsp(QStringLiteral("Ann"), QStringLiteral("open sesame"));
    // One second of count, then the judging waits its second: Exit comes in the middle of it.
    rig.waiter.At(rig.waiter.now + 1500, [this] { rig.Click(rig.console->Byeee); });
    rig.Click(c.Countdown);
    EXPECT_TRUE(c.closed);
    EXPECT_EQ(rig.HostLines().filter(QStringLiteral("Scores for Round 1 Part 3")).size(), 1);
    EXPECT_FALSE(rig.HostLines().contains(QStringLiteral("The hidden phrase was . . .")));
    EXPECT_EQ(c.Round_Score[3].items, QStringList{"Ann 1"});
    EXPECT_TRUE(c.Round_Score[0].items.isEmpty());
    EXPECT_TRUE(c.Total_Score.items.isEmpty());
    EXPECT_FALSE(c.Get_Question.enabled);
}

}  // namespace
}  // namespace kq
