// Kestrine Quiz: the quiz manager opens first; from it the host creates, views, deletes and
// plays quizzes. The host console runs a quiz over the chosen world link.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "authoring/quiz_manager.h"
#include "core/app_info.h"
#include "core/services.h"
#include "hosting/host_console.h"
#include "link/practice_world.h"
#include "ui/app_style.h"
#include "ui/console_window.h"
#include "ui/manager_window.h"
#include "ui/practice_window.h"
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

struct Options {
    kq::Folders folders;
    kq::PracticeOptions practice;
};

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "kestrine-quiz: %s\n", qPrintable(message));
    std::exit(2);
}

Options ParseCommandLine(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs trivia quizzes in a chat world: the quiz manager lists, shows, deletes and creates "
        "quiz files (*.KTZ); the host console plays one over the world link."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quizDir(
        QStringLiteral("quiz-dir"),
        QStringLiteral("Working folder with the quiz files (default: the current folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption configDir(
        QStringLiteral("config-dir"),
        QStringLiteral("Folder for the settings files (default: %1).")
            .arg(QDir::toNativeSeparators(kq::DefaultConfigDir())),
        QStringLiteral("DIR"));
    const QCommandLineOption world(
        QStringLiteral("world"),
        QStringLiteral("The chat world to host in: \"practice\" (default), the built-in practice "
                       "world with simulated players."),
        QStringLiteral("WORLD"), QStringLiteral("practice"));
    const QCommandLineOption avatar(
        QStringLiteral("avatar"),
        QStringLiteral("The host's avatar name in the practice world (default: Quiz Host)."),
        QStringLiteral("NAME"), QStringLiteral("Quiz Host"));
    const QCommandLineOption players(
        QStringLiteral("players"),
        QStringLiteral("Number of simulated players in the practice world (default: 5)."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption skill(
        QStringLiteral("skill"),
        QStringLiteral("Chance from 0 to 1 that a simulated player answers correctly "
                       "(default: 0.6)."),
        QStringLiteral("P"), QStringLiteral("0.6"));
    for (const QCommandLineOption* option :
         {&quizDir, &configDir, &world, &avatar, &players, &skill}) {
        parser.addOption(*option);
    }
    parser.process(app);

    Options options;
    options.folders.workDir =
        QDir(parser.isSet(quizDir) ? parser.value(quizDir) : QDir::currentPath()).absolutePath();
    options.folders.configDir = parser.isSet(configDir)
                                    ? QDir(parser.value(configDir)).absolutePath()
                                    : kq::DefaultConfigDir();
    if (parser.value(world) != QStringLiteral("practice")) {
        Fail(QStringLiteral("unknown world \"%1\"; this build knows \"practice\"")
                 .arg(parser.value(world)));
    }
    options.practice.avatar = parser.value(avatar).trimmed();
    if (options.practice.avatar.isEmpty()) {
        Fail(QStringLiteral("--avatar needs a name"));
    }
    bool ok = false;
    options.practice.players = parser.value(players).toInt(&ok);
    if (!ok || options.practice.players < 0 || options.practice.players > 200) {
        Fail(QStringLiteral("--players takes a whole number from 0 to 200"));
    }
    options.practice.skill = parser.value(skill).toDouble(&ok);
    if (!ok || options.practice.skill < 0.0 || options.practice.skill > 1.0) {
        Fail(QStringLiteral("--skill takes a number from 0 to 1"));
    }
    return options;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrine-quiz"));
    QApplication::setApplicationDisplayName(kq::ApplicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    kq::ApplyApplicationStyle();
    const Options options = ParseCommandLine(app);
    const kq::ScreenSize screen = ScreenInTwips();

    kq::QtMessageBoxes boxes;
    kq::EventLoopWaiter waiter;
    kq::SystemClock clock;
    kq::SystemRandom random;
    kq::SharedState shared;

    kq::PracticeWorld world(options.practice, waiter, random);
    kq::PracticeWindow practiceWindow(world);
    QTimer playerTimer;
    QObject::connect(&playerTimer, &QTimer::timeout, [&world] { world.Advance(); });
    playerTimer.start(100);

    kq::QuizManager manager(options.folders, boxes, screen);
    manager.Form_Load();
    kq::ManagerWindow managerWindow(manager);
    boxes.SetParent(&managerWindow);

    std::unique_ptr<kq::HostConsole> console;
    QPointer<kq::ConsoleWindow> consoleWindow;

    manager.closeWindow = [&managerWindow] { managerWindow.close(); };
    manager.closeConsole = [&] {
        if (console && consoleWindow) {
            consoleWindow->Dispatch([&] { console->Form_Unload(); });
        }
    };
    manager.openConsole = [&] {
        if (console) {
            return;  // one console at a time
        }
        shared.QuizFilePath = manager.QuizFilePath;
        console = std::make_unique<kq::HostConsole>(
            shared, options.folders, world, kq::ConsoleServices{boxes, waiter, clock, random},
            screen);
        console->showManager = [&](bool show) {
            manager.visible = show;
            managerWindow.Refresh();
        };
        consoleWindow = new kq::ConsoleWindow(*console);
        boxes.SetParent(consoleWindow);
        consoleWindow->onClosed = [&] {
            boxes.SetParent(&managerWindow);
            QObject::connect(consoleWindow, &QObject::destroyed, [&] { console.reset(); });
            consoleWindow->deleteLater();
        };
        consoleWindow->show();
        consoleWindow->Dispatch([&] { console->Form_Load(); });
    };

    const QRect place = practiceWindow.geometry();
    practiceWindow.move(place.left() + kq::TwipsToPixels(kq::QuizManager::kDesignWidth) + 40,
                        place.top());
    practiceWindow.show();
    managerWindow.show();
    // Closing the quiz manager ends the program, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    managerWindow.onClosed = [] { QApplication::quit(); };
    const int result = QApplication::exec();
    playerTimer.stop();
    return result;
}
