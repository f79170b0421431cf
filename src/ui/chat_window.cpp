/*
 * Shows one world's live transcript and the state of its link, and for a world with simulated
 * players it adds controls to speak as those players. The constructor registers a LinkWatcher with
 * the world. Its callbacks queue new lines and redraw the state line. The destructor swaps in an
 * empty watcher. Queued lines wait in queued_ until a single posted ShowQueuedLines call hands
 * them to the view in one Append; showEvent flushes the queue the same way. For other worlds
 * practice_, player_, message_ and busy_ stay null, so Post is reached only from the practice
 * controls.
 */
#include "ui/chat_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace kq {

namespace {

// The chance handed to the simulated players while the busy box is ticked; unticking sets it back
// to 0.
constexpr double kBusyChance = 0.3;
// The view keeps at most this many lines, and QueueLine trims its queue to the same count.
constexpr int kMaxChatLines = 32767;

// Zero or a negative count adds nothing to the state line; for example 3 gives " 3 lines of the
// host's are not yet confirmed."
QString LinesWaiting(int count) {
    if (count <= 0) {
        return QString();
    }
    return count == 1 ? QStringLiteral(" 1 line of the host's is not yet confirmed.")
                      : QStringLiteral(" %1 lines of the host's are not yet confirmed.").arg(count);
}

// The lines held back by the pacing, as the console's hint line shows them.
QString Paced(const LinkState& state) {
    // An empty text from LinesWaitingText adds nothing; any other text gets a leading space and a
    // closing full stop.
    const QString waiting = LinesWaitingText(state.waiting, state.waitMs);
    return waiting.isEmpty() ? QString() : u' ' + waiting + u'.';
}

// Green when joined, amber while connecting or reconnecting, and grey when closed or in any phase
// the switch does not name.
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
    // Added only when the host's own name is known; for example ownName "QuizHost" gives " as
    // QuizHost".
    const QString as = state.ownName.isEmpty() ? QString() : QStringLiteral(" as ") + state.ownName;
    switch (state.phase) {
        case LinkPhase::Joined:
            // Joined with no place, only the host's name is shown, as in "The host QuizHost is
            // linked."
            if (state.place.isEmpty()) {
                return QStringLiteral("The host %1 is linked.").arg(state.ownName) +
                       LinesWaiting(state.unconfirmed) + Paced(state);
            }
            return QStringLiteral("In %1%2.").arg(state.place, as) +
                   LinesWaiting(state.unconfirmed) + Paced(state);
        case LinkPhase::Connecting:
            // The reason follows after a space only when there is one.
            return QStringLiteral("Connecting to %1%2.").arg(state.place, as) +
                   (state.reason.isEmpty() ? QString() : u' ' + state.reason);
        case LinkPhase::Reconnecting:
            // The reason always follows here, but held-back lines from the pacing are not reported
            // while reconnecting.
            return QStringLiteral("Reconnecting to %1%2. %3").arg(state.place, as, state.reason) +
                   LinesWaiting(state.unconfirmed);
        case LinkPhase::Closed:
            break;
    }
    // Closed, and any phase the switch does not name, ends up here.
    if (state.reason.isEmpty()) {
        return QStringLiteral("No host console is linked.");
    }
    // The empty case has already returned, so reason[0] exists. It is capitalised to start a
    // sentence after the colon, and a full stop is added unless one is already there; "lost
    // connection" gives "Not linked: Lost connection."
    QString reason = state.reason;
    reason[0] = reason[0].toUpper();
    return QStringLiteral("Not linked: %1").arg(reason) +
           (reason.endsWith(u'.') ? QString() : QStringLiteral("."));
}

ChatWindow::ChatWindow(WorldLink& world, QWidget* parent)
    : QWidget(parent, Qt::Window),
      world_(world),
      practice_(world.players()),
      lamp_(new QLabel(QStringLiteral("\u25CF"), this)),
      linkState_(new QLabel(this)),
      chat_(new ChatView(kMaxChatLines, this)) {
    // The title keeps only what comes before " (", so "#quiz (trivia)" gives "Chat - #quiz"; a
    // place without it is used whole.
    const QString place = world_.State().place;
    // The place without its remarks in brackets.
    setWindowTitle(
        practice_ != nullptr
            ? QStringLiteral("Practice World")
            : QStringLiteral("Chat - %1").arg(place.section(QStringLiteral(" ("), 0, 0)));
    setObjectName(QStringLiteral("ChatWindow"));

    chat_->setObjectName(QStringLiteral("chat"));
    chat_->setAccessibleName(QStringLiteral("Chat transcript"));
    // The view starts from the world's whole transcript; later lines arrive through the watcher
    // installed below.
    ReloadTranscript();

    lamp_->setObjectName(QStringLiteral("lamp"));
    QFont lampFont = lamp_->font();
    // The lamp is a dot character shown 1.6 times larger; ShowLinkState sets its colour through
    // the palette.
    lampFont.setPointSizeF(lampFont.pointSizeF() * 1.6);
    lamp_->setFont(lampFont);
    linkState_->setObjectName(QStringLiteral("linkState"));
    // Plain text, so markup inside a place name or a reason shows exactly as written.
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
        // A placeholder is no name: a screen reader would announce an unnamed box.
        player_->setAccessibleName(QStringLiteral("Player"));
        message_->setPlaceholderText(QStringLiteral("What the player says"));
        message_->setAccessibleName(QStringLiteral("What the player says"));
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
        // Pressing Return sends privately, the same as the ESP button, not in public.
        connect(message_, &QLineEdit::returnPressed, this, [this] { Post(true); });
        connect(busy_, &QCheckBox::toggled, this,
                [this](bool on) { practice_->SetBusyChance(on ? kBusyChance : 0.0); });
    }

    // Installed only after every widget exists, because the callbacks use chat_ and the state
    // labels.
    LinkWatcher watcher;
    watcher.lineAdded = [this](const QString& line) { QueueLine(line); };
    watcher.stateChanged = [this] { ShowLinkState(); };
    world_.SetWatcher(watcher);
    ShowLinkState();
    resize(600, 420);
}

ChatWindow::~ChatWindow() {
    // Leaves the world with no callbacks that still capture this destroyed window.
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
    // Drops the oldest line from the front, so the queue never holds more lines than the view can
    // keep.
    if (queued_.size() > kMaxChatLines) {
        queued_.removeFirst();  // the view would push it out again at once
    }
    // Only one flush is posted per turn of the event loop, however many lines arrive;
    // ShowQueuedLines clears the flag when it runs.
    if (!flushPosted_) {
        flushPosted_ = true;
        QMetaObject::invokeMethod(
            this, [this] { ShowQueuedLines(); }, Qt::QueuedConnection);
    }
}

void ChatWindow::ShowQueuedLines() {
    flushPosted_ = false;
    if (!queued_.isEmpty()) {
        // std::exchange hands the whole list to the view and leaves the queue empty in one step.
        chat_->Append(std::exchange(queued_, QStringList()));
    }
}

void ChatWindow::Post(bool esp) {
    const QString name = player_->currentText();
    const QString text = message_->text();
    // Nothing is sent for a blank name or an empty message. The message is cleared only after it
    // is sent, so a refused one stays in the box for editing.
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
    // The state is read afresh on every call, so the constructor and the watcher's stateChanged
    // can both use this.
    const LinkState state = world_.State();
    linkState_->setText(DescribeLinkState(state));
    QPalette palette = lamp_->palette();
    palette.setColor(QPalette::WindowText, LampColour(state.phase));
    lamp_->setPalette(palette);
}

void ChatWindow::ReloadTranscript() {
    chat_->SetLines(world_.Transcript());
}

}  // namespace kq
