/*
 * Checks a writer that keeps only the newest text given to Write and stores it in one file,
 * encoded by EncodeFileText with the line ending added after it. The text is written both by
 * Finish and when the writer is destroyed, and a failed write is reported through TakeFailure.
 */
#include "core/scratch_file_writer.h"

#include <gtest/gtest.h>

#include "core/file_text.h"
#include "support/test_support.h"

namespace kq {
namespace {

TEST(ScratchFileWriter, LeavesTheNewestTextWhetherFinishedOrStopped) {
    test::ScratchFolder folder;
    const QString path = folder.File(QStringLiteral("temp.tmp"));
    QString text;
    {
        ScratchFileWriter writer(path, QStringLiteral("\r\n"));
        for (int i = 0; i < 200; ++i) {
            // The caller goes on changing its own text while the writer holds the last one.
            text += QStringLiteral("line %1\r\n").arg(i);
            writer.Write(text);
        }
        writer.Finish();
        // After Finish the file holds the text of the last Write, followed by one "\r\n".
        EXPECT_EQ(folder.Read(QStringLiteral("temp.tmp")), EncodeFileText(text) + "\r\n");
        text += QStringLiteral("caf\u00E9");
        writer.Write(text);
        // Stopping writes what is still waiting.
    }
    EXPECT_EQ(folder.Read(QStringLiteral("temp.tmp")), EncodeFileText(text) + "\r\n");
    // Only the one file is left in the folder, with no leftover temporary file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("temp.tmp")});
}

TEST(ScratchFileWriter, ReportsAFailedWriteOnce) {
    test::ScratchFolder folder;
    // Because plain is an ordinary file, a path inside it cannot be created, so the write must
    // fail.
    folder.Write(QStringLiteral("plain"), "x");
    ScratchFileWriter writer(folder.File(QStringLiteral("plain/temp.tmp")), QStringLiteral("\r\n"));
    writer.Write(QStringLiteral("one"));
    writer.Finish();
    const std::optional<QString> failure = writer.TakeFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    // The failure is handed out once, and a second call finds nothing.
    EXPECT_FALSE(writer.TakeFailure().has_value());
}

}  // namespace
}  // namespace kq
