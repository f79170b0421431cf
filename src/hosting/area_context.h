// What every area of the host console works through: the set its controls are registered in,
// the game it plays, the outside services, and the console's voice (saying a line, the
// countdown's one-second wait, the hint line), and the record of results. The console itself
// provides the voice.
#pragma once

#include <QString>
#include <QStringList>

#include "core/control_set.h"
#include "core/message_boxes.h"
#include "core/services.h"
#include "hosting/game_state.h"

namespace kq {

class ResultsRecord;

// The outside things the console works through.
struct ConsoleServices {
    MessageBoxes& boxes;
    Waiter& waiter;
    Clock& clock;
    Random& random;
};

// Thrown out of a running sequence (a countdown, a close-out, the start-up) once the host has
// pressed Exit: nothing of a closed console may be said, shown or written after that.
struct ConsoleClosed {};

class ConsoleVoice {
public:
    // Speaks one line into the world (nothing once the console has closed).
    virtual void Say(const QString& line) = 0;
    // Speaks lines one after another, as Say does; meanwhile the host sees how many wait.
    virtual void SayAll(const QStringList& lines) = 0;
    // Speaks `heading`, then a round's score lines, one a player, which the world may pack
    // into fewer lines where the host asked for compact scores.
    virtual void SayScores(const QString& heading, const QStringList& lines) = 0;
    // Lets a second pass with the window's events flowing; throws ConsoleClosed when the host
    // left during it.
    virtual void WaitOneSecond() = 0;
    // No question is open: the world may give the host back its own name now.
    virtual void BetweenRounds() = 0;
    // Throws ConsoleClosed once the host has left.
    virtual void EnsureOpen() const = 0;
    virtual bool Closed() const = 0;
    // Puts a hint on the hint line, within an event of the window.
    virtual void Hint(const QString& hint) = 0;
    // Puts a hint on the hint line from outside the window's events, and has it shown now.
    virtual void ShowHint(const QString& hint) = 0;
    // An OK box over the console.
    virtual void Tell(const QString& message) = 0;

protected:
    ~ConsoleVoice() = default;
};

struct AreaContext {
    ControlSet& controls;
    GameState& game;
    ConsoleServices services;
    ConsoleVoice& voice;
    ResultsRecord& results;  // what the game leaves for the results store
};

}  // namespace kq
