// Fuzzes the file text decoder and encoder. Whatever the bytes: the text read from them is
// written so that it reads back the same; a file read as Windows-1252 is written back byte for
// byte; and any text, with its lines, survives a write and a read.
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/file_text.h"

#define CHECK(condition) ((condition) ? void() : Fail(__LINE__))

namespace {

// Stops the run at a broken invariant, naming its line.
void Fail(int line) {
    std::fprintf(stderr, "invariant broken at line %d\n", line);
    std::abort();
}

// The input read as UTF-16 code units, with an unpaired surrogate (which no file can hold)
// made a replacement character: text from anywhere in Unicode.
QString AnyText(const QByteArray& bytes) {
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString read = kq::DecodeFileText(bytes);
    const QByteArray written = kq::EncodeFileText(read);
    CHECK(kq::DecodeFileText(written) == read);
    QStringDecoder windows1252("windows-1252");
    if (!bytes.startsWith("\xEF\xBB\xBF") && read == QString(windows1252.decode(bytes))) {
        CHECK(written == bytes);
    }

    const QString text = AnyText(bytes);
    CHECK(kq::DecodeFileText(kq::EncodeFileText(text)) == text);
    const QStringList lines = kq::SplitFileLines(text);
    CHECK(kq::SplitFileLines(kq::DecodeFileText(kq::EncodeFileText(kq::JoinLinesCrLf(lines)))) ==
          lines);
    return 0;
}
