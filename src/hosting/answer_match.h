// How a player's free answer stands against the solution of a "Direct Answer" question: equal
// (the program accepts it), close (likely right, written differently: the host decides), or
// wrong. Pure rules; the review marks its entries by them.
//
// Equal: the answer, upper-cased and trimmed of blanks, is the solution upper-cased and trimmed.
//
// Close: not equal, but the lenient forms of the two (LenientForm) hold the same numbers in the
// same order, and the lenient answer is within SlipsAllowed(lenient solution) slips of the
// lenient solution. A slip is one character left out, one added, one changed, or two neighbours
// swapped. An answer whose lenient form is empty is never close, and neither is one more than
// four times as long as the solution and 32 characters (only an attack is that long).
#pragma once

#include <QString>
#include <QStringView>

namespace kq {

enum class AnswerMatch { Equal, Close, Wrong };

// The form in which answers are compared leniently, in this order:
// - compatibility forms and accents folded away (full-width "７" is "7", "é" is "e", the
//   ligature "ﬁ" is "fi"), and case folded; a few letters without a decomposition are spelled
//   out: ß ss, æ ae, œ oe, ø o, ł l, đ and ð d, þ th, ı i;
// - a dash is a blank; every other punctuation mark is dropped ("J.R.R." is "jrr", "O'Brien"
//   is "obrien", "1,000" is "1000"); any blank (tab, no-break space) is a blank;
// - the text split into words at blanks, so that repeated and outer blanks go;
// - a leading "the", "a" or "an" dropped when another word follows;
// - English number words up to ninety-nine written in digits ("seven" is "7", "twenty five"
//   and "twenty-five" are "25"); digits of any script written as 0 to 9;
// - the words joined by single blanks.
QString LenientForm(QStringView text);

// One slip for every full six characters of the lenient solution, blanks not counted: none up to
// five, one from six ("pollux"), two from twelve ("beta geminorum").
int SlipsAllowed(QStringView lenientSolution);

// The whole rule, for one answer and one solution.
AnswerMatch MatchAnswer(QStringView answer, QStringView solution);

// The same rule with the solution's side worked out once, for the many answers of one round.
class SolutionMatcher {
public:
    explicit SolutionMatcher(QStringView solution);
    AnswerMatch Match(QStringView answer) const;

private:
    QString upper_;    // the solution upper-cased and trimmed
    QString lenient_;  // its lenient form
    QString numbers_;  // the numbers in it, each followed by a blank
    int slips_ = 0;
};

}  // namespace kq
