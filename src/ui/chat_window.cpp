#include "ui/chat_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace kq {

namespace {

constexpr double kBusyChance = 0.3;
constexpr int kMaxChatLines = 32767;

QString LinesWaiting(int count) {
    if (count <= 0) {
        return QString();
    }
    return count == 1 ? QStringLiteral(" 1 line of the host's is not yet confirmed.")
                      : QStringLiteral(" %1 lines of the host's are not yet confirmed.").arg(count);
}

QColor LampColour(LinkPhase phase) {
    switch (phase) {
        case LinkPhase::Joined:
            return QColor(0, 150, 0);
        case LinkPhase::Connecting:
        case LinkPhase::Reconnecting:
            return QColor(220, 140, 0);
        case LinkPhase::Closed:
            break;
    }
    return QColor(160, 160, 160);
}

}  // namespace

QString DescribeLinkState(const LinkState& state) {
    const QString as = state.ownName.isEmpty() ? QString() : QStringLiteral(" as ") + state.ownName;
    switch (state.phase) {
        case LinkPhase::Joined:
            if (state.place.isEmpty()) {
                return QStringLiteral("The host %1 is linked.").arg(state.ownName) +
                       LinesWaiting(state.unconfirmed);
            }
            return QStringLiteral("In %1%2.").arg(state.place, as) +
                   LinesWaiting(state.unconfirmed);
        case LinkPhase::Connecting:
            return QStringLiteral("Connecting to %1%2.").arg(state.place, as) +
                   (state.reason.isEmpty() ? QString() : u' ' + state.reason);
        case LinkPhase::Reconnecting:
            return QStringLiteral("Reconnecting to %1%2. %3").arg(state.place, as, state.reason) +
                   LinesWaiting(state.unconfirmed);
        case LinkPhase::Closed:
            break;
    }
    if (state.reason.isEmpty()) {
        return QStringLiteral("No host console is linked.");
    }
    QString reason = state.reason;
    reason[0] = reason[0].toUpper();
    return QStringLiteral("Not linked: %1").arg(reason) +
           (reason.endsWith(u'.') ? QString() : QStringLiteral("."));
}

ChatWindow::ChatWindow(WorldLink& world, PracticeWorld* practice, QWidget* parent)
    : QWidget(parent, Qt::Window),
      world_(world),
      practice_(practice),
      lamp_(new QLabel(QStringLiteral("\u25CF"), this)),
      linkState_(new QLabel(this)),
      chat_(new QPlainTextEdit(this)) {
    const QString place = world_.State().place;
    // The place without its remarks in brackets.
    setWindowTitle(
        practice_ != nullptr
            ? QStringLiteral("Practice World")
            : QStringLiteral("Chat - %1").arg(place.section(QStringLiteral(" ("), 0, 0)));
    setObjectName(QStringLiteral("ChatWindow"));

    chat_->setReadOnly(true);
    chat_->setMaximumBlockCount(kMaxChatLines);
    chat_->setObjectName(QStringLiteral("chat"));
    chat_->setAccessibleName(QStringLiteral("Chat transcript"));
    ReloadTranscript();

    lamp_->setObjectName(QStringLiteral("lamp"));
    QFont lampFont = lamp_->font();
    lampFont.setPointSizeF(lampFont.pointSizeF() * 1.6);
    lamp_->setFont(lampFont);
    linkState_->setObjectName(QStringLiteral("linkState"));
    linkState_->setTextFormat(Qt::PlainText);
    linkState_->setWordWrap(true);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(lamp_, 0, Qt::AlignTop);
    stateRow->addWidget(linkState_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(stateRow);
    layout->addWidget(chat_, 1);

    if (practice_ != nullptr) {
        player_ = new QComboBox(this);
        message_ = new QLineEdit(this);
        busy_ = new QCheckBox(QStringLiteral("Busy now and then"), this);
        player_->setEditable(true);
        player_->addItems(practice_->PlayerNames());
        player_->setToolTip(QStringLiteral("Speak as this player (type any name)"));
        player_->setMinimumContentsLength(14);
        message_->setPlaceholderText(QStringLiteral("What the player says"));
        message_->setObjectName(QStringLiteral("message"));
        auto* sayButton = new QPushButton(QStringLiteral("Say"), this);
        sayButton->setToolTip(QStringLiteral("Say it in public chat"));
        auto* espButton = new QPushButton(QStringLiteral("ESP"), this);
        espButton->setToolTip(QStringLiteral("Send it to the host privately"));
        busy_->setToolTip(
            QStringLiteral("Refuse some of the host's lines as busy, like a loaded chat client"));

        auto* postRow = new QHBoxLayout;
        postRow->addWidget(player_);
        postRow->addWidget(message_, 1);
        postRow->addWidget(sayButton);
        postRow->addWidget(espButton);
        postRow->addWidget(busy_);
        layout->addLayout(postRow);

        connect(sayButton, &QPushButton::clicked, this, [this] { Post(false); });
        connect(espButton, &QPushButton::clicked, this, [this] { Post(true); });
        connect(message_, &QLineEdit::returnPressed, this, [this] { Post(true); });
        connect(busy_, &QCheckBox::toggled, this,
                [this](bool on) { practice_->busyChance = on ? kBusyChance : 0.0; });
    }

    LinkWatcher watcher;
    watcher.lineAdded = [this](const QString& line) { QueueLine(line); };
    watcher.stateChanged = [this] { ShowLinkState(); };
    world_.SetWatcher(watcher);
    ShowLinkState();
    resize(600, 420);
}

ChatWindow::~ChatWindow() {
    world_.SetWatcher(LinkWatcher());
}

void ChatWindow::ShowAgain() {
    showNormal();
    raise();
    activateWindow();
}

void ChatWindow::showEvent(QShowEvent* event) {
    ShowQueuedLines();  // a window coming back opens on the chat as it stands
    QWidget::showEvent(event);
}

void ChatWindow::QueueLine(const QString& line) {
    queued_.append(line);
    if (queued_.size() > kMaxChatLines) {
        queued_.removeFirst();  // the view would push it out again at once
    }
    if (!flushPosted_) {
        flushPosted_ = true;
        QMetaObject::invokeMethod(
            this, [this] { ShowQueuedLines(); }, Qt::QueuedConnection);
    }
}

void ChatWindow::ShowQueuedLines() {
    flushPosted_ = false;
    if (queued_.isEmpty()) {
        return;
    }
    const QStringList lines = std::exchange(queued_, QStringList());
    QScrollBar* bar = chat_->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const int place = bar->value();
    const int linesPushedOut = MakeRoom(static_cast<int>(lines.size()));
    // A paragraph separator breaks exactly where each line would have been appended on its own;
    // a line break could merge with a carriage return at the end of the line before.
    chat_->appendPlainText(lines.join(QChar::ParagraphSeparator));
    // At the end the newest line stays in view; a host who has scrolled back keeps the lines
    // there in view.
    bar->setValue(atEnd ? bar->maximum() : std::max(0, place - linesPushedOut));
}

int ChatWindow::MakeRoom(int incoming) {
    QTextDocument* document = chat_->document();
    const int kept = document->isEmpty() ? 0 : document->blockCount();
    const int pushedOut = std::min(kept, kept + incoming - kMaxChatLines);
    if (pushedOut <= 0) {
        return 0;
    }
    const QTextBlock first =
        pushedOut < kept ? document->findBlockByNumber(pushedOut) : QTextBlock();
    const int viewLines = first.isValid() ? first.firstLineNumber() : document->lineCount();
    // The document's own cap lays out every line it pushes out (a cursor walks them one by one);
    // a selection up to the first line that stays costs nothing of the kind. Inside an edit block
    // the cursor does not lay out even the line it lands on.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(first.isValid() ? first.position() : document->characterCount() - 1,
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    return viewLines;
}

void ChatWindow::Post(bool esp) {
    const QString name = player_->currentText();
    const QString text = message_->text();
    if (name.trimmed().isEmpty() || text.isEmpty()) {
        return;
    }
    if (esp) {
        practice_->PostEsp(name, text);
    } else {
        practice_->PostPublic(name, text);
    }
    message_->clear();
}

void ChatWindow::ShowLinkState() {
    const LinkState state = world_.State();
    linkState_->setText(DescribeLinkState(state));
    QPalette palette = lamp_->palette();
    palette.setColor(QPalette::WindowText, LampColour(state.phase));
    lamp_->setPalette(palette);
}

void ChatWindow::ReloadTranscript() {
    chat_->setPlainText(world_.Transcript().join(u'\n'));
    chat_->moveCursor(QTextCursor::End);
}

}  // namespace kq
