// How the program's files hold text. Quiz, settings, log and spool files are Windows-1252 so
// that quiz files move unchanged between hosts; a text with characters Windows-1252 cannot hold
// is written as UTF-8 behind a byte-order mark instead, so nothing the host typed becomes "?".
// Readers accept both, and also UTF-8 without a mark, as a text editor on this system saves it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kq {

// The outcome of a file operation: ok, or the reason in words the host can act on.
struct FileResult {
    bool ok = true;
    QString error;  // the system's reason, such as "Permission denied"

    static FileResult Success() { return {}; }
    static FileResult Failure(QString reason) { return {false, std::move(reason)}; }
};

// Bytes from a file as text: UTF-8 when marked as such or when the bytes are valid UTF-8,
// Windows-1252 otherwise.
QString DecodeFileText(const QByteArray& bytes);

// Text as file bytes: Windows-1252 when every character fits, otherwise UTF-8 with a mark.
QByteArray EncodeFileText(const QString& text);

// Lines of a quiz, settings or log file: a line ends at CR, CR LF or a lone LF. The text after
// the last break is a line only when it is not empty.
QStringList SplitFileLines(const QString& text);

// Lines of the chat transcript: a line ends at CR, a LF right after it belongs to the break,
// and a lone LF stays inside the line. The text after the last break is a line only when it is
// not empty.
QStringList SplitTranscriptLines(const QString& text);

// Every line followed by CR LF, the last one included.
QString JoinLinesCrLf(const QStringList& lines);

// Reads a whole file as text. At most `maxBytes` bytes are read, so a huge or foreign file in
// place of a small one costs no more than that.
FileResult ReadTextFile(const QString& path, QString& text, qint64 maxBytes = 64 * 1024 * 1024);

// Reads a file as lines (SplitFileLines).
FileResult ReadFileLines(const QString& path, QStringList& lines,
                         qint64 maxBytes = 64 * 1024 * 1024);

// Replaces a file with the given lines, each ended by CR LF. The new text goes to a temporary
// file that is renamed over the old one, so a crash or a full disk leaves the old file whole.
FileResult WriteFileLines(const QString& path, const QStringList& lines);

// Deletes a file; a file that is not there counts as deleted.
FileResult DeleteFile(const QString& path);

}  // namespace kq
