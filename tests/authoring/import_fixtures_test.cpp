// Question banks in the shapes their real writers give them (a learning platform's GIFT export
// with categories, HTML and feedback; Aiken; the trivia database's JSON in each of its three
// encodings; a bank in Cyrillic; the ʻokina file), imported from the file as the command line
// imports them: every quiz file read back holds the source's texts, not one character changed.
#include <gtest/gtest.h>
#include <QDir>

#include "authoring/quiz_import_command.h"
#include "quizdata/quiz_file.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

QString Fixture(const QString& name) {
    return QStringLiteral(KQ_FIXTURES_DIR "/import/") + name;
}

// Each question of the written quiz as "text | choices | right choice | comment", the choices
// sorted where the reader shuffles them.
QStringList ReadBack(const QString& path, bool sortChoices) {
    QuestionTable table;
    QuizHeader header;
    EXPECT_TRUE(ReadQuizFile(path, table, header).ok()) << path.toStdString();
    QStringList questions;
    const int count = header.rounds.toInt() + header.tieBreakers.toInt();
    for (int k = 1; k <= count; ++k) {
        QStringList choices;
        for (int c = 1; c <= table.ChoiceCount[k]; ++c) {
            choices << table.AnswerText[k][c].trimmed();
        }
        const QString right = choices.value(table.CorrectChoice[k] - 1);
        if (sortChoices) {
            choices.sort();
        }
        const QString comment = table.AnswerText[k][kCommentSlot];
        questions << QStringLiteral("%1 | %2 | %3 | %4")
                         .arg(table.QuestionText[k].trimmed(), choices.join(QStringLiteral("; ")),
                              right, comment.mid(comment.indexOf(u':') + 1).trimmed());
    }
    return questions;
}

class ImportFixturesTest : public ::testing::Test {
protected:
    // Imports the fixture into a quiz of its own and reads it back.
    QStringList Import(const QString& fixture, bool sortChoices = false) {
        const QString name = QStringLiteral("q%1").arg(++imports_);
        const CommandResult result = RunImportCommand(
            {Fixture(fixture), std::nullopt, std::nullopt, std::nullopt, name, false}, work.path(),
            clock, random);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        report = result.out;
        return ReadBack(work.File(name + QStringLiteral(".KTZ")), sortChoices);
    }
    test::ScratchFolder work;
    test::FixedClock clock;
    test::ScriptedRandom random;
    QString report;

private:
    int imports_ = 0;
};

TEST_F(ImportFixturesTest, AGiftExportKeepsItsTextsWithoutMarkupOrReferences) {
    EXPECT_EQ(Import(QStringLiteral("moodle_export.gift")),
              (QStringList{
                  "Which planet is called the \"Red Planet\"? | Mars; Venus & Mercury; Jupiter | "
                  "Mars | Its surface holds iron oxide.",
                  "Which element names a page in the Environment: <title> or <head>? | <title>; "
                  "<head>; Café – “none” | <title> | ",
                  "The Sun is a star. | True; False | True | ",
                  "What colour is **Mars**? | blue; red; green | red | ",
                  "Which planet has the brightest rings? | Uranus; Saturn; Neptune | Saturn | ",
              }));
    EXPECT_TRUE(report.contains(
        QStringLiteral("Skipped: Line 27, \"Which is the largest planet?\": a Direct Answer "
                       "question in a Multiple Choice quiz\n")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(
        QStringLiteral("Skipped: Line 42, \"Match the moons.\": a matching question\n")))
        << report.toStdString();
}

TEST_F(ImportFixturesTest, ACyrillicBankAndItsCategoryBlocksArriveWhole) {
    EXPECT_EQ(Import(QStringLiteral("geography_ru.gift")),
              (QStringList{
                  "Какой город — столица России? | Москва; Санкт-Петербург; Казань | Москва | ",
                  "Какая река самая длинная в Европе? | Волга; Днепр; Дон | Волга | Волга — 3530 "
                  "км.",
                  "Байкал — самое глубокое озеро мира. | True; False | True | ",
              }));
    EXPECT_TRUE(report.contains(QStringLiteral(
        "Skipped: Line 9, \"Как называется новогоднее дерево?\": a Direct Answer question in a "
        "Multiple Choice quiz\n")))
        << report.toStdString();
}

TEST_F(ImportFixturesTest, AikenAndTheOkinaFileKeepEveryAccent) {
    EXPECT_EQ(Import(QStringLiteral("moodle_example.aiken")),
              (QStringList{
                  "Which planet is called the \"Red Planet\"? | Venus; Mars; Jupiter | Mars | ",
                  "Who wrote \"Pan Tadeusz\" in Paris? | Adam Mickiewicz; Juliusz Słowacki; "
                  "Zygmunt Krasiński | Adam Mickiewicz | ",
              }));
    EXPECT_EQ(Import(QStringLiteral("okina.txt")),
              QStringList{"Which city is called Gdańsk? | Gdańsk; Hawaiʻi | Gdańsk | "});
    // The ʻokina inside a word is letter soup as Windows-1252: UTF-8 beyond doubt, no word said.
    EXPECT_FALSE(report.contains(QStringLiteral("The text was read as")))
        << report.toStdString();
}

TEST_F(ImportFixturesTest, TheTriviaDatabaseInEachEncodingGivesTheSameQuiz) {
    const QStringList expected{
        "Which planet is called the \"Red Planet\"? | Jupiter; Mars; Mercury; Venus | Mars | ",
        "In Pokémon, what is Pikachu's type? | Electric; Fire; Grass; Water & Ice | Electric | ",
        "Hawaiʻi is the only U.S. state made of islands alone, and Gdańsk is in Poland. | False; "
        "True | False | ",
        "Which HTML element holds a page's <title>? | <body>; <footer>; <head>; <main> | <head> | ",
    };
    for (const QString& encoding :
         {QStringLiteral("default"), QStringLiteral("url3986"), QStringLiteral("base64")}) {
        QStringList read = Import(QStringLiteral("opentdb_%1.json").arg(encoding), true);
        EXPECT_EQ(read, expected) << encoding.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("read as"))) << report.toStdString();
    }
}

}  // namespace
}  // namespace kq
