// What the host console tells about the game it plays, for the results store: a small interface,
// so that the console knows nothing of databases, and StoreRecorder, which writes to a store.
//
// A store that cannot be written must never stop or slow the game. StoreRecorder keeps what it
// could not write, in order, and writes it before anything newer once the store takes writes
// again (at the next thing the console tells it, or at Retry()); since every write can be
// repeated, nothing is recorded twice. The host is told once per outage.
#pragma once

#include <QDateTime>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "results/results_store.h"

namespace kq {

class GameRecorder {
public:
    virtual ~GameRecorder() = default;

    // A new game on the console, or with `resumedAfterRound` above 0 the game resumed from the
    // recovery log after that round: the same game goes on if the store knows it.
    virtual void BeginGame(const QDateTime& started, const QString& quizFile,
                           const QString& quizTitle, const QString& host,
                           int resumedAfterRound) = 0;
    virtual void RoundScored(const RoundRecord& round) = 0;
    virtual void RoundIgnored(int number) = 0;
    virtual void PlayerDeleted(const QString& player, int upToRound) = 0;
    virtual void GameOver(GameEnd end) = 0;

    // What the host should hear about the store, once: a failure not told yet; else empty.
    virtual QString TakeNews() = 0;
};

class StoreRecorder final : public GameRecorder {
public:
    // `world` names where games are played, for every game recorded.
    StoreRecorder(ResultsStore& store, QString world) : store_(store), world_(std::move(world)) {}

    void BeginGame(const QDateTime& started, const QString& quizFile, const QString& quizTitle,
                   const QString& host, int resumedAfterRound) override;
    void RoundScored(const RoundRecord& round) override;
    void RoundIgnored(int number) override;
    void PlayerDeleted(const QString& player, int upToRound) override;
    void GameOver(GameEnd end) override;
    QString TakeNews() override;

    // Writes what is waiting; true when nothing is left waiting.
    bool Retry();
    int Waiting() const { return static_cast<int>(waiting_.size()); }
    // The game being recorded now; empty before the first BeginGame.
    const QString& GameKey() const { return game_.key; }

    // Told after something has been written, so that what shows the results can read them again.
    std::function<void()> written;

private:
    using Write = std::function<StoreResult(ResultsStore&)>;
    void Add(Write write);

    ResultsStore& store_;
    QString world_;
    GameFacts game_;
    std::deque<Write> waiting_;
    bool failing_ = false;  // the last write failed
    QString news_;
};

}  // namespace kq
