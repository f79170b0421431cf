// A throw-away PostgreSQL cluster for tests: made by initdb in a scratch folder, listening only
// on a unix socket in that folder (no network address at all), started by the test and stopped
// by its process id. Its one user logs in with a password, which the tests hand over as libpq
// expects it from a host: in PGPASSWORD.
//
// PostgreSQL will not run as root; where the tests do (CI), the server runs as the "postgres"
// user that Debian's package makes.
#pragma once

#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace kq::test {

inline const QString kPostgresBin = QStringLiteral("/usr/lib/postgresql/15/bin");

class PostgresServer {
public:
    static constexpr const char* kUser = "kq";
    static constexpr const char* kPassword = "test-only-secret";
    static constexpr const char* kDatabase = "postgres";

    PostgresServer() {
        if (!QFile::exists(kPostgresBin + QStringLiteral("/initdb"))) {
            unavailable_ = QStringLiteral(
                               "PostgreSQL is not installed (%1/initdb); scripts/setup "
                               "installs Debian's postgresql")
                               .arg(kPostgresBin);
            return;
        }
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (user == nullptr) {
                unavailable_ = QStringLiteral(
                    "running as root, and there is no postgres user to "
                    "run the server as");
                return;
            }
            uid_ = user->pw_uid;
            gid_ = user->pw_gid;
            if (chown(qPrintable(dir_.path()), uid_, gid_) != 0) {
                unavailable_ = QStringLiteral("the scratch folder could not be given to postgres");
                return;
            }
        }
        QFile password(dir_.filePath(QStringLiteral("password")));
        password.open(QIODevice::WriteOnly);
        password.write(kPassword);
        password.close();
        if (uid_ != 0 && chown(qPrintable(password.fileName()), uid_, gid_) != 0) {
            unavailable_ = QStringLiteral("the password file could not be given to postgres");
            return;
        }
        QProcess initdb;
        initdb.setProcessChannelMode(QProcess::MergedChannels);
        StartAsServerUser(
            initdb, QStringLiteral("initdb"),
            {QStringLiteral("-D"), DataDir(), QStringLiteral("-U"), QString::fromLatin1(kUser),
             QStringLiteral("--pwfile"), password.fileName(),
             QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
             QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")});
        if (!initdb.waitForFinished(120000) || initdb.exitCode() != 0) {
            unavailable_ =
                QStringLiteral("initdb failed: ") + QString::fromLocal8Bit(initdb.readAll());
            return;
        }
        QFile::remove(password.fileName());
        qputenv("PGPASSWORD", kPassword);
    }

    ~PostgresServer() { Stop(); }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Why no server can be had here; empty when it can.
    const QString& Unavailable() const { return unavailable_; }

    // Starts the server; true once it takes connections.
    bool Start() {
        if (!unavailable_.isEmpty()) {
            return false;
        }
        server_ = std::make_unique<QProcess>();
        server_->setProcessChannelMode(QProcess::MergedChannels);
        server_->setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")),
                                       QIODevice::Append);
        StartAsServerUser(*server_, QStringLiteral("postgres"),
                          {QStringLiteral("-D"), DataDir(), QStringLiteral("-k"), dir_.path(),
                           QStringLiteral("-c"), QStringLiteral("listen_addresses="),
                           QStringLiteral("-c"), QStringLiteral("fsync=off")});
        if (!server_->waitForStarted(10000)) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            if (server_->state() != QProcess::Running) {
                return false;
            }
            QProcess ready;
            ready.start(kPostgresBin + QStringLiteral("/pg_isready"),
                        {QStringLiteral("-q"), QStringLiteral("-h"), dir_.path(),
                         QStringLiteral("-U"), QString::fromLatin1(kUser)});
            if (ready.waitForFinished(5000) && ready.exitCode() == 0) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Stops the server at once, as a crash or a killed server would: every session is cut off
    // and nothing is shut down in order (SIGQUIT, PostgreSQL's immediate stop); the next start
    // recovers from its log.
    void Kill() { Signal(SIGQUIT); }
    void Stop() { Signal(SIGINT); }  // a fast, clean stop: sessions are ended, not waited for

    // The address the program is given: the user and the database, the socket's folder.
    QString Address() const {
        return QStringLiteral("postgresql://%1@/%2?host=%3")
            .arg(QString::fromLatin1(kUser), QString::fromLatin1(kDatabase), dir_.path());
    }
    QString SocketDir() const { return dir_.path(); }

private:
    QString DataDir() const { return dir_.filePath(QStringLiteral("data")); }

    void StartAsServerUser(QProcess& process, const QString& program, const QStringList& args) {
        if (uid_ == 0) {
            process.start(kPostgresBin + u'/' + program, args);
            return;
        }
        // setpriv runs the program in its own place, so the process id is the server's.
        QStringList all{QStringLiteral("--reuid=%1").arg(uid_),
                        QStringLiteral("--regid=%1").arg(gid_), QStringLiteral("--clear-groups"),
                        kPostgresBin + u'/' + program};
        all << args;
        process.start(QStringLiteral("setpriv"), all);
    }

    void Signal(int signal) {
        if (!server_ || server_->state() == QProcess::NotRunning) {
            return;
        }
        ::kill(static_cast<pid_t>(server_->processId()), signal);
        if (!server_->waitForFinished(30000)) {
            ::kill(static_cast<pid_t>(server_->processId()), SIGKILL);
            server_->waitForFinished(5000);
        }
        server_.reset();
    }

    QTemporaryDir dir_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    QString unavailable_;
    std::unique_ptr<QProcess> server_;
};

}  // namespace kq::test
