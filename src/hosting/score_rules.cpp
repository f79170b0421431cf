#include "hosting/score_rules.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/text_rules.h"

namespace kq {

QString RoundEntry(const QString& name, int points) {
    return name + u' ' + PlainDecimal(static_cast<long long>(points));
}

SplitRoundEntry SplitAtLastSpace(const QString& entry) {
    const qsizetype space = entry.lastIndexOf(u' ');
    if (space < 0) {
        return {entry, QString()};
    }
    return {entry.left(space), entry.mid(space + 1)};
}

QString TotalEntry(int total, const QString& name) {
    return QStringLiteral("%1 ").arg(ClampPoints(total), 5, 10, QChar(u'0')) + name;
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

void SortTotals(QStringList& totals) {
    std::sort(totals.begin(), totals.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

QStringList MergeRoundIntoTotals(const QStringList& totals, const std::vector<RoundScore>& round) {
    QHash<QString, long long> oldTotals;
    oldTotals.reserve(totals.size());
    for (const QString& entry : totals) {
        oldTotals[TotalName(entry)] += TotalOf(entry);
    }
    QStringList merged;
    merged.reserve(static_cast<qsizetype>(round.size()) + totals.size());
    QSet<QString> inRound;
    inRound.reserve(static_cast<qsizetype>(round.size()));
    for (const RoundScore& player : round) {
        const long long sum = static_cast<long long>(player.points) + oldTotals.value(player.name);
        merged.append(TotalEntry(ClampPoints(sum), player.name));
        inRound.insert(player.name);
    }
    for (const QString& entry : totals) {
        if (!inRound.contains(TotalName(entry))) {
            merged.append(entry);
        }
    }
    SortTotals(merged);
    return merged;
}

QStringList RoundAnnouncement(const QStringList& roundEntries) {
    QStringList lines;
    for (const QString& entry : roundEntries) {
        const SplitRoundEntry split = SplitAtLastSpace(entry);
        if (NumericValue(split.points) > 0) {
            lines << split.name + QStringLiteral(" scored ") + split.points;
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
    lines << QStringLiteral("In the lead ... on ") + groupLine(groupTotal, groupNames);
    return lines;
}

QStringList TakeBackRound(const QStringList& totals, const QStringList& roundEntries,
                          bool& changed) {
    changed = false;
    if (roundEntries.isEmpty() || totals.isEmpty()) {
        return totals;
    }
    // Every name's entries, so that each round entry finds the last one still on the board.
    QHash<QString, QList<qsizetype>> byName;
    for (qsizetype i = 0; i < totals.size(); ++i) {
        byName[TotalName(totals[i])].append(i);
    }
    std::vector<bool> removed(static_cast<std::size_t>(totals.size()), false);
    QStringList reduced;
    for (const QString& entry : roundEntries) {
        const SplitRoundEntry split = SplitAtLastSpace(TrimSpaces(entry));
        auto found = byName.find(split.name);
        if (found == byName.end() || found->isEmpty()) {
            continue;
        }
        const qsizetype index = found->takeLast();
        removed[static_cast<std::size_t>(index)] = true;
        const long long points = RoundHalfEven(NumericValue(split.points));
        reduced << TotalEntry(ClampPoints(TotalOf(totals[index]) - points), split.name);
    }
    if (reduced.isEmpty()) {
        return totals;
    }
    changed = true;
    QStringList result;
    for (qsizetype i = 0; i < totals.size(); ++i) {
        if (!removed[static_cast<std::size_t>(i)]) {
            result << totals[i];
        }
    }
    result += reduced;
    SortTotals(result);
    return result;
}

}  // namespace kq
