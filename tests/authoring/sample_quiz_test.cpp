/*
 * Checks that the sample quiz writer replaces whatever file already has its name with bytes
 * identical to a stored fixture, that the written file loads into the expected header and question
 * table, and that a target that cannot hold files is reported as a failure. Each test works in its
 * own scratch folder.
 */
#include "authoring/sample_quiz.h"

#include <gtest/gtest.h>

#include "quizdata/quiz_file.h"
#include "support/test_support.h"

namespace kq {
namespace {

// A failed open is recorded as a test failure, and the empty read that follows makes the byte
// comparison fail as well.
QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(KQ_FIXTURES_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

TEST(SampleQuiz, IsWrittenByteForByteOverWhateverWasThere) {
    test::ScratchFolder folder;
    // Different text already sits at the name, so only a full replacement can match the fixture.
    folder.Write(kSampleQuizFile, "changed by the host\r\n");
    ASSERT_TRUE(WriteSampleQuiz(folder.path()).ok);
    EXPECT_EQ(folder.Read(kSampleQuizFile), Fixture(QStringLiteral("Sample2.KTZ")));
    EXPECT_EQ(SampleQuizLines().size(), 89);
}

TEST(SampleQuiz, LoadsAsTenChoiceQuestions) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteSampleQuiz(folder.path()).ok);
    QuestionTable table;
    QuizHeader header;
    ASSERT_TRUE(ReadQuizFile(folder.File(kSampleQuizFile), table, header).ok());
    EXPECT_EQ(header.title, QStringLiteral("Sample Questions for testing quiz program"));
    EXPECT_EQ(header.type, kMultipleChoice);
    EXPECT_EQ(header.rounds, QStringLiteral("5"));
    EXPECT_EQ(header.tieBreakers, QStringLiteral("5"));
    // The choice counts and correct choices are checked only for the questions that differ from
    // the rest.
    EXPECT_EQ(table.ChoiceCount[2], 3);
    EXPECT_EQ(table.CorrectChoice[2], 2);
    EXPECT_EQ(table.ChoiceCount[3], 2);
    EXPECT_EQ(table.CorrectChoice[3], 1);
    EXPECT_EQ(table.ChoiceCount[4], 9);
    EXPECT_EQ(table.CorrectChoice[4], 4);
    EXPECT_EQ(table.CorrectChoice[6], 3);
    EXPECT_EQ(table.AnswerText[6][10], QStringLiteral("Comment: "));
    EXPECT_EQ(table.QuestionText[10],
              QStringLiteral(" Caledonia is the Latin name for what country?"));
}

TEST(SampleQuiz, AnUnwritableFolderIsReported) {
    test::ScratchFolder folder;
    // A plain file stands where a folder is expected, so nothing can be written inside it.
    folder.Write(QStringLiteral("file"), "x");
    const FileResult result = WriteSampleQuiz(folder.File(QStringLiteral("file")));
    EXPECT_FALSE(result.ok);
}

}  // namespace
}  // namespace kq
