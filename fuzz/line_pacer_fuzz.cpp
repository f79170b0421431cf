// Fuzzes the pacing of the host's lines: lines taken, pumped with and without echoes, PONGs and
// echoes true and false, lost connections, with time moving on by the input's steps. Whatever
// comes, the window is never overrun, every line taken goes out once in its order (and again
// only after a lost connection), none is lost, and the pace stays between the chosen one and
// the slowest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/line_pacer.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int burst = data[0] % 8;               // 0 is taken as 1
    const qint64 intervalMs = 1 + data[1] * 20;  // up to about 5 s
    kq::LinePacer pacer(burst, intervalMs);
    qint64 now = 0;
    int taken = 0;
    int firstWritten = 0;  // lines written for the first time, in the order they were taken
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        const std::uint8_t op = data[i];
        const std::uint8_t arg = data[i + 1];
        now += (op >> 4) * static_cast<qint64>(arg);
        switch (op % 8) {
            case 0:
                pacer.Take(QStringLiteral("L%1").arg(taken++));
                break;
            case 1:
                pacer.SetHeld(arg % 10);
                break;
            case 2:
            case 3: {
                const kq::LinePacer::Output out = pacer.Pump(now, op % 8 == 3);
                for (const kq::LinePacer::Written& line : out.lines) {
                    if (!line.inTranscript) {
                        Check(line.text == QStringLiteral("L%1").arg(firstWritten));
                        ++firstWritten;
                    }
                }
                Check(!out.wakeInMs || *out.wakeInMs >= 1);
                Check(out.ping.isEmpty() || out.ping.startsWith("PING :kq"));
                break;
            }
            case 4:
                pacer.OnPong("kq" + QByteArray::number(arg % 8), now);
                break;
            case 5:
                pacer.OnEcho(QStringLiteral("L%1").arg(arg), now);
                break;
            case 6:
                pacer.ForgetPings();
                pacer.TakeBackUnconfirmed();
                pacer.NewConnection();
                break;
            default:
                pacer.CanTake(now);
                break;
        }
        Check(pacer.InFlight() <= std::max(1, burst));
        Check(firstWritten + pacer.NotYetInTranscript().size() == taken);
        Check(pacer.PaceMs() >= intervalMs &&
              pacer.PaceMs() <= std::max<qint64>(intervalMs, 10000));
        Check(pacer.LinesWaiting(now, op % 2 == 0).lines >= 0);
    }
    return 0;
}
