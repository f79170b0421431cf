// The link to the chat world: the six routines through which the host console registers,
// speaks and fetches the chat transcript, and the three callbacks through which the world
// answers. A backend calls the callbacks on the caller's thread before the routine returns.
// Texts cross as Unicode; a backend for a single-byte client converts at its own edge.
#pragma once

#include <QString>
#include <functional>

namespace kq {

struct QuestionTable;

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
    // send it again".
    virtual void DapiCommunicate(const QString& name, qint32 kind, const QString& first,
                                 const QString& second) = 0;
    // Hands the whole transcript, lines separated by CR LF, to onAllText before returning.
    virtual void DapiGetAllText(const QString& name) = 0;
    virtual void DapiUnregister(const QString& name) = 0;
    virtual void KillDDE() = 0;

    virtual QString LastError() const { return QString(); }

    // Where the link tells the host about its own state (a lost connection, say). Links
    // that have nothing to tell ignore it.
    virtual void SetHintHandler(std::function<void(const QString&)> handler) { (void)handler; }

    // Told the quiz the console has loaded; backends that simulate players use it so that
    // their players can answer. The others ignore it.
    virtual void QuizLoaded(const QString& type, const QuestionTable& table) {
        (void)type;
        (void)table;
    }
};

inline constexpr int kStatusBusy = 6;

}  // namespace kq
