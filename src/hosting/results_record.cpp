/*
 * Forwards the console's game events to an optional GameRecorder and relays what the recorder has
 * to say to the hint line. Use hooks the recorder's newsArrived callback to this object. BeginGame
 * sets begun_, which RoundScored, RoundIgnored, PlayerDeleted and GameOver all require, and
 * GameOver clears it. Events that come before a game begins or after it ends are therefore
 * dropped.
 */
#include "hosting/results_record.h"

#include "core/text_rules.h"
#include "hosting/area_context.h"
#include "hosting/game_state.h"
#include "results/game_recorder.h"

namespace kq {

ResultsRecord::~ResultsRecord() {
    // Unhooks the callback so the recorder never calls back into a destroyed object.
    Use(nullptr);
}

void ResultsRecord::Use(GameRecorder* recorder) {
    if (recorder_ != nullptr) {
        // The old recorder's callback is cleared before the switch, so only the recorder in use
        // can reach this object.
        recorder_->newsArrived = nullptr;
    }
    recorder_ = recorder;
    if (recorder_ != nullptr) {
        recorder_->newsArrived = [this] { Tell(true); };
    }
}

void ResultsRecord::Finish() {
    if (recorder_ != nullptr) {
        recorder_->Finish();
        Tell(true);
    }
}

void ResultsRecord::BeginGame(int resumedAfterRound) {
    if (recorder_ == nullptr) {
        return;
    }
    recorder_->BeginGame(clock_.Now(), game_.shared.QuizFilePath, game_.Header.title,
                         game_.shared.HostName, resumedAfterRound);
    begun_ = true;
}

void ResultsRecord::RoundScored(const std::vector<RoundScore>& round,
                                const std::vector<int>& totals) {
    if (recorder_ == nullptr || !begun_) {
        return;
    }
    RoundRecord record;
    record.number = game_.QuestionNumber;
    // A question numbered past the header's round count is a tie breaker. For example, with rounds
    // "20", question 21 is one.
    record.tieBreaker = game_.QuestionNumber > static_cast<int>(NumericValue(game_.Header.rounds));
    record.scores.reserve(round.size());
    // totals is read by the same index as round, so it must hold at least as many entries as
    // round.
    for (std::size_t k = 0; k < round.size(); ++k) {
        record.scores.push_back({round[k].name, round[k].points, totals[k]});
    }
    recorder_->RoundScored(record);
}

void ResultsRecord::RoundIgnored() {
    if (recorder_ != nullptr && begun_) {
        recorder_->RoundIgnored(game_.QuestionNumber);
        TellNews();
    }
}

void ResultsRecord::PlayerDeleted(const QString& name) {
    if (recorder_ != nullptr && begun_) {
        recorder_->PlayerDeleted(name, game_.QuestionNumber);
        TellNews();
    }
}

void ResultsRecord::GameOver() {
    if (recorder_ == nullptr || !begun_) {
        return;
    }
    begun_ = false;
    // Ending at or past the last round counts as finished. Leaving after question 12 of 20 records
    // the game as cut short.
    const bool finished =
        game_.QuestionNumber >= static_cast<int>(NumericValue(game_.Header.rounds));
    recorder_->GameOver(finished ? GameEnd::Finished : GameEnd::CutShort);
}

void ResultsRecord::TellNews() {
    Tell(false);
}

// At a round's close the news follows the round's own hint; news heard of later is shown as it
// comes, as a failed write of the recovery log is.
void ResultsRecord::Tell(bool show) {
    // Returns before taking any news while the voice is closed.
    if (recorder_ == nullptr || voice_.Closed()) {
        return;
    }
    const QString news = recorder_->TakeNews();
    if (news.isEmpty()) {
        return;
    }
    if (show) {
        voice_.ShowHint(news);
    } else {
        voice_.Hint(news);
    }
}

}  // namespace kq
