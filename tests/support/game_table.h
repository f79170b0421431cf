// A world a scripted game is played in, as the script sees it: the console, the players by their
// part in the game, their private messages to the host, and what they heard from the host. One
// script is played over every world: the practice world, an IRC channel and the chat client.
#pragma once

#include <QString>
#include <QStringList>

#include "hosting/host_console.h"

namespace kq::test {

// The players' names in a world where names may hold blanks, by their part in a script.
inline QString NameWithBlanks(int player) {
    static const QStringList names = {"Blue Fox", "Old Tom",   "Al",
                                      "Alan",     "Lady Jade", "Merry Wanderer"};
    return names[player];
}

class GameTable {
public:
    virtual ~GameTable() = default;
    virtual HostConsole& Console() = 0;
    // The player with the part `player` in the script (0 to 5).
    virtual QString Name(int player) const = 0;
    // The player sends the host a private message; returns once the host's link has it.
    virtual void Esp(int player, const QString& text) = 0;
    // What the players heard from the host since the last call, to compare with `expected`.
    virtual QStringList Heard(const QStringList& expected) = 0;
};

}  // namespace kq::test
