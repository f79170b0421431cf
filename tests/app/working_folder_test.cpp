// The real program as a process on scratch folders: started twice on one working folder, the
// second copy says that the folder is in use and ends without touching anything while the first
// goes on unharmed; started without a folder, it works in the user's data folder.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <functional>

#include "support/test_support.h"

namespace kq {
namespace {

const QString kProgram = QStringLiteral(KQ_PROGRAM);

// Each file of a folder with its size, time and content, to see whether anything was touched.
QMap<QString, QString> Snapshot(const QString& folder) {
    QMap<QString, QString> files;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        file.open(QIODevice::ReadOnly);
        files.insert(
            info.fileName(),
            QStringLiteral("%1 %2 %3")
                .arg(info.size())
                .arg(info.lastModified().toMSecsSinceEpoch())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())));
    }
    return files;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

class WorkingFolderTest : public ::testing::Test {
protected:
    ~WorkingFolderTest() override {
        for (QProcess* copy : {&first, &second, &third}) {
            if (copy->state() != QProcess::NotRunning) {
                copy->kill();
                copy->waitForFinished();
            }
        }
    }

    static QProcessEnvironment Environment() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // Starts a copy of the program on the folders; false when it could not be started.
    [[nodiscard]] bool Start(QProcess& copy) {
        copy.setProcessEnvironment(Environment());
        copy.start(kProgram,
                   {QStringLiteral("--quiz-dir"), work.path(), QStringLiteral("--config-dir"),
                    config.path(), QStringLiteral("--players"), QStringLiteral("0")});
        return copy.waitForStarted();
    }

    // The process that holds the folder's lock, as the lock file names it.
    qint64 LockHolder() const { return work.Read(kLockFile).split('\n').first().toLongLong(); }

    // When the lock file was last written; read without opening the file.
    QDateTime LockWritten() const { return QFileInfo(work.File(kLockFile)).lastModified(); }

    // Leaves the lock of a copy that crashed: started, then killed with no chance to remove it.
    void LeaveCrashedLock() {
        ASSERT_TRUE(Start(first));
        ASSERT_TRUE(WaitFor([&] { return LockHolder() == first.processId(); }));
        first.kill();
        ASSERT_TRUE(first.waitForFinished());
        ASSERT_TRUE(work.Exists(kLockFile));
    }

    // Makes the lock file name another process, keeping the rest of what it says.
    void NameInLock(qint64 pid) const {
        QList<QByteArray> lines = work.Read(kLockFile).split('\n');
        lines[0] = QByteArray::number(pid);
        work.Write(kLockFile, lines.join('\n'));
    }

    // `copy` has written the lock anew, in place of the one written at `before`. Windows
    // deletes no file that someone has open, and a stale lock is taken over by deleting it:
    // the file is read only once it is no longer the old one.
    bool TakenOverBy(const QProcess& copy, const QDateTime& before) const {
        return WaitFor([&] {
            const QDateTime written = LockWritten();
            return written.isValid() && written != before && LockHolder() == copy.processId();
        });
    }

    // Still running: the process's end, if it came, is taken in first.
    static bool StillRunning(QProcess& copy) { return !copy.waitForFinished(500); }

    static inline const QString kLockFile = QStringLiteral("kestrine-quiz.lock");

    test::ScratchFolder work;
    test::ScratchFolder config;
    QProcess first;
    QProcess second;
    QProcess third;
};

TEST_F(WorkingFolderTest, ASecondCopyEndsWithAMessageAndTheFirstGoesOn) {
    ASSERT_TRUE(Start(first));
    ASSERT_TRUE(WaitFor([&] {
        return LockHolder() == first.processId() && work.Exists(QStringLiteral("Sample2.KTZ"));
    }));
    const QMap<QString, QString> workBefore = Snapshot(work.path());
    const QMap<QString, QString> configBefore = Snapshot(config.path());

    ASSERT_TRUE(Start(second));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("The quiz folder \"%1\" is in use by another copy of "
                                             "Kestrine Quiz (process %2 on ")
                                  .arg(QDir::toNativeSeparators(work.path()))
                                  .arg(first.processId())))
        << said.toStdString();
    // Should that copy be gone after all, the host knows which file to delete.
    EXPECT_TRUE(said.contains(QStringLiteral("If no copy is running, delete the lock file \"%1\"")
                                  .arg(QDir::toNativeSeparators(work.File(kLockFile)))))
        << said.toStdString();

    EXPECT_TRUE(StillRunning(first));
    EXPECT_EQ(LockHolder(), first.processId());
    EXPECT_EQ(Snapshot(work.path()), workBefore);
    EXPECT_EQ(Snapshot(config.path()), configBefore);
}

TEST_F(WorkingFolderTest, ALockLeftByACrashedCopyIsTakenOver) {
    LeaveCrashedLock();
    const QDateTime crashedCopysLock = LockWritten();

    ASSERT_TRUE(Start(third));
    EXPECT_TRUE(TakenOverBy(third, crashedCopysLock));
    EXPECT_TRUE(StillRunning(third));
}

// Process ids are reused: the crashed copy's id may now be another program's (here the test's
// own process), or the very id of the copy that starts.
TEST_F(WorkingFolderTest, ALockNamingAnotherProgramIsTakenOver) {
    LeaveCrashedLock();
    NameInLock(QCoreApplication::applicationPid());
    const QDateTime otherProgramsLock = LockWritten();

    ASSERT_TRUE(Start(third));
    EXPECT_TRUE(TakenOverBy(third, otherProgramsLock));
    EXPECT_TRUE(StillRunning(third));
}

#if !defined(Q_OS_WIN)
TEST_F(WorkingFolderTest, ALockNamingTheStartingCopysOwnProcessIsTakenOver) {
    LeaveCrashedLock();
    // The shell puts its own process id into the lock, dated long ago, in one step, and then
    // becomes the program, which keeps that id: the lock names the starting copy itself.
    third.setProcessEnvironment(Environment());
    third.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("sed \"1s/.*/$$/\" \"$0\" >\"$0.new\" && touch -d @0 \"$0.new\" && "
                                "mv \"$0.new\" \"$0\" && exec \"$@\""),
                 work.File(kLockFile), kProgram, QStringLiteral("--quiz-dir"), work.path(),
                 QStringLiteral("--config-dir"), config.path(), QStringLiteral("--players"),
                 QStringLiteral("0")});
    ASSERT_TRUE(third.waitForStarted());

    EXPECT_TRUE(TakenOverBy(third, QDateTime::fromSecsSinceEpoch(0)));
    EXPECT_TRUE(StillRunning(third)) << third.readAllStandardError().toStdString();
}
#endif

#if defined(Q_OS_WIN)
// On Windows the folders are the profile's own, which the test cannot point elsewhere: it runs
// only in a profile made for the tests (a wine prefix), which it may clear.
TEST_F(WorkingFolderTest, WithoutChosenFoldersTheProfilesFoldersAreMadeAndUsed) {
    if (qEnvironmentVariable("KQ_THROWAWAY_PROFILE") != QStringLiteral("1")) {
        GTEST_SKIP() << "needs a Windows profile made for the tests (KQ_THROWAWAY_PROFILE=1)";
    }
    const QDir data(qEnvironmentVariable("APPDATA") + QStringLiteral("/kestrine-quiz"));
    const QDir settings(qEnvironmentVariable("LOCALAPPDATA") + QStringLiteral("/kestrine-quiz"));
    ASSERT_TRUE(QDir(data).removeRecursively());
    ASSERT_TRUE(QDir(settings).removeRecursively());
    test::ScratchFolder current;
    first.setWorkingDirectory(current.path());
    // Windows of the system's own, so that closing them ends the program as the host does.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
    first.setProcessEnvironment(environment);
    first.start(kProgram, {QStringLiteral("--world"), QStringLiteral("practice"),
                           QStringLiteral("--players"), QStringLiteral("0")});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return data.exists(QStringLiteral("Sample2.KTZ")); }, 60000));
    EXPECT_TRUE(data.exists(kLockFile));
    QFile sample(data.filePath(QStringLiteral("Sample2.KTZ")));
    QFile expected(QStringLiteral(KQ_FIXTURES_DIR "/Sample2.KTZ"));
    ASSERT_TRUE(WaitFor([&] {
        sample.open(QIODevice::ReadOnly);
        const bool whole = sample.size() == expected.size();
        sample.close();
        return whole;
    }));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(sample.readAll(), expected.readAll());

    // Closes its windows; asked again while it has none yet (the sample is written before the
    // quiz manager opens).
    ASSERT_TRUE(WaitFor(
        [&] {
            first.terminate();
            return first.waitForFinished(1000);
        },
        60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(settings.exists(QStringLiteral("quizsetu.ini")));
    EXPECT_FALSE(data.exists(kLockFile));
    EXPECT_TRUE(
        QDir(current.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
#else
TEST_F(WorkingFolderTest, WithoutAChosenFolderTheUsersDataFolderIsMadeAndUsed) {
    test::ScratchFolder home;
    test::ScratchFolder current;
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.File(QStringLiteral("share")));
    first.setProcessEnvironment(environment);
    first.setWorkingDirectory(current.path());
    first.start(kProgram, {QStringLiteral("--config-dir"), config.path(),
                           QStringLiteral("--players"), QStringLiteral("0")});
    ASSERT_TRUE(first.waitForStarted());
    EXPECT_TRUE(
        WaitFor([&] { return home.Exists(QStringLiteral("share/kestrine-quiz/Sample2.KTZ")); }));
    EXPECT_TRUE(home.Exists(QStringLiteral("share/kestrine-quiz/") + kLockFile));
    EXPECT_TRUE(
        QDir(current.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
#endif

}  // namespace
}  // namespace kq
