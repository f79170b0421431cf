#include "hosting/moderation.h"

#include "core/text_rules.h"
#include "hosting/results_record.h"
#include "hosting/review.h"
#include "hosting/scoreboards.h"

namespace kq {

void ModerationArea::Build() {
    boards_.OnLeaderBoardPress([this](const ControlEvent& event) { Total_Score_MouseDown(event); });
}

// A deleted player's answers and scramble scores of the question in play go, and nothing more of
// theirs is taken until the next question: scores of theirs that came back at the round's end
// would contradict what the chat was just told.
void ModerationArea::KeepOutOfTheRound(const QString& name) {
    GameState& game = c_.game;
    game.OutOfRound.append(name);
    const auto theirs = [&game, &name](const QString& entry) {
        return game.kind->EntryName(entry) == name;
    };
    game.FirstAnswer.removeIf(theirs);
    game.LastAnswer.removeIf(theirs);
    boards_.DropFromStages(name);
    review_.DropPlayer(name);
}

void ModerationArea::Total_Score_MouseDown(const ControlEvent& event) {
    // The press leaves the selection alone: the host selects the player first, then
    // right-clicks.
    const int index = boards_.SelectedTotal();
    const QStringList& totals = boards_.Totals();
    if (event.button != MouseButton::Right || totals.isEmpty()) {
        return;
    }
    const QString selected = index >= 0 && index < totals.size() ? totals[index] : QString();
    const QString name = MidFrom(selected, 7);
    if (TrimSpaces(name).isEmpty()) {
        return;
    }
    MessageBoxes& boxes = c_.services.boxes;
    if (!boxes.AskYesNo(
            QStringLiteral("Do you really want to delete ") + name + QStringLiteral("?"),
            QStringLiteral("Player Delete!"))) {
        return;
    }
    boards_.RemoveTotal(index);
    c_.results.PlayerDeleted(name);
    QString line = name + QStringLiteral("'s scores have been deleted");
    boards_.DropFromRound(name);
    KeepOutOfTheRound(name);
    if (boxes.AskYesNo(QStringLiteral("Do you want to ignore future answers from ") + name +
                           QStringLiteral("?\r(if you choose Yes, player will be ignored until "
                                          "you shut down and restart the host)"),
                       QStringLiteral("Player Ignore!"))) {
        c_.game.Banned.append(name);
        line += QStringLiteral(" and answers from that player will be ignored from now on");
    }
    c_.voice.Say(line + QStringLiteral("."));
}

}  // namespace kq
