// A folder whose files can be read but not written, for tests of a store that cannot be written.
//
// Run as root, file modes do not stop a write, so where mounting is allowed the folder is a small
// tmpfs remounted read-only, which stops everybody ("Read-only file system"). Elsewhere the
// files' and the folder's write permissions are taken away. Writable() gives them back.
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
// Windows has no file system to remount read-only, and its read-only mark does not stop a
// folder from taking new files: the tests that need one are skipped there.
#define KQ_SKIP_WITHOUT_READ_ONLY_FOLDER() GTEST_SKIP() << "no read-only folder on Windows"
#else
#define KQ_SKIP_WITHOUT_READ_ONLY_FOLDER() static_cast<void>(0)
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kq::test {

class ReadOnlyFolder {
public:
    ReadOnlyFolder() {
        path_ = scratch_.filePath(QStringLiteral("store"));
        QDir().mkpath(path_);
#if !defined(_WIN32)
        if (::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0,
                                        "size=4m,mode=0777") == 0) {
            mounted_ = true;
        }
#endif
    }

    ~ReadOnlyFolder() {
#if !defined(_WIN32)
        if (mounted_) {
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        }
#endif
    }

    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    QString File(const QString& name) const {
        return path_ + u'/' + name;
    }

    void ReadOnly() {
        Set(true);
    }
    void Writable() {
        Set(false);
    }

private:
    void Set(bool readOnly) {
#if !defined(_WIN32)
        if (mounted_) {
            const unsigned long flags =
                MS_REMOUNT | (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0UL);
            ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", flags,
                    "size=4m,mode=0777");
            return;
        }
#endif
        const QFile::Permissions write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteUser;
        for (const QString& name : QDir(path_).entryList(QDir::Files)) {
            QFile file(File(name));
            file.setPermissions(readOnly ? file.permissions() & ~write
                                         : file.permissions() | write);
        }
        QFile folder(path_);
        folder.setPermissions(readOnly ? folder.permissions() & ~write
                                       : folder.permissions() | write);
    }

    QTemporaryDir scratch_;
    QString path_;
    bool mounted_ = false;
};

}  // namespace kq::test
