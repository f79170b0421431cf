// The quiz manager's window: the generic model window over QuizManager. Closing it (by "Exit"
// or by its frame) saves the settings and ends the program.
#pragma once

#include <functional>

#include "authoring/quiz_manager.h"
#include "ui/model_window.h"

namespace kq {

class ManagerWindow : public ModelWindow {
public:
    explicit ManagerWindow(QuizManager& model, QWidget* parent = nullptr);

    // Called after the window has closed and saved its settings.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QuizManager& model_;
};

}  // namespace kq
