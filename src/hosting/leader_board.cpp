#include "hosting/leader_board.h"

#include <QHash>
#include <algorithm>
#include <iterator>
#include <numeric>

#include "core/text_rules.h"

namespace kq {

namespace {

void AppendKeyValue(std::string& key, char32_t value) {
    key.push_back(static_cast<char>((value >> 16) & 0xFF));
    key.push_back(static_cast<char>((value >> 8) & 0xFF));
    key.push_back(static_cast<char>(value & 0xFF));
}

}  // namespace

std::string CaseFoldKey(const QString& name) {
    std::string key;
    key.reserve(3 * static_cast<std::size_t>(name.size()));
    char16_t previous = 0;
    for (const QChar unit : name) {
        const char16_t u = unit.unicode();
        if (u < 0x80) {
            AppendKeyValue(key, u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
        } else if (QChar::isLowSurrogate(u) && QChar::isHighSurrogate(previous)) {
            AppendKeyValue(key, QChar::toCaseFolded(QChar::surrogateToUcs4(previous, u)));
        } else {
            AppendKeyValue(key, QChar::toCaseFolded(static_cast<char32_t>(u)));
        }
        previous = u;
    }
    return key;
}

LeaderBoard::Record LeaderBoard::MakeRecord(long long total, const QString& name, std::string key) {
    Record record;
    record.total = ClampPoints(total);
    record.name = name;
    record.key = std::move(key);
    record.entry = TotalEntry(record.total, name);
    return record;
}

bool LeaderBoard::Before(const Record& a, const Record& b) {
    if (a.total != b.total) {
        return a.total < b.total;
    }
    if (const int folded = a.key.compare(b.key); folded != 0) {
        return folded < 0;
    }
    return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
}

void LeaderBoard::SetEntries(const QStringList& entries) {
    records_.clear();
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(entries.size()));
    for (const QString& entry : entries) {
        const QString name = TotalName(entry);
        records.push_back(MakeRecord(TotalOf(entry), name, CaseFoldKey(name)));
    }
    Place(std::move(records));
}

// What the board holds for one player of the round: the sum of the player's entries, how many
// there are, where the last of them stands, and whether that record stays as it is.
struct LeaderBoard::RoundPlayer {
    long long heldTotal = 0;
    int boardTotal = 0;  // after the round
    int entries = 0;
    int timesInRound = 0;
    std::size_t lastAt = 0;
    bool staysPut = false;
};

// The round's players, each once, and where the round's entries and the board's records find
// them. Names are views of the round's own, which outlives the merge.
struct LeaderBoard::RoundHoldings {
    std::vector<RoundPlayer> players;
    std::vector<std::size_t> playerOfEntry;  // for each round entry
    std::vector<int> playerOfRecord;         // for each record, -1 when not in the round
    // A flat hash: its lookups, one per board record, were most of the merge's cost with a
    // node-based map.
    QHash<QStringView, std::size_t> byName;
    // Where each new record's player stood before (the board's size for a newcomer).
    std::vector<std::size_t> wasAt;
};

std::vector<int> LeaderBoard::MergeRound(const std::vector<RoundScore>& round) {
    RoundHoldings holdings = GatherRoundPlayers(round);
    FindHoldings(holdings);
    std::vector<Record> changed = NewRecords(round, holdings);
    DropReplacedRecords(holdings);
    // In the order the players stood before: when everybody who scored got the same points,
    // as in most rounds, that is already their order now, and Place need not sort them.
    std::vector<std::size_t> order(changed.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&holdings](std::size_t a, std::size_t b) {
        return holdings.wasAt[a] < holdings.wasAt[b];
    });
    std::vector<Record> inOldOrder;
    inOldOrder.reserve(changed.size());
    for (const std::size_t k : order) {
        inOldOrder.push_back(std::move(changed[k]));
    }
    Place(std::move(inOldOrder));
    std::vector<int> totals;
    totals.reserve(round.size());
    for (const std::size_t player : holdings.playerOfEntry) {
        totals.push_back(holdings.players[player].boardTotal);
    }
    return totals;
}

LeaderBoard::RoundHoldings LeaderBoard::GatherRoundPlayers(
    const std::vector<RoundScore>& round) const {
    RoundHoldings holdings;
    holdings.players.reserve(round.size());
    holdings.playerOfEntry.reserve(round.size());
    holdings.byName.reserve(static_cast<qsizetype>(round.size()));
    for (const RoundScore& entry : round) {
        auto found = holdings.byName.find(QStringView(entry.name));
        if (found == holdings.byName.end()) {
            found = holdings.byName.insert(QStringView(entry.name), holdings.players.size());
            holdings.players.emplace_back();
        }
        const std::size_t player = *found;
        ++holdings.players[player].timesInRound;
        holdings.playerOfEntry.push_back(player);
    }
    return holdings;
}

void LeaderBoard::FindHoldings(RoundHoldings& holdings) const {
    holdings.playerOfRecord.assign(records_.size(), -1);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const auto found = holdings.byName.constFind(QStringView(records_[i].name));
        if (found == holdings.byName.cend()) {
            continue;
        }
        RoundPlayer& player = holdings.players[*found];
        player.heldTotal += records_[i].total;
        ++player.entries;
        player.lastAt = i;
        holdings.playerOfRecord[i] = static_cast<int>(*found);
    }
}

// A player with one entry whose total stays the same (no points this round) keeps the record
// where it stands; every other round player's entries make way for a new one per time the player
// is in the round.
std::vector<LeaderBoard::Record> LeaderBoard::NewRecords(const std::vector<RoundScore>& round,
                                                         RoundHoldings& holdings) {
    std::vector<Record> changed;
    changed.reserve(round.size());
    holdings.wasAt.reserve(round.size());
    for (std::size_t k = 0; k < round.size(); ++k) {
        const RoundScore& entry = round[k];
        RoundPlayer& player = holdings.players[holdings.playerOfEntry[k]];
        const int total = ClampPoints(entry.points + player.heldTotal);
        player.boardTotal = std::max(player.boardTotal, total);
        if (player.timesInRound == 1 && player.entries == 1 &&
            total == records_[player.lastAt].total) {
            player.staysPut = true;
            continue;
        }
        if (player.entries == 0) {
            changed.push_back(MakeRecord(total, entry.name, CaseFoldKey(entry.name)));
        } else if (player.timesInRound == 1) {
            // The old record goes; its key moves to the new one.
            changed.push_back(
                MakeRecord(total, entry.name, std::move(records_[player.lastAt].key)));
        } else {
            changed.push_back(MakeRecord(total, entry.name, records_[player.lastAt].key));
        }
        holdings.wasAt.push_back(player.entries > 0 ? player.lastAt : records_.size());
    }
    return changed;
}

void LeaderBoard::DropReplacedRecords(const RoundHoldings& holdings) {
    std::vector<Record> kept;
    kept.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const int player = holdings.playerOfRecord[i];
        if (player < 0 || holdings.players[static_cast<std::size_t>(player)].staysPut) {
            kept.push_back(std::move(records_[i]));
        }
    }
    records_ = std::move(kept);
}

bool LeaderBoard::TakeBackRound(const QStringList& roundEntries) {
    if (roundEntries.isEmpty() || records_.empty()) {
        return false;
    }
    // Every name's records in board order, so that each round entry finds the last one still
    // on the board.
    QHash<QString, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        byName[records_[i].name].push_back(i);
    }
    std::vector<bool> removed(records_.size(), false);
    std::vector<Record> reduced;
    for (const QString& entry : roundEntries) {
        const SplitRoundEntry split = SplitAtLastSpace(TrimSpaces(entry));
        const auto found = byName.find(split.name);
        if (found == byName.end() || found->empty()) {
            continue;
        }
        const std::size_t index = found->back();
        found->pop_back();
        removed[index] = true;
        const long long points = RoundHalfEven(NumericValue(split.points));
        reduced.push_back(
            MakeRecord(records_[index].total - points, split.name, records_[index].key));
    }
    if (reduced.empty()) {
        return false;
    }
    std::vector<Record> kept;
    kept.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (!removed[i]) {
            kept.push_back(std::move(records_[i]));
        }
    }
    records_ = std::move(kept);
    Place(std::move(reduced));
    return true;
}

void LeaderBoard::RemoveAt(qsizetype index) {
    if (index < 0 || index >= static_cast<qsizetype>(records_.size())) {
        return;
    }
    records_.erase(records_.begin() + index);
    entries_.removeAt(index);
}

void LeaderBoard::Place(std::vector<Record> changed) {
    if (!std::is_sorted(changed.begin(), changed.end(), Before)) {
        std::sort(changed.begin(), changed.end(), Before);
    }
    std::vector<Record> merged;
    merged.reserve(records_.size() + changed.size());
    std::merge(std::make_move_iterator(records_.begin()), std::make_move_iterator(records_.end()),
               std::make_move_iterator(changed.begin()), std::make_move_iterator(changed.end()),
               std::back_inserter(merged), Before);
    records_ = std::move(merged);
    entries_.clear();
    entries_.reserve(static_cast<qsizetype>(records_.size()));
    for (const Record& record : records_) {
        entries_.append(record.entry);
    }
}

}  // namespace kq
