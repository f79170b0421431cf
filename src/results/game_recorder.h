// What the host console tells about the game it plays, for the results store: a small interface,
// so that the console knows nothing of databases, and StoreRecorder, which writes to a store.
//
// A store that cannot be written must never stop or slow the game. StoreRecorder keeps what it
// could not write, in order, and writes it before anything newer once the store takes writes
// again (at the next thing the console tells it, or at Retry()); since every write can be
// repeated, nothing is recorded twice. The host is told once per outage. With a journal, what is
// kept also waits in a file beside the store, so that a program that ends (or dies) before the
// store is back writes it at its next start.
#pragma once

#include <optional>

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
    // Waits until everything handed over has been tried, for a recorder that writes later.
    virtual void Finish() {}

    // Told, on the thread that uses the recorder, when news came after the call that caused it.
    std::function<void()> newsArrived;
};

// One write to the store, as data: it can wait in memory or in the journal and be done later.
struct PendingWrite {
    enum class Kind { Round, Ignore, DeletePlayer, End };
    Kind kind = Kind::Round;
    GameFacts game;  // only the key unless a round
    RoundRecord round;
    int number = 0;  // the round ignored, or the last round of a deleted player's rows
    QString player;
    GameEnd end = GameEnd::Finished;

    FileResult ApplyTo(ResultsStore& store) const;
};

class StoreRecorder final : public GameRecorder {
public:
    // `world` names where games are played, for every game recorded. With a `journal` (a file
    // name), writes kept from an earlier run are read from it and come first.
    StoreRecorder(ResultsStore& store, QString world, QString journal = QString());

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
    bool Failing() const { return failing_; }
    // From now on what is told is only kept (in the journal too), not tried: the program ends
    // while the store is away, and each try could cost a server's connection timeout.
    void Hold() { holding_ = true; }
    // The game being recorded now; empty before the first BeginGame.
    const QString& GameKey() const { return game_.key; }

    // Told after something has been written, so that what shows the results can read them again.
    std::function<void()> written;

private:
    // A write of `kind` about the game in play, its key filled in; none while no game is.
    std::optional<PendingWrite> AboutTheGame(PendingWrite::Kind kind) const;
    void Add(PendingWrite write);
    void LoadJournal();
    void KeepJournal();

    ResultsStore& store_;
    QString world_;
    QString journal_;
    GameFacts game_;
    std::deque<PendingWrite> waiting_;
    bool failing_ = false;  // the last write failed
    bool holding_ = false;
    bool journalled_ = false;      // the journal holds what is waiting now
    bool journalFailing_ = false;  // the last write of the journal failed
    QString news_;
};

}  // namespace kq
