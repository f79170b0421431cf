// The phrase scrambler of "Find The Phrase" quizzes. Players see a hidden phrase three times,
// each time with more of its letters shown: the letters A to Z are hidden as "?", blanks show as
// "*", and every other character (digits, punctuation, lower-case or accented letters) shows as
// it is. The host chooses what share of the letters the third scramble shows; the positions are
// drawn at random. Everything here is a pure function of its arguments and the random source.
#pragma once

#include <QList>
#include <QString>
#include <array>

#include "core/services.h"

namespace kq {

// The share of letters the third scramble shows, in percent, is kept within these bounds.
inline constexpr int kLowestUnscramble = 40;
inline constexpr int kHighestUnscramble = 80;

// A phrase needs at least this many letters before it can be scrambled.
inline constexpr int kFewestScrambleLetters = 6;

// One of the 26 capital letters A to Z, the only characters a scramble hides.
bool IsPhraseLetter(QChar c);

// The number of letters A to Z in `phrase`.
int CountPhraseLetters(const QString& phrase);

// `phrase` with every letter A to Z replaced by "?" and every other character kept.
QString HideLetters(const QString& phrase);

// The percentage the wizard offers for a phrase of `letters` letters: 66 less the letters, but
// at least 50.
int DefaultUnscramble(int letters);

// What a percentage typed by the host comes to: the text the box then shows (the host's own
// text, or "80" or "40" when it asked for more or less, or for no number at all) and its value.
struct UnscramblePercent {
    QString text;
    double value = 0.0;
};
UnscramblePercent ClampUnscramble(const QString& typed);

struct PhraseScramble {
    // The three scrambles, the first showing the fewest letters; each as long as the phrase.
    std::array<QString, 3> scrambles;
    // The drawn positions pos(1) to pos(K), 1-based character positions in the phrase.
    QList<int> positions;
};

// Scrambles `phrase` at `percent` (kept within 40 to 80). K = the whole part of percent x n / 100
// positions are drawn, n being the number of letters: the first draw is taken as it comes, every
// later one is drawn again while it repeats an earlier position, falls on a non-letter, on
// position 1 or on position n. Scramble i shows the positions pos(j) with 3 x j <= i x K, and
// every blank of the phrase is "*" in all three. A phrase with fewer than 6 letters draws
// nothing and gives the hidden phrase three times.
PhraseScramble ScramblePhrase(const QString& phrase, double percent, Random& random);

}  // namespace kq
