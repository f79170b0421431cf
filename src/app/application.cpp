#include "app/application.h"

namespace kq {

Application::Application(AppOptions options, MessageBoxes& boxes, ScreenSize screen,
                         std::function<void(QWidget*)> parentBoxes)
    : options_(std::move(options)),
      boxes_(boxes),
      screen_(screen),
      parentBoxes_(std::move(parentBoxes)),
      world_(CreateWorld(options_.world, waiter_, random_)),
      manager_(options_.folders, boxes, clock_, random_, screen) {
    if (world_.practice != nullptr) {
        practiceWindow_ = std::make_unique<PracticeWindow>(*world_.practice);
        QObject::connect(&playerTimer_, &QTimer::timeout, [this] { world_.practice->Advance(); });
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
    managerWindow_->Open();
}

void Application::OpenConsole() {
    if (console_) {
        return;  // one console at a time
    }
    shared_.QuizFilePath = manager_.QuizFilePath;
    console_ =
        std::make_unique<HostConsole>(shared_, options_.folders, *world_.link,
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
    // Opened before the start-up, which shows it at its saved place once the settings are read.
    consoleWindow_->Open();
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
