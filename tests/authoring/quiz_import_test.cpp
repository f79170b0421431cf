// From a read question bank to quiz files: the host's choices under the wizard's rules, the
// split of a large bank, the same bytes as a quiz typed into the wizard, and the command line.
#include "authoring/quiz_import.h"

#include <gtest/gtest.h>
#include <QDir>

#include "authoring/gift_reader.h"
#include "authoring/quiz_export_command.h"
#include "authoring/quiz_import_command.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

// Builds a Direct Answer bank of `count` questions numbered from 1, each with one answer and no
// comment. The number in each text shows which question opened each planned quiz.
ImportedQuiz DirectQuestions(int count) {
    ImportedQuiz quiz;
    quiz.type = QuizType::DirectAnswer;
    for (int k = 1; k <= count; ++k) {
        quiz.questions << DraftQuestion{
            QStringLiteral("Q%1?").arg(k), {QStringLiteral("A%1").arg(k)}, 0, QString()};
    }
    return quiz;
}

// Choices for a bank titled "Bank", with split off. A bank larger than rounds plus tie breakers is
// therefore planned as one quiz, and the rest is counted as left out.
ImportChoices Choices(const QString& rounds, const QString& tieBreakers,
                      const QString& fileName = QStringLiteral("bank")) {
    return ImportChoices{QStringLiteral("Bank"), rounds, tieBreakers, fileName, false};
}

// The folder already holds "Taken.ktz", so the name "taken" is refused: the match on existing
// files ignores letter case. With 30 questions, 25 + 5 fits, while 25 + 6 = 31 gets its own
// message quoting the count. Bad counts, paths, and blank names or titles all get kHeaderMessage.
TEST(QuizImport, ChoicesFollowTheWizardsRules) {
    test::ScratchFolder work;
    work.Write(QStringLiteral("Taken.ktz"), "x");
    const ImportedQuiz quiz = DirectQuestions(30);
    const QString date = QStringLiteral("13 Dec 2026");
    struct Case {
        ImportChoices choices;
        QString refusal;
    };
    const QString tooFew = QStringLiteral(
        "The file holds 30 questions that can be imported, fewer than the rounds and tie breakers "
        "you chose. Choose at most 30 in all and try again.");
    const Case cases[] = {
        {Choices(QStringLiteral("25"), QStringLiteral("5")), QString()},
        {Choices(QStringLiteral(" 3 "), QStringLiteral("0"), QStringLiteral(" spaced ")),
         QString()},
        {Choices(QStringLiteral("25"), QStringLiteral("6")), tooFew},
        {Choices(QStringLiteral("0"), QStringLiteral("0")), kHeaderMessage},
        {Choices(QStringLiteral("100"), QStringLiteral("0")), kHeaderMessage},
        {Choices(QStringLiteral("ten"), QStringLiteral("0")), kHeaderMessage},
        {Choices(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("taken")),
         kHeaderMessage},
        {Choices(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("../up")),
         kHeaderMessage},
        {Choices(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("a/b")), kHeaderMessage},
        {Choices(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("  ")), kHeaderMessage},
        {ImportChoices{QStringLiteral("  "), QStringLiteral("5"), QStringLiteral("0"),
                       QStringLiteral("ok"), false},
         kHeaderMessage},
    };
    // A plan either carries a refusal or holds quizzes, never both.
    for (const Case& c : cases) {
        const ImportPlan plan = PlanImport(quiz, c.choices, date, work.path());
        EXPECT_EQ(plan.refusal, c.refusal)
            << c.choices.fileName.toStdString() << " " << c.choices.rounds.toStdString();
        EXPECT_EQ(plan.quizzes.isEmpty(), !c.refusal.isEmpty());
    }
    // Blanks are trimmed from the counts and the name, and the name gains the ".KTZ" ending. The
    // 30 − 3 = 27 questions beyond 3 rounds and 0 tie breakers are reported as left out.
    const ImportPlan plan = PlanImport(
        quiz, Choices(QStringLiteral(" 3 "), QStringLiteral("0"), QStringLiteral(" spaced ")), date,
        work.path());
    ASSERT_EQ(plan.quizzes.size(), 1);
    EXPECT_EQ(plan.quizzes[0].header().fileName, QStringLiteral("spaced.KTZ"));
    EXPECT_EQ(plan.quizzes[0].header().rounds, QStringLiteral("3"));
    EXPECT_EQ(plan.leftOut, 27);
}

// For 230 questions, DefaultChoices proposes 95 rounds, 5 tie breakers and split on, taking the
// title and name from the source file's base name. Dealt 100 to a quiz, the parts start at Q1,
// Q101 and Q201. The third part holds 30 questions: it keeps 5 tie breakers and makes the other 25
// its rounds.
TEST(QuizImport, ALargeBankSplitsIntoQuizzesTheLastTakingWhatRemains) {
    test::ScratchFolder work;
    const ImportedQuiz quiz = DirectQuestions(230);
    ImportSource source{work.File(QStringLiteral("trivia night.gift")), ImportFormat::Gift, quiz};
    ImportChoices choices = DefaultChoices(source, work.path());
    EXPECT_EQ(choices.rounds, QStringLiteral("95"));
    EXPECT_EQ(choices.tieBreakers, QStringLiteral("5"));
    EXPECT_EQ(choices.fileName, QStringLiteral("trivia night"));
    EXPECT_EQ(choices.title, QStringLiteral("trivia night"));
    EXPECT_TRUE(choices.split);

    const ImportPlan plan = PlanImport(quiz, choices, QStringLiteral("13 Dec 2026"), work.path());
    ASSERT_TRUE(plan.ok()) << plan.refusal.toStdString();
    ASSERT_EQ(plan.quizzes.size(), 3);
    EXPECT_EQ(plan.leftOut, 0);
    QStringList summary;
    for (const QuizDraft& q : plan.quizzes) {
        summary << QStringLiteral("%1|%2|%3+%4|%5")
                       .arg(q.header().fileName, q.header().title, q.header().rounds,
                            q.header().tieBreakers, q.questions().first().text);
    }
    EXPECT_EQ(summary, (QStringList{"trivia night.KTZ|trivia night|95+5|Q1?",
                                    "trivia night (2).KTZ|trivia night (2)|95+5|Q101?",
                                    "trivia night (3).KTZ|trivia night (3)|25+5|Q201?"}));
    // A part whose name is taken refuses the whole import: nothing is half written.
    work.Write(QStringLiteral("trivia night (3).KTZ"), "x");
    // Only the third part's name is taken, yet the plan is refused as a whole.
    EXPECT_EQ(PlanImport(quiz, choices, QStringLiteral("13 Dec 2026"), work.path()).refusal,
              kHeaderMessage);
    // The defaults avoid a taken name, and a remainder of no more than the tie breakers is
    // all rounds.
    const ImportPlan small = PlanImport(DirectQuestions(13), Choices("5", "3"), "x", work.path());
    // Without split, 13 questions for 5 + 3 give one quiz and leave the rest out.
    ASSERT_EQ(small.quizzes.size(), 1);
    ImportChoices split = Choices(QStringLiteral("5"), QStringLiteral("3"));
    split.split = true;
    // With split, 19 questions at 8 a quiz give two full parts and leave 3. Since 3 is no more
    // than the 3 tie breakers, the last part turns them into 3 rounds and 0 tie breakers.
    const ImportPlan parts = PlanImport(DirectQuestions(19), split, "x", work.path());
    ASSERT_EQ(parts.quizzes.size(), 3);
    EXPECT_EQ(parts.quizzes[2].header().rounds, QStringLiteral("3"));
    EXPECT_EQ(parts.quizzes[2].header().tieBreakers, QStringLiteral("0"));
    // The taken "trivia night (3).KTZ" does not move the first default name. Once "TRIVIA
    // NIGHT.KTZ" exists, the case-blind match moves the default to " (2)".
    EXPECT_EQ(DefaultChoices(source, work.path()).fileName, QStringLiteral("trivia night"));
    work.Write(QStringLiteral("TRIVIA NIGHT.KTZ"), "x");
    EXPECT_EQ(DefaultChoices(source, work.path()).fileName, QStringLiteral("trivia night (2)"));
}

// An imported quiz is the quiz the wizard would have written for the same header and questions:
// byte for byte, through the same writer.
TEST(QuizImport, WritesTheBytesOfTheSameQuizTypedIntoTheWizard) {
    test::ScratchFolder work;
    // The GIFT text gives two multiple-choice questions. The first has its right answer listed
    // first and a "####" feedback, which becomes its comment. The second has its right answer
    // listed second and no feedback.
    const ImportedQuiz quiz =
        ReadGift(QStringLiteral("Who wrote Hamlet? {=Shakespeare ~Marlowe ####Early "
                                "1600s.}\n\nCafé’s colour? {~red =brown}"));
    const ImportPlan plan = PlanImport(quiz, Choices(QStringLiteral("1"), QStringLiteral("1")),
                                       QStringLiteral("13 Dec 2026"), work.path());
    QStringList written;
    ASSERT_TRUE(WriteImport(plan, work.path(), written).ok);
    EXPECT_EQ(written, QStringList{QStringLiteral("bank.KTZ")});
    // Builds the same quiz line by line with the wizard's own builders and writes it into a second
    // folder. Both files can then be compared byte for byte. Each right choice is given by its
    // 1-based place.
    QStringList typed =
        QuizHeaderLines(QStringLiteral("13 Dec 2026"), QStringLiteral("Bank"), kMultipleChoice,
                        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("bank.KTZ"));
    typed += ChoiceQuestionLines(1, QStringLiteral("Who wrote Hamlet?"),
                                 {QStringLiteral("Shakespeare"), QStringLiteral("Marlowe")}, 1,
                                 QStringLiteral("Early 1600s."));
    typed += ChoiceQuestionLines(2, QStringLiteral("Café’s colour?"),
                                 {QStringLiteral("red"), QStringLiteral("brown")}, 2, QString());
    test::ScratchFolder other;
    ASSERT_TRUE(WriteQuizFile(other.File(QStringLiteral("bank.KTZ")), typed).ok);
    EXPECT_EQ(work.Read(QStringLiteral("bank.KTZ")), other.Read(QStringLiteral("bank.KTZ")));
}

// Runs the import command with a fixed clock and a scripted random source. Banks are written into
// a separate scratch folder, so the working folder holds only what the command writes.
class ImportCommandTest : public ::testing::Test {
protected:
    CommandResult Run(ImportCommand command) {
        return RunImportCommand(command, work.path(), clock, random);
    }
    test::ScratchFolder work;
    test::ScratchFolder source;
    test::FixedClock clock;
    test::ScriptedRandom random;
};

// The empty braces make an essay question, which is skipped and reported with its line and text.
// When no counts are given, the two remaining questions become 2 rounds and 0 tie breakers, and
// the lower-case ".ktz" asked for is written as ".KTZ".
TEST_F(ImportCommandTest, WritesTheQuizAndReportsWhatWasLeftOut) {
    source.Write(QStringLiteral("planets.gift"),
                 "Red planet? {=Mars ~Venus}\n\nEssay {}\n\nBig one? {~Mars =Jupiter}\n");
    const CommandResult result =
        Run({source.File(QStringLiteral("planets.gift")), QStringLiteral("Planets"), std::nullopt,
             std::nullopt, QStringLiteral("planets.ktz"), false});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QString());
    EXPECT_EQ(result.out,
              QStringLiteral("Read %1 (GIFT): 2 question(s), Multiple Choice, 1 skipped.\n"
                             "Skipped: Line 3, \"Essay\": an essay question (no answer to judge)\n"
                             "Wrote planets.KTZ: \"Planets\", 2 rounds, 0 tie breakers.\n")
                  .arg(QDir::toNativeSeparators(source.File(QStringLiteral("planets.gift")))));
    EXPECT_TRUE(work.Exists(QStringLiteral("planets.KTZ")));

    // The same again: the name is taken, nothing is written, and the status says so.
    const CommandResult again =
        Run({source.File(QStringLiteral("planets.gift")), std::nullopt, QStringLiteral("1"),
             std::nullopt, QStringLiteral("planets"), false});
    // Exit code 1 for a refusal, with "Nothing was written." put before the planner's message on
    // err.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, QStringLiteral("Nothing was written. ") + kHeaderMessage + u'\n');
}

// Every name carrying a path or ".." fails with exit code 1. The working folder stays empty, and
// nothing appears one level above it either. A bank with no importable question still prints its
// skip report to out before failing, and a missing source fails with a read error on err.
TEST_F(ImportCommandTest, NothingIsWrittenOutsideTheWorkingFolderOrFromNothing) {
    source.Write(QStringLiteral("one.aiken"), "Q?\nA. a\nANSWER: A\n");
    source.Write(QStringLiteral("none.aiken"), "Q?\nA. a\n");
    for (const QString& out : {QStringLiteral("../escape"), QStringLiteral("/tmp/x"),
                               QStringLiteral("sub/x"), QStringLiteral("..")}) {
        const CommandResult result = Run({source.File(QStringLiteral("one.aiken")), std::nullopt,
                                          std::nullopt, std::nullopt, out, false});
        EXPECT_EQ(result.exitCode, 1) << out.toStdString();
    }
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath(QStringLiteral("../escape.KTZ"))));

    const CommandResult none = Run({source.File(QStringLiteral("none.aiken")), std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt, false});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.contains(QStringLiteral("Skipped: Line 1, \"Q?\": no ANSWER line")));
    const CommandResult missing = Run({source.File(QStringLiteral("gone.gift")), std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt, false});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("could not be read")))
        << missing.err.toStdString();
}

// A picture or a program is no question bank: one line says so, not a list of skipped
// "questions" made of its bytes.
TEST_F(ImportCommandTest, ABinaryFileIsRefusedAsNotText) {
    // The explicit length of 27 keeps the zero bytes, since a plain string literal passed alone
    // would end at the first of them.
    source.Write(QStringLiteral("picture.gift"),
                 QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR{=}\n\nx {~a}", 27));
    const CommandResult result = Run({source.File(QStringLiteral("picture.gift")), std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, false});
    EXPECT_EQ(result.exitCode, 1);
    // The file is refused before any question is read: out stays empty and err holds one line
    // naming the file.
    EXPECT_EQ(result.out, QString());
    EXPECT_EQ(result.err,
              QStringLiteral("\"%1\" could not be read: not a text file.\n")
                  .arg(QDir::toNativeSeparators(source.File(QStringLiteral("picture.gift")))));
}

// --export-quiz writes what the quiz manager's export writes, in the format of the file's
// ending or of --as, and the bank imported again gives the same quiz file.
TEST_F(ImportCommandTest, ExportQuizWritesTheBankAScriptCanImportAgain) {
    source.Write(QStringLiteral("planets.gift"),
                 "Red planet? {=Mars ~Venus ####Iron.}\n\nCafé’s colour? {~red =brown}\n");
    // Imports the bank as planets.KTZ first and reads it back, so that each export can be compared
    // with ExportQuiz given the same table and header.
    ASSERT_EQ(Run({source.File(QStringLiteral("planets.gift")), QStringLiteral("Planets"),
                   std::nullopt, std::nullopt, QStringLiteral("planets"), false})
                  .exitCode,
              0);
    QuestionTable table;
    QuizHeader header;
    ASSERT_TRUE(ReadQuizFile(work.File(QStringLiteral("planets.KTZ")), table, header).ok());
    const struct {
        QString file;
        std::optional<ExportFormat> as;
        ExportFormat format;
    } cases[] = {
        {QStringLiteral("bank.gift"), std::nullopt, ExportFormat::Gift},
        {QStringLiteral("bank.aiken"), std::nullopt, ExportFormat::Aiken},
        {QStringLiteral("bank.txt"), ExportFormat::Aiken, ExportFormat::Aiken},
    };
    // The quiz is asked for as "PLANETS.ktz", another case and ending, and is still found. Each
    // exported file is the exported text in UTF-8 behind a byte-order mark.
    for (const auto& c : cases) {
        const CommandResult result = RunExportQuizCommand(
            {QStringLiteral("PLANETS.ktz"), source.File(c.file), c.as}, work.path());
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(source.Read(c.file),
                  QByteArray("\xEF\xBB\xBF") + ExportQuiz(c.format, table, header).text.toUtf8())
            << c.file.toStdString();
    }
    const CommandResult again =
        Run({source.File(QStringLiteral("bank.gift")), QStringLiteral("Planets"), std::nullopt,
             std::nullopt, QStringLiteral("again"), false});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    QStringList first;
    QStringList second;
    ASSERT_TRUE(ReadFileLines(work.File(QStringLiteral("planets.KTZ")), first).ok);
    ASSERT_TRUE(ReadFileLines(work.File(QStringLiteral("again.KTZ")), second).ok);
    EXPECT_EQ(first.mid(1, 4), second.mid(1, 4));  // the header but its file name
    EXPECT_EQ(first.mid(6), second.mid(6));

    // A ".txt" ending names no format, so without --as the export fails and the message points to
    // the option. A quiz name not in the folder also fails, and it creates no output file.
    const CommandResult noFormat = RunExportQuizCommand(
        {QStringLiteral("planets"), source.File(QStringLiteral("x.txt")), std::nullopt},
        work.path());
    EXPECT_EQ(noFormat.exitCode, 1);
    EXPECT_TRUE(noFormat.err.contains(QStringLiteral("--as gift"))) << noFormat.err.toStdString();
    const CommandResult missing = RunExportQuizCommand(
        {QStringLiteral("moons"), source.File(QStringLiteral("x.gift")), std::nullopt},
        work.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("holds no quiz \"moons\"")))
        << missing.err.toStdString();
    EXPECT_FALSE(source.Exists(QStringLiteral("x.gift")));
}

}  // namespace
}  // namespace kq
