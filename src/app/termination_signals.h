// Lets the system end the program the way the host does. Ctrl+C in a terminal (SIGINT), a
// desktop session that ends or `kill` (SIGTERM) and a terminal that goes away (SIGHUP) would
// otherwise end the process on the spot, leaving the windows' settings unsaved and the working
// folder's lock behind.
//
// A signal can arrive in the middle of anything, and its handler may do next to nothing safely:
// it only writes a byte into a socket pair. The event loop reads the byte and runs `onRequest`
// as an ordinary event. A second signal of the same kind ends the process at once, for a host
// who does not want to wait. One object at a time; it puts the previous handlers back when it
// goes. On a system without these signals it does nothing.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kq {

class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onRequest);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void Read();

    std::function<void()> onRequest_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kq
