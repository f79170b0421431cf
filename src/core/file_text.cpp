#include "core/file_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kq {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

const char* const kCodePage = "windows-1252";

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes);  // decode() is lazy until turned into a QString
    return !decoder.hasError();
}

bool IsAscii(const QByteArray& bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

template <typename IsBreak>
QStringList SplitLines(const QString& text, IsBreak breakLength) {
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype length = breakLength(text, i);
        if (length > 0) {
            lines.append(text.mid(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) {
        lines.append(text.mid(start));
    }
    return lines;
}

qsizetype CrLfBreak(const QString& text, qsizetype i) {
    if (text[i] == u'\r') {
        return (i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
    }
    return 0;
}

}  // namespace

QString DecodeFileText(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Mark)) {
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    if (IsAscii(bytes)) {
        return QString::fromLatin1(bytes);
    }
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes);
    }
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

QByteArray EncodeFileText(const QString& text) {
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        return bytes;
    }
    return QByteArray(kUtf8Mark) + text.toUtf8();
}

QStringList SplitFileLines(const QString& text) {
    return SplitLines(text, [](const QString& t, qsizetype i) -> qsizetype {
        if (t[i] == u'\n') {
            return 1;
        }
        return CrLfBreak(t, i);
    });
}

QStringList SplitTranscriptLines(const QString& text) {
    return SplitLines(text, CrLfBreak);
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

FileResult ReadTextFile(const QString& path, QString& text, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::Failure(file.errorString());
    }
    const QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError) {
        return FileResult::Failure(file.errorString());
    }
    text = DecodeFileText(bytes);
    return FileResult::Success();
}

FileResult ReadFileLines(const QString& path, QStringList& lines, qint64 maxBytes) {
    QString text;
    FileResult result = ReadTextFile(path, text, maxBytes);
    if (result.ok) {
        lines = SplitFileLines(text);
    }
    return result;
}

FileResult WriteFileLines(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return FileResult::Failure(file.errorString());
    }
    const QByteArray bytes = EncodeFileText(JoinLinesCrLf(lines));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::Failure(reason);
    }
    if (!file.commit()) {
        return FileResult::Failure(file.errorString());
    }
    return FileResult::Success();
}

FileResult DeleteFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        return FileResult::Success();
    }
    if (!file.remove()) {
        return FileResult::Failure(file.errorString());
    }
    return FileResult::Success();
}

}  // namespace kq
