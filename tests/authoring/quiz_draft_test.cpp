/*
 * Checks three rules of the quiz draft. Header counts are trimmed digits whose sum must give one
 * to a hundred questions. A quiz file name must be a plain name inside the working folder. A
 * finished draft becomes header lines followed by question lines, with each line break inside a
 * text turned into a single space, so every text keeps to one line.
 */
#include "authoring/quiz_draft.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kq {
namespace {

// The sum of rounds and tie breakers decides the outcome. 60 + 40 = 100 is accepted, while 60 + 41
// = 101 and 0 + 0 = 0 are refused. A count must be digits only: a sign, a decimal point, words or
// an empty box are refused even when a number could be read from them.
TEST(QuizDraft, CountsAreDigitsUpToNinetyNineAndMakeOneToAHundredQuestions) {
    struct Case {
        QString rounds;
        QString tieBreakers;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("10"), QStringLiteral("5"), true},
        {QStringLiteral(" 2 "), QStringLiteral("0"), true},  // blanks around a count are no part
        {QStringLiteral("0"), QStringLiteral("1"), true},
        {QStringLiteral("07"), QStringLiteral("1"), true},  // reads back from its last two digits
        {QStringLiteral("99"), QStringLiteral("1"), true},
        {QStringLiteral("60"), QStringLiteral("40"), true},
        {QStringLiteral("60"), QStringLiteral("41"), false},  // 101 questions
        {QStringLiteral("0"), QStringLiteral("0"), false},    // no question at all
        {QStringLiteral("100"), QStringLiteral("0"), false},  // read back as "00"
        {QStringLiteral("abc"), QStringLiteral("5"), false},
        {QStringLiteral(""), QStringLiteral("5"), false},
        {QStringLiteral("2.5"), QStringLiteral("5"), false},
        {QStringLiteral("10 rounds"), QStringLiteral("5"), false},  // read back as "ds"
        {QStringLiteral("-3"), QStringLiteral("5"), false},
        {QStringLiteral("+3"), QStringLiteral("5"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AcceptsCounts(c.rounds, c.tieBreakers), c.accepted)
            << c.rounds.toStdString() << " + " << c.tieBreakers.toStdString();
    }
    // Blanks around a count are trimmed before it is read. A count too large to read gives no
    // value at all, not a wrapped or clamped number.
    EXPECT_EQ(QuestionCount(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(QuestionCount(QStringLiteral("999999999999")), std::nullopt);
}

// Accents, spaces, inner dots and hyphens are all accepted, at up to 200 characters. Refused names
// include path separators, a drive prefix, "..", wildcard and quote characters, control
// characters, and reserved device names in any case, even with an ending added.
TEST(QuizDraft, FileNamesArePlainNamesOfTheWorkingFolder) {
    const QStringList plain = {QStringLiteral("Stars"),     QStringLiteral("my quiz 2"),
                               QStringLiteral("café-quiz"), QStringLiteral("v1.2"),
                               QStringLiteral("CONCERT"),   QString(200, u'x')};
    for (const QString& name : plain) {
        EXPECT_TRUE(IsPlainFileName(name)) << name.toStdString();
    }
    const QStringList refused = {
        QString(),
        QStringLiteral("../escape"),
        QStringLiteral(".."),
        QStringLiteral("a..b"),
        QStringLiteral("sub/quiz"),
        QStringLiteral("/tmp/quiz"),
        QStringLiteral("sub\\quiz"),
        QStringLiteral("C:quiz"),
        QStringLiteral("what?"),
        QStringLiteral("star*"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("a<b>c"),
        QStringLiteral("pipe|"),
        QStringLiteral("tab\there"),
        QStringLiteral("line\nbreak"),
        QStringLiteral("CON"),
        QStringLiteral("nul"),
        QStringLiteral("com1.old"),
        QString(252, u'x'),  // 256 characters with ".KTZ"
#if !defined(Q_OS_WIN)
        // Linux counts a name's bytes in UTF-8, Windows its characters.
        QString(126, QChar(0xE9)),
#endif
    };
    for (const QString& name : refused) {
        EXPECT_FALSE(IsPlainFileName(name)) << name.toStdString();
    }
}

// One round plus one tie breaker makes two questions. EnteringLastQuestion turns true once the
// first question is added, and Complete turns true once the second is. Pasted "\r\n", "\n" and
// "\r" each become one space in the title, question and answer, and an empty comment still writes
// its "Comment: " line.
TEST(QuizDraft, LinesNumberTheQuestionsAndKeepEveryTextOnItsOwnLine) {
    QuizDraft draft(DraftHeader{QStringLiteral("13 Dec 2026"), QStringLiteral("Pasted\r\ntitle"),
                                QuizType::DirectAnswer, QStringLiteral("1"), QStringLiteral("1"),
                                QStringLiteral("pasted.KTZ")});
    EXPECT_EQ(draft.TotalQuestions(), 2);
    EXPECT_EQ(draft.QuestionNumber(), 1);
    EXPECT_FALSE(draft.EnteringLastQuestion());
    draft.Add({QStringLiteral("Two\nlines"), {QStringLiteral("one\rtwo")}, 0, QString()});
    EXPECT_TRUE(draft.EnteringLastQuestion());
    EXPECT_FALSE(draft.Complete());
    draft.Add({QStringLiteral("Q2"), {QStringLiteral("A2")}, 0, QStringLiteral("C2")});
    EXPECT_TRUE(draft.Complete());
    EXPECT_EQ(
        draft.Lines(),
        (QStringList{
            QStringLiteral("Date: 13 Dec 2026"), QStringLiteral("Quiz Title: Pasted title"),
            QStringLiteral("Quiz Type: Direct Answer"), QStringLiteral("Number of Rounds: 1"),
            QStringLiteral("Tie Breakers: 1"), QStringLiteral("Filename: pasted.KTZ"),
            QStringLiteral("Question Number 1: Two lines"), QStringLiteral("Answer 1: one two"),
            QStringLiteral("Comment: "), QStringLiteral("Question Number 2: Q2"),
            QStringLiteral("Answer 1: A2"), QStringLiteral("Comment: C2")}));
}

}  // namespace
}  // namespace kq
