// What a world with simulated players offers besides hosting: speaking as one of its players,
// playing a loaded chat client that refuses some of the host's lines, letting its players'
// lines come as time passes, and telling its players the quiz so that they can answer it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/services.h"

namespace kq {

class SimulatedPlayers {
public:
    // How a player answers question `k` of the quiz being played, rightly or not; none when the
    // player does not know (the player then sends a number at random).
    using Answerer = std::function<std::optional<QString>(int k, bool correct, Random& random)>;

    virtual QStringList PlayerNames() const = 0;
    virtual void PostPublic(const QString& name, const QString& text) = 0;
    virtual void PostEsp(const QString& name, const QString& text) = 0;
    // The chance that the world refuses a line of the host's as busy.
    virtual void SetBusyChance(double chance) = 0;
    // Lets the players' lines that are due come into the chat.
    virtual void Advance() = 0;
    // Tells the players the quiz being played.
    virtual void SetQuiz(Answerer answerer) = 0;

protected:
    ~SimulatedPlayers() = default;
};

}  // namespace kq
