#include "ui/manager_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace kq {

namespace {

// A dialog over a model of its own, modal to the manager: after each of its events the manager's
// window is brought up to date too (an import lists and selects the new quiz), and closing it
// by its frame is its "Cancel".
class DialogWindow : public ModelWindow {
public:
    DialogWindow(ImportDialog& model, ModelWindow& owner)
        : ModelWindow(model, /*fixedSize=*/true, &owner, Qt::Dialog), model_(model), owner_(owner) {
        setWindowModality(Qt::WindowModal);
        setObjectName(QStringLiteral("Import_Quiz"));
    }

    void Refresh() override {
        ModelWindow::Refresh();
        owner_.Refresh();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (model_.Visible()) {
            model_.Handle(model_.controlSet().Named(QStringLiteral("Imp_Cancel")), Clicked());
            Refresh();
        }
        event->accept();
    }

private:
    ImportDialog& model_;
    ModelWindow& owner_;
};

// How long a note stays in the status bar before the quiz folder shows again.
constexpr int kNoteMs = 15000;

}  // namespace

ManagerWindow::ManagerWindow(QuizManager& model, QWidget* parent)
    : ModelWindow(model, /*fixedSize=*/false, parent), model_(model) {
    setObjectName(QStringLiteral("Setup_Quiz"));
    BuildStatusBar();
    model_.showImport = [this](ImportDialog& dialog) { ShowImport(dialog); };
    Refresh();
}

void ManagerWindow::ShowImport(ImportDialog& dialog) {
    importWindow_ = std::make_unique<DialogWindow>(dialog, *this);
    importWindow_->Open();
}

void ManagerWindow::BuildStatusBar() {
    // Below the canvas, so that the controls keep their places: where the quiz files are, and
    // for a while after a deletion, where the quiz went.
    auto* folder = new QLabel(model_.WorkFolderLine());
    folder->setObjectName(QStringLiteral("Work_Folder"));
    folder->setTextFormat(Qt::PlainText);
    folder->setToolTip(QStringLiteral("The quiz files are kept in this folder"));
    folder->setAccessibleName(QStringLiteral("Quiz folder"));
    statusBar()->addWidget(folder, 1);
    statusBar()->setSizeGripEnabled(false);
    model_.showNote = [this](const QString& note) { statusBar()->showMessage(note, kNoteMs); };
}

void ManagerWindow::Refresh() {
    ModelWindow::Refresh();
    // The generic window has just sized itself for the canvas and the menu when it has exactly
    // that size: the status bar's height goes on top, so that the canvas keeps its height.
    const QSize forCanvas(TwipsToPixels(model_.Width()),
                          TwipsToPixels(model_.Height()) + menuBar()->sizeHint().height());
    if (size() == forCanvas) {
        resize(forCanvas.width(), forCanvas.height() + statusBar()->sizeHint().height());
    }
}

void ManagerWindow::closeEvent(QCloseEvent* event) {
    if (isVisible()) {
        model_.Moved(WindowPosition{PixelsToTwips(y()), PixelsToTwips(x())});
    }
    model_.Form_Unload();
    event->accept();
    if (onClosed) {
        onClosed();
    }
}

}  // namespace kq
