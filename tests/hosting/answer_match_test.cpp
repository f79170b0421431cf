/*
 * Checks MatchAnswer, which grades a player's answer against the solution as Equal, Close or
 * Wrong. It also checks LenientForm, the text after each loosening step, and SlipsAllowed, the
 * number of typing slips a length allows. Equal needs the texts to agree after Unicode
 * upper-casing and outer-blank trimming. Close lets accents, punctuation, blanks, leading
 * articles, number words, scripts' marks and a few slips differ. The long-input cases check that
 * large or odd answers still come out Wrong or Close.
 */
#include "hosting/answer_match.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

TEST(MatchAnswer, MarksEqualCloseAndWrongByEachRule) {
    const struct {
        const char* answer;
        const char* solution;
        AnswerMatch match;
        const char* rule;
    } cases[] = {
        // Equal is the review's old rule: upper case and outer blanks aside, letter for letter.
        {" pollux ", "Pollux", AnswerMatch::Equal, "case and outer blanks"},
        {"CR\u00C8ME BR\u00DBL\u00C9E", "Cr\u00E8me Br\u00FBl\u00E9e", AnswerMatch::Equal,
         "upper case beyond ASCII"},
        {"STRASSE", "Stra\u00DFe", AnswerMatch::Equal, "\u00DF upper-cases to SS"},
        // Close, one rule at a time.
        {"CREME BRULEE", "Cr\u00E8me Br\u00FBl\u00E9e", AnswerMatch::Close, "accents"},
        {"POLLUX.", "Pollux", AnswerMatch::Close, "punctuation dropped"},
        {"J.R.R. TOLKIEN", "JRR Tolkien", AnswerMatch::Close, "inner punctuation dropped"},
        {"OBRIEN", "O'Brien", AnswerMatch::Close, "apostrophe dropped"},
        {"SAINT EXUPERY", "Saint-Exup\u00E9ry", AnswerMatch::Close, "a dash is a blank"},
        {"NEW  YORK", "New York", AnswerMatch::Close, "repeated blanks"},
        {"NEW\tYORK", "New York", AnswerMatch::Close, "a tab is a blank"},
        {"THE POLLUX", "Pollux", AnswerMatch::Close, "leading article"},
        {"A TALE OF 2 CITIES", "Tale of Two Cities", AnswerMatch::Close, "article and number"},
        {"BEATLES", "The Beatles", AnswerMatch::Close, "article of the solution"},
        {"7", "Seven", AnswerMatch::Close, "number word"},
        {"SEVEN SAMURAI", "7 Samurai", AnswerMatch::Close, "number word in a title"},
        {"TWENTY-FIVE", "25", AnswerMatch::Close, "compound number word"},
        {"NINETY NINE LUFTBALLONS", "99 Luftballons", AnswerMatch::Close, "two-word number"},
        {"POLUX", "Pollux", AnswerMatch::Close, "one slip in six letters"},
        {"POLLXU", "Pollux", AnswerMatch::Close, "two neighbours swapped"},
        {"BETA GEMINORM", "Beta Geminorum", AnswerMatch::Close, "one slip in thirteen letters"},
        {"BETA GEMNORM", "Beta Geminorum", AnswerMatch::Close, "two slips in thirteen letters"},
        {"\uFF30\uFF2F\uFF2C\uFF2C\uFF35\uFF38", "Pollux", AnswerMatch::Close, "full-width"},
        // Wrong.
        {"PARRIS", "Paris", AnswerMatch::Wrong, "no slip below six letters"},
        {"POLX", "Pollux", AnswerMatch::Wrong, "two slips in six letters"},
        {"BETA GMNRM", "Beta Geminorum", AnswerMatch::Wrong, "four slips in thirteen letters"},
        {"APOLLO 12", "Apollo 11", AnswerMatch::Wrong, "numbers must agree"},
        {"1968", "1969", AnswerMatch::Wrong, "a year one off"},
        {"SIX SAMURAI", "Seven Samurai", AnswerMatch::Wrong, "number words must agree"},
        {"CASTOR", "Pollux", AnswerMatch::Wrong, "another star"},
        {"THE", "The Who", AnswerMatch::Wrong, "an article alone"},
        {"", "Pollux", AnswerMatch::Wrong, "empty answer"},
        {"...", "Pollux", AnswerMatch::Wrong, "punctuation only"},
        {"A", "?", AnswerMatch::Wrong, "a solution of punctuation only"},
        // Names in other languages and scripts.
        {"MUNCHEN", "M\u00FCnchen", AnswerMatch::Close, "German umlaut"},
        {"KOBENHAVN", "K\u00F8benhavn", AnswerMatch::Close, "Danish \u00F8"},
        {"LODZ", "\u0141\u00F3d\u017A", AnswerMatch::Close, "Polish \u0141"},
        {"ARVIZTURO", "\u00C1rv\u00EDzt\u0171r\u0151", AnswerMatch::Close, "Hungarian"},
        {"\u0391\u0398\u0397\u039D\u0391", "\u0391\u03B8\u03AE\u03BD\u03B1", AnswerMatch::Close,
         "Greek tonos"},
        {"\u041C\u041E\u0421\u041A\u0412\u0410", "\u041C\u043E\u0441\u043A\u0432\u0430",
         AnswerMatch::Equal, "Cyrillic case"},
        {"\u041C\u041E\u0421\u041A\u0412\u0410.", "\u041C\u043E\u0441\u043A\u0432\u0430",
         AnswerMatch::Close, "Cyrillic with a full stop"},
        {"\u6771\u4EAC\u3002", "\u6771\u4EAC", AnswerMatch::Close, "CJK full stop"},
        {"\u4EAC\u90FD", "\u6771\u4EAC", AnswerMatch::Wrong, "another city in CJK"},
        {"\u0627\u0644\u0642\u0627\u0647\u0631\u0629",
         "\u0627\u0644\u0642\u064E\u0627\u0647"
         "\u0650\u0631\u064E\u0629",
         AnswerMatch::Close, "Arabic vowel marks"},
        {"\u0667", "7", AnswerMatch::Close, "Arabic-Indic digit"},
        // Long answers.
        {"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AND KEEPS RUNNING",
         "The quick brown fox jumps over the lazy dog and keeps runing", AnswerMatch::Close,
         "a long answer, one slip"},
        {"A QUICK BROWN FOX JUMPED OVER A LAZY CAT AND KEPT WALKING",
         "The quick brown fox jumps over the lazy dog and keeps running", AnswerMatch::Wrong,
         "a long answer, many slips"},
    };
    // A swap of two neighbours counts as one slip, so POLUX and POLLXU both pass Pollux, whose six
    // letters allow one, while POLX needs two. Digits are not forgiven as slips: APOLLO 12 against
    // Apollo 11 is one change within the one allowed for eight letters, yet it is Wrong. An
    // article that is the whole text stays, so THE does not meet The Who, which loses its article,
    // and texts of punctuation alone leave nothing to match.
    for (const auto& c : cases) {
        EXPECT_EQ(MatchAnswer(QString::fromUtf8(c.answer), QString::fromUtf8(c.solution)), c.match)
            << c.rule << ": " << c.answer << " / " << c.solution;
    }
}

// The hostile answer is 80000 characters of four kinds, each of which grows or vanishes when
// folded, so grading must not depend on expanding it all.
TEST(MatchAnswer, AVeryLongHostileAnswerIsWrongOrCloseAndCostsLittle) {
    const QString solution = QStringLiteral("Pollux");
    // Characters that fold to many, blanks that vanish, marks on marks.
    const QString hostile = QString(20000, QChar(0xFDFA)) + QString(20000, u' ') +
                            QString(20000, QChar(0x0301)) + QString(20000, u'!');
    EXPECT_EQ(MatchAnswer(hostile, solution), AnswerMatch::Wrong);
    // A solution this long allows over sixteen thousand slips, so one added letter is Close, but
    // the slips must still be counted over 100000 characters.
    EXPECT_EQ(MatchAnswer(QString(100000, u'x'), QString(100000, u'x') + u'y'), AnswerMatch::Close);
    // Twenty-four marks around POLLUX are still folded away, giving Close; the sixty in the next
    // case make it Wrong.
    EXPECT_EQ(
        MatchAnswer(QString(12, u'.') + QStringLiteral("POLLUX") + QString(12, u'?'), solution),
        AnswerMatch::Close);
    // Many times the solution's length: not read at all.
    EXPECT_EQ(
        MatchAnswer(QString(30, u'.') + QStringLiteral("POLLUX") + QString(30, u'?'), solution),
        AnswerMatch::Wrong);
    // An answer made only of unpaired high surrogates is Wrong.
    EXPECT_EQ(MatchAnswer(QString(50000, QChar(0xD800)), solution), AnswerMatch::Wrong);
}

// Each case shows one step. Text goes to lower case, blanks are trimmed and collapsed, and a
// leading The, A or An is dropped unless it is the whole text. Number words such as twenty and
// twenty five become digits while hundred stays a word, dashes become blanks and accents go. ß, Æ
// and Œ are spelt out, the ﬁ ligature is split so it can form five, and commas are dropped.
TEST(LenientForm, ShowsEachStep) {
    const struct {
        const char* text;
        const char* lenient;
    } cases[] = {
        {"  The  Beatles ", "beatles"},
        {"A", "a"},
        {"An Officer and a Gentleman", "officer and a gentleman"},
        {"Twenty five", "25"},
        {"twenty", "20"},
        {"one hundred", "1 hundred"},
        {"Saint-Exup\u00E9ry", "saint exupery"},
        {"Stra\u00DFe \u00C6sop \u0152uvre", "strasse aesop oeuvre"},
        {"\uFB01ve", "5"},
        {"1,000", "1000"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LenientForm(QString::fromUtf8(c.text)), QString::fromUtf8(c.lenient)) << c.text;
    }
}

// Blanks are not counted and the rest is divided by six, rounding down: new york has seven letters
// and gets one, beta geminorum has thirteen and gets two, and paris has five and gets none.
TEST(SlipsAllowed, OneForEveryFullSixCharactersWithoutBlanks) {
    EXPECT_EQ(SlipsAllowed(u"paris"), 0);
    EXPECT_EQ(SlipsAllowed(u"pollux"), 1);
    EXPECT_EQ(SlipsAllowed(u"new york"), 1);
    EXPECT_EQ(SlipsAllowed(u"beta geminorum"), 2);
    EXPECT_EQ(SlipsAllowed(u""), 0);
}

}  // namespace
}  // namespace kq
