/*
 * Pure IRC helpers; only TokenBucket keeps state between calls. Server bytes go through
 * ParseIrcLine into an IrcMessage, whose text accessors and TranscriptLineFor pass what they
 * return through CleanIrcText: decoded as UTF-8 or Windows-1252, formatting codes stripped, and
 * CR, LF and NUL made blanks. Outgoing text is measured with TextBytesFor and ReadLineLength, cut
 * by SplitForIrc, merged by PackLines and paced by TokenBucket, which refills lazily from the
 * caller's clock on every query. The SASL, capability and nick-service helpers each build or
 * classify single lines.
 */
#include "link/irc_protocol.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <cmath>

#include "core/file_text.h"

namespace kq {

namespace {

// The control characters that start formatting codes. kCtcp is not among those StripIrcFormatting
// removes, so TranscriptLineFor can still see a CTCP's markers after cleaning.
constexpr char16_t kBold = 0x02;
constexpr char16_t kColour = 0x03;
constexpr char16_t kHexColour = 0x04;
constexpr char16_t kReset = 0x0F;
constexpr char16_t kMonospace = 0x11;
constexpr char16_t kReverse = 0x16;
constexpr char16_t kItalic = 0x1D;
constexpr char16_t kStrike = 0x1E;
constexpr char16_t kUnderline = 0x1F;
constexpr char16_t kCtcp = 0x01;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(QChar c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Up to `most` characters from `i` that pass `accept`; returns how many.
qsizetype Run(const QString& text, qsizetype i, qsizetype most, bool (*accept)(QChar)) {
    qsizetype n = 0;
    // Stops at the end of the text as well, so a code that ends the string is followed by no
    // numbers.
    while (n < most && i + n < text.size() && accept(text[i + n])) {
        ++n;
    }
    return n;
}

// The length of a colour's numbers after its code at `i`: "fg" or "fg,bg" (a comma belongs
// to the code only when a number follows it).
qsizetype ColourLength(const QString& text, qsizetype i, qsizetype most, bool (*accept)(QChar),
                       bool exact) {
    // Example with IsDigit and most 2: after the code, "4,12hi" gives fg 1 and bg 2, so 4
    // characters are consumed; "4,hi" gives 1 and the comma stays as text. With exact (hex),
    // "FF000" has only five digits, so 0 is returned and the digits stay as text.
    const qsizetype fg = Run(text, i, most, accept);
    if (fg == 0 || (exact && fg != most)) {
        return 0;
    }
    if (i + fg < text.size() && text[i + fg] == u',') {
        const qsizetype bg = Run(text, i + fg + 1, most, accept);
        if (bg > 0 && (!exact || bg == most)) {
            return fg + 1 + bg;
        }
    }
    return fg;
}

// The name a player speaks under in the transcript.
QString Speaker(const QString& nick, const IrcSelf& self) {
    // Any match with an earlier nick of the host marks the speaker, even when the same person also
    // holds the current nick's case variant.
    for (const QString& former : self.formerNicks) {
        if (SameNick(nick, former)) {
            return nick + QStringLiteral(" (not the host)");
        }
    }
    return nick;
}

// A tag value without its escapes; a backslash before any other character stands for that
// character, and one at the end for nothing.
QString UnescapeTagValue(const QByteArray& raw) {
    QByteArray value;
    value.reserve(raw.size());
    // Example: "a\sb\" becomes "a b"; the final backslash escapes nothing and is dropped. The
    // result is cleaned afterwards, so a "\n" made by an escape turns into a blank again.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            value.append(raw[i]);
            continue;
        }
        if (++i >= raw.size()) {
            break;
        }
        switch (raw[i]) {
            case ':':
                value.append(';');
                break;
            case 's':
                value.append(' ');
                break;
            case 'r':
                value.append('\r');
                break;
            case 'n':
                value.append('\n');
                break;
            default:
                value.append(raw[i]);
        }
    }
    return CleanIrcText(value);
}

QList<QPair<QByteArray, QString>> ParseTags(const QByteArray& text) {
    QList<QPair<QByteArray, QString>> tags;
    for (const QByteArray& tag : text.split(';')) {
        if (tag.isEmpty()) {
            continue;
        }
        // A tag without "=" gets a null value, so Tag() returns an engaged optional holding an
        // empty string for it.
        const qsizetype equals = tag.indexOf('=');
        tags.append(equals < 0
                        ? qMakePair(tag, QString())
                        : qMakePair(tag.left(equals), UnescapeTagValue(tag.mid(equals + 1))));
    }
    return tags;
}

}  // namespace

QString IrcMessage::LastText() const {
    // On a message with no parameters, value(-1) gives an empty byte array, so the text is empty.
    return CleanIrcText(params.value(params.size() - 1));
}

std::optional<QString> IrcMessage::Tag(const QByteArray& key) const {
    // When a key appears more than once, the first one in the line's order is returned.
    for (const auto& [name, value] : tags) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

QString IrcMessage::Nick() const {
    // Without "!" the whole prefix is taken: a server's name or a bare nick.
    const qsizetype bang = prefix.indexOf('!');
    return CleanIrcText(bang < 0 ? prefix : prefix.left(bang));
}

IrcMessage ParseIrcLine(const QByteArray& line) {
    IrcMessage message;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Only the blank separates words, and runs of blanks count as one.
    auto skipBlanks = [&] {
        while (i < n && line[i] == ' ') {
            ++i;
        }
    };
    auto word = [&] {
        const qsizetype start = i;
        while (i < n && line[i] != ' ') {
            ++i;
        }
        return line.mid(start, i - start);
    };
    // Tags and prefix are recognised only in this order and only at the start. Example: "@a=b
    // :n!u@h privmsg #q :hi there" gives tag a=b, prefix "n!u@h", command "PRIVMSG" (upper-cased)
    // and parameters "#q" and "hi there".
    if (i < n && line[i] == '@') {
        ++i;
        message.tags = ParseTags(word());
        skipBlanks();
    }
    if (i < n && line[i] == ':') {
        ++i;
        message.prefix = word();
        skipBlanks();
    }
    message.command = word().toUpper();
    for (;;) {
        skipBlanks();
        if (i >= n) {
            break;
        }
        // A parameter starting with ":" takes the rest of the line, blanks included; a line ending
        // in " :" gives an empty last parameter.
        if (line[i] == ':') {
            message.params.append(line.mid(i + 1));
            break;
        }
        message.params.append(word());
    }
    return message;
}

QList<QPair<QString, QString>> ParseCapList(const QByteArray& text) {
    QList<QPair<QString, QString>> caps;
    // Doubled blanks give empty tokens, which are skipped. Names and values are cleaned like any
    // server text.
    for (const QByteArray& token : text.split(' ')) {
        if (token.isEmpty()) {
            continue;
        }
        const qsizetype equals = token.indexOf('=');
        const QByteArray name = equals < 0 ? token : token.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : token.mid(equals + 1);
        caps.append({CleanIrcText(name), CleanIrcText(value)});
    }
    return caps;
}

QString CapsToRequest(const QList<QPair<QString, QString>>& offered, const QStringList& wanted) {
    QStringList request;
    for (const QString& want : wanted) {
        for (const auto& cap : offered) {
            // Names are compared exactly, so a "-name" from a NAK never matches a wanted name, and
            // a name repeated in `wanted` is asked for once.
            if (cap.first == want && !request.contains(want)) {
                request << want;
            }
        }
    }
    return request.join(u' ');
}

bool SaslOffers(const QString& value, const QString& mechanism) {
    if (value.isEmpty()) {
        return true;
    }
    for (const QString& offered : value.split(u',')) {
        if (offered.compare(mechanism, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QList<QByteArray> AuthenticateLines(const QByteArray& response) {
    constexpr qsizetype kPiece = 400;
    // Example: a 300-byte response is 400 base64 characters, so one full piece goes out and,
    // because 400 % 400 is 0, an "AUTHENTICATE +" line follows. An empty response skips the loop
    // and gives only "AUTHENTICATE +".
    const QByteArray encoded = response.toBase64();
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < encoded.size(); at += kPiece) {
        lines << "AUTHENTICATE " + encoded.mid(at, kPiece);
    }
    if (encoded.size() % kPiece == 0) {
        lines << "AUTHENTICATE +";
    }
    return lines;
}

QByteArray SaslPlainResponse(const QString& account, const QString& password) {
    const QByteArray name = account.toUtf8();
    // The account is used as both identities, and the password is sent as UTF-8.
    return name + '\0' + name + '\0' + password.toUtf8();
}

SaslReply ClassifySaslReply(const QByteArray& command) {
    // The command must match the numeric exactly; ParseIrcLine has already upper-cased it, which
    // does not change digits.
    static const QList<QPair<QByteArray, SaslReply>> replies = {
        {"900", SaslReply::LoggedIn},  {"901", SaslReply::LoggedOut},
        {"902", SaslReply::Locked},    {"903", SaslReply::Succeeded},
        {"904", SaslReply::Failed},    {"905", SaslReply::TooLong},
        {"906", SaslReply::Aborted},   {"907", SaslReply::Already},
        {"908", SaslReply::Mechanisms}};
    for (const auto& [numeric, reply] : replies) {
        if (command == numeric) {
            return reply;
        }
    }
    return SaslReply::None;
}

QString DecodeIrcText(const QByteArray& bytes) {
    // Stateless: a sequence cut off at the end is an error, not "more to come".
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return DecodeFileText(bytes);  // not UTF-8: Windows-1252, as older clients send
}

QString SanitizeForIrc(QString text) {
    for (QChar& c : text) {
        // Each such character is replaced one for one, so the length and positions of the rest
        // stay as they were.
        if (c == u'\r' || c == u'\n' || c == QChar(0)) {
            c = u' ';
        }
    }
    return text;
}

QString StripIrcFormatting(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
            case kColour:
                // ColourLength counts only the numbers after the code; the loop's ++i then skips
                // the code itself. Example: "\x0304,12hi" adds 5 at the code, and the next
                // character read is "h".
                i += ColourLength(text, i + 1, 2, IsDigit, false);
                break;
            case kHexColour:
                // A hex colour needs exactly six digits per colour; otherwise only the code
                // character is dropped.
                i += ColourLength(text, i + 1, 6, IsHexDigit, true);
                break;
            case kBold:
            case kReset:
            case kMonospace:
            case kReverse:
            case kItalic:
            case kStrike:
            case kUnderline:
                break;
            default:
                plain.append(text[i]);
        }
    }
    return plain;
}

QString CleanIrcText(const QByteArray& bytes) {
    return SanitizeForIrc(StripIrcFormatting(DecodeIrcText(bytes)));
}

std::optional<QString> TranscriptLineFor(const IrcMessage& m, const IrcSelf& self) {
    const QByteArray& command = m.command;
    const QString who = m.Nick();
    if (command == "JOIN") {
        if (SameNick(who, self.nick)) {
            return std::nullopt;  // the host's own join is the link's business
        }
        // A missing parameter reads as an empty byte array and shows as empty text.
        return QStringLiteral("* %1 has joined %2").arg(who, CleanIrcText(m.Param(0)));
    }
    if (command == "PART") {
        return QStringLiteral("* %1 has left %2").arg(who, CleanIrcText(m.Param(0)));
    }
    if (command == "QUIT") {
        return QStringLiteral("* %1 has quit (%2)").arg(who, CleanIrcText(m.Param(0)));
    }
    if (command == "NICK") {
        return QStringLiteral("* %1 is now known as %2").arg(who, CleanIrcText(m.Param(0)));
    }
    if (command == "KICK") {
        // KICK's parameters are the channel and then the kicked nick; a reason, if any, is not
        // shown.
        return QStringLiteral("* %1 was kicked from %2 by %3")
            .arg(CleanIrcText(m.Param(1)), CleanIrcText(m.Param(0)), who);
    }
    if (command != "PRIVMSG" && command != "NOTICE") {
        return std::nullopt;
    }
    // A prefix without "!" is taken to be the server, whose PRIVMSG and NOTICE lines are not
    // shown.
    if (!m.prefix.contains('!') || SameNick(who, self.nick)) {
        return std::nullopt;  // the server talking, or the host's own line coming back
    }
    const QString target = CleanIrcText(m.Param(0));
    QString text = CleanIrcText(m.Param(1));
    if (text.startsWith(QChar(kCtcp))) {
        // A CTCP request; only ACTION is something a person said.
        text.remove(QChar(kCtcp));
        if (text.startsWith(QStringLiteral("ACTION ")) && command == "PRIVMSG") {
            return QStringLiteral("* %1 %2").arg(who, text.mid(7));
        }
        // Any other CTCP, and any CTCP carried by a NOTICE, is shown by its first word only; its
        // arguments are dropped.
        return QStringLiteral("* CTCP %1 from %2").arg(text.section(u' ', 0, 0), who);
    }
    // Notices are shown before the target is looked at, so a notice to the channel, to the host or
    // to another target all give a line.
    if (command == "NOTICE") {
        return QStringLiteral("-%1- %2").arg(Speaker(who, self), text);
    }
    if (SameNick(target, self.nick)) {
        return QStringLiteral("ESP from ") + who + QStringLiteral(": ") + text;
    }
    // The channel is compared with Qt's case folding, not with SameNick's folding of []\~.
    if (target.compare(self.channel, Qt::CaseInsensitive) == 0) {
        return Speaker(who, self) + QStringLiteral(": ") + text;
    }
    return std::nullopt;
}

bool SameNick(const QString& a, const QString& b) {
    // Lower-cases and then maps []\~ to {}|^, so "Foo[1]" and "foo{1}" are the same nick. Folding
    // keeps the length, which makes the size check a shortcut.
    auto fold = [](QString nick) {
        nick = nick.toLower();
        for (QChar& c : nick) {
            if (c == u'[') {
                c = u'{';
            } else if (c == u']') {
                c = u'}';
            } else if (c == u'\\') {
                c = u'|';
            } else if (c == u'~') {
                c = u'^';
            }
        }
        return nick;
    };
    return a.size() == b.size() && fold(a) == fold(b);
}

QString AlternativeNick(const QString& nick, int attempt, int maxLength) {
    // Attempt 1 gives "_", 2 gives "__", 3 gives "3"; 0 or a negative attempt also gives "_".
    // Example: "abcdefghij", attempt 12, maxLength 10 gives "abcdefgh12". At least one character
    // of the nick is always kept.
    const QString suffix =
        attempt <= 2 ? QString(std::max(attempt, 1), u'_') : QString::number(attempt);
    return nick.left(std::max<qsizetype>(1, maxLength - suffix.size())) + suffix;
}

std::optional<int> ISupportNumber(const IrcMessage& message, const QByteArray& key, int most) {
    // The first parameter is the host's nick and the last the server's "are supported" text.
    for (qsizetype i = 1; i + 1 < message.params.size(); ++i) {
        const QByteArray& token = message.params[i];
        if (token.startsWith(key + '=')) {
            bool ok = false;
            // A value that is not a number, not positive or above `most` is passed over, and a
            // later token with the same key may still be taken.
            const int value = token.mid(key.size() + 1).toInt(&ok);
            if (ok && value > 0 && value <= most) {
                return value;
            }
        }
    }
    return std::nullopt;
}

int TextBytesFor(int lineLength, const QString& nick, const QString& channel) {
    // CR LF, our "PRIVMSG #channel :", and the relay's ":nick!user@host " with a user name
    // and host name as long as servers make them.
    const int command = 10 + static_cast<int>(channel.toUtf8().size()) + 2;
    const int relayPrefix = 1 + static_cast<int>(nick.toUtf8().size()) + 1 + 12 + 1 + 64 + 1;
    // Example: a line of 512 bytes, nick "host" and channel "#quiz" give command 10 + 5 + 2 = 17
    // and relayPrefix 1 + 4 + 1 + 12 + 1 + 64 + 1 = 84, leaving 512 - 2 - 17 - 84 = 409 bytes of
    // text.
    return lineLength - 2 - command - relayPrefix;
}

std::optional<AnnouncedLineLength> ReadLineLength(const IrcMessage& isupport, const QString& nick,
                                                  const QString& channel) {
    constexpr int kMostBelieved = 65536;
    for (qsizetype i = 1; i + 1 < isupport.params.size(); ++i) {
        const QByteArray& token = isupport.params[i];
        if (!token.startsWith("LINELEN=")) {
            continue;
        }
        bool ok = false;
        const int value = token.mid(8).toInt(&ok);
        // An unreadable or too large LINELEN is skipped, and the search goes on to any later
        // LINELEN token.
        if (!ok || value > kMostBelieved) {
            continue;
        }
        // Example: LINELEN=200 with nick "host" and channel "#quiz" leaves 200 - 103 = 97 bytes,
        // below 100, so 512 is kept, 200 is reported as announced, and tooShort is set.
        if (TextBytesFor(value, nick, channel) < kUsefulTextBytes) {
            return AnnouncedLineLength{kStandardLineLength, value, true};
        }
        return AnnouncedLineLength{value, value, false};
    }
    return std::nullopt;
}

NickServReply ClassifyNickServNotice(const QString& text) {
    static const QStringList identified = {
        QStringLiteral("you are now identified"), QStringLiteral("you are now logged in"),
        QStringLiteral("password accepted"), QStringLiteral("you are already identified"),
        QStringLiteral("you are already logged in")};
    static const QStringList refused = {
        QStringLiteral("password incorrect"), QStringLiteral("invalid password"),
        QStringLiteral("isn't registered"),   QStringLiteral("is not registered"),
        QStringLiteral("incorrect password"), QStringLiteral("authentication failed")};
    // Formatting is stripped first, so a bold or coloured phrase still matches. The success
    // phrases are checked first, so a notice holding both kinds counts as identified.
    const QString plain = StripIrcFormatting(text);
    for (const QString& phrase : identified) {
        if (plain.contains(phrase, Qt::CaseInsensitive)) {
            return NickServReply::Identified;
        }
    }
    for (const QString& phrase : refused) {
        if (plain.contains(phrase, Qt::CaseInsensitive)) {
            return NickServReply::Refused;
        }
    }
    return NickServReply::Other;
}

bool IsEchoOf(const QString& sent, const QString& echoed) {
    if (sent == echoed) {
        return true;
    }
    // Example: sent "hi  " matches echoed "hi", but not "hi ": all trailing blanks must be gone. A
    // sent text without trailing blanks matches only itself.
    qsizetype end = sent.size();
    while (end > 0 && sent[end - 1] == u' ') {
        --end;
    }
    return end < sent.size() && QStringView(sent).left(end) == echoed;
}

QStringList SplitForIrc(const QString& text, int maxBytes) {
    maxBytes = std::max(1, maxBytes);  // below 1 not even an empty rest would fit
    QStringList pieces;
    QString rest = text;
    while (rest.toUtf8().size() > maxBytes) {
        // The longest prefix that fits, by whole characters.
        qsizetype fit = 0;
        int bytes = 0;
        while (fit < rest.size()) {
            // A surrogate pair is measured and stepped over as one character, so a character
            // outside the Basic Multilingual Plane is not cut in half at `fit`.
            const qsizetype step = rest[fit].isHighSurrogate() && fit + 1 < rest.size() ? 2 : 1;
            const int size = static_cast<int>(rest.mid(fit, step).toUtf8().size());
            if (bytes + size > maxBytes) {
                break;
            }
            bytes += size;
            fit += step;
        }
        // lastIndexOf starts at `fit` itself, so a blank that lies just past the fitting prefix
        // also counts as a place to cut.
        qsizetype cut = rest.lastIndexOf(u' ', fit);
        if (cut <= 0 || cut > fit) {
            // At least one character is cut off, so the loop always moves on, even when the first
            // character alone is longer than maxBytes; that piece then exceeds the limit.
            cut = std::max<qsizetype>(fit, 1);
            pieces << rest.left(cut);
            rest = rest.mid(cut);
        } else {
            pieces << rest.left(cut);
            // The blank at the cut goes to neither piece. Example: "aa bb cc" with 5 bytes gives
            // fit 5 and a blank at 5, so the pieces are "aa bb" and "cc".
            rest = rest.mid(cut + 1);
        }
    }
    pieces << rest;
    return pieces;
}

QStringList PackLines(const QStringList& lines, const QString& separator, int maxBytes) {
    const qsizetype separatorBytes = separator.toUtf8().size();
    QStringList packed;
    qsizetype bytes = 0;
    for (const QString& line : lines) {
        const qsizetype size = line.toUtf8().size();
        // `bytes` tracks only the last packed line. Example with separator " / " (3 bytes) and a
        // limit of 8: "ab" and "cd" give "ab / cd" (7 bytes), and "efgh" starts a new line.
        if (!packed.isEmpty() && bytes + separatorBytes + size <= maxBytes) {
            packed.last().append(separator).append(line);
            bytes += separatorBytes + size;
        } else {
            packed << line;
            bytes = size;
        }
    }
    return packed;
}

std::optional<IrcAddress> ParseIrcAddress(const QString& url, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<IrcAddress> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() ||
        (scheme != QStringLiteral("irc") && scheme != QStringLiteral("ircs"))) {
        return fail(QStringLiteral("an IRC world is written irc://HOST:PORT/#channel"));
    }
    IrcAddress address;
    address.tls = scheme == QStringLiteral("ircs");
    address.host = parsed.host();
    // Without a port, ircs uses 6697 and irc uses 6667.
    address.port = static_cast<quint16>(parsed.port(address.tls ? 6697 : 6667));
    // A URL ending in "/#quiz" has the fragment "quiz", which becomes "#quiz". With no fragment
    // the channel is empty and fails the channel pattern below.
    address.channel = parsed.fragment().isEmpty() ? QString() : u'#' + parsed.fragment();
    // After "#" it allows 1 to 49 characters, none of them whitespace, a comma, BEL or NUL.
    static const QRegularExpression channel(QStringLiteral("^#[^\\s,\\x07\\x00]{1,49}$"));
    if (address.host.isEmpty()) {
        return fail(QStringLiteral("the IRC address names no server"));
    }
    if (!channel.match(address.channel).hasMatch()) {
        return fail(QStringLiteral("the IRC address names no channel (irc://HOST:PORT/#channel)"));
    }
    return address;
}

bool IsValidNick(const QString& nick) {
    // The first character may not be a digit or "-", and the whole nick is 1 to 30 characters
    // long.
    static const QRegularExpression valid(
        QStringLiteral("^[A-Za-z\\[\\]\\\\`_^{|}][A-Za-z0-9\\[\\]\\\\`_^{|}-]{0,29}$"));
    return valid.match(nick).hasMatch();
}

// Capacity and interval are at least 1, and the bucket starts full.
TokenBucket::TokenBucket(int capacity, qint64 intervalMs)
    : capacity_(std::max(1, capacity)),
      intervalMs_(std::max<qint64>(1, intervalMs)),
      tokens_(capacity_) {}

void TokenBucket::Refill(qint64 nowMs) {
    // The first Refill only records the time. Tokens come in fractions and are capped at capacity:
    // with a 2000 ms interval, 1000 ms gives half a token.
    if (last_) {
        tokens_ = std::min<double>(capacity_, tokens_ + static_cast<double>(nowMs - *last_) /
                                                            static_cast<double>(intervalMs_));
    }
    last_ = nowMs;
}

bool TokenBucket::TryTake(qint64 nowMs) {
    Refill(nowMs);
    if (tokens_ >= 1.0) {
        tokens_ -= 1.0;
        return true;
    }
    return false;
}

qint64 TokenBucket::WaitMs(qint64 nowMs) {
    Refill(nowMs);
    if (tokens_ >= 1.0) {
        return 0;
    }
    // Example: 0.25 tokens and a 2000 ms interval give ceil(0.75 × 2000) = 1500 ms.
    return static_cast<qint64>(std::ceil((1.0 - tokens_) * static_cast<double>(intervalMs_)));
}

qint64 TokenBucket::WaitMsFor(int count, qint64 nowMs) {
    Refill(nowMs);
    const double missing = static_cast<double>(count) - tokens_;
    if (count <= 0 || missing <= 0.0) {
        return 0;
    }
    // Example: 3 tokens wanted with 1.5 there and a 1000 ms interval give 1500 ms. The count is
    // not limited by the capacity.
    return static_cast<qint64>(std::ceil(missing * static_cast<double>(intervalMs_)));
}

int TokenBucket::Available(qint64 nowMs) {
    Refill(nowMs);
    // A negative balance left by Owe reads as 0.
    return std::max(0, static_cast<int>(std::floor(tokens_)));
}

void TokenBucket::Owe(qint64 nowMs) {
    Refill(nowMs);
    // The balance may go below zero; each owed token then adds one interval to the next waits.
    tokens_ -= 1.0;
}

void TokenBucket::SetInterval(qint64 intervalMs, qint64 nowMs) {
    // Refilling first credits the time already passed at the old interval before the new one takes
    // effect.
    Refill(nowMs);
    intervalMs_ = std::max<qint64>(1, intervalMs);
}

}  // namespace kq
