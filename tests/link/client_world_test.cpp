// The client backend against the real link bridge process and the stand-in link library. The
// ClientLinkTest cases also run under wine against the Windows build of both; the native ones
// use files and programs that only exist here.
#include "link/client_world.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "core/app_info.h"
#include "link/speech.h"
#include "linkbridge/standin/standin_kinds.h"
#include "support/bridge_under_test.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

using linkbridge::Message;
using linkbridge::Type;

class ClientLinkTest : public ::testing::Test {
protected:
    // Opens the link as the console does, recording the callbacks on their way to Speech.
    bool Open(ClientOptions options = test::BridgeUnderTest()) {
        // The world is built before the Speech because the Speech is constructed over `*world`;
        // `speech` is declared after `world`, so it is also destroyed first.
        world = std::make_unique<ClientWorld>(std::move(options));
        speech = std::make_unique<Speech>(*world, waiter, folder.File(QStringLiteral("temp.tmp")));
        // Only onStatus and onText are wrapped to record before forwarding; onAllText goes
        // straight to the Speech, so `statuses` and `lines` never see the all-text reply.
        const LinkCallbacks forward = speech->Callbacks();
        LinkCallbacks callbacks;
        callbacks.onStatus = [this, forward](const QString& status) {
            statuses << status;
            forward.onStatus(status);
        };
        callbacks.onText = [this, forward](const QString& text, qint32 number,
                                           const QString& more) {
            // Each line is recorded as "text|number|more", for example "Quiz Host: Welcome to the
            // quiz|1|" when `more` is empty.
            lines << QStringLiteral("%1|%2|%3").arg(text).arg(number).arg(more);
            forward.onText(text, number, more);
        };
        callbacks.onAllText = forward.onAllText;
        // The hint handler is set before InitDDE, so hints raised while the link starts are
        // recorded too.
        world->SetHintHandler([this](const QString& hint) { hints << hint; });
        // On failure the world is kept and DapiRegister is skipped, so a test can still read
        // LastError and Linked.
        if (!world->InitDDE(ApplicationTitle(), callbacks)) {
            return false;
        }
        world->DapiRegister(ApplicationTitle());
        return true;
    }

    void Script(qint32 kind, const QString& first, const QString& second) {
        world->DapiCommunicate(ApplicationTitle(), kind, first, second);
    }

    test::ScratchFolder folder;
    test::FakeWaiter waiter;
    std::unique_ptr<ClientWorld> world;
    std::unique_ptr<Speech> speech;
    QStringList statuses;
    QStringList lines;
    QStringList hints;
};

TEST_F(ClientLinkTest, SaysLinesResendingTheBusyOneAndReadsThemBack) {
    ASSERT_TRUE(Open()) << world->LastError().toStdString();
    // Statuses are cleared after the script call, so only those produced by the three Say calls
    // are compared.
    Script(standin::kRefuseLines, QString(), QStringLiteral("1"));
    statuses.clear();
    speech->Say(QStringLiteral("Welcome to the quiz"));
    speech->Say(QStringLiteral("Café — open"));
    speech->Say(QStringLiteral("ESP your answer to Quiz Host NOW!"));
    // Four statuses for three lines: the refused first line answers "6 Busy", is sent again and
    // then answers "0 OK", as do the other two.
    EXPECT_EQ(statuses,
              (QStringList{"6 Busy", "0 OK", "0 OK", "0 OK"}));  // the first line was resent
    // The number rises by one with each line actually delivered (1, 2, 3), so the resend did not
    // count as a fourth line.
    EXPECT_EQ(lines, (QStringList{"Quiz Host: Welcome to the quiz|1|", "Quiz Host: Café — open|2|",
                                  "Quiz Host: ESP your answer to Quiz Host NOW!|3|"}));

    Script(standin::kPlayerEsp, QStringLiteral("Zoë"), QStringLiteral("4"));
    speech->WACapture();
    EXPECT_EQ(speech->WAList,
              (QStringList{"Quiz Host: Welcome to the quiz", "Quiz Host: Café — open",
                           "Quiz Host: ESP your answer to Quiz Host NOW!", "ESP from Zoë: 4"}));
    // No hint was raised, even though a line was refused and resent.
    EXPECT_TRUE(hints.isEmpty());

    world->DapiUnregister(ApplicationTitle());
    world->KillDDE();
    EXPECT_FALSE(world->Linked());
}

TEST_F(ClientLinkTest, Windows1252BytesCrossUnchanged) {
    // This test drives BridgeProcess directly with raw byte strings instead of ClientWorld. The
    // high bytes therefore reach the bridge and come back with no text conversion in between.
    BridgeProcess bridge;
    std::vector<Message> callbacks;
    bridge.onCallback = [&callbacks](const Message& m) { callbacks.push_back(m); };
    const ClientOptions options = test::BridgeUnderTest();
    ASSERT_TRUE(bridge.Start(options.bridgeProgram, options.bridgeArguments, options.library,
                             options.startTimeoutMs))
        << bridge.Error().toStdString();
    Message request;
    request.name = "KQ";
    // InitDDE and DapiRegister are called in that order before any DapiCommunicate, as Open does.
    for (const Type type : {Type::InitDDE, Type::DapiRegister}) {
        request.type = type;
        ASSERT_TRUE(bridge.Call(request, options.callTimeoutMs));
    }
    request.type = Type::DapiCommunicate;
    request.second = "Caf\xE9 \x97 \x80 5\xB0";
    ASSERT_TRUE(bridge.Call(request, options.callTimeoutMs));
    // The bridge delivers callbacks while Call is still running, so both are already present when
    // it returns.
    ASSERT_EQ(callbacks.size(), 2u);  // the line and the status, before the call returned
    EXPECT_EQ(callbacks[0].first, "Quiz Host: Caf\xE9 \x97 \x80 5\xB0");
    EXPECT_EQ(callbacks[1].first, "0 OK");

    callbacks.clear();
    request.type = Type::DapiGetAllText;
    ASSERT_TRUE(bridge.Call(request, options.callTimeoutMs));
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0].type, Type::AllText);
    EXPECT_EQ(callbacks[0].first, "Quiz Host: Caf\xE9 \x97 \x80 5\xB0");
    bridge.Stop();
    EXPECT_FALSE(bridge.Running());
}

TEST_F(ClientLinkTest, AMissingLibraryIsNamed) {
    ClientOptions options = test::BridgeUnderTest();
    // The file is never written into the scratch folder, so loading the library must fail.
    options.library = folder.File(QStringLiteral("wadapi.dll"));
    EXPECT_FALSE(Open(options));
    const QString expected = QStringLiteral(
                                 "The chat client's link library \"%1\" could not be "
                                 "loaded: ")
                                 .arg(QDir::toNativeSeparators(options.library));
    EXPECT_TRUE(world->LastError().startsWith(expected)) << world->LastError().toStdString();
    // Only under wine does the message also carry the Windows error code.
    if (test::BridgeUnderWine()) {
        EXPECT_TRUE(world->LastError().contains(QStringLiteral("Windows error 126")))
            << world->LastError().toStdString();
    }
    EXPECT_FALSE(world->Linked());
}

TEST(NativeClientLinkTest, ALibraryWithoutARoutineIsNamed) {
    ClientOptions options = test::BridgeUnderTest();
    options.library = QStringLiteral(KQ_STANDIN_PARTIAL);
    ClientWorld world(options);
    // Empty callbacks are enough here, because the world fails before anything could call them.
    EXPECT_FALSE(world.InitDDE(ApplicationTitle(), {}));
    EXPECT_EQ(world.LastError(), QStringLiteral("The file \"%1\" is not the chat client's link "
                                                "library: it lacks the routine DapiGetAllText.")
                                     .arg(QDir::toNativeSeparators(options.library)));
}

TEST(NativeClientLinkTest, ABridgeThatCannotStartIsNamedWithWhatToCheck) {
    test::ScratchFolder folder;
    folder.Write(QStringLiteral("notes.txt"), "not a program");
    // Looks like a program to the system and is none.
    const QString broken = folder.File(QStringLiteral("linkbridge.exe"));
    // The file holds 4096 'x' bytes and has the owner's execute permission set. The system
    // therefore tries to run it and fails.
    folder.Write(QStringLiteral("linkbridge.exe"), QByteArray(4096, 'x'));
    QFile(broken).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#if defined(Q_OS_WIN)
    const QString brokenCheck = QStringLiteral(
        "It is a 32-bit program: check that this system runs 32-bit programs (under wine, that "
        "its 32-bit support is installed) and that the file is whole.");
#else
    const QString brokenCheck =
        QStringLiteral("Check that it is a program for this system and that the file is whole.");
#endif
    struct Case {
        QString program;
        QString start;  // the message starts with this
        QString end;    // and ends with this
    };
    // Three cases: a path with no file, a file that may not be run, and a runnable file that is no
    // program. Each is matched by the start and end of one message.
    const QList<Case> cases = {
        {QStringLiteral("/nonexistent/linkbridge"), QStringLiteral("there is no such file. "),
         QStringLiteral("Check that the program was installed whole: the bridge comes with it, "
                        "in the program's folder.")},
        {folder.File(QStringLiteral("notes.txt")), QStringLiteral("the file may not be run. "),
         QStringLiteral("Check that it is the link bridge and that it may be run.")},
        {broken, QStringLiteral("the system did not run it ("), brokenCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        ClientOptions options = test::BridgeUnderTest();
        options.bridgeProgram = c.program;
        ClientWorld world(options);
        EXPECT_FALSE(world.InitDDE(ApplicationTitle(), {}));
        const QString said = world.LastError();
        EXPECT_TRUE(said.startsWith(QStringLiteral("The link bridge \"%1\" could not be started: ")
                                        .arg(QDir::toNativeSeparators(c.program)) +
                                    c.start))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith(c.end)) << said.toStdString();
        // Each message must fit on a single line, with no newline in it.
        EXPECT_EQ(said.count(u'\n'), 0);
        EXPECT_FALSE(world.Linked());
    }
}

TEST(NativeClientLinkTest, AProgramThatIsNoBridgeIsNamed) {
    // findExecutable returns an empty string for a program it cannot find, so a case is added only
    // where its program exists.
    const QString echo = QStandardPaths::findExecutable(QStringLiteral("echo"));
    const QString fail = QStandardPaths::findExecutable(QStringLiteral("false"));
    struct Case {
        QString program;
        QString error;
    };
    QList<Case> cases;
    // Windows has neither program.
    if (!fail.isEmpty()) {
        // `false` exits with code 1 before the bridge reports ready.
        cases.append({fail, QStringLiteral("The link bridge \"%1\" stopped before it was ready "
                                           "(exit code 1).")
                                .arg(fail)});
    }
    if (!echo.isEmpty()) {
        // `echo` writes back its arguments, which the world reads as a malformed frame; only the
        // start of that message is compared.
        cases.append({echo, QStringLiteral("The link bridge sent something that is not part of "
                                           "its protocol (a frame of")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        ClientOptions options = test::BridgeUnderTest();
        options.bridgeProgram = c.program;
        ClientWorld world(options);
        EXPECT_FALSE(world.InitDDE(ApplicationTitle(), {}));
        EXPECT_TRUE(world.LastError().startsWith(c.error)) << world.LastError().toStdString();
        EXPECT_FALSE(world.Linked());
    }
}

TEST_F(ClientLinkTest, ABridgeThatDiesIsToldOnceAndNothingWaitsOnIt) {
    ASSERT_TRUE(Open());
    // Before the bridge dies, the link is in the Joined phase.
    EXPECT_EQ(world->State().phase, LinkPhase::Joined);  // as the chat window shows it
    speech->Say(QStringLiteral("Hello"));
    speech->WACapture();
    // The kVanish kind ends the bridge while DapiCommunicate is still running. The hint below
    // reports exit code 3.
    Script(standin::kVanish, QString(), QString());
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0], QStringLiteral("The link bridge stopped while DapiCommunicate was running "
                                       "(exit code 3). Lines no longer reach the chat world: "
                                       "Exit, then open the console again."));
    // After the bridge's death the world reports the status "-1" through onStatus.
    EXPECT_EQ(statuses.last(), QStringLiteral("-1"));
    EXPECT_EQ(world->State().phase, LinkPhase::Closed);
    EXPECT_TRUE(world->State().reason.startsWith(QStringLiteral("The link bridge stopped")));

    // Say gives up at once instead of resending into nothing; a capture keeps what it had.
    speech->Say(QStringLiteral("Anyone there?"));
    EXPECT_EQ(speech->LinkStatus, QStringLiteral("-1"));
    speech->WACapture();
    // The capture keeps what it read before the death: only "Hello".
    EXPECT_EQ(speech->WAList, (QStringList{"Quiz Host: Hello"}));
    world->DapiUnregister(ApplicationTitle());
    world->KillDDE();
    // Still one hint: unregistering and killing an already dead link does not report it again.
    EXPECT_EQ(hints.size(), 1);
    EXPECT_FALSE(world->Linked());
}

TEST_F(ClientLinkTest, AClientThatHangsIsGivenUp) {
    ClientOptions options = test::BridgeUnderTest();
    // Long enough that a loaded machine's ordinary calls finish well within it; the hang
    // lasts a minute.
    options.callTimeoutMs = 2000;
    ASSERT_TRUE(Open(options));
    Script(standin::kHang, QString(), QStringLiteral("60000"));
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints[0].startsWith(
        QStringLiteral("The chat client's link did not finish DapiCommunicate within 2 seconds.")))
        << hints[0].toStdString();
    // Once the call has been given up, the world no longer counts as linked.
    EXPECT_FALSE(world->Linked());
}

}  // namespace
}  // namespace kq
