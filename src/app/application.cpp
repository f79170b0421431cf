#include "app/application.h"

namespace kq {

Application::Application(AppOptions options, MessageBoxes& boxes, ScreenSize screen,
                         std::function<void(QWidget*)> parentBoxes)
    : options_(std::move(options)),
      boxes_(boxes),
      screen_(screen),
      parentBoxes_(std::move(parentBoxes)),
      practice_(options_.practice, waiter_, random_),
      manager_(options_.folders, boxes, screen) {
    if (options_.irc) {
        irc_ = std::make_unique<IrcWorld>(*options_.irc, waiter_);
    } else {
        practiceWindow_ = std::make_unique<PracticeWindow>(practice_);
        QObject::connect(&playerTimer_, &QTimer::timeout, [this] { practice_.Advance(); });
        playerTimer_.start(100);
    }

    manager_.Form_Load();
    managerWindow_ = std::make_unique<ManagerWindow>(manager_);
    ParentBoxes(managerWindow_.get());
    manager_.closeWindow = [this] { managerWindow_->close(); };
    manager_.closeConsole = [this] { CloseConsole(); };
    manager_.openConsole = [this] { OpenConsole(); };
    managerWindow_->onClosed = [this] {
        if (onQuit) {
            onQuit();
        }
    };
}

Application::~Application() {
    playerTimer_.stop();
    delete consoleWindow_.data();
}

void Application::Show() {
    if (practiceWindow_) {
        const QRect place = practiceWindow_->geometry();
        practiceWindow_->move(place.left() + TwipsToPixels(QuizManager::kDesignWidth) + 40,
                              place.top());
        practiceWindow_->show();
    }
    managerWindow_->show();
}

void Application::OpenConsole() {
    if (console_) {
        return;  // one console at a time
    }
    shared_.QuizFilePath = manager_.QuizFilePath;
    WorldLink& world = irc_ ? static_cast<WorldLink&>(*irc_) : practice_;
    console_ =
        std::make_unique<HostConsole>(shared_, options_.folders, world,
                                      ConsoleServices{boxes_, waiter_, clock_, random_}, screen_);
    console_->showManager = [this](bool show) {
        manager_.visible = show;
        managerWindow_->Refresh();
    };
    consoleWindow_ = new ConsoleWindow(*console_);
    console_->stateChanged = [this] {
        if (consoleWindow_) {
            consoleWindow_->Refresh();
        }
    };
    ParentBoxes(consoleWindow_);
    consoleWindow_->onClosed = [this] {
        ParentBoxes(managerWindow_.get());
        // The window goes first (it shows the console), then the console itself.
        QObject::connect(consoleWindow_, &QObject::destroyed, [this] { console_.reset(); });
        consoleWindow_->deleteLater();
    };
    consoleWindow_->show();
    consoleWindow_->Dispatch([this] { console_->Form_Load(); });
}

void Application::CloseConsole() {
    if (console_ && consoleWindow_) {
        consoleWindow_->Dispatch([this] { console_->Form_Unload(); });
    }
}

void Application::ParentBoxes(QWidget* window) {
    if (parentBoxes_) {
        parentBoxes_(window);
    }
}

}  // namespace kq
