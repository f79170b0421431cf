#include "core/file_text.h"

#include <gtest/gtest.h>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>
#include <random>
#if defined(Q_OS_WIN)
#include <windows.h>

#include <string>
#endif

#include "support/full_disk.h"
#include "support/random_text.h"
#include "support/test_support.h"

namespace kq {
namespace {

bool IsAsciiForTest(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

TEST(DecodeFileText, ReadsEachFileAsItsWriterMeantIt) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"Windows-1252", "caf\xE9 \x80", QStringLiteral("café €")},
        {"plain ASCII", "plain", QStringLiteral("plain")},
        {"UTF-8 with a mark", "\xEF\xBB\xBF\xE4\xB8\xAD \xCE\xB1", QStringLiteral("中 α")},
        {"an editor's UTF-8: accents", "caf\xC3\xA9 na\xC3\xAFve", QStringLiteral("café naïve")},
        {"an editor's UTF-8: quotes, dashes, euro, oe",
         "\xE2\x80\x9CL\xE2\x80\x99\xC5\x93uvre\xE2\x80\x9D \xE2\x80\x93 5\xE2\x82\xAC",
         QStringLiteral("“L’œuvre” – 5€")},
        {"an editor's UTF-8 beyond Windows-1252 (three bytes)", "\xE4\xB8\xAD\xE6\x96\x87",
         QStringLiteral("中文")},
        // A UTF-8 sequence cut off at the very end is an invalid byte like any other.
        {"a cut-off sequence at the end", "Comment: Caf\xE9", QStringLiteral("Comment: Café")},
        {"a cut-off sequence after UTF-8", "caf\xC3\xA9 \xE2\x80", QStringLiteral("cafÃ© â€")},
        {"a cut-off sequence after the mark",
         "\xEF\xBB\xBF"
         "Caf\xC3",
         QStringLiteral("Caf\uFFFD")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.what;
    }
}

// A bank or a quiz saved by a text editor as UTF-8 without a mark (the default of most) reads as
// written in every script, whatever characters it holds; bytes that are not UTF-8 are
// Windows-1252. Where the bytes could also have meant another text, the reading says so.
TEST(DecodeUnknownText, ReadsValidUtf8AsUtf8InEveryScriptAndSaysWhenItIsUnsure) {
    const auto utf8 = TextEncoding::Utf8;
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
        TextEncoding encoding;
        bool certain;
    } cases[] = {
        {"plain ASCII", "Which planet is red?", QStringLiteral("Which planet is red?"),
         TextEncoding::Ascii, true},
        {"Polish", QStringLiteral("Zażółć gęślą jaźń, Gdańsk").toUtf8(),
         QStringLiteral("Zażółć gęślą jaźń, Gdańsk"), utf8, true},
        {"Russian", QStringLiteral("Съешь же ещё этих мягких булок").toUtf8(),
         QStringLiteral("Съешь же ещё этих мягких булок"), utf8, true},
        {"Greek", QStringLiteral("Ξεσκεπάζω την ψυχοφθόρα βδελυγμία").toUtf8(),
         QStringLiteral("Ξεσκεπάζω την ψυχοφθόρα βδελυγμία"), utf8, true},
        {"Chinese and Japanese", QStringLiteral("中文 と 日本語").toUtf8(),
         QStringLiteral("中文 と 日本語"), utf8, true},
        {"Hebrew and Arabic", QStringLiteral("דג סקרן · نص حكيم").toUtf8(),
         QStringLiteral("דג סקרן · نص حكيم"), utf8, true},
        {"emoji", QStringLiteral("Caf\u00E9 \U0001F600").toUtf8(),
         QStringLiteral("Caf\u00E9 \U0001F600"), utf8, true},
        {"quotes, dashes and euro", QStringLiteral("“L’œuvre” – 5€").toUtf8(),
         QStringLiteral("“L’œuvre” – 5€"), utf8, true},
        // The ʻokina is a spacing modifier, which Windows-1252 text forms by chance ("Ê»") only
        // after a capital and before no letter: inside a word it is letter soup, so UTF-8.
        {"Hawaiian ʻokina among accents", QStringLiteral("Gdańsk, Hawaiʻi").toUtf8(),
         QStringLiteral("Gdańsk, Hawaiʻi"), utf8, true},
        {"ʻokina alone", QStringLiteral("Hawaiʻi").toUtf8(), QStringLiteral("Hawaiʻi"), utf8, true},
        {"Uzbek Latin", QStringLiteral("Oʻzbekiston").toUtf8(), QStringLiteral("Oʻzbekiston"), utf8,
         true},
        {"real Windows-1252", "Caf\xE9 cr\xE8me \x80 \x93ok\x94",
         QStringLiteral("Café crème € “ok”"), TextEncoding::Windows1252, true},
        // Windows-1252 whose bytes happen to be valid UTF-8 (an accented capital and a sign
        // closing the word, UTF-8 for a phonetic letter) keeps its letters, and the host is told.
        {"Windows-1252 valid as UTF-8 by chance", "CAF\xC9\x92S", QStringLiteral("CAFÉ’S"),
         TextEncoding::Windows1252, false},
        {"bytes Windows-1252 leaves unassigned", "A\x81\x8D", QStringLiteral("A\u0081\u008D"),
         TextEncoding::Windows1252, false},
        {"UTF-8 behind its mark", "\xEF\xBB\xBF\xCA\xBB", QStringLiteral("\u02BB"),
         TextEncoding::Utf8WithMark, true},
    };
    for (const auto& c : cases) {
        const DecodedText decoded = DecodeUnknownText(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.what;
        EXPECT_EQ(decoded.encoding, c.encoding) << c.what;
        EXPECT_EQ(decoded.certain, c.certain) << c.what;
        EXPECT_EQ(UncertainReadingNote(decoded).isEmpty(), c.certain) << c.what;
        EXPECT_EQ(DecodeFileText(EncodeFileText(c.text)), c.text) << c.what;
    }
    EXPECT_EQ(UncertainReadingNote(DecodeUnknownText("CAF\xC9\x92S")),
              QStringLiteral("The text was read as Windows-1252, though its bytes are valid UTF-8 "
                             "too: should its accents look wrong, it was written in UTF-8: save it "
                             "as UTF-8 with a byte-order mark and read it again."));
}

// A quiz saved by a text editor as UTF-8 without a mark (the default of most), in the languages
// whose letters Windows-1252 lacks, reads as written; Windows-1252 text whose bytes happen to be
// valid UTF-8 gives letters no ordinary text uses (phonetic letters, combining marks on their
// own, rare Latin letters) and keeps its own.
TEST(DecodeFileText, ReadsAnEditorsUtf8InAnyScriptButKeepsWindows1252) {
    const QString sentences[] = {
        QStringLiteral("Zażółć gęślą jaźń – pchnąć w tę łódź jeża"),                 // Polish
        QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"),                    // Czech
        QStringLiteral("Pijamalı hasta yağız şoföre çabucak güvendi"),               // Turkish
        QStringLiteral("Înșiră-te mărgărite, țară și Țara Românească"),              // Romanian
        QStringLiteral("Árvíztűrő tükörfúrógép, őrült ügyű"),                        // Hungarian
        QStringLiteral("Ξεσκεπάζω την ψυχοφθόρα βδελυγμία;"),                        // Greek
        QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю"),  // Russian
        QStringLiteral("Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!"),    // Ukrainian
        QStringLiteral("דג סקרן שט בים מאוכזב ולפתע מצא חברה"),                      // Hebrew
        QStringLiteral("نص حكيم له سر قاطع وذو شأن عظيم"),                           // Arabic
        QStringLiteral("Ե՞րբ է Երևանը դարձել մայրաքաղաք"),                           // Armenian
        QStringLiteral("Įlinkdama fechtuotojo špaga sublykčiojusi pragręžė"),        // Lithuanian
        QStringLiteral("Četri zaļi ķirbji, ģimene un Ņūdžersija"),                   // Latvian
    };
    for (const QString& sentence : sentences) {
        EXPECT_EQ(DecodeFileText(sentence.toUtf8()), sentence);
        EXPECT_EQ(DecodeFileText(EncodeFileText(sentence)), sentence);
    }
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } windows1252[] = {
        {"a phonetic letter: CAFÉ’S", "CAF\xC9\x92S", QStringLiteral("CAFÉ’S")},
        {"a rare Latin letter: É…", "\xC9\x85", QStringLiteral("É…")},
        {"another rare Latin letter: PERCHÈ’", "PERCH\xC8\x92", QStringLiteral("PERCHÈ’")},
        {"a combining mark alone: ASÍ…", "AS\xCD\x85", QStringLiteral("ASÍ…")},
        {"a spacing modifier: FÊ»", "F\xCA\xBB", QStringLiteral("FÊ»")},
    };
    for (const auto& c : windows1252) {
        EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.what;
        EXPECT_EQ(EncodeFileText(c.text), c.bytes) << c.what;
    }
}

TEST(DecodeUtf8Text, JsonIsUtf8EvenWhenItIsNot) {
    EXPECT_EQ(DecodeUtf8Text("Hawai\xCA\xBBi").text, QStringLiteral("Hawaiʻi"));
    EXPECT_TRUE(DecodeUtf8Text("Hawai\xCA\xBBi").certain);
    const DecodedText broken = DecodeUtf8Text("Caf\xE9!");
    EXPECT_EQ(broken.text, QStringLiteral("Caf\uFFFD!"));
    EXPECT_FALSE(broken.certain);
}

TEST(LooksLikeText, RefusesBinaryFilesButNotAStrayControl) {
    EXPECT_TRUE(LooksLikeText("Which planet?\r\n{=Mars}\t\x0C"));
    EXPECT_TRUE(LooksLikeText("A long line of text with one stray \x1A control in it"));
    EXPECT_FALSE(LooksLikeText(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
    EXPECT_FALSE(LooksLikeText("\x01\x02\x03\x04\x05text"));
}

TEST(EncodeFileText, UsesWindows1252UnlessItWouldNotReadBackTheSame) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("café €"), "caf\xE9 \x80"},
        {QStringLiteral("CAFÉ’S"), "CAF\xC9\x92S"},
        {QStringLiteral("Hawai\u02BBi"), "\xEF\xBB\xBFHawai\xCA\xBBi"},
        {QStringLiteral("中 x"), "\xEF\xBB\xBF\xE4\xB8\xAD x"},
        // These Windows-1252 bytes would read back as "é" and as nothing: the mark keeps them.
        {QStringLiteral("Ã©"), "\xEF\xBB\xBF\xC3\x83\xC2\xA9"},
        {QStringLiteral("ï»¿x"), "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBFx"},
        // A text that starts with the mark's own character keeps it behind the mark.
        {QStringLiteral("\uFEFFx"), "\xEF\xBB\xBF\xEF\xBB\xBFx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeFileText(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(FileText, EveryTextReadsBackAsItWasWritten) {
    test::TextMaker maker(20240611);
    for (int i = 0; i < 20000; ++i) {
        const QString text = i % 2 ? maker.Windows1252(24, true) : maker.Unicode(24, true);
        ASSERT_EQ(DecodeFileText(EncodeFileText(text)), text) << "text " << i;
    }
    for (int i = 0; i < 2000; ++i) {
        QStringList lines;
        const int count = maker.Pick(1, 6);
        for (int n = 0; n < count; ++n) {
            lines << (n % 2 ? maker.Windows1252(30, false) : maker.Unicode(30, false));
        }
        ASSERT_EQ(SplitFileLines(DecodeFileText(EncodeFileText(JoinLinesCrLf(lines)))), lines)
            << "lines " << i;
    }
}

TEST(FileText, AWindows1252FileIsWrittenBackByteForByte) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0x00, 0xFF);
    for (int i = 0; i < 5000; ++i) {
        QByteArray bytes;
        for (int n = byte(random) % 16; n > 0; --n) {
            bytes.append(static_cast<char>(byte(random)));
        }
        const QString text = DecodeFileText(bytes);
        ASSERT_EQ(DecodeFileText(EncodeFileText(text)), text) << bytes.toHex().constData();
        QStringDecoder windows1252("windows-1252");
        if (!bytes.startsWith("\xEF\xBB\xBF") && text == QString(windows1252.decode(bytes))) {
            ASSERT_EQ(EncodeFileText(text), bytes) << bytes.toHex().constData();
        }
    }
}

TEST(FileText, EveryByteSurvivesAReadAndAWrite) {
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            all.append(static_cast<char>(b));
        }
    }
    // Windows-1252 text that is not valid UTF-8 goes back out as the same bytes.
    EXPECT_EQ(EncodeFileText(DecodeFileText(all)), all);
}

// The system's own Windows-1252 converter, which the rules were first written with: Qt's where
// it is built with ICU, Windows' own where it is not.
#if defined(Q_OS_WIN)
QString SystemDecode(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return QString();
    }
    std::wstring wide(static_cast<std::size_t>(bytes.size()), L'\0');
    const int length =
        MultiByteToWideChar(1252, 0, bytes.constData(), static_cast<int>(bytes.size()), wide.data(),
                            static_cast<int>(wide.size()));
    return QString::fromWCharArray(wide.data(), length);
}

// The bytes, or nothing when the code page lacks a character of the text.
std::optional<QByteArray> SystemEncode(const QString& text) {
    if (text.isEmpty()) {
        return QByteArray();
    }
    const std::wstring wide = text.toStdWString();
    QByteArray bytes(static_cast<qsizetype>(wide.size()) * 2, '\0');
    BOOL lacking = FALSE;
    const int length =
        WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                            bytes.data(), static_cast<int>(bytes.size()), nullptr, &lacking);
    if (lacking) {
        return std::nullopt;
    }
    bytes.truncate(length);
    return bytes;
}
#else
QString SystemDecode(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

std::optional<QByteArray> SystemEncode(const QString& text) {
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        return std::nullopt;
    }
    return bytes;
}
#endif

// The file rules worked out with the system's converter: every character alone and among
// others, every pair of bytes, as the tables of the code page must give them.
QString ReferenceDecode(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF") || IsAsciiForTest(bytes)) {
        return DecodeFileText(bytes);  // the converter plays no part in these
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        QByteArray upper;
        for (int b = 0x80; b <= 0xFF; ++b) {
            upper.append(static_cast<char>(b));
        }
        const QString windows = SystemDecode(upper);
        // Beside Windows-1252's own, the two-byte characters of ordinary text: Latin letters but
        // the rare ones from U+0200 (Romanian's four apart), then every script from Greek on.
        const auto ordinary = [](QChar c) {
            const char16_t u = c.unicode();
            return ((u >= 0xA0 && u <= 0x1FF) || (u >= 0x218 && u <= 0x21B) || u >= 0x370) &&
                   c.category() != QChar::Other_NotAssigned;
        };
        const bool covered = std::all_of(text.begin(), text.end(), [&](QChar c) {
            return c.unicode() < 0x80 || c.unicode() >= 0x800 || windows.contains(c) || ordinary(c);
        });
        if (covered || HoldsLetterSoup(bytes)) {
            return text;
        }
    }
    return SystemDecode(bytes);
}

QByteArray ReferenceEncode(const QString& text) {
    const std::optional<QByteArray> bytes = SystemEncode(text);
    if (bytes && ReferenceDecode(*bytes) == text) {
        return *bytes;
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

TEST(FileText, TheCodePageTablesSayWhatTheSystemConverterSays) {
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<char16_t>(u));
        for (const QString& text : {QString(c), QStringLiteral("A") + c + QStringLiteral("b"),
                                    QStringLiteral("\u00C9") + c}) {
            ASSERT_EQ(EncodeFileText(text), ReferenceEncode(text)) << "U+" << std::hex << u;
        }
    }
    for (int first = 0x80; first <= 0xFF; ++first) {
        for (int second = 0; second <= 0xFF; ++second) {
            QByteArray bytes;
            bytes.append(static_cast<char>(first)).append(static_cast<char>(second));
            ASSERT_EQ(DecodeFileText(bytes), ReferenceDecode(bytes)) << bytes.toHex().constData();
            ASSERT_EQ(DecodeFileText(bytes + "\xA9"), ReferenceDecode(bytes + "\xA9"))
                << bytes.toHex().constData();
        }
    }
}

TEST(Windows1252, TheChatClientsBytesAreTheCodePagesWithLackingCharactersMarked) {
    const struct {
        const char16_t* text;
        QByteArray bytes;
    } cases[] = {
        {u"caf\u00E9 \u20AC\u2019s", QByteArray("caf\xE9 \x80\x92s")},
        {u"\u0081\u008D\u008F\u0090\u009D", QByteArray("\x81\x8D\x8F\x90\x9D")},
        {u"\u0100 \u4E2D", QByteArray("\x1A \x1A")},
        {u"\U0001F600!", QByteArray("\x1A!")},              // one mark for the pair
        {u"a\u200Db\uFE0F\U000E0041c", QByteArray("abc")},  // nothing to see, nothing sent
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeWindows1252(QString::fromUtf16(c.text)), c.bytes)
            << c.bytes.toHex().constData();
    }
    QByteArray all;
    for (int b = 0; b <= 0xFF; ++b) {
        all.append(static_cast<char>(b));
    }
    EXPECT_EQ(DecodeWindows1252(all), SystemDecode(all));
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
#if !defined(Q_OS_WIN)
    // Byte for byte what the chat client was always sent, for every character there is.
    QStringEncoder encoder("windows-1252");
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        const QString text = QString::fromUcs4(&code, 1);
        ASSERT_EQ(EncodeWindows1252(text), QByteArray(encoder.encode(text)))
            << "U+" << std::hex << static_cast<unsigned>(code);
    }
#endif
}

TEST(WriteTextFile, WritesALargeTextPieceByPieceAsTheSameBytes) {
    test::ScratchFolder folder;
    const QString path = folder.File(QStringLiteral("temp.tmp"));
    // Pieces are 65,536 characters: a pair of surrogates, or an accent, stands across the cut.
    const QString filler(65535, u'x');
    for (const QString& text : {filler + QStringLiteral("\U0001F600 end"),
                                filler + QStringLiteral("\u00E9\u2019s") + filler + filler,
                                filler + QStringLiteral("\u4E2D") + filler}) {
        for (const Durability durability : {Durability::Synced, Durability::Scratch}) {
            ASSERT_TRUE(WriteTextFile(path, text, u"\r\n", durability).ok);
            EXPECT_EQ(folder.Read(QStringLiteral("temp.tmp")),
                      EncodeFileText(text + QStringLiteral("\r\n")));
        }
    }
}

TEST(SplitFileLines, EndsALineAtCrCrLfOrALoneLf) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitFileLines(QString::fromUtf8(c.text)), c.lines) << c.text;
    }
}

TEST(SplitTranscriptLines, KeepsALoneLfInsideTheLine) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},     {"a\r\nb\r\n", {"a", "b"}}, {"a\nb\r\n", {"a\nb"}},
        {"a\r\rb", {"a", "", "b"}}, {"a\n\r\n", {"a\n"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitTranscriptLines(QString::fromUtf8(c.text)), c.lines) << c.text;
    }
}

TEST(WriteFileLines, WritesCrLfAfterEveryLineAndReplacesTheFileWhole) {
    test::ScratchFolder folder;
    folder.Write(QStringLiteral("f.txt"), "old text that is longer than the new one\r\n");
    ASSERT_TRUE(WriteFileLines(folder.File(QStringLiteral("f.txt")),
                               {QStringLiteral("one"), QStringLiteral("")})
                    .ok);
    EXPECT_EQ(folder.Read(QStringLiteral("f.txt")), QByteArray("one\r\n\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.txt")});
}

TEST(WriteFileLines, OnAFullDiskKeepsTheOldFileWholeAndSaysWhy) {
    KQ_SKIP_WITHOUT_FULL_DISK();
    test::FullDisk disk;
    const QByteArray old = "Date: 02 Jan 2000\r\nQuiz Title: kept\r\n";
    disk.Write(QStringLiteral("quiz.KTZ"), old);
    disk.Fill();
    // A short text stays in the write buffer until the flush; a long one fails at once.
    for (const qsizetype size : {qsizetype{40}, qsizetype{3000}, qsizetype{200000}}) {
        const FileResult result = WriteFileLines(disk.File(QStringLiteral("quiz.KTZ")),
                                                 {QString(size, u'x'), QStringLiteral("end")});
        EXPECT_FALSE(result.ok) << size;
        EXPECT_EQ(result.error, disk.Reason()) << size;
        EXPECT_EQ(disk.Read(QStringLiteral("quiz.KTZ")), old) << size;
        EXPECT_EQ(disk.Names(), QStringList{QStringLiteral("quiz.KTZ")}) << size;
    }
}

TEST(WriteFileLines, ReportsAFolderThatCannotBeWritten) {
    test::ScratchFolder folder;
    folder.Write(QStringLiteral("plain-file"), "x");
    const FileResult result =
        WriteFileLines(folder.File(QStringLiteral("plain-file/inside.txt")), {QStringLiteral("x")});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(ReadTextFile, ReadsTheWholeFileButNoMoreThanTheLimit) {
    test::ScratchFolder folder;
    folder.Write(QStringLiteral("big"), QByteArray(200000, 'x'));
    QString text;
    ASSERT_TRUE(ReadTextFile(folder.File(QStringLiteral("big")), text, 10).ok);
    EXPECT_EQ(text.size(), 10);
    ASSERT_TRUE(ReadTextFile(folder.File(QStringLiteral("big")), text).ok);
    EXPECT_EQ(text.size(), 200000);
    ASSERT_TRUE(ReadTextFile(folder.File(QStringLiteral("big")), text, 70000).ok);
    EXPECT_EQ(text.size(), 70000);
#if defined(Q_OS_LINUX)
    // A file that tells no size until it is read.
    ASSERT_TRUE(ReadTextFile(QStringLiteral("/proc/self/status"), text).ok);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Name:"))) << text.left(40).toStdString();
#endif
    EXPECT_FALSE(ReadTextFile(folder.File(QStringLiteral("missing")), text).ok);
}

}  // namespace
}  // namespace kq
