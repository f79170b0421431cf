// Pure pieces of the IRC link: reading a server line, decoding text, making text safe to send,
// splitting long lines, the address of a channel, and the pacing of outgoing lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kq {

// One line from the server: ":prefix COMMAND param param :trailing".
struct IrcMessage {
    QByteArray prefix;  // without the colon; empty when absent
    QByteArray command;
    QList<QByteArray> params;  // the trailing parameter last, without its colon

    // The nick of a "nick!user@host" prefix (or the whole prefix for a server).
    QString Nick() const;
    QByteArray Param(qsizetype i) const { return i < params.size() ? params[i] : QByteArray(); }
};

// Parses one line (without its line break). Never fails: a malformed line gives a message with
// an empty command, which nobody handles. Tags ("@a=b ...") are skipped.
IrcMessage ParseIrcLine(const QByteArray& line);

// Text from the server: UTF-8, or Windows-1252 where the bytes are not valid UTF-8.
QString DecodeIrcText(const QByteArray& bytes);

// Text that may go on the wire: CR, LF and NUL become blanks, so nothing said can break a
// line and smuggle in a command of its own.
QString SanitizeForIrc(QString text);

// Splits text into pieces of at most `maxBytes` bytes of UTF-8 each, at the last blank that
// fits (or, in a word too long for a piece, between two characters).
QStringList SplitForIrc(const QString& text, int maxBytes);

// irc://HOST:PORT/#channel or ircs://HOST:PORT/#channel.
struct IrcAddress {
    QString host;
    quint16 port = 6667;
    QString channel;
    bool tls = false;
};
std::optional<IrcAddress> ParseIrcAddress(const QString& url, QString* error = nullptr);

// Whether a nick is one a server accepts: letters, digits and []\`_^{|}-, not starting with a
// digit or "-", at most 30 characters.
bool IsValidNick(const QString& nick);

// Lines may go out in a burst of `capacity`, then one every `intervalMs`.
class TokenBucket {
public:
    TokenBucket(int capacity, qint64 intervalMs);

    // Takes a token if one is there at `nowMs`.
    bool TryTake(qint64 nowMs);
    // Milliseconds from `nowMs` until the next token.
    qint64 WaitMs(qint64 nowMs);

private:
    void Refill(qint64 nowMs);

    int capacity_;
    qint64 intervalMs_;
    double tokens_;
    std::optional<qint64> last_;
};

}  // namespace kq
