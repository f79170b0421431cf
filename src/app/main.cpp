// Kestrine Quiz: the quiz manager opens first; from it the host creates, views, deletes and
// plays quizzes. The host console runs a quiz over the chosen world link.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <cstdio>

#include "app/application.h"
#include "app/command_line.h"
#include "app/termination_signals.h"
#include "app/windows_console.h"
#include "core/app_info.h"
#include "core/worker_threads.h"
#include "quizdata/folders.h"
#include "results/results_export.h"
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
    kq::PrepareWorkerThreads();
    kq::UseParentConsole();
    QCoreApplication::setApplicationName(QStringLiteral("kestrine-quiz"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    // The command line is read before any window exists, so --help works without a screen.
    const kq::CommandLine command = [&] {
        QCoreApplication parsing(argc, argv);
        return kq::ParseCommandLine(QCoreApplication::arguments(),
                                    [](const char* name) { return qEnvironmentVariable(name); });
    }();
    switch (command.outcome) {
        case kq::CommandLine::Outcome::Show:
            std::fputs(qPrintable(command.text), stdout);
            return 0;
        case kq::CommandLine::Outcome::Refused:
            std::fputs(qPrintable(command.text), stderr);
            return command.exitCode;
        case kq::CommandLine::Outcome::Run:
            break;
    }
    const kq::AppOptions& options = command.options;
    if (options.import) {
        return RunImport(*options.import, options.folders.workDir);
    }
    if (options.exportQuiz) {
        const kq::CommandResult result =
            kq::RunExportQuizCommand(*options.exportQuiz, options.folders.workDir);
        std::fputs(result.out.toLocal8Bit().constData(), stdout);
        std::fputs(result.err.toLocal8Bit().constData(), stderr);
        return result.exitCode;
    }
    if (options.exportResults) {
        // The database driver is one of Qt's plugins, which on Windows stand beside the program:
        // only an application object knows where that is.
        const QCoreApplication exporting(argc, argv);
        // SQLite would make a new, empty store where the folder is missing and say only that
        // it is "unable to open database file": the folder itself is named instead.
        if (options.resultsServer.isEmpty() && !QDir(options.folders.workDir).exists()) {
            std::fputs(qPrintable(QStringLiteral("kestrine-quiz: the working folder \"%1\" does "
                                                 "not exist; name the folder of the games with "
                                                 "--quiz-dir.\n")
                                      .arg(QDir::toNativeSeparators(options.folders.workDir))),
                       stderr);
            return 1;
        }
        const std::unique_ptr<kq::SqlResultsStore> store = kq::OpenResultsStore(options);
        const QString failed =
            kq::ExportStandings(*store, options.exportResults->season, options.exportResults->file);
        if (!failed.isEmpty()) {
            std::fputs(qPrintable(QStringLiteral("kestrine-quiz: ") + failed + u'\n'), stderr);
            return 1;
        }
        return 0;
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
    const kq::TerminationSignals endRequests([&program] { program.Quit(); });
    program.Show();
    return QApplication::exec();
}
