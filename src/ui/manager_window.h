// The quiz manager's window: the generic model window over QuizManager, with a status bar below
// that names the quiz folder. Closing it (by "Exit" or by its frame) saves the settings and ends
// the program.
#pragma once

#include <functional>
#include <memory>

#include "authoring/quiz_manager.h"
#include "ui/model_window.h"

namespace kq {

class ManagerWindow : public ModelWindow {
public:
    explicit ManagerWindow(QuizManager& model, QWidget* parent = nullptr);

    // Also gives the status bar below the canvas its room.
    void Refresh() override;

    // The import dialog's window while it is open (nullptr before the first import).
    ModelWindow* importWindow() { return importWindow_.get(); }

    // Called after the window has closed and saved its settings.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildStatusBar();
    void ShowImport(ImportDialog& dialog);

    QuizManager& model_;
    std::unique_ptr<ModelWindow> importWindow_;
};

}  // namespace kq
