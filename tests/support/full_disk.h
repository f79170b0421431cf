// A folder on a full file system, for tests of what the program does when a write fails.
//
// Run as root where mounting is allowed, it is a small tmpfs mounted for the test and filled to
// the last byte, so writes fail with "No space left on device" as on a real full disk. Elsewhere
// the process's file size limit (RLIMIT_FSIZE) stands in: once Fill() has run, every write that
// would make a file longer fails with "File too large". Either way the failure comes from the
// system when a buffered write is flushed, where a full disk hits, and files written before
// Fill() stay readable.
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
// Windows has neither a tmpfs to fill nor a file size limit to stand in for a full disk: the
// tests that need one are skipped there.
#define KQ_SKIP_WITHOUT_FULL_DISK() GTEST_SKIP() << "no full disk to be had on Windows"
#else
#define KQ_SKIP_WITHOUT_FULL_DISK() static_cast<void>(0)
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

namespace kq::test {

#if defined(_WIN32)
class FullDisk {
public:
    QString path() const { return scratch_.path(); }
    QString File(const QString& name) const { return path() + u'/' + name; }
    QString Folder(const QString& name) const { return File(name); }
    void Write(const QString&, const QByteArray&) const {}
    QByteArray Read(const QString&) const { return {}; }
    void Fill() {}
    void Free() {}
    QString Reason() const { return {}; }
    QStringList Names() const { return {}; }

private:
    QTemporaryDir scratch_;
};
#else
class FullDisk {
public:
    FullDisk() {
        const QString mountPoint = scratch_.filePath(QStringLiteral("tmpfs"));
        QDir().mkpath(mountPoint);
        if (::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs",
                                        0, "size=256k,mode=0777") == 0) {
            mounted_ = true;
            path_ = mountPoint;
        } else {
            path_ = scratch_.filePath(QStringLiteral("limited"));
            QDir().mkpath(path_);
        }
    }

    ~FullDisk() {
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
            std::signal(SIGXFSZ, savedSignal_);
        }
        if (mounted_) {
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        }
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString path() const { return path_; }
    QString File(const QString& name) const { return path_ + u'/' + name; }

    // A folder inside, made before the disk is filled.
    QString Folder(const QString& name) const {
        QDir().mkpath(File(name));
        return File(name);
    }

    // Writes a file before the disk is filled.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(File(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QByteArray Read(const QString& name) const {
        QFile file(File(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Leaves no room for another byte.
    void Fill() {
        if (mounted_) {
            const int fd = ::open(QFile::encodeName(File(QStringLiteral("filler"))).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const QByteArray block(4096, 'f');
            while (::write(fd, block.constData(), block.size()) > 0) {
            }
            while (::write(fd, "f", 1) > 0) {
            }
            ::close(fd);
        } else {
            ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
            savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a dead process
            rlimit limit = savedLimit_;
            limit.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            limited_ = true;
        }
    }

    // Makes room again, as when the host has cleared some space.
    void Free() {
        if (mounted_) {
            QFile::remove(File(QStringLiteral("filler")));
        } else if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
            std::signal(SIGXFSZ, savedSignal_);
            limited_ = false;
        }
    }

    // The system's words for the failure a write meets once the disk is full.
    QString Reason() const { return qt_error_string(mounted_ ? ENOSPC : EFBIG); }

    // The names in the folder, the filler left out: a failed write must leave nothing behind.
    QStringList Names() const {
        QStringList names =
            QDir(path_).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QTemporaryDir scratch_;
    QString path_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit savedLimit_{};
    void (*savedSignal_)(int) = SIG_DFL;
};
#endif

}  // namespace kq::test
