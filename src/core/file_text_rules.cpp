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
            if (decoded.alsoUtf8) {
                return QStringLiteral(
                    "The text was read as Windows-1252, though its bytes are valid UTF-8 too: "
                    "should its accents look wrong, it was written in UTF-8: save it as UTF-8 "
                    "with a byte-order mark and read it again.");
            }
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

namespace {

bool IsAsciiLetter(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// Signs that Windows-1252 text puts right after a word: … ’ ” – — ™, a no-break space, ® ° ² ³ ».
bool ClosesAWord(unsigned char sign) {
    switch (sign) {
        case 0x85:
        case 0x92:
        case 0x94:
        case 0x96:
        case 0x97:
        case 0x99:
        case 0xA0:
        case 0xAE:
        case 0xB0:
        case 0xB2:
        case 0xB3:
        case 0xBB:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool HoldsLetterSoup(QByteArrayView utf8) {
    const auto at = [&](qsizetype i) -> unsigned char {
        return i >= 0 && i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : '\0';
    };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char lead = at(i);
        if (lead < 0xC0) {
            continue;
        }
        if (lead >= 0xE0) {
            return true;  // a small accented letter and two or three signs in a row
        }
        const unsigned char before = at(i - 1);
        const unsigned char sign = at(i + 1);
        const unsigned char after = at(i + 2);
        if ((before >= 'a' && before <= 'z') || !ClosesAWord(sign) ||
            (sign != 0x92 && IsAsciiLetter(after))) {
            return true;
        }
        ++i;
    }
    return false;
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
