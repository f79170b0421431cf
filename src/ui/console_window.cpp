#include "ui/console_window.h"

#include <QCloseEvent>
#include <QTimer>

#include "ui/app_style.h"

namespace kq {

namespace {

constexpr BgrColour kLightGreen = Bgr(192, 255, 192);

}  // namespace

ConsoleWindow::ConsoleWindow(HostConsole& model, QWidget* parent)
    : ModelWindow(model, /*fixedSize=*/true, parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(model) {
    setObjectName(QStringLiteral("Play_Quiz"));
    canvas()->setFont(SerifFont(canvas()->font(), 8.25));
    canvas()->setAutoFillBackground(true);
    QPalette palette = canvas()->palette();
    palette.setColor(QPalette::Window, ToQColor(kLightGreen));
    canvas()->setPalette(palette);
    // What changes outside the window's own events (the link's hints, a file written beside
    // the game that failed) is shown at once.
    model_.stateChanged = [this] { Refresh(); };
    Refresh();
}

ConsoleWindow::~ConsoleWindow() {
    model_.stateChanged = nullptr;
}

void ConsoleWindow::Dispatch(const std::function<void()>& handler) {
    ++depth_;
    handler();
    --depth_;
    Refresh();
}

void ConsoleWindow::Refresh() {
    if (model_.OnTop() != appliedOnTop_) {
        appliedOnTop_ = model_.OnTop();
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, model_.OnTop());
        if (wasVisible) {
            show();  // changing the flags hides the window
        }
    }
    ModelWindow::Refresh();
    if (model_.Closed() && !Busy() && !closedReported_) {
        closedReported_ = true;
        // Report after the current event has fully unwound.
        QTimer::singleShot(0, this, [this] {
            if (onClosed) {
                onClosed();
            }
        });
    }
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    // The console closes only through its "Exit" button (or with the quiz manager).
    if (model_.Closed()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace kq
