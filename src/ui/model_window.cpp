#include "ui/model_window.h"

#include <QMenuBar>
#include <QMoveEvent>

namespace kq {

ModelWindow::ModelWindow(WindowModel& model, bool fixedSize, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), model_(model), fixedSize_(fixedSize), canvas_(new QWidget(this)) {
    setCentralWidget(canvas_);
    canvas_->setMinimumSize(0, 0);
    widgets_ = std::make_unique<ControlWidgets>(model_, canvas_, menuBar(), [this] { Refresh(); });
    widgets_->Build();
}

void ModelWindow::Refresh() {
    widgets_->ApplyAll();
    if (windowTitle() != model_.Title()) {
        setWindowTitle(model_.Title());
    }
    const QSize size(TwipsToPixels(model_.Width()),
                     TwipsToPixels(model_.Height()) + menuBar()->sizeHint().height());
    if (size != appliedSize_) {
        appliedSize_ = size;
        if (fixedSize_) {
            setFixedSize(size);
        } else {
            resize(size);
        }
    }
    ApplyVisibility();
}

void ModelWindow::Open() {
    opened_ = true;
    Refresh();
}

void ModelWindow::ApplyVisibility() {
    if (!opened_ || model_.Visible() == isVisible()) {
        return;
    }
    if (model_.Visible() && !placed_) {
        // Placed before it is first shown, so that it opens where the host left it; without
        // a saved place the window system chooses.
        placed_ = true;
        if (const auto place = model_.Position()) {
            move(TwipsToPixels(place->left), TwipsToPixels(place->top));
        }
    }
    setVisible(model_.Visible());
}

void ModelWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Only a shown window's place is the host's: a window being built or hidden moves for
    // reasons of its own and must not overwrite the saved place.
    if (isVisible() && placed_) {
        model_.Moved(WindowPosition{PixelsToTwips(y()), PixelsToTwips(x())});
    }
}

}  // namespace kq
