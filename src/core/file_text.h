// How the program's files hold text. Quiz, settings, log and spool files are Windows-1252 so
// that quiz files move unchanged between hosts; a text with characters Windows-1252 cannot hold
// is written as UTF-8 behind a byte-order mark instead, so nothing the host typed becomes "?".
// Readers accept both, and also UTF-8 without a mark, as a text editor on this system saves it.
//
// Bytes without a mark are read by their shape: bytes that are valid UTF-8 and hold a
// multi-byte sequence are UTF-8, whatever characters they give, since Windows-1252 text is
// valid UTF-8 only by a rare chance ("CAFÉ’S" is C9 92 in the middle, UTF-8 for "ɒ"), while
// guessing Windows-1252 for UTF-8 garbles every accented letter. The writer adds the mark
// whenever its Windows-1252 bytes would read back as anything else, so every text the program
// writes reads back exactly as it was. Where the chance cannot be ruled out (the UTF-8 gives a
// character such as a phonetic letter, which Windows-1252 text forms by accident) or the bytes
// are not quite Windows-1252 either, the guess is marked uncertain, for the host to be told.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace kq {

// The outcome of a file operation, or of a write to the results store (a file or a server): ok,
// or the reason in words the host can act on.
struct FileResult {
    bool ok = true;
    QString error;  // the system's or the database's reason, such as "Permission denied"

    static FileResult Success() { return {}; }
    static FileResult Failure(QString reason) { return {false, std::move(reason)}; }

    // The system's reason why `device` failed, as it goes into `error`: part of a sentence that
    // ends with its own full stop. Windows ends its reasons with one ("File not found."), Linux
    // does not.
    static QString ReasonOf(const QIODevice& device) {
        QString reason = device.errorString();
        if (reason.endsWith(u'.')) {
            reason.chop(1);
        }
        return reason;
    }
};

// How a text of unknown encoding was read.
enum class TextEncoding {
    Ascii,         // plain ASCII: every reading gives the same text
    Utf8WithMark,  // UTF-8 behind its byte-order mark (an invalid byte reads as U+FFFD)
    Utf8,          // valid UTF-8 with at least one multi-byte sequence
    Windows1252,   // anything else: every byte stands for a character
    Utf8Repaired,  // text that is UTF-8 by its format (JSON) but was not: bad bytes are U+FFFD
};

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Ascii;
    // False where the bytes could also have meant another text: Windows-1252 whose bytes are
    // also valid UTF-8, Windows-1252 with bytes the code page leaves unassigned, or repaired
    // UTF-8.
    bool certain = true;
    // Windows-1252 bytes that are valid UTF-8 as well (uncertain).
    bool alsoUtf8 = false;
};

// Whether valid UTF-8 bytes hold a multi-byte sequence that Windows-1252 shows as letter soup:
// any sequence of three or four bytes ("â€™"), or one of two bytes that does not stand where
// Windows-1252 text puts an accented capital and a sign after it: after a small letter
// ("GdaÅ„sk"), with a sign that does not close a word ("Ã©"), or with a sign other than the
// apostrophe right before a letter ("OÊ»zbek"). Windows-1252 text forms valid UTF-8 by chance
// only in the other way, as an accented capital and a sign closing a word ("CAFÉ’S", "ÉTÉ…").
bool HoldsLetterSoup(QByteArrayView utf8);

// Bytes from a file as text: UTF-8 when they start with its byte-order mark; otherwise UTF-8 when
// they are valid UTF-8 throughout (a sequence cut off at the end is invalid too) and either hold
// letter soup as Windows-1252 (HoldsLetterSoup) or give only characters of ordinary text in some
// script; Windows-1252 in every other case, uncertain where the bytes were valid UTF-8 too.
DecodedText DecodeUnknownText(const QByteArray& bytes);

// Bytes of a format that is UTF-8 by its own standard (JSON): UTF-8, a mark dropped, and any
// invalid byte read as U+FFFD (then uncertain).
DecodedText DecodeUtf8Text(const QByteArray& bytes);

// DecodeUnknownText's text.
QString DecodeFileText(const QByteArray& bytes);

// The encoding's name for the host: "UTF-8", "Windows-1252", "ASCII".
QString EncodingName(TextEncoding encoding);

// When a reading was uncertain, one sentence that says how the text was read and why it may be
// wrong, for an import report or a status bar; empty when it was certain.
QString UncertainReadingNote(const DecodedText& decoded);

// Whether the bytes are a text file at all: false when they hold a NUL byte (as every binary file
// and UTF-16 do) or control characters in a share no text has.
bool LooksLikeText(QByteArrayView bytes);

// Text as file bytes: Windows-1252 when every character fits and DecodeFileText reads the bytes
// back as the same text, otherwise UTF-8 with a mark.
QByteArray EncodeFileText(const QString& text);

// Bytes in Windows-1252, the chat client's code page, as text: every byte stands for a character.
QString DecodeWindows1252(QByteArrayView bytes);

// Text in Windows-1252 for the chat client: a character the code page lacks becomes the byte
// 0x1A, and the invisible ones that only steer how text is shown (zero-width joiners, direction
// marks, variation selectors) are left out.
QByteArray EncodeWindows1252(QStringView text);

// Lines of a quiz, settings or log file: a line ends at CR, CR LF or a lone LF. The text after
// the last break is a line only when it is not empty.
QStringList SplitFileLines(const QString& text);

// Lines of the chat transcript: a line ends at CR, a LF right after it belongs to the break,
// and a lone LF stays inside the line. The text after the last break is a line only when it is
// not empty.
QStringList SplitTranscriptLines(const QString& text);

// The same lines as views of `text`: nothing is copied, and the views are good for as long as
// the text is left as it is.
QList<QStringView> TranscriptLineViews(QStringView text);

// Every line followed by CR LF, the last one included.
QString JoinLinesCrLf(const QStringList& lines);

// Reads a whole file as text. At most `maxBytes` bytes are read, so a huge or foreign file in
// place of a small one costs no more than that.
FileResult ReadTextFile(const QString& path, QString& text, qint64 maxBytes = 64 * 1024 * 1024);

// The same, with how the text was read.
FileResult ReadTextFile(const QString& path, DecodedText& text, qint64 maxBytes = 64 * 1024 * 1024);

// Reads a file as lines (SplitFileLines).
FileResult ReadFileLines(const QString& path, QStringList& lines,
                         qint64 maxBytes = 64 * 1024 * 1024);

// How hard a write tries to reach the disk before the file takes the old one's place.
enum class Durability {
    // Synced to the disk first: a crash or a power cut leaves the old file or the new one,
    // whole. For everything the host would miss: quizzes, settings, the recovery log.
    Synced,
    // Written and renamed, every step checked, but not waited for on the disk: for a scratch
    // copy that is rewritten all the time and holds nothing that is not elsewhere (the chat
    // spool, rewritten at every capture).
    Scratch,
};

// Replaces a file with the given bytes. They go to a temporary file beside it, which is written,
// flushed and synced to the disk, each step checked, and only then renamed over the old file: a
// crash, a full disk or any other failure leaves the old file whole and says why.
FileResult WriteFileBytes(const QString& path, const QByteArray& bytes);

// Replaces a file with the text (EncodeFileText), as WriteFileBytes does.
FileResult WriteTextFile(const QString& path, const QString& text);

// Replaces a file with `text` followed by `ending` (ASCII, such as a line break), encoded as
// EncodeFileText encodes the text, piece by piece on its way to the file, so that a large text
// is never held a second time. `durability` says whether the write waits for the disk.
FileResult WriteTextFile(const QString& path, QStringView text, QStringView ending,
                         Durability durability);

// Replaces a file with the given lines, each ended by CR LF, as WriteFileBytes does.
FileResult WriteFileLines(const QString& path, const QStringList& lines);

// Deletes a file; a file that is not there counts as deleted.
FileResult DeleteFile(const QString& path);

}  // namespace kq
