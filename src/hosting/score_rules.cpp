/*
 * Builds and reads the two text formats the scoreboards keep: the round entry "name points" and
 * the total entry with its total zero-padded to five digits. It also turns lists of them into
 * spoken lines. RoundPoints applies the scheme to answers in arrival order, and ClampPoints bounds
 * every point value and total so the five digits always suffice.
 */
#include "hosting/score_rules.h"

#include <algorithm>
#include <array>

#include "core/text_rules.h"

namespace kq {

QString RoundEntry(const QString& name, int points) {
    QString entry;
    entry.reserve(name.size() + 7);
    entry.append(name).append(u' ');
    AppendPlainDecimal(entry, points);
    return entry;
}

// Splitting at the last space keeps a name that holds spaces whole, e.g. "Mary Ann 3" gives "Mary
// Ann" and "3". An entry with no space comes back as the name with empty points.
SplitRoundEntry SplitAtLastSpace(const QString& entry) {
    const qsizetype space = entry.lastIndexOf(u' ');
    if (space < 0) {
        return {entry, QString()};
    }
    return {entry.left(space), entry.mid(space + 1)};
}

QString TotalEntry(int total, const QString& name) {
    // By hand rather than with arg(): a round makes one of these for every player in it.
    int value = ClampPoints(total);
    std::array<char16_t, 6> digits{};
    digits[5] = u' ';
    for (int i = 4; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    QString entry;
    entry.reserve(6 + name.size());
    entry.append(QStringView(digits.data(), 6)).append(name);
    return entry;
}

int TotalOf(const QString& totalEntry) {
    return ClampPoints(RoundHalfEven(NumericValue(totalEntry.left(5))));
}

QString TotalName(const QString& totalEntry) {
    return MidFrom(totalEntry, 7);
}

int ClampPoints(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, kInt16Max));
}

std::vector<int> RoundPoints(const std::vector<bool>& correct, const ScoringScheme& scheme) {
    std::vector<int> points(correct.size(), 0);
    int counter = 0;
    // Only correct answers move the counter, so a wrong answer neither scores nor uses up a bonus
    // place, and the bonus replaces the points rather than adding to them. With ppq 1, 3 bonus
    // places and bonus 5, the answers right, wrong, right, right, right give 5, 0, 5, 5, 1.
    for (std::size_t k = 0; k < correct.size(); ++k) {
        if (!correct[k]) {
            continue;
        }
        ++counter;
        points[k] = ClampPoints(scheme.pointsPerQuestion);
        if (scheme.speedBonusOn && counter <= scheme.bonusPlaces) {
            points[k] = ClampPoints(scheme.speedBonus);
        }
    }
    return points;
}

QStringList RoundAnnouncement(const QStringList& roundEntries) {
    static const QString kScored = QStringLiteral(" scored ");
    QStringList lines;
    for (const QString& entry : roundEntries) {
        // Split at the last space as SplitAtLastSpace does, without copying either half.
        const qsizetype space = entry.lastIndexOf(u' ');
        const QStringView name = space < 0 ? QStringView(entry) : QStringView(entry).first(space);
        const QStringView points = space < 0 ? QStringView() : QStringView(entry).sliced(space + 1);
        if (NumericValue(points) > 0) {
            QString line;
            line.reserve(name.size() + kScored.size() + points.size());
            line.append(name).append(kScored).append(points);
            lines << line;
        }
    }
    if (lines.isEmpty()) {
        lines << QStringLiteral("No player got the correct answer");
    }
    return lines;
}

QStringList TotalsAnnouncement(const QStringList& totals) {
    if (totals.isEmpty()) {
        return {QStringLiteral("No player has scored")};
    }
    auto groupLine = [](int total, const QStringList& names) {
        return PlainDecimal(static_cast<long long>(total)) +
               (total == 1 ? QStringLiteral(" point ") : QStringLiteral(" points ")) +
               names.join(QStringLiteral(", "));
    };
    QStringList lines;
    // Groups neighbouring entries with equal totals, so it relies on board order, lowest first.
    // For example, "00003 Ann", "00003 Bob", "00007 Cy" give "3 points Ann, Bob", then "In the
    // lead ... on 7 points Cy".
    int groupTotal = TotalOf(totals.first());
    QStringList groupNames;
    for (const QString& entry : totals) {
        const int total = TotalOf(entry);
        if (total != groupTotal) {
            lines << groupLine(groupTotal, groupNames);
            groupNames.clear();
            groupTotal = total;
        }
        groupNames << TotalName(entry);
    }
    // The group still open when the loop ends holds the highest total, so only it gets the lead
    // prefix.
    lines << QStringLiteral("In the lead ... on ") + groupLine(groupTotal, groupNames);
    return lines;
}

}  // namespace kq
