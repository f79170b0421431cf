#include "link/irc_world.h"

#include <QEventLoop>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

namespace kq {

namespace {

constexpr qsizetype kMaxInputLine = 8192;  // longer input without a line break is dropped
constexpr int kMaxBackoffMs = 30000;

QString Text(const QByteArray& bytes) {
    return DecodeIrcText(bytes);
}

}  // namespace

IrcWorld::IrcWorld(IrcOptions options, Waiter& time)
    : options_(std::move(options)),
      time_(time),
      nick_(options_.nick),
      bucket_(options_.burst, options_.intervalMs) {
    sendTimer_.setSingleShot(true);
    QObject::connect(&sendTimer_, &QTimer::timeout, [this] { SendPending(); });
    reconnectTimer_.setSingleShot(true);
    QObject::connect(&reconnectTimer_, &QTimer::timeout, [this] { Connect(); });
}

IrcWorld::~IrcWorld() {
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
}

int IrcWorld::MaxTextBytes() const {
    // 512 bytes a line, CR LF included; the server relays ":nick!user@host PRIVMSG #c :".
    const int command = 10 + static_cast<int>(options_.address.channel.toUtf8().size()) + 2;
    const int relayPrefix = 1 + static_cast<int>(nick_.toUtf8().size()) + 1 + 12 + 1 + 64 + 1;
    return 510 - command - relayPrefix;
}

bool IrcWorld::InitDDE(const QString&, LinkCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    quitting_ = false;
    if (state_ == State::Joined) {
        return true;  // still in the channel from an earlier console
    }
    lastError_.clear();
    initFinished_ = false;
    everJoined_ = false;
    nick_ = options_.nick;
    QEventLoop wait;
    settled_ = [&wait] { wait.quit(); };
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [this] {
        Fail(QStringLiteral("The IRC server %1 did not let the host in within %2 seconds.")
                 .arg(options_.address.host)
                 .arg(options_.registerTimeoutMs / 1000));
    });
    timeout.start(options_.registerTimeoutMs);
    Connect();
    if (state_ != State::Joined && lastError_.isEmpty()) {
        wait.exec();
    }
    settled_ = nullptr;
    initFinished_ = true;
    return state_ == State::Joined;
}

void IrcWorld::Connect() {
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
        socket_.release()->deleteLater();
    }
    input_.clear();
    state_ = State::Connecting;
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
    QObject::connect(socket_.get(), &QTcpSocket::disconnected, [this] { OnDisconnected(); });
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError) {
                         if (!everJoined_ && !initFinished_) {
                             Fail(QStringLiteral("The IRC server %1 could not be reached: %2")
                                      .arg(options_.address.host, socket_->errorString()));
                         } else if (socket_->state() == QAbstractSocket::UnconnectedState) {
                             OnDisconnected();
                         }
                     });
}

void IrcWorld::OnConnected() {
    state_ = State::Registering;
    if (!options_.password.isEmpty()) {
        SendRaw("PASS " + SanitizeForIrc(options_.password).toUtf8());
    }
    SendRaw("NICK " + options_.nick.toUtf8());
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
            HandleLine(line);
        }
        if (!socket_) {
            return;
        }
    }
}

void IrcWorld::HandleLine(const QByteArray& line) {
    HandleMessage(ParseIrcLine(line));
}

void IrcWorld::HandleMessage(const IrcMessage& m) {
    const QByteArray& command = m.command;
    if (command == "PING") {
        SendRaw("PONG :" + m.Param(0));
    } else if (command == "001") {
        nick_ = Text(m.Param(0));
        state_ = State::Joining;
        SendRaw("JOIN " + options_.address.channel.toUtf8());
    } else if (command == "433" || command == "432" || command == "436") {
        if (state_ == State::Registering) {
            Fail(QStringLiteral("The IRC server refused the nick \"%1\": %2")
                     .arg(options_.nick, Text(m.params.value(m.params.size() - 1))));
        }
    } else if (command == "464" || command == "465") {
        Fail(QStringLiteral("The IRC server refused the host: %1")
                 .arg(Text(m.params.value(m.params.size() - 1))));
    } else if (command == "403" || command == "405" || command == "471" || command == "473" ||
               command == "474" || command == "475" || command == "476" || command == "477") {
        if (state_ == State::Joining) {
            Fail(QStringLiteral("The IRC server refused to let the host join %1: %2")
                     .arg(options_.address.channel, Text(m.params.value(m.params.size() - 1))));
        }
    } else if (command == "JOIN") {
        const QString who = m.Nick();
        if (who == nick_ && state_ == State::Joining) {
            Joined(everJoined_);
        } else if (who != nick_) {
            Append(QStringLiteral("* %1 has joined %2").arg(who, Text(m.Param(0))));
        }
    } else if (command == "PART") {
        Append(QStringLiteral("* %1 has left %2").arg(m.Nick(), Text(m.Param(0))));
    } else if (command == "QUIT") {
        Append(QStringLiteral("* %1 has quit (%2)").arg(m.Nick(), Text(m.Param(0))));
    } else if (command == "NICK") {
        if (m.Nick() == nick_) {
            nick_ = Text(m.Param(0));
        }
        Append(QStringLiteral("* %1 is now known as %2").arg(m.Nick(), Text(m.Param(0))));
    } else if (command == "KICK") {
        Append(QStringLiteral("* %1 was kicked from %2 by %3")
                   .arg(Text(m.Param(1)), Text(m.Param(0)), m.Nick()));
    } else if (command == "PRIVMSG" || command == "NOTICE") {
        if (state_ != State::Joined || !m.prefix.contains('!')) {
            return;  // server notices during registration are not chat
        }
        const QString target = Text(m.Param(0));
        QString text = SanitizeForIrc(Text(m.Param(1)));
        const QString from = m.Nick();
        if (text.startsWith(QChar(1))) {
            // A CTCP request; only ACTION is something a person said.
            text.remove(QChar(1));
            if (text.startsWith(QStringLiteral("ACTION ")) && command == "PRIVMSG") {
                Append(QStringLiteral("* %1 %2").arg(from, text.mid(7)));
            } else {
                Append(QStringLiteral("* CTCP %1 from %2").arg(text.section(u' ', 0, 0), from));
            }
            return;
        }
        if (command == "NOTICE") {
            Append(QStringLiteral("-%1- %2").arg(from, text));
        } else if (target.compare(nick_, Qt::CaseInsensitive) == 0) {
            Append(QStringLiteral("ESP from ") + from + QStringLiteral(": ") + text);
        } else if (target.compare(options_.address.channel, Qt::CaseInsensitive) == 0) {
            Append(from + QStringLiteral(": ") + text);
        }
    } else if (command == "ERROR") {
        Hint(QStringLiteral("The IRC server closed the connection: %1").arg(Text(m.Param(0))));
    }
}

void IrcWorld::Joined(bool rejoin) {
    state_ = State::Joined;
    everJoined_ = true;
    backoffMs_ = 1000;
    if (rejoin) {
        ++reconnects_;
        Hint(QStringLiteral("Back in %1; the lines said meanwhile are being sent now.")
                 .arg(options_.address.channel));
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
    state_ = State::Disconnected;
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
    if (settled_) {
        settled_();
    }
}

void IrcWorld::OnDisconnected() {
    const bool wasUp = state_ != State::Disconnected;
    state_ = State::Disconnected;
    if (quitting_ || !everJoined_) {
        if (!everJoined_ && !initFinished_) {
            Fail(QStringLiteral("The IRC server %1 closed the connection before the host got in.")
                     .arg(options_.address.host));
        }
        return;
    }
    if (wasUp || !reconnectTimer_.isActive()) {
        ScheduleReconnect();
    }
}

void IrcWorld::ScheduleReconnect() {
    if (reconnectTimer_.isActive()) {
        return;
    }
    Hint(QStringLiteral("The connection to %1 is lost; trying again in %2 s. Lines said meanwhile "
                        "are sent once the host is back in %3.")
             .arg(options_.address.host)
             .arg(backoffMs_ / 1000)
             .arg(options_.address.channel));
    reconnectTimer_.start(backoffMs_);
    backoffMs_ = std::min(backoffMs_ * 2, kMaxBackoffMs);
}

void IrcWorld::DapiRegister(const QString&) {}

void IrcWorld::DapiCommunicate(const QString&, qint32 kind, const QString&, const QString& second) {
    if (kind == 0) {
        for (const QString& piece : SplitForIrc(SanitizeForIrc(second), MaxTextBytes())) {
            outgoing_.push_back(piece);
        }
        SendPending();
    }
    if (callbacks_.onStatus) {
        callbacks_.onStatus(QStringLiteral("0"));
    }
}

void IrcWorld::SendPending() {
    while (state_ == State::Joined && !outgoing_.empty()) {
        const qint64 now = time_.SteadyMs();
        if (!bucket_.TryTake(now)) {
            sendTimer_.start(static_cast<int>(std::max<qint64>(1, bucket_.WaitMs(now))));
            return;
        }
        const QString line = outgoing_.front();
        outgoing_.pop_front();
        SendRaw("PRIVMSG " + options_.address.channel.toUtf8() + " :" + line.toUtf8());
        Append(nick_ + QStringLiteral(": ") + line);
    }
    if (quitting_ && outgoing_.empty() && socket_ && state_ == State::Joined) {
        SendRaw("QUIT :Thanks for playing!");
        state_ = State::Disconnected;
        socket_->disconnectFromHost();
    }
}

void IrcWorld::SendRaw(const QByteArray& line) {
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write(line + "\r\n");
    }
}

void IrcWorld::DapiGetAllText(const QString&) {
    if (callbacks_.onAllText) {
        callbacks_.onAllText(transcript_.join(QStringLiteral("\r\n")));
    }
}

void IrcWorld::DapiUnregister(const QString&) {}

void IrcWorld::KillDDE() {
    // Leaves once everything said has gone out.
    quitting_ = true;
    callbacks_ = LinkCallbacks();
    hint_ = nullptr;
    reconnectTimer_.stop();
    SendPending();
}

void IrcWorld::Append(const QString& line) {
    transcript_.append(line);
    while (transcript_.size() > kTranscriptLimit) {
        transcript_.removeFirst();
    }
}

void IrcWorld::Hint(const QString& text) {
    if (hint_) {
        hint_(text);
    }
}

}  // namespace kq
