#include "hosting/review.h"

#include <algorithm>

#include "core/text_rules.h"
#include "hosting/answer_rules.h"
#include "hosting/console_look.h"
#include "hosting/questions.h"
#include "hosting/round_scoring.h"
#include "hosting/scoring_scheme.h"

namespace kq {

namespace {

const QString kAccept = QStringLiteral("Accept: ");
const QString kReject = QStringLiteral("Reject: ");

// Whether `answer`, upper-cased and trimmed, is `correct`. Plain ASCII, as nearly every answer
// is, is compared a character at a time; anything else is upper-cased as a whole.
bool IsUpperCaseOf(QStringView answer, const QString& correct) {
    const bool ascii =
        std::all_of(answer.begin(), answer.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        return TrimSpaces(answer.toString().toUpper()) == correct;
    }
    const QStringView trimmed = TrimSpacesView(answer);
    if (trimmed.size() != correct.size()) {
        return false;
    }
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t u = trimmed[i].unicode();
        if ((u >= u'a' && u <= u'z' ? u - (u'a' - u'A') : u) != correct[i].unicode()) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ReviewArea::Build() {
    using K = ControlKind;
    ControlSet& controls = c_.controls;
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
}

void ReviewArea::BeginReview() {
    // "last" (exactly) reviews each player's last answer, any other text the first one.
    const QStringList& source = scheme_.AcceptedAnswer() == QStringLiteral("last")
                                    ? c_.game.LastAnswer
                                    : c_.game.FirstAnswer;
    const QString correct = TrimSpaces(question_.AnswerLabel(1).toUpper());
    DA_Answers.items.reserve(DA_Answers.items.size() + source.size());
    for (const QString& entry : source) {
        const qsizetype separator = entry.indexOf(kNoBreakSpace);
        const QStringView answer =
            separator < 0 ? QStringView() : QStringView(entry).sliced(separator + 1);
        const QString& mark = IsUpperCaseOf(answer, correct) ? kAccept : kReject;
        QString item;
        item.reserve(mark.size() + entry.size());
        item.append(mark).append(entry);
        DA_Answers.items << item;
    }
    // Over the question panel, and the done button over the foot of the console.
    DA_Answers.place = {0, 720, 3975, 3375};
    Done_Checking.place = {0, 4860, 4695, 960};
    DA_Answers.visible = true;
    Done_Checking.visible = true;
}

void ReviewArea::DA_Answers_DblClick() {
    QString* entry = DA_Answers.selected >= 0 && DA_Answers.selected < DA_Answers.items.size()
                         ? &DA_Answers.items[DA_Answers.selected]
                         : nullptr;
    if (entry == nullptr) {
        return;
    }
    *entry = (entry->startsWith(kAccept) ? kReject : kAccept) + MidFrom(*entry, 9);
}

void ReviewArea::DA_Answers_MouseDown() {
    Show_Ans.caption = DA_Answers.SelectedText();
    Show_Ans.place = {0, 435, 3975, 285};
    Show_Ans.visible = true;
}

void ReviewArea::DA_Answers_MouseUp() {
    Show_Ans.visible = false;
}

void ReviewArea::Done_Checking_Click() {
    Done_Checking.visible = false;
    DA_Answers.visible = false;
    scoring_.ScoreAcceptedAnswers(AcceptedEntries());
    DA_Answers.items.clear();
    DA_Answers.selected = -1;
}

void ReviewArea::DropPlayer(const QString& name) {
    const QuizKind& kind = *c_.game.kind;
    const qsizetype before = DA_Answers.items.size();
    DA_Answers.items.removeIf(
        [&](const QString& item) { return kind.EntryName(MidFrom(item, 9)) == name; });
    if (DA_Answers.items.size() != before) {
        DA_Answers.selected = -1;
    }
}

QStringList ReviewArea::AcceptedEntries() const {
    QStringList accepted;
    for (const QString& entry : DA_Answers.items) {
        if (entry.startsWith(QStringLiteral("Accept"))) {
            accepted << MidFrom(entry, 9);
        }
    }
    return accepted;
}

}  // namespace kq
