#include "quizdata/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>

#include "core/file_text.h"

namespace kq {

QString Folders::WinDir() const {
    return WithTrailingSeparator(configDir);
}

QString Folders::WorkFile(const QString& name) const {
    return WithTrailingSeparator(workDir) + name;
}

QString Folders::SettingsFile(const QString& name) const {
    return WinDir() + name;
}

QString DefaultConfigDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kestrine-quiz");
}

QString DefaultWorkDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString WithTrailingSeparator(const QString& dir) {
    if (dir.isEmpty() || dir.endsWith(u'/')) {
        return dir;
    }
    return dir + u'/';
}

namespace {

// "name.KTZ", then "name (2).KTZ", "name (3).KTZ" and so on: the first that `dir` lacks.
QString FreeName(const QDir& dir, const QString& fileName) {
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString name = fileName;
    for (int n = 2; dir.exists(name); ++n) {
        name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    }
    return name;
}

}  // namespace

Discarded DiscardFile(const QString& path, const QString& workDir) {
    Discarded result;
    QFile file(path);
    if (!file.exists()) {
        result.error = qt_error_string(ENOENT);
        return result;
    }
    // The desktop's trash lives in the user's data folder. Where that folder is missing (a new
    // account), Qt 6.4 does not fail but makes the trash in the current folder; with the
    // folder made first, the trash is where the desktop looks for it, or there is none.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString inTrash;
    if (!dataHome.isEmpty() && QDir().mkpath(dataHome) && QFile::moveToTrash(path, &inTrash)) {
        result.ok = true;
        result.toTrash = true;
        result.where = inTrash;
        return result;
    }
    QDir deleted(WithTrailingSeparator(workDir) + kDeletedFolder);
    if (!deleted.mkpath(QStringLiteral("."))) {
        result.error = QStringLiteral("the folder \"%1\" could not be made")
                           .arg(QDir::toNativeSeparators(deleted.path()));
        return result;
    }
    const QString target = deleted.filePath(FreeName(deleted, QFileInfo(path).fileName()));
    if (!file.rename(target)) {
        result.error = FileResult::ReasonOf(file);
        return result;
    }
    result.ok = true;
    result.where = target;
    return result;
}

WorkingFolderLock::WorkingFolderLock(const QString& workDir)
    : workDir_(workDir), lock_(WithTrailingSeparator(workDir) + kFileName) {
    // Held for the whole run, however long: never given up for its age. QLockFile itself takes
    // over a lock whose process has ended or is another program.
    lock_.setStaleLockTime(0);
    state_ = TryLock();
    // Process ids are reused, under wine at once: a lock left by a copy that crashed may name
    // the process id this copy now has. No other copy can be running under it.
    if (state_ == State::InUse && NamesThisProcess()) {
        lock_.removeStaleLockFile();
        state_ = TryLock();
    }
}

WorkingFolderLock::State WorkingFolderLock::TryLock() {
    if (lock_.tryLock(0)) {
        return State::Held;
    }
    return lock_.error() == QLockFile::LockFailedError ? State::InUse : State::Unlocked;
}

bool WorkingFolderLock::NamesThisProcess() const {
    qint64 pid = 0;
    QString host;
    QString application;
    return lock_.getLockInfo(&pid, &host, &application) &&
           pid == QCoreApplication::applicationPid() &&
           (host.isEmpty() || host == QSysInfo::machineHostName());
}

QString WorkingFolderLock::InUseMessage() const {
    qint64 pid = 0;
    QString host;
    QString application;
    QString holder = QStringLiteral("another copy of Kestrine Quiz");
    if (lock_.getLockInfo(&pid, &host, &application)) {
        holder += QStringLiteral(" (process %1 on %2)").arg(pid).arg(host);
    }
    return QStringLiteral(
               "The quiz folder \"%1\" is in use by %2. Only one copy of the program can work in "
               "a folder at a time: use the copy that is running, or start this one with "
               "--quiz-dir and another folder. If no copy is running, delete the lock file "
               "\"%3\" and start again.")
        .arg(QDir::toNativeSeparators(workDir_), holder,
             QDir::toNativeSeparators(WithTrailingSeparator(workDir_) + kFileName));
}

}  // namespace kq
