/*
 * Writes only the newest text handed over, on a thread of its own. Write puts the text in
 * waiting_, dropping any older one still there, and wakes the thread. Run takes it out under the
 * mutex, writes it with the mutex released, then records any failure and signals idle_. Finish
 * waits on idle_ until nothing is waiting or being written. The destructor sets stopping_ and
 * joins, and Run still writes a waiting text before it returns.
 */
#include "core/scratch_file_writer.h"

#include <utility>

#include "core/file_text.h"

namespace kq {

ScratchFileWriter::ScratchFileWriter(QString path, QString ending)
    : path_(std::move(path)), ending_(std::move(ending)), thread_([this] { Run(); }) {}

ScratchFileWriter::~ScratchFileWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ScratchFileWriter::Write(QString text) {
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(text);
    }
    wake_.notify_one();
}

void ScratchFileWriter::Finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

std::optional<QString> ScratchFileWriter::TakeFailure() {
    const std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void ScratchFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) {
            return;  // stopping, and nothing left to write
        }
        QString text = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        // Released for the write, so Write and TakeFailure never wait for the file.
        lock.unlock();
        const FileResult result = WriteTextFile(path_, text, ending_, Durability::Scratch);
        // The text is dropped before the mutex is taken again.
        text = QString();
        lock.lock();
        writing_ = false;
        if (!result.ok) {
            // Only the latest failure is kept, over any earlier one not yet taken.
            failure_ = result.error;
        }
        idle_.notify_all();
    }
}

}  // namespace kq
