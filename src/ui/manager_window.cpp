#include "ui/manager_window.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace kq {

namespace {

// The design height less the caption bar and the menu: what the controls stand on.
constexpr int kCanvasHeightTwips = 6195;

}  // namespace

ManagerWindow::ManagerWindow(QuizManager& model, QWidget* parent)
    : QMainWindow(parent), model_(model), canvas_(new QWidget(this)) {
    setWindowTitle(QStringLiteral("Kestrine Quiz - Manage Quiz Files"));
    setObjectName(QStringLiteral("Setup_Quiz"));
    setCentralWidget(canvas_);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction* about = help->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, [this] {
        model_.About1_Click();
        Refresh();
    });

    widgets_ = std::make_unique<ControlWidgets>(
        canvas_,
        [this](Control& control, ControlWidgets::Event event) { OnControlEvent(control, event); });
    widgets_->Build(model_.Controls());

    canvas_->setMinimumSize(0, 0);
    resize(TwipsToPixels(model_.windowWidth),
           TwipsToPixels(kCanvasHeightTwips) + menuBar()->sizeHint().height());
    if (model_.position) {
        move(TwipsToPixels(model_.position->left), TwipsToPixels(model_.position->top));
    }
    appliedWidth_ = model_.windowWidth;
}

void ManagerWindow::OnControlEvent(Control& control, ControlWidgets::Event event) {
    using Event = ControlWidgets::Event;
    if (event == Event::Click) {
        if (&control == &model_.Quiz_List) {
            model_.Quiz_List_Click();
        } else if (&control == &model_.Select) {
            model_.Select_Click();
        } else if (&control == &model_.Delete_Quiz) {
            model_.Delete_Quiz_Click();
        } else if (&control == &model_.Command1) {
            model_.Command1_Click();
        }
    }
    Refresh();
}

void ManagerWindow::Refresh() {
    widgets_->ApplyAll();
    if (model_.windowWidth != appliedWidth_) {
        resize(TwipsToPixels(model_.windowWidth), height());
        appliedWidth_ = model_.windowWidth;
    }
    if (model_.visible != isVisible()) {
        setVisible(model_.visible);
    }
}

void ManagerWindow::closeEvent(QCloseEvent* event) {
    model_.position = WindowPosition{PixelsToTwips(y()), PixelsToTwips(x())};
    model_.Form_Unload();
    event->accept();
    if (onClosed) {
        onClosed();
    }
}

}  // namespace kq
