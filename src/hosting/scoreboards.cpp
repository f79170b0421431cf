/*
 * Builds the scoring column of the console and keeps its lists in step with a LeaderBoard. Rounds
 * come in through ListRound and MergeRound, and the board folds them into its records. ShowBoard
 * then copies those records back into the leader-board list while keeping the selection on the
 * same entry. Stage lists 1 to 3 stay out of sight until ShowStage brings one over the round list,
 * and PutStagesAside moves them away again. The buttons speak the round list and the totals, or
 * take the round back off the board.
 */
#include "hosting/scoreboards.h"

#include "core/text_rules.h"
#include "hosting/console_look.h"
#include "hosting/results_record.h"

namespace kq {

namespace {

// Where the stage lists are put aside once a phrase has been scored: right of everything the
// host sees.
constexpr int kStageListsAside = 6000;

}  // namespace

void BoardsArea::Build() {
    using K = ControlKind;
    ControlSet& controls = c_.controls;
    controls
        .Own(Make(K::Button, QStringLiteral("RScore"), QStringLiteral("Round Score"))
                 .At(4080, 0, 1575, 195)
                 .Tip(QStringLiteral("Click to show the scores for this round")))
        .OnClick([this] { RScore_Click(); });
    controls.Put(
        Round_Score[0],
        Make(K::ListBox, QStringLiteral("Round_Score(0)"))
            .At(4080, 180, 1575, 1785)
            .Access(QStringLiteral("Round scores"))
            .Tip(QStringLiteral(
                "These are the scores for the current round. Note that they are in the order "
                "received, so if speed of answering is an issue, you can rely on the order shown "
                "on this list. The first name was the first to answer correctly.")));
    // Stage lists start hidden and off the visible area; only MoveStageList brings one to the
    // round list's place.
    for (int s = 1; s <= 3; ++s) {
        controls.Put(Round_Score[s], Make(K::ListBox, QStringLiteral("Round_Score(%1)").arg(s))
                                         .At(kOutOfSight, 180, 1575, 1785)
                                         .Hidden());
    }
    controls
        .Own(Make(K::Button, QStringLiteral("Delete_Round_Score"), QStringLiteral("Ignore Round"))
                 .At(4080, 1980, 1575, 285)
                 .Tip(QStringLiteral(
                     "If, for some reason, you want to discount the scores for the current "
                     "round, click here. They will only be romoved if they are still showing in "
                     "the Round Score List")))
        .OnClick([this] { Delete_Round_Score_Click(); });
    controls
        .Own(Make(K::Button, QStringLiteral("TScore"), QStringLiteral("Total Score"))
                 .At(4080, 2280, 1575, 195)
                 .Tip(QStringLiteral("Click here to show the current cumulative score. Scores "
                                     "will be displayed lowest first with the current highest "
                                     "last.")))
        .OnClick([this] { TScore_Click(); });
    controls
        .Put(Total_Score,
             Make(K::ListBox, QStringLiteral("Total_Score"))
                 .At(4080, 2460, 1575, 1980)
                 .Access(QStringLiteral("Leader board"))
                 .Tip(QStringLiteral(
                     "This is the current leaderboard in ascending order. If you need to output "
                     "a name from the list to WA, then double click that name on the list. If for "
                     "any reason you want to delete or ban a player, right click the name on this "
                     "list.")))
        .On(EventKind::DoubleClick, [this](const ControlEvent&) { Total_Score_DblClick(); });
    controls.Own(Make(K::Label, QStringLiteral("Label5"),
                      QStringLiteral("Double click name to \"say' it    Right click to delete."))
                     .At(4020, 4440, 1635, 405)
                     .Fore(kDarkBlue)
                     .Size(6.75)  // its three lines must fit above the scoring panel
                     .Wrap()
                     .Tip(QStringLiteral(
                         "If you need to output a name from the list to WA, then double click that "
                         "name on the list. If for any reason you want to delete or ban a player, "
                         "right click the name on the above list.")));
}

void BoardsArea::OnLeaderBoardPress(EventHandler handler) {
    c_.controls.On(Total_Score, EventKind::MouseDown, std::move(handler));
}

void BoardsArea::RScore_Click() {
    SayRoundScores();
}

void BoardsArea::SayRoundScores() {
    c_.voice.SayScores(QStringLiteral("Scores for Round ") + c_.game.QuestionNumberText(),
                       RoundAnnouncement(Round_Score[0].items));
}

void BoardsArea::TScore_Click() {
    c_.voice.SayAll(
        QStringList{QStringLiteral("Scores after Round ") + c_.game.QuestionNumberText()} +
        TotalsAnnouncement(Total_Score.items));
}

void BoardsArea::Delete_Round_Score_Click() {
    // Nothing on the board, the round list or the results changes unless the board reports that it
    // took the round back. On success the round list is cleared, so it no longer shows the
    // discounted round.
    if (board_.TakeBackRound(Round_Score[0].items)) {
        ShowBoard();
        ClearRound();
        c_.results.RoundIgnored();
    }
}

void BoardsArea::Total_Score_DblClick() {
    if (!Total_Score.items.isEmpty()) {
        // Says only the name part, from character 7 on, of the selected total entry.
        c_.voice.Say(TotalName(Total_Score.SelectedText()));
    }
}

void BoardsArea::ListRound(QStringList entries) {
    Round_Score[0].items = std::move(entries);
    // An old selection index would point into the replaced entries, so it is cleared.
    Round_Score[0].selected = -1;
}

void BoardsArea::DropFromRound(const QString& name) {
    QStringList& round = Round_Score[0].items;
    // Searches from the end and stops at the first match, so only the newest entry of the name
    // goes. The name is compared exactly with the text before the last space, without trimming.
    for (qsizetype i = round.size() - 1; i >= 0; --i) {
        const qsizetype space = round[i].lastIndexOf(u' ');
        if (space >= 0 && round[i].left(space) == name) {
            round.removeAt(i);
            Round_Score[0].selected = -1;
            return;
        }
    }
}

void BoardsArea::DropFromStages(const QString& name) {
    for (int s = 1; s <= 3; ++s) {
        QStringList& entries = Round_Score[s].items;
        const qsizetype before = entries.size();
        // Unlike DropFromRound, this trims each entry before splitting and removes every matching
        // entry in each stage list.
        entries.removeIf([&name](const QString& entry) {
            return SplitAtLastSpace(TrimSpaces(entry)).name == name;
        });
        // The selection is reset only in a list that actually lost an entry.
        if (entries.size() != before) {
            Round_Score[s].selected = -1;
        }
    }
}

void BoardsArea::ShowStage(int stage, QStringList entries) {
    Round_Score[stage].items = std::move(entries);
    Round_Score[stage].selected = -1;
    MoveStageList(stage, true);
}

void BoardsArea::PutStagesAside() {
    for (int s = 1; s <= 3; ++s) {
        MoveStageList(s, false);
    }
}

// A stage list in view stands over the round list, so that the host reads the stage's scores
// where the round's scores stand.
void BoardsArea::MoveStageList(int stage, bool intoView) {
    Control& list = Round_Score[stage];
    // Out of view, the list goes to kStageListsAside, not back to where Build first put it.
    list.place.left = intoView ? Round_Score[0].place.left : kStageListsAside;
    list.visible = intoView;
}

std::vector<int> BoardsArea::MergeRound(const std::vector<RoundScore>& round) {
    // The shown list is only a copy of the board's records, so it is refreshed after every merge.
    std::vector<int> totals = board_.MergeRound(round);
    ShowBoard();
    return totals;
}

void BoardsArea::SetTotals(const QStringList& totals) {
    board_.SetEntries(totals);
    ShowBoard();
}

void BoardsArea::RemoveTotal(int index) {
    board_.RemoveAt(index);
    Total_Score.items = board_.Entries();
    // Unlike ShowBoard, this does not carry the selection over; after a removal it is simply
    // cleared.
    Total_Score.selected = -1;
}

void BoardsArea::ShowBoard() {
    // The selected text is read before the items are replaced, because the old index would refer
    // to the old list. indexOf gives -1 when that entry is gone, which leaves nothing selected.
    const QString selected = Total_Score.SelectedText();
    Total_Score.items = board_.Entries();
    Total_Score.selected =
        selected.isEmpty() ? -1 : static_cast<int>(Total_Score.items.indexOf(selected));
}

}  // namespace kq
