// Kestrine Quiz: the quiz manager opens first; from it the host creates, views, deletes and
// plays quizzes.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>

#include "authoring/quiz_manager.h"
#include "core/app_info.h"
#include "ui/app_style.h"
#include "ui/manager_window.h"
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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrine-quiz"));
    QApplication::setApplicationDisplayName(kq::ApplicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    kq::ApplyApplicationStyle();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs trivia quizzes in a chat world: the quiz manager lists, shows, deletes and creates "
        "quiz files (*.KTZ) and starts play of one."));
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
    parser.addOption(quizDir);
    parser.addOption(configDir);
    parser.process(app);

    kq::Folders folders;
    folders.workDir =
        QDir(parser.isSet(quizDir) ? parser.value(quizDir) : QDir::currentPath()).absolutePath();
    folders.configDir = parser.isSet(configDir) ? QDir(parser.value(configDir)).absolutePath()
                                                : kq::DefaultConfigDir();

    kq::QtMessageBoxes boxes;
    kq::QuizManager manager(folders, boxes, ScreenInTwips());
    manager.Form_Load();

    kq::ManagerWindow window(manager);
    boxes.SetParent(&window);
    manager.closeWindow = [&window] { window.close(); };
    window.show();
    return QApplication::exec();
}
