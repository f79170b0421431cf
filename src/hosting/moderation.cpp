// Player moderation: a right click on the leader board deletes the selected player's scores
// and offers to ignore that player's answers for the rest of the console's life.
#include "core/text_rules.h"
#include "hosting/host_console.h"

namespace kq {

void HostConsole::Total_Score_MouseDown(const ControlEvent& event) {
    // The press leaves the selection alone: the host selects the player first, then
    // right-clicks.
    const int index = Total_Score.selected;
    if (event.button != MouseButton::Right || Total_Score.items.isEmpty()) {
        return;
    }
    const QString name = MidFrom(Total_Score.SelectedText(), 7);
    if (TrimSpaces(name).isEmpty()) {
        return;
    }
    if (!services_.boxes.AskYesNo(
            QStringLiteral("Do you really want to delete ") + name + QStringLiteral("?"),
            QStringLiteral("Player Delete!"))) {
        return;
    }
    board_.RemoveAt(index);
    Total_Score.items = board_.Entries();
    Total_Score.selected = -1;
    QString line = name + QStringLiteral("'s scores have been deleted");
    QStringList& round = Round_Score[0].items;
    for (qsizetype i = round.size() - 1; i >= 0; --i) {
        const qsizetype space = round[i].lastIndexOf(u' ');
        if (space >= 0 && round[i].left(space) == name) {
            round.removeAt(i);
            Round_Score[0].selected = -1;
            break;
        }
    }
    if (services_.boxes.AskYesNo(
            QStringLiteral("Do you want to ignore future answers from ") + name +
                QStringLiteral("?\r(if you choose Yes, player will be ignored until you shut down "
                               "and restart the host)"),
            QStringLiteral("Player Ignore!"))) {
        Banned.append(name);
        line += QStringLiteral(" and answers from that player will be ignored from now on");
    }
    Say(line + QStringLiteral("."));
}

}  // namespace kq
