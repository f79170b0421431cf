/*
 * Checks that BackgroundFileWriter leaves the newest text it was given, followed by the line
 * ending passed at construction, whether Finish is called or the writer is destroyed. It also
 * checks that a failed write reaches onFailure only once and on the application's main thread, and
 * that a writer destroyed before its queued report arrives reports nothing. Each failure comes
 * from a path placed under a plain file.
 */
#include "core/background_file_writer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>

#include "support/test_support.h"

namespace kq {
namespace {

TEST(BackgroundFileWriter, LeavesTheNewestTextWhetherFinishedOrStopped) {
    test::ScratchFolder folder;
    const QString path = folder.File(QStringLiteral("temp.tmp"));
    QString text;
    {
        BackgroundFileWriter writer(path, QStringLiteral("\r\n"), Durability::Scratch);
        for (int i = 0; i < 200; ++i) {
            // The caller goes on changing its own text while the writer holds the last one.
            text += QStringLiteral("line %1\r\n").arg(i);
            writer.Write(text);
        }
        writer.Finish();
        // Finish has returned, so the file must already hold every line, with the "\r\n" from the
        // constructor at the end.
        EXPECT_EQ(folder.Read(QStringLiteral("temp.tmp")), EncodeFileText(text) + "\r\n");
        text += QStringLiteral("caf\u00E9");
        writer.Write(text);
        // Stopping writes what is still waiting.
    }
    EXPECT_EQ(folder.Read(QStringLiteral("temp.tmp")), EncodeFileText(text) + "\r\n");
    // Only the target file remains, so nothing temporary is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("temp.tmp")});
}

TEST(BackgroundFileWriter, ReportsAFailedWriteOnceOnTheMakersThread) {
    test::ScratchFolder folder;
    folder.Write(QStringLiteral("plain"), "x");
    // "plain" is a file, so this path cannot be created, and every write to it fails.
    BackgroundFileWriter writer(folder.File(QStringLiteral("plain/quiz.log")), QString(),
                                Durability::Synced);
    QStringList reasons;
    writer.onFailure = [&](const QString& reason) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        reasons << reason;
    };
    writer.Write(QStringLiteral("one"));
    writer.Finish();
    // Finish delivers the report at once, on the calling thread.
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_FALSE(reasons[0].isEmpty());
    QCoreApplication::processEvents();  // the queued report finds nothing left to say
    EXPECT_EQ(reasons.size(), 1);

    // Without Finish, the report comes with the event loop.
    writer.Write(QStringLiteral("two"));
    // With no Finish, only the event loop that WaitUntil runs can deliver the report.
    EXPECT_TRUE(test::WaitUntil([&] { return reasons.size() >= 2; }));
    EXPECT_EQ(reasons.size(), 2);
}

TEST(BackgroundFileWriter, AWriterGoneBeforeItsReportSaysNothing) {
    test::ScratchFolder folder;
    folder.Write(QStringLiteral("plain"), "x");
    int reports = 0;
    {
        BackgroundFileWriter writer(folder.File(QStringLiteral("plain/quiz.log")), QString(),
                                    Durability::Synced);
        writer.onFailure = [&](const QString&) { ++reports; };
        writer.Write(QStringLiteral("one"));
    }
    QCoreApplication::processEvents();
    // The writer was destroyed before the event loop ran, so its queued report must be dropped.
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace kq
