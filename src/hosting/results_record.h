// The console's part in keeping results: it tells the recorder it was handed (none by default)
// what happened to the game — a round scored, a round ignored, a player deleted, the game over —
// and puts what the recorder has to say on the hint line, after the round's own hint.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "hosting/score_rules.h"

namespace kq {

class GameRecorder;
class ConsoleVoice;
class Clock;
struct GameState;

class ResultsRecord {
public:
    ResultsRecord(GameState& game, ConsoleVoice& voice, Clock& clock)
        : game_(game), voice_(voice), clock_(clock) {}

    ~ResultsRecord();
    ResultsRecord(const ResultsRecord&) = delete;
    ResultsRecord& operator=(const ResultsRecord&) = delete;

    // The recorder outlives the console; news it hears of later reach the hint line at once.
    void Use(GameRecorder* recorder);

    // A game begins on the console: a new one, or the one resumed after `resumedAfterRound`.
    void BeginGame(int resumedAfterRound);
    // A round's totals became final: `totals` holds each round entry's total on the leader board
    // after the merge.
    void RoundScored(const std::vector<RoundScore>& round, const std::vector<int>& totals);
    void RoundIgnored();
    void PlayerDeleted(const QString& name);
    // The host leaves the console.
    void GameOver();
    // Puts on the hint line what the recorder has to say, if anything.
    void TellNews();
    // Waits until the recorder has tried everything it was told, then tells its news.
    void Finish();

private:
    void Tell(bool show);

    GameState& game_;
    ConsoleVoice& voice_;
    Clock& clock_;
    GameRecorder* recorder_ = nullptr;
    bool begun_ = false;
};

}  // namespace kq
