// Fuzzes the reading of server lines: parsing, decoding, and making text safe to send again.
// Whatever the bytes, nothing may crash, hang or leave a line break in outgoing text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/irc_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& line : bytes.split('\n')) {
        const kq::IrcMessage message = kq::ParseIrcLine(line);
        (void)message.Nick();
        for (const QByteArray& param : message.params) {
            const QString text = kq::SanitizeForIrc(kq::DecodeIrcText(param));
            if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0))) {
                std::abort();
            }
            for (const QString& piece : kq::SplitForIrc(text, 64)) {
                if (piece.toUtf8().size() > 64) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
