// Pure pieces of the IRC link: reading a server line, decoding and cleaning text, turning a
// message into a transcript line, making text safe to send, splitting long lines, the address of
// a channel, nicks, and the pacing of outgoing lines.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace kq {

// One line from the server: "@tags :prefix COMMAND param param :trailing".
struct IrcMessage {
    QList<QPair<QByteArray, QString>> tags;  // keys and unescaped values, in the line's order
    QByteArray prefix;                       // without the colon; empty when absent
    QByteArray command;
    QList<QByteArray> params;  // the trailing parameter last, without its colon

    // The nick of a "nick!user@host" prefix (or the whole prefix for a server), cleaned like
    // any text that enters the transcript.
    QString Nick() const;
    QByteArray Param(qsizetype i) const { return params.value(i); }
    // The last parameter (the server's words, mostly), cleaned like text.
    QString LastText() const;
    // The value of a tag, cleaned like text; nothing when the line has no such tag.
    std::optional<QString> Tag(const QByteArray& key) const;
};

// Parses one line (without its line break). Never fails: a malformed line gives a message with
// an empty command, which nobody handles. Tag values are unescaped ("\:" is ";", "\s" a blank).
IrcMessage ParseIrcLine(const QByteArray& line);

// Capabilities as a server lists them in CAP LS / ACK / NAK: "name" or "name=value" tokens,
// blank-separated; a leading "-" (a capability taken away) is kept in the name.
QList<QPair<QString, QString>> ParseCapList(const QByteArray& text);

// The capabilities this program asks for: those of `wanted` that `offered` holds, in the
// order of `wanted`, as one CAP REQ argument; empty when none is offered.
QString CapsToRequest(const QList<QPair<QString, QString>>& offered, const QStringList& wanted);

// Whether a server's "sasl" value ("PLAIN,EXTERNAL", or empty when it names none) admits
// `mechanism`. An empty value names no mechanisms, so any may be tried.
bool SaslOffers(const QString& value, const QString& mechanism);

// The AUTHENTICATE lines that carry a SASL response: base64 in pieces of 400 bytes, with "+"
// after a last piece of exactly 400 (or alone for an empty response).
QList<QByteArray> AuthenticateLines(const QByteArray& response);

// The PLAIN response: authorisation identity, authentication identity and password, NUL
// between them.
QByteArray SaslPlainResponse(const QString& account, const QString& password);

// What a SASL numeric (900 to 908) means for a login under way.
enum class SaslReply {
    None,        // not a SASL numeric
    LoggedIn,    // 900: the account is set (the login's success follows in 903)
    LoggedOut,   // 901
    Locked,      // 902: the account is locked or held
    Succeeded,   // 903
    Failed,      // 904: wrong password or no such account
    TooLong,     // 905
    Aborted,     // 906
    Already,     // 907: a login was done before
    Mechanisms,  // 908: the mechanisms the server offers (in the second parameter)
};
SaslReply ClassifySaslReply(const QByteArray& command);

// Text from the server: UTF-8, or Windows-1252 where the bytes are not valid UTF-8.
QString DecodeIrcText(const QByteArray& bytes);

// Text that may go on the wire: CR, LF and NUL become blanks, so nothing said can break a
// line and smuggle in a command of its own.
QString SanitizeForIrc(QString text);

// Removes the formatting codes IRC clients put around text: bold, colour (with its numbers),
// hex colour, reset, italic, underline, strike-through, monospace and reverse. A coloured or
// bold answer reads as the plain one.
QString StripIrcFormatting(const QString& text);

// Text from the server as it enters the transcript, whatever command carried it: decoded,
// without formatting codes, and without CR, LF or NUL.
QString CleanIrcText(const QByteArray& bytes);

// Who the host is in the channel, for turning messages into transcript lines.
struct IrcSelf {
    QString nick;             // the host's nick now
    QString channel;          // the quiz channel
    QStringList formerNicks;  // nicks the host had earlier in this run (taken by others since)
};

// The transcript line a message from the server gives, in the shapes the console reads:
// "nick: text" in the channel, "ESP from nick: text" for a private message to the host, and
// "* ..." or "-nick- ..." for everything else people do. Nothing for the host's own messages,
// for server chatter and for messages to other places. Someone who now holds one of the host's
// former nicks speaks as "nick (not the host): text", so that no player can pass for the host.
std::optional<QString> TranscriptLineFor(const IrcMessage& message, const IrcSelf& self);

// Whether two nicks are the same nick to a server, which compares them without case (and
// takes []\~ for the lower case of {}|^).
bool SameNick(const QString& a, const QString& b);

// The nick to try when `nick` is taken, for attempt 1, 2, ...: nick_, nick__, nick3, nick4 ...,
// cut so that it is at most `maxLength` characters long.
QString AlternativeNick(const QString& nick, int attempt, int maxLength = 30);

// What a notice from the nick service says about an IDENTIFY: the wordings of the common
// services (Anope, Atheme and their kin), compared without case.
enum class NickServReply { Other, Identified, Refused };
NickServReply ClassifyNickServNotice(const QString& text);

// The number a server's RPL_ISUPPORT (005) gives for `key` ("NICKLEN=30", "LINELEN=2048"),
// when it gives a positive one no larger than `most`.
std::optional<int> ISupportNumber(const IrcMessage& message, const QByteArray& key, int most);

// A line on the wire as the standard sets it, CR LF included, and the least room for text
// under it that a server's own length must leave to be believed.
inline constexpr int kStandardLineLength = 512;
inline constexpr int kUsefulTextBytes = 100;

// Bytes the text of one line said in `channel` may take in a line of `lineLength` bytes,
// leaving room for the prefix the server adds when it relays it (":nick!user@host PRIVMSG
// #channel :"). Less than 1 where the line cannot carry any.
int TextBytesFor(int lineLength, const QString& nick, const QString& channel);

// What a server's RPL_ISUPPORT (005) says about the length of a line (LINELEN): nothing when
// it says nothing readable (no number, or one beyond what is believed), else the length to
// keep to. A length too short for the prefix and `kUsefulTextBytes` of text is not taken: the
// standard length is kept, and `tooShort` tells the host why.
struct AnnouncedLineLength {
    int length = kStandardLineLength;
    int announced = 0;
    bool tooShort = false;
};
std::optional<AnnouncedLineLength> ReadLineLength(const IrcMessage& isupport, const QString& nick,
                                                  const QString& channel);

// Whether `echoed`, the text of the host's own line as the server sent it back, is the echo of
// `sent`: the same text, or the same without the blanks at its end that servers drop.
bool IsEchoOf(const QString& sent, const QString& echoed);

// Splits text into pieces of at most `maxBytes` bytes of UTF-8 each, at the last blank that
// fits (or, in a word too long for a piece, between two characters). A limit below 1 is
// taken as 1: whatever it is given, it ends.
QStringList SplitForIrc(const QString& text, int maxBytes);

// Packs lines into as few as fit in `maxBytes` bytes of UTF-8 each, in their order and joined
// by `separator`. A line too long to share one stays on its own (it is split when said).
QStringList PackLines(const QStringList& lines, const QString& separator, int maxBytes);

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
    // Whether a token is there at `nowMs`, without taking it.
    bool Ready(qint64 nowMs) { return WaitMs(nowMs) == 0; }
    // Milliseconds from `nowMs` until the next token.
    qint64 WaitMs(qint64 nowMs);
    // Milliseconds from `nowMs` until `count` tokens, taken one after another as they come,
    // are all taken; 0 when they are all there now.
    qint64 WaitMsFor(int count, qint64 nowMs);
    // Tokens there now, whole ones only.
    int Available(qint64 nowMs);
    // Takes a token whether or not one is there: what is owed comes out of the next ones.
    void Owe(qint64 nowMs);
    // A new interval from `nowMs` on; the tokens gained so far stay.
    void SetInterval(qint64 intervalMs, qint64 nowMs);
    qint64 IntervalMs() const { return intervalMs_; }

private:
    void Refill(qint64 nowMs);

    int capacity_;
    qint64 intervalMs_;
    double tokens_;
    std::optional<qint64> last_;
};

}  // namespace kq
