/*
 * Builds the program's windows around one chat world and wires them together: the quiz manager
 * window, a chat window, a host console opened and closed at the manager's request, and a results
 * window made on first use. The constructor creates the world, starts a timer that advances
 * simulated players when the world has them, restores the chat window's saved place and points the
 * manager's callbacks at this object. The results store and the recorder that writes games into it
 * are created lazily and then kept, and each recorded write reloads an open results window.
 * Closing the manager window saves the chat window's place and calls onQuit.
 */
#include "app/application.h"

#include <QFile>
#include <QMenuBar>

#include "core/app_info.h"
#include "results/results_journal.h"
#include "results_charts/results_charts_factory.h"
#include "ui/fixed_pitch.h"

namespace kq {

// The later initializers read options_, not the parameter, because the parameter has already been
// moved from.
Application::Application(AppOptions options, MessageBoxes& boxes, ScreenSize screen,
                         std::function<void(QWidget*)> parentBoxes)
    : options_(std::move(options)),
      boxes_(boxes),
      screen_(screen),
      parentBoxes_(std::move(parentBoxes)),
      world_(CreateWorld(options_.world, waiter_, random_)),
      manager_(options_.folders, boxes, clock_, random_, screen) {
    // Worlds without simulated players return null and get no timer; otherwise Advance runs every
    // 100 ms.
    if (SimulatedPlayers* players = world_->players()) {
        QObject::connect(&playerTimer_, &QTimer::timeout, [players] { players->Advance(); });
        playerTimer_.start(100);
    }
    chatWindow_ = std::make_unique<ChatWindow>(*world_);
    ReadChatWindowSettings(options_.folders.SettingsFile(kChatSettingsFile), screen_, chatPlace_);

    // Results kept from an earlier run while the store was away are written as soon as it is
    // back, whether or not a game is played this time.
    if (QFile::exists(options_.folders.WorkFile(kResultsJournalFile))) {
        // Called only to create the recorder; its return value is not needed here.
        Recorder();
    }
    // Form_Load runs before the window that shows the manager is built.
    manager_.Form_Load();
    managerWindow_ = std::make_unique<ManagerWindow>(manager_);
    fileDialogs_.SetParent(managerWindow_.get());
    manager_.UseFileDialogs(fileDialogs_);
    AddViewMenu(*managerWindow_);
    ParentBoxes(managerWindow_.get());
    manager_.closeWindow = [this] { managerWindow_->close(); };
    manager_.closeConsole = [this] { CloseConsole(); };
    manager_.openConsole = [this] { OpenConsole(); };
    // Saves the chat window's place while it still has its geometry, then hides it so it does not
    // outlive the manager.
    managerWindow_->onClosed = [this] {
        SaveChatWindowPlace();
        chatWindow_->hide();
        if (onQuit) {
            onQuit();
        }
    };
}

Application::~Application() {
    // Stopped first so Advance is not called on the players while the members are torn down.
    playerTimer_.stop();
    delete consoleWindow_.data();
}

void Application::Show() {
    PlaceChatWindow();
    chatWindow_->show();
    managerWindow_->Open();
}

void Application::ShowChat() {
    chatWindow_->ShowAgain();
}

void Application::Quit() {
    managerWindow_->close();
}

void Application::PlaceChatWindow() {
    // Saved sizes are in twips; a size is applied only when both sides are positive.
    if (chatPlace_.width > 0 && chatPlace_.height > 0) {
        chatWindow_->resize(TwipsToPixels(chatPlace_.width), TwipsToPixels(chatPlace_.height));
    }
    if (chatPlace_.position) {
        chatWindow_->move(TwipsToPixels(chatPlace_.position->left),
                          TwipsToPixels(chatPlace_.position->top));
    } else {
        // Beside the quiz manager, so that neither hides the other.
        const QRect place = chatWindow_->geometry();
        // With no saved position, the window moves right by the manager's design width in pixels
        // plus 40, keeping its top.
        chatWindow_->move(place.left() + TwipsToPixels(QuizManager::kDesignWidth) + 40,
                          place.top());
    }
}

void Application::SaveChatWindowPlace() {
    ChatWindowSettings place;
    // WindowPosition takes top first, then left, hence y before x.
    place.position =
        WindowPosition{PixelsToTwips(chatWindow_->y()), PixelsToTwips(chatWindow_->x())};
    place.width = PixelsToTwips(chatWindow_->width());
    place.height = PixelsToTwips(chatWindow_->height());
    const QString path = options_.folders.SettingsFile(kChatSettingsFile);
    const FileResult written = WriteChatWindowSettings(path, place);
    // A failed save only shows a box; the manager window still finishes closing.
    if (!written.ok) {
        boxes_.ShowOk(SettingsNotSavedMessage(QStringLiteral("The chat window's"), path, written),
                      ApplicationTitle());
    }
}

void Application::AddViewMenu(QMainWindow& window) {
    // The chat window belongs to the program, not to the window's model: the application adds
    // the item that shows it, just before "Help" (the last menu), where menus other than help
    // stand.
    QMenuBar* bar = window.menuBar();
    const QList<QAction*> existing = bar->actions();
    auto* view = new QMenu(QStringLiteral("View"), bar);
    view->setObjectName(QStringLiteral("ViewMenu"));
    // The actions are read before inserting, so View goes just before the last existing menu; on
    // an empty bar a null anchor appends it. Both the manager and console windows get a View menu
    // of their own.
    bar->insertMenu(existing.isEmpty() ? nullptr : existing.last(), view);
    QAction* chat = view->addAction(QStringLiteral("Chat Window"));
    chat->setObjectName(QStringLiteral("ShowChat"));
    chat->setToolTip(QStringLiteral("Show the chat window: the live chat and the link's state"));
    QObject::connect(chat, &QAction::triggered, [this] { ShowChat(); });
    QAction* results = view->addAction(QStringLiteral("Results"));
    results->setObjectName(QStringLiteral("ShowResults"));
    results->setToolTip(QStringLiteral(
        "Show the results of the games played: each game's board and the standings"));
    QObject::connect(results, &QAction::triggered, [this] { ShowResults(); });
}

void Application::ShowResults() {
    // Only the first call builds the charts, the model and its window; later calls reuse them and
    // just reload.
    if (!resultsModel_) {
        charts_ = MakeResultsCharts();
        resultsModel_ =
            std::make_unique<ResultsWindow>(Results(), fileDialogs_, boxes_, charts_.get());
        resultsWindow_ = std::make_unique<ModelWindow>(*resultsModel_, false);
        UseFixedPitch(*resultsWindow_, ResultsWindow::kColumnLists);
        resultsWindow_->Open();
    }
    resultsModel_->visible = true;
    resultsModel_->Reload();
    resultsWindow_->Refresh();
    resultsWindow_->raise();
    resultsWindow_->activateWindow();
}

namespace {

// How often results waiting for a store that is away are tried again.
constexpr std::chrono::seconds kRetryResults{5};

// Where games are played, as the results name it.
QString WorldName(const WorldChoice& world) {
    switch (world.kind) {
        case WorldChoice::Kind::Practice:
            return QStringLiteral("practice");
        case WorldChoice::Kind::Client:
            return QStringLiteral("client");
        case WorldChoice::Kind::Irc: {
            const IrcAddress& a = world.irc.address;
            return QStringLiteral("%1://%2:%3/%4")
                .arg(a.tls ? QStringLiteral("ircs") : QStringLiteral("irc"), a.host)
                .arg(a.port)
                .arg(a.channel);
        }
    }
    // Reached only for a kind outside the three cases.
    return QString();
}

}  // namespace

std::unique_ptr<SqlResultsStore> OpenResultsStore(const AppOptions& options) {
    // An empty resultsServer means the SQLite file in the work folder; otherwise the server string
    // goes to PostgreSQL.
    return options.resultsServer.isEmpty()
               ? SqlResultsStore::OpenSqlite(options.folders.WorkFile(kResultsFile))
               : SqlResultsStore::OpenPostgres(options.resultsServer);
}

ResultsStore& Application::Results() {
    // Opened on first use and kept for the rest of the program.
    if (!results_) {
        results_ = OpenResultsStore(options_);
    }
    return *results_;
}

GameRecorder& Application::Recorder() {
    if (!recorder_) {
        // The factory captures a copy of the options, so it does not read this object's options_.
        recorder_ = std::make_unique<RecorderThread>(
            [options = options_] { return OpenResultsStore(options); }, WorldName(options_.world),
            options_.folders.WorkFile(kResultsJournalFile), kRetryResults);
        // An open results window follows the games as they are recorded.
        recorder_->written = [this] {
            // Reloads only when the results window exists and is on screen.
            if (resultsWindow_ && resultsWindow_->isVisible()) {
                resultsModel_->Reload();
                resultsWindow_->Refresh();
            }
        };
    }
    return *recorder_;
}

void Application::OpenConsole() {
    // A second open request while a console exists is ignored.
    if (console_) {
        return;  // one console at a time
    }
    // The quiz path is taken from the manager at each open, so a console sees the manager's
    // current choice.
    shared_.QuizFilePath = manager_.QuizFilePath();
    console_ =
        std::make_unique<HostConsole>(shared_, options_.folders, *world_,
                                      ConsoleServices{boxes_, waiter_, clock_, random_}, screen_);
    // The console records into the same recorder the constructor may already have started.
    console_->RecordResults(&Recorder());
    if (SimulatedPlayers* players = world_->players()) {
        // Simulated players learn each quiz the console loads.
        console_->quizLoaded = [players](const QuizKind& kind, const QuestionTable& quiz) {
            TellPlayersTheQuiz(*players, kind, quiz);
        };
    }
    console_->showManager = [this](bool show) {
        manager_.visible = show;
        managerWindow_->Refresh();
    };
    consoleWindow_ = new ConsoleWindow(*console_);
    AddViewMenu(*consoleWindow_);
    ParentBoxes(consoleWindow_);
    // Message boxes go back to the manager window, and the console is reset only when the window
    // is destroyed; deleteLater defers that until control returns to the event loop.
    consoleWindow_->onClosed = [this] {
        ParentBoxes(managerWindow_.get());
        // The window goes first (it shows the console), then the console itself.
        QObject::connect(consoleWindow_, &QObject::destroyed, [this] { console_.reset(); });
        consoleWindow_->deleteLater();
    };
    // Opened before the start-up, which shows it at its saved place once the settings are read.
    consoleWindow_->Open();
    // Form_Load runs through the console window's Dispatch, after the window is open.
    consoleWindow_->Dispatch([this] { console_->Form_Load(); });
}

void Application::CloseConsole() {
    // Does nothing when no console or console window is present; otherwise Form_Unload runs
    // through the window's Dispatch.
    if (console_ && consoleWindow_) {
        consoleWindow_->Dispatch([this] { console_->Form_Unload(); });
    }
}

void Application::ParentBoxes(QWidget* window) {
    // parentBoxes_ may be empty, in which case boxes keep whatever parent they had.
    if (parentBoxes_) {
        parentBoxes_(window);
    }
}

}  // namespace kq
