// Pure rules of "Find The Phrase": the dash line said around a scramble and around the revealed
// phrase, how one stage judges an answer entry, the stage multiple, and which players a stage
// lists. A player scores in the first stage in which he answered, and only there.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "hosting/score_rules.h"

namespace kq {

// "-" repeated 1.8 times the phrase's length, rounded down: 18 for 10 characters, 19 for 11.
QString PhraseDashLine(const QString& phrase);

// An answer entry (name, no-break space, answer) as a stage judges it: the name trimmed, the
// answer trimmed and in capitals.
struct PhraseAnswer {
    QString name;
    QString answer;
};
PhraseAnswer SplitPhraseAnswer(const QString& entry);

// The points of stage `stage` for `points` earned with the scheme: times `firstMultiple` in
// stage 1, times `secondMultiple` in stage 2 (nearest whole number, halves to even), as they
// are in stage 3. Kept within 0 to 32767 like every other score.
int StagePoints(int points, int stage, double firstMultiple, double secondMultiple);

// The stage list: a round entry for every judged player, wrong answers included, in order, but
// none for a player who already has an entry in `earlierStages` (round entries of the earlier
// stages of the same phrase; names compared exactly).
QStringList StageEntries(const std::vector<RoundScore>& judged, const QStringList& earlierStages);

}  // namespace kq
