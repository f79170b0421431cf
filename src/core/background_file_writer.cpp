/*
 * Writes text to one file on a worker thread, keeping only the newest text not yet written. Write
 * replaces any pending text and wakes the thread, and Run writes it with the lock released. Finish
 * blocks until nothing is pending or being written, then reports any failure. A failure is also
 * posted as a queued call through receiver_, so onFailure runs on the thread that owns receiver_.
 */
#include "core/background_file_writer.h"

#include <QMetaObject>
#include <utility>

namespace kq {

BackgroundFileWriter::BackgroundFileWriter(QString path, QString ending, Durability durability)
    : path_(std::move(path)),
      ending_(std::move(ending)),
      durability_(durability),
      thread_([this] { Run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundFileWriter::Write(QString text) {
    {
        const std::lock_guard lock(mutex_);
        // A text not yet picked up is discarded: Writes of A, B and C while A is being written
        // leave only C to follow.
        waiting_ = std::move(text);
    }
    wake_.notify_one();
}

void BackgroundFileWriter::Finish() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !writing_; });
    }
    ReportFailure();
}

void BackgroundFileWriter::ReportFailure() {
    std::optional<QString> failure;
    {
        const std::lock_guard lock(mutex_);
        failure = std::exchange(failure_, std::nullopt);
    }
    if (failure && onFailure) {
        onFailure(*failure);
    }
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        // The pending text is checked before stopping_, so the destructor's join waits for the
        // last Write to be written.
        if (!waiting_) {
            return;  // stopping, and nothing left to write
        }
        QString text = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        const FileResult result = WriteTextFile(path_, text, ending_, durability_);
        text = QString();
        lock.lock();
        writing_ = false;
        if (result.ok) {
            // A later success clears an older failure that was not yet reported.
            failure_.reset();  // the file holds the newest text after all
        } else {
            failure_ = result.error;
            // Dropped if the writer is gone by then; Finish may have reported it already.
            QMetaObject::invokeMethod(
                &receiver_, [this] { ReportFailure(); }, Qt::QueuedConnection);
        }
        idle_.notify_all();
    }
}

}  // namespace kq
