/*
 * Tests reading quiz files into a QuestionTable and a QuizHeader, and writing them back. Each
 * fixture load writes the bytes to one scratch file and reads them into the same table and header,
 * so later loads also show what a load clears. Question and answer lines are cut at their first
 * colon and keep the blank after it, so their texts start with a space, and each question's
 * comment lands in answer slot 10 as "Comment: " plus its text. A failed load returns a
 * QuizLoadResult whose error, question and count say where and why reading stopped, and whose
 * Message builds a sentence around the quoted file name.
 */
#include "quizdata/quiz_file.h"

#include <gtest/gtest.h>

#include "support/random_text.h"
#include "support/test_support.h"

namespace kq {
namespace {

using test::CrLf;

// Fixes the date and file name lines; the title has a default so most tests pass only the type and
// the two counts.
QStringList Header(const QString& type, const QString& rounds, const QString& tieBreakers,
                   const QString& title = QStringLiteral("Stars")) {
    return QuizHeaderLines(QStringLiteral("01 Feb 2026"), title, type, rounds, tieBreakers,
                           QStringLiteral("stars.KTZ"));
}

// A direct-answer quiz with no tie breakers and `questions` rounds, where question k asks "Qk",
// answers "Ak" and has no comment.
QStringList DirectQuiz(int questions) {
    QStringList lines = Header(kDirectAnswer, QString::number(questions), QStringLiteral("0"));
    for (int k = 1; k <= questions; ++k) {
        lines += DirectQuestionLines(k, QStringLiteral("Q%1").arg(k), QStringLiteral("A%1").arg(k),
                                     QString());
    }
    return lines;
}

class QuizFileTest : public ::testing::Test {
protected:
    // Every load writes to the same name, replacing the file before, while table and header are
    // fields and carry over between loads within one test.
    QuizLoadResult Load(const QByteArray& bytes) {
        folder.Write(QStringLiteral("q.KTZ"), bytes);
        return ReadQuizFile(folder.File(QStringLiteral("q.KTZ")), table, header);
    }

    test::ScratchFolder folder;
    QuestionTable table;
    QuizHeader header;
};

// Only the first colon of each line splits it, so "10:30" and "A: one" stay whole; the title loses
// its outer blanks but keeps the inner double blank. Question 2 fills all nine choice slots, the
// most there are before comment slot 10.
TEST_F(QuizFileTest, ReadsAChoiceQuizByPositionsAndFirstColons) {
    QStringList lines = Header(kMultipleChoice, QStringLiteral("1"), QStringLiteral("1"),
                               QStringLiteral("  Space  Quiz  "));
    lines += ChoiceQuestionLines(1, QStringLiteral("Time: what is 10:30?"),
                                 {QStringLiteral("A: one"), QStringLiteral("B")}, 2, QString());
    lines += ChoiceQuestionLines(2, QStringLiteral("Nine?"),
                                 {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 9,
                                 QStringLiteral("Last one."));
    ASSERT_TRUE(Load(CrLf(lines)).ok());

    EXPECT_EQ(header.title, QStringLiteral("Space  Quiz"));
    EXPECT_EQ(header.type, kMultipleChoice);
    EXPECT_EQ(header.rounds, QStringLiteral("1"));
    EXPECT_EQ(header.tieBreakers, QStringLiteral("1"));
    EXPECT_EQ(table.QuestionText[1], QStringLiteral(" Time: what is 10:30?"));
    EXPECT_EQ(table.ChoiceCount[1], 2);
    EXPECT_EQ(table.CorrectChoice[1], 2);
    EXPECT_EQ(table.AnswerText[1][1], QStringLiteral(" A: one"));
    EXPECT_EQ(table.AnswerText[1][10], QStringLiteral("Comment: "));
    EXPECT_EQ(table.ChoiceCount[2], 9);
    EXPECT_EQ(table.AnswerText[2][9], QStringLiteral(" 9"));
    EXPECT_EQ(table.AnswerText[2][10], QStringLiteral("Comment: Last one."));
}

TEST_F(QuizFileTest, ReadsPhraseBlocksWithTheirThreeScrambles) {
    QStringList lines = Header(kFindThePhrase, QStringLiteral("1"), QStringLiteral("0"));
    lines += PhraseQuestionLines(
        1, QStringLiteral("OPEN SKY"),
        {QStringLiteral("???? ???"), QStringLiteral("O??? S??"), QStringLiteral("OP?N SK?")},
        QStringLiteral("Blue."));
    ASSERT_TRUE(Load(CrLf(lines)).ok());
    EXPECT_EQ(table.QuestionText[1], QStringLiteral(" OPEN SKY"));
    EXPECT_EQ(table.AnswerText[1][1], QStringLiteral(" ???? ???"));
    EXPECT_EQ(table.AnswerText[1][3], QStringLiteral(" OP?N SK?"));
    EXPECT_EQ(table.AnswerText[1][10], QStringLiteral("Comment: Blue."));
}

TEST_F(QuizFileTest, CountsAreReadFromTheirLastTwoCharacters) {
    // "100" is cut to "00", whose value is 0: only the one tie breaker is read.
    QStringList lines = Header(kDirectAnswer, QStringLiteral("100"), QStringLiteral("1"));
    lines += DirectQuestionLines(1, QStringLiteral("Q"), QStringLiteral("A"), QString());
    ASSERT_TRUE(Load(CrLf(lines)).ok());
    EXPECT_EQ(header.rounds, QStringLiteral("00"));
    EXPECT_EQ(table.QuestionText[1], QStringLiteral(" Q"));

    // A header with no questions still fills the header fields; the result isn't checked, only
    // that "12" is kept as it was written.
    lines = Header(kDirectAnswer, QStringLiteral("12"), QStringLiteral("0"));
    Load(CrLf(lines));
    EXPECT_EQ(header.rounds, QStringLiteral("12"));
}

// The type is matched in its letter case, so "direct answer" isn't kDirectAnswer: the header keeps
// the type as read, no question is loaded, and the message quotes the file name.
TEST_F(QuizFileTest, ATypeNameInAnotherLetterCaseLoadsNoQuestion) {
    QStringList lines = DirectQuiz(1);
    lines[2] = QStringLiteral("Quiz Type: direct answer");
    const QuizLoadResult result = Load(CrLf(lines));
    EXPECT_EQ(result.error, QuizLoadError::UnknownType);
    EXPECT_EQ(header.type, QStringLiteral("direct answer"));
    EXPECT_EQ(table.QuestionText[1], QString());
    EXPECT_NE(result.Message(QStringLiteral("q.KTZ")).indexOf(QStringLiteral("\"q.KTZ\"")), -1);
}

TEST_F(QuizFileTest, AMissingHeaderLineShiftsTheCutsAndIsRefused) {
    QStringList lines = DirectQuiz(1);
    lines.removeFirst();  // no date line: the title line now stands where the type should
    // The header is read by the place of each line, so the gap shows up as an unknown type rather
    // than as a missing line.
    EXPECT_EQ(Load(CrLf(lines)).error, QuizLoadError::UnknownType);
}

// Without question 3's comment line the file ends inside it: the error names question 3, questions
// 1 and 2 stay loaded, and question 3's answer, read before the end, stays as well.
TEST_F(QuizFileTest, AShortFileReportsWhereItEndsAndKeepsWhatWasRead) {
    QStringList lines = DirectQuiz(3);
    lines.removeLast();  // question 3 loses its comment line
    const QuizLoadResult result = Load(CrLf(lines));
    EXPECT_EQ(result.error, QuizLoadError::EndsBeforeQuestion);
    EXPECT_EQ(result.question, 3);
    EXPECT_EQ(table.QuestionText[2], QStringLiteral(" Q2"));
    EXPECT_EQ(table.AnswerText[3][1], QStringLiteral(" A3"));
    EXPECT_EQ(result.Message(QStringLiteral("q.KTZ")),
              QStringLiteral("The quiz file \"q.KTZ\" ends before question 3 is complete."));

    // A file that stops after two header lines fails with EndsInHeader, before any question is
    // read.
    EXPECT_EQ(Load("Date: x\r\nQuiz Title: y\r\n").error, QuizLoadError::EndsInHeader);
}

// Only the fixed start of the message is checked; the reason after the colon comes from the failed
// open.
TEST_F(QuizFileTest, AMissingFileIsReportedWithTheReason) {
    const QuizLoadResult result =
        ReadQuizFile(folder.File(QStringLiteral("none.KTZ")), table, header);
    EXPECT_EQ(result.error, QuizLoadError::CannotOpen);
    EXPECT_TRUE(
        result.Message(QStringLiteral("none.KTZ"))
            .startsWith(QStringLiteral("The quiz file \"none.KTZ\" could not be opened: ")));
}

// lines[3] and lines[4] are the rounds and tie breaker lines; 60 + 41 asks for 101 questions, one
// more than the table holds, so count reports 101 while question 100 is still loaded.
TEST_F(QuizFileTest, MoreThanAHundredQuestionsLoadsTheFirstHundredAndSaysSo) {
    QStringList lines = DirectQuiz(101);
    lines[3] = QStringLiteral("Number of Rounds: 60");
    lines[4] = QStringLiteral("Tie Breakers: 41");
    const QuizLoadResult result = Load(CrLf(lines));
    EXPECT_EQ(result.error, QuizLoadError::TooManyQuestions);
    EXPECT_EQ(result.count, 101);
    EXPECT_EQ(table.QuestionText[100], QStringLiteral(" Q100"));
}

// Choices: 99 asks for more than the nine slots before the comment slot; the error is
// TooManyChoices although the file also ends there, and count reports the number asked for.
TEST_F(QuizFileTest, AChoiceCountTheTableCannotHoldStopsLoading) {
    QStringList lines = Header(kMultipleChoice, QStringLiteral("1"), QStringLiteral("0"));
    lines << QStringLiteral("Question Number 1: Q") << QStringLiteral("Choices: 99")
          << QStringLiteral("Correct is: 1");
    const QuizLoadResult result = Load(CrLf(lines));
    EXPECT_EQ(result.error, QuizLoadError::TooManyChoices);
    EXPECT_EQ(result.count, 99);
}

// The same quiz with CR LF, CR alone and LF alone as line ends, and with the accented letter as
// its single Windows-1252 byte instead of UTF-8, must give the same text each time; lines[6] is
// the first question line, after the six header lines.
TEST_F(QuizFileTest, LineEndingsAndCodePagesAllLoad) {
    const QString accented = QStringLiteral("Où est la Tour Eiffel ?");
    QStringList lines = DirectQuiz(1);
    lines[6] = QStringLiteral("Question Number 1: ") + accented;
    const QByteArray crlf = CrLf(lines);

    QByteArray crOnly = crlf;
    crOnly.replace("\r\n", "\r");
    QByteArray lfOnly = crlf;
    lfOnly.replace("\r\n", "\n");
    QByteArray cp1252 = crlf;
    cp1252.replace(accented.toUtf8(), QByteArray("O\xF9 est la Tour Eiffel ?"));

    for (const QByteArray& bytes : {crlf, crOnly, lfOnly, cp1252}) {
        ASSERT_TRUE(Load(bytes).ok());
        EXPECT_EQ(table.QuestionText[1], QStringLiteral(" ") + accented);
        EXPECT_EQ(table.AnswerText[1][10], QStringLiteral("Comment: "));
    }
}

// The stored text is one longer than the 100000 characters because of the blank kept from after
// the colon.
TEST_F(QuizFileTest, VeryLongLinesLoadWhole) {
    const QString longText(100000, u'x');
    QStringList lines = DirectQuiz(1);
    lines[6] = QStringLiteral("Question Number 1: ") + longText;
    ASSERT_TRUE(Load(CrLf(lines)).ok());
    EXPECT_EQ(table.QuestionText[1].size(), longText.size() + 1);
}

// Loading 5 questions after 15 leaves slots 6 to 15 empty, comment slot of question 15 included,
// so a load clears the table rather than overwriting only as far as the new file goes.
TEST_F(QuizFileTest, ALoadEmptiesWhatAnEarlierLoadLeft) {
    ASSERT_TRUE(Load(CrLf(DirectQuiz(15))).ok());
    ASSERT_TRUE(Load(CrLf(DirectQuiz(5))).ok());
    EXPECT_EQ(table.QuestionText[5], QStringLiteral(" Q5"));
    EXPECT_EQ(table.QuestionText[6], QString());
    EXPECT_EQ(table.AnswerText[15][10], QString());
}

// The written file holds é as its single Windows-1252 byte and ends lines with CR LF; reading it
// back gives the question with its leading blank and choice 1 as correct.
TEST(QuizWriter, WritesWhatTheReaderReadsBack) {
    test::ScratchFolder folder;
    QStringList lines = Header(kMultipleChoice, QStringLiteral("1"), QStringLiteral("0"));
    lines += ChoiceQuestionLines(1, QStringLiteral("Café?"), {QStringLiteral("Oui"), "Non"}, 1,
                                 QStringLiteral("Ja"));
    const QString path = folder.File(QStringLiteral("w.KTZ"));
    ASSERT_TRUE(WriteQuizFile(path, lines).ok);
    EXPECT_TRUE(folder.Read(QStringLiteral("w.KTZ")).contains("Caf\xE9?\r\nChoices: 2\r\n"));

    QuestionTable table;
    QuizHeader header;
    ASSERT_TRUE(ReadQuizFile(path, table, header).ok());
    EXPECT_EQ(table.QuestionText[1], QStringLiteral(" Café?"));
    EXPECT_EQ(table.CorrectChoice[1], 1);
}

TEST(QuizWriter, AnyTextReadsBackAsItWasWritten) {
    test::ScratchFolder folder;
    test::TextMaker maker(31);
    const QString path = folder.File(QStringLiteral("random.KTZ"));
    // Each pass rewrites the same file and reads it into a fresh table and header. The title is
    // wrapped in "T" and "." so its ends are never blanks; question and answer swap between
    // Unicode and Windows-1252 text on alternate passes so both kinds are tried in both places.
    for (int i = 0; i < 150; ++i) {
        // Texts that begin or end with blanks lose them to the title's trim, as they should.
        const QString title = QStringLiteral("T") + maker.Windows1252(20, false) + u'.';
        const QString question = i % 2 ? maker.Unicode(40, false) : maker.Windows1252(40, false);
        const QString answer = i % 2 ? maker.Windows1252(20, false) : maker.Unicode(20, false);
        const QString comment = maker.Unicode(30, false);
        QStringList lines = Header(kDirectAnswer, QStringLiteral("1"), QStringLiteral("0"), title);
        lines += DirectQuestionLines(1, question, answer, comment);
        ASSERT_TRUE(WriteQuizFile(path, lines).ok);

        QuestionTable table;
        QuizHeader header;
        ASSERT_TRUE(ReadQuizFile(path, table, header).ok()) << i;
        ASSERT_EQ(header.title, title) << i;
        ASSERT_EQ(table.QuestionText[1], u' ' + question) << i;
        ASSERT_EQ(table.AnswerText[1][1], u' ' + answer) << i;
        ASSERT_EQ(table.AnswerText[1][10], QStringLiteral("Comment: ") + comment) << i;
    }
}

}  // namespace
}  // namespace kq
