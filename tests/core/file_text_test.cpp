#include "core/file_text.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kq {
namespace {

TEST(DecodeFileText, AcceptsWindows1252AndUtf8WithOrWithoutMark) {
    EXPECT_EQ(DecodeFileText(QByteArray("caf\xE9 \x80")), QStringLiteral("café €"));
    EXPECT_EQ(DecodeFileText(QByteArray("caf\xC3\xA9")), QStringLiteral("café"));
    EXPECT_EQ(DecodeFileText(QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD")), QStringLiteral("中"));
    EXPECT_EQ(DecodeFileText(QByteArray("plain")), QStringLiteral("plain"));
}

TEST(EncodeFileText, UsesWindows1252UnlessACharacterDoesNotFit) {
    EXPECT_EQ(EncodeFileText(QStringLiteral("café €")), QByteArray("caf\xE9 \x80"));
    EXPECT_EQ(EncodeFileText(QStringLiteral("中 x")), QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD x"));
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

TEST(WriteFileLines, ReportsAFolderThatCannotBeWritten) {
    test::ScratchFolder folder;
    folder.Write(QStringLiteral("plain-file"), "x");
    const FileResult result =
        WriteFileLines(folder.File(QStringLiteral("plain-file/inside.txt")), {QStringLiteral("x")});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(ReadTextFile, ReadsNoMoreThanTheLimit) {
    test::ScratchFolder folder;
    folder.Write(QStringLiteral("big"), QByteArray(1000, 'x'));
    QString text;
    ASSERT_TRUE(ReadTextFile(folder.File(QStringLiteral("big")), text, 10).ok);
    EXPECT_EQ(text.size(), 10);
    EXPECT_FALSE(ReadTextFile(folder.File(QStringLiteral("missing")), text).ok);
}

}  // namespace
}  // namespace kq
