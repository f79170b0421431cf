// The host console's window: a thin view over HostConsole. Every event goes to the model and
// the model's state is copied back afterwards. Because the console's waits keep events flowing,
// an event can arrive while another is still running; the window counts how deep it is, so that
// the application disposes of a closed console only once no handler of it is running.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "hosting/host_console.h"
#include "ui/control_widgets.h"

namespace kq {

class ConsoleWindow : public QMainWindow {
public:
    explicit ConsoleWindow(HostConsole& model, QWidget* parent = nullptr);

    // Copies the model onto the window: controls, size, visibility, "On Top".
    void Refresh();

    // Runs one of the model's handlers as an event of this window, then mirrors the model.
    void Dispatch(const std::function<void()>& handler);

    // True while one of the console's handlers is running (possibly inside a wait).
    bool Busy() const { return depth_ > 0; }

    ControlWidgets& widgets() { return *widgets_; }

    // Called once the console has closed and no handler of it is running any more.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void OnControlEvent(Control& control, ControlWidgets::Event event);

    HostConsole& model_;
    QWidget* canvas_;
    std::unique_ptr<ControlWidgets> widgets_;
    int depth_ = 0;
    bool appliedOnTop_ = false;
    bool closedReported_ = false;
};

}  // namespace kq
