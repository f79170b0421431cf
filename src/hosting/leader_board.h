// The leader board as the console keeps it: one record per entry, with the player's name and
// total as a number, in board order. The entries the host sees ("00012 Blue Fox") are made from
// the records, each once when its record changes, so that a round touches only its own players'
// records: with 5,000 players on the board, re-reading, re-formatting and re-sorting every entry
// after every round cost a quarter of a round's close.
//
// The board is ordered as its entries always were: by total, then by name ignoring case, then by
// name with case, the same on every machine. Records compare their totals as numbers and their
// names by a key made once per record, which gives exactly the order of comparing the entries'
// text ignoring case and then with case.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "hosting/score_rules.h"

namespace kq {

class LeaderBoard {
public:
    // The entries in board order, as the leader-board list shows them.
    const QStringList& Entries() const { return entries_; }

    // Replaces the board with total entries as the program writes them (TotalEntry), in board
    // order whatever their order in `entries`.
    void SetEntries(const QStringList& entries);

    // Folds a round in: each round player gets one entry, the total of all their entries so far
    // plus the round points (a newcomer the round points alone); everybody else keeps theirs.
    // Returns each round entry's player's total on the board now, in round order (of a player
    // in the round twice, the higher: the total of the entry that stands last).
    std::vector<int> MergeRound(const std::vector<RoundScore>& round);

    // Ignore Round: takes each round entry's points ("name points") back from the last entry of
    // that name still on the board, once per round entry; a name no longer on the board is passed
    // over. True when anything changed.
    bool TakeBackRound(const QStringList& roundEntries);

    // Takes one entry off the board.
    void RemoveAt(qsizetype index);

private:
    struct Record {
        int total = 0;
        QString name;
        std::string key;  // CaseFoldKey(name)
        QString entry;    // TotalEntry(total, name)
    };

    // A record of `name` with `total` kept within 0 to 32767; `key` is CaseFoldKey(name).
    static Record MakeRecord(long long total, const QString& name, std::string key);
    static bool Before(const Record& a, const Record& b);
    // Puts `changed` (in any order) among the records, which are in board order, and makes the
    // entries again.
    void Place(std::vector<Record> changed);

    // The steps of MergeRound.
    struct RoundPlayer;
    struct RoundHoldings;
    RoundHoldings GatherRoundPlayers(const std::vector<RoundScore>& round) const;
    void FindHoldings(RoundHoldings& holdings) const;
    std::vector<Record> NewRecords(const std::vector<RoundScore>& round, RoundHoldings& holdings);
    void DropReplacedRecords(const RoundHoldings& holdings);

    std::vector<Record> records_;
    QStringList entries_;
};

// The key by which `name` is ordered ignoring case: each UTF-16 unit case-folded, except that a
// surrogate pair is folded as its character and stands at the place of its second unit, as Qt
// compares text ignoring case. Each of these values is written as three bytes, most significant
// first, so that comparing keys byte by byte (a memcmp) gives the order of QString::compare with
// Qt::CaseInsensitive.
std::string CaseFoldKey(const QString& name);

}  // namespace kq
