#include "hosting/recovery.h"

#include "core/file_text.h"
#include "core/text_rules.h"
#include "hosting/questions.h"
#include "hosting/scoreboards.h"

namespace kq {

RecoveryArea::RecoveryArea(AreaContext context, const Folders& folders, BoardsArea& boards,
                           QuestionArea& question)
    : c_(context),
      folders_(folders),
      boards_(boards),
      question_(question),
      recoveryLog_(folders.WorkFile(kRecoveryLogFile), QString(), Durability::Synced) {
    recoveryLog_.onFailure = [this](const QString& reason) { RecoveryLogFailed(reason); };
}

void RecoveryArea::WriteRecoveryLog() {
    // A console the host has left writes nothing more.
    c_.voice.EnsureOpen();
    recoveryLog_.Write(
        JoinLinesCrLf(RecoveryLogLines(c_.services.clock.Now(), c_.game.shared.QuizFilePath,
                                       c_.game.QuestionNumberText(), boards_.Totals())));
}

// Heard of a moment after the round's close, when the write has failed.
void RecoveryArea::RecoveryLogFailed(const QString& reason) {
    if (c_.voice.Closed()) {
        return;
    }
    // The game goes on; the host should know that a crash now would cost this round.
    c_.voice.ShowHint(
        QStringLiteral("The recovery log quiz.log could not be written (%1). The game goes "
                       "on, but after a crash it could not be resumed from this round.")
            .arg(reason));
}

bool RecoveryArea::RunRecoveryCheck() {
    const std::optional<RecoveryLog> log = CheckRecoveryLog();
    if (log && RestoreFlag == QStringLiteral("YES")) {
        RestoreGame(*log);
        return true;
    }
    return false;
}

std::optional<RecoveryLog> RecoveryArea::CheckRecoveryLog() {
    RestoreFlag.clear();
    c_.voice.EnsureOpen();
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
        RecoveryLogAge(*log, c_.game.shared.QuizFilePath, c_.services.clock.Now());
    if (!age) {
        return std::nullopt;
    }
    const bool restore = c_.services.boxes.AskYesNo(RecoveryOfferText(), RecoveryOfferTitle(*age));
    c_.voice.EnsureOpen();
    if (!restore) {
        DeleteFile(path);
        return std::nullopt;
    }
    RestoreFlag = QStringLiteral("YES");
    return log;
}

void RecoveryArea::RestoreGame(const RecoveryLog& log) {
    c_.game.QuestionNumber = RestoredQuestionNumber;
    question_.ShowQuestionNumber();
    boards_.SetTotals(boards_.Totals() + log.totals);
}

}  // namespace kq
