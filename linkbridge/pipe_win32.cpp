// Standard input and output on Windows. A reader thread takes the input off the pipe while the
// main thread, which called the library, waits for it and dispatches its window messages
// meanwhile.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "pipe.h"

namespace linkbridge {
namespace {

// Two threads share input_ and ended_ under mutex_: the reader thread appends and sets arrived_,
// and Read takes bytes out while pumping window messages between waits.
class WindowsPipe : public Pipe {
public:
    WindowsPipe(HANDLE in, HANDLE out)
        : in_(in), out_(out), arrived_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
        // The detached thread holds `this`, so the object has to outlive it.
        std::thread([this] { ReadInput(); }).detach();
    }

    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!input_.empty()) {
                    // With 10 bytes buffered and size 4, returns 4 and leaves 6 for the next call.
                    const std::size_t n = input_.size() < size ? input_.size() : size;
                    std::memcpy(buffer, input_.data(), n);
                    input_.erase(0, n);
                    return n;
                }
                // Checked only once the buffer is empty, so bytes read before the end are still
                // handed out.
                if (ended_) {
                    return 0;
                }
            }
            // arrived_ is auto-reset, so a wake may find the bytes already taken; the loop then
            // just checks again. WAIT_OBJECT_0 + 1 means window messages are queued; any other
            // result ends the input.
            const DWORD woke =
                MsgWaitForMultipleObjects(1, &arrived_, FALSE, INFINITE, QS_ALLINPUT);
            if (woke == WAIT_OBJECT_0 + 1) {
                DispatchMessages();
            } else if (woke != WAIT_OBJECT_0) {
                return 0;
            }
        }
    }

    bool Write(const std::string& bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(bytes.size() - done);
            // A write of zero bytes counts as failure so the loop cannot spin without progress.
            if (!WriteFile(out_, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
                return false;
            }
            done += written;
        }
        return true;
    }

private:
    void ReadInput() {
        char chunk[65536];
        for (;;) {
            DWORD n = 0;
            const bool ok = ReadFile(in_, chunk, sizeof chunk, &n, nullptr) != 0;
            // Locked only after ReadFile returns, so a blocked read never holds the mutex against
            // Read.
            std::lock_guard<std::mutex> lock(mutex_);
            // End of file or a broken pipe; ended_ is set before waking Read so it sees the end.
            if (!ok || n == 0) {
                ended_ = true;
                SetEvent(arrived_);
                return;
            }
            input_.append(chunk, n);
            SetEvent(arrived_);
        }
    }

    // Empties the whole queue before returning to the wait.
    static void DispatchMessages() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    HANDLE in_;
    HANDLE out_;
    HANDLE arrived_;
    std::mutex mutex_;
    std::string input_;
    bool ended_ = false;
};

}  // namespace

Pipe& OpenStandardPipe() {
    const HANDLE process = GetCurrentProcess();
    HANDLE out = nullptr;
    // The original output handle is duplicated before anything is redirected; it becomes the
    // protocol's output.
    DuplicateHandle(process, GetStdHandle(STD_OUTPUT_HANDLE), process, &out, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
    // Flushed before the C runtime's descriptor is replaced, so nothing buffered earlier is
    // carried over to standard error.
    std::fflush(stdout);
    _dup2(_fileno(stderr), _fileno(stdout));
    _setmode(_fileno(stdin), _O_BINARY);
    // Never destroyed: its reader may still be blocked on the pipe when the process ends.
    static WindowsPipe* pipe = new WindowsPipe(GetStdHandle(STD_INPUT_HANDLE), out);
    return *pipe;
}

}  // namespace linkbridge
