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
    // The lines are views of the captured transcript: only the answers are copied out of it.
    const QList<QStringView> lines = speech_->CaptureLineViews();
    const qsizetype start = FirstLineAfterPrompt(lines, PromptMarker, speech_->HostNames());

    const QSet<QString> banned(Banned.begin(), Banned.end());
    QStringList found;
    for (qsizetype i = start; i < lines.size(); ++i) {
        if (const auto entry = AnswerEntryFromLine(lines[i], typeName, banned)) {
            found.append(*entry);
        }
    }
    // Filing this run's answers on top of the lists gives the same lists as filing every run's
    // answers again: a first answer stays first, and a newest answer ends up last either way.
    FileAnswers(found, typeName, FirstAnswer, LastAnswer);
}

}  // namespace kq
