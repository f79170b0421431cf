/*
 * Holds the stateless rules a phrase round uses: the dash line framing a scramble, splitting an
 * answer entry at its no-break space, scaling points by the stage multiple, and choosing which
 * judged players a stage lists. StageEntries reads names back from earlier entries with
 * SplitAtLastSpace, so it matches only entries in the form RoundEntry writes.
 */
#include "hosting/phrase_rules.h"

#include <QSet>

#include "core/text_rules.h"
#include "hosting/answer_rules.h"

namespace kq {

QString PhraseDashLine(const QString& phrase) {
    // 1.8 is nine fifths: counted in whole numbers, no length can fall a dash short by rounding.
    return QString(phrase.size() * 9 / 5, u'-');
}

PhraseAnswer SplitPhraseAnswer(const QString& entry) {
    // Only the first no-break space splits, so any later one stays inside the answer.
    const qsizetype separator = entry.indexOf(kNoBreakSpace);
    // Without a separator the whole entry is the name and the answer is empty.
    if (separator < 0) {
        return {TrimSpaces(entry), QString()};
    }
    return {TrimSpaces(entry.left(separator)), TrimSpaces(entry.mid(separator + 1)).toUpper()};
}

// Any stage other than 1 or 2, including 3 and 0, keeps the points unscaled and only clamps them.
// Example: 7 points times 2.5 gives 17.5, which rounds to the even 18.
int StagePoints(int points, int stage, double firstMultiple, double secondMultiple) {
    if (stage == 1) {
        return ClampPoints(RoundHalfEven(points * firstMultiple));
    }
    if (stage == 2) {
        return ClampPoints(RoundHalfEven(points * secondMultiple));
    }
    return ClampPoints(points);
}

QStringList StageEntries(const std::vector<RoundScore>& judged, const QStringList& earlierStages) {
    // Names of players who already hold an entry in an earlier stage of this phrase.
    QSet<QString> listedBefore;
    listedBefore.reserve(earlierStages.size());
    for (const QString& entry : earlierStages) {
        listedBefore.insert(SplitAtLastSpace(entry).name);
    }
    QStringList entries;
    for (const RoundScore& player : judged) {
        if (!listedBefore.contains(player.name)) {
            entries << RoundEntry(player.name, player.points);
        }
    }
    return entries;
}

}  // namespace kq
