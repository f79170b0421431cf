#include "ui/console_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMoveEvent>
#include <QTimer>

#include "core/app_info.h"
#include "ui/app_style.h"

namespace kq {

namespace {

constexpr BgrColour kLightGreen = Bgr(192, 255, 192);
constexpr int kCanvasHeightTwips = 6570;

QFont SerifFont(const QFont& base) {
    return FirstInstalledFont(base, {"Liberation Serif", "Times New Roman", "DejaVu Serif"}, 8.25);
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
    const std::pair<Control*, void (HostConsole::*)()> clicks[] = {
        {&m.Get_Question, &HostConsole::Get_Question_Click},
        {&m.Show_Question, &HostConsole::Show_Question_Click},
        {&m.Get_Answers, &HostConsole::Get_Answers_Click},
        {&m.Byeee, &HostConsole::Byeee_Click},
        {&m.Countdown, &HostConsole::Countdown_Click},
        {&m.StayOnTop, &HostConsole::StayOnTop_Click},
        {&m.Set_Scoring, &HostConsole::Set_Scoring_Click},
        {&m.Show_Scoring, &HostConsole::Show_Scoring_Click},
        {&m.Reset_Scoring, &HostConsole::Reset_Scoring_Click},
        {&m.ppq, &HostConsole::ppq_Change},
        {&m.speed_bonus, &HostConsole::speed_bonus_Click},
        {&m.RScore, &HostConsole::RScore_Click},
        {&m.TScore, &HostConsole::TScore_Click},
        {&m.Delete_Round_Score, &HostConsole::Delete_Round_Score_Click},
        {&m.Done_Checking, &HostConsole::Done_Checking_Click},
    };
    ++depth_;
    if (event == Event::Click) {
        for (const auto& [target, handler] : clicks) {
            if (&control == target) {
                (m.*handler)();
            }
        }
        for (int n = 0; n <= 10; ++n) {
            if (&control == &m.macro[n]) {
                m.macro_Click(n);
            }
        }
    } else if (event == Event::Change && &control == &m.ppq) {
        m.ppq_Change();
    } else if (event == Event::DoubleClick && &control == &m.Total_Score) {
        m.Total_Score_DblClick();
    } else if (event == Event::DoubleClick && &control == &m.DA_Answers) {
        m.DA_Answers_DblClick();
    } else if (event == Event::MouseDown && &control == &m.DA_Answers) {
        m.DA_Answers_MouseDown();
    } else if (event == Event::MouseUp && &control == &m.DA_Answers) {
        m.DA_Answers_MouseUp();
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
