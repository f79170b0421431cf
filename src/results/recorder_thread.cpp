/*
 * Runs every GameRecorder call on one worker thread. Each call queues a task under mutex_ and
 * wakes the worker. The worker opens the store, retries what an earlier run kept, then does the
 * tasks one at a time with the lock released. After each one, Publish copies the recorder's news
 * and waiting count into shared fields and queues Report onto the making thread through receiver_.
 * When the queue is empty the worker does one Tidy and then sleeps, retrying every retryEvery_
 * while writes wait.
 */
#include "results/recorder_thread.h"

#include <QMetaObject>
#include <utility>

namespace kq {

// thread_ is initialised last, as it is declared last, so Run starts only once every other member
// is built.
RecorderThread::RecorderThread(OpenStore open, QString world, QString journal,
                               std::chrono::milliseconds retryEvery)
    : open_(std::move(open)),
      world_(std::move(world)),
      journal_(std::move(journal)),
      retryEvery_(retryEvery),
      thread_([this] { Run(); }) {}

RecorderThread::~RecorderThread() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // The worker returns only on an empty queue, so join waits for every queued task and the Tidy
    // after them.
    thread_.join();
}

void RecorderThread::BeginGame(const QDateTime& started, const QString& quizFile,
                               const QString& quizTitle, const QString& host,
                               int resumedAfterRound) {
    // [=] copies each argument into the task, so the caller's references may go as soon as this
    // returns.
    Post([=](StoreRecorder& recorder) {
        recorder.BeginGame(started, quizFile, quizTitle, host, resumedAfterRound);
    });
}

void RecorderThread::RoundScored(const RoundRecord& round) {
    Post([round](StoreRecorder& recorder) { recorder.RoundScored(round); });
}

void RecorderThread::RoundIgnored(int number) {
    Post([number](StoreRecorder& recorder) { recorder.RoundIgnored(number); });
}

void RecorderThread::PlayerDeleted(const QString& player, int upToRound) {
    Post([player, upToRound](StoreRecorder& recorder) {
        recorder.PlayerDeleted(player, upToRound);
    });
}

void RecorderThread::GameOver(GameEnd end) {
    Post([end](StoreRecorder& recorder) { recorder.GameOver(end); });
}

QString RecorderThread::TakeNews() {
    const std::lock_guard lock(mutex_);
    return std::exchange(news_, QString());
}

void RecorderThread::Finish() {
    {
        std::unique_lock lock(mutex_);
        // busy_ stays true through a task and the Tidy after it, so this waits for both, not only
        // for the queue to drain; Report then runs here at once instead of waiting for the queued
        // one.
        idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
    }
    Report();
}

int RecorderThread::Waiting() {
    const std::lock_guard lock(mutex_);
    return waiting_;
}

void RecorderThread::Post(Task task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void RecorderThread::Run() {
    const std::unique_ptr<ResultsStore> store = open_();
    StoreRecorder recorder(*store, world_, journal_);
    recorder.written = [this] {
        const std::lock_guard lock(mutex_);
        wrote_ = true;
    };
    recorder.Retry();  // what an earlier run kept
    Publish(recorder);
    // Set by every task or retry and cleared as Tidy runs, so the store is tidied once per quiet
    // spell, starting with the one after the start-up retry.
    bool untidy = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (tasks_.empty() && std::exchange(untidy, false)) {
            // Between rounds, so that no round waits for the store's upkeep.
            lock.unlock();
            store->Tidy();
            lock.lock();
            continue;
        }
        if (tasks_.empty()) {
            busy_ = false;
            idle_.notify_all();
            if (stopping_) {
                return;
            }
            const auto due = [this] { return !tasks_.empty() || stopping_; };
            // With nothing waiting, the worker sleeps until a task or a stop; otherwise a timeout
            // with neither due means the held writes are retried.
            if (waiting_ == 0) {
                wake_.wait(lock, due);
            } else if (!wake_.wait_for(lock, retryEvery_, due)) {
                busy_ = true;
                lock.unlock();
                recorder.Retry();
                Publish(recorder);
                untidy = true;
                lock.lock();
            }
            continue;
        }
        if (stopping_ && recorder.Failing()) {
            recorder.Hold();
        }
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        lock.unlock();
        task(recorder);
        Publish(recorder);
        untidy = true;
        lock.lock();
    }
}

// On the recorder's thread, after each task: what the making thread is to hear.
void RecorderThread::Publish(StoreRecorder& recorder) {
    const QString news = recorder.TakeNews();
    bool post = false;
    {
        const std::lock_guard lock(mutex_);
        if (!news.isEmpty()) {
            news_ = news;
        }
        waiting_ = recorder.Waiting();
        // News not yet taken is kept unless newer news replaces it; reportPosted_ keeps one Report
        // in flight, which picks up whatever later publishes add.
        post = (!news_.isEmpty() || wrote_) && !std::exchange(reportPosted_, true);
    }
    if (post) {
        QMetaObject::invokeMethod(
            &receiver_, [this] { Report(); }, Qt::QueuedConnection);
    }
}

void RecorderThread::Report() {
    bool wrote = false;
    bool news = false;
    {
        const std::lock_guard lock(mutex_);
        // Cleared first, so that a Publish after this point posts a new Report.
        reportPosted_ = false;
        wrote = std::exchange(wrote_, false);
        news = !news_.isEmpty();
    }
    if (wrote && written) {
        written();
    }
    if (news && newsArrived) {
        newsArrived();
    }
}

}  // namespace kq
