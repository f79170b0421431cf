// Pure rules of scoring: the round and total entry formats, the points of a round with the
// speed bonus, and the spoken scoreboards (the board itself is a LeaderBoard). Points and
// totals are 16-bit numbers kept within 0 to 32767, so a huge or negative value never wraps
// around and never writes an entry that sorts out of place.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kq {

// One player's points in a round.
struct RoundScore {
    QString name;
    int points = 0;
};

// Round entry: the name, one space, the points in plain decimal.
QString RoundEntry(const QString& name, int points);

// A round entry split at its last space: the name, and the points text.
struct SplitRoundEntry {
    QString name;
    QString points;
};
SplitRoundEntry SplitAtLastSpace(const QString& entry);

// Total entry: the total padded with zeros to five digits, one space, the name.
QString TotalEntry(int total, const QString& name);
int TotalOf(const QString& totalEntry);        // the value of its first five characters
QString TotalName(const QString& totalEntry);  // character 7 on

// Points and totals stop at these limits.
int ClampPoints(long long value);

// The scheme as the scorers read it from the choosers at the moment they score.
struct ScoringScheme {
    int pointsPerQuestion = 1;  // ppq
    double bonusPlaces = 1;     // first
    int speedBonus = 1;         // speed_bonus
    bool speedBonusOn = false;  // the speed-bonus sentence is not empty
};

// Step B for a list of answers in order: a correct answer gets the points per question, or the
// speed bonus while it is among the first `bonusPlaces` correct answers; a wrong one gets 0 and
// takes no bonus place.
std::vector<int> RoundPoints(const std::vector<bool>& correct, const ScoringScheme& scheme);

// The lines of the round-score announcement after its heading: one per player with points,
// or "No player got the correct answer".
QStringList RoundAnnouncement(const QStringList& roundEntries);

// The lines of the total-score announcement after its heading: one per distinct total, lowest
// first, the leaders last, or "No player has scored".
QStringList TotalsAnnouncement(const QStringList& totals);

}  // namespace kq
