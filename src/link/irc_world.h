// The IRC world: hosting a quiz in an IRC channel. The channel is the public chat, a private
// message to the host's nick is an ESP, and the transcript is what the link has seen since it
// joined, in the line shapes the console reads. Lines the host says are accepted at once and
// sent at a pace the server tolerates; a lost connection is retried with backoff, the channel
// rejoined, and the lines said meanwhile are sent after the rejoin, in order.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "core/services.h"
#include "link/irc_protocol.h"
#include "link/world_link.h"

class QTcpSocket;

namespace kq {

struct IrcOptions {
    IrcAddress address;
    QString nick;
    QString password;       // from the environment only; never logged or shown
    QString caFile;         // extra certificates to trust for ircs:// (a server's own CA)
    int burst = 5;          // lines that may go out at once
    int intervalMs = 1000;  // then one line per interval
    int registerTimeoutMs = 15000;
};

class IrcWorld : public WorldLink {
public:
    static constexpr int kTranscriptLimit = 32767;

    IrcWorld(IrcOptions options, Waiter& time);
    ~IrcWorld() override;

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

    const QStringList& Transcript() const { return transcript_; }
    bool Joined() const { return state_ == State::Joined; }
    int Reconnects() const { return reconnects_; }
    qsizetype Pending() const { return static_cast<qsizetype>(outgoing_.size()); }

    // Bytes a said line may take on the wire, leaving room for the prefix the server adds.
    int MaxTextBytes() const;

private:
    enum class State { Disconnected, Connecting, Registering, Joining, Joined };

    void Connect();
    void OnConnected();
    void OnReadyRead();
    void OnDisconnected();
    void HandleLine(const QByteArray& line);
    void HandleMessage(const IrcMessage& message);
    void Fail(const QString& reason);
    void Joined(bool rejoin);
    void SendRaw(const QByteArray& line);
    void SendPending();
    void ScheduleReconnect();
    void Append(const QString& line);
    void Hint(const QString& text);

    IrcOptions options_;
    Waiter& time_;
    LinkCallbacks callbacks_;
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray input_;
    State state_ = State::Disconnected;
    bool everJoined_ = false;
    bool quitting_ = false;
    bool initFinished_ = false;
    QString lastError_;
    QString nick_;
    QStringList transcript_;
    std::deque<QString> outgoing_;
    TokenBucket bucket_;
    QTimer sendTimer_;
    QTimer reconnectTimer_;
    int backoffMs_ = 1000;
    int reconnects_ = 0;
    std::function<void(const QString&)> hint_;
    std::function<void()> settled_;  // ends InitDDE's wait
};

}  // namespace kq
