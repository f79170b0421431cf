// The IRC world: hosting a quiz in an IRC channel. The channel is the public chat, a private
// message to the host's nick is an ESP, and the transcript is what the link has seen since it
// joined, in the line shapes the console reads.
//
// Lines are paced the way servers tolerate (a burst, then one line per interval), and the link
// takes a line only when it can go out at once: otherwise, and while the host is outside the
// channel, it answers busy and Say offers the line again. So Say returns when players are about
// to see the line, and the console's count, its prompt and the cut point for answers keep step
// with what players see. A line enters the transcript as it goes out, and a PING follows it;
// the line is said for good once the server's PONG is back. Lines still unconfirmed when the
// connection is lost go out again after the rejoin, in order and once each, and keep their
// place in the transcript, so that answers to a prompt that did reach players still count. A
// lost connection is retried with backoff; a nick taken meanwhile makes the host take another
// at once and tell the channel. A host kicked from the channel joins it again; a join refused
// after that is tried again only where a later try can pass (a full channel, one for invited
// or registered users), not after a ban, a wrong key or a channel that is gone.
//
// Every connection opens with capability negotiation: the link asks for sasl, echo-message and
// message-tags where the server offers them and works with any of them missing (a server that
// knows no CAP simply registers the host). With a login password the host logs in to its
// account through SASL PLAIN before registration ends, so the channel is joined only once the
// login succeeded; a refused login ends the attempt and is not retried, since the same password
// would be refused again. Where the server offers no SASL, the host identifies to NickServ
// after registering and joins once it confirms (or, after a bounded wait, without it; a
// confirmation that comes later still lets it into a channel for registered users). With a
// client certificate the login is SASL EXTERNAL instead: the server knows the account by the
// certificate's fingerprint, and no password goes anywhere.
//
// Where the server offers echo-message, a host line is said for good when its echo comes back
// (the text players see) instead of the PONG of a PING behind it; lines resent after a
// reconnect are matched to their echoes in order like any other, so none is said twice.
//
// A host logged in to its account whose nick someone else holds (a ghost of its own, an
// impostor, or the services after they renamed the host) asks the nick service to RECOVER it
// between rounds, or at the start before it joins; without a login it waits for the nick to
// free up (and at the start a nick in use ends the attempt).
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
#include "link/line_pacer.h"
#include "link/world_link.h"

class QSslSocket;
class QTcpSocket;

namespace kq {

struct IrcOptions {
    IrcAddress address;
    QString nick;
    QString password;       // from the environment only; never logged or shown
    QString account;        // the account to log in to; empty: the nick
    QString loginPassword;  // the account's password (never logged or shown); empty: no login
    bool allowPlaintextLogin = false;  // send the login password over a connection without TLS
    QString caFile;              // extra certificates to trust for ircs:// (a server's own CA)
    QString certFile;            // a client certificate that logs in (SASL EXTERNAL); TLS only
    QString keyFile;             // its private key; empty: in certFile
    int burst = 5;               // lines that may go out at once, and at most unconfirmed
    int intervalMs = 1000;       // then one line per interval (slower where the server is slower)
    bool compactScores = false;  // a round's scores packed into as few lines as fit
    int registerTimeoutMs = 15000;
    int identifyTimeoutMs = 10000;  // how long the nick service may take to confirm a login
    int confirmTimeoutMs = 30000;   // a server that leaves lines unconfirmed this long is lost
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
    // The transcript, and after it the host's lines that were taken but have not gone out
    // yet: a prompt said is always where the answer collection looks for it.
    void DapiGetAllText(const QString& name) override;
    void DapiUnregister(const QString& name) override;
    void KillDDE() override;
    QString LastError() const override { return lastError_; }
    void SetHintHandler(std::function<void(const QString&)> handler) override {
        hint_ = std::move(handler);
    }
    QString OwnName() const override { return nick_; }
    LinkState State() const override;
    void SetLinesHeld(int lines) override;
    QStringList PackScores(const QStringList& lines) const override;
    void BetweenRounds() override;
    const QStringList& Transcript() const override { return transcript_; }

    bool Joined() const { return stage_ == Stage::Joined; }
    int Reconnects() const { return reconnects_; }
    qsizetype Pending() const { return pacer_.Pending(); }
    qsizetype InFlight() const { return pacer_.InFlight(); }
    // The capabilities the server granted on this connection.
    const QStringList& Capabilities() const { return caps_; }
    // PINGs sent to confirm lines since the start (none while the server echoes lines).
    qint64 PingsSent() const { return pacer_.PingsSent(); }
    // Whether the host is logged in to its account on this connection.
    bool LoggedIn() const { return loggedIn_; }
    // The pace the link keeps now: the chosen interval, or longer where the server showed
    // that it holds lines back at that pace.
    qint64 PaceMs() const { return pacer_.PaceMs(); }

    // Bytes a said line may take on the wire, leaving room for the prefix the server adds.
    int MaxTextBytes() const;

private:
    static constexpr int kMaxBackoffMs = 30000;
    static constexpr int kMaxNickAttempts = 9;
    // The server asks the services for the nick, and they answer through it: two round trips.
    static constexpr int kRecoverAnswerMs = 5000;

    enum class Stage {
        Disconnected,
        Connecting,
        Registering,
        Identifying,
        Recovering,  // at the start, taking the host's nick back before it joins
        Joining,
        Joined
    };

    void Connect();
    void OnConnected();
    void OnReadyRead();
    void OnSocketClosed();
    void LoseConnection(const QString& reason);
    void HandleMessage(const IrcMessage& message);
    // Hands a line to the handler of its command; false when none takes it.
    bool Dispatch(const IrcMessage& message);
    // A line no handler took: what people do, for the transcript.
    void OnChat(const IrcMessage& message);
    void OnISupport(const IrcMessage& message);
    // These take their line only where it concerns the host (false: it is chat).
    bool OnKick(const IrcMessage& message);
    bool OnNotice(const IrcMessage& message);
    bool OnNoSuchNick(const IrcMessage& message);
    bool OnJoin(const IrcMessage& message);
    void OnRegistered(const IrcMessage& message);
    void OnNickRefused(const IrcMessage& message);
    void OnPong(const IrcMessage& message);
    void OnCap(const IrcMessage& message);
    // The server's LINELEN, where it leaves room for the host's lines.
    void OnLineLength(const IrcMessage& message);
    void OnEcho(const IrcMessage& message);
    // Lines were confirmed (by a PONG or an echo): what waits may go.
    void OnLinesConfirmed();
    void OnNickServNotice(const QString& text);
    // NickServ's answer to RECOVER: the nick is the host's once the services hand it over, or
    // free for the host to take once they have let go of it.
    void OnRecoverReply();
    // The start's recovery of the nick is over, one way or the other: the host joins.
    void AskForNickBack();  // through the nick service, for a host logged in to its account
    void RecoveryDone();
    void JoinChannel();
    // A refused join is tried again only where that can help.
    void OnJoinRefused(const IrcMessage& message);
    bool JoinMayPassLater(const QByteArray& refusal) const;
    void GiveUpJoin(const QString& reason);
    void OnKicked(const IrcMessage& message);
    bool Echoes() const { return caps_.contains(QStringLiteral("echo-message")); }
    void RequestCaps();
    void EndCapNegotiation();
    void OnAuthenticate(const IrcMessage& message);
    void OnSaslReply(SaslReply reply, const IrcMessage& message);
    // Ends a login that did not go through; `refused` when trying again would be refused too.
    void LoginFailed(const QString& reason, bool refused);
    QString Account() const;
    // Logging in with the client certificate rather than a password.
    bool ByCertificate() const { return !options_.certFile.isEmpty(); }
    bool WantsLogin() const { return ByCertificate() || !options_.loginPassword.isEmpty(); }
    QString Mechanism() const;
    // Hands the client certificate and its key to a TLS socket; false (having failed) when
    // they cannot be read.
    bool UseCertificate(QSslSocket& socket);
    // Why a server that does not offer this program's SASL mechanism cannot log the host in.
    QString NoSuchLogin(const QString& offered) const;
    void OnOwnNickChanged(const QString& newNick);
    void Fail(const QString& reason);
    void Joined(bool rejoin);
    void SendRaw(const QByteArray& line);
    bool CanTakeLine();
    void SendPending();
    void ScheduleReconnect();
    void Append(const QString& line);
    void Hint(const QString& text);
    void SetPhase(LinkPhase phase, const QString& reason);
    QString HostLine(const QString& text) const { return nick_ + QStringLiteral(": ") + text; }
    QString Server() const;

    IrcOptions options_;
    Waiter& time_;
    LinkCallbacks callbacks_;
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray input_;
    Stage stage_ = Stage::Disconnected;
    LinkPhase phase_ = LinkPhase::Closed;
    QString phaseReason_;
    bool everJoined_ = false;
    bool quitting_ = false;
    bool initFinished_ = false;
    QString lastError_;
    QString lossReason_;  // why the connection went, when the link knows better than the socket
    QString nick_;
    QStringList formerNicks_;             // the host's nicks that were taken by others in this run
    QString announcement_;                // said to the channel once the host is back in it
    bool renamedByServices_ = false;      // they would only rename a nick taken back again
    std::function<void()> nickAnswered_;  // ends BetweenRounds' wait
    int nickAttempt_ = 0;
    int maxNickLength_ = 30;
    int lineLength_ = 512;  // bytes a line may take on the wire, CR LF included
    QList<QPair<QString, QString>> offeredCaps_;  // as CAP LS lists them, on this connection
    QStringList caps_;                            // granted on this connection
    bool capOpen_ = false;                        // registration waits for our CAP END
    bool authenticating_ = false;                 // a SASL exchange is under way
    bool loggedIn_ = false;
    bool everLoggedIn_ = false;          // the account took the login earlier in this run
    bool everSasl_ = false;              // and through SASL
    bool identifyWithNickServ_ = false;  // the server offers no SASL on this connection
    bool identifyPending_ = false;       // IDENTIFY sent, and NickServ has not answered yet
    bool recovering_ = false;            // RECOVER sent, and not answered yet
    QString nickHeldReason_;  // at the start, the server's word that the host's nick is taken
    QTimer recoverTimer_;
    QTimer identifyTimer_;
    QString saslMechanisms_;  // what the server said it takes (908), for the host
    QStringList transcript_;
    LinePacer pacer_;
    QTimer sendTimer_;
    QTimer reconnectTimer_;
    QTimer confirmTimer_;
    QTimer joinTimer_;        // the next JOIN after a kick or a refusal that may pass later
    QByteArray joinRefusal_;  // the numeric of the last refused join, until the host is in
    QString joinRefusalReason_;
    int joinBackoffMs_ = 1000;
    int backoffMs_ = 1000;
    int reconnects_ = 0;
    std::function<void(const QString&)> hint_;
    std::function<void()> settled_;  // ends InitDDE's wait
};

}  // namespace kq
