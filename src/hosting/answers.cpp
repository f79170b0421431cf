// Answer collection: "Get Answers" and the last collection of the countdown.
#include <QSet>

#include "hosting/answer_rules.h"
#include "hosting/host_console.h"

namespace kq {

void HostConsole::Get_Answers_Click() {
    if (quizType == QuizType::MultipleChoice) {
        CollectChoiceAnswers();
    } else if (quizType == QuizType::DirectAnswer) {
        CollectDirectAnswers();
    } else if (quizType == QuizType::FindThePhrase) {
        CollectPhraseAnswers();
    }
}

void HostConsole::CollectChoiceAnswers() {
    CollectAnswers(kMultipleChoice);
}
void HostConsole::CollectDirectAnswers() {
    CollectAnswers(kDirectAnswer);
}
void HostConsole::CollectPhraseAnswers() {
    CollectAnswers(kFindThePhrase);
}

void HostConsole::CollectAnswers(const QString& typeName) {
    EnsureOpen();  // the capture rewrites the spool file
    Status.caption =
        QStringLiteral("When you want to close out, set timeout time and click 'Close in'");
    speech_->WACapture();
    QStringList& lines = speech_->WAList;
    const qsizetype start = FirstLineAfterPrompt(lines, PromptMarker, speech_->HostNames());
    lines.remove(0, std::min(start, lines.size()));

    const QSet<QString> banned(Banned.begin(), Banned.end());
    QStringList found;
    for (const QString& line : lines) {
        if (const auto entry = AnswerEntryFromLine(line, typeName, banned)) {
            found.append(*entry);
        }
    }
    // Filing this run's answers on top of the lists gives the same lists as filing every run's
    // answers again: a first answer stays first, and a newest answer ends up last either way.
    FileAnswers(found, typeName, FirstAnswer, LastAnswer);
}

}  // namespace kq
