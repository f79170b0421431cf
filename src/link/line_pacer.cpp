#include "link/line_pacer.h"

#include <algorithm>

namespace kq {

namespace {

// A confirmation this much later than the quickest one means the server held the lines back.
constexpr qint64 kHeldBackMs = 750;
constexpr qint64 kSlowestPaceMs = 10000;
const QByteArray kPingPrefix = "kq";

}  // namespace

LinePacer::LinePacer(int burst, qint64 intervalMs)
    : burst_(burst), chosenIntervalMs_(intervalMs), bucket_(burst, intervalMs) {}

bool LinePacer::CanTake(qint64 nowMs) {
    return outgoing_.empty() && !WindowFull() && bucket_.Ready(nowMs);
}

bool LinePacer::WindowFull() const {
    // The server's queue of the host's lines never grows beyond this: more wait until it has
    // confirmed what it has. A server that is holding lines back gets one at a time.
    return static_cast<int>(inFlight_.size()) >= (heldBack_ ? 1 : std::max(1, burst_));
}

LinePacer::Output LinePacer::Pump(qint64 nowMs, bool echoes) {
    Output out;
    while (!outgoing_.empty() && !WindowFull()) {
        if (!bucket_.TryTake(nowMs)) {
            out.wakeInMs = std::max<qint64>(1, bucket_.WaitMs(nowMs));
            break;
        }
        const WaitingLine line = outgoing_.front();
        outgoing_.pop_front();
        out.lines.push_back({line.text, line.inTranscript});
        inFlight_.push_back({line.text, 0, nowMs});
    }
    MaybePing(nowMs, echoes, out);
    return out;
}

void LinePacer::MaybePing(qint64 nowMs, bool echoes, Output& out) {
    // An echoing server confirms each line itself. Otherwise a PING behind the lines confirms
    // them. Behind the last line said it goes at once, so that the server answers in the same
    // breath and a line that reached players is known to have; in a run of lines it waits for
    // the window to fill (or goes at once while the burst has tokens to spare), so that the
    // run needs few.
    if (echoes || pongSerial_ != pingSerial_ || inFlight_.empty() || inFlight_.back().ping != 0) {
        return;
    }
    const bool linesWait = !outgoing_.empty() || held_ > 0;
    if (!linesWait) {
        bucket_.Owe(nowMs);  // the next line waits its turn instead
        out.ping = Ping(nowMs);
        return;
    }
    if (!WindowFull() && bucket_.Available(nowMs) < 2) {
        return;  // it goes behind a later line
    }
    if (!bucket_.TryTake(nowMs)) {
        out.wakeInMs = std::max<qint64>(1, bucket_.WaitMs(nowMs));
        return;
    }
    out.ping = Ping(nowMs);
}

QByteArray LinePacer::Ping(qint64 nowMs) {
    const qint64 ping = ++pingSerial_;
    pingSentMs_ = nowMs;
    for (auto sent = inFlight_.rbegin(); sent != inFlight_.rend() && sent->ping == 0; ++sent) {
        sent->ping = ping;
    }
    return "PING :" + kPingPrefix + QByteArray::number(ping);
}

bool LinePacer::OnPong(const QByteArray& token, qint64 nowMs) {
    if (!token.startsWith(kPingPrefix)) {
        return false;
    }
    bool ok = false;
    const qint64 serial = token.mid(kPingPrefix.size()).toLongLong(&ok);
    if (!ok || serial > pingSerial_) {
        return false;
    }
    if (serial == pingSerial_ && pongSerial_ < serial) {
        OnConfirmed(pingSentMs_, nowMs);
    }
    pongSerial_ = std::max(pongSerial_, serial);
    while (!inFlight_.empty() && inFlight_.front().ping != 0 && inFlight_.front().ping <= serial) {
        inFlight_.pop_front();
    }
    return true;
}

std::optional<QString> LinePacer::OnEcho(const QString& echoed, qint64 nowMs) {
    const auto sent = std::find_if(inFlight_.begin(), inFlight_.end(), [&](const SentLine& line) {
        return IsEchoOf(line.text, echoed);
    });
    if (sent == inFlight_.end()) {
        return std::nullopt;  // not one of ours (the same nick elsewhere), or confirmed already
    }
    const QString text = sent->text;
    OnConfirmed(sent->sentMs, nowMs);
    inFlight_.erase(inFlight_.begin(), sent + 1);
    return text;
}

void LinePacer::OnConfirmed(qint64 sentMs, qint64 nowMs) {
    const qint64 delayMs = nowMs - sentMs;
    if (promptestMs_ < 0 || delayMs < promptestMs_) {
        promptestMs_ = delayMs;
    }
    const qint64 pace = bucket_.IntervalMs();
    heldBack_ = delayMs - promptestMs_ > kHeldBackMs;
    if (heldBack_) {
        // The server holds the host's lines back: it takes them more slowly than they are
        // sent. Slower at once, and no more to spend from the burst; the lines sent before
        // that were held back by the same excess and say nothing new.
        if (sentMs > slowedMs_) {
            slowedMs_ = nowMs;
            bucket_.SetInterval(std::min(kSlowestPaceMs, pace + pace / 2), nowMs);
            while (bucket_.Available(nowMs) > 0) {
                bucket_.TryTake(nowMs);
            }
        }
    } else if (pace > chosenIntervalMs_) {
        // Taken at once: back towards the chosen pace, a little at a time.
        bucket_.SetInterval(std::max(chosenIntervalMs_, pace - pace / 10), nowMs);
    }
}

void LinePacer::TakeBackUnconfirmed() {
    for (auto sent = inFlight_.rbegin(); sent != inFlight_.rend(); ++sent) {
        outgoing_.push_front({sent->text, true});
    }
    inFlight_.clear();
}

void LinePacer::Clear() {
    outgoing_.clear();
    inFlight_.clear();
}

QStringList LinePacer::NotYetInTranscript() const {
    QStringList lines;
    for (const WaitingLine& waiting : outgoing_) {
        if (!waiting.inTranscript) {
            lines << waiting.text;
        }
    }
    return lines;
}

LinePacer::Waiting LinePacer::LinesWaiting(qint64 nowMs, bool echoes) const {
    Waiting waiting;
    const int lines = static_cast<int>(outgoing_.size()) + held_;
    const int window = std::max(1, burst_);
    const int goNow = WindowFull() ? 0 : bucket_.Available(nowMs);
    waiting.lines = std::max(0, lines - goNow);
    if (waiting.lines > 0) {
        // Without echoes a PING goes behind the lines now and then, and takes its turn.
        const int pings = echoes ? 0 : lines / window;
        waiting.waitMs = bucket_.WaitMsFor(lines + pings, nowMs);
    }
    return waiting;
}

}  // namespace kq
