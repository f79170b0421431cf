// Whole games over the practice world with scripted players, compared line by line with what
// the host should have said, and the final leader board entry by entry.
#include <gtest/gtest.h>

#include "hosting/answer_rules.h"
#include "support/choice_game.h"
#include "support/console_rig.h"
#include "support/practice_table.h"

namespace kq {
namespace {

// Each test gets a fresh ConsoleRig as the member below, and the helpers act through its world and
// waiter.
class GameTest : public ::testing::Test {
protected:
    // Sends the text as an ESP from the named player through the rig's world, the way players'
    // answers reach the host.
    void Esp(const QString& name, const QString& text) { rig.world->PostEsp(name, text); }
    // Posts the text publicly rather than as an ESP, so in these games it is never collected as an
    // answer.
    void Chat(const QString& name, const QString& text) { rig.world->PostPublic(name, text); }
    // Schedules the ESP on the rig's waiter at now plus afterMs, so it arrives while a countdown
    // is running rather than before it. Name and text are captured by value because this call
    // returns long before the lambda fires.
    void EspDuringCount(qint64 afterMs, const QString& name, const QString& text) {
        rig.waiter.At(rig.waiter.now + afterMs, [this, name, text] { Esp(name, text); });
    }
    QStringList SaidSince(qsizetype& mark) {
        const QStringList lines = rig.HostLines();
        const QStringList said = lines.mid(mark);
        mark = lines.size();
        return said;
    }

    test::ConsoleRig rig;
};

// One multiple choice game with a speed bonus, two scored rounds, then played until the questions
// run out.
TEST_F(GameTest, MultipleChoiceGame) {
    HostConsole& c = rig.Open();
    ASSERT_TRUE(rig.opened);
    // The mark starts after whatever the host said when the console opened, so the first
    // comparison sees only the scoring announcement.
    qsizetype mark = rig.HostLines().size();
    // With first set to 2 and speed_bonus to 3, the first two correct answers score 3 and later
    // correct ones 1, as the announcement below confirms.
    test::Type(c, QStringLiteral("first"), QStringLiteral("2"));
    test::Type(c, QStringLiteral("speed_bonus"), QStringLiteral("3"));
    test::Press(c, QStringLiteral("Set_Scoring"));
    EXPECT_EQ(SaidSince(mark),
              (QStringList{"This quiz is 'Sample Questions for testing quiz program' ",
                           "There are 5 rounds.", "Each correct answer scores 1 point",
                           "The first 2 correct answers will score 3 points",
                           "Only your last answer will be accepted"}));

    // Round 1: the answer is 4.
    Esp(QStringLiteral("Sam"), QStringLiteral("4"));  // before the prompt: not counted
    // Answers count only after Show_Question has prompted.
    test::Press(c, QStringLiteral("Get_Question"));
    test::Press(c, QStringLiteral("Show_Question"));
    // Blue Fox is first right (3 points). Samwise's wrong 2 scores 0. Old Tom's 1 is replaced by
    // his later 4, the third right answer (1 point). "blue fox" is a separate player from "Blue
    // Fox" and is second right (3 points).
    Esp(QStringLiteral("Blue Fox"), QStringLiteral("4"));
    Esp(QStringLiteral("Samwise"), QStringLiteral("2"));
    Esp(QStringLiteral("Old Tom"), QStringLiteral("1"));
    Esp(QStringLiteral("blue fox"), QStringLiteral("4"));
    Chat(QStringLiteral("Sam"), QStringLiteral("is it 4?"));
    // An ESP that is not a choice is not counted, and Sam still has no answer until the countdown.
    Esp(QStringLiteral("Sam"), QStringLiteral("hello host"));
    Esp(QStringLiteral("Old Tom"), QStringLiteral("4"));
    test::Press(c, QStringLiteral("Get_Answers"));
    // A cdown of 5 gives "Closing in five seconds", then 4, 3, 2, 1 and "Closed!!!".
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("5"));
    // 2.5 seconds into the five-second count the window is still open, so Sam's 4 counts as the
    // fourth right answer and scores 1.
    EspDuringCount(2500, QStringLiteral("Sam"), QStringLiteral("4"));
    test::Press(c, QStringLiteral("Countdown"));
    EXPECT_EQ(SaidSince(mark),
              (QStringList{"Sample Questions for testing quiz program Question Number 1 of 5",
                           "This quiz is multiple choice, so answers must be in the form of a "
                           "single character (1, 2, 3, etc.). Only your last answer will be "
                           "recorded.",
                           "ESP your answer to Quiz Master only after the prompt.",
                           "How many millimeters in three feet three inches?",
                           "1 -  33",
                           "2 -  100",
                           "3 -  666",
                           "4 -  1000",
                           "ESP your answer to Quiz Master NOW!",
                           "Closing in five seconds",
                           "4",
                           "3",
                           "2",
                           "1",
                           "Closed!!!",
                           "The question was ... How many millimeters in three feet three inches?",
                           "The correct answer is 4 -  1000",
                           "Three feet three inches is a meter (approximately)",
                           "Scores for Round 1",
                           "Blue Fox scored 3",
                           "blue fox scored 3",
                           "Old Tom scored 1",
                           "Sam scored 1"}));
    // Every player with an answer is listed, including Samwise on 0. The order follows each
    // player's last answer, so Old Tom, whose 4 came after blue fox's, comes after blue fox.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(0)")).items,
              (QStringList{"Blue Fox 3", "Samwise 0", "blue fox 3", "Old Tom 1", "Sam 1"}));
    // Entries are five-digit zero-padded totals then the name, in ascending order. Ties are
    // ordered by name, ignoring case first, so Blue Fox precedes blue fox.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
              (QStringList{"00000 Samwise", "00001 Old Tom", "00001 Sam", "00003 Blue Fox",
                           "00003 blue fox"}));
    // Once a round is scored, the next question and a spot prize can be taken.
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Get_Question")).enabled);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Spot_Prize")).enabled);

    // TScore groups players by total in ascending order. It uses "point" for 1 and announces the
    // top group as the lead.
    test::Press(c, QStringLiteral("TScore"));
    EXPECT_EQ(SaidSince(mark),
              (QStringList{"Scores after Round 1", "0 points Samwise", "1 point Old Tom, Sam",
                           "In the lead ... on 3 points Blue Fox, blue fox"}));

    // Round 2: the answer is 2; the question is asked twice, answers count from the first prompt.
    test::Press(c, QStringLiteral("Get_Question"));
    // The question is shown twice. The repeat ends with the prompt without "NOW!", and Sam's
    // answer given between the two showings still counts.
    test::Press(c, QStringLiteral("Show_Question"));
    Esp(QStringLiteral("Sam"), QStringLiteral("2"));
    test::Press(c, QStringLiteral("Show_Question"));
    // Sam is first right (3 points) and Samwise second (3 points). Blue Fox's 3 is wrong and adds
    // nothing, so Sam's total is 1 + 3 = 4 and Samwise's is 0 + 3 = 3.
    Esp(QStringLiteral("Samwise"), QStringLiteral("2"));
    Esp(QStringLiteral("Blue Fox"), QStringLiteral("3"));
    // A cdown of 1 announces one second and counts no numbers before "Closed!!!".
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(c, QStringLiteral("Countdown"));
    EXPECT_EQ(SaidSince(mark),
              (QStringList{"Sample Questions for testing quiz program Question Number 2 of 5",
                           "This quiz is multiple choice, so answers must be in the form of a "
                           "single character (1, 2, 3, etc.). Only your last answer will be "
                           "recorded.",
                           "ESP your answer to Quiz Master only after the prompt.",
                           "Which planet is known as the Red Planet?",
                           "1 -  Venus",
                           "2 -  Mars",
                           "3 -  Jupiter",
                           "ESP your answer to Quiz Master NOW!",
                           "Which planet is known as the Red Planet?",
                           "1 -  Venus",
                           "2 -  Mars",
                           "3 -  Jupiter",
                           "ESP your answer to Quiz Master",
                           "Closing in one second",
                           "Closed!!!",
                           "The question was ... Which planet is known as the Red Planet?",
                           "The correct answer is 2 -  Mars",
                           "The iron oxide dust on its surface gives Mars its colour.",
                           "Scores for Round 2",
                           "Sam scored 3",
                           "Samwise scored 3"}));
    // Three players tie on 3, in the same name order as before.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
              (QStringList{"00001 Old Tom", "00003 Blue Fox", "00003 blue fox", "00003 Samwise",
                           "00004 Sam"}));

    // Play out the quiz: nobody answers any more.
    for (int k = 3; k <= 10; ++k) {
        // No ESPs are sent in these rounds, so each one closes with the no-winner line and totals
        // do not change.
        test::Press(c, QStringLiteral("Get_Question"));
        test::Press(c, QStringLiteral("Show_Question"));
        test::Press(c, QStringLiteral("Countdown"));
    }
    EXPECT_EQ(rig.HostLines().last(), QStringLiteral("No player got the correct answer"));
    // Asking for a question past the last one sets this status and leaves Show_Question disabled.
    test::Press(c, QStringLiteral("Get_Question"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Status")).caption,
              QStringLiteral("Sorry, but you have run out of questions."));
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Show_Question")).enabled);
    // The board is exactly as it stood after round 2, since empty rounds add nothing.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
              (QStringList{"00001 Old Tom", "00003 Blue Fox", "00003 blue fox", "00003 Samwise",
                           "00004 Sam"}));
}

// The rounds and their checks are driven by ChoiceGame over a PracticeTable bound to this rig.
TEST_F(GameTest, TwoChoiceRoundsOverThePracticeWorld) {
    rig.Open();
    ASSERT_TRUE(rig.opened);
    test::PracticeTable table(rig);
    test::ChoiceGame(table).Play();
}

TEST_F(GameTest, DirectAnswerGameWithReview) {
    // Builds a direct answer quiz file named caps.KTZ with two questions, the second with no
    // explanation. It is written with CRLF line ends into the work folder and then opened by that
    // name.
    QStringList lines =
        QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("Capitals"), kDirectAnswer,
                        QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("caps.KTZ"));
    lines += DirectQuestionLines(1, QStringLiteral("What is the capital of France?"),
                                 QStringLiteral("Paris"), QStringLiteral("City of light."));
    lines += DirectQuestionLines(2, QStringLiteral("What is the largest city of the USA?"),
                                 QStringLiteral("New York"), QString());
    rig.work.Write(QStringLiteral("caps.KTZ"), test::CrLf(lines));
    HostConsole& c = rig.Open(QStringLiteral("caps.KTZ"));
    ASSERT_TRUE(rig.opened);
    qsizetype mark = rig.HostLines().size();
    // With ppq at 2, each accepted answer scores 2, as the round results show.
    test::Type(c, QStringLiteral("ppq"), QStringLiteral("2"));
    test::Press(c, QStringLiteral("Set_Scoring"));
    // Called only to move the mark past the scoring announcement.
    SaidSince(mark);

    test::Press(c, QStringLiteral("Get_Question"));
    // The answer caption carries a leading space.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("A_Text(1)")).caption, QStringLiteral(" Paris"));
    test::Press(c, QStringLiteral("Show_Question"));
    // "$ paris " is trimmed and upper-cased to PARIS and accepted. Lady Jade's later "$Paris"
    // replaces her "$Lyon".
    Esp(QStringLiteral("Blue Fox"), QStringLiteral("$ paris "));
    Esp(QStringLiteral("Lady Jade"), QStringLiteral("$Lyon"));
    Esp(QStringLiteral("Lady Jade"), QStringLiteral("$Paris"));
    Esp(QStringLiteral("Sam"), QStringLiteral("paris"));      // no "$": chat
    Esp(QStringLiteral("Bob"), QStringLiteral("x: $Paris"));  // cannot pose as "Bob: x"
    // A misspelling is listed as Reject, not left out.
    Esp(QStringLiteral("Merry Wanderer"), QStringLiteral("$Parree"));
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(c, QStringLiteral("Countdown"));
    const QString nbsp(kNoBreakSpace);
    // Each entry is a verdict ("Accept:", "Reject:" or "Close:" padded to the same width), the
    // name, a no-break space, and the upper-cased answer.
    EXPECT_EQ(
        test::Ctl(c, QStringLiteral("DA_Answers")).items,
        (QStringList{"Accept: Blue Fox" + nbsp + "PARIS", "Accept: Lady Jade" + nbsp + "PARIS",
                     "Reject: Merry Wanderer" + nbsp + "PARREE"}));
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("DA_Answers")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Done_Checking")).visible);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("DA_Answers")).place.left, 0);
    // The next question stays unavailable until the review is done.
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Get_Question")).enabled);

    // The host accepts the misspelling, and holds the mouse on it to read it whole.
    test::Ctl(c, QStringLiteral("DA_Answers")).selected = 2;
    // Pressing the left button on the list shows the selected entry whole in Show_Ans, and
    // releasing it hides it again.
    test::Send(c, QStringLiteral("DA_Answers"),
               {EventKind::MouseDown, MouseButton::Left, kNoModifier});
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Show_Ans")).visible);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Show_Ans")).caption,
              "Reject: Merry Wanderer" + nbsp + "PARREE");
    test::Send(c, QStringLiteral("DA_Answers"),
               {EventKind::MouseUp, MouseButton::Left, kNoModifier});
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Show_Ans")).visible);
    // After three double-clicks the selected entry reads Accept instead of Reject.
    test::DoubleClick(c, QStringLiteral("DA_Answers"));
    test::DoubleClick(c, QStringLiteral("DA_Answers"));
    test::DoubleClick(c, QStringLiteral("DA_Answers"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("DA_Answers")).items[2],
              "Accept: Merry Wanderer" + nbsp + "PARREE");
    // Done_Checking scores every entry now marked Accept, so Merry Wanderer scores 2 along with
    // the others, in list order.
    test::Press(c, QStringLiteral("Done_Checking"));
    // In a direct answer quiz the "only after the prompt" line comes before the format line, the
    // reverse of the multiple choice order.
    EXPECT_EQ(SaidSince(mark),
              (QStringList{"Capitals Question Number 1 of 2",
                           "ESP your answer to Quiz Master only after the prompt.",
                           "This quiz is direct answer. You must prefix your answer with a dollar "
                           "sign '$' otherwise it will not be collected.",
                           "What is the capital of France?", "ESP your answer to Quiz Master NOW!",
                           "Closing in one second", "Closed!!!",
                           "The question was ... What is the capital of France?",
                           "The correct answer is Paris", "City of light.", "Scores for Round 1",
                           "Blue Fox scored 2", "Lady Jade scored 2", "Merry Wanderer scored 2"}));
    // Finishing the review empties and hides the list and frees Get_Question.
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("DA_Answers")).items.isEmpty());
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("DA_Answers")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Get_Question")).enabled);

    // Round 2: "NEW  YORK" is only close until the host turns it over; first answers count now.
    test::Type(c, QStringLiteral("first_last"), QStringLiteral("first"));
    test::Press(c, QStringLiteral("Get_Question"));
    test::Press(c, QStringLiteral("Show_Question"));
    Esp(QStringLiteral("Blue Fox"), QStringLiteral("$NEW  YORK"));
    Esp(QStringLiteral("Lady Jade"), QStringLiteral("$new york"));
    Esp(QStringLiteral("Blue Fox"), QStringLiteral("$New York"));
    test::Press(c, QStringLiteral("Countdown"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("DA_Answers")).items,
              (QStringList{"Close:  Blue Fox" + nbsp + "NEW  YORK",
                           "Accept: Lady Jade" + nbsp + "NEW YORK"}));
    // One double-click on the Close entry makes it count, so Blue Fox scores 2.
    test::Ctl(c, QStringLiteral("DA_Answers")).selected = 0;
    test::DoubleClick(c, QStringLiteral("DA_Answers"));
    test::Press(c, QStringLiteral("Done_Checking"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(0)")).items,
              (QStringList{"Blue Fox 2", "Lady Jade 2"}));
    // Merry Wanderer stays on 2, while Blue Fox and Lady Jade each reach 2 + 2 = 4.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
              (QStringList{"00002 Merry Wanderer", "00004 Blue Fox", "00004 Lady Jade"}));
}

// An answer counts as Accept when, trimmed and upper-cased, it equals the upper-cased solution.
// Accents are kept by upper-casing, so the unaccented spelling and the one with a doubled space
// are only Close.
TEST_F(GameTest, TheReviewAcceptsAnswersThatUpperCaseToTheSolution) {
    rig.WriteDirectQuiz(QStringLiteral("sweet.KTZ"), QStringLiteral("Burnt cream in French?"),
                        QStringLiteral("Cr\u00E8me Br\u00FBl\u00E9e"));
    HostConsole& c = rig.Open(QStringLiteral("sweet.KTZ"));
    ASSERT_TRUE(rig.opened);
    // Scoring is set with the console's untouched settings.
    test::Press(c, QStringLiteral("Set_Scoring"));
    test::Press(c, QStringLiteral("Get_Question"));
    test::Press(c, QStringLiteral("Show_Question"));
    Esp(QStringLiteral("Blue Fox"), QStringLiteral("$ cr\u00E8me BR\u00DBL\u00C9E  "));
    Esp(QStringLiteral("Lady Jade"), QStringLiteral("$creme brulee"));
    Esp(QStringLiteral("Sam"), QStringLiteral("$Cr\u00E8me  Br\u00FBl\u00E9e"));
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
    test::Press(c, QStringLiteral("Countdown"));
    const QString nbsp(kNoBreakSpace);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("DA_Answers")).items,
              (QStringList{"Accept: Blue Fox" + nbsp + "CR\u00C8ME BR\u00DBL\u00C9E",
                           "Close:  Lady Jade" + nbsp + "CREME BRULEE",
                           "Close:  Sam" + nbsp + "CR\u00C8ME  BR\u00DBL\u00C9E"}));
}

// A direct answer round in which nobody answers.
TEST_F(GameTest, AnEmptyReviewScoresAnEmptyRound) {
    QStringList lines =
        QuizHeaderLines(QStringLiteral("x"), QStringLiteral("T"), kDirectAnswer,
                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("t.KTZ"));
    lines += DirectQuestionLines(1, QStringLiteral("Q"), QStringLiteral("A"), QString());
    rig.work.Write(QStringLiteral("t.KTZ"), test::CrLf(lines));
    HostConsole& c = rig.Open(QStringLiteral("t.KTZ"));
    test::Press(c, QStringLiteral("Set_Scoring"));
    test::Press(c, QStringLiteral("Get_Question"));
    test::Press(c, QStringLiteral("Show_Question"));
    // With no ESPs the review still opens, empty, so the host can close the round with
    // Done_Checking.
    test::Press(c, QStringLiteral("Countdown"));
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("DA_Answers")).items.isEmpty());
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Done_Checking")).visible);
    test::Press(c, QStringLiteral("Done_Checking"));
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Round_Score(0)")).items.isEmpty());
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Total_Score")).items.isEmpty());
    EXPECT_EQ(rig.HostLines().last(), QStringLiteral("No player got the correct answer"));
}

// A rig with simulated players instead of scripted ESPs; the upper bound below is its first
// argument times the ten rounds.
TEST_F(GameTest, SimulatedPlayersProduceRealScores) {
    test::ConsoleRig crowd(8, 0.7);
    HostConsole& c = crowd.Open();
    ASSERT_TRUE(crowd.opened);
    test::Press(c, QStringLiteral("Set_Scoring"));
    for (int k = 1; k <= 10; ++k) {
        test::Press(c, QStringLiteral("Get_Question"));
        test::Press(c, QStringLiteral("Show_Question"));
        // 20 seconds: every simulated player has had time to answer.
        test::Press(c, QStringLiteral("Countdown"));
    }
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Total_Score")).items.isEmpty());
    int points = 0;
    for (const QString& entry : test::Ctl(c, QStringLiteral("Total_Score")).items) {
        // The first five characters are the zero-padded total: "00003 Blue Fox" gives 3.
        points += entry.left(5).toInt();
    }
    EXPECT_GT(points, 10);
    EXPECT_LE(points, 8 * 10);
}

}  // namespace
}  // namespace kq
