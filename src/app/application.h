// The running program: the services, the world link and its chat window, the quiz manager and
// its window, and the host console that "Select and Play" opens and "Exit" closes again, as
// often as the host likes in one run. The chat window lives as long as the program: closing it
// hides it, "View > Chat Window" on the manager or the console shows it again, and its place is
// kept in the settings folder.
#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "app/world_factory.h"
#include "authoring/quiz_export_command.h"
#include "authoring/quiz_import_command.h"
#include "authoring/quiz_manager.h"
#include "core/message_boxes.h"
#include "core/services.h"
#include "hosting/host_console.h"
#include "results/recorder_thread.h"
#include "results/results_charts.h"
#include "results/results_window.h"
#include "results/sql_results_store.h"
#include "ui/chat_window.h"
#include "ui/console_window.h"
#include "ui/manager_window.h"
#include "ui/qt_file_dialogs.h"

namespace kq {

struct AppOptions {
    Folders folders;
    WorldChoice world;
    std::optional<ImportCommand> import;  // --import: import a file and end
    // --export-quiz: export a quiz and end.
    std::optional<ExportQuizCommand> exportQuiz;
    // --export-results: write the standings of the season into the file and end.
    struct ResultsExport {
        QString file;
        Season season;
    };
    std::optional<ResultsExport> exportResults;
    // --results-server: the PostgreSQL server that keeps the results; empty for the file.
    QString resultsServer;
};

// The results store the options name: the server, or the working folder's file.
std::unique_ptr<SqlResultsStore> OpenResultsStore(const AppOptions& options);

class Application {
public:
    // `boxes` shows the messages; `parentBoxes` tells it which window they belong over.
    Application(AppOptions options, MessageBoxes& boxes, ScreenSize screen,
                std::function<void(QWidget*)> parentBoxes = {});
    ~Application();

    // Shows the quiz manager and the chat window.
    void Show();
    // Shows the chat window again, wherever it was hidden.
    void ShowChat();
    // Shows the results window, its lists read afresh.
    void ShowResults();
    // Ends the program as closing the quiz manager does: an open console is closed as "Exit"
    // closes it, and every window's settings are saved.
    void Quit();

    QuizManager& manager() { return manager_; }
    ManagerWindow& managerWindow() { return *managerWindow_; }
    WorldLink& world() { return *world_; }
    ChatWindow& chatWindow() { return *chatWindow_; }
    HostConsole* console() { return console_.get(); }
    ConsoleWindow* consoleWindow() { return consoleWindow_.data(); }
    SharedState& shared() { return shared_; }
    // The results window, once it has been shown.
    ModelWindow* resultsWindow() { return resultsWindow_.get(); }
    ResultsWindow* results() { return resultsModel_.get(); }

    // Called when the quiz manager has closed: the program ends.
    std::function<void()> onQuit;

private:
    void OpenConsole();
    void CloseConsole();
    void ParentBoxes(QWidget* window);
    void AddViewMenu(QMainWindow& window);
    void PlaceChatWindow();
    // The results store the results window reads, opened when it is first shown.
    ResultsStore& Results();
    // What records the games, on a thread and a connection of its own; made when first needed.
    GameRecorder& Recorder();
    void SaveChatWindowPlace();

    AppOptions options_;
    MessageBoxes& boxes_;
    ScreenSize screen_;
    std::function<void(QWidget*)> parentBoxes_;
    EventLoopWaiter waiter_;
    SystemClock clock_;
    SystemRandom random_;
    SharedState shared_;
    std::unique_ptr<WorldLink> world_;
    std::unique_ptr<ChatWindow> chatWindow_;
    ChatWindowSettings chatPlace_;
    QTimer playerTimer_;
    QuizManager manager_;
    QtFileDialogs fileDialogs_;
    std::unique_ptr<ManagerWindow> managerWindow_;
    // The recorder outlives every console, so that rounds a store could not take are written
    // once it can, even after the console that scored them has closed.
    std::unique_ptr<SqlResultsStore> results_;
    std::unique_ptr<RecorderThread> recorder_;
    std::unique_ptr<ResultsCharts> charts_;  // none in a build without pictures
    std::unique_ptr<ResultsWindow> resultsModel_;
    std::unique_ptr<ModelWindow> resultsWindow_;
    std::unique_ptr<HostConsole> console_;
    QPointer<ConsoleWindow> consoleWindow_;
};

}  // namespace kq
