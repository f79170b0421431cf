#include "link/irc_protocol.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <cmath>

#include "core/file_text.h"

namespace kq {

QString IrcMessage::Nick() const {
    const qsizetype bang = prefix.indexOf('!');
    return DecodeIrcText(bang < 0 ? prefix : prefix.left(bang));
}

IrcMessage ParseIrcLine(const QByteArray& line) {
    IrcMessage message;
    qsizetype i = 0;
    const qsizetype n = line.size();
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
    if (i < n && line[i] == '@') {
        word();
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
        if (line[i] == ':') {
            message.params.append(line.mid(i + 1));
            break;
        }
        message.params.append(word());
    }
    return message;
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
        if (c == u'\r' || c == u'\n' || c == QChar(0)) {
            c = u' ';
        }
    }
    return text;
}

QStringList SplitForIrc(const QString& text, int maxBytes) {
    QStringList pieces;
    QString rest = text;
    while (rest.toUtf8().size() > maxBytes) {
        // The longest prefix that fits, by whole characters.
        qsizetype fit = 0;
        int bytes = 0;
        while (fit < rest.size()) {
            const qsizetype step = rest[fit].isHighSurrogate() && fit + 1 < rest.size() ? 2 : 1;
            const int size = static_cast<int>(rest.mid(fit, step).toUtf8().size());
            if (bytes + size > maxBytes) {
                break;
            }
            bytes += size;
            fit += step;
        }
        qsizetype cut = rest.lastIndexOf(u' ', fit);
        if (cut <= 0 || cut > fit) {
            cut = std::max<qsizetype>(fit, 1);
            pieces << rest.left(cut);
            rest = rest.mid(cut);
        } else {
            pieces << rest.left(cut);
            rest = rest.mid(cut + 1);
        }
    }
    pieces << rest;
    return pieces;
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
    address.port = static_cast<quint16>(parsed.port(address.tls ? 6697 : 6667));
    address.channel = parsed.fragment().isEmpty() ? QString() : u'#' + parsed.fragment();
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
    static const QRegularExpression valid(
        QStringLiteral("^[A-Za-z\\[\\]\\\\`_^{|}][A-Za-z0-9\\[\\]\\\\`_^{|}-]{0,29}$"));
    return valid.match(nick).hasMatch();
}

TokenBucket::TokenBucket(int capacity, qint64 intervalMs)
    : capacity_(std::max(1, capacity)),
      intervalMs_(std::max<qint64>(1, intervalMs)),
      tokens_(capacity_) {}

void TokenBucket::Refill(qint64 nowMs) {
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
    return static_cast<qint64>(std::ceil((1.0 - tokens_) * static_cast<double>(intervalMs_)));
}

}  // namespace kq
