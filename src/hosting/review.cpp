// The host's accept/reject review of a "Direct Answer" round.
#include <algorithm>

#include "core/text_rules.h"
#include "hosting/answer_rules.h"
#include "hosting/host_console.h"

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

void HostConsole::ReviewDirectAnswers() {
    const QStringList& source =
        first_last.caption == QStringLiteral("last") ? LastAnswer : FirstAnswer;
    const QString correct = TrimSpaces(A_Text[1].caption.toUpper());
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

void HostConsole::DA_Answers_DblClick() {
    QString* entry = DA_Answers.selected >= 0 && DA_Answers.selected < DA_Answers.items.size()
                         ? &DA_Answers.items[DA_Answers.selected]
                         : nullptr;
    if (entry == nullptr) {
        return;
    }
    *entry = (entry->startsWith(kAccept) ? kReject : kAccept) + MidFrom(*entry, 9);
}

void HostConsole::DA_Answers_MouseDown() {
    Show_Ans.caption = DA_Answers.SelectedText();
    Show_Ans.place = {0, 435, 3975, 285};
    Show_Ans.visible = true;
}

void HostConsole::DA_Answers_MouseUp() {
    Show_Ans.visible = false;
}

void HostConsole::Done_Checking_Click() {
    Done_Checking.visible = false;
    DA_Answers.visible = false;
    ScoreDirectRound();
}

}  // namespace kq
