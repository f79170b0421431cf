// The rules of a file's text that need no code page: its lines, whether it is text at all, and
// the words for how it was read.
#include <QStringList>
#include <algorithm>

#include "core/file_text.h"

namespace kq {

namespace {

// The lines between the places where `findBreak` finds a line break: it gives the break's
// position at or after `from` (or -1) and its length. The text after the last break is a line
// only when it is not empty.
template <typename FindBreak>
QList<QStringView> LineViews(QStringView text, FindBreak findBreak) {
    QList<QStringView> lines;
    qsizetype start = 0;
    qsizetype length = 0;
    for (qsizetype at = findBreak(text, start, length); at >= 0;
         at = findBreak(text, start, length)) {
        lines.append(text.sliced(start, at - start));
        start = at + length;
    }
    if (start < text.size()) {
        lines.append(text.sliced(start));
    }
    return lines;
}

QStringList Owned(const QList<QStringView>& views) {
    QStringList lines;
    lines.reserve(views.size());
    for (const QStringView view : views) {
        lines.append(view.toString());
    }
    return lines;
}

// A CR, with the LF right after it if there is one.
qsizetype FindCrBreak(QStringView text, qsizetype from, qsizetype& length) {
    const qsizetype at = text.indexOf(u'\r', from);
    if (at >= 0) {
        length = at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    }
    return at;
}

}  // namespace

QString EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Ascii:
            return QStringLiteral("ASCII");
        case TextEncoding::Utf8WithMark:
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Repaired:
            return QStringLiteral("UTF-8");
        case TextEncoding::Windows1252:
            return QStringLiteral("Windows-1252");
    }
    return QString();
}

QString UncertainReadingNote(const DecodedText& decoded) {
    if (decoded.certain) {
        return QString();
    }
    switch (decoded.encoding) {
        case TextEncoding::Utf8:
            return QStringLiteral(
                "The text was read as UTF-8; should its accents look wrong, it was written in "
                "Windows-1252: save it as UTF-8 and read it again.");
        case TextEncoding::Windows1252:
            return QStringLiteral(
                "The text was read as Windows-1252, but it holds bytes that code page does not "
                "use: save it as UTF-8 and read it again.");
        case TextEncoding::Utf8Repaired:
            return QStringLiteral(
                "The text is not valid UTF-8: each invalid byte was read as \"\uFFFD\".");
        case TextEncoding::Ascii:
        case TextEncoding::Utf8WithMark:
            break;
    }
    return QString();
}

bool LooksLikeText(QByteArrayView bytes) {
    qsizetype controls = 0;
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u == 0) {
            return false;
        }
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f') || u == 0x7F) {
            ++controls;
        }
    }
    // Text may hold a stray control character; one in ten is a binary file's share.
    return controls * 10 <= bytes.size();
}

QStringList SplitFileLines(const QString& text) {
    return Owned(LineViews(text, [](QStringView all, qsizetype from, qsizetype& length) {
        for (qsizetype i = from; i < all.size(); ++i) {
            if (all[i] == u'\n') {
                length = 1;
                return i;
            }
            if (all[i] == u'\r') {
                length = i + 1 < all.size() && all[i + 1] == u'\n' ? 2 : 1;
                return i;
            }
        }
        return qsizetype{-1};
    }));
}

QStringList SplitTranscriptLines(const QString& text) {
    return Owned(TranscriptLineViews(text));
}

QList<QStringView> TranscriptLineViews(QStringView text) {
    return LineViews(text, FindCrBreak);
}

QString JoinLinesCrLf(const QStringList& lines) {
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines) {
        size += line.size() + 2;
    }
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace kq
