// The practice world as a table for the scripted games: the players post through the world
// itself, and what they heard is the host's lines in its transcript.
#pragma once

#include "support/console_rig.h"
#include "support/game_table.h"

namespace kq::test {

class PracticeTable : public GameTable {
public:
    explicit PracticeTable(ConsoleRig& rig) : rig_(rig) { mark_ = rig_.HostLines().size(); }
    HostConsole& Console() override { return *rig_.console; }
    QString Name(int player) const override { return NameWithBlanks(player); }
    void Esp(int player, const QString& text) override { rig_.world->PostEsp(Name(player), text); }
    QStringList Heard(const QStringList&) override {
        const QStringList lines = rig_.HostLines();
        const QStringList heard = lines.mid(mark_);
        mark_ = lines.size();
        return heard;
    }

private:
    ConsoleRig& rig_;
    qsizetype mark_ = 0;
};

}  // namespace kq::test
