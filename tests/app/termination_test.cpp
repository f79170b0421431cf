// The real program ended from outside: Ctrl+C in its terminal (SIGINT), the desktop session
// ending or `kill` (SIGTERM), its terminal closing (SIGHUP). Each ends it as closing the quiz
// manager does: the windows' settings saved, the working folder's lock released, the recovery
// log left for the next start.
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>

#include <csignal>

#include "support/test_support.h"

namespace kq {
namespace {

const QString kProgram = QStringLiteral(KQ_PROGRAM);

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// Whether the process has a handler of its own for `signal`, as the system reports it.
bool Catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

TEST(Termination, EachSignalEndsTheProgramAsClosingTheManagerDoes) {
    const QByteArray log = "Recovery log of an earlier game\r\n";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        test::ScratchFolder work;
        test::ScratchFolder config;
        work.Write(QStringLiteral("quiz.log"), log);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(kProgram,
                      {QStringLiteral("--quiz-dir"), work.path(), QStringLiteral("--config-dir"),
                       config.path(), QStringLiteral("--players"), QStringLiteral("0")});
        ASSERT_TRUE(program.waitForStarted());
        const bool ready = WaitFor([&] {
            return Catches(program.processId(), signal) &&
                   work.Exists(QStringLiteral("kestrine-quiz.lock"));
        });
        if (!ready) {
            program.kill();
            program.waitForFinished();
        }
        ASSERT_TRUE(ready) << "the program does not catch the signal";

        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(work.Exists(QStringLiteral("kestrine-quiz.lock")));
        EXPECT_TRUE(config.Exists(QStringLiteral("quizsetu.ini")));
        EXPECT_TRUE(config.Exists(QStringLiteral("quizchat.ini")));
        EXPECT_EQ(work.Read(QStringLiteral("quiz.log")), log);
    }
}

}  // namespace
}  // namespace kq
