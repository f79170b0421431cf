// Kestrine Quiz: the quiz manager opens first; from it the host creates, views, deletes and
// plays quizzes. The host console runs a quiz over the chosen world link.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/application.h"
#include "core/app_info.h"
#include "link/client_world.h"
#include "link/irc_world.h"
#include "quizdata/folders.h"
#include "ui/app_icon.h"
#include "ui/app_style.h"
#include "ui/qt_message_boxes.h"

namespace {

kq::ScreenSize ScreenInTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {kq::PixelsToTwips(1024), kq::PixelsToTwips(768)};
    }
    const QRect geometry = screen->geometry();
    return {kq::PixelsToTwips(geometry.width()), kq::PixelsToTwips(geometry.height())};
}

// The world a host on this system hosts in unless told otherwise: the chat client runs on
// Windows only.
QString DefaultWorld() {
#if defined(Q_OS_WIN)
    return QStringLiteral("client");
#else
    return QStringLiteral("practice");
#endif
}

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "kestrine-quiz: %s\n", qPrintable(message));
    std::exit(2);
}

// A library named with a folder is taken from the current folder as the host sees it; a bare
// name is left to the system's library search.
QString LibraryPath(const QString& value) {
    if (value.isEmpty()) {
        Fail(QStringLiteral("--link-library needs a file"));
    }
    if (!value.contains(u'/') && !value.contains(u'\\')) {
        return value;
    }
    return QDir::toNativeSeparators(QFileInfo(value).absoluteFilePath());
}

kq::AppOptions ParseCommandLine(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs trivia quizzes in a chat world: the quiz manager lists, shows, deletes and creates "
        "quiz files (*.KTZ); the host console plays one over the world link."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quizDir(
        QStringLiteral("quiz-dir"),
        QStringLiteral("Working folder with the quiz files, the recovery log and the chat spool "
                       "(default: %1).")
            .arg(QDir::toNativeSeparators(kq::DefaultWorkDir())),
        QStringLiteral("DIR"));
    const QCommandLineOption configDir(
        QStringLiteral("config-dir"),
        QStringLiteral("Folder for the settings files (default: %1).")
            .arg(QDir::toNativeSeparators(kq::DefaultConfigDir())),
        QStringLiteral("DIR"));
    const QCommandLineOption world(
        QStringLiteral("world"),
        QStringLiteral("The chat world to host in: \"client\", the chat client's own world "
                       "through its link library (the default on Windows); \"practice\", the "
                       "built-in practice world with simulated players (the default elsewhere); "
                       "or an IRC channel, irc://HOST:PORT/#channel (ircs:// for TLS). An IRC "
                       "password is taken from the environment variable KESTRINE_IRC_PASSWORD."),
        QStringLiteral("WORLD"), DefaultWorld());
    const QCommandLineOption linkLibrary(
        QStringLiteral("link-library"),
        QStringLiteral("With --world client: the chat client's link library (default: %1, "
                       "found where the system finds libraries).")
            .arg(kq::DefaultLinkLibrary()),
        QStringLiteral("PATH"));
    const QCommandLineOption avatar(
        QStringLiteral("avatar"),
        QStringLiteral("The host's avatar name: in the practice world (default: Quiz Host), or the "
                       "host's nick on IRC (default: QuizHost)."),
        QStringLiteral("NAME"));
    const QCommandLineOption players(
        QStringLiteral("players"),
        QStringLiteral("Number of simulated players in the practice world (default: 5)."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption skill(
        QStringLiteral("skill"),
        QStringLiteral("Chance from 0 to 1 that a simulated player answers correctly "
                       "(default: 0.6)."),
        QStringLiteral("P"), QStringLiteral("0.6"));
    const QCommandLineOption ircBurst(
        QStringLiteral("irc-burst"),
        QStringLiteral("IRC: lines the host may send at once before pacing starts (default: 5)."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption ircInterval(
        QStringLiteral("irc-interval-ms"),
        QStringLiteral("IRC: milliseconds between paced lines (default: 1000)."),
        QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption ircCa(
        QStringLiteral("irc-ca"),
        QStringLiteral("IRC over TLS: a file of extra certificates to trust, for a server with a "
                       "certificate of its own."),
        QStringLiteral("FILE"));
    for (const QCommandLineOption* option : {&quizDir, &configDir, &world, &linkLibrary, &avatar,
                                             &players, &skill, &ircBurst, &ircInterval, &ircCa}) {
        parser.addOption(*option);
    }
    const kq::ImportCommandLine importLine;
    importLine.AddTo(parser);
    parser.process(app);

    kq::AppOptions options;
    QString importError;
    options.import = importLine.Read(parser, &importError);
    if (!importError.isEmpty()) {
        Fail(importError);
    }
    options.folders.workDir =
        parser.isSet(quizDir) ? QDir(parser.value(quizDir)).absolutePath() : kq::DefaultWorkDir();
    options.folders.configDir = parser.isSet(configDir)
                                    ? QDir(parser.value(configDir)).absolutePath()
                                    : kq::DefaultConfigDir();
    bool ok = false;
    const bool client = parser.value(world) == QStringLiteral("client");
    if (parser.isSet(linkLibrary) && !client) {
        Fail(QStringLiteral("--link-library applies to --world client only"));
    }
    if (client) {
        options.world.kind = kq::WorldChoice::Kind::Client;
        if (parser.isSet(linkLibrary)) {
            options.world.client.library = LibraryPath(parser.value(linkLibrary));
        }
    } else if (parser.value(world) != QStringLiteral("practice")) {
        QString why;
        const auto address = kq::ParseIrcAddress(parser.value(world), &why);
        if (!address) {
            Fail(QStringLiteral("unknown world \"%1\": %2").arg(parser.value(world), why));
        }
        kq::IrcOptions irc;
        irc.address = *address;
        irc.nick = parser.isSet(avatar) ? parser.value(avatar) : QStringLiteral("QuizHost");
        if (!kq::IsValidNick(irc.nick)) {
            Fail(QStringLiteral("\"%1\" is not a nick an IRC server accepts").arg(irc.nick));
        }
        irc.password = qEnvironmentVariable("KESTRINE_IRC_PASSWORD");
        irc.burst = parser.value(ircBurst).toInt(&ok);
        if (!ok || irc.burst < 1 || irc.burst > 100) {
            Fail(QStringLiteral("--irc-burst takes a whole number from 1 to 100"));
        }
        irc.intervalMs = parser.value(ircInterval).toInt(&ok);
        if (!ok || irc.intervalMs < 10 || irc.intervalMs > 60000) {
            Fail(QStringLiteral("--irc-interval-ms takes a whole number from 10 to 60000"));
        }
        irc.caFile = parser.value(ircCa);
        options.world.kind = kq::WorldChoice::Kind::Irc;
        options.world.irc = irc;
    }
    options.world.practice.avatar =
        parser.isSet(avatar) ? parser.value(avatar).trimmed() : QStringLiteral("Quiz Host");
    if (options.world.practice.avatar.isEmpty()) {
        Fail(QStringLiteral("--avatar needs a name"));
    }
    options.world.practice.players = parser.value(players).toInt(&ok);
    if (!ok || options.world.practice.players < 0 || options.world.practice.players > 200) {
        Fail(QStringLiteral("--players takes a whole number from 0 to 200"));
    }
    options.world.practice.skill = parser.value(skill).toDouble(&ok);
    if (!ok || options.world.practice.skill < 0.0 || options.world.practice.skill > 1.0) {
        Fail(QStringLiteral("--skill takes a number from 0 to 1"));
    }
    return options;
}

// Imports a question bank into the working folder, without any window.
int RunImport(const kq::ImportCommand& command, const QString& workDir) {
    kq::SystemClock clock;
    kq::SystemRandom random;
    const kq::CommandResult result = kq::RunImportCommand(command, workDir, clock, random);
    std::fputs(result.out.toLocal8Bit().constData(), stdout);
    std::fputs(result.err.toLocal8Bit().constData(), stderr);
    return result.exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("kestrine-quiz"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    // The command line is read before any window exists, so --help works without a screen.
    const kq::AppOptions options = [&] {
        QCoreApplication parsing(argc, argv);
        return ParseCommandLine(parsing);
    }();
    if (options.import) {
        return RunImport(*options.import, options.folders.workDir);
    }

    QApplication app(argc, argv);
    // No display name: window managers would append it to every window's title.
    QApplication::setWindowIcon(kq::ApplicationIcon());
    // Ties the windows to the installed desktop entry, whose icon the task bar shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrine-quiz"));
    kq::ApplyApplicationStyle();
    const kq::ScreenSize screen = ScreenInTwips();

    kq::QtMessageBoxes boxes;

    // One copy per working folder: a second one would share its spool, log and settings. The
    // folder is made first (the user's data folder is new on a first run); one that cannot be
    // made or locked is reported by the quiz manager when it cannot write the sample quiz.
    QDir().mkpath(options.folders.workDir);
    const kq::WorkingFolderLock lock(options.folders.workDir);
    if (lock.state() == kq::WorkingFolderLock::State::InUse) {
        const QString message = lock.InUseMessage();
        std::fprintf(stderr, "kestrine-quiz: %s\n", qPrintable(message));
        // Nobody could see or answer a box on the offscreen platform: it would wait forever.
        if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
            boxes.ShowOk(message, kq::ApplicationTitle());
        }
        return 1;
    }

    kq::Application program(options, boxes, screen,
                            [&boxes](QWidget* window) { boxes.SetParent(window); });
    // Closing the quiz manager ends the program, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    program.onQuit = [] { QApplication::quit(); };
    program.Show();
    return QApplication::exec();
}
