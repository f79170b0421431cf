// The console's play controls, one area at a time: scoring scheme, questions, countdown,
// review and the scoreboards.
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "hosting/answer_rules.h"
#include "support/console_rig.h"

namespace kq {
namespace {

// Lines the host said from index `from` on; take `from` from HostLines().size() just before the
// action so that only that action's output is compared.
QStringList LinesSince(const test::ConsoleRig& rig, qsizetype from) {
    return rig.HostLines().mid(from);
}

// Each case fills the four scheme boxes and checks the three sentences and the lines announced.
// The bonus sentence appears for "2, 3, 5" and "x, 2, 4" but not when first is 0 or for "4, 2, 4".
// Only the exact word "first" picks first-answer rules, so "First" still gives the last-answer
// sentence.
TEST(ScoringScheme, SetWritesTheSentencesAndAnnouncesThem) {
    const struct {
        const char* ppq;
        const char* first;
        const char* bonus;
        const char* firstLast;
        const char* scoring1;
        const char* scoring2;
        const char* scoring3;
    } cases[] = {
        {"1", "1", "1", "last", "Each correct answer scores 1 point", "",
         "Only your last answer will be accepted"},
        {"2", "3", "5", "first", "Each correct answer scores 2 points",
         "The first 3 correct answers will score 5 points",
         "Only your first answer will be accepted"},
        {"1", "0", "5", "First", "Each correct answer scores 1 point", "",
         "Only your last answer will be accepted"},
        {"4", "2", "4", "last", "Each correct answer scores 4 points", "",
         "Only your last answer will be accepted"},
        {"x", "2", "4", "last", "Each correct answer scores x points",
         "The first 2 correct answers will score 4 points",
         "Only your last answer will be accepted"},
    };
    for (const auto& c : cases) {
        // A fresh rig per case, so earlier cases' lines and control states cannot leak into the
        // next.
        test::ConsoleRig rig;
        HostConsole& console = rig.Open();
        test::Type(console, QStringLiteral("ppq"), QString::fromUtf8(c.ppq));
        test::Type(console, QStringLiteral("first"), QString::fromUtf8(c.first));
        test::Type(console, QStringLiteral("speed_bonus"), QString::fromUtf8(c.bonus));
        test::Type(console, QStringLiteral("first_last"), QString::fromUtf8(c.firstLast));
        const qsizetype before = rig.HostLines().size();
        test::Press(console, QStringLiteral("Set_Scoring"));
        EXPECT_EQ(test::Ctl(console, QStringLiteral("Scoring1")).caption,
                  QString::fromUtf8(c.scoring1));
        EXPECT_EQ(test::Ctl(console, QStringLiteral("Scoring2")).caption,
                  QString::fromUtf8(c.scoring2));
        EXPECT_EQ(test::Ctl(console, QStringLiteral("Scoring3")).caption,
                  QString::fromUtf8(c.scoring3));
        EXPECT_EQ(test::Ctl(console, QStringLiteral("Scoring4")).caption, QString());
        // The announcement starts with the quiz title in quotes, keeping its trailing space, and
        // the round count; the scheme sentences follow.
        QStringList expected = {"This quiz is 'Sample Questions for testing quiz program' ",
                                "There are 5 rounds.", QString::fromUtf8(c.scoring1)};
        // An empty second sentence is not announced at all.
        if (*c.scoring2) {
            expected << QString::fromUtf8(c.scoring2);
        }
        expected << QString::fromUtf8(c.scoring3);
        EXPECT_EQ(LinesSince(rig, before), expected) << c.ppq << " " << c.first;
        // Once set, the scheme boxes hide and the sentences show; Get_Question, Show_Scoring and
        // Reset_Scoring become usable.
        EXPECT_FALSE(test::Ctl(console, QStringLiteral("Set_Scoring")).enabled);
        EXPECT_TRUE(test::Ctl(console, QStringLiteral("Get_Question")).enabled);
        EXPECT_TRUE(test::Ctl(console, QStringLiteral("Show_Scoring")).enabled);
        EXPECT_TRUE(test::Ctl(console, QStringLiteral("Reset_Scoring")).enabled);
        EXPECT_FALSE(test::Ctl(console, QStringLiteral("ppq")).visible);
        EXPECT_TRUE(test::Ctl(console, QStringLiteral("Scoring1")).visible);
        EXPECT_TRUE(test::Ctl(console, QStringLiteral("Label4(0)")).visible);
    }
}

TEST(ScoringScheme, PhraseMultiplesResetAndTheBonusChooser) {
    test::ConsoleRig rig;
    HostConsole& console = rig.Open();
    // The sample quiz is not a phrase quiz, so the stage boxes are made visible by hand for
    // Scoring4 to be written.
    test::Ctl(console, QStringLiteral("R1_bonus")).visible =
        true;  // as for a "Find The Phrase" quiz
    test::Type(console, QStringLiteral("R1_bonus"), QStringLiteral("7"));
    test::Type(console, QStringLiteral("R2_bonus"), QStringLiteral("2"));
    test::Press(console, QStringLiteral("Set_Scoring"));
    // A multiple of 2 is worded "double" and other values as "N times".
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Scoring4")).caption,
              QStringLiteral("Players who match the phrase after the first scramble will score 7 "
                             "times the basic points. Players who match the phrase after the "
                             "second scramble will score double the basic points."));
    // Reset returns to editing: Set_Scoring enabled, play controls off, the scheme boxes back, and
    // the stage boxes hidden again to fit this quiz's type.
    test::Press(console, QStringLiteral("Reset_Scoring"));
    EXPECT_TRUE(test::Ctl(console, QStringLiteral("Set_Scoring")).enabled);
    EXPECT_FALSE(test::Ctl(console, QStringLiteral("Get_Question")).enabled);
    EXPECT_FALSE(test::Ctl(console, QStringLiteral("Show_Scoring")).enabled);
    EXPECT_TRUE(test::Ctl(console, QStringLiteral("Reset_Scoring")).enabled);
    EXPECT_TRUE(test::Ctl(console, QStringLiteral("ppq")).visible);
    EXPECT_FALSE(
        test::Ctl(console, QStringLiteral("R1_bonus")).visible);  // a "Multiple Choice" quiz
    EXPECT_FALSE(test::Ctl(console, QStringLiteral("Scoring1")).visible);

    test::Type(console, QStringLiteral("ppq"), QStringLiteral("4"));
    test::Type(console, QStringLiteral("speed_bonus"), QStringLiteral("1"));
    // Pressing the bonus box with 1 typed and ppq at 4 leaves it showing 4, the same as the basic
    // points.
    test::Press(console, QStringLiteral("speed_bonus"));
    EXPECT_EQ(test::Ctl(console, QStringLiteral("speed_bonus")).caption, QStringLiteral("4"));
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Label4(4)")).caption,
              QStringLiteral("point per question"));
}

class PlayTest : public ::testing::Test {
protected:
    // Every test here starts with the sample quiz open and the default scheme set. The watcher
    // stamps each chat line with the virtual clock for SaidAt.
    PlayTest() {
        console = &rig.Open();
        test::Press(*console, QStringLiteral("Set_Scoring"));
        LinkWatcher watcher;
        watcher.lineAdded = [this](const QString& line) {
            timeline.append({rig.waiter.now, line});
        };
        rig.world->SetWatcher(watcher);
    }

    // Keeps only Quiz Master lines and prefixes each with whole seconds since `origin`, truncated:
    // a line at origin + 15400 ms reads "15 …".
    QStringList SaidAt(qint64 origin) const {
        QStringList lines;
        const QString prefix = QStringLiteral("Quiz Master: ");
        for (const auto& [at, line] : timeline) {
            if (line.startsWith(prefix)) {
                lines << QStringLiteral("%1 %2")
                             .arg((at - origin) / 1000)
                             .arg(line.mid(prefix.size()));
            }
        }
        return lines;
    }

    test::ConsoleRig rig;
    HostConsole* console = nullptr;
    // (virtual ms, chat line) in arrival order; the countdown test clears it per case.
    QList<QPair<qint64, QString>> timeline;
};

// The first Show_Question gives the header, the rules, the wait-for-prompt line, the question, its
// choices and the "NOW!" prompt. A second press repeats only the question and choices with a
// prompt lacking "NOW!", while PromptMarker keeps the "NOW!" text.
TEST_F(PlayTest, AskingTwiceRepeatsOnlyTheQuestionAndAPromptWithoutNow) {
    test::Press(*console, QStringLiteral("Get_Question"));
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Q_NUM")).caption, QStringLiteral("1"));
    // Choice captions are "number -  text" with two spaces before the text.
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("A_Text(1)")).caption, QStringLiteral("1 -  33"));
    // The sample question has four choices, so the fifth choice slot is hidden.
    EXPECT_TRUE(test::Ctl(*console, QStringLiteral("A_Text(4)")).visible);
    EXPECT_FALSE(test::Ctl(*console, QStringLiteral("A_Text(5)")).visible);
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("A_Text(0)")).caption,
              QStringLiteral("Three feet three inches is a meter (approximately)"));
    EXPECT_FALSE(test::Ctl(*console, QStringLiteral("Get_Question")).enabled);
    // Spot_Prize is also unavailable while a question is loaded.
    EXPECT_FALSE(test::Ctl(*console, QStringLiteral("Spot_Prize")).enabled);

    const qsizetype before = rig.HostLines().size();
    test::Press(*console, QStringLiteral("Show_Question"));
    test::Press(*console, QStringLiteral("Show_Question"));
    EXPECT_EQ(
        LinesSince(rig, before),
        (QStringList{"Sample Questions for testing quiz program Question Number 1 of 5",
                     "This quiz is multiple choice, so answers must be in the form of a "
                     "single character (1, 2, 3, etc.). Only your last answer will be "
                     "recorded.",
                     "ESP your answer to Quiz Master only after the prompt.",
                     "How many millimeters in three feet three inches?", "1 -  33", "2 -  100",
                     "3 -  666", "4 -  1000", "ESP your answer to Quiz Master NOW!",
                     "How many millimeters in three feet three inches?", "1 -  33", "2 -  100",
                     "3 -  666", "4 -  1000", "ESP your answer to Quiz Master"}));
    EXPECT_EQ(rig.console->game().PromptMarker,
              QStringLiteral("ESP your answer to Quiz Master NOW!"));
    // After the first ask the button turns into "Ask Again", and answers and the countdown are
    // open.
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Show_Question")).caption,
              QStringLiteral("Ask Again"));
    EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Get_Answers")).enabled);
    EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Countdown")).enabled);
    EXPECT_TRUE(test::Ctl(*console, QStringLiteral("cdown")).enabled);
}

TEST_F(PlayTest, TieBreakersAndRunningOutOfQuestions) {
    // The next question can be loaded once the round before it has closed.
    const auto playRound = [this] {
        test::Press(*console, QStringLiteral("Show_Question"));
        test::Type(*console, QStringLiteral("cdown"), QStringLiteral("1"));
        test::Press(*console, QStringLiteral("Countdown"));
        test::Press(*console, QStringLiteral("Get_Question"));
    };
    test::Press(*console, QStringLiteral("Get_Question"));
    for (int k = 1; k <= 5; ++k) {
        playRound();
    }
    // After five scored rounds the next loaded question is labelled as a tie breaker, and its
    // header has "Tie Breaker" in place of "of 5".
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("TB")).caption, QStringLiteral("Tie Breaker"));
    const qsizetype before = rig.HostLines().size();
    test::Press(*console, QStringLiteral("Show_Question"));
    EXPECT_EQ(
        rig.HostLines()[before],
        QStringLiteral("Sample Questions for testing quiz program Question Number 6 Tie Breaker"));
    // Each pass closes the question on show and loads the next. After the last pass Q_NUM stands
    // at 11, Show_Question is off and the status says the questions are used up.
    for (int k = 7; k <= 11; ++k) {
        playRound();
    }
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Q_NUM")).caption, QStringLiteral("11"));
    EXPECT_FALSE(test::Ctl(*console, QStringLiteral("Show_Question")).enabled);
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Status")).caption,
              QStringLiteral("Sorry, but you have run out of questions."));
}

// Spoken warnings come at 120, 90, 60, 45, 30, 20 and 10 seconds left whenever they fall after the
// start. Then there is one number per second for the last five and "Closed!!!". Counts of 30 or
// less and the standard marks are spoken as words; other counts, such as 22, 120 and 150, as
// digits. For 22 the warnings fall at 2 s ("twenty") and 12 s ("ten"), then 5..1 from 17 s.
TEST_F(PlayTest, CountdownSpeaksOnScheduleAndRestoresTheCount) {
    const struct {
        const char* count;
        QStringList lines;
    } cases[] = {
        {"20",
         {"0 Closing in twenty seconds", "10 Closing in ten seconds", "15 5", "16 4", "17 3",
          "18 2", "19 1", "20 Closed!!!"}},
        {"120",
         {"0 Closing in 120 seconds", "30 Closing in 90 seconds", "60 Closing in 60 seconds",
          "75 Closing in 45 seconds", "90 Closing in thirty seconds",
          "100 Closing in twenty seconds", "110 Closing in ten seconds", "115 5", "116 4", "117 3",
          "118 2", "119 1", "120 Closed!!!"}},
        {"15",
         {"0 Closing in fifteen seconds", "5 Closing in ten seconds", "10 5", "11 4", "12 3",
          "13 2", "14 1", "15 Closed!!!"}},
        {"5", {"0 Closing in five seconds", "1 4", "2 3", "3 2", "4 1", "5 Closed!!!"}},
        {"1", {"0 Closing in one second", "1 Closed!!!"}},
        {"150",
         {"0 Closing in 150 seconds", "30 Closing in 120 seconds", "60 Closing in 90 seconds",
          "90 Closing in 60 seconds", "105 Closing in 45 seconds", "120 Closing in thirty seconds",
          "130 Closing in twenty seconds", "140 Closing in ten seconds", "145 5", "146 4", "147 3",
          "148 2", "149 1", "150 Closed!!!"}},
        {"25",
         {"0 Closing in twenty five seconds", "5 Closing in twenty seconds",
          "15 Closing in ten seconds", "20 5", "21 4", "22 3", "23 2", "24 1", "25 Closed!!!"}},
        {"22",
         {"0 Closing in 22 seconds", "2 Closing in twenty seconds", "12 Closing in ten seconds",
          "17 5", "18 4", "19 3", "20 2", "21 1", "22 Closed!!!"}},
        {"2.5", {"0 Closing in two seconds", "1 1", "2 Closed!!!"}},
    };
    for (const auto& c : cases) {
        test::Press(*console, QStringLiteral("Get_Question"));
        test::Press(*console, QStringLiteral("Show_Question"));
        // Cleared after the ask so that SaidAt sees only this case's countdown lines.
        timeline.clear();
        test::Type(*console, QStringLiteral("cdown"), QString::fromUtf8(c.count));
        const qint64 origin = rig.waiter.now;
        const qsizetype before = rig.HostLines().size();
        test::Press(*console, QStringLiteral("Countdown"));
        QStringList said = SaidAt(origin);
        // Only the count itself: the round's scoring follows "Closed!!!".
        said =
            said.mid(0, said.indexOf(QRegularExpression(QStringLiteral("^\\d+ Closed!!!$"))) + 1);
        EXPECT_EQ(said, c.lines) << c.count;
        EXPECT_GT(rig.HostLines().size(), before);
        // The box keeps the count that was typed, except "2.5", which is run and shown as the
        // whole-second 2.
        EXPECT_EQ(test::Ctl(*console, QStringLiteral("cdown")).caption,
                  QString::fromUtf8(c.count) == QStringLiteral("2.5") ? QStringLiteral("2")
                                                                      : QString::fromUtf8(c.count));
        // Once the count closes, the round is over: only Get_Question stays available.
        EXPECT_FALSE(test::Ctl(*console, QStringLiteral("Get_Answers")).enabled);
        EXPECT_FALSE(test::Ctl(*console, QStringLiteral("Countdown")).enabled);
        EXPECT_FALSE(test::Ctl(*console, QStringLiteral("Show_Question")).enabled);
        EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Get_Question")).enabled);
    }
}

// Zero, text, empty, fractions under one, negatives and a leading non-digit are all refused.
// Nothing is said, no virtual time passes, the typed text stays in the box, and the round stays
// open with every control usable and no scores.
TEST_F(PlayTest, ACountBelowOneSecondIsRefusedAndTheRoundStaysOpen) {
    test::Press(*console, QStringLiteral("Get_Question"));
    test::Press(*console, QStringLiteral("Show_Question"));
    rig.world->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("4"));
    // Each refusal is checked independently against the same open round; the Blue Fox answer
    // posted above must survive all of them.
    for (const char* typed : {"0", "abc", "", "0.4", "-5", " x20"}) {
        test::Type(*console, QStringLiteral("cdown"), QString::fromUtf8(typed));
        const qsizetype before = rig.HostLines().size();
        const qint64 start = rig.waiter.now;
        rig.Click(test::Ctl(*console, QStringLiteral("Countdown")));
        EXPECT_EQ(rig.HostLines().size(), before) << typed;
        EXPECT_EQ(rig.waiter.now, start) << typed;
        EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Status"))
                        .caption.startsWith(
                            QStringLiteral("The countdown needs a number of seconds, 1 or more")))
            << typed;
        EXPECT_EQ(test::Ctl(*console, QStringLiteral("cdown")).caption, QString::fromUtf8(typed));
        EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Countdown")).enabled);
        EXPECT_TRUE(test::Ctl(*console, QStringLiteral("cdown")).enabled);
        EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Show_Question")).enabled);
        EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Get_Answers")).enabled);
        EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Round_Score(0)")).items.isEmpty());
    }
    // The answer still on its way is scored once the host types a real count.
    test::Type(*console, QStringLiteral("cdown"), QStringLiteral("1"));
    rig.Click(test::Ctl(*console, QStringLiteral("Countdown")));
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Round_Score(0)")).items,
              QStringList{QStringLiteral("Blue Fox 1")});
}

TEST_F(PlayTest, TheSavedCountIsTheOneTheHostChose) {
    const struct {
        const char* what;
        const char* typed;
        // With a positive value, Byeee is clicked that many virtual ms into the count.
        qint64 exitAfterMs;  // 0: exit after the count, or without one
        bool count;
        const char* saved;
    } cases[] = {
        {"exit during the count", "30", 3500, true, "30"},
        {"exit after the count", "5", 0, true, "5"},
        {"exit with a refused count in the box", "0", 0, true, "20"},
        {"exit with a count typed but not used", "45", 0, false, "45"},
    };
    for (const auto& c : cases) {
        test::ConsoleRig exitRig;
        HostConsole& exiting = exitRig.Open();
        test::Press(exiting, QStringLiteral("Set_Scoring"));
        test::Press(exiting, QStringLiteral("Get_Question"));
        test::Press(exiting, QStringLiteral("Show_Question"));
        test::Type(exiting, QStringLiteral("cdown"), QString::fromUtf8(c.typed));
        if (c.exitAfterMs > 0) {
            exitRig.waiter.At(exitRig.waiter.now + c.exitAfterMs,
                              [&] { exitRig.Click(test::Ctl(exiting, QStringLiteral("Byeee"))); });
        }
        if (c.count) {
            exitRig.Click(test::Ctl(exiting, QStringLiteral("Countdown")));
        }
        // The scheduled exit may already have closed the console; a second Byeee is only clicked
        // when it did not.
        if (!exiting.Closed()) {
            exitRig.Click(test::Ctl(exiting, QStringLiteral("Byeee")));
        }
        ConsoleSettings saved;
        // Reads back the settings file that the exit wrote, to check the stored cdown text.
        ReadConsoleSettings(exitRig.config.File(kConsoleSettingsFile), ScreenSize{15360, 11520},
                            saved);
        EXPECT_EQ(saved.cdown, QString::fromUtf8(c.saved)) << c.what;
    }
}

// Byeee at 3.5 s breaks the wait in the fourth second. The count stops there: one interrupt, four
// seconds counted, no "Closed!!!" and no round scores.
TEST_F(PlayTest, ExitDuringTheCountStopsItAtOnce) {
    test::Press(*console, QStringLiteral("Get_Question"));
    test::Press(*console, QStringLiteral("Show_Question"));
    test::Type(*console, QStringLiteral("cdown"), QStringLiteral("20"));
    rig.waiter.At(rig.waiter.now + 3500,
                  [this] { rig.Click(test::Ctl(*console, QStringLiteral("Byeee"))); });
    rig.Click(test::Ctl(*console, QStringLiteral("Countdown")));
    EXPECT_TRUE(console->Closed());
    EXPECT_EQ(rig.waiter.interrupts, 1);
    EXPECT_EQ(rig.waiter.secondsWaited, 4);
    EXPECT_FALSE(rig.HostLines().contains(QStringLiteral("Closed!!!")));
    EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Round_Score(0)")).items.isEmpty());
}

// Work done at 1.5 s runs between the spoken "4" and "3". It posts an answer, collects it, plays
// macro 1 and says the totals; then the count goes on and the answer is still scored.
TEST_F(PlayTest, CommandsRunBetweenTheSecondsOfTheCount) {
    test::Press(*console, QStringLiteral("Get_Question"));
    test::Press(*console, QStringLiteral("Show_Question"));
    test::Type(*console, QStringLiteral("cdown"), QStringLiteral("5"));
    const qint64 start = rig.waiter.now;
    rig.waiter.At(start + 1500, [this] {
        rig.world->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("4"));
        test::Press(*console, QStringLiteral("Get_Answers"));
        test::Press(*console, QStringLiteral("macro(1)"));
        test::Press(*console, QStringLiteral("TScore"));
    });
    test::Press(*console, QStringLiteral("Countdown"));
    const QStringList said = SaidAt(start);
    // Lines said during that gap are stamped at second 2, the moment the macro's lines come out.
    const qsizetype macro = said.indexOf(QStringLiteral("2 This is macro 1"));
    ASSERT_GE(macro, 0);
    EXPECT_EQ(said[macro - 1], QStringLiteral("1 4"));
    EXPECT_EQ(said[macro + 1], QStringLiteral("2 Scores after Round 1"));
    // The row in between is the totals' content; the count resumes right after it with "3".
    EXPECT_EQ(said[macro + 3], QStringLiteral("2 3"));
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Round_Score(0)")).items,
              QStringList{QStringLiteral("Blue Fox 1")});
}

// With nothing scored yet, both score buttons say their headings for round 0 and a "nobody" line.
TEST_F(PlayTest, RoundScoresAreSaidAfterEveryRoundAndOnDemand) {
    const qsizetype before = rig.HostLines().size();
    test::Press(*console, QStringLiteral("RScore"));
    test::Press(*console, QStringLiteral("TScore"));
    EXPECT_EQ(LinesSince(rig, before),
              (QStringList{"Scores for Round 0", "No player got the correct answer",
                           "Scores after Round 0", "No player has scored"}));
    // Board entries are a five-digit zero-padded score, a space, then the name; a double-click on
    // one says the name alone.
    console->boards().SetTotals({QStringLiteral("00003 Blue Fox")});
    test::Ctl(*console, QStringLiteral("Total_Score")).selected = 0;
    test::DoubleClick(*console, QStringLiteral("Total_Score"));
    EXPECT_EQ(rig.HostLines().last(), QStringLiteral("Blue Fox"));
}

// Ann starts on 5 and her right answer makes 6. Newcomer's wrong answer still puts him on the
// board at zero. Ignoring the round brings Ann back to 5 and empties the round list, but Newcomer
// stays. A second ignore changes nothing, because only the last round can be taken back.
TEST_F(PlayTest, IgnoreRoundTakesTheLastRoundBackOnce) {
    console->boards().SetTotals({QStringLiteral("00005 Ann")});
    test::Press(*console, QStringLiteral("Get_Question"));
    test::Press(*console, QStringLiteral("Show_Question"));
    rig.world->PostEsp(QStringLiteral("Ann"), QStringLiteral("4"));
    rig.world->PostEsp(QStringLiteral("Newcomer"), QStringLiteral("1"));
    test::Type(*console, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(*console, QStringLiteral("Countdown"));
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Total_Score")).items,
              (QStringList{"00000 Newcomer", "00006 Ann"}));
    test::Press(*console, QStringLiteral("Delete_Round_Score"));
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Total_Score")).items,
              (QStringList{"00000 Newcomer", "00005 Ann"}));
    EXPECT_TRUE(test::Ctl(*console, QStringLiteral("Round_Score(0)")).items.isEmpty());
    test::Press(*console, QStringLiteral("Delete_Round_Score"));
    EXPECT_EQ(test::Ctl(*console, QStringLiteral("Total_Score")).items,
              (QStringList{"00000 Newcomer", "00005 Ann"}));
}

}  // namespace
}  // namespace kq
