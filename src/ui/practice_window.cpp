/*
 * Builds the practice world's window around a PracticeWorld it shares by reference. The
 * constructor fills the chat from the world's transcript, lays out the rows, and wires the buttons
 * and the busy box. It then hooks the world's onLine and onLinkChanged callbacks, so new lines and
 * link changes reach the widgets. Post hands the chosen name and message to the world as public or
 * ESP speech. The destructor clears both callbacks, so the world never calls into a window that is
 * gone.
 */
#include "ui/practice_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kq {

namespace {

// The share of the host's lines refused as busy while the box is ticked; unticking sets the
// world's busyChance back to 0.0.
constexpr double kBusyChance = 0.3;

}  // namespace

PracticeWindow::PracticeWindow(PracticeWorld& world, QWidget* parent)
    : QWidget(parent, Qt::Window),
      world_(world),
      chat_(new QPlainTextEdit(this)),
      player_(new QComboBox(this)),
      message_(new QLineEdit(this)),
      busy_(new QCheckBox(QStringLiteral("Busy now and then"), this)),
      linkState_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Practice World"));
    setObjectName(QStringLiteral("PracticeWorld"));

    chat_->setReadOnly(true);
    // Caps the shown chat at the world's own transcript limit, dropping the oldest blocks first,
    // so the view keeps no more than the world does.
    chat_->setMaximumBlockCount(PracticeWorld::kTranscriptLimit);
    chat_->setObjectName(QStringLiteral("chat"));
    for (const QString& line : world_.Transcript()) {
        chat_->appendPlainText(line);
    }

    // Editable, so the host may speak as a name that is not in the world's player list.
    player_->setEditable(true);
    player_->addItems(world_.PlayerNames());
    player_->setToolTip(QStringLiteral("Speak as this player (type any name)"));
    player_->setMinimumContentsLength(14);
    message_->setPlaceholderText(QStringLiteral("What the player says"));
    auto* sayButton = new QPushButton(QStringLiteral("Say"), this);
    sayButton->setToolTip(QStringLiteral("Say it in public chat"));
    auto* espButton = new QPushButton(QStringLiteral("ESP"), this);
    espButton->setToolTip(QStringLiteral("Send it to the host privately"));
    busy_->setToolTip(
        QStringLiteral("Refuse some of the host's lines as busy, like a loaded chat client"));
    linkState_->setTextFormat(Qt::PlainText);

    auto* postRow = new QHBoxLayout;
    postRow->addWidget(player_);
    postRow->addWidget(message_, 1);
    postRow->addWidget(sayButton);
    postRow->addWidget(espButton);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(linkState_, 1);
    stateRow->addWidget(busy_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chat_, 1);
    layout->addLayout(postRow);
    layout->addLayout(stateRow);

    connect(sayButton, &QPushButton::clicked, this, [this] { Post(false); });
    connect(espButton, &QPushButton::clicked, this, [this] { Post(true); });
    // Return in the message field sends by ESP, not in public chat.
    connect(message_, &QLineEdit::returnPressed, this, [this] { Post(true); });
    connect(busy_, &QCheckBox::toggled, this,
            [this](bool on) { world_.busyChance = on ? kBusyChance : 0.0; });

    world_.onLine = [this](const QString& line) { chat_->appendPlainText(line); };
    world_.onLinkChanged = [this] { ShowLinkState(); };
    ShowLinkState();
    resize(560, 420);
}

PracticeWindow::~PracticeWindow() {
    world_.onLine = nullptr;
    world_.onLinkChanged = nullptr;
}

void PracticeWindow::Post(bool esp) {
    const QString name = player_->currentText();
    const QString text = message_->text();
    // A blank or whitespace-only name, or an empty message, posts nothing and leaves the typed
    // text alone; a message of only spaces is still sent.
    if (name.trimmed().isEmpty() || text.isEmpty()) {
        return;
    }
    if (esp) {
        world_.PostEsp(name, text);
    } else {
        world_.PostPublic(name, text);
    }
    // Cleared only after a post, so a refused attempt leaves the text in place to edit.
    message_->clear();
}

void PracticeWindow::ShowLinkState() {
    linkState_->setText(world_.Linked()
                            ? QStringLiteral("The host %1 is linked.").arg(world_.Avatar())
                            : QStringLiteral("No host console is linked."));
}

}  // namespace kq
