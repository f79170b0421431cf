// A private IRC server for tests: Debian's ngircd on a free port of 127.0.0.1, with a
// configuration written for the test, stopped by its process id when the test ends.
#pragma once

#include <signal.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

namespace kq::test {

// Runs the event loop until `done` holds or `timeoutMs` passes; true when it holds.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    // Polls `done` before each wait, so a condition that already holds returns at once. The
    // timeout is checked only after a failed poll, so a condition that turns true in the last pass
    // still counts.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        // Each pass gives queued events, such as a socket's readyRead, up to 20 ms and then sleeps
        // 5 ms, so the caller's sockets and timers keep moving while it waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Listening on port 0 lets the system choose a port, which is read back. The probe is closed
// before returning so that the server can bind that port itself.
inline quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Construct, then Start. Stop also runs from the destructor, and it does nothing when the server
// never started or was already stopped or killed.
class NgircdServer {
public:
    // With `tls`, the server also listens for TLS on tlsPort(), with a certificate for
    // 127.0.0.1 made for the test (certificateFile()).
    explicit NgircdServer(bool tls = false) : port_(FreePort()), tlsPort_(tls ? FreePort() : 0) {
        // The directory is opened to group and others as well, so the server can still reach it
        // once it runs as another user.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther |
                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                               QFileDevice::WriteGroup);
        // IncludeDir below points at conf.d, so the directory must exist, even though nothing here
        // writes into it.
        QDir(dir_.path()).mkdir(QStringLiteral("conf.d"));
        QFile conf(Config());
        conf.open(QIODevice::WriteOnly);
        // The directory path fills both %2 places, the pid file and the include directory. The
        // single Listen address binds the server to the loopback interface only.
        conf.write(QStringLiteral("[Global]\n"
                                  "  Name = irc.kestrine.test\n"
                                  "  Info = Kestrine Quiz test server\n"
                                  "  Listen = 127.0.0.1\n"
                                  "  Ports = %1\n"
                                  "  PidFile = %2/ngircd.pid\n"
                                  "  MotdPhrase = \"Test server\"\n"
                                  "[Limits]\n"
                                  "  MaxConnectionsIP = 0\n"
                                  "  MaxPenaltyTime = 0\n"
                                  "  MaxNickLength = 30\n"
                                  "  PingTimeout = 120\n"
                                  "  PongTimeout = 20\n"
                                  "[Options]\n"
                                  "  PAM = no\n"
                                  "  Ident = no\n"
                                  "  DNS = no\n"
                                  "  IncludeDir = %2/conf.d\n")
                       .arg(port_)
                       .arg(dir_.path())
                       .toUtf8());
        // The [SSL] section is appended only when a TLS port was asked for and the certificate was
        // made. It names the files that MakeCertificate writes into the same directory.
        if (tlsPort_ != 0 && MakeCertificate()) {
            conf.write(QStringLiteral("[SSL]\n"
                                      "  CertFile = %1/server.crt\n"
                                      "  KeyFile = %1/server.key\n"
                                      "  Ports = %2\n")
                           .arg(dir_.path())
                           .arg(tlsPort_)
                           .toUtf8());
        }
        conf.close();
        // Once written, the file is writable only by its owner, like the key and certificate.
        QFile::setPermissions(Config(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadOther | QFileDevice::ReadGroup);
    }

    ~NgircdServer() { Stop(); }

    // Starts the server and waits until it accepts connections.
    bool Start() {
        // A new QProcess replaces any earlier one. Its merged output is never read here.
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        // -n keeps ngircd in the foreground, so the process QProcess watches is the server itself,
        // and its id is the one that Stop and Signal use.
        process_->start(QStringLiteral("ngircd"),
                        {QStringLiteral("-n"), QStringLiteral("-f"), Config()});
        if (!process_->waitForStarted(5000)) {
            return false;
        }
        // Started is not the same as listening. Each pass tries a fresh connection to the plain
        // port for up to 200 ms and drops it, until one succeeds or 10 seconds pass.
        return PumpUntil(
            [this] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port_);
                const bool up = probe.waitForConnected(200);
                probe.abort();
                return up;
            },
            10000);
    }

    // Stops the server by its process id and checks that it is gone.
    bool Stop() {
        if (!process_) {
            return true;
        }
        // The id is read before the reset so that the final check can still ask the system about
        // it.
        const qint64 pid = process_->processId();
        if (pid > 0) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            ::kill(static_cast<pid_t>(pid), SIGCONT);  // a paused server must wake to go
        }
        // Five seconds are allowed for a clean exit, then comes a hard kill and five more seconds.
        bool gone = process_->waitForFinished(5000);
        if (!gone) {
            process_->kill();
            gone = process_->waitForFinished(5000);
        }
        process_.reset();
        // kill with signal 0 sends nothing and only tests whether the process exists; a nonzero
        // result means it is gone. True needs both the finished wait and that test.
        return gone && (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0);
    }

    // Freezes the server (it reads nothing more, yet the system still takes what is sent to
    // it), lets it go on, or kills it outright, so that lines can be caught in flight.
    void Pause() { Signal(SIGSTOP); }
    void Resume() { Signal(SIGCONT); }
    // Unlike Stop, this sends SIGKILL at once, with no clean exit first, and then checks that the
    // process is gone in the same way.
    bool Kill() {
        if (!process_) {
            return true;
        }
        const qint64 pid = process_->processId();
        Signal(SIGKILL);
        const bool gone = process_->waitForFinished(5000);
        process_.reset();
        return gone && (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0);
    }

    quint16 port() const { return port_; }
    quint16 tlsPort() const { return tlsPort_; }
    // Clients that verify the server can load this self-signed certificate as the one to trust.
    QString certificateFile() const { return dir_.path() + QStringLiteral("/server.crt"); }

private:
    bool MakeCertificate() {
        QProcess openssl;
        openssl.start(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
             dir_.path() + QStringLiteral("/server.key"), QStringLiteral("-out"), certificateFile(),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // On a timeout or any nonzero exit, the constructor leaves out the [SSL] section.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            return false;
        }
        // The server reads its files after it has given up root.
        for (const char* name : {"/server.key", "/server.crt"}) {
            QFile::setPermissions(dir_.path() + QString::fromLatin1(name),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadOther | QFileDevice::ReadGroup);
        }
        return true;
    }

    QString Config() const { return dir_.path() + QStringLiteral("/ngircd.conf"); }

    // Does nothing before Start, after Stop or Kill, or while the process has no id.
    void Signal(int signal) {
        if (process_ && process_->processId() > 0) {
            ::kill(static_cast<pid_t>(process_->processId()), signal);
        }
    }

    // Removed with everything in it when the object is destroyed, after the destructor's Stop has
    // run.
    QTemporaryDir dir_;
    quint16 port_;
    quint16 tlsPort_;
    // Null until Start, and null again after Stop or Kill.
    std::unique_ptr<QProcess> process_;
};

// A player: a plain IRC connection that the test drives.
class IrcPlayer {
public:
    // A readyRead may bring part of a line or several lines at once. buffer_ keeps any unfinished
    // tail until its newline arrives.
    explicit IrcPlayer(QString nick) : nick_(std::move(nick)) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
            buffer_ += socket_.readAll();
            qsizetype end;
            while ((end = buffer_.indexOf('\n')) >= 0) {
                QByteArray line = buffer_.left(end);
                buffer_.remove(0, end + 1);
                if (line.endsWith('\r')) {
                    line.chop(1);
                }
                // PING is answered at once so that the server's PingTimeout never drops an idle
                // player: "PING :irc.kestrine.test" gets "PONG :irc.kestrine.test". The PING line
                // is still recorded and passed to onLine like any other.
                if (line.startsWith("PING ")) {
                    Send("PONG " + line.mid(5));
                }
                lines.append(line);
                if (onLine) {
                    onLine(line);
                }
            }
        });
    }

    bool Connect(quint16 port) {
        // Clearing lines first means WaitFor sees only this connection's replies.
        lines.clear();
        socket_.connectToHost(QHostAddress::LocalHost, port);
        if (!PumpUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; })) {
            return false;
        }
        Send("NICK " + nick_.toUtf8());
        Send("USER " + nick_.toUtf8() + " 0 * :Player");
        // The 001 numeric is the server's welcome, sent once registration has succeeded.
        return WaitFor(" 001 ");
    }

    bool Join(const QString& channel) {
        Send("JOIN " + channel.toUtf8());
        // 366 ends the name list sent on joining. WaitFor searches every line since Connect, so a
        // 366 received earlier already satisfies it.
        return WaitFor(" 366 ");
    }

    void Privmsg(const QString& target, const QByteArray& text) {
        Send("PRIVMSG " + target.toUtf8() + " :" + text);
    }

    void Send(const QByteArray& line) {
        socket_.write(line + "\r\n");
        // flush writes at once instead of waiting for the event loop.
        socket_.flush();
    }

    // Waits for a received line containing `part`.
    bool WaitFor(const QByteArray& part, int timeoutMs = 10000) {
        // Every pass rescans the whole of lines, so a line received before the call also matches.
        return PumpUntil(
            [&] {
                for (const QByteArray& line : lines) {
                    if (line.contains(part)) {
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
    }

    // The texts of the channel messages received from `from`, in order.
    QStringList ChannelTexts(const QString& from) const {
        QStringList texts;
        // A line counts when its sender prefix is the nick followed by '!' and its target is a
        // channel. The text is what follows the first " :" after that, so ":Bob!~b@h PRIVMSG #quiz
        // :hi there" gives "hi there". The '!' keeps "Al" from matching "Alan".
        const QByteArray prefix = ":" + from.toUtf8() + "!";
        for (const QByteArray& line : lines) {
            const qsizetype at = line.indexOf(" PRIVMSG #");
            if (line.startsWith(prefix) && at > 0) {
                const qsizetype colon = line.indexOf(" :", at);
                texts << QString::fromUtf8(line.mid(colon + 2));
            }
        }
        return texts;
    }

    // abort closes the connection at once, without a QUIT.
    void Disconnect() { socket_.abort(); }

    // Every line since the last Connect, in the order received, without its line ending.
    QList<QByteArray> lines;
    // Called with every line received, after it was added to `lines`: a player who reacts.
    std::function<void(const QByteArray& line)> onLine;

private:
    QString nick_;
    QTcpSocket socket_;
    QByteArray buffer_;
};

}  // namespace kq::test
