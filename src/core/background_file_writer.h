// Writes a file on a thread of its own, so that whoever hands the text over never waits for the
// disk. Only the newest text matters: one still waiting when a newer one comes is never written.
// Used where a whole file is rewritten while the host waits for a round to close: the chat
// spool (two megabytes at every read of the chat) and the recovery log (the whole leader board,
// synced), whose writes took a third of the close.
#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "core/file_text.h"

namespace kq {

class BackgroundFileWriter {
public:
    // Each text is written to `path` followed by `ending`, as WriteTextFile writes it.
    BackgroundFileWriter(QString path, QString ending, Durability durability);
    // Writes the last text handed over, if it is still waiting, so the file is left in place.
    ~BackgroundFileWriter();

    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Returns at once. The text is shared with the writer, not copied: QString's copy on write
    // lets the caller change its own text while the old one is still being written.
    void Write(QString text);

    // Waits until every text handed over has been written or passed over for a newer one, and
    // reports a failure at once.
    void Finish();

    // Called with the reason when a write fails, on the thread that made the writer: at its
    // event loop's next turn, or in Finish, whichever comes first. Failures that come before
    // the report are reported once, with the last reason.
    std::function<void(const QString&)> onFailure;

private:
    void Run();
    void ReportFailure();

    const QString path_;
    const QString ending_;
    const Durability durability_;
    QObject receiver_;  // lives on the making thread: failures are reported there
    std::mutex mutex_;
    std::condition_variable wake_;  // a text is waiting, or the writer is to stop
    std::condition_variable idle_;  // nothing is waiting or being written
    std::optional<QString> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<QString> failure_;
    // Last, so that it starts after everything it reads. It ends cleanly on Windows only in a
    // program that called PrepareWorkerThreads (core/worker_threads.h) first.
    std::thread thread_;
};

}  // namespace kq
