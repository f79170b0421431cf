/*
 * Runs the on-screen review of a direct-answer round. Build makes the hidden controls. BeginReview
 * marks each answer, applying any remembered decisions, and shows the list over the question
 * panel. The host's double clicks and the Accept-all button then change rows_, and DA_Answers
 * mirrors rows_ row for row. Done_Checking_Click hides everything, saves the decisions the host
 * changed, hands the accepted entries to RoundScoring, and clears rows_ and before_ ready for the
 * next review.
 */
#include "hosting/review.h"

#include "core/text_rules.h"
#include "hosting/console_look.h"
#include "hosting/questions.h"
#include "hosting/round_scoring.h"
#include "hosting/scoring_scheme.h"

namespace kq {

void ReviewArea::Build() {
    using K = ControlKind;
    ControlSet& controls = c_.controls;
    // Every control starts hidden at kOutOfSight; BeginReview moves them into place and shows
    // them.
    controls
        .Put(DA_Answers, Make(K::ListBox, QStringLiteral("DA_Answers"))
                             .At(kOutOfSight, 2100, 3975, 1935)
                             .Hidden()
                             .Access(QStringLiteral("Answers to review")))
        .On(EventKind::DoubleClick, [this](const ControlEvent&) { DA_Answers_DblClick(); })
        .On(EventKind::MouseDown, [this](const ControlEvent&) { DA_Answers_MouseDown(); })
        .On(EventKind::MouseUp, [this](const ControlEvent&) { DA_Answers_MouseUp(); });
    controls.Put(Show_Ans, Make(K::TextBox, QStringLiteral("Show_Ans"))
                               .At(kOutOfSight, 720, 5655, 285)
                               .Hidden()
                               .Access(QStringLiteral("Whole answer")));
    controls
        .Put(Done_Checking,
             Make(K::Button, QStringLiteral("Done_Checking"),
                  QStringLiteral(
                      "For a Direct Answer Quiz you have the option of sifting through all the "
                      "answers and accepting some that have been rejected by the program. "
                      "Double-Click on a \"Reject\" to change it to \"Accept\". Click here "
                      "when done!"))
                 .At(kOutOfSight, 4140, 3975, 675)
                 .Wrap()
                 .Hidden())
        .OnClick([this] { Done_Checking_Click(); });
    controls
        .Put(Accept_Close,
             Make(K::Button, QStringLiteral("Accept_Close"), QStringLiteral("Accept all Close"))
                 .At(kOutOfSight, 4140, 1200, 375)
                 .Tip(QStringLiteral("Accept every answer marked \"Close\": not written as the "
                                     "solution, but likely the same."))
                 .Hidden())
        .OnClick([this] { Accept_Close_Click(); });
    controls.Put(Review_Count, Make(K::Label, QStringLiteral("Review_Count"))
                                   .At(kOutOfSight, 4500, 1200, 600)
                                   .Fore(kDarkBlue)
                                   .Back(kLightYellow)
                                   .Align(TextAlign::Centre)
                                   .Tip(QStringLiteral("How many answers bear each mark"))
                                   .Hidden());
}

void ReviewArea::BeginReview() {
    // "last" (exactly) reviews each player's last answer, any other text the first one.
    const QStringList& source = scheme_.AcceptedAnswer() == QStringLiteral("last")
                                    ? c_.game.LastAnswer
                                    : c_.game.FirstAnswer;
    // A question numbered 0 (none in play) reads no file, so no remembered decisions apply to it.
    const RememberedQuestion asked = QuestionInPlay();
    const RememberedAnswers remembered =
        asked.number > 0 ? ReadRememberedAnswers(folders_, c_.game.shared.QuizFilePath)
                         : RememberedAnswers();
    // before_ keeps the remembered list as it was when the review opened. RememberDecisions
    // compares against it to skip writing when nothing changed.
    const RememberedQuestion* before = remembered.For(asked.number, asked.question, asked.solution);
    before_ = before != nullptr ? before->decisions : QList<RememberedDecision>();
    // AnswerLabel(1) is the solution the answers are matched against; the same label is said as
    // the correct answer when the round is scored.
    std::vector<ReviewRow> rows =
        MarkAnswers(source, SolutionMatcher(question_.AnswerLabel(1)), before);
    // Rows are appended, not replaced. rows_ is empty here only because Done_Checking_Click clears
    // it after each review.
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    ShowRows();
    // Over the question panel, and the done button over the foot of the console.
    DA_Answers.place = {0, 720, 3975, 3375};
    Done_Checking.place = {0, 4860, 4695, 960};
    // Over the question buttons and the countdown's row, none of which can be used now.
    Accept_Close.place = {0, 4140, 2295, 315};
    Review_Count.place = {0, 4500, 2415, 315};
    DA_Answers.visible = true;
    Done_Checking.visible = true;
    Accept_Close.visible = true;
    Review_Count.visible = true;
}

void ReviewArea::ShowRows() {
    // Rebuilds every item from rows_. This is used after changes that can touch many rows, such as
    // Accept all or a deletion.
    DA_Answers.items.clear();
    DA_Answers.items.reserve(static_cast<qsizetype>(rows_.size()));
    for (const ReviewRow& row : rows_) {
        DA_Answers.items << ReviewItem(row);
    }
    ShowCounts();
}

void ReviewArea::ShowCounts() {
    const ReviewCounts counts = CountMarks(rows_);
    Review_Count.caption = QStringLiteral("%1 accepted, %2 close, %3 rejected")
                               .arg(counts.accepted)
                               .arg(counts.close)
                               .arg(counts.rejected);
    // The button is disabled when no row is marked Close, for example after it has been pressed
    // once.
    Accept_Close.enabled = counts.close > 0;
}

void ReviewArea::DA_Answers_DblClick() {
    const int k = DA_Answers.selected;
    // The index is checked against both the list and rows_, so a stale selection cannot reach past
    // either of them.
    if (k < 0 || k >= DA_Answers.items.size() || static_cast<std::size_t>(k) >= rows_.size()) {
        return;
    }
    ReviewRow& row = rows_[static_cast<std::size_t>(k)];
    TurnOver(row);
    // Only the changed item and the counts are refreshed; the rest of the list is left as it is.
    DA_Answers.items[k] = ReviewItem(row);
    ShowCounts();
}

void ReviewArea::Accept_Close_Click() {
    for (ReviewRow& row : rows_) {
        if (row.mark == ReviewMark::Close) {
            row.mark = ReviewMark::Accept;
        }
    }
    ShowRows();
}

void ReviewArea::DA_Answers_MouseDown() {
    Show_Ans.caption = DA_Answers.SelectedText();
    // The whole answer sits just above the list while the button is held, and DA_Answers_MouseUp
    // hides it again.
    Show_Ans.place = {0, 435, 3975, 285};
    Show_Ans.visible = true;
}

void ReviewArea::DA_Answers_MouseUp() {
    Show_Ans.visible = false;
}

void ReviewArea::Done_Checking_Click() {
    Done_Checking.visible = false;
    DA_Answers.visible = false;
    Accept_Close.visible = false;
    Review_Count.visible = false;
    // The decisions are saved before scoring and before rows_ is cleared, because both of those
    // read rows_. A failure to save is told only after the round is scored and the review is
    // cleared.
    const std::optional<QString> notRemembered = RememberDecisions();
    // Only rows marked Accept are scored; a Close row the host left untouched scores nothing.
    scoring_.ScoreAcceptedAnswers(AcceptedEntries());
    rows_.clear();
    before_.clear();
    DA_Answers.items.clear();
    DA_Answers.selected = -1;
    if (notRemembered) {
        c_.voice.Tell(*notRemembered);
    }
}

void ReviewArea::DropPlayer(const QString& name) {
    const QuizKind& kind = *c_.game.kind;
    const std::size_t before = rows_.size();
    // Rows are matched by the player name that the quiz kind reads from each entry. The selection
    // is reset because the indices shift.
    std::erase_if(rows_, [&](const ReviewRow& row) { return kind.EntryName(row.entry) == name; });
    if (rows_.size() != before) {
        DA_Answers.selected = -1;
        ShowRows();
    }
}

QStringList ReviewArea::AcceptedEntries() const {
    QStringList accepted;
    for (const ReviewRow& row : rows_) {
        if (row.mark == ReviewMark::Accept) {
            accepted << row.entry;
        }
    }
    return accepted;
}

RememberedQuestion ReviewArea::QuestionInPlay() const {
    const int k = c_.game.QuestionNumber;
    // A number out of range gives an empty question numbered 0, which BeginReview and
    // RememberDecisions both treat as having nothing to remember.
    if (k < 1 || k > kMaxQuestions) {
        return {};
    }
    return {k,
            TrimSpaces(c_.game.Questions.QuestionText[k]),
            TrimSpaces(c_.game.Questions.AnswerText[k][1]),
            {}};
}

std::optional<QString> ReviewArea::RememberDecisions() {
    RememberedQuestion asked = QuestionInPlay();
    asked.decisions = DecisionsAfterReview(rows_, before_);
    // Nothing is written when there is no question to attach the decisions to, or when the host
    // left the remembered list as it was.
    if (asked.number == 0 || asked.decisions == before_) {
        return std::nullopt;
    }
    const QString& quizFile = c_.game.shared.QuizFilePath;
    // Read again: another console of this quiz may have written since the review opened.
    RememberedAnswers remembered = ReadRememberedAnswers(folders_, quizFile);
    remembered.Put(asked);
    const FileResult written = WriteRememberedAnswers(folders_, quizFile, remembered);
    if (written.ok) {
        return std::nullopt;
    }
    // The message names the remembered-answers file and the write's error, and is told to the host
    // after scoring.
    return QStringLiteral(
               "The answers you decided on by hand could not be kept for the next game "
               "of this quiz: %1 could not be written (%2).")
        .arg(RememberedAnswersFileName(quizFile), written.error);
}

}  // namespace kq
