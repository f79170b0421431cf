// The console's one door: every event of its controls enters through Handle(), which decides
// whether it may run now, must wait for the sequence that is being said, or is ignored.
#include "core/app_info.h"
#include "hosting/host_console.h"

namespace kq {

QString HostConsole::Title() const {
    return ApplicationTitle();
}

void HostConsole::Handle(Control& control, const ControlEvent& event) {
    if (closed_ || !Accepts(control)) {
        return;
    }
    // A sequence that waits on a busy client must not be cut into: a "Set" in the middle of the
    // greeting would read the scheme before start-up has finished, a "Close in" in the middle
    // of the question would count against the previous prompt. Exit is the exception: the host
    // can always leave.
    const bool insideSequence = running_ > 0 && running_ != waitingAtDepth_;
    if (insideSequence && &control != &Byeee) {
        pending_.push_back({&control, event});
        return;
    }
    RunSequence([&] { controls_.Dispatch(control, event); });
}

void HostConsole::RunSequence(const std::function<void()>& steps) {
    ++running_;
    try {
        steps();
    } catch (const ConsoleClosed&) {
        // Exit was pressed during the sequence; it has already closed the console.
    }
    --running_;
    // Back at the top, or back in the count's wait: presses that had to wait may run now.
    if (running_ == 0 || running_ == waitingAtDepth_) {
        RunPending();
    }
    if (stateChanged && running_ == 0) {
        stateChanged();
    }
}

void HostConsole::RunPending() {
    while (!pending_.empty() && !closed_) {
        const PendingEvent next = pending_.front();
        pending_.erase(pending_.begin());
        // The press is judged as the control stands now: a button that the sequence disabled
        // meanwhile would not have taken it either.
        Handle(*next.control, next.event);
    }
    if (closed_) {
        pending_.clear();
    }
}

void HostConsole::EnsureOpen() const {
    if (closed_) {
        throw ConsoleClosed{};
    }
}

void HostConsole::WaitOneSecond() {
    EnsureOpen();
    // The count is meant to let the host act between its seconds; presses that came while a
    // line of it waited on the client run now.
    const int savedDepth = waitingAtDepth_;
    waitingAtDepth_ = running_;
    RunPending();
    if (stateChanged) {
        stateChanged();  // the host sees the seconds left while the wait runs
    }
    if (!closed_) {
        services_.waiter.WaitOneSecond();
    }
    waitingAtDepth_ = savedDepth;
    // The host may have left during the wait: then nothing of the closed console is touched.
    EnsureOpen();
}

}  // namespace kq
