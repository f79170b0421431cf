// Records the games on a thread of its own, so that the game never waits for the results store:
// a disk that is slow or full, a server that is away (libpq may wait seconds for a connection).
// What the console tells is queued in order and done there by a StoreRecorder on a store of the
// thread's own, since a database connection serves only the thread that opened it.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "results/game_recorder.h"

namespace kq {

class RecorderThread final : public GameRecorder {
public:
    using OpenStore = std::function<std::unique_ptr<ResultsStore>()>;

    // `open` is called on the recorder's thread; `world` and `journal` are the StoreRecorder's.
    // While writes wait for the store, they are tried again every `retryEvery`.
    RecorderThread(OpenStore open, QString world, QString journal,
                   std::chrono::milliseconds retryEvery);
    // Does what is still queued, unless the store is failing: then it is only kept in the
    // journal, for the next run, so that the program's end waits for no server.
    ~RecorderThread() override;

    RecorderThread(const RecorderThread&) = delete;
    RecorderThread& operator=(const RecorderThread&) = delete;

    // Each returns at once.
    void BeginGame(const QDateTime& started, const QString& quizFile, const QString& quizTitle,
                   const QString& host, int resumedAfterRound) override;
    void RoundScored(const RoundRecord& round) override;
    void RoundIgnored(int number) override;
    void PlayerDeleted(const QString& player, int upToRound) override;
    void GameOver(GameEnd end) override;
    QString TakeNews() override;

    // Waits until everything handed over has been tried, then tells what there is to tell.
    void Finish() override;
    // The writes waiting for the store after the last try.
    int Waiting();

    // Told on the thread that made the recorder after something has been written.
    std::function<void()> written;

private:
    using Task = std::function<void(StoreRecorder&)>;
    void Post(Task task);
    void Run();
    void Publish(StoreRecorder& recorder);
    void Report();

    const OpenStore open_;
    const QString world_;
    const QString journal_;
    const std::chrono::milliseconds retryEvery_;
    QObject receiver_;  // lives on the making thread: news and writes are reported there
    std::mutex mutex_;
    std::condition_variable wake_;  // a task is queued, or the recorder is to stop
    std::condition_variable idle_;  // nothing is queued or being done
    std::deque<Task> tasks_;
    bool busy_ = true;  // until the store is open and what an earlier run kept has been tried
    bool stopping_ = false;
    int waiting_ = 0;
    QString news_;
    bool wrote_ = false;
    bool reportPosted_ = false;
    // Last, so that it starts after everything it reads. It ends cleanly on Windows only in a
    // program that called PrepareWorkerThreads (core/worker_threads.h) first.
    std::thread thread_;
};

}  // namespace kq
