// The IRC link on a network as networks run: InspIRCd with its IRCv3 modules and Anope's
// accounts. Capabilities are negotiated, the host logs in to its account through SASL before it
// joins (a channel for registered users only lets it in), a refused login ends the attempt with
// the reason, and the password shows up nowhere the tests can read.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <memory>

#include "link/irc_world.h"
#include "link/speech.h"
#include "support/fakes.h"
#include "support/inspircd_server.h"
#include "support/test_support.h"

namespace kq {
namespace {

const QString kChannel = QStringLiteral("#quiz");
const QString kName = QStringLiteral("Kestrine Quiz");
const QString kPassword = QStringLiteral("tr0ub4dor&3-horse");

bool Installed(const char* program) {
    const QString name = QString::fromLatin1(program);
    return !QStandardPaths::findExecutable(name).isEmpty() ||
           QFile::exists(QStringLiteral("/usr/sbin/") + name);
}

IrcOptions OptionsFor(quint16 port) {
    IrcOptions options;
    options.address.host = QStringLiteral("127.0.0.1");
    options.address.port = port;
    options.address.channel = kChannel;
    options.nick = QStringLiteral("QuizHost");
    options.registerTimeoutMs = 10000;
    options.intervalMs = 100;
    return options;
}

// The options of a host who logs in to its account; the test servers offer no TLS, so the host
// allows the password over plain text.
IrcOptions WithLogin(IrcOptions options) {
    options.loginPassword = kPassword;
    options.allowPlaintextLogin = true;
    return options;
}

// What the host sees of a link: hints on the console, and the chat window's status line.
struct Seen {
    explicit Seen(IrcWorld& world) {
        world.SetHintHandler([this](const QString& hint) { hints << hint; });
    }
    QStringList hints;
};

// A network with services, a registered account for the host and a channel for registered
// users only, held by a player.
template <test::InspircdServer::Services kServices>
class Network : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("inspircd") || !Installed("anope")) {
            GTEST_FAIL() << "inspircd and anope are not installed (scripts/setup installs them)";
        }
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.RegisterAccount(QStringLiteral("QuizHost"), kPassword));
        ASSERT_TRUE(op.Connect(server.port()));
        ASSERT_TRUE(op.Join(kChannel));
        op.Send("MODE " + kChannel.toUtf8() + " +R");
        ASSERT_TRUE(op.WaitFor(" MODE #quiz :+R") || op.WaitFor(" MODE #quiz +R"));
    }

    void TearDown() override {
        // Whatever the test did, the password is in no file the server or the services wrote.
        for (const auto& [path, contents] : server.Files()) {
            EXPECT_FALSE(contents.contains(kPassword.toUtf8())) << path.toStdString();
            EXPECT_FALSE(contents.contains(kPassword.toUtf8().toBase64())) << path.toStdString();
        }
        EXPECT_TRUE(server.Stop());
    }

    IrcOptions Options() const { return OptionsFor(server.port()); }

    // Nothing the host or the players can see holds the password.
    void ExpectNoPasswordIn(const IrcWorld& world, const Seen& seen) const {
        const QString all = world.Transcript().join(u'\n') + seen.hints.join(u'\n') +
                            world.LastError() + world.State().reason;
        EXPECT_FALSE(all.contains(kPassword));
        for (const QByteArray& line : op.lines) {
            EXPECT_FALSE(line.contains(kPassword.toUtf8()));
        }
    }

    test::InspircdServer server{kServices, test::InspircdServer::Flood::Generous, true};
    test::IrcPlayer op{QStringLiteral("ChanOp")};
    EventLoopWaiter waiter;
};

class IrcNetworkTest : public Network<test::InspircdServer::Services::Anope> {};
class IrcNickServTest : public Network<test::InspircdServer::Services::AnopeWithoutSasl> {};

TEST_F(IrcNetworkTest, LogsInWithSaslBeforeJoiningARegisteredOnlyChannel) {
    IrcOptions options = WithLogin(Options());
    IrcWorld world(options, waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    EXPECT_TRUE(world.LoggedIn());
    EXPECT_EQ(world.Capabilities(), (QStringList{"sasl", "echo-message", "message-tags"}));
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Welcome, registered players!"));
    EXPECT_TRUE(
        op.WaitFor(":QuizHost!QuizHost@127.0.0.1 PRIVMSG #quiz :Welcome, registered "
                   "players!"));
    // The echo of the host's own line is no line of a player's.
    EXPECT_FALSE(test::PumpUntil(
        [&] { return world.Transcript().filter(QStringLiteral("Welcome")).size() > 1; }, 1000));
    ExpectNoPasswordIn(world, seen);
    world.KillDDE();
    EXPECT_TRUE(op.WaitFor("QUIT"));
}

// Over TLS the password may go without the host allowing it specially.
TEST_F(IrcNetworkTest, LogsInOverTls) {
    ASSERT_NE(server.tlsPort(), 0);
    IrcOptions options = Options();
    options.address.tls = true;
    options.address.port = server.tlsPort();
    options.caFile = server.certificateFile();
    options.loginPassword = kPassword;
    IrcWorld world(options, waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    EXPECT_TRUE(world.LoggedIn());
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Safely here"));
    EXPECT_TRUE(op.WaitFor("PRIVMSG #quiz :Safely here"));
    ExpectNoPasswordIn(world, seen);
    world.KillDDE();
}

TEST_F(IrcNetworkTest, WithoutALoginTheRegisteredOnlyChannelSaysWhy) {
    IrcWorld world(Options(), waiter);
    EXPECT_FALSE(world.InitDDE(kName, {}));
    EXPECT_TRUE(world.LastError().startsWith(
        QStringLiteral("The IRC server refused to let the host join #quiz: ")))
        << world.LastError().toStdString();
    // Capabilities were negotiated all the same; SASL was not asked for.
    EXPECT_EQ(world.Capabilities(), (QStringList{"echo-message", "message-tags"}));
}

// A host on a registered nick without logging in is renamed by the services mid-game: the
// channel is told the nick to ESP, as when the nick was taken.
TEST_F(IrcNetworkTest, AForcedRenameByServicesIsAnnouncedToTheChannel) {
    IrcOptions options = Options();
    options.address.channel = QStringLiteral("#open");
    test::IrcPlayer alice(QStringLiteral("Alice"));
    ASSERT_TRUE(alice.Connect(server.port()));
    ASSERT_TRUE(alice.Join(options.address.channel));
    IrcWorld world(options, waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    ASSERT_TRUE(
        test::PumpUntil([&] { return world.OwnName() != QStringLiteral("QuizHost"); }, 30000));
    const QString guest = world.OwnName();
    EXPECT_TRUE(guest.startsWith(QStringLiteral("Guest"))) << guest.toStdString();
    const QString told = QStringLiteral(
                             "My nick QuizHost has been changed to %1: ESP your answers "
                             "to %1.")
                             .arg(guest);
    EXPECT_TRUE(alice.WaitFor(" PRIVMSG #open :" + told.toUtf8())) << told.toStdString();
    ASSERT_FALSE(seen.hints.isEmpty());
    EXPECT_EQ(seen.hints.last(),
              QStringLiteral("The server changed the host's nick from QuizHost to %1. The "
                             "channel is told to ESP %1.")
                  .arg(guest));
    world.KillDDE();
}

// A ghost of the host's own (an earlier session of its account, still in the channel) holds
// the nick at the start: logged in, the host has the services put the ghost off the network
// and starts under its own nick, having said nothing under another.
TEST_F(IrcNetworkTest, AtTheStartALoggedInHostRecoversItsNickFromAGhost) {
    test::IrcPlayer ghost(QStringLiteral("QuizHost"));
    ASSERT_TRUE(ghost.Connect(server.port()));
    ghost.Privmsg(QStringLiteral("NickServ"), "IDENTIFY QuizHost " + kPassword.toUtf8());
    ASSERT_TRUE(ghost.WaitFor("Password accepted"));
    ASSERT_TRUE(ghost.Join(kChannel));
    IrcOptions options = WithLogin(Options());
    IrcWorld world(options, waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    EXPECT_EQ(world.OwnName(), QStringLiteral("QuizHost"));
    EXPECT_TRUE(ghost.WaitFor("RECOVER command used by QuizHost_"));
    EXPECT_TRUE(seen.hints.isEmpty()) << seen.hints.join(u'\n').toStdString();
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Back for good"));
    EXPECT_TRUE(op.WaitFor(":QuizHost!QuizHost@127.0.0.1 PRIVMSG #quiz :Back for good"));
    EXPECT_TRUE(world.Transcript().filter(QStringLiteral("QuizHost_")).isEmpty())
        << world.Transcript().join(u'\n').toStdString();
    ExpectNoPasswordIn(world, seen);
    world.KillDDE();
}

// The nick belongs to another account than the host's, and its owner is on: the services will
// not give it to the host, which joins under the nick it has and tells the host why.
TEST_F(IrcNetworkTest, AtTheStartANickOfAnotherAccountIsLeftToItsOwnerWithAHint) {
    ASSERT_TRUE(server.RegisterAccount(QStringLiteral("QuizClub"), kPassword));
    test::IrcPlayer owner(QStringLiteral("QuizHost"));
    ASSERT_TRUE(owner.Connect(server.port()));
    owner.Privmsg(QStringLiteral("NickServ"), "IDENTIFY QuizHost " + kPassword.toUtf8());
    ASSERT_TRUE(owner.WaitFor("Password accepted"));
    IrcOptions options = WithLogin(Options());
    options.account = QStringLiteral("QuizClub");
    IrcWorld world(options, waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    EXPECT_EQ(world.OwnName(), QStringLiteral("QuizHost_"));
    EXPECT_EQ(seen.hints,
              QStringList{QStringLiteral("NickServ did not give the nick QuizHost back: the host "
                                         "joins #quiz as QuizHost_, and takes QuizHost back "
                                         "between rounds.")});
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Under another nick"));
    EXPECT_TRUE(op.WaitFor(":QuizHost_!QuizHost@127.0.0.1 PRIVMSG #quiz :Under another nick"));
    EXPECT_FALSE(owner.WaitFor("RECOVER command used", 500));
    ExpectNoPasswordIn(world, seen);
    world.KillDDE();
}

// The server restarts while the services stay up: the host is back once they have linked up
// again, logged in to its account through SASL once more, and the channel for registered
// users (made again by the op) lets it in.
TEST_F(IrcNetworkTest, LogsInAgainAfterTheServerRestarts) {
    IrcOptions options = WithLogin(Options());
    IrcWorld world(options, waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    ASSERT_TRUE(world.LoggedIn());
    ASSERT_TRUE(server.Kill());
    ASSERT_TRUE(test::PumpUntil([&] { return !world.Joined(); }));
    ASSERT_TRUE(server.Start());
    test::IrcPlayer op2(QStringLiteral("ChanOp"));
    ASSERT_TRUE(op2.Connect(server.port()));
    ASSERT_TRUE(op2.Join(kChannel));
    op2.Send("MODE " + kChannel.toUtf8() + " +R");
    ASSERT_TRUE(op2.WaitFor(" MODE #quiz "));
    ASSERT_TRUE(test::PumpUntil([&] { return world.Joined(); }, 40000))
        << seen.hints.join(u'\n').toStdString();
    EXPECT_TRUE(world.LoggedIn());
    EXPECT_TRUE(world.Capabilities().contains(QStringLiteral("sasl")));
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Back and logged in"));
    EXPECT_TRUE(op2.WaitFor(":QuizHost!QuizHost@127.0.0.1 PRIVMSG #quiz :Back and logged in"));
    ExpectNoPasswordIn(world, seen);
    for (const QByteArray& line : op2.lines) {
        EXPECT_FALSE(line.contains(kPassword.toUtf8()));
    }
    world.KillDDE();
}

// A client certificate made for the test, its key in a file of its own, and the fingerprint
// (SHA-256, hex) by which the services know it.
struct ClientCertificate {
    ClientCertificate() {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyFile, "-out",
                       certFile, "-days", "2", "-subj", "/CN=QuizHost"});
        made = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
        openssl.start(QStringLiteral("openssl"),
                      {"x509", "-in", certFile, "-noout", "-fingerprint", "-sha256"});
        openssl.waitForFinished(30000);
        fingerprint = QString::fromLatin1(openssl.readAllStandardOutput())
                          .section(u'=', 1)
                          .trimmed()
                          .remove(u':')
                          .toLower();
        made = made && fingerprint.size() == 64;
    }
    test::ScratchFolder folder;
    QString certFile = folder.File(QStringLiteral("host.crt"));
    QString keyFile = folder.File(QStringLiteral("host.key"));
    QString fingerprint;
    bool made = false;
};

// Connects over TLS with `certificate` as QuizHost, identifies with the password, and has
// NickServ add the certificate's fingerprint to the account.
bool AddCertificate(const ClientCertificate& certificate, quint16 port, const QString& caFile) {
    QSslSocket socket;
    QSslConfiguration configuration = socket.sslConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(caFile));
    configuration.setLocalCertificate(QSslCertificate::fromPath(certificate.certFile).value(0));
    QFile keyFile(certificate.keyFile);
    keyFile.open(QIODevice::ReadOnly);
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    socket.setSslConfiguration(configuration);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForEncrypted(10000)) {
        return false;
    }
    QByteArray heard;
    const auto waitFor = [&](const QByteArray& part) {
        return test::PumpUntil([&] {
            heard += socket.readAll();
            return heard.contains(part);
        });
    };
    socket.write("NICK QuizHost\r\nUSER QuizHost 0 * :Owner\r\n");
    if (!waitFor(" 001 ")) {
        return false;
    }
    socket.write("PRIVMSG NickServ :IDENTIFY " + kPassword.toUtf8() + "\r\n");
    if (!waitFor("Password accepted")) {
        return false;
    }
    socket.write("PRIVMSG NickServ :CERT ADD\r\n");
    const bool added = waitFor(certificate.fingerprint.toUtf8());
    socket.write("QUIT :done\r\n");
    socket.waitForBytesWritten(3000);
    waitFor("ERROR");
    return added;
}

// With a certificate whose fingerprint the account holds, the host logs in through SASL
// EXTERNAL, with no password anywhere, and joins the registered users' channel; a certificate
// that no account knows ends the attempt saying so.
TEST_F(IrcNetworkTest, LogsInWithAClientCertificate) {
    ASSERT_NE(server.tlsPort(), 0);
    ClientCertificate known;
    ClientCertificate unknown;
    ASSERT_TRUE(known.made && unknown.made);
    // The account's owner adds the certificate as people do: connected with it, identified.
    ASSERT_TRUE(AddCertificate(known, server.tlsPort(), server.certificateFile()));

    for (const ClientCertificate* certificate : {&known, &unknown}) {
        IrcOptions options = Options();
        options.address.tls = true;
        options.address.port = server.tlsPort();
        options.caFile = server.certificateFile();
        options.certFile = certificate->certFile;
        options.keyFile = certificate->keyFile;
        IrcWorld world(options, waiter);
        Seen seen(world);
        if (certificate == &known) {
            ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
            EXPECT_TRUE(world.LoggedIn());
            world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Known by my certificate"));
            EXPECT_TRUE(op.WaitFor("PRIVMSG #quiz :Known by my certificate"));
            world.KillDDE();
        } else {
            EXPECT_FALSE(world.InitDDE(kName, {}));
            EXPECT_TRUE(world.LastError().startsWith(
                QStringLiteral("The IRC server 127.0.0.1 refused the login with the client "
                               "certificate in \"%1\" (no account knows it): ")
                    .arg(certificate->certFile)))
                << world.LastError().toStdString();
            EXPECT_EQ(world.Reconnects(), 0);
        }
    }
}

TEST_F(IrcNetworkTest, ARefusedLoginEndsTheAttemptSayingWhy) {
    const struct {
        const char* account;
        QString password;
    } cases[] = {
        {"QuizHost", QStringLiteral("not-the-password")},  // wrong password
        {"NoSuchAccount", kPassword},                      // no such account
    };
    for (const auto& c : cases) {
        IrcOptions options = Options();
        options.account = QString::fromLatin1(c.account);
        options.loginPassword = c.password;
        options.allowPlaintextLogin = true;
        IrcWorld world(options, waiter);
        Seen seen(world);
        EXPECT_FALSE(world.InitDDE(kName, {})) << c.account;
        const QString expected =
            QStringLiteral(
                "The IRC server 127.0.0.1 refused the login as %1 (wrong password, or "
                "no such account): ")
                .arg(QString::fromLatin1(c.account));
        EXPECT_TRUE(world.LastError().startsWith(expected)) << world.LastError().toStdString();
        EXPECT_EQ(world.State().phase, LinkPhase::Closed);
        EXPECT_EQ(world.State().reason, world.LastError());
        // It stays that way: no second try.
        EXPECT_FALSE(
            test::PumpUntil([&] { return world.State().phase != LinkPhase::Closed; }, 2000));
        EXPECT_EQ(world.Reconnects(), 0);
        EXPECT_FALSE(world.LoggedIn());
        ExpectNoPasswordIn(world, seen);
    }
}

// Without SASL the host identifies to NickServ and joins the registered users' channel once
// NickServ confirms.
TEST_F(IrcNickServTest, IdentifiesToNickServBeforeJoining) {
    IrcOptions options = WithLogin(Options());
    IrcWorld world(options, waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    EXPECT_TRUE(world.LoggedIn());
    EXPECT_FALSE(world.Capabilities().contains(QStringLiteral("sasl")));
    EXPECT_TRUE(seen.hints.isEmpty()) << seen.hints.join(u'\n').toStdString();
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Identified and here"));
    EXPECT_TRUE(op.WaitFor("PRIVMSG #quiz :Identified and here"));
    ExpectNoPasswordIn(world, seen);
    world.KillDDE();
}

// A wrong password, or a network with no NickServ at all: the host is told and joins after a
// bounded wait (here the channel, for registered users only, then refuses it, saying why).
TEST_F(IrcNickServTest, AnUnconfirmedIdentifyJoinsAnywayWithAHint) {
    IrcOptions options = Options();
    options.loginPassword = QStringLiteral("not-the-password");
    options.allowPlaintextLogin = true;
    IrcWorld world(options, waiter);
    Seen seen(world);
    EXPECT_FALSE(world.InitDDE(kName, {}));
    ASSERT_FALSE(seen.hints.isEmpty());
    EXPECT_TRUE(
        seen.hints[0].startsWith(QStringLiteral("NickServ refused the login as QuizHost: ")))
        << seen.hints[0].toStdString();
    EXPECT_TRUE(world.LastError().startsWith(
        QStringLiteral("The IRC server refused to let the host join #quiz: ")))
        << world.LastError().toStdString();
}

// NickServ slow to answer: the host joins after the bounded wait, the channel for registered
// users refuses it, and once NickServ confirms the login the host is let in.
TEST_F(IrcNickServTest, ALateIdentifyStillOpensTheRegisteredOnlyChannel) {
    IrcOptions options = WithLogin(Options());
    options.identifyTimeoutMs = 1000;
    IrcWorld world(options, waiter);
    Seen seen(world);
    server.PauseServices();
    QTimer back;
    back.setSingleShot(true);
    QObject::connect(&back, &QTimer::timeout, [&] { server.ResumeServices(); });
    back.start(3000);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    EXPECT_TRUE(world.LoggedIn());
    ASSERT_GE(seen.hints.size(), 2);
    EXPECT_EQ(seen.hints[0],
              QStringLiteral("NickServ has not confirmed the login as QuizHost within 1 s; the "
                             "host joins #quiz without it."));
    EXPECT_TRUE(seen.hints[1].startsWith(
        QStringLiteral("The IRC server refused to let the host join #quiz: ")))
        << seen.hints[1].toStdString();
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Identified at last"));
    EXPECT_TRUE(op.WaitFor("PRIVMSG #quiz :Identified at last"));
    ExpectNoPasswordIn(world, seen);
    world.KillDDE();
}

TEST(IrcIdentify, ANetworkWithoutNickServIsWaitedForBoundedThenJoined) {
    if (!Installed("inspircd")) {
        GTEST_FAIL() << "inspircd is not installed (scripts/setup installs it)";
    }
    test::InspircdServer server(test::InspircdServer::Services::None);
    ASSERT_TRUE(server.Start());
    EventLoopWaiter waiter;
    IrcOptions options = WithLogin(OptionsFor(server.port()));
    options.identifyTimeoutMs = 1000;
    IrcWorld world(options, waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    EXPECT_FALSE(world.LoggedIn());
    EXPECT_EQ(seen.hints,
              QStringList{"NickServ has not confirmed the login as QuizHost within 1 s; the host "
                          "joins #quiz without it."});
    world.KillDDE();
    EXPECT_TRUE(server.Stop());
}

// Lines the server has not echoed when it dies go out again once the host is back, and the
// echoes, not PINGs, say what reached players: each line is heard once.
TEST(IrcEchoes, ConfirmLinesAcrossAServerRestartNoneSaidTwice) {
    if (!Installed("inspircd")) {
        GTEST_FAIL() << "inspircd is not installed (scripts/setup installs it)";
    }
    test::InspircdServer server(test::InspircdServer::Services::None);
    ASSERT_TRUE(server.Start());
    EventLoopWaiter waiter;
    IrcWorld world(OptionsFor(server.port()), waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    ASSERT_TRUE(world.Capabilities().contains(QStringLiteral("echo-message")));
    test::IrcPlayer alice(QStringLiteral("Alice"));
    ASSERT_TRUE(alice.Connect(server.port()));
    ASSERT_TRUE(alice.Join(kChannel));
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Question 1"));
    ASSERT_TRUE(test::PumpUntil([&] { return world.InFlight() == 0; }));
    EXPECT_EQ(world.PingsSent(), 0);

    server.Pause();
    for (const char* line : {"Closing in two seconds", "1"}) {
        ASSERT_TRUE(test::PumpUntil(
            [&] {
                world.DapiCommunicate(kName, 0, QString(), QString::fromLatin1(line));
                return world.Pending() == 0 &&
                       world.Transcript().last() == QStringLiteral("QuizHost: ") + line;
            },
            5000));
    }
    EXPECT_EQ(world.InFlight(), 2);
    ASSERT_TRUE(server.Kill());
    ASSERT_TRUE(test::PumpUntil([&] { return !world.Joined(); }));
    EXPECT_EQ(world.Pending(), 2);

    ASSERT_TRUE(test::PumpUntil(
        [&] { return seen.hints.last().contains(QStringLiteral("trying again in 2 s")); }));
    ASSERT_TRUE(server.Start());
    test::IrcPlayer bob(QStringLiteral("Bob"));
    ASSERT_TRUE(bob.Connect(server.port()));
    ASSERT_TRUE(bob.Join(kChannel));
    ASSERT_TRUE(bob.WaitFor("PRIVMSG #quiz :1", 20000)) << seen.hints.join(u'\n').toStdString();
    ASSERT_TRUE(test::PumpUntil([&] { return world.InFlight() == 0 && world.Pending() == 0; }));
    EXPECT_EQ(bob.ChannelTexts(QStringLiteral("QuizHost")),
              (QStringList{"Closing in two seconds", "1"}));
    EXPECT_EQ(world.Reconnects(), 1);
    EXPECT_EQ(world.PingsSent(), 0);
    // Each line once in the transcript, in the order said.
    EXPECT_EQ(
        world.Transcript().filter(QStringLiteral("QuizHost: ")),
        (QStringList{"QuizHost: Question 1", "QuizHost: Closing in two seconds", "QuizHost: 1"}));
    world.KillDDE();
    EXPECT_TRUE(server.Stop());
}

// A server that takes a command only every two seconds holds back lines sent once a second: the
// host learns its pace from how late the confirmations come, slows to it, and keeps the
// server's queue of its lines short, so that the last line reaches players soon after it was
// said. Without echoes too, where the PINGs count as commands.
TEST(IrcPace, FollowsAServerSlowerThanTheChosenPace) {
    if (!Installed("inspircd")) {
        GTEST_FAIL() << "inspircd is not installed (scripts/setup installs it)";
    }
    using Server = test::InspircdServer;
    for (const Server::Echo echo : {Server::Echo::Offered, Server::Echo::None}) {
        SCOPED_TRACE(echo == Server::Echo::Offered ? "with echoes" : "without echoes");
        Server server(Server::Services::None, Server::Flood::Slow, false, echo);
        ASSERT_TRUE(server.Start());
        test::IrcPlayer alice(QStringLiteral("Alice"));
        ASSERT_TRUE(alice.Connect(server.port()));
        ASSERT_TRUE(alice.Join(kChannel));
        EventLoopWaiter waiter;
        IrcOptions options = OptionsFor(server.port());
        options.intervalMs = 1000;  // the default pace
        IrcWorld world(options, waiter);
        test::ScratchFolder folder;
        Speech speech(world, waiter, folder.File(QStringLiteral("temp.tmp")));
        ASSERT_TRUE(world.InitDDE(kName, speech.Callbacks()));
        QStringList lines;
        for (int i = 1; i <= 10; ++i) {
            lines << QStringLiteral("Line %1").arg(i);
        }
        speech.SayAll(lines);
        QElapsedTimer said;
        said.start();
        ASSERT_TRUE(alice.WaitFor("PRIVMSG #quiz :Line 10", 30000));
        EXPECT_LT(said.elapsed(), 5000);  // not the dozen seconds of a queue that grew
        EXPECT_GT(world.PaceMs(), options.intervalMs);  // slower than chosen, for this server
        EXPECT_EQ(alice.ChannelTexts(QStringLiteral("QuizHost")), lines);
        world.KillDDE();
        EXPECT_TRUE(server.Stop());
    }
}

// Kicked, the host joins again; a channel that refuses it then is shown with the server's
// reason, and tried again only where that can help: invite-only may open again, a ban stays.
TEST(IrcJoin, ARefusedRejoinIsShownAndRetriedOnlyWhereItCanHelp) {
    if (!Installed("inspircd")) {
        GTEST_FAIL() << "inspircd is not installed (scripts/setup installs it)";
    }
    test::InspircdServer server(test::InspircdServer::Services::None);
    ASSERT_TRUE(server.Start());
    test::IrcPlayer op(QStringLiteral("ChanOp"));
    ASSERT_TRUE(op.Connect(server.port()));
    ASSERT_TRUE(op.Join(kChannel));
    EventLoopWaiter waiter;
    IrcWorld world(OptionsFor(server.port()), waiter);
    Seen seen(world);
    ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
    ASSERT_TRUE(op.WaitFor(" JOIN"));

    op.Send("MODE #quiz +i");
    op.Send("KICK #quiz QuizHost :invited players only");
    ASSERT_TRUE(test::PumpUntil([&] { return seen.hints.size() >= 2; }));
    EXPECT_EQ(seen.hints[0],
              QStringLiteral("ChanOp kicked the host from #quiz (invited players only); joining "
                             "again in 1 s."));
    EXPECT_TRUE(seen.hints[1].startsWith(
        QStringLiteral("The IRC server refused to let the host join #quiz: ")))
        << seen.hints[1].toStdString();
    EXPECT_TRUE(seen.hints[1].endsWith(QStringLiteral(" Trying again in 1 s.")))
        << seen.hints[1].toStdString();
    EXPECT_EQ(world.State().phase, LinkPhase::Reconnecting);
    op.Send("MODE #quiz -i");
    ASSERT_TRUE(test::PumpUntil([&] { return world.Joined(); }, 10000))
        << seen.hints.join(u'\n').toStdString();
    EXPECT_EQ(seen.hints.last(), QStringLiteral("Back in #quiz; the quiz goes on."));
    world.DapiCommunicate(kName, 0, QString(), QStringLiteral("Back again"));
    EXPECT_TRUE(op.WaitFor("PRIVMSG #quiz :Back again"));

    seen.hints.clear();
    op.Send("MODE #quiz +b QuizHost!*@*");
    op.Send("KICK #quiz QuizHost :enough");
    ASSERT_TRUE(test::PumpUntil([&] { return seen.hints.size() >= 2; }));
    EXPECT_TRUE(seen.hints[1].endsWith(QStringLiteral(" The host is not trying again.")))
        << seen.hints[1].toStdString();
    EXPECT_EQ(world.State().phase, LinkPhase::Closed);
    EXPECT_TRUE(world.State().reason.startsWith(
        QStringLiteral("The IRC server refused to let the host join #quiz: ")));
    // No second try: the server hears no more JOINs.
    EXPECT_FALSE(test::PumpUntil([&] { return seen.hints.size() > 2; }, 3000))
        << seen.hints.join(u'\n').toStdString();
    world.KillDDE();
    EXPECT_TRUE(server.Stop());
}

// The first join too: a channel that refuses the host is shown with the server's reason and
// tried again, with the same backoff, only where that can help. An invite-only channel that
// opens while the host waits lets it in; a ban or a wrong key ends the attempt at once.
TEST(IrcJoin, ARefusedFirstJoinIsShownAndRetriedOnlyWhereItCanHelp) {
    if (!Installed("inspircd")) {
        GTEST_FAIL() << "inspircd is not installed (scripts/setup installs it)";
    }
    const struct {
        const char* mode;
        bool retried;
    } cases[] = {{"+i", true}, {"+l 1", true}, {"+b QuizHost!*@*", false}, {"+k secret", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        test::InspircdServer server(test::InspircdServer::Services::None);
        ASSERT_TRUE(server.Start());
        test::IrcPlayer op(QStringLiteral("ChanOp"));
        ASSERT_TRUE(op.Connect(server.port()));
        ASSERT_TRUE(op.Join(kChannel));
        op.Send("MODE #quiz " + QByteArray(c.mode));
        ASSERT_TRUE(op.WaitFor(" MODE #quiz "));
        EventLoopWaiter waiter;
        IrcWorld world(OptionsFor(server.port()), waiter);
        Seen seen(world);
        QStringList reasons;  // what the chat window's status line said meanwhile
        world.SetWatcher({nullptr, [&] { reasons << world.State().reason; }});
        // The channel opens up again a little later.
        QTimer opens;
        opens.setSingleShot(true);
        QObject::connect(&opens, &QTimer::timeout,
                         [&] { op.Send("MODE #quiz -" + QByteArray(c.mode + 1)); });
        opens.start(2500);
        QElapsedTimer waited;
        waited.start();
        const bool joined = world.InitDDE(kName, {});
        const QString refused =
            QStringLiteral("The IRC server refused to let the host join #quiz: ");
        EXPECT_EQ(joined, c.retried) << world.LastError().toStdString();
        if (c.retried) {
            EXPECT_GT(waited.elapsed(), 2500);
            ASSERT_GE(seen.hints.size(), 2);
            EXPECT_TRUE(seen.hints[0].startsWith(refused)) << seen.hints[0].toStdString();
            EXPECT_TRUE(seen.hints[0].endsWith(QStringLiteral(" Trying again in 1 s.")));
            EXPECT_TRUE(seen.hints[1].endsWith(QStringLiteral(" Trying again in 2 s.")));
            EXPECT_TRUE(reasons.contains(seen.hints[0].section(QStringLiteral(" Trying"), 0, 0)));
            EXPECT_TRUE(op.WaitFor(":QuizHost!QuizHost@127.0.0.1 JOIN"));
        } else {
            EXPECT_LT(waited.elapsed(), 2500);
            EXPECT_TRUE(world.LastError().startsWith(refused)) << world.LastError().toStdString();
            EXPECT_EQ(world.State().phase, LinkPhase::Closed);
            EXPECT_TRUE(seen.hints.isEmpty()) << seen.hints.join(u'\n').toStdString();
        }
        world.KillDDE();
        EXPECT_TRUE(server.Stop());
    }
}

// A server that answers the lines it is sent from a script, for the replies a real network
// cannot be made to give on demand (a SASL mechanism it lacks, an exchange it aborts).
class ScriptedServer {
public:
    explicit ScriptedServer(QList<QPair<QByteArray, QByteArray>> script)
        : script_(std::move(script)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            ++connections;
            socket_ = server_.nextPendingConnection();
            QObject::connect(socket_, &QTcpSocket::readyRead, [this] { Read(); });
        });
    }
    quint16 port() const { return server_.serverPort(); }

    QList<QByteArray> received;
    int connections = 0;

private:
    void Read() {
        buffer_ += socket_->readAll();
        qsizetype end;
        while ((end = buffer_.indexOf("\r\n")) >= 0) {
            const QByteArray line = buffer_.left(end);
            buffer_.remove(0, end + 2);
            received << line;
            for (const auto& [start, reply] : script_) {
                if (line.startsWith(start)) {
                    socket_->write(reply);
                }
            }
        }
    }

    QList<QPair<QByteArray, QByteArray>> script_;
    QTcpServer server_;
    QTcpSocket* socket_ = nullptr;
    QByteArray buffer_;
};

TEST(IrcLogin, RefusedWhereThePasswordCannotGoOrTheServerWillNotTakeIt) {
    EventLoopWaiter waiter;
    const QByteArray plainOnly = ":s CAP * LS :sasl=EXTERNAL echo-message\r\n";
    const struct {
        const char* name;
        QList<QPair<QByteArray, QByteArray>> script;
        bool allowPlaintext;
        QString error;
        bool passwordSent;
    } cases[] = {
        {"no TLS",
         {{"CAP LS", ":s CAP * LS :sasl\r\n"}},
         false,
         QStringLiteral("The login to 127.0.0.1 would send the account's password readable to "
                        "anyone on the way, since the connection has no TLS"),
         false},
        {"mechanism not offered",
         {{"CAP LS", plainOnly}},
         true,
         QStringLiteral("The IRC server 127.0.0.1 takes no password login (SASL PLAIN); it offers "
                        "EXTERNAL."),
         false},
        {"aborted",
         {{"CAP LS", ":s CAP * LS :sasl\r\n"},
          {"CAP REQ", ":s CAP * ACK :sasl\r\n"},
          {"AUTHENTICATE PLAIN", "AUTHENTICATE +\r\n"},
          {"AUTHENTICATE UXVpekhvc3QA", ":s 906 * :SASL authentication aborted\r\n"}},
         true,
         QStringLiteral("The login as QuizHost on 127.0.0.1 did not go through: SASL "
                        "authentication aborted"),
         true},
    };
    for (const auto& c : cases) {
        ScriptedServer server(c.script);
        IrcOptions options = OptionsFor(server.port());
        options.loginPassword = kPassword;
        options.allowPlaintextLogin = c.allowPlaintext;
        IrcWorld world(options, waiter);
        EXPECT_FALSE(world.InitDDE(kName, {})) << c.name;
        EXPECT_TRUE(world.LastError().startsWith(c.error))
            << c.name << ": " << world.LastError().toStdString();
        EXPECT_EQ(world.State().phase, LinkPhase::Closed) << c.name;
        // Never registered, never joined, and no second attempt.
        test::PumpUntil([] { return false; }, 300);
        EXPECT_LE(server.connections, 1) << c.name;
        bool sentPassword = false;
        for (const QByteArray& line : server.received) {
            EXPECT_FALSE(line.startsWith("JOIN") || line == "CAP END") << c.name;
            sentPassword =
                sentPassword || (line.startsWith("AUTHENTICATE ") && line != "AUTHENTICATE PLAIN" &&
                                 line != "AUTHENTICATE *");
        }
        EXPECT_EQ(sentPassword, c.passwordSent) << c.name;
    }
}

// A server that announces a line length too short for the host's lines: it is set aside with
// a word in the chat window, and what the host says goes out whole under the standard length.
TEST(IrcLineLength, ALengthTooShortForTextIsSetAsideWithAWord) {
    EventLoopWaiter waiter;
    for (const QByteArray length : {"0", "1", "105", "110"}) {
        SCOPED_TRACE(length.constData());
        ScriptedServer server({{"USER", ":s 001 QuizHost :Welcome\r\n:s 005 QuizHost LINELEN=" +
                                            length + " :are supported\r\n"},
                               {"JOIN", ":QuizHost!q@127.0.0.1 JOIN #quiz\r\n"}});
        IrcWorld world(OptionsFor(server.port()), waiter);
        ASSERT_TRUE(world.InitDDE(kName, {})) << world.LastError().toStdString();
        EXPECT_TRUE(world.Transcript().contains(
            QStringLiteral("* The IRC server announces lines of at most %1 bytes (LINELEN), too "
                           "short for the host's lines; the host keeps to the standard 512 bytes "
                           "a line.")
                .arg(QString::fromLatin1(length))))
            << world.Transcript().join(u'\n').toStdString();
        EXPECT_EQ(world.MaxTextBytes(), 405);
        const QString question =
            QStringLiteral("Which city is called Gdansk in English? ") + QString(200, u'x');
        world.DapiCommunicate(kName, 0, QString(), question);
        ASSERT_TRUE(test::PumpUntil(
            [&] { return server.received.contains("PRIVMSG #quiz :" + question.toUtf8()); }));
        world.KillDDE();
    }
}

}  // namespace
}  // namespace kq
