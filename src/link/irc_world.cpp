#include "link/irc_world.h"

#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace kq {

namespace {

constexpr qsizetype kMaxInputLine = 8192;  // longer input without a line break is dropped
constexpr int kMaxBackoffMs = 30000;
constexpr int kMaxNickAttempts = 9;
// The server asks the services for the nick, and they answer through it: two round trips.
constexpr int kRecoverAnswerMs = 5000;

QString LastParam(const IrcMessage& m) {
    return CleanIrcText(m.params.value(m.params.size() - 1));
}

}  // namespace

IrcWorld::IrcWorld(IrcOptions options, Waiter& time)
    : options_(std::move(options)),
      time_(time),
      nick_(options_.nick),
      pacer_(options_.burst, options_.intervalMs) {
    sendTimer_.setSingleShot(true);
    QObject::connect(&sendTimer_, &QTimer::timeout, [this] { SendPending(); });
    reconnectTimer_.setSingleShot(true);
    QObject::connect(&reconnectTimer_, &QTimer::timeout, [this] { Connect(); });
    joinTimer_.setSingleShot(true);
    QObject::connect(&joinTimer_, &QTimer::timeout, [this] {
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
        if (pacer_.Unconfirmed() && stage_ == Stage::Joined) {
            LoseConnection(QStringLiteral("the server has not answered for %1 s")
                               .arg(options_.confirmTimeoutMs / 1000));
        }
    });
}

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
    state.unconfirmed = static_cast<int>(pacer_.Pending() + pacer_.InFlight());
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
    QEventLoop wait;
    settled_ = [&wait] { wait.quit(); };
    QTimer timeout;
    timeout.setSingleShot(true);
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
    if (stage_ != Stage::Joined && lastError_.isEmpty()) {
        wait.exec();
    }
    settled_ = nullptr;
    initFinished_ = true;
    return stage_ == Stage::Joined;
}

void IrcWorld::Connect() {
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
        socket_.release()->deleteLater();
    }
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
        auto* tls = new QSslSocket;
        socket_.reset(tls);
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
        QObject::connect(tls, &QSslSocket::encrypted, [this] { OnConnected(); });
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
                         if (!everJoined_ && !initFinished_) {
                             Fail(QStringLiteral("The IRC server %1 could not be reached: %2")
                                      .arg(Server(), socket_->errorString()));
                         } else if (socket_->state() == QAbstractSocket::UnconnectedState) {
                             OnSocketClosed();
                         }
                     });
}

void IrcWorld::OnConnected() {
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
    SendRaw("CAP LS 302");
    if (!options_.password.isEmpty()) {
        SendRaw("PASS " + SanitizeForIrc(options_.password).toUtf8());
    }
    // After a reconnect the host asks for the nick the players know now.
    SendRaw("NICK " + nick_.toUtf8());
    SendRaw("USER " + options_.nick.toUtf8() + " 0 * :Kestrine Quiz host");
}

void IrcWorld::OnReadyRead() {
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
        if (!socket_ || stage_ == Stage::Disconnected) {
            return;
        }
    }
}

void IrcWorld::HandleMessage(const IrcMessage& m) {
    const QByteArray& command = m.command;
    if (command == "PING") {
        SendRaw("PONG :" + m.Param(0));
    } else if (command == "PONG") {
        OnPong(m);
    } else if (command == "CAP") {
        OnCap(m);
    } else if (command == "AUTHENTICATE") {
        OnAuthenticate(m);
    } else if (const SaslReply reply = ClassifySaslReply(command); reply != SaslReply::None) {
        OnSaslReply(reply, m);
    } else if (command == "001") {
        OnRegistered(m);
    } else if (command == "005") {
        maxNickLength_ = ISupportNumber(m, "NICKLEN", 512).value_or(maxNickLength_);
        OnLineLength(m);
    } else if (command == "433" || command == "432" || command == "436") {
        OnNickRefused(m);
    } else if (command == "464" || command == "465") {
        Fail(QStringLiteral("The IRC server refused the host: %1").arg(LastParam(m)));
    } else if (command == "403" || command == "405" || command == "471" || command == "473" ||
               command == "474" || command == "475" || command == "476" || command == "477") {
        if (stage_ == Stage::Joining) {
            OnJoinRefused(m);
        }
    } else if (command == "KICK" && stage_ == Stage::Joined &&
               SameNick(CleanIrcText(m.Param(1)), nick_) &&
               CleanIrcText(m.Param(0)).compare(options_.address.channel, Qt::CaseInsensitive) ==
                   0) {
        if (const auto line =
                TranscriptLineFor(m, IrcSelf{nick_, options_.address.channel, formerNicks_})) {
            Append(*line);
        }
        OnKicked(m);
    } else if ((identifyPending_ || recovering_) && command == "NOTICE" &&
               SameNick(m.Nick(), QStringLiteral("NickServ"))) {
        if (identifyPending_) {
            OnNickServNotice(LastParam(m));
        } else {
            OnRecoverReply();
        }
    } else if (recovering_ && command == "401" &&
               SameNick(CleanIrcText(m.Param(1)), QStringLiteral("NickServ"))) {
        OnRecoverReply();  // no nick service by that name: the nick is free, or it is not
    } else if (command == "PRIVMSG" && Echoes() && SameNick(m.Nick(), nick_)) {
        OnEcho(m);
    } else if (command == "JOIN" && SameNick(m.Nick(), nick_)) {
        // Services that recover a nick can join the host to its channels themselves.
        if (stage_ == Stage::Joining || stage_ == Stage::Recovering) {
            Joined(everJoined_);
        }
    } else if (command == "ERROR") {
        lossReason_ = CleanIrcText(m.Param(0));
        Hint(QStringLiteral("The IRC server closed the connection: %1").arg(lossReason_));
    } else {
        if (command == "NICK" && SameNick(m.Nick(), nick_)) {
            OnOwnNickChanged(CleanIrcText(m.Param(0)));
        }
        if ((command == "PRIVMSG" || command == "NOTICE" || command == "NICK") &&
            stage_ != Stage::Joined) {
            return;  // server notices during registration, or the nick it ends with, are not chat
        }
        if (const auto line =
                TranscriptLineFor(m, IrcSelf{nick_, options_.address.channel, formerNicks_})) {
            Append(*line);
        }
    }
}

void IrcWorld::OnLineLength(const IrcMessage& m) {
    const auto announced = ReadLineLength(m, nick_, options_.address.channel);
    if (!announced) {
        return;
    }
    lineLength_ = announced->length;
    if (announced->tooShort) {
        Append(QStringLiteral("* The IRC server announces lines of at most %1 bytes (LINELEN), "
                              "too short for the host's lines; the host keeps to the standard "
                              "%2 bytes a line.")
                   .arg(announced->announced)
                   .arg(kStandardLineLength));
    }
}

QString IrcWorld::Account() const {
    return options_.account.isEmpty() ? options_.nick : options_.account;
}

QString IrcWorld::Mechanism() const {
    return ByCertificate() ? QStringLiteral("EXTERNAL") : QStringLiteral("PLAIN");
}

bool IrcWorld::UseCertificate(QSslSocket& socket) {
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(options_.certFile);
    if (certificates.isEmpty()) {
        Fail(QStringLiteral("No client certificate could be read from \"%1\".")
                 .arg(options_.certFile));
        return false;
    }
    const QString keyPath = options_.keyFile.isEmpty() ? options_.certFile : options_.keyFile;
    QFile keyFile(keyPath);
    const QByteArray pem = keyFile.open(QIODevice::ReadOnly) ? keyFile.readAll() : QByteArray();
    QSslKey key;
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(pem, algorithm);
        if (!key.isNull()) {
            break;
        }
    }
    if (key.isNull()) {
        Fail(QStringLiteral("No private key (unencrypted, PEM) could be read from \"%1\".")
                 .arg(keyPath));
        return false;
    }
    QSslConfiguration configuration = socket.sslConfiguration();
    configuration.setLocalCertificate(certificates.first());
    configuration.setPrivateKey(key);
    socket.setSslConfiguration(configuration);
    return true;
}

void IrcWorld::OnCap(const IrcMessage& m) {
    const QByteArray sub = m.Param(1).toUpper();
    const QByteArray list = m.params.value(m.params.size() - 1);
    if (sub == "LS" && capOpen_) {
        offeredCaps_ += ParseCapList(list);
        const bool more = m.params.size() > 3 && m.Param(2) == "*";
        if (!more) {
            RequestCaps();
        }
    } else if (sub == "ACK" && capOpen_) {
        for (const auto& cap : ParseCapList(list)) {
            if (cap.first.startsWith(u'-')) {
                caps_.removeAll(cap.first.mid(1));
            } else if (!caps_.contains(cap.first)) {
                caps_ << cap.first;
            }
        }
        if (identifyWithNickServ_ || !WantsLogin()) {
            EndCapNegotiation();
        } else if (caps_.contains(QStringLiteral("sasl"))) {
            authenticating_ = true;
            SendRaw("AUTHENTICATE " + Mechanism().toUtf8());
        } else if (WantsLogin()) {
            LoginFailed(
                QStringLiteral("The IRC server %1 did not grant a SASL login.").arg(Server()),
                false);
        } else {
            EndCapNegotiation();
        }
    } else if (sub == "NAK" && capOpen_) {
        if (WantsLogin() && !identifyWithNickServ_) {
            LoginFailed(
                QStringLiteral("The IRC server %1 did not grant a SASL login.").arg(Server()),
                false);
        } else {
            EndCapNegotiation();
        }
    }
}

void IrcWorld::RequestCaps() {
    QStringList wanted{QStringLiteral("echo-message"), QStringLiteral("message-tags")};
    if (WantsLogin()) {
        const auto sasl =
            std::find_if(offeredCaps_.begin(), offeredCaps_.end(),
                         [](const auto& cap) { return cap.first == QStringLiteral("sasl"); });
        if (sasl == offeredCaps_.end() && ByCertificate()) {
            LoginFailed(QStringLiteral("The IRC server %1 offers no SASL login, so the client "
                                       "certificate cannot log the host in.")
                            .arg(Server()),
                        true);
            return;
        }
        if (sasl == offeredCaps_.end() && everSasl_) {
            // The server offered SASL before: its services are on their way back (the server
            // offers it only while they are linked). Identifying to a NickServ that is not
            // there would leave the host outside a channel for registered users.
            LoginFailed(
                QStringLiteral("the server offers no SASL login while its services are away"),
                false);
            return;
        }
        if (sasl == offeredCaps_.end()) {
            identifyWithNickServ_ = true;  // after registering, as people do by hand
        } else {
            if (!SaslOffers(sasl->second, Mechanism())) {
                LoginFailed(NoSuchLogin(sasl->second), true);
                return;
            }
            wanted.prepend(QStringLiteral("sasl"));
        }
    }
    const QString request = CapsToRequest(offeredCaps_, wanted);
    if (request.isEmpty()) {
        EndCapNegotiation();
        return;
    }
    SendRaw("CAP REQ :" + request.toUtf8());
}

void IrcWorld::EndCapNegotiation() {
    if (capOpen_) {
        capOpen_ = false;
        SendRaw("CAP END");
    }
}

void IrcWorld::OnAuthenticate(const IrcMessage& m) {
    if (!authenticating_ || m.Param(0) != "+") {
        return;
    }
    // EXTERNAL sends an empty response: the server knows the account by the certificate.
    const QByteArray response =
        ByCertificate() ? QByteArray() : SaslPlainResponse(Account(), options_.loginPassword);
    for (const QByteArray& line : AuthenticateLines(response)) {
        SendRaw(line);
    }
}

void IrcWorld::OnSaslReply(SaslReply reply, const IrcMessage& m) {
    if (identifyPending_ && reply == SaslReply::LoggedIn) {
        OnNickServNotice(QStringLiteral("You are now logged in."));  // the server's word for it
        return;
    }
    if (!authenticating_) {
        return;
    }
    switch (reply) {
        case SaslReply::Succeeded:
        case SaslReply::Already:
            authenticating_ = false;
            loggedIn_ = true;
            everLoggedIn_ = true;
            everSasl_ = true;
            EndCapNegotiation();
            break;
        case SaslReply::Mechanisms:
            saslMechanisms_ = CleanIrcText(m.Param(1));
            break;
        case SaslReply::Failed:
            if (!saslMechanisms_.isEmpty() && !SaslOffers(saslMechanisms_, Mechanism())) {
                LoginFailed(NoSuchLogin(saslMechanisms_), true);
            } else if (ByCertificate()) {
                LoginFailed(QStringLiteral("The IRC server %1 refused the login with the client "
                                           "certificate in \"%2\" (no account knows it): %3")
                                .arg(Server(), options_.certFile, LastParam(m)),
                            true);
            } else {
                LoginFailed(QStringLiteral("The IRC server %1 refused the login as %2 (wrong "
                                           "password, or no such account): %3")
                                .arg(Server(), Account(), LastParam(m)),
                            true);
            }
            break;
        case SaslReply::Locked:
        case SaslReply::TooLong:
        case SaslReply::Aborted:
            LoginFailed(QStringLiteral("The login as %1 on %2 did not go through: %3")
                            .arg(Account(), Server(), LastParam(m)),
                        reply != SaslReply::Aborted);
            break;
        case SaslReply::LoggedIn:
        case SaslReply::LoggedOut:
        case SaslReply::None:
            break;
    }
}

QString IrcWorld::NoSuchLogin(const QString& offered) const {
    return (ByCertificate()
                ? QStringLiteral("The IRC server %1 takes no certificate login (SASL EXTERNAL); "
                                 "it offers %2.")
                : QStringLiteral("The IRC server %1 takes no password login (SASL PLAIN); it "
                                 "offers %2."))
        .arg(Server(), offered);
}

void IrcWorld::LoginFailed(const QString& reason, bool refused) {
    authenticating_ = false;
    SendRaw("QUIT :Login failed");
    if (socket_) {
        socket_->flush();
    }
    if (!everJoined_ && !initFinished_) {
        Fail(reason);  // the host is there to read it and start again
        return;
    }
    if (!refused || everLoggedIn_) {
        // Back after a break, and the server cannot take the login just now: services that
        // are restarting offer no SASL, or refuse an account they have not loaded yet. A login
        // that went through in this run is tried again like any lost connection, with the
        // same growing pause.
        LoseConnection(reason);
        return;
    }
    // Back after a break: trying again would only be refused again, so the link stops here
    // and says why.
    stage_ = Stage::Disconnected;
    reconnectTimer_.stop();
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
    SetPhase(LinkPhase::Closed, reason);
    Hint(reason + QStringLiteral(" The host is not reconnecting; check the account and start "
                                 "again."));
}

void IrcWorld::OnRegistered(const IrcMessage& m) {
    capOpen_ = false;  // registered: a server that knew no CAP has said so by now
    const QString registered = CleanIrcText(m.Param(0));
    if (everJoined_ && !registered.isEmpty() && !SameNick(registered, nick_)) {
        OnOwnNickChanged(registered);
    } else if (!registered.isEmpty()) {
        nick_ = registered;  // as the server writes it (it may have cut a long nick short)
    }
    nickAttempt_ = 0;
    if (identifyWithNickServ_) {
        // Joining before the service confirms would be refused by a channel for registered
        // users, or end in a rename, so the host waits for it (but not for ever).
        stage_ = Stage::Identifying;
        identifyPending_ = true;
        SendRaw("PRIVMSG NickServ :IDENTIFY " + SanitizeForIrc(Account()).toUtf8() + " " +
                SanitizeForIrc(options_.loginPassword).toUtf8());
        identifyTimer_.start(options_.identifyTimeoutMs);
        return;
    }
    JoinChannel();
}

void IrcWorld::OnJoinRefused(const IrcMessage& m) {
    const QString reason = QStringLiteral("The IRC server refused to let the host join %1: %2")
                               .arg(options_.address.channel, LastParam(m));
    const bool first = !everJoined_ && !initFinished_;
    if (!JoinMayPassLater(m.command)) {
        GiveUpJoin(reason);  // asking again would only hammer the server
        return;
    }
    joinRefusal_ = m.command;
    joinRefusalReason_ = reason;
    Hint(reason + QStringLiteral(" Trying again in %1 s.").arg(joinBackoffMs_ / 1000));
    SetPhase(first ? LinkPhase::Connecting : LinkPhase::Reconnecting, reason);
    joinTimer_.start(joinBackoffMs_);
    joinBackoffMs_ = std::min(joinBackoffMs_ * 2, kMaxBackoffMs);
}

void IrcWorld::GiveUpJoin(const QString& reason) {
    if (!everJoined_ && !initFinished_) {
        Fail(reason);  // the host is there to read it and start again
        return;
    }
    SetPhase(LinkPhase::Closed, reason);
    Hint(reason + QStringLiteral(" The host is not trying again."));
}

bool IrcWorld::JoinMayPassLater(const QByteArray& refusal) const {
    // A full channel, one for invited users only, or too many channels may let the host in a
    // little later; one for registered users once the login goes through, which a NickServ
    // that has not answered yet may still confirm. A ban, a wrong key or a channel that is not
    // there will not.
    if (refusal == "471" || refusal == "473" || refusal == "405") {
        return true;
    }
    return refusal == "477" && (loggedIn_ || identifyPending_);
}

void IrcWorld::OnKicked(const IrcMessage& m) {
    // Lines said since the kick were refused, and the server may still confirm them: they all
    // go out again once the host is back.
    stage_ = Stage::Joining;
    sendTimer_.stop();
    confirmTimer_.stop();
    pacer_.TakeBackUnconfirmed();
    pacer_.ForgetPings();
    const QString reason = QStringLiteral("%1 kicked the host from %2 (%3)")
                               .arg(m.Nick(), options_.address.channel, LastParam(m));
    Hint(reason + QStringLiteral("; joining again in 1 s."));
    SetPhase(LinkPhase::Reconnecting, reason);
    joinTimer_.start(1000);
}

void IrcWorld::JoinChannel() {
    identifyTimer_.stop();
    joinTimer_.stop();
    if (!nickHeldReason_.isEmpty()) {
        const QString held = std::exchange(nickHeldReason_, QString());
        if (!loggedIn_) {
            Fail(QStringLiteral("The IRC server refused the nick \"%1\": %2")
                     .arg(options_.nick, held));
            return;
        }
        // Players have heard no other nick yet: the host takes its own back before it joins.
        stage_ = Stage::Recovering;
        AskForNickBack();
        recoverTimer_.start(kRecoverAnswerMs);
        return;
    }
    stage_ = Stage::Joining;
    SendRaw("JOIN " + options_.address.channel.toUtf8());
}

void IrcWorld::OnNickServNotice(const QString& text) {
    switch (ClassifyNickServNotice(text)) {
        case NickServReply::Identified:
            identifyPending_ = false;
            loggedIn_ = true;
            everLoggedIn_ = true;
            // Late, after the bounded wait: a channel for registered users that refused the
            // host lets it in now.
            if (stage_ == Stage::Identifying || stage_ == Stage::Joining) {
                JoinChannel();
            }
            break;
        case NickServReply::Refused:
            identifyPending_ = false;
            if (stage_ == Stage::Identifying) {
                Hint(QStringLiteral(
                         "NickServ refused the login as %1: %2 The host joins %3 without it.")
                         .arg(Account(), text, options_.address.channel));
                JoinChannel();
            }
            break;
        case NickServReply::Other:
            break;
    }
}

void IrcWorld::OnNickRefused(const IrcMessage& m) {
    if (stage_ == Stage::Joined && nickAnswered_) {
        nickAnswered_();  // still taken: the host keeps the nick it has
        return;
    }
    if (stage_ == Stage::Recovering) {
        RecoveryDone();  // still taken
        return;
    }
    if (stage_ != Stage::Registering) {
        return;
    }
    if (!everJoined_ && (!WantsLogin() || m.command != "433")) {
        // The host chose this nick just now and can choose another (and only a nick in use
        // can be had back through a login).
        Fail(QStringLiteral("The IRC server refused the nick \"%1\": %2")
                 .arg(options_.nick, LastParam(m)));
        return;
    }
    if (!everJoined_ && nickHeldReason_.isEmpty()) {
        // Someone holds the nick (a ghost of the host's own, say): once logged in, the host
        // can have it back. It registers under another meanwhile.
        nickHeldReason_ = LastParam(m);
    }
    // Back after a break and the nick is gone: players are waiting, so the host takes another
    // at once rather than stay outside the channel.
    if (++nickAttempt_ > kMaxNickAttempts) {
        LoseConnection(
            QStringLiteral("the server refused every nick the host tried: %1").arg(LastParam(m)));
        return;
    }
    SendRaw("NICK " + AlternativeNick(options_.nick, nickAttempt_, maxNickLength_).toUtf8());
}

void IrcWorld::BetweenRounds() {
    if (stage_ != Stage::Joined || quitting_ || SameNick(nick_, options_.nick)) {
        return;
    }
    int answerMs = 3000;
    if (loggedIn_) {
        // Whoever holds the nick (a ghost of the host's own, someone else, or the services
        // after a rename) is no match for its account's owner.
        answerMs = kRecoverAnswerMs;
        AskForNickBack();
    } else if (renamedByServices_) {
        return;  // the services would only rename a nick taken back again
    } else {
        SendRaw("NICK " + options_.nick.toUtf8());
    }
    // The next question names the host: it waits for the server's word (or a moment).
    QEventLoop wait;
    nickAnswered_ = [&wait] { wait.quit(); };
    QTimer::singleShot(answerMs, &wait, &QEventLoop::quit);
    wait.exec();
    nickAnswered_ = nullptr;
    recovering_ = false;
}

void IrcWorld::OnRecoverReply() {
    recovering_ = false;
    if ((stage_ == Stage::Joined || stage_ == Stage::Recovering) &&
        !SameNick(nick_, options_.nick)) {
        // Anope hands a ghost's nick over itself, and only lets go of one it holds after a
        // rename; either way a NICK now ends in the nick or in the server's refusal.
        SendRaw("NICK " + options_.nick.toUtf8());
    }
}

void IrcWorld::AskForNickBack() {
    recovering_ = true;
    SendRaw("PRIVMSG NickServ :RECOVER " + options_.nick.toUtf8());
}

void IrcWorld::RecoveryDone() {
    recoverTimer_.stop();
    recovering_ = false;
    if (!SameNick(nick_, options_.nick)) {
        Hint(QStringLiteral("NickServ did not give the nick %1 back: the host joins %2 as %3, "
                            "and takes %1 back between rounds.")
                 .arg(options_.nick, options_.address.channel, nick_));
    }
    JoinChannel();
}

void IrcWorld::OnOwnNickChanged(const QString& newNick) {
    const QString old = nick_;
    if (newNick.isEmpty() || newNick == old) {
        return;
    }
    if (stage_ == Stage::Recovering) {
        nick_ = newNick;  // before anyone heard the other one
        if (SameNick(newNick, options_.nick)) {
            RecoveryDone();
        }
        return;
    }
    if (!formerNicks_.contains(old)) {
        formerNicks_ << old;
    }
    formerNicks_.removeAll(newNick);
    nick_ = newNick;
    if (nickAnswered_) {
        nickAnswered_();
    }
    if (stage_ == Stage::Joined && SameNick(newNick, options_.nick)) {
        renamedByServices_ = false;
        announcement_ =
            QStringLiteral("I have my nick %1 back: ESP your answers to %1.").arg(newNick);
        Hint(QStringLiteral("The host has its nick %1 back (it was %2). The channel is told to "
                            "ESP %1.")
                 .arg(newNick, old));
        NotifyStateChanged();
        pacer_.Take(announcement_);
        announcement_.clear();
        SendPending();
        return;
    }
    const bool away = stage_ != Stage::Joined;
    renamedByServices_ = renamedByServices_ || !away;
    announcement_ =
        (away ? QStringLiteral("My nick %1 was taken while I was away, so I am %2 now: ")
              : QStringLiteral("My nick %1 has been changed to %2: "))
            .arg(old, newNick) +
        QStringLiteral("ESP your answers to %1.").arg(newNick);
    Hint((away ? QStringLiteral("The nick %1 was taken while the connection was down, so the "
                                "host is %2 now. ")
               : QStringLiteral("The server changed the host's nick from %1 to %2. "))
             .arg(old, newNick) +
         QStringLiteral("The channel is told to ESP %1.").arg(newNick));
    NotifyStateChanged();
    if (!away) {
        pacer_.Take(announcement_);
        announcement_.clear();
        SendPending();
    }
}

void IrcWorld::OnPong(const IrcMessage& m) {
    if (!pacer_.OnPong(m.params.value(m.params.size() - 1), time_.SteadyMs())) {
        return;
    }
    OnLinesConfirmed();
}

void IrcWorld::OnEcho(const IrcMessage& m) {
    if (stage_ != Stage::Joined ||
        CleanIrcText(m.Param(0)).compare(options_.address.channel, Qt::CaseInsensitive) != 0) {
        return;
    }
    const QString echoed = DecodeIrcText(m.Param(1));
    const std::optional<QString> sent = pacer_.OnEcho(echoed, time_.SteadyMs());
    if (!sent) {
        return;
    }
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

void IrcWorld::OnLinesConfirmed() {
    if (pacer_.Unconfirmed()) {
        confirmTimer_.start(options_.confirmTimeoutMs);
    } else {
        confirmTimer_.stop();
    }
    NotifyStateChanged();
    SendPending();  // the lines held back by the window, and a PING for those written since
}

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
    if (settled_) {
        settled_();
    }
    SendPending();
}

void IrcWorld::Fail(const QString& reason) {
    if (everJoined_ || initFinished_) {
        Hint(reason);
        return;
    }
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
    lossReason_ = reason;
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
    OnSocketClosed();
}

void IrcWorld::OnSocketClosed() {
    const bool wasUp = stage_ != Stage::Disconnected;
    stage_ = Stage::Disconnected;
    sendTimer_.stop();
    confirmTimer_.stop();
    joinTimer_.stop();
    pacer_.ForgetPings();  // nothing more comes back on this connection
    if (lossReason_.isEmpty() && socket_) {
        lossReason_ = socket_->errorString();
    }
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
    pacer_.TakeBackUnconfirmed();
    if (wasUp || !reconnectTimer_.isActive()) {
        ScheduleReconnect();
    }
}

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

void IrcWorld::DapiCommunicate(const QString&, qint32 kind, const QString&, const QString& second) {
    if (kind == 0) {
        if (!CanTakeLine()) {
            NotifyWaiting();
            if (callbacks_.onStatus) {
                callbacks_.onStatus(QStringLiteral("6 busy"));
            }
            return;
        }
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
        const LinePacer::Output out = pacer_.Pump(time_.SteadyMs(), Echoes());
        for (const LinePacer::Written& line : out.lines) {
            SendRaw("PRIVMSG " + options_.address.channel.toUtf8() + " :" + line.text.toUtf8());
            if (!line.inTranscript) {
                Append(HostLine(line.text));
            }
        }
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
    if (quitting_ && pacer_.Idle() && socket_ && stage_ == Stage::Joined) {
        SendRaw("QUIT :Thanks for playing!");
        stage_ = Stage::Disconnected;
        socket_->disconnectFromHost();
    }
}

void IrcWorld::SendRaw(const QByteArray& line) {
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write(line + "\r\n");
    }
}

void IrcWorld::DapiGetAllText(const QString&) {
    if (!callbacks_.onAllText) {
        return;
    }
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
    callbacks_ = LinkCallbacks();
    hint_ = nullptr;
    reconnectTimer_.stop();
    if (stage_ != Stage::Joined) {
        SetPhase(LinkPhase::Closed,
                 QStringLiteral("the host has left %1").arg(options_.address.channel));
    }
    SendPending();
}

void IrcWorld::Append(const QString& line) {
    transcript_.append(line);
    while (transcript_.size() > kTranscriptLimit) {
        transcript_.removeFirst();
    }
    NotifyLineAdded(line);
}

void IrcWorld::Hint(const QString& text) {
    if (hint_) {
        hint_(text);
    }
}

}  // namespace kq
