#include "core/file_text.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kq {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// What bytes 0x80 to 0x9F stand for in Windows-1252. The five bytes the code page leaves
// unassigned stand for the C1 controls of the same number, as Windows' own conversion reads them
// (so every byte reads as something, and writes back as itself); every other byte is the
// character of the same number.
constexpr std::array<char16_t, 32> kUpperControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Windows-1252 both ways by table: the code page is built in, not asked of the system's
// converter, which Qt offers only where it is built with ICU (not on Windows). A lookup per
// character also costs a small fraction of a call into a converter, which matters for the chat
// spool (two megabytes at every capture).
class CodePage {
public:
    CodePage() {
        for (int b = 0; b <= 0xFF; ++b) {
            toUnicode_[b] = b >= 0x80 && b < 0xA0 ? kUpperControls[b - 0x80] : char16_t(b);
        }
        fromLatin1Range_.fill(-1);
        for (int b = 0xFF; b >= 0; --b) {
            const char16_t c = toUnicode_[b];
            if (c < 0x100) {
                fromLatin1Range_[c] = static_cast<std::int16_t>(b);
            } else {
                beyond_.push_back({c, static_cast<char>(b)});
            }
        }
        for (char16_t c = 0x80; c < kTwoByteEnd; ++c) {
            ordinaryTwoByte_.set(c, Byte(c) >= 0 || OfOrdinaryText(c));
        }
    }

    // The byte that stands for `c`, or -1 when the code page has none.
    int Byte(char16_t c) const {
        if (c < 0x100) {
            return fromLatin1Range_[c];
        }
        for (const Beyond& entry : beyond_) {
            if (entry.c == c) {
                return static_cast<unsigned char>(entry.byte);
            }
        }
        return -1;
    }

    QChar Char(unsigned char byte) const { return QChar(toUnicode_[byte]); }

    // Whether every character of `text` from U+0080 to U+07FF is one that ordinary text uses.
    // In UTF-8 these are the two-byte sequences, the only ones that Windows-1252 text forms by
    // chance: an accented capital, or ß or ×, followed by a symbol such as ’. What they give
    // then is mostly what no text is written in: "É’" is the phonetic letter "ɒ".
    bool OrdinaryTwoByteRange(QStringView text) const {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x80 && u < kTwoByteEnd && !ordinaryTwoByte_.test(u)) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr char16_t kTwoByteEnd = 0x800;

    // Beside the code page's own characters, those of two bytes that text in any script is
    // written in: the Latin letters of Europe's and Africa's alphabets up to U+01FF and
    // Romanian's Ș ș Ț ț, then Greek, Cyrillic, Armenian, Hebrew, Arabic, Syriac, Thaana and
    // N'Ko. Left out are the C1 controls, the rarer Latin letters from U+0200, the phonetic
    // alphabet, the spacing modifiers and the combining marks, which ordinary text in
    // precomposed form does not use, and every code point not assigned.
    static bool OfOrdinaryText(char16_t c) {
        const bool inScript = (c >= 0xA0 && c <= 0x1FF) || (c >= 0x218 && c <= 0x21B) ||
                              (c >= 0x370 && c < kTwoByteEnd);
        return inScript && QChar::category(c) != QChar::Other_NotAssigned;
    }
    struct Beyond {
        char16_t c;
        char byte;
    };
    std::array<char16_t, 256> toUnicode_{};
    std::array<std::int16_t, 256> fromLatin1Range_{};
    std::vector<Beyond> beyond_;  // the 27 characters of bytes 0x80 to 0x9F above U+00FF
    std::bitset<kTwoByteEnd> ordinaryTwoByte_;
};

const CodePage& Windows1252() {
    static const CodePage codePage;
    return codePage;
}

// Finds bytes that cannot be UTF-8 by their shape alone: a continuation byte where none is
// expected, a byte that starts no sequence, a sequence cut short. It is only a quick way out:
// bytes it lets through may still be invalid, and the full decoder has the last word.
class Utf8Shape {
public:
    void Feed(unsigned char b) {
        if (broken_) {
            return;
        }
        if (expected_ > 0) {
            broken_ = (b & 0xC0) != 0x80;
            --expected_;
        } else if (b >= 0x80) {
            if (b >= 0xC2 && b <= 0xDF) {
                expected_ = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                expected_ = 2;
            } else if (b >= 0xF0 && b <= 0xF4) {
                expected_ = 3;
            } else {
                broken_ = true;
            }
        }
    }
    // Whether the bytes fed so far, taken as the whole text, are certainly not UTF-8.
    bool Broken() const { return broken_ || expected_ > 0; }

private:
    int expected_ = 0;
    bool broken_ = false;
};

// The bytes as UTF-8 when every one of them belongs to a complete, valid sequence. Stateless, so
// that a sequence cut off at the end counts as an error instead of "more to come".
std::optional<QString> StrictUtf8(QByteArrayView bytes) {
    Utf8Shape shape;
    for (char b : bytes) {
        shape.Feed(static_cast<unsigned char>(b));
    }
    if (shape.Broken()) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

bool IsAscii(QByteArrayView bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Whether every character is below U+0080, four at a time: the chat is mostly plain ASCII, and
// then both the choice of encoding and the encoding itself are a copy.
bool IsAscii(QStringView text) {
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    std::uint64_t seen = 0;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, units + i, sizeof four);
        seen |= four;
    }
    for (; i < size; ++i) {
        seen |= units[i];
    }
    return (seen & 0xFF80FF80FF80FF80ULL) == 0;
}

}  // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
    const CodePage& codePage = Windows1252();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes) {
        *out++ = codePage.Char(static_cast<unsigned char>(b));
    }
    return text;
}

namespace {

// Plain ASCII is Windows-1252 too, told apart because it is encoded by a copy.
enum class Encoding { Ascii, Windows1252, Utf8WithMark };

// Appends the Windows-1252 bytes of `text`, every character of which the code page has.
void AppendWindows1252(QStringView text, QByteArray& out) {
    const CodePage& codePage = Windows1252();
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* bytes = out.data() + start;
    for (QChar c : text) {
        *bytes++ = static_cast<char>(codePage.Byte(c.unicode()));
    }
}

void AppendEncoded(QStringView text, Encoding encoding, QByteArray& out) {
    if (encoding == Encoding::Ascii) {
        out += text.toLatin1();
    } else if (encoding == Encoding::Windows1252) {
        AppendWindows1252(text, out);
    } else {
        out += text.toUtf8();
    }
}

// How `text` is written: Windows-1252 when the code page holds every character and
// DecodeFileText reads the bytes back as the same text. Plain ASCII, and bytes that cannot be
// UTF-8 by their shape, read back the same without trying; only the rest are decoded to see.
Encoding ChooseEncoding(QStringView text) {
    if (IsAscii(text)) {
        return Encoding::Ascii;
    }
    const CodePage& codePage = Windows1252();
    Utf8Shape shape;
    bool ascii = true;
    for (QChar c : text) {
        const int byte = codePage.Byte(c.unicode());
        if (byte < 0) {
            return Encoding::Utf8WithMark;
        }
        ascii = ascii && byte < 0x80;
        shape.Feed(static_cast<unsigned char>(byte));
    }
    if (ascii || (shape.Broken() && !text.startsWith(u"\u00EF\u00BB\u00BF"))) {
        return Encoding::Windows1252;
    }
    QByteArray bytes;
    AppendWindows1252(text, bytes);
    return DecodeFileText(bytes) == text ? Encoding::Windows1252 : Encoding::Utf8WithMark;
}

// The text in pieces of about `kPieceChars` characters, a surrogate pair never cut in two, so
// that each piece converts as it would within the whole.
constexpr qsizetype kPieceChars = 64 * 1024;

template <typename Consume>
bool ForEachPiece(QStringView text, Consume consume) {
    while (!text.isEmpty()) {
        qsizetype length = std::min(kPieceChars, text.size());
        if (length < text.size() && text[length - 1].isHighSurrogate()) {
            --length;
        }
        if (!consume(text.first(length))) {
            return false;
        }
        text = text.sliced(length);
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

// Bytes the code page leaves unassigned (read as C1 controls): Windows-1252 text never has them.
bool HoldsUnassigned(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char b) {
        const auto u = static_cast<unsigned char>(b);
        return u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
    });
}

QString DecodeAfterMark(QByteArrayView bytes) {
    // The mark is ours to drop; a second one right after it is the text's own character.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

}  // namespace

DecodedText DecodeUnknownText(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Mark)) {
        return {DecodeAfterMark(QByteArrayView(bytes).sliced(3)), TextEncoding::Utf8WithMark};
    }
    if (IsAscii(bytes)) {
        return {QString::fromLatin1(bytes), TextEncoding::Ascii};
    }
    if (std::optional<QString> utf8 = StrictUtf8(bytes)) {
        if (HoldsLetterSoup(bytes) || Windows1252().OrdinaryTwoByteRange(*utf8)) {
            return {*std::move(utf8), TextEncoding::Utf8};
        }
        return {DecodeWindows1252(bytes), TextEncoding::Windows1252, false, true};
    }
    return {DecodeWindows1252(bytes), TextEncoding::Windows1252, !HoldsUnassigned(bytes)};
}

DecodedText DecodeUtf8Text(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Mark)) {
        return {DecodeAfterMark(QByteArrayView(bytes).sliced(3)), TextEncoding::Utf8WithMark};
    }
    if (IsAscii(bytes)) {
        return {QString::fromLatin1(bytes), TextEncoding::Ascii};
    }
    if (std::optional<QString> utf8 = StrictUtf8(bytes)) {
        return {*std::move(utf8), TextEncoding::Utf8};
    }
    return {DecodeAfterMark(bytes), TextEncoding::Utf8Repaired, false};
}

QString DecodeFileText(const QByteArray& bytes) {
    return DecodeUnknownText(bytes).text;
}

QByteArray EncodeFileText(const QString& text) {
    const Encoding encoding = ChooseEncoding(text);
    QByteArray bytes;
    if (encoding == Encoding::Utf8WithMark) {
        bytes = kUtf8Mark;
    }
    AppendEncoded(text, encoding, bytes);
    return bytes;
}

namespace {

// Characters that are not seen but only steer how text is shown or joined (zero-width joiners
// and spaces, direction marks, variation selectors, fillers, tags): a code page without them
// leaves them out rather than putting a substitute where nothing was to be seen.
bool IsInvisibleFormat(char32_t c) {
    constexpr std::array<std::pair<char32_t, char32_t>, 16> kRanges = {{
        {0x034F, 0x034F},
        {0x061C, 0x061C},
        {0x115F, 0x1160},
        {0x17B4, 0x17B5},
        {0x180B, 0x180F},
        {0x200B, 0x200F},
        {0x202A, 0x202E},
        {0x2060, 0x206F},
        {0x3164, 0x3164},
        {0xFE00, 0xFE0F},
        {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},
        {0xFFF0, 0xFFF8},
        {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    }};
    return std::any_of(kRanges.begin(), kRanges.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

constexpr char kSubstitute = '\x1A';  // the code page's mark for a character it lacks

}  // namespace

QByteArray EncodeWindows1252(QStringView text) {
    const CodePage& codePage = Windows1252();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[++i]);
        }
        const int byte = code <= 0xFFFF ? codePage.Byte(static_cast<char16_t>(code)) : -1;
        if (byte >= 0) {
            bytes += static_cast<char>(byte);
        } else if (!IsInvisibleFormat(code)) {
            bytes += kSubstitute;
        }
    }
    return bytes;
}

FileResult ReadTextFile(const QString& path, QString& text, qint64 maxBytes) {
    DecodedText decoded;
    FileResult result = ReadTextFile(path, decoded, maxBytes);
    text = std::move(decoded.text);
    return result;
}

FileResult ReadTextFile(const QString& path, DecodedText& text, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::Failure(FileResult::ReasonOf(file));
    }
    // A read asks for what the file holds, not for the limit: a buffer of the limit's size
    // would be allocated and cleared on every read of a small file.
    QByteArray bytes;
    bytes.reserve(std::min(std::max<qint64>(file.size(), 0), maxBytes));
    constexpr qint64 kChunk = 64 * 1024;
    while (bytes.size() < maxBytes) {
        const qint64 wanted =
            std::min(std::max(kChunk, file.size() - bytes.size()), maxBytes - bytes.size());
        const QByteArray chunk = file.read(wanted);
        if (chunk.isEmpty()) {
            break;
        }
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        return FileResult::Failure(FileResult::ReasonOf(file));
    }
    text = DecodeUnknownText(bytes);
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

namespace {

// Puts `from` in the place of `to`, replacing any file there in one step.
bool RenameOver(const QString& from, const QString& to, QString& reason) {
    std::error_code error;
#if defined(Q_OS_WIN)
    std::filesystem::rename(from.toStdWString(), to.toStdWString(), error);
#else
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
#endif
    if (error) {
        reason = QString::fromLocal8Bit(error.message());  // the system's words
        return false;
    }
    return true;
}

// Writes a file through a temporary file beside it: `write` puts the bytes in, then each step
// (flush, sync, rename) is checked, and any failure leaves the old file whole and says why.
template <typename Write>
FileResult ReplaceSyncedFile(const QString& path, Write write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return FileResult::Failure(FileResult::ReasonOf(file));
    }
    // QSaveFile::commit() does not see a failure of the buffered write that its own flush
    // meets (a full disk) and would rename the short file over the good one: every step is
    // checked here first. The temporary file goes when `file` does.
    QString reason;
    if (!write(file) || !file.flush()) {
        reason = FileResult::ReasonOf(file);
    } else if (SyncToDisk(file, reason) && file.commit()) {
        return FileResult::Success();
    } else if (reason.isEmpty()) {
        reason = FileResult::ReasonOf(file);
    }
    file.cancelWriting();
    return FileResult::Failure(reason);
}

// As ReplaceSyncedFile, but without waiting for the disk anywhere. QSaveFile cannot be used:
// its commit() always syncs, which for the two-megabyte chat spool costs more than everything
// else the capture does. Nor can QTemporaryFile: it holds its file open until it goes, and on
// Windows a file that is open cannot be renamed.
template <typename Write>
FileResult ReplaceScratchFile(const QString& path, Write write) {
    QFile file;
    constexpr int kNamesToTry = 16;
    for (int attempt = 1;; ++attempt) {
        file.setFileName(path +
                         QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate(), 8,
                                                       16, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            break;
        }
        if (!file.exists() || attempt == kNamesToTry) {
            return FileResult::Failure(FileResult::ReasonOf(file));
        }
    }
    QString reason;
    bool written = write(file) && file.flush();
    if (written) {
        file.close();
        written = file.error() == QFileDevice::NoError;
    }
    if (!written) {
        reason = FileResult::ReasonOf(file);
    } else if (RenameOver(file.fileName(), path, reason)) {
        return FileResult::Success();
    }
    file.close();
    QFile::remove(file.fileName());
    return FileResult::Failure(reason);
}

template <typename Write>
FileResult ReplaceFile(const QString& path, Durability durability, Write write) {
    return durability == Durability::Synced ? ReplaceSyncedFile(path, write)
                                            : ReplaceScratchFile(path, write);
}

bool WriteAll(QIODevice& file, QByteArrayView bytes) {
    return file.write(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace

FileResult WriteFileBytes(const QString& path, const QByteArray& bytes) {
    return ReplaceFile(path, Durability::Synced,
                       [&](QIODevice& file) { return WriteAll(file, bytes); });
}

FileResult WriteTextFile(const QString& path, const QString& text) {
    return WriteTextFile(path, text, QStringView(), Durability::Synced);
}

FileResult WriteTextFile(const QString& path, QStringView text, QStringView ending,
                         Durability durability) {
    // The ending is ASCII (a line break): it cannot change how the text before it reads back.
    const Encoding encoding = ChooseEncoding(text);
    return ReplaceFile(path, durability, [&](QIODevice& file) {
        if (encoding == Encoding::Utf8WithMark && !WriteAll(file, kUtf8Mark)) {
            return false;
        }
        // Piece by piece, so that a large text is never held a second time as bytes.
        QByteArray bytes;
        auto writePiece = [&](QStringView piece) {
            bytes.clear();
            AppendEncoded(piece, encoding, bytes);
            return WriteAll(file, bytes);
        };
        return ForEachPiece(text, writePiece) && ForEachPiece(ending, writePiece);
    });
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
        return FileResult::Failure(FileResult::ReasonOf(file));
    }
    return FileResult::Success();
}

}  // namespace kq
