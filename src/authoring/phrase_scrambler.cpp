#include "authoring/phrase_scrambler.h"

#include <algorithm>
#include <cmath>

#include "core/text_rules.h"

namespace kq {

bool IsPhraseLetter(QChar c) {
    return c >= u'A' && c <= u'Z';
}

int CountPhraseLetters(const QString& phrase) {
    return static_cast<int>(std::count_if(phrase.begin(), phrase.end(), IsPhraseLetter));
}

QString HideLetters(const QString& phrase) {
    QString hidden = phrase;
    for (QChar& c : hidden) {
        if (IsPhraseLetter(c)) {
            c = u'?';
        }
    }
    return hidden;
}

int DefaultUnscramble(int letters) {
    return std::max(66 - letters, 50);
}

UnscramblePercent ClampUnscramble(const QString& typed) {
    UnscramblePercent percent{typed, NumericValue(typed)};
    if (percent.value > kHighestUnscramble) {
        percent.text = PlainDecimal(static_cast<long long>(kHighestUnscramble));
    } else if (percent.value < kLowestUnscramble) {
        percent.text = PlainDecimal(static_cast<long long>(kLowestUnscramble));
    }
    percent.value = NumericValue(percent.text);
    return percent;
}

namespace {

// One draw: any character position of the phrase, 1 to `length`.
int DrawPosition(int length, Random& random) {
    const int drawn = 1 + static_cast<int>(random.Uniform() * static_cast<double>(length));
    return std::min(drawn, length);  // a product rounded up to `length` must not pass the end
}

QList<int> DrawPositions(const QString& phrase, int letters, int count, Random& random) {
    const int length = static_cast<int>(phrase.size());
    QList<int> positions;
    if (count >= 1) {
        positions.append(DrawPosition(length, random));
    }
    while (positions.size() < count) {
        const int drawn = DrawPosition(length, random);
        // Position n (the number of letters) is refused, whatever character stands there.
        const bool refused = positions.contains(drawn) || !IsPhraseLetter(phrase[drawn - 1]) ||
                             drawn == 1 || drawn == letters;
        if (!refused) {
            positions.append(drawn);
        }
    }
    return positions;
}

}  // namespace

PhraseScramble ScramblePhrase(const QString& phrase, double percent, Random& random) {
    PhraseScramble result;
    const QString hidden = HideLetters(phrase);
    result.scrambles.fill(hidden);
    const int letters = CountPhraseLetters(phrase);
    if (letters < kFewestScrambleLetters) {
        return result;
    }
    // Within 40 to 80 percent at least two and at most n - 2 positions are drawn, and at least
    // n - 3 letters stand where a later draw may fall: the drawing always ends.
    const double share = std::clamp(percent, static_cast<double>(kLowestUnscramble),
                                    static_cast<double>(kHighestUnscramble));
    const int count = static_cast<int>(std::floor(share * letters / 100.0));
    result.positions = DrawPositions(phrase, letters, count, random);

    for (int i = 1; i <= 3; ++i) {
        QString& scramble = result.scrambles[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= count; ++j) {
            if (3 * j <= i * count) {
                const int at = result.positions[j - 1] - 1;
                scramble[at] = phrase[at];
            }
        }
        for (qsizetype at = 0; at < phrase.size(); ++at) {
            if (phrase[at] == u' ') {
                scramble[at] = u'*';
            }
        }
    }
    return result;
}

}  // namespace kq
