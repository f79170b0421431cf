// Standard input and output on systems with file descriptors.
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "pipe.h"

namespace linkbridge {
namespace {

class PosixPipe : public Pipe {
public:
    explicit PosixPipe(int out) : out_(out) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = read(STDIN_FILENO, buffer, size);
            if (n >= 0) {
                return static_cast<std::size_t>(n);
            }
            if (errno != EINTR) {
                return 0;
            }
        }
    }

    bool Write(const std::string& bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(out_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int out_;
};

}  // namespace

Pipe& OpenStandardPipe() {
    // A main program that has gone away shows as a failed write, not as a fatal signal, so the
    // bridge can still release the link.
    signal(SIGPIPE, SIG_IGN);
    const int out = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    static PosixPipe pipe(out);
    return pipe;
}

}  // namespace linkbridge
