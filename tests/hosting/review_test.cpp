// The host's review of a "Direct Answer" round played through the console's door: the marks the
// program gives (equal, close by each rule, wrong), the count of each mark, the one press that
// accepts every close answer, the scores, and the host's decisions remembered for the next game.
#include <gtest/gtest.h>

#include "hosting/answer_rules.h"
#include "quizdata/remembered_answers.h"
#include "support/console_rig.h"

namespace kq {
namespace {

// Each review row joins the player's name and the answer with a no-break space. The answer is
// trimmed, put in capitals and loses its leading "$", but keeps its inner spaces. An empty answer
// leaves the row ending at that space, as Gus's row shows.
const QString nbsp(kNoBreakSpace);

class ReviewTest : public ::testing::Test {
protected:
    // Writes a two-question Direct Answer quiz with CRLF line ends into the rig's work folder
    // before each test. Question 1's solution is "Seven Sisters" and question 2's is "Pollux"; the
    // tests' marks depend on both.
    ReviewTest() {
        QStringList lines =
            QuizHeaderLines(QStringLiteral("14 Dec 2026"), QStringLiteral("Stars"), kDirectAnswer,
                            QStringLiteral("2"), QStringLiteral("0"), kQuiz);
        lines += DirectQuestionLines(1, QStringLiteral("Which star cluster is M45?"),
                                     QStringLiteral("Seven Sisters"), QString());
        lines += DirectQuestionLines(2, QStringLiteral("Which star is Beta Geminorum?"),
                                     QStringLiteral("Pollux"), QString());
        rig.work.Write(kQuiz, test::CrLf(lines));
    }

    // EXPECT rather than ASSERT, because the method must still return the console. A failed load
    // is reported, and the test goes on to fail later.
    HostConsole& Open() {
        HostConsole& c = rig.Open(kQuiz);
        EXPECT_TRUE(rig.opened);
        test::Press(c, QStringLiteral("Set_Scoring"));
        return c;
    }

    // Asks the next question, has each player answer in turn, and closes the round.
    void PlayRound(HostConsole& c, const QList<std::pair<QString, QString>>& answers) {
        // Answers are posted only after Show_Question. A countdown of 1 followed by the Countdown
        // press then closes the round and fills DA_Answers for review.
        test::Press(c, QStringLiteral("Get_Question"));
        test::Press(c, QStringLiteral("Show_Question"));
        for (const auto& [name, text] : answers) {
            rig.world->PostEsp(name, text);
        }
        test::Type(c, QStringLiteral("cdown"), QStringLiteral("1"));
        test::Press(c, QStringLiteral("Countdown"));
    }

    // Selects the row first, because the double click acts on the selected row. Each double click
    // turns the mark: Accept becomes Reject, Reject becomes Accept, and Close becomes Accept.
    void DoubleClick(HostConsole& c, int row) {
        test::Select(c, QStringLiteral("DA_Answers"), row);
        test::DoubleClick(c, QStringLiteral("DA_Answers"));
    }

    QStringList Items(HostConsole& c) { return test::Ctl(c, QStringLiteral("DA_Answers")).items; }
    QString Counts(HostConsole& c) { return test::Ctl(c, QStringLiteral("Review_Count")).caption; }

    static inline const QString kQuiz = QStringLiteral("stars.KTZ");
    // The quiz file's name plus ".answers.txt"; the host's decisions are written here when
    // Done_Checking is pressed.
    static inline const QString kDecisions = QStringLiteral("stars.KTZ.answers.txt");
    test::ConsoleRig rig;
};

TEST_F(ReviewTest, MarksCountsAcceptsTheCloseOnesAndRemembersTheHostsDecisions) {
    HostConsole& c = Open();
    PlayRound(c, {{"Lady Jade", "$ SEVEN SISTERS "},
                  {"Sam", "$Sev\u00E9n Sisters"},
                  {"Old Tom", "$Seven Sisters!"},
                  {"Ann", "$seven   sisters"},
                  {"Bob", "$The Seven Sisters"},
                  {"Cy", "$7 sisters"},
                  {"Dee", "$seven sistrs"},
                  {"Eve", "$Pleiades"},
                  {"Finn", "$6 sisters"},
                  {"Gus", "$"},
                  {"Hal", "$Orion"}});
    // Rows keep the order the answers were posted in. Only an answer equal to the solution after
    // trimming and case is accepted. An accented letter, trailing punctuation, extra inner spaces,
    // a leading "The", a digit for the word, or a dropped letter makes it close. Another name,
    // another number, an empty answer or an unrelated word is rejected.
    EXPECT_EQ(Items(c),
              (QStringList{"Accept: Lady Jade" + nbsp + "SEVEN SISTERS",
                           "Close:  Sam" + nbsp + "SEV\u00C9N SISTERS",
                           "Close:  Old Tom" + nbsp + "SEVEN SISTERS!",
                           "Close:  Ann" + nbsp + "SEVEN   SISTERS",
                           "Close:  Bob" + nbsp + "THE SEVEN SISTERS",
                           "Close:  Cy" + nbsp + "7 SISTERS", "Close:  Dee" + nbsp + "SEVEN SISTRS",
                           "Reject: Eve" + nbsp + "PLEIADES", "Reject: Finn" + nbsp + "6 SISTERS",
                           "Reject: Gus" + nbsp, "Reject: Hal" + nbsp + "ORION"}));
    // The three counts add up to the eleven answers posted.
    EXPECT_EQ(Counts(c), QStringLiteral("1 accepted, 6 close, 4 rejected"));
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Review_Count")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Accept_Close")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Accept_Close")).enabled);

    // The host rejects the plain answer, accepts another name for the cluster, and one close
    // answer by hand; a close one turned twice is rejected, not close again.
    DoubleClick(c, 0);
    // Row 7 (Eve) goes from Reject to Accept and row 5 (Cy) from Close to Accept. That leaves Cy
    // and Eve accepted, five close, and Lady Jade, Finn, Gus and Hal rejected.
    DoubleClick(c, 7);
    DoubleClick(c, 5);
    EXPECT_EQ(Items(c)[0], "Reject: Lady Jade" + nbsp + "SEVEN SISTERS");
    EXPECT_EQ(Items(c)[5], "Accept: Cy" + nbsp + "7 SISTERS");
    EXPECT_EQ(Items(c)[7], "Accept: Eve" + nbsp + "PLEIADES");
    EXPECT_EQ(Counts(c), QStringLiteral("2 accepted, 5 close, 4 rejected"));

    // Every remaining close answer becomes accepted: 2 + 5 = 7. With no close answer left, the
    // button is disabled.
    test::Press(c, QStringLiteral("Accept_Close"));
    EXPECT_EQ(Counts(c), QStringLiteral("7 accepted, 0 close, 4 rejected"));
    EXPECT_EQ(Items(c)[1], "Accept: Sam" + nbsp + "SEV\u00C9N SISTERS");
    EXPECT_EQ(Items(c)[6], "Accept: Dee" + nbsp + "SEVEN SISTRS");
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Accept_Close")).enabled);

    // The host's line count is taken before the press, so only the lines Done_Checking announces
    // are compared.
    const qsizetype mark = rig.HostLines().size();
    test::Press(c, QStringLiteral("Done_Checking"));
    // Only players who scored are named, in review order. Lady Jade, rejected by the host, and the
    // three rejected by the program are left out.
    EXPECT_EQ(rig.HostLines().mid(mark),
              (QStringList{"The question was ... Which star cluster is M45?",
                           "The correct answer is Seven Sisters", "Scores for Round 1",
                           "Sam scored 1", "Old Tom scored 1", "Ann scored 1", "Bob scored 1",
                           "Cy scored 1", "Dee scored 1", "Eve scored 1"}));
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Review_Count")).visible);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Accept_Close")).visible);
    // Every answer whose final mark came from the host is kept, including those accepted by
    // Accept_Close and the host's Reject of the exact answer. The three the program rejected and
    // nobody touched are not kept.
    EXPECT_EQ(rig.work.Read(kDecisions), QByteArray("Answers decided by the host for stars.KTZ\r\n"
                                                    "Question 1: Which star cluster is M45?\r\n"
                                                    "Solution: Seven Sisters\r\n"
                                                    "Reject: SEVEN SISTERS\r\n"
                                                    "Accept: SEV\xC9N SISTERS\r\n"
                                                    "Accept: SEVEN SISTERS!\r\n"
                                                    "Accept: SEVEN   SISTERS\r\n"
                                                    "Accept: THE SEVEN SISTERS\r\n"
                                                    "Accept: 7 SISTERS\r\n"
                                                    "Accept: SEVEN SISTRS\r\n"
                                                    "Accept: PLEIADES\r\n"));

    // A close answer left alone counts as rejected; nothing the program marked is remembered.
    PlayRound(c, {{"Blue Fox", "$Pollux"}, {"Lady Jade", "$Polux"}, {"Sam", "$Castor"}});
    EXPECT_EQ(Items(c),
              (QStringList{"Accept: Blue Fox" + nbsp + "POLLUX",
                           "Close:  Lady Jade" + nbsp + "POLUX", "Reject: Sam" + nbsp + "CASTOR"}));
    // Lady Jade's answer is still close when Done_Checking is pressed, so it scores nothing and
    // only Blue Fox appears in the round's scores.
    EXPECT_EQ(Counts(c), QStringLiteral("1 accepted, 1 close, 1 rejected"));
    test::Press(c, QStringLiteral("Done_Checking"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Round_Score(0)")).items, QStringList{"Blue Fox 1"});
    // Entries sort as strings, so equal five-digit totals fall in name order. Players still on
    // zero, such as Lady Jade, are not listed.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Total_Score")).items,
              (QStringList{"00001 Ann", "00001 Blue Fox", "00001 Bob", "00001 Cy", "00001 Dee",
                           "00001 Eve", "00001 Old Tom", "00001 Sam"}));
    // No answer in round 2 was decided by the host, so only question 1 is remembered.
    EXPECT_EQ(ReadRememberedAnswers(rig.folders(), kQuiz).questions.size(), 1);

    // The next game of the quiz: the host's decisions stand "as before"; another spelling of an
    // accepted answer is only close.
    rig.Press(QStringLiteral("Byeee"));
    HostConsole& again = Open();
    PlayRound(again, {{"Blue Fox", "$seven sisters"},
                      {"Cy", "$7 Sisters"},
                      {"Eve", "$pleiades"},
                      {"Sam", "$ Sev\u00E9n Sisters"},
                      {"Zed", "$Seven Sisters."},
                      {"Hal", "$Orion"}});
    // Remembered decisions match after trimming and case and are tagged with two spaces and "(as
    // before)". "SEVEN SISTERS." was never decided, so it is only close.
    EXPECT_EQ(Items(again), (QStringList{"Reject: Blue Fox" + nbsp + "SEVEN SISTERS  (as before)",
                                         "Accept: Cy" + nbsp + "7 SISTERS  (as before)",
                                         "Accept: Eve" + nbsp + "PLEIADES  (as before)",
                                         "Accept: Sam" + nbsp + "SEV\u00C9N SISTERS  (as before)",
                                         "Close:  Zed" + nbsp + "SEVEN SISTERS.",
                                         "Reject: Hal" + nbsp + "ORION"}));
    // Cy, Eve and Sam are accepted as before; Blue Fox and Hal are rejected.
    EXPECT_EQ(Counts(again), QStringLiteral("3 accepted, 1 close, 2 rejected"));

    // The host changes its mind on the plain answer and on the other name.
    DoubleClick(again, 0);
    DoubleClick(again, 2);
    EXPECT_EQ(Items(again)[0], "Accept: Blue Fox" + nbsp + "SEVEN SISTERS");
    EXPECT_EQ(Items(again)[2], "Reject: Eve" + nbsp + "PLEIADES");
    test::Press(again, QStringLiteral("Done_Checking"));
    // Eve is now rejected, and Zed's close answer counts as rejected.
    EXPECT_EQ(test::Ctl(again, QStringLiteral("Round_Score(0)")).items,
              (QStringList{"Blue Fox 1", "Cy 1", "Sam 1"}));
    const RememberedAnswers remembered = ReadRememberedAnswers(rig.folders(), kQuiz);
    const RememberedQuestion* kept = remembered.For(1, QStringLiteral("Which star cluster is M45?"),
                                                    QStringLiteral("Seven Sisters"));
    ASSERT_NE(kept, nullptr);
    // The file keeps the first game's order. Both changed decisions are now the marks the program
    // would give on its own, so they are no longer stored.
    EXPECT_EQ(kept->Accepted(),
              (QStringList{"SEV\u00C9N SISTERS", "SEVEN SISTERS!", "SEVEN   SISTERS",
                           "THE SEVEN SISTERS", "7 SISTERS", "SEVEN SISTRS"}));
    EXPECT_EQ(kept->decisions.size(), 6);  // neither the plain answer nor the other name
}

// SetTotals puts Bob at row 0 of the leader board so he can be selected. The queued true answers
// the confirmation box for the right-click delete.
TEST_F(ReviewTest, ADeletedPlayerLeavesTheReviewAndTheCount) {
    HostConsole& c = Open();
    PlayRound(c, {{"Ann", "$Seven Sisters"}, {"Bob", "$7 Sisters"}, {"Cy", "$Orion"}});
    EXPECT_EQ(Counts(c), QStringLiteral("1 accepted, 1 close, 1 rejected"));
    rig.boxes.answers = {true};
    c.boards().SetTotals({QStringLiteral("00003 Bob")});
    test::Select(c, QStringLiteral("Total_Score"), 0);
    test::Send(c, QStringLiteral("Total_Score"),
               {EventKind::MouseDown, MouseButton::Right, kNoModifier});
    EXPECT_EQ(Items(c),
              (QStringList{"Accept: Ann" + nbsp + "SEVEN SISTERS", "Reject: Cy" + nbsp + "ORION"}));
    // Bob's close row goes with him. No close answer remains, so Accept_Close is disabled.
    EXPECT_EQ(Counts(c), QStringLiteral("1 accepted, 0 close, 1 rejected"));
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Accept_Close")).enabled);
}

// A decision applies only when the question number, the question text and the solution all match.
// Question 1's stored solution differs, so ORION is ignored. Question 2 matches on all three, so
// CASTOR is accepted as before.
TEST_F(ReviewTest, ADecisionMadeForAnotherQuestionOrSolutionIsNotApplied) {
    RememberedAnswers old;
    old.Put({1,
             QStringLiteral("Which star cluster is M45?"),
             QStringLiteral("Pleiades"),
             {{QStringLiteral("ORION"), true}}});
    old.Put({2,
             QStringLiteral("Which star is Beta Geminorum?"),
             QStringLiteral("Pollux"),
             {{QStringLiteral("CASTOR"), true}}});
    // The file must exist before Open, because the console reads it when the quiz is loaded.
    ASSERT_TRUE(WriteRememberedAnswers(rig.folders(), kQuiz, old).ok);
    HostConsole& c = Open();
    PlayRound(c, {{"Hal", "$Orion"}});
    EXPECT_EQ(Items(c), QStringList{"Reject: Hal" + nbsp + "ORION"});
    // Closes the first review before the next question is asked.
    test::Press(c, QStringLiteral("Done_Checking"));
    PlayRound(c, {{"Sam", "$Castor"}});
    EXPECT_EQ(Items(c), QStringList{"Accept: Sam" + nbsp + "CASTOR  (as before)"});
}

}  // namespace
}  // namespace kq
