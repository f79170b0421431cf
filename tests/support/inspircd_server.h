// A private IRC network for tests as networks run: Debian's InspIRCd 3 with its IRCv3 and SASL
// modules on a free port of 127.0.0.1, and (when asked for) Debian's Anope linked to it, so that
// accounts, NickServ and SASL are real. Configurations are written into a scratch folder; both
// are stopped by their process ids when the test ends.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "support/ngircd_server.h"

namespace kq::test {

class InspircdServer {
public:
    enum class Services {
        None,
        Anope,            // with SASL
        AnopeWithoutSasl  // accounts and NickServ, but no SASL: logging in is IDENTIFY
    };

    enum class Flood {
        Generous,       // for tests about logging in and negotiating, not pacing
        ServerDefault,  // InspIRCd's own: one command a second, held back ("fake lag") beyond
        Slow            // a command every two seconds, after a burst of three
    };

    enum class Echo {
        Offered,  // the echo-message capability, as networks with IRCv3 offer it
        None      // no echo: the host confirms its lines with PINGs
    };

    // With `tls`, the server also listens for TLS on tlsPort(), with a certificate for
    // 127.0.0.1 made for the test (certificateFile()), and asks clients for a certificate of
    // their own, whose fingerprint the services then know.
    explicit InspircdServer(Services services = Services::Anope, Flood flood = Flood::Generous,
                            bool tls = false, Echo echo = Echo::Offered)
        : services_(services),
          flood_(flood),
          echo_(echo),
          port_(FreePort()),
          linkPort_(FreePort()),
          tlsPort_(tls && MakeCertificate() ? FreePort() : 0) {
        WriteServerConfig();
        if (services_ != Services::None) {
            WriteServicesConfig();
        }
    }

    ~InspircdServer() { Stop(); }

    // Starts the server (and the services, linked to it) and waits until clients can connect
    // and, with services, until the server offers SASL. Services still running from before a
    // Kill() are left running: they link up again by themselves, with every account they
    // know (a second copy would load only what the first had saved, and fight it for the link).
    bool Start() {
        if (!StartProcess(server_, QStringLiteral("inspircd"),
                          {QStringLiteral("--config"), Path("inspircd.conf"),
                           QStringLiteral("--nofork"), QStringLiteral("--runasroot")})) {
            return false;
        }
        if (!PumpUntil([this] { return Accepts(); }, 10000)) {
            return false;
        }
        if (services_ == Services::None) {
            return true;
        }
        const bool servicesRunning = anope_ && anope_->state() == QProcess::Running;
        if (!servicesRunning && !StartProcess(anope_, QStringLiteral("anope"),
                                              {QStringLiteral("--confdir=") + Path("anope"),
                                               QStringLiteral("--dbdir=") + Path("anope"),
                                               QStringLiteral("--logdir=") + Path("anope"),
                                               QStringLiteral("--modulesdir=/usr/lib/anope"),
                                               QStringLiteral("--nofork")})) {
            return false;
        }
        return PumpUntil(
            [this] { return services_ == Services::Anope ? OffersSasl() : NickServThere(); },
            20000);
    }

    // Stops both by their process ids and checks that they are gone.
    bool Stop() {
        const bool services = StopProcess(anope_);
        const bool server = StopProcess(server_);
        return services && server;
    }

    // Registers an account with NickServ, as a person would: connects as `nick`, registers
    // with `password`, and leaves.
    bool RegisterAccount(const QString& nick, const QString& password) {
        IrcPlayer person(nick);
        if (!person.Connect(port_)) {
            return false;
        }
        person.Privmsg(QStringLiteral("NickServ"),
                       "REGISTER " + password.toUtf8() + " " + nick.toUtf8() + "@example.org");
        const bool registered = person.WaitFor(" registered.");
        person.Send("QUIT :registered");
        person.WaitFor("ERROR", 3000);
        return registered;
    }

    // Freezes the server, or kills it outright (the services stay and link up again once it
    // is back), so that lines can be caught in flight.
    void Pause() { Signal(server_, SIGSTOP); }
    // Freezes the services alone (the server goes on, and passes what it is sent to them on
    // once they are back), or lets them go on.
    void PauseServices() { Signal(anope_, SIGSTOP); }
    void ResumeServices() { Signal(anope_, SIGCONT); }
    bool Kill() {
        if (!server_) {
            return true;
        }
        const qint64 pid = server_->processId();
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        const bool gone = server_->waitForFinished(5000);
        server_.reset();
        return gone && ::kill(static_cast<pid_t>(pid), 0) != 0;
    }

    quint16 port() const { return port_; }
    quint16 tlsPort() const { return tlsPort_; }
    QString certificateFile() const { return Path("server.crt"); }

    // Every file the server and the services wrote or read, with its contents.
    QList<QPair<QString, QByteArray>> Files() const {
        QList<QPair<QString, QByteArray>> files;
        QDirIterator it(dir_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                files.append({path, file.readAll()});
            }
        }
        return files;
    }

private:
    bool Sasl() const { return services_ == Services::Anope; }

    bool MakeCertificate() const {
        QProcess openssl;
        openssl.start(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
             Path("server.key"), QStringLiteral("-out"), certificateFile(), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    }

    QString FloodSettings() const {
        switch (flood_) {
            case Flood::Generous:
                return QStringLiteral(" commandrate=\"100000\" threshold=\"1000\" fakelag=\"no\"");
            case Flood::Slow:
                return QStringLiteral(" commandrate=\"500\" threshold=\"3\"");
            case Flood::ServerDefault:
                break;
        }
        return QString();
    }

    QString TlsConfig() const {
        if (tlsPort_ == 0) {
            return QString();
        }
        return QStringLiteral(
                   "<module name=\"ssl_gnutls\">\n"
                   "<sslprofile name=\"clients\" provider=\"gnutls\" certfile=\"%1\" "
                   "keyfile=\"%2\" requestclientcert=\"yes\" hash=\"sha256\">\n"
                   "<module name=\"sslinfo\">\n"
                   "<bind address=\"127.0.0.1\" port=\"%3\" type=\"clients\" "
                   "sslprofile=\"clients\">\n")
            .arg(certificateFile(), Path("server.key"))
            .arg(tlsPort_);
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    void WriteServerConfig() {
        QFile conf(Path("inspircd.conf"));
        conf.open(QIODevice::WriteOnly);
        conf.write(QStringLiteral(
                       "<server name=\"irc.kestrine.test\" description=\"Kestrine Quiz test\" "
                       "network=\"KestrineTest\">\n"
                       "<admin name=\"Test\" nick=\"Test\" email=\"test@kestrine.test\">\n"
                       "<bind address=\"127.0.0.1\" port=\"%1\" type=\"clients\">\n"
                       "<bind address=\"127.0.0.1\" port=\"%2\" type=\"servers\">\n"
                       "<connect name=\"main\" allow=\"*\" timeout=\"20\" pingfreq=\"120\" "
                       "localmax=\"1000\" globalmax=\"1000\" useident=\"no\" limit=\"5000\" "
                       "maxchans=\"20\"%6>\n"
                       "<pid file=\"%3/inspircd.pid\">\n"
                       "<log method=\"file\" type=\"* -USERINPUT -USEROUTPUT\" level=\"default\" "
                       "target=\"%3/inspircd.log\">\n"
                       "<dns timeout=\"1\">\n"
                       "<module name=\"spanningtree\">\n"
                       "<module name=\"services_account\">\n"
                       "%4"
                       "<module name=\"cap\">\n"
                       "<module name=\"ircv3\">\n"
                       "%7"
                       "<module name=\"ircv3_ctctags\">\n"
                       "<module name=\"hidechans\">\n"
                       "<module name=\"svshold\">\n"
                       "<module name=\"chghost\">\n"
                       "<link name=\"services.kestrine.test\" ipaddr=\"127.0.0.1\" port=\"%2\" "
                       "allowmask=\"127.0.0.0/8\" sendpass=\"linkpass\" recvpass=\"linkpass\">\n"
                       "<uline server=\"services.kestrine.test\" silent=\"yes\">\n"
                       "%5")
                       .arg(port_)
                       .arg(linkPort_)
                       .arg(dir_.path())
                       .arg(Sasl() ? QStringLiteral("<module name=\"sasl\">\n") : QString())
                       .arg(Sasl() ? QStringLiteral("<sasl target=\"services.kestrine.test\">\n")
                                   : QString())
                       .arg(FloodSettings())
                       .arg(echo_ == Echo::Offered
                                ? QStringLiteral("<module name=\"ircv3_echomessage\">\n")
                                : QString())
                       .toUtf8());
        conf.write(TlsConfig().toUtf8());
    }

    void WriteServicesConfig() {
        QDir(dir_.path()).mkdir(QStringLiteral("anope"));
        // Debian's NickServ settings, but registering at once and without mail, and enforcing
        // a registered nick quickly.
        QFile shipped(QStringLiteral("/etc/anope/nickserv.conf"));
        shipped.open(QIODevice::ReadOnly);
        QByteArray nickserv = shipped.readAll();
        nickserv.replace("regdelay = 30s", "regdelay = 0s");
        nickserv.replace("forceemail = yes", "forceemail = no");
        nickserv.replace("killquick = 20s", "killquick = 5s");
        nickserv.replace("kill = 60s", "kill = 3s");
        QFile nickservFile(Path("anope/nickserv.conf"));
        nickservFile.open(QIODevice::WriteOnly);
        nickservFile.write(nickserv);
        nickservFile.close();
        QFile conf(Path("anope/services.conf"));
        conf.open(QIODevice::WriteOnly);
        conf.write(QStringLiteral(
                       "uplink { host = \"127.0.0.1\"; ipv6 = no; ssl = no; port = %1; "
                       "password = \"linkpass\"; }\n"
                       "serverinfo { name = \"services.kestrine.test\"; description = "
                       "\"Services\"; pid = \"%2/anope/anope.pid\"; motd = \"services.motd\"; }\n"
                       "module { name = \"inspircd3\"; use_server_side_mlock = yes; "
                       "use_server_side_topiclock = yes; }\n"
                       "networkinfo { networkname = \"KestrineTest\"; nicklen = 30; userlen = 10; "
                       "hostlen = 64; chanlen = 32; modelistsize = 100; vhost_chars = "
                       "\"abcdefghijklmnopqrstuvwxyz0123456789.-\"; allow_undotted_vhosts = "
                       "false; disallow_start_or_end = \".-\"; }\n"
                       "options { casemap = \"rfc1459\"; strictpasswords = yes; badpasslimit = "
                       "100; badpasstimeout = 1h; updatetimeout = 1s; expiretimeout = 30m; "
                       "readtimeout = 5s; warningtimeout = 4h; timeoutcheck = 1s; retrywait = "
                       "1s; hideprivilegedcommands = yes; hideregisteredcommands = yes; }\n"
                       "include { type = \"file\"; name = \"nickserv.conf\"; }\n"
                       "log { target = \"services.log\"; admin = \"*\"; commands = \"*\"; "
                       "servers = \"*\"; users = \"connect disconnect nick\"; other = \"*\"; "
                       "rawio = no; debug = no; }\n"
                       "mail { usemail = no; sendmailpath = \"/bin/false\"; sendfrom = "
                       "\"services@kestrine.test\"; }\n"
                       "module { name = \"db_flatfile\"; database = \"anope.db\"; keepbackups = "
                       "0; fork = no; }\n"
                       "module { name = \"enc_sha256\"; }\n"
                       "%3")
                       .arg(linkPort_)
                       .arg(dir_.path())
                       .arg(Sasl() ? QStringLiteral("module { name = \"m_sasl\"; }\n") : QString())
                       .toUtf8());
    }

    bool StartProcess(std::unique_ptr<QProcess>& process, const QString& program,
                      const QStringList& arguments) const {
        process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setWorkingDirectory(dir_.path());
        // Debian's InspIRCd 3.15 can crash while it exits; it must leave no core file (which
        // would hold what clients sent it) behind.
        process->setChildProcessModifier([] {
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
        });
        process->start(program, arguments);
        return process->waitForStarted(5000);
    }

    static void Signal(const std::unique_ptr<QProcess>& process, int signal) {
        if (process && process->processId() > 0) {
            ::kill(static_cast<pid_t>(process->processId()), signal);
        }
    }

    static bool StopProcess(std::unique_ptr<QProcess>& process) {
        if (!process) {
            return true;
        }
        const qint64 pid = process->processId();
        if (pid > 0) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            ::kill(static_cast<pid_t>(pid), SIGCONT);
        }
        bool gone = process->waitForFinished(5000);
        if (!gone) {
            process->kill();
            gone = process->waitForFinished(5000);
        }
        process.reset();
        return gone && (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0);
    }

    bool Accepts() const {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        const bool up = probe.waitForConnected(200);
        probe.abort();
        return up;
    }

    bool NickServThere() const {
        IrcPlayer probe(QStringLiteral("Probe"));
        if (!probe.Connect(port_)) {
            return false;
        }
        probe.Send("WHOIS NickServ");
        const bool there = probe.WaitFor(" 311 ", 1000);
        probe.Disconnect();
        return there;
    }

    // The server offers SASL only while the services are linked to it.
    bool OffersSasl() const {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (!probe.waitForConnected(200)) {
            return false;
        }
        probe.write("CAP LS 302\r\n");
        QByteArray reply;
        while (!reply.contains(" LS ") && probe.waitForReadyRead(500)) {
            reply += probe.readAll();
        }
        probe.abort();
        return reply.contains("sasl");
    }

    QTemporaryDir dir_;
    Services services_;
    Flood flood_;
    Echo echo_;
    quint16 port_;
    quint16 linkPort_;
    quint16 tlsPort_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> anope_;
};

}  // namespace kq::test
