// The link to the chat world: the six routines through which the host console registers,
// speaks and fetches the chat transcript, and the three callbacks through which the world
// answers. A backend calls the callbacks on the caller's thread before the routine returns.
// Texts cross as Unicode; a backend for a single-byte client converts at its own edge.
#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "link/simulated_players.h"

namespace kq {

// Where a link stands, for the host's chat window.
enum class LinkPhase {
    Closed,        // no console is linked, or the world could not be reached
    Connecting,    // on its way into the world for the first time
    Joined,        // in the world: lines said now reach the players
    Reconnecting,  // the world was lost and is being reached again; nothing said goes out
};

struct LinkState {
    LinkPhase phase = LinkPhase::Closed;
    QString reason;   // why the link is not joined (the last failure), in the host's words
    QString place;    // where the host speaks, such as an IRC channel; empty when it goes unsaid
    QString ownName;  // the host's name in the world, when the link knows it
    int unconfirmed = 0;  // lines taken but not yet known to have reached the world
    int waiting = 0;      // lines held back by the pacing, the console's own included
    qint64 waitMs = 0;    // about how long until the last of them goes out
};

// What the host is shown of the lines held back by the pacing: "12 lines waiting, about 12 s";
// empty when none waits.
inline QString LinesWaitingText(int lines, qint64 waitMs) {
    if (lines <= 0) {
        return QString();
    }
    const qint64 seconds = std::max<qint64>(1, (waitMs + 999) / 1000);
    return (lines == 1 ? QStringLiteral("1 line waiting")
                       : QStringLiteral("%1 lines waiting").arg(lines)) +
           QStringLiteral(", about %1 s").arg(seconds);
}

// Told about what a chat window shows. Each may be empty.
struct LinkWatcher {
    std::function<void(const QString& line)> lineAdded;
    std::function<void()> stateChanged;  // State() changed
};

struct LinkCallbacks {
    std::function<void(const QString& status)> onStatus;  // the number at its start is the status
    std::function<void(const QString& text, qint32 number, const QString& more)> onText;
    std::function<void(const QString& allText)> onAllText;  // the whole chat transcript
};

class WorldLink {
public:
    virtual ~WorldLink() = default;

    // Opens the link; false when the world cannot be reached (LastError() says why).
    virtual bool InitDDE(const QString& name, LinkCallbacks callbacks) = 0;
    virtual void DapiRegister(const QString& name) = 0;
    // Kind 0 with an empty first text says `second` in public chat as the host's avatar. The
    // outcome is reported through onStatus before the call returns; status 6 means "busy,
    // send it again". A line taken is on its way to the players: a link that paces its lines
    // answers busy until the line can go out, so Say returns when players are about to see it.
    virtual void DapiCommunicate(const QString& name, qint32 kind, const QString& first,
                                 const QString& second) = 0;
    // Hands the whole transcript, lines separated by CR LF, to onAllText before returning.
    virtual void DapiGetAllText(const QString& name) = 0;
    virtual void DapiUnregister(const QString& name) = 0;
    virtual void KillDDE() = 0;

    virtual QString LastError() const { return QString(); }

    // Where the link tells the host about its own state (a lost connection, say). Links
    // that have nothing to tell ignore it. A change of OwnName() always comes with a hint.
    virtual void SetHintHandler(std::function<void(const QString&)> handler) { (void)handler; }

    // The console holds `lines` more lines that it is about to say, the one it offers now
    // included (the rest of a round's scores, say): a link that paces its lines counts them
    // among the lines waiting. 0 once the console has said them all.
    virtual void SetLinesHeld(int lines) { (void)lines; }

    // The console is between rounds: no question is open, so the host's name may change now.
    // A link whose host lost its own name (an IRC nick taken meanwhile) takes it back here
    // where it is free again, and says so. It returns once the world has answered.
    virtual void BetweenRounds() {}

    // The lines of a round's scores, one a player, as this link says them: a link may pack
    // them into fewer lines (IRC with compact scores). Unchanged by default.
    virtual QStringList PackScores(const QStringList& lines) const { return lines; }

    // Told the lines held back by the pacing each time they change, in the host's words
    // (LinesWaitingText), and an empty text once none waits. Links that do not pace never
    // call it.
    void SetWaitingHandler(std::function<void(const QString&)> handler) {
        waitingHandler_ = std::move(handler);
        shownWaiting_.clear();
    }

    // The host's own name in the world, when the link knows it (an IRC nick, the practice
    // world's avatar): then that is the host's name, whatever anyone says in the chat. Empty
    // when the link cannot tell; the console then learns the name from its greeting.
    virtual QString OwnName() const { return QString(); }

    // --- What the host's chat window shows ---
    virtual LinkState State() const { return LinkState(); }
    // The transcript as it stands, oldest line first.
    virtual const QStringList& Transcript() const {
        static const QStringList none;
        return none;
    }
    void SetWatcher(LinkWatcher watcher) { watcher_ = std::move(watcher); }

    // The world's simulated players, when it has any (the practice world); none in a real world.
    virtual SimulatedPlayers* players() { return nullptr; }

protected:
    void NotifyLineAdded(const QString& line) const {
        if (watcher_.lineAdded) {
            watcher_.lineAdded(line);
        }
    }
    void NotifyStateChanged() const {
        if (watcher_.stateChanged) {
            watcher_.stateChanged();
        }
    }
    // Tells the waiting handler and the watcher of the lines waiting now, when that changed.
    void NotifyWaiting() {
        const LinkState state = State();
        const QString text = LinesWaitingText(state.waiting, state.waitMs);
        if (text != shownWaiting_) {
            shownWaiting_ = text;
            if (waitingHandler_) {
                waitingHandler_(text);
            }
            NotifyStateChanged();
        }
    }

private:
    LinkWatcher watcher_;
    std::function<void(const QString&)> waitingHandler_;
    QString shownWaiting_;
};

inline constexpr int kStatusBusy = 6;

}  // namespace kq
