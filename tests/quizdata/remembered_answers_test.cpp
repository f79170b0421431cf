/*
 * Tests the host's remembered decisions on answers: the per-quiz file named after the quiz with
 * ".answers.txt" added, ParseRememberedAnswers reading such lines, and RememberedAlternatives
 * matching the file against a loaded quiz. Writing, reading and matching all go through the same
 * Folders, so each test finds the file in its scratch folder.
 */
#include "quizdata/remembered_answers.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kq {
namespace {

class RememberedAnswersTest : public ::testing::Test {
protected:
    // Both Folders members point at the scratch folder, so the file is found there whichever
    // member the code uses.
    Folders folders() const { return Folders{work.path(), work.path()}; }
    test::ScratchFolder work;
};

TEST_F(RememberedAnswersTest, WrittenAsEveryFileIsAndReadBack) {
    RememberedAnswers answers;
    // The questions are put out of order yet written by number, 1 before 2; question 3 has no
    // decisions and is left out, and each decision becomes an Accept line when true or a Reject
    // line when false, in the order given.
    answers.Put({2,
                 QStringLiteral("Capital of Poland?"),
                 QStringLiteral("Warszawa"),
                 {{QStringLiteral("WARSAW"), true}, {QStringLiteral("WARSZAWA"), false}}});
    answers.Put({1,
                 QStringLiteral("Capital of France?"),
                 QStringLiteral("Paris"),
                 {{QStringLiteral("PAREE"), true}}});
    answers.Put({3, QStringLiteral("Nothing decided"), QStringLiteral("x"), {}});
    ASSERT_TRUE(WriteRememberedAnswers(folders(), QStringLiteral("q.KTZ"), answers).ok);
    EXPECT_EQ(work.Read(QStringLiteral("q.KTZ.answers.txt")),
              QByteArray("Answers decided by the host for q.KTZ\r\n"
                         "Question 1: Capital of France?\r\n"
                         "Solution: Paris\r\n"
                         "Accept: PAREE\r\n"
                         "Question 2: Capital of Poland?\r\n"
                         "Solution: Warszawa\r\n"
                         "Accept: WARSAW\r\n"
                         "Reject: WARSZAWA\r\n"));
    EXPECT_EQ(ReadRememberedAnswers(folders(), QStringLiteral("q.KTZ")).questions,
              answers.questions);

    // Text Windows-1252 cannot hold goes as UTF-8 behind a mark, and reads back whole.
    answers.Put({1,
                 QStringLiteral("Capital of Japan?"),
                 QStringLiteral("\u6771\u4EAC"),
                 {{QStringLiteral("TOKIO"), true}}});
    ASSERT_TRUE(WriteRememberedAnswers(folders(), QStringLiteral("q.KTZ"), answers).ok);
    // The file then starts with the UTF-8 byte order mark, and the text reads back unchanged.
    EXPECT_TRUE(work.Read(QStringLiteral("q.KTZ.answers.txt")).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(ReadRememberedAnswers(folders(), QStringLiteral("q.KTZ")).questions,
              answers.questions);

    // No decisions left: no file.
    ASSERT_TRUE(WriteRememberedAnswers(folders(), QStringLiteral("q.KTZ"), RememberedAnswers()).ok);
    // Writing an empty set leaves no file, rather than one holding only the heading.
    EXPECT_FALSE(work.Exists(QStringLiteral("q.KTZ.answers.txt")));
}

TEST_F(RememberedAnswersTest, ReadsWhatAnEditorLeftAndSkipsWhatIsNotItsOwn) {
    // Lines before the first Question line, lines with other labels, and question lines whose
    // number isn't a number from 1 to 100 (x, 0, 101) are skipped. The text after the first colon
    // is trimmed, so "Solution:  Yes " gives "Yes". The later Reject of MAYBE overrides its
    // Accept, leaving one entry, and question 2, with a solution but no decision, is dropped.
    const RememberedAnswers answers = ParseRememberedAnswers(
        {"some heading", "Accept: BEFORE ANY QUESTION", "Question 4: What: a colon?",
         "Solution:  Yes ", "Accept:  MAYBE ", "Reject: MAYBE", "a note", "Question x: bad",
         "Question 0: out of range", "Question 101: out of range", "Question 2: empty",
         "Solution: none"});
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_EQ(answers.questions[0], (RememberedQuestion{4,
                                                        QStringLiteral("What: a colon?"),
                                                        QStringLiteral("Yes"),
                                                        {{QStringLiteral("MAYBE"), false}}}));
}

// Question 2's solution in the quiz is now Warsaw, not the remembered Warszawa, so its decisions
// no longer apply; question 1 matches despite the quiz's leading blanks, and only its accepted
// texts come back, in their order, PARIS being rejected.
TEST_F(RememberedAnswersTest, TheManagerSeesTheAlternativesOfTheQuestionsAsTheyStand) {
    QuestionTable quiz;
    quiz.QuestionText[1] = QStringLiteral(" Capital of France?");
    quiz.AnswerText[1][1] = QStringLiteral(" Paris");
    quiz.QuestionText[2] = QStringLiteral(" Capital of Poland?");
    quiz.AnswerText[2][1] = QStringLiteral(" Warsaw");  // the solution has changed since
    RememberedAnswers answers;
    answers.Put({1,
                 QStringLiteral("Capital of France?"),
                 QStringLiteral("Paris"),
                 {{QStringLiteral("PAREE"), true},
                  {QStringLiteral("PARIS"), false},
                  {QStringLiteral("LUTETIA"), true}}});
    answers.Put({2,
                 QStringLiteral("Capital of Poland?"),
                 QStringLiteral("Warszawa"),
                 {{QStringLiteral("WARSAW"), true}}});
    ASSERT_TRUE(WriteRememberedAnswers(folders(), QStringLiteral("q.KTZ"), answers).ok);
    const QMap<int, QStringList> alternatives =
        RememberedAlternatives(folders(), QStringLiteral("q.KTZ"), quiz);
    EXPECT_EQ(alternatives, (QMap<int, QStringList>{{1, {"PAREE", "LUTETIA"}}}));
    // A quiz with no answers file gives an empty map.
    EXPECT_TRUE(RememberedAlternatives(folders(), QStringLiteral("none.KTZ"), quiz).isEmpty());
}

}  // namespace
}  // namespace kq
