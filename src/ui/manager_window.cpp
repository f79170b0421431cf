#include "ui/manager_window.h"

#include <QCloseEvent>

namespace kq {

ManagerWindow::ManagerWindow(QuizManager& model, QWidget* parent)
    : ModelWindow(model, /*fixedSize=*/false, parent), model_(model) {
    setObjectName(QStringLiteral("Setup_Quiz"));
    Refresh();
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
