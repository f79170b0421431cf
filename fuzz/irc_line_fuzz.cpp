// Fuzzes the reading of server lines: parsing (tags included), decoding, cleaning, turning a
// message into a transcript line, capability lists, SASL (PLAIN and EXTERNAL) and NickServ
// replies, echoes, a server's line length, packing score lines, and making text safe to send
// again. Whatever the bytes, nothing may crash or hang, no line break or formatting code may
// reach the transcript or the wire, and no message may come out as a line of the host's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/irc_protocol.h"

namespace {

bool HasLineBreakOrNul(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

bool HasFormattingCode(const QString& text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
            case 0x02:
            case 0x03:
            case 0x04:
            case 0x0F:
            case 0x11:
            case 0x16:
            case 0x1D:
            case 0x1E:
            case 0x1F:
                return true;
            default:
                break;
        }
    }
    return false;
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kq::IrcSelf self{
        QStringLiteral("QuizHost"), QStringLiteral("#quiz"), {QStringLiteral("OldHost")}};
    for (const QByteArray& line : bytes.split('\n')) {
        const kq::IrcMessage message = kq::ParseIrcLine(line);
        const QString nick = message.Nick();
        Check(!HasLineBreakOrNul(nick) && !HasFormattingCode(nick));
        for (const auto& tag : message.tags) {
            Check(!HasLineBreakOrNul(tag.second) && !HasFormattingCode(tag.second));
            Check(!tag.first.contains(' ') && !tag.first.contains(';'));
        }
        // Whatever a server lists, only what was asked for is requested, and nothing that
        // could end the request's line early.
        const QStringList wanted{QStringLiteral("sasl"), QStringLiteral("echo-message"),
                                 QStringLiteral("message-tags")};
        for (const QString& cap :
             kq::CapsToRequest(kq::ParseCapList(message.Param(message.params.size() - 1)), wanted)
                 .split(u' ', Qt::SkipEmptyParts)) {
            Check(wanted.contains(cap));
        }
        for (const auto& cap : kq::ParseCapList(message.Param(message.params.size() - 1))) {
            Check(!HasLineBreakOrNul(cap.first) && !HasLineBreakOrNul(cap.second));
            kq::SaslOffers(cap.second, QStringLiteral("PLAIN"));
            kq::SaslOffers(cap.second, QStringLiteral("EXTERNAL"));
        }
        kq::ClassifySaslReply(message.command);
        if (const auto length = kq::ISupportNumber(message, "LINELEN", 65536)) {
            Check(*length > 0 && *length <= 65536);
        }
        // Whatever length a server announces, the host's lines keep room for text.
        if (const auto length = kq::ReadLineLength(message, self.nick, self.channel)) {
            Check(kq::TextBytesFor(length->length, self.nick, self.channel) >=
                  kq::kUsefulTextBytes);
        }
        for (const QByteArray& piece : kq::AuthenticateLines(message.Param(0))) {
            Check(piece.size() <= 13 + 400 && !piece.contains('\r') && !piece.contains('\n'));
        }
        // Packed score lines keep every line whole and in order, and stay within the limit
        // unless a line is too long to share.
        QStringList texts;
        for (const QByteArray& param : message.params) {
            texts << kq::SanitizeForIrc(kq::DecodeIrcText(param));
        }
        const QString bar = QStringLiteral(" | ");
        const QStringList packed = kq::PackLines(texts, bar, 64);
        Check(packed.join(bar) == texts.join(bar) && packed.size() <= texts.size());
        for (const QString& joined : packed) {
            Check(joined.toUtf8().size() <= 64 || texts.contains(joined));
        }
        for (const QByteArray& param : message.params) {
            const QString text = kq::SanitizeForIrc(kq::DecodeIrcText(param));
            Check(!HasLineBreakOrNul(text));
            const QString clean = kq::CleanIrcText(param);
            Check(!HasLineBreakOrNul(clean) && !HasFormattingCode(clean));
            kq::ClassifyNickServNotice(clean);
            Check(kq::IsEchoOf(text, text));
            Check(kq::StripIrcFormatting(clean) == clean);
            for (const QString& piece : kq::SplitForIrc(text, 64)) {
                Check(piece.toUtf8().size() <= 64);
            }
        }
        if (const auto said = kq::TranscriptLineFor(message, self)) {
            Check(!HasLineBreakOrNul(*said) && !HasFormattingCode(*said));
            Check(!said->startsWith(QStringLiteral("QuizHost: ")));
            Check(!said->startsWith(QStringLiteral("OldHost: ")));
        }
    }
    return 0;
}
