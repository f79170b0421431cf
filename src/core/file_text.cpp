#include "core/file_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <bitset>
#include <cerrno>
#include <optional>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kq {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

const char* const kCodePage = "windows-1252";

// The characters from U+0080 to U+07FF that Windows-1252 has: those of its bytes 0x80 to 0xFF.
// In UTF-8 these are the two-byte sequences, the only ones that ordinary Windows-1252 text
// forms by chance (a capital accented letter followed by a symbol such as ’).
class TwoByteRepertoire {
public:
    TwoByteRepertoire() {
        QByteArray upper;
        for (int b = 0x80; b <= 0xFF; ++b) {
            upper.append(static_cast<char>(b));
        }
        QStringDecoder decoder(kCodePage);
        const QString chars = decoder.decode(upper);
        for (QChar c : chars) {
            if (c.unicode() < kEnd) {
                has_.set(c.unicode());
            }
        }
    }

    // Whether every character of `text` from U+0080 to U+07FF is one of Windows-1252's.
    bool Covers(const QString& text) const {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x80 && u < kEnd && !has_.test(u)) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr char16_t kEnd = 0x800;
    std::bitset<kEnd> has_;
};

const TwoByteRepertoire& Repertoire() {
    static const TwoByteRepertoire repertoire;
    return repertoire;
}

// The bytes as UTF-8 when every one of them belongs to a complete, valid sequence. Stateless, so
// that a sequence cut off at the end counts as an error instead of "more to come".
std::optional<QString> StrictUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

bool IsAscii(const QByteArray& bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Forces the written bytes out to the disk, so that a rename never puts a file whose blocks
// were not stored in place of a good one. A device that cannot sync is not an error.
bool SyncToDisk(QFileDevice& file, QString& reason) {
    const int fd = file.handle();
    if (fd < 0) {
        return true;  // a native handle without a descriptor (Windows): commit() flushes it
    }
#if defined(Q_OS_WIN)
    if (::_commit(fd) == 0) {
        return true;
    }
#else
    if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP) {
        return true;
    }
#endif
    reason = qt_error_string(errno);
    return false;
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
        // The mark is ours to drop; a second one right after it is the text's own character.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                           QStringConverter::Flag::Stateless);
        return decoder.decode(QByteArrayView(bytes).sliced(3));
    }
    if (IsAscii(bytes)) {
        return QString::fromLatin1(bytes);
    }
    if (std::optional<QString> utf8 = StrictUtf8(bytes); utf8 && Repertoire().Covers(*utf8)) {
        return *std::move(utf8);
    }
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

QByteArray EncodeFileText(const QString& text) {
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError() && DecodeFileText(bytes) == text) {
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

FileResult WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return FileResult::Failure(file.errorString());
    }
    // QSaveFile::commit() does not see a failure of the buffered write that its own flush
    // meets (a full disk) and would rename the short file over the good one: every step is
    // checked here first. The temporary file goes when `file` does.
    QString reason;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        reason = file.errorString();
    } else if (SyncToDisk(file, reason) && file.commit()) {
        return FileResult::Success();
    } else if (reason.isEmpty()) {
        reason = file.errorString();
    }
    file.cancelWriting();
    return FileResult::Failure(reason);
}

FileResult WriteTextFile(const QString& path, const QString& text) {
    return WriteFileBytes(path, EncodeFileText(text));
}

FileResult WriteFileLines(const QString& path, const QStringList& lines) {
    return WriteTextFile(path, JoinLinesCrLf(lines));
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
