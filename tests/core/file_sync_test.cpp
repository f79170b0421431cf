// Which writes wait for the disk. This program counts the syncs it makes by defining fsync and
// fdatasync itself: a definition in the program comes before the C library's, for the program's
// own calls and for Qt's alike, and each one passes the call on to the real function.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QSaveFile>
#include <atomic>

#include "core/file_text.h"
#include "support/full_disk.h"
#include "support/test_support.h"

namespace {

std::atomic<int> syncs{0};

using SyncFunction = int (*)(int);

int PassOn(const char* name, int fd) {
    ++syncs;
    const auto real = reinterpret_cast<SyncFunction>(::dlsym(RTLD_NEXT, name));
    return real != nullptr ? real(fd) : 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    return PassOn("fsync", fd);
}
extern "C" int fdatasync(int fd) {
    return PassOn("fdatasync", fd);
}

namespace kq {
namespace {

TEST(Durability, OnlyASyncedWriteWaitsForTheDisk) {
    test::ScratchFolder folder;
    const QString path = folder.File(QStringLiteral("temp.tmp"));
    const QString text(100000, u'x');

    // Qt's own syncs are counted too, or a write through QSaveFile would go unseen.
    QSaveFile saved(folder.File(QStringLiteral("other")));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("x");
    syncs = 0;
    ASSERT_TRUE(saved.commit());
    ASSERT_GE(syncs, 1);

    syncs = 0;
    ASSERT_TRUE(WriteTextFile(path, text, u"\r\n", Durability::Synced).ok);
    EXPECT_GE(syncs, 1);

    syncs = 0;
    ASSERT_TRUE(WriteTextFile(path, text + u'y', u"\r\n", Durability::Scratch).ok);
    EXPECT_EQ(syncs, 0);
    EXPECT_EQ(folder.Read(QStringLiteral("temp.tmp")), EncodeFileText(text + u'y') + "\r\n");
}

TEST(Durability, AScratchWriteOnAFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    test::FullDisk disk;
    disk.Write(QStringLiteral("temp.tmp"), "old\r\n");
    disk.Fill();
    for (const qsizetype size : {qsizetype{40}, qsizetype{200000}}) {
        const FileResult result = WriteTextFile(disk.File(QStringLiteral("temp.tmp")),
                                                QString(size, u'x'), u"\r\n", Durability::Scratch);
        EXPECT_FALSE(result.ok) << size;
        EXPECT_EQ(result.error, disk.Reason()) << size;
        EXPECT_EQ(disk.Read(QStringLiteral("temp.tmp")), QByteArray("old\r\n")) << size;
        EXPECT_EQ(disk.Names(), QStringList{QStringLiteral("temp.tmp")}) << size;
    }
}

}  // namespace
}  // namespace kq
