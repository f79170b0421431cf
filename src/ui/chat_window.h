// The chat window: the world's live transcript as players see it, and where the link stands
// (connecting, in the channel, reconnecting and why), where the host speaks and under which
// name. Every world has one. For the practice world it also lets the host speak as any
// player, publicly or by ESP, and make the world report itself busy now and then. Closing the
// window only hides it; the application shows it again from the other windows' menus.
#pragma once

#include <QStringList>
#include <QWidget>

#include "link/world_link.h"
#include "ui/chat_view.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;

namespace kq {

class ChatWindow : public QWidget {
public:
    // A world with simulated players also gets the controls to speak as them.
    explicit ChatWindow(WorldLink& world, QWidget* parent = nullptr);
    ~ChatWindow() override;

    // Brings the window back on screen and in front, wherever it was hidden.
    void ShowAgain();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Post(bool esp);
    void ShowLinkState();
    void ReloadTranscript();
    void QueueLine(const QString& line);
    void ShowQueuedLines();

    WorldLink& world_;
    SimulatedPlayers* practice_;
    QLabel* lamp_;
    QLabel* linkState_;
    ChatView* chat_;
    QComboBox* player_ = nullptr;
    QLineEdit* message_ = nullptr;
    QCheckBox* busy_ = nullptr;
    // Lines said since the event loop last turned: a round's close says thousands at once, and
    // the view takes them in one edit.
    QStringList queued_;
    bool flushPosted_ = false;
};

// What the window says about the link: "In #quiz on irc.example.org as QuizHost.",
// "Reconnecting: The connection ... is lost ...", and so on.
QString DescribeLinkState(const LinkState& state);

}  // namespace kq
