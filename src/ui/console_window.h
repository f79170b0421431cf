// The host console's window: the generic model window over HostConsole, with the console's own
// frame (no close box, "On Top") and the report that the console has closed. The console's waits
// keep events flowing, so its handlers can nest; the application disposes of a closed console
// only once none of them is running any more.
#pragma once

#include <functional>

#include "hosting/host_console.h"
#include "ui/model_window.h"

namespace kq {

class ConsoleWindow : public ModelWindow {
public:
    explicit ConsoleWindow(HostConsole& model, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    void Refresh() override;

    // Runs one of the model's procedures as an event of this window, then mirrors the model.
    void Dispatch(const std::function<void()>& handler);

    // True while one of the console's handlers is running (possibly inside a wait).
    bool Busy() const { return depth_ > 0 || model_.Running(); }

    // Called once the console has closed and no handler of it is running any more.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HostConsole& model_;
    int depth_ = 0;
    bool appliedOnTop_ = false;
    bool closedReported_ = false;
};

}  // namespace kq
