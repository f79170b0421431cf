/*
 * Runs a quiz host's link to one IRC channel: it opens a TCP or TLS socket, registers with
 * capability negotiation, joins the channel and passes the host's lines through a LinePacer that
 * releases them at the allowed pace and holds them until a PONG or an echo confirms them. InitDDE
 * blocks in a local event loop until Joined or Fail calls settled_, or the register timeout fails
 * the attempt. Single-shot timers drive the rest: sendTimer_ pumps the pacer again,
 * reconnectTimer_ reconnects with doubling backoff, joinTimer_ resends JOIN, and confirmTimer_
 * drops a connection that leaves lines unconfirmed. Until the first join or the end of InitDDE,
 * Fail ends the attempt and records lastError_; after that it only passes a hint. KillDDE sets
 * quitting_, and SendPending sends QUIT once the pacer is idle.
 */
#include "link/irc_world.h"

#include <QEventLoop>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace kq {

namespace {

// The same limit also skips a complete line longer than this in OnReadyRead instead of parsing it.
constexpr qsizetype kMaxInputLine = 8192;  // longer input without a line break is dropped

}  // namespace

// Every timer is single-shot and its handler checks the stage again, since the stage may have
// moved on before the timer fires.
IrcWorld::IrcWorld(IrcOptions options, Waiter& time)
    : options_(std::move(options)),
      time_(time),
      nick_(options_.nick),
      pacer_(options_.burst, options_.intervalMs) {
    sendTimer_.setSingleShot(true);
    // SendPending arms this timer with the pacer's wakeInMs, so held lines go out once the window
    // opens.
    QObject::connect(&sendTimer_, &QTimer::timeout, [this] { SendPending(); });
    reconnectTimer_.setSingleShot(true);
    QObject::connect(&reconnectTimer_, &QTimer::timeout, [this] { Connect(); });
    joinTimer_.setSingleShot(true);
    QObject::connect(&joinTimer_, &QTimer::timeout, [this] {
        // A JOIN retry armed before the connection went, or before another JOIN got in, does
        // nothing.
        if (stage_ != Stage::Joining) {
            return;
        }
        if (!joinRefusal_.isEmpty() && !JoinMayPassLater(joinRefusal_)) {
            GiveUpJoin(joinRefusalReason_);  // the login that might have opened it was refused
            return;
        }
        SendRaw("JOIN " + options_.address.channel.toUtf8());
    });
    identifyTimer_.setSingleShot(true);
    QObject::connect(&identifyTimer_, &QTimer::timeout, [this] {
        if (stage_ == Stage::Identifying) {
            // Whole seconds by integer division: an identifyTimeoutMs of 10000 reads "10 s", and
            // 1500 would read "1 s".
            Hint(QStringLiteral("NickServ has not confirmed the login as %1 within %2 s; the host "
                                "joins %3 without it.")
                     .arg(Account())
                     .arg(options_.identifyTimeoutMs / 1000)
                     .arg(options_.address.channel));
            JoinChannel();
        }
    });
    recoverTimer_.setSingleShot(true);
    QObject::connect(&recoverTimer_, &QTimer::timeout, [this] {
        if (stage_ == Stage::Recovering) {
            RecoveryDone();  // the host starts under the nick it has
        }
    });
    confirmTimer_.setSingleShot(true);
    QObject::connect(&confirmTimer_, &QTimer::timeout, [this] {
        // The stage check keeps an expiry during a rejoin from dropping the new connection.
        if (pacer_.Unconfirmed() && stage_ == Stage::Joined) {
            LoseConnection(QStringLiteral("the server has not answered for %1 s")
                               .arg(options_.confirmTimeoutMs / 1000));
        }
    });
}

// Signals are cut first, so the abort cannot reach OnSocketClosed or the error handler while the
// object is being destroyed.
IrcWorld::~IrcWorld() {
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
}

int IrcWorld::MaxTextBytes() const {
    // 512 bytes a line unless the server says otherwise (LINELEN); a nick the server made
    // very long still leaves a byte, so that a line always goes out in pieces that end.
    return std::max(1, TextBytesFor(lineLength_, nick_, options_.address.channel));
}

QString IrcWorld::Server() const {
    return options_.address.host;
}

LinkState IrcWorld::State() const {
    LinkState state;
    state.phase = phase_;
    state.reason = phaseReason_;
    state.place = QStringLiteral("%1 on %2").arg(options_.address.channel, Server());
    state.ownName = nick_;
    // Counts both the lines queued in the pacer and those written but not yet confirmed.
    state.unconfirmed = static_cast<int>(pacer_.Pending() + pacer_.InFlight());
    // Wait figures come from the pacer's timing on a live channel, so they are reported only while
    // joined.
    if (stage_ == Stage::Joined) {
        const LinePacer::Waiting waiting = pacer_.LinesWaiting(time_.SteadyMs(), Echoes());
        state.waiting = waiting.lines;
        state.waitMs = waiting.waitMs;
    }
    return state;
}

void IrcWorld::SetLinesHeld(int lines) {
    pacer_.SetHeld(lines);
    NotifyWaiting();
}

// With compactScores off the lines pass unchanged; otherwise they are joined with " | " into lines
// of at most MaxTextBytes.
QStringList IrcWorld::PackScores(const QStringList& lines) const {
    if (!options_.compactScores) {
        return lines;
    }
    return PackLines(lines, QStringLiteral(" | "), MaxTextBytes());
}

void IrcWorld::SetPhase(LinkPhase phase, const QString& reason) {
    phase_ = phase;
    phaseReason_ = reason;
    NotifyStateChanged();
}

// Returns true at once when an earlier console left the host in the channel, keeping the
// transcript and the pacer as they are; otherwise it resets this run's state, rejects unsafe login
// setups before connecting, and waits for the join or a failure.
bool IrcWorld::InitDDE(const QString&, LinkCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    quitting_ = false;
    if (stage_ == Stage::Joined) {
        SetPhase(LinkPhase::Joined, QString());
        return true;  // still in the channel from an earlier console
    }
    lastError_.clear();
    initFinished_ = false;
    everJoined_ = false;
    everLoggedIn_ = false;
    everSasl_ = false;
    if (ByCertificate() && !options_.address.tls) {
        Fail(QStringLiteral("A client certificate logs in over TLS only: use ircs:// to reach %1.")
                 .arg(Server()));
        return false;
    }
    if (!options_.loginPassword.isEmpty() && !options_.address.tls &&
        !options_.allowPlaintextLogin) {
        Fail(QStringLiteral("The login to %1 would send the account's password readable to "
                            "anyone on the way, since the connection has no TLS: use ircs:// "
                            "(or allow it with --irc-allow-plaintext-login).")
                 .arg(Server()));
        return false;
    }
    nick_ = options_.nick;
    nickAttempt_ = 0;
    renamedByServices_ = false;
    joinBackoffMs_ = 1000;
    joinRefusal_.clear();
    joinRefusalReason_.clear();
    nickHeldReason_.clear();
    // Whatever an earlier console left unsaid when it closed went with it.
    pacer_.Clear();
    announcement_.clear();
    reconnectTimer_.stop();
    SetPhase(LinkPhase::Connecting, QString());
    // settled_ holds a reference to this loop; it is cleared below before the loop goes out of
    // scope.
    QEventLoop wait;
    settled_ = [&wait] { wait.quit(); };
    QTimer timeout;
    timeout.setSingleShot(true);
    // Fail sets lastError_ and calls settled_, which ends the wait. With a registerTimeoutMs of
    // 15000, a join that kept being refused reads "... (tried again for 15 seconds)".
    QObject::connect(&timeout, &QTimer::timeout, [this] {
        if (!joinRefusalReason_.isEmpty()) {
            Fail(joinRefusalReason_ + QStringLiteral(" (tried again for %1 seconds)")
                                          .arg(options_.registerTimeoutMs / 1000));
            return;
        }
        Fail(QStringLiteral("The IRC server %1 did not let the host in within %2 seconds.")
                 .arg(Server())
                 .arg(options_.registerTimeoutMs / 1000));
    });
    timeout.start(options_.registerTimeoutMs);
    Connect();
    // Connect can fail before it returns (no TLS support, unreadable CA file), and a quit issued
    // before exec does not end a later exec, so the loop starts only while nothing has settled.
    if (stage_ != Stage::Joined && lastError_.isEmpty()) {
        wait.exec();
    }
    settled_ = nullptr;
    // From now on Fail only gives hints, and errors lead to reconnects instead of ending the
    // attempt.
    initFinished_ = true;
    return stage_ == Stage::Joined;
}

void IrcWorld::Connect() {
    // Signals are cut before the abort, so closing the old socket does not reach OnSocketClosed
    // and schedule another reconnect.
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
        socket_.release()->deleteLater();
    }
    // A partial line from the old connection would otherwise be glued to the first line of the new
    // one.
    input_.clear();
    lossReason_.clear();
    stage_ = Stage::Connecting;
    if (options_.address.tls) {
        if (!QSslSocket::supportsSsl()) {
            Fail(
                QStringLiteral("This build cannot make TLS connections, so ircs:// is not "
                               "available; use irc:// instead."));
            return;
        }
        // socket_ holds it through its QTcpSocket base, so the handlers below work for both
        // branches.
        auto* tls = new QSslSocket;
        socket_.reset(tls);
        // The extra certificates are added to the default CAs; a file that yields none fails the
        // attempt.
        if (!options_.caFile.isEmpty()) {
            const QList<QSslCertificate> extra = QSslCertificate::fromPath(options_.caFile);
            if (extra.isEmpty()) {
                Fail(QStringLiteral("No certificate could be read from \"%1\".")
                         .arg(options_.caFile));
                return;
            }
            QSslConfiguration configuration = tls->sslConfiguration();
            configuration.addCaCertificates(extra);
            tls->setSslConfiguration(configuration);
        }
        if (ByCertificate() && !UseCertificate(*tls)) {
            return;
        }
        // Over TLS, registration starts only once the handshake is done, so nothing is written
        // before encryption.
        QObject::connect(tls, &QSslSocket::encrypted, [this] { OnConnected(); });
        // Only the first error's text is shown. The errors are not ignored, so the handshake fails
        // and the socket closes.
        QObject::connect(tls, &QSslSocket::sslErrors, [this](const QList<QSslError>& errors) {
            Fail(QStringLiteral("The IRC server's certificate was refused: %1")
                     .arg(errors.isEmpty() ? QString() : errors.first().errorString()));
        });
        tls->connectToHostEncrypted(options_.address.host, options_.address.port);
    } else {
        socket_ = std::make_unique<QTcpSocket>();
        QObject::connect(socket_.get(), &QTcpSocket::connected, [this] { OnConnected(); });
        socket_->connectToHost(options_.address.host, options_.address.port);
    }
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] { OnReadyRead(); });
    QObject::connect(socket_.get(), &QTcpSocket::disconnected, [this] { OnSocketClosed(); });
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError) {
                         // Before the first join and while InitDDE waits, any socket error ends
                         // the attempt.
                         if (!everJoined_ && !initFinished_) {
                             Fail(QStringLiteral("The IRC server %1 could not be reached: %2")
                                      .arg(Server(), socket_->errorString()));
                         } else if (socket_->state() == QAbstractSocket::UnconnectedState) {
                             OnSocketClosed();
                         }
                     });
}

void IrcWorld::OnConnected() {
    // Caps, login flags and join refusals are per connection and are reset here, before any line
    // of the new session is read.
    stage_ = Stage::Registering;
    offeredCaps_.clear();
    caps_.clear();
    authenticating_ = false;
    loggedIn_ = false;
    identifyWithNickServ_ = false;
    identifyPending_ = false;
    recovering_ = false;
    joinRefusal_.clear();  // a refusal on an earlier connection says nothing of this one
    joinRefusalReason_.clear();
    pacer_.NewConnection();
    identifyTimer_.stop();
    saslMechanisms_.clear();
    // A server that knows CAP holds registration until CAP END; one that does not answers
    // with an unknown command and registers the host as before.
    capOpen_ = true;
    // Sent first, so that a server that knows CAP holds registration until EndCapNegotiation.
    SendRaw("CAP LS 302");
    if (!options_.password.isEmpty()) {
        SendRaw("PASS " + SanitizeForIrc(options_.password).toUtf8());
    }
    // After a reconnect the host asks for the nick the players know now.
    SendRaw("NICK " + nick_.toUtf8());
    // The user name stays the configured nick even when nick_ differs after a rename.
    SendRaw("USER " + options_.nick.toUtf8() + " 0 * :Kestrine Quiz host");
}

void IrcWorld::OnReadyRead() {
    // Splits on LF and drops one trailing CR: "PING :a\r\nPI" handles "PING :a" and keeps "PI" for
    // the next read.
    input_ += socket_->readAll();
    for (;;) {
        const qsizetype end = input_.indexOf('\n');
        if (end < 0) {
            if (input_.size() > kMaxInputLine) {
                input_.clear();  // no line is that long; drop it rather than grow forever
            }
            return;
        }
        QByteArray line = input_.left(end);
        input_.remove(0, end + 1);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.size() <= kMaxInputLine) {
            HandleMessage(ParseIrcLine(line));
        }
        // A handler may have aborted the connection or failed the attempt; the rest of the buffer
        // belongs to the dead connection.
        if (!socket_ || stage_ == Stage::Disconnected) {
            return;
        }
    }
}

void IrcWorld::OnPong(const IrcMessage& m) {
    // With no params the index is -1 and value() gives an empty token. The pacer returns false
    // when the PONG confirms nothing.
    if (!pacer_.OnPong(m.params.value(m.params.size() - 1), time_.SteadyMs())) {
        return;
    }
    OnLinesConfirmed();
}

void IrcWorld::OnEcho(const IrcMessage& m) {
    // Only echoes to the host's channel count, compared case-insensitively, and only while joined.
    if (stage_ != Stage::Joined ||
        CleanIrcText(m.Param(0)).compare(options_.address.channel, Qt::CaseInsensitive) != 0) {
        return;
    }
    const QString echoed = DecodeIrcText(m.Param(1));
    const std::optional<QString> sent = pacer_.OnEcho(echoed, time_.SteadyMs());
    if (!sent) {
        return;
    }
    // When the server changed the text, the newest matching transcript entry among the last 1000
    // is rewritten: with 5000 entries, indexes 4999 down to 4000 are searched.
    if (*sent != echoed) {
        // What players saw is the echo; the transcript says the same.
        const QString said = HostLine(*sent);
        for (qsizetype i = transcript_.size() - 1; i >= 0 && i >= transcript_.size() - 1000; --i) {
            if (transcript_[i] == said) {
                transcript_[i] = HostLine(SanitizeForIrc(echoed));
                break;
            }
        }
    }
    OnLinesConfirmed();
}

// Each confirmation restarts the timeout, so it measures time since the last progress; with
// nothing left unconfirmed it stops.
void IrcWorld::OnLinesConfirmed() {
    if (pacer_.Unconfirmed()) {
        confirmTimer_.start(options_.confirmTimeoutMs);
    } else {
        confirmTimer_.stop();
    }
    NotifyStateChanged();
    SendPending();  // the lines held back by the window, and a PING for those written since
}

// Clears both backoffs and any join refusal, then ends InitDDE's wait through settled_ and pumps
// the lines held while the host was out.
void IrcWorld::Joined(bool rejoin) {
    stage_ = Stage::Joined;
    recoverTimer_.stop();
    recovering_ = false;
    everJoined_ = true;
    backoffMs_ = 1000;
    joinBackoffMs_ = 1000;
    joinRefusal_.clear();
    joinRefusalReason_.clear();
    SetPhase(LinkPhase::Joined, QString());
    if (rejoin) {
        ++reconnects_;
        if (announcement_.isEmpty()) {
            Hint(QStringLiteral("Back in %1; the quiz goes on.").arg(options_.address.channel));
        }
    }
    if (!announcement_.isEmpty()) {
        // After the lines that were on their way, so that it is the last word players read.
        pacer_.Take(announcement_);
        announcement_.clear();
    }
    // settled_ is only set while InitDDE waits; on a rejoin it is empty.
    if (settled_) {
        settled_();
    }
    SendPending();
}

void IrcWorld::Fail(const QString& reason) {
    // Once the host has joined or InitDDE has returned, a failure is only reported and the link
    // keeps retrying.
    if (everJoined_ || initFinished_) {
        Hint(reason);
        return;
    }
    // The first reason wins: when sslErrors and then errorOccurred both fail, lastError_ keeps the
    // certificate message.
    if (lastError_.isEmpty()) {
        lastError_ = reason;
    }
    stage_ = Stage::Disconnected;
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
    SetPhase(LinkPhase::Closed, lastError_);
    if (settled_) {
        settled_();
    }
}

void IrcWorld::LoseConnection(const QString& reason) {
    // Set before the close so it takes precedence over the socket's errorString in the reconnect
    // hint. Signals are cut so the abort does not call OnSocketClosed a second time.
    lossReason_ = reason;
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
    OnSocketClosed();
}

void IrcWorld::OnSocketClosed() {
    // False when the link was already disconnected, as after QUIT or an earlier close.
    const bool wasUp = stage_ != Stage::Disconnected;
    stage_ = Stage::Disconnected;
    sendTimer_.stop();
    confirmTimer_.stop();
    joinTimer_.stop();
    pacer_.ForgetPings();  // nothing more comes back on this connection
    if (lossReason_.isEmpty() && socket_) {
        lossReason_ = socket_->errorString();
    }
    // No reconnect while quitting or before any join; a close after a failed InitDDE does nothing
    // more.
    if (quitting_ || !everJoined_) {
        if (!everJoined_ && !initFinished_) {
            Fail(QStringLiteral("The IRC server %1 closed the connection before the host got in.")
                     .arg(Server()));
        } else if (quitting_) {
            SetPhase(LinkPhase::Closed,
                     QStringLiteral("the host has left %1").arg(options_.address.channel));
        }
        return;
    }
    // Unconfirmed lines go back to the queue and are resent after the rejoin.
    pacer_.TakeBackUnconfirmed();
    if (wasUp || !reconnectTimer_.isActive()) {
        ScheduleReconnect();
    }
}

// The delay doubles after each use up to kMaxBackoffMs: 1, 2, 4, 8, 16, then 30 s. The hint shows
// whole seconds.
void IrcWorld::ScheduleReconnect() {
    if (reconnectTimer_.isActive()) {
        return;
    }
    const QString reason =
        QStringLiteral("The connection to %1 is lost (%2); trying again in %3 s.")
            .arg(Server(), lossReason_.isEmpty() ? QStringLiteral("no reason given") : lossReason_)
            .arg(backoffMs_ / 1000);
    Hint(reason + QStringLiteral(" The quiz goes on once the host is back in %1; nothing said is "
                                 "lost.")
                      .arg(options_.address.channel));
    SetPhase(LinkPhase::Reconnecting, reason);
    reconnectTimer_.start(backoffMs_);
    backoffMs_ = std::min(backoffMs_ * 2, kMaxBackoffMs);
}

void IrcWorld::DapiRegister(const QString&) {}

bool IrcWorld::CanTakeLine() {
    return stage_ == Stage::Joined && !quitting_ && pacer_.CanTake(time_.SteadyMs());
}

// Only kind 0 carries a line to say; every other kind just answers "0". A line that cannot go out
// at once is answered "6 busy", and the caller offers it again.
void IrcWorld::DapiCommunicate(const QString&, qint32 kind, const QString&, const QString& second) {
    if (kind == 0) {
        if (!CanTakeLine()) {
            NotifyWaiting();
            if (callbacks_.onStatus) {
                callbacks_.onStatus(QStringLiteral("6 busy"));
            }
            return;
        }
        // Every piece of an accepted line is queued at once, so a split line is never half taken.
        for (const QString& piece : SplitForIrc(SanitizeForIrc(second), MaxTextBytes())) {
            pacer_.Take(piece);
        }
        pacer_.TookHeld();  // the line offered is taken
        SendPending();
    }
    if (callbacks_.onStatus) {
        callbacks_.onStatus(QStringLiteral("0"));
    }
}

void IrcWorld::SendPending() {
    if (stage_ == Stage::Joined) {
        // Lines resent after a reconnect are already in the transcript and are not appended again.
        const LinePacer::Output out = pacer_.Pump(time_.SteadyMs(), Echoes());
        for (const LinePacer::Written& line : out.lines) {
            SendRaw("PRIVMSG " + options_.address.channel.toUtf8() + " :" + line.text.toUtf8());
            if (!line.inTranscript) {
                Append(HostLine(line.text));
            }
        }
        // Not restarted when already running, so the timeout counts from the oldest unconfirmed
        // output.
        if (!out.lines.empty() && !confirmTimer_.isActive()) {
            confirmTimer_.start(options_.confirmTimeoutMs);
        }
        if (!out.lines.empty()) {
            NotifyStateChanged();
        }
        if (!out.ping.isEmpty()) {
            SendRaw(out.ping);
            if (!confirmTimer_.isActive()) {
                confirmTimer_.start(options_.confirmTimeoutMs);
            }
        }
        if (out.wakeInMs) {
            sendTimer_.start(static_cast<int>(*out.wakeInMs));
        }
    }
    NotifyWaiting();
    // QUIT waits until the pacer is idle, so every taken line is confirmed first. Setting
    // Disconnected makes the later close land in OnSocketClosed's quitting branch.
    if (quitting_ && pacer_.Idle() && socket_ && stage_ == Stage::Joined) {
        SendRaw("QUIT :Thanks for playing!");
        stage_ = Stage::Disconnected;
        socket_->disconnectFromHost();
    }
}

void IrcWorld::SendRaw(const QByteArray& line) {
    // Lines written while the socket is not connected are dropped here.
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write(line + "\r\n");
    }
}

void IrcWorld::DapiGetAllText(const QString&) {
    if (!callbacks_.onAllText) {
        return;
    }
    // Lines taken but not yet written follow the transcript, so a prompt just said can already be
    // found there.
    QStringList lines = transcript_;
    for (const QString& waiting : pacer_.NotYetInTranscript()) {
        lines << HostLine(waiting);
    }
    callbacks_.onAllText(lines.join(QStringLiteral("\r\n")));
}

void IrcWorld::DapiUnregister(const QString&) {}

void IrcWorld::KillDDE() {
    // Leaves once everything said has gone out.
    quitting_ = true;
    // Callbacks and the hint handler are dropped so nothing reaches a console that has closed.
    callbacks_ = LinkCallbacks();
    hint_ = nullptr;
    reconnectTimer_.stop();
    // While joined, the phase turns Closed only when the socket closes after QUIT.
    if (stage_ != Stage::Joined) {
        SetPhase(LinkPhase::Closed,
                 QStringLiteral("the host has left %1").arg(options_.address.channel));
    }
    SendPending();
}

void IrcWorld::Append(const QString& line) {
    transcript_.append(line);
    // Oldest lines go first once kTranscriptLimit (32767) is passed.
    while (transcript_.size() > kTranscriptLimit) {
        transcript_.removeFirst();
    }
    NotifyLineAdded(line);
}

void IrcWorld::Hint(const QString& text) {
    // Without a handler, as after KillDDE, the hint is dropped.
    if (hint_) {
        hint_(text);
    }
}

}  // namespace kq
