// The chat client's own world: the client's link library, used through the link bridge, a
// helper process that loads the library (a 32-bit library cannot be loaded into a 64-bit
// program). InitDDE starts the bridge; each routine is one synchronous call over its pipe, and
// the callbacks the library makes during a call reach the console before the call returns.
// Texts cross the link as Windows-1252 and are converted here.
//
// A bridge that cannot start, a library that is missing or lacks a routine: InitDDE fails and
// LastError() names the file and the missing piece. A bridge that dies or hangs later: the host
// is told through the hint handler, a line that can no longer be said is reported with the
// status -1, and the other routines do nothing, so the console never waits on a dead link.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "link/bridge_process.h"
#include "link/world_link.h"

namespace kq {

struct ClientOptions {
    QString library;              // the link library, by default DefaultLinkLibrary()
    QString bridgeProgram;        // by default DefaultBridgeProgram()
    QStringList bridgeArguments;  // go before the library's path (a test runs wine this way)
    int startTimeoutMs = 15000;
    int callTimeoutMs = 10000;
};

// The client's link library: "wadapi.dll", found the way Windows finds libraries (the
// platform's own library name elsewhere).
QString DefaultLinkLibrary();

// The link bridge beside this program.
QString DefaultBridgeProgram();

// The status with which a line that the link could not carry is reported.
inline constexpr int kStatusLinkLost = -1;

class ClientWorld : public WorldLink {
public:
    explicit ClientWorld(ClientOptions options);

    bool InitDDE(const QString& name, LinkCallbacks callbacks) override;
    void DapiRegister(const QString& name) override;
    void DapiCommunicate(const QString& name, qint32 kind, const QString& first,
                         const QString& second) override;
    void DapiGetAllText(const QString& name) override;
    void DapiUnregister(const QString& name) override;
    void KillDDE() override;
    QString LastError() const override { return lastError_; }
    void SetHintHandler(std::function<void(const QString&)> handler) override {
        hint_ = std::move(handler);
    }

    // Linked or not, and why not; the chat itself shows in the client's own window.
    LinkState State() const override;

    bool Linked() const { return bridge_.Running(); }

private:
    bool Call(linkbridge::Type type, const QString& name, qint32 number = 0,
              const QString& first = QString(), const QString& second = QString());
    void Deliver(const linkbridge::Message& callback);
    void Lost();
    static std::string Bytes(const QString& text);
    static QString Text(const std::string& bytes);

    ClientOptions options_;
    BridgeProcess bridge_;
    LinkCallbacks callbacks_;
    QString lastError_;
    bool open_ = false;      // between a successful InitDDE and KillDDE
    bool lostTold_ = false;  // the host has heard that the link is lost
    std::function<void(const QString&)> hint_;
};

}  // namespace kq
