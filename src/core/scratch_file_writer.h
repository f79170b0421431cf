// Writes a scratch file on a thread of its own, so that whoever hands the text over never waits
// for the file. Only the newest text matters: one still waiting when a newer one comes is never
// written. Used for the chat spool, two megabytes rewritten at every read of the chat, where
// the write cost more than everything else the read does.
#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace kq {

class ScratchFileWriter {
public:
    // Each text is written to `path` followed by `ending` (WriteTextFile, Durability::Scratch).
    ScratchFileWriter(QString path, QString ending);
    // Writes the last text handed over, if it is still waiting, so the file is left in place.
    ~ScratchFileWriter();

    ScratchFileWriter(const ScratchFileWriter&) = delete;
    ScratchFileWriter& operator=(const ScratchFileWriter&) = delete;

    // Returns at once. The text is shared with the writer, not copied: QString's copy on write
    // lets the caller change its own text while the old one is still being written.
    void Write(QString text);

    // Waits until every text handed over has been written or passed over for a newer one.
    void Finish();

    // Why the last failed write failed, once: empty when no write failed since the last call.
    std::optional<QString> TakeFailure();

private:
    void Run();

    const QString path_;
    const QString ending_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a text is waiting, or the writer is to stop
    std::condition_variable idle_;  // nothing is waiting or being written
    std::optional<QString> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<QString> failure_;
    std::thread thread_;  // last, so that it starts after everything it reads
};

}  // namespace kq
