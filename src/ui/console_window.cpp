#include "ui/console_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMoveEvent>
#include <QTimer>

#include "core/app_info.h"

namespace kq {

namespace {

constexpr BgrColour kLightGreen = Bgr(192, 255, 192);
constexpr int kCanvasHeightTwips = 6570;

QFont SerifFont(const QFont& base) {
    QFont font = base;
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"Liberation Serif", "Times New Roman", "DejaVu Serif"}) {
        if (families.contains(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    font.setPointSizeF(8.25);
    return font;
}

}  // namespace

ConsoleWindow::ConsoleWindow(HostConsole& model, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(model),
      canvas_(new QWidget(this)) {
    setWindowTitle(ApplicationTitle());
    setObjectName(QStringLiteral("Play_Quiz"));
    setCentralWidget(canvas_);
    canvas_->setFont(SerifFont(canvas_->font()));
    canvas_->setAutoFillBackground(true);
    QPalette palette = canvas_->palette();
    palette.setColor(QPalette::Window, ToQColor(kLightGreen));
    canvas_->setPalette(palette);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    QAction* about = help->addAction(QStringLiteral("About"));
    connect(about, &QAction::triggered, this,
            [this] { Dispatch([this] { model_.About_Click(); }); });

    widgets_ = std::make_unique<ControlWidgets>(
        canvas_,
        [this](Control& control, ControlWidgets::Event event) { OnControlEvent(control, event); });
    widgets_->Build(model_.Controls());

    if (model_.position) {
        move(TwipsToPixels(model_.position->left), TwipsToPixels(model_.position->top));
    }
    Refresh();
}

void ConsoleWindow::Dispatch(const std::function<void()>& handler) {
    ++depth_;
    handler();
    --depth_;
    Refresh();
}

void ConsoleWindow::OnControlEvent(Control& control, ControlWidgets::Event event) {
    using Event = ControlWidgets::Event;
    HostConsole& m = model_;
    ++depth_;
    if (event == Event::Click) {
        if (&control == &m.Byeee) {
            m.Byeee_Click();
        } else if (&control == &m.StayOnTop) {
            m.StayOnTop_Click();
        } else if (&control == &m.ppq) {
            m.ppq_Change();
        } else {
            for (int n = 0; n <= 10; ++n) {
                if (&control == &m.macro[n]) {
                    m.macro_Click(n);
                }
            }
        }
    } else if (event == Event::Change) {
        if (&control == &m.ppq) {
            m.ppq_Change();
        }
    }
    --depth_;
    Refresh();
}

void ConsoleWindow::Refresh() {
    widgets_->ApplyAll();
    const QSize size(TwipsToPixels(model_.windowWidth),
                     TwipsToPixels(kCanvasHeightTwips) + menuBar()->sizeHint().height());
    if (this->size() != size) {
        setFixedSize(size);
    }
    if (model_.onTop != appliedOnTop_) {
        appliedOnTop_ = model_.onTop;
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, model_.onTop);
        if (wasVisible) {
            show();  // changing the flags hides the window
        }
    }
    if (model_.visible != isVisible()) {
        setVisible(model_.visible);
    }
    if (model_.closed && depth_ == 0 && !closedReported_) {
        closedReported_ = true;
        // Report after the current event has fully unwound.
        QTimer::singleShot(0, this, [this] {
            if (onClosed) {
                onClosed();
            }
        });
    }
}

void ConsoleWindow::moveEvent(QMoveEvent* event) {
    model_.position = WindowPosition{PixelsToTwips(y()), PixelsToTwips(x())};
    QMainWindow::moveEvent(event);
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    // The console closes only through its "Exit" button (or with the quiz manager).
    if (model_.closed) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace kq
