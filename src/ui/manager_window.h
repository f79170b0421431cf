// The quiz manager's window: a thin view over QuizManager. It owns no state of its own beyond
// the widgets; every event goes to the model and the model's state is copied back afterwards.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "authoring/quiz_manager.h"
#include "ui/control_widgets.h"

namespace kq {

class ManagerWindow : public QMainWindow {
public:
    explicit ManagerWindow(QuizManager& model, QWidget* parent = nullptr);

    // Copies the model onto the window: controls, width, visibility.
    void Refresh();

    ControlWidgets& widgets() { return *widgets_; }

    // Called after the window has closed and saved its settings.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnControlEvent(Control& control, ControlWidgets::Event event);

    QuizManager& model_;
    QWidget* canvas_;
    std::unique_ptr<ControlWidgets> widgets_;
    int appliedWidth_ = 0;
};

}  // namespace kq
