// The recovery log: the totals written after every scored round, and the offer at start-up to
// resume a game that the program left within the hour.
#pragma once

#include <QString>
#include <optional>

#include "core/background_file_writer.h"
#include "hosting/area_context.h"
#include "hosting/recovery_rules.h"
#include "quizdata/folders.h"

namespace kq {

class BoardsArea;
class QuestionArea;

class RecoveryArea {
public:
    RecoveryArea(AreaContext context, const Folders& folders, BoardsArea& boards,
                 QuestionArea& question);

    // Writes the totals as they stand, without holding the round's close up (synced all the
    // same); a failure is told on the hint line once it is known.
    void WriteRecoveryLog();
    // At start-up: offers to resume the game in the log, and resumes it if the host agrees;
    // true when it did.
    bool RunRecoveryCheck();
    // Waits until the log holds what was last handed over.
    void Finish() { recoveryLog_.Finish(); }

private:
    std::optional<RecoveryLog> CheckRecoveryLog();
    void RestoreGame(const RecoveryLog& log);
    void RecoveryLogFailed(const QString& reason);

    AreaContext c_;
    const Folders& folders_;
    BoardsArea& boards_;
    QuestionArea& question_;
    BackgroundFileWriter recoveryLog_;
    QString RestoreFlag;  // "YES" when a recovery was accepted at start-up
    std::int16_t RestoredQuestionNumber = 0;
};

}  // namespace kq
