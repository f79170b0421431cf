// The pacing of the host's lines on an IRC connection, with time passed in: the lines taken
// and not yet out, the burst and the interval, the window of lines written but not confirmed,
// their confirmation (by a PING behind them, or by their echoes), the pace learned from
// confirmations that come late, and the lines sent again after a lost connection.
//
// Lines go out in a burst, then one per interval (slower where the server showed that it holds
// lines back at that pace). At most `burst` lines are unconfirmed at a time, and only one while
// the server is behind. Without echoes a PING behind the lines confirms them, and it counts in
// the pace like a line, since servers count it too.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "link/irc_protocol.h"

namespace kq {

class LinePacer {
public:
    LinePacer(int burst, qint64 intervalMs);

    // A line written to the server.
    struct Written {
        QString text;
        bool inTranscript = false;  // it went out once before and stands there already
    };
    // What to write now, in order: the lines, then the PING (its whole line) when one is due.
    // `wakeInMs`: when the next line (or PING) may go, where one waits for the pace.
    struct Output {
        std::vector<Written> lines;
        QByteArray ping;
        std::optional<qint64> wakeInMs;
    };

    // Whether a line offered now could go out at once: the link takes lines only then.
    bool CanTake(qint64 nowMs);
    // Queues a line (a piece of one) taken from the console.
    void Take(const QString& text) { outgoing_.push_back({text, false}); }
    // The console holds `lines` more lines it is about to say; they count among those waiting.
    void SetHeld(int lines) { held_ = std::max(0, lines); }
    // The line offered was taken.
    void TookHeld() { held_ = std::max(0, held_ - 1); }
    // Writes what the pace and the window let go now. `echoes`: the server echoes the host's
    // lines, which confirms them without a PING.
    Output Pump(qint64 nowMs, bool echoes);

    // A PONG's token. True when it answers one of this pacer's PINGs (the lines it confirms
    // are confirmed, and what waits may go), false for anyone else's.
    bool OnPong(const QByteArray& token, qint64 nowMs);
    // The text of one of the host's lines as the server echoed it. The line it confirms (with
    // every line before it, since servers relay in order), or nothing when it is none of ours.
    std::optional<QString> OnEcho(const QString& echoed, qint64 nowMs);

    // The connection is lost, or the host is out of the channel: no PONG comes back for the
    // PINGs out.
    void ForgetPings() { pongSerial_ = pingSerial_; }
    // Lines players may never have seen go out again first, in order, once the host is back.
    // They keep their place in the transcript, where answers to them stand after them.
    void TakeBackUnconfirmed();
    // A fresh connection: nothing of the host's waits at the server.
    void NewConnection() { heldBack_ = false; }
    // Forgets every line, as a new console starts.
    void Clear();

    bool Unconfirmed() const { return !inFlight_.empty(); }
    bool Idle() const { return outgoing_.empty(); }
    qsizetype Pending() const { return static_cast<qsizetype>(outgoing_.size()); }
    qsizetype InFlight() const { return static_cast<qsizetype>(inFlight_.size()); }
    // The lines taken and not yet written that do not stand in the transcript yet.
    QStringList NotYetInTranscript() const;
    qint64 PingsSent() const { return pingSerial_; }
    qint64 PaceMs() const { return bucket_.IntervalMs(); }
    // Lines held back by the pace (the console's own included), and about how long until the
    // last of them goes out.
    struct Waiting {
        int lines = 0;
        qint64 waitMs = 0;
    };
    Waiting LinesWaiting(qint64 nowMs, bool echoes) const;

private:
    struct WaitingLine {
        QString text;
        bool inTranscript = false;
    };
    // A line written and not yet confirmed.
    struct SentLine {
        QString text;
        qint64 ping = 0;  // the PING that confirms it; 0 until one is sent (or when echoed)
        qint64 sentMs = 0;
    };

    bool WindowFull() const;
    // The PING behind the lines written, when one is due now; `wakeInMs` when it waits.
    void MaybePing(qint64 nowMs, bool echoes, Output& out);
    QByteArray Ping(qint64 nowMs);
    // Learns the server's pace from how long a confirmation took.
    void OnConfirmed(qint64 sentMs, qint64 nowMs);

    int burst_;
    qint64 chosenIntervalMs_;
    std::deque<WaitingLine> outgoing_;
    std::deque<SentLine> inFlight_;
    qint64 pingSerial_ = 0;
    qint64 pongSerial_ = 0;       // the last PING answered
    qint64 pingSentMs_ = 0;       // when the PING out was sent
    qint64 promptestMs_ = -1;     // the quickest confirmation seen: the way there and back
    qint64 slowedMs_ = -1;        // when the pace last slowed for the server
    bool heldBack_ = false;       // the last confirmation came late: the server is behind
    int held_ = 0;                // lines the console holds, about to be said
    mutable TokenBucket bucket_;  // looking at it brings it up to date
};

}  // namespace kq
