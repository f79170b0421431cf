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

void LeaderBoard::MergeRound(const std::vector<RoundScore>& round) {
    // What the board holds for each round player: the sum of their entries, how many there
    // are, and where the last of them stands.
    struct Held {
        long long total = 0;
        int entries = 0;
        int timesInRound = 0;
        std::size_t at = 0;
        bool staysPut = false;
    };
    // The players' holdings in a vector sized once, so that the pointers taken below stay
    // good; the hash maps names (views of the round's own) to them. A flat hash: its lookups,
    // one per board record, were most of the merge's cost with a node-based map.
    std::vector<Held> holdings;
    holdings.reserve(round.size());
    QHash<QStringView, Held*> held;
    held.reserve(static_cast<qsizetype>(round.size()));
    std::vector<Held*> heldOf;  // each round entry's player
    heldOf.reserve(round.size());
    for (const RoundScore& player : round) {
        Held*& entry = held[QStringView(player.name)];
        if (entry == nullptr) {
            entry = &holdings.emplace_back();
        }
        ++entry->timesInRound;
        heldOf.push_back(entry);
    }
    std::vector<Held*> ownerOf(records_.size(), nullptr);  // each record's, when in the round
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (Held* const found = held.value(QStringView(records_[i].name), nullptr)) {
            Held& owner = *found;
            owner.total += records_[i].total;
            ++owner.entries;
            owner.at = i;
            ownerOf[i] = &owner;
        }
    }
    // A player with one entry whose total stays the same (no points this round) keeps the
    // record where it stands; every other round player's entries make way for a new one per
    // time the player is in the round.
    std::vector<Record> changed;
    std::vector<std::size_t> wasAt;  // where each changed player stood; newcomers after all
    changed.reserve(round.size());
    wasAt.reserve(round.size());
    for (std::size_t k = 0; k < round.size(); ++k) {
        const RoundScore& player = round[k];
        Held& before = *heldOf[k];
        const int total = ClampPoints(player.points + before.total);
        if (before.timesInRound == 1 && before.entries == 1 && total == records_[before.at].total) {
            before.staysPut = true;
            continue;
        }
        std::string* key = before.entries > 0 ? &records_[before.at].key : nullptr;
        if (key != nullptr && before.timesInRound == 1) {
            // The old record goes below; its key moves to the new one.
            changed.push_back(MakeRecord(total, player.name, std::move(*key)));
        } else {
            changed.push_back(
                MakeRecord(total, player.name, key ? *key : CaseFoldKey(player.name)));
        }
        wasAt.push_back(before.entries > 0 ? before.at : records_.size());
    }
    std::vector<Record> kept;
    kept.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (ownerOf[i] == nullptr || ownerOf[i]->staysPut) {
            kept.push_back(std::move(records_[i]));
        }
    }
    records_ = std::move(kept);
    // In the order the players stood before: when everybody who scored got the same points,
    // as in most rounds, that is already their order now, and Place need not sort them.
    std::vector<std::size_t> order(changed.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&wasAt](std::size_t a, std::size_t b) { return wasAt[a] < wasAt[b]; });
    std::vector<Record> inOldOrder;
    inOldOrder.reserve(changed.size());
    for (const std::size_t k : order) {
        inOldOrder.push_back(std::move(changed[k]));
    }
    Place(std::move(inOldOrder));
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
