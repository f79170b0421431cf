// The recovery log: the totals written after every scored round, and the offer at start-up to
// resume a game that the program left within the hour.
#include "core/file_text.h"
#include "core/text_rules.h"
#include "hosting/host_console.h"
#include "hosting/recovery_rules.h"
#include "hosting/score_rules.h"

namespace kq {

void HostConsole::WriteRecoveryLog() {
    // A console the host has left writes nothing more.
    EnsureOpen();
    recoveryLog_.Write(JoinLinesCrLf(RecoveryLogLines(services_.clock.Now(), shared_.QuizFilePath,
                                                      Q_NUM.caption, Total_Score.items)));
}

// Heard of a moment after the round's close, when the write has failed.
void HostConsole::RecoveryLogFailed(const QString& reason) {
    if (closed) {
        return;
    }
    // The game goes on; the host should know that a crash now would cost this round.
    ShowHint(QStringLiteral("The recovery log quiz.log could not be written (%1). The game goes "
                            "on, but after a crash it could not be resumed from this round.")
                 .arg(reason));
}

void HostConsole::RunRecoveryCheck() {
    const std::optional<RecoveryLog> log = CheckRecoveryLog();
    if (log && RestoreFlag == QStringLiteral("YES")) {
        RestoreGame(*log);
    }
}

std::optional<RecoveryLog> HostConsole::CheckRecoveryLog() {
    RestoreFlag.clear();
    EnsureOpen();
    recoveryLog_.Finish();  // a round this console closed is in the log before it is read
    const QString path = folders_.WorkFile(kRecoveryLogFile);
    QStringList lines;
    if (!ReadFileLines(path, lines).ok) {
        return std::nullopt;
    }
    const std::optional<RecoveryLog> log = ParseRecoveryLog(lines);
    if (!log) {
        return std::nullopt;
    }
    RestoredQuestionNumber = log->questionNumber;
    const std::optional<int> age =
        RecoveryLogAge(*log, shared_.QuizFilePath, services_.clock.Now());
    if (!age) {
        return std::nullopt;
    }
    const bool restore = services_.boxes.AskYesNo(RecoveryOfferText(), RecoveryOfferTitle(*age));
    EnsureOpen();
    if (!restore) {
        DeleteFile(path);
        return std::nullopt;
    }
    RestoreFlag = QStringLiteral("YES");
    return log;
}

void HostConsole::RestoreGame(const RecoveryLog& log) {
    QuestionNumber = RestoredQuestionNumber;
    Q_NUM.caption = PlainDecimal(static_cast<long long>(QuestionNumber));
    SetTotals(board_.Entries() + log.totals);
}

}  // namespace kq
