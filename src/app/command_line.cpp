#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include "link/client_world.h"
#include "link/irc_world.h"
#include "quizdata/folders.h"
#include "results/results_export.h"
#include "results/sql_results_store.h"

namespace kq {

namespace {

// The world a host on this system hosts in unless told otherwise: the chat client runs on
// Windows only.
QString DefaultWorld() {
#if defined(Q_OS_WIN)
    return QStringLiteral("client");
#else
    return QStringLiteral("practice");
#endif
}

// A refusal of ours: the program's name, the reason, and status 2.
struct Refusal {
    QString message;
};

[[noreturn]] void Fail(const QString& message) {
    throw Refusal{message};
}

// A library named with a folder is taken from the current folder as the host sees it; a bare
// name is left to the system's library search.
QString LibraryPath(const QString& value) {
    if (value.isEmpty()) {
        Fail(QStringLiteral("--link-library needs a file"));
    }
    if (!value.contains(u'/') && !value.contains(u'\\')) {
        return value;
    }
    return QDir::toNativeSeparators(QFileInfo(value).absoluteFilePath());
}

// A file holding a secret (a password, a private key) is used only when its owner, the one
// running the program, alone can read it. `what` names it in the refusal.
void RequireOwnerOnly(const QString& option, const QString& path, const QString& what) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        Fail(QStringLiteral("%1: \"%2\" is not a file").arg(option, path));
    }
#if defined(Q_OS_UNIX)
    if (info.ownerId() != ::getuid()) {
        Fail(QStringLiteral("%1: \"%2\" belongs to another user; the %3 must be your own")
                 .arg(option, path, what));
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.permissions() & others) {
        Fail(QStringLiteral("%1: \"%2\" can be read or changed by other users; make it "
                            "readable by its owner only (chmod 600)")
                 .arg(option, path));
    }
#else
    (void)what;
#endif
}

// The login password from a file that only its owner, the one running the program, can read:
// its first line, without the line break.
QString PasswordFromFile(const QString& path) {
    RequireOwnerOnly(QStringLiteral("--irc-sasl-password-file"), path,
                     QStringLiteral("password file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("--irc-sasl-password-file: \"%1\" cannot be read: %2")
                 .arg(path, file.errorString()));
    }
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    if (line.isEmpty()) {
        Fail(QStringLiteral("--irc-sasl-password-file: \"%1\" holds no password on its first "
                            "line")
                 .arg(path));
    }
    return QString::fromUtf8(line);
}

void ReadLogin(const QCommandLineParser& parser, const QCommandLineOption& account,
               const QCommandLineOption& passwordFile, const QCommandLineOption& plaintext,
               const std::function<QString(const char*)>& environment, IrcOptions& irc) {
    const QString fromEnvironment = environment("KESTRINE_IRC_SASL_PASSWORD");
    if (parser.isSet(passwordFile) && !fromEnvironment.isEmpty()) {
        Fail(
            QStringLiteral("the login password comes from KESTRINE_IRC_SASL_PASSWORD or from "
                           "--irc-sasl-password-file, not both"));
    }
    irc.loginPassword =
        parser.isSet(passwordFile) ? PasswordFromFile(parser.value(passwordFile)) : fromEnvironment;
    irc.account = parser.isSet(account) ? parser.value(account) : irc.nick;
    static const QRegularExpression accountName(QStringLiteral("^[^\\s\\x00:]{1,64}$"));
    if (!accountName.match(irc.account).hasMatch()) {
        Fail(QStringLiteral("--irc-account takes a name without blanks"));
    }
    if (parser.isSet(account) && irc.loginPassword.isEmpty()) {
        Fail(
            QStringLiteral("--irc-account needs the account's password, in "
                           "KESTRINE_IRC_SASL_PASSWORD or --irc-sasl-password-file"));
    }
    irc.allowPlaintextLogin = parser.isSet(plaintext);
    if (!irc.loginPassword.isEmpty() && !irc.address.tls && !irc.allowPlaintextLogin) {
        Fail(
            QStringLiteral("logging in over irc:// would send the password readable to anyone "
                           "on the way; use ircs://, or --irc-allow-plaintext-login to do it "
                           "all the same"));
    }
}

// A client certificate logs in with SASL EXTERNAL; it goes only over TLS, and its private key
// (in the certificate's file or one of its own) must be readable by its owner only.
void ReadCertificate(const QCommandLineParser& parser, const QCommandLineOption& cert,
                     const QCommandLineOption& key, IrcOptions& irc) {
    if (parser.isSet(key) && !parser.isSet(cert)) {
        Fail(QStringLiteral("--irc-cert-key goes with --irc-cert"));
    }
    if (!parser.isSet(cert)) {
        return;
    }
    if (!irc.address.tls) {
        Fail(QStringLiteral("--irc-cert logs in over TLS only; use ircs://"));
    }
    irc.certFile = parser.value(cert);
    irc.keyFile = parser.value(key);
    if (irc.keyFile.isEmpty()) {
        RequireOwnerOnly(QStringLiteral("--irc-cert"), irc.certFile,
                         QStringLiteral("file with the private key"));
    } else {
        if (!QFileInfo(irc.certFile).isFile()) {
            Fail(QStringLiteral("--irc-cert: \"%1\" is not a file").arg(irc.certFile));
        }
        RequireOwnerOnly(QStringLiteral("--irc-cert-key"), irc.keyFile,
                         QStringLiteral("private key"));
    }
}

AppOptions ReadOptions(const QStringList& arguments,
                       const std::function<QString(const char*)>& environment,
                       CommandLine& result) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs trivia quizzes in a chat world: the quiz manager lists, shows, deletes and creates "
        "quiz files (*.KTZ); the host console plays one over the world link."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quizDir(
        QStringLiteral("quiz-dir"),
        QStringLiteral("Working folder with the quiz files, the recovery log and the chat spool "
                       "(default: %1).")
            .arg(QDir::toNativeSeparators(DefaultWorkDir())),
        QStringLiteral("DIR"));
    const QCommandLineOption configDir(
        QStringLiteral("config-dir"),
        QStringLiteral("Folder for the settings files (default: %1).")
            .arg(QDir::toNativeSeparators(DefaultConfigDir())),
        QStringLiteral("DIR"));
    const QCommandLineOption world(
        QStringLiteral("world"),
        QStringLiteral("The chat world to host in: \"client\", the chat client's own world "
                       "through its link library (the default on Windows); \"practice\", the "
                       "built-in practice world with simulated players (the default elsewhere); "
                       "or an IRC channel, irc://HOST:PORT/#channel (ircs:// for TLS). An IRC "
                       "password is taken from the environment variable KESTRINE_IRC_PASSWORD."),
        QStringLiteral("WORLD"), DefaultWorld());
    const QCommandLineOption linkLibrary(
        QStringLiteral("link-library"),
        QStringLiteral("With --world client: the chat client's link library (default: %1, "
                       "found where the system finds libraries).")
            .arg(DefaultLinkLibrary()),
        QStringLiteral("PATH"));
    const QCommandLineOption avatar(
        QStringLiteral("avatar"),
        QStringLiteral("The host's avatar name: in the practice world (default: Quiz Host), or the "
                       "host's nick on IRC (default: QuizHost)."),
        QStringLiteral("NAME"));
    const QCommandLineOption players(
        QStringLiteral("players"),
        QStringLiteral("Number of simulated players in the practice world (default: 5)."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption skill(
        QStringLiteral("skill"),
        QStringLiteral("Chance from 0 to 1 that a simulated player answers correctly "
                       "(default: 0.6)."),
        QStringLiteral("P"), QStringLiteral("0.6"));
    const QCommandLineOption ircBurst(
        QStringLiteral("irc-burst"),
        QStringLiteral("IRC: lines the host may send at once before pacing starts (default: 5)."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption ircInterval(
        QStringLiteral("irc-interval-ms"),
        QStringLiteral("IRC: milliseconds between paced lines (default: 1000)."),
        QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption ircCa(
        QStringLiteral("irc-ca"),
        QStringLiteral("IRC over TLS: a file of extra certificates to trust, for a server with a "
                       "certificate of its own."),
        QStringLiteral("FILE"));
    const QCommandLineOption ircAccount(
        QStringLiteral("irc-account"),
        QStringLiteral("IRC: the account the host logs in to (default: the nick). The password "
                       "comes from the environment variable KESTRINE_IRC_SASL_PASSWORD or from "
                       "--irc-sasl-password-file."),
        QStringLiteral("NAME"));
    const QCommandLineOption ircPasswordFile(
        QStringLiteral("irc-sasl-password-file"),
        QStringLiteral("IRC: a file, readable by its owner only, whose first line is the "
                       "account's password."),
        QStringLiteral("FILE"));
    const QCommandLineOption ircPlaintextLogin(
        QStringLiteral("irc-allow-plaintext-login"),
        QStringLiteral("IRC: log in over irc:// without TLS too, where anyone on the way can read "
                       "the password."));
    const QCommandLineOption ircCert(
        QStringLiteral("irc-cert"),
        QStringLiteral("IRC over TLS: log in with this client certificate (SASL EXTERNAL), its "
                       "private key in the same file (readable by its owner only) or in "
                       "--irc-cert-key."),
        QStringLiteral("FILE"));
    const QCommandLineOption ircCertKey(
        QStringLiteral("irc-cert-key"),
        QStringLiteral("IRC: the private key of --irc-cert, in a file readable by its owner "
                       "only."),
        QStringLiteral("FILE"));
    const QCommandLineOption ircCompactScores(
        QStringLiteral("irc-compact-scores"),
        QStringLiteral("IRC: say a round's scores packed into as few lines as the server takes, "
                       "separated by \" | \", instead of a line a player."));
    const QCommandLineOption exportResults(
        QStringLiteral("export-results"),
        QStringLiteral("Write the standings of the games played (in the working folder's results) "
                       "into FILE and end: a web page if FILE ends in .html, else CSV."),
        QStringLiteral("FILE"));
    const QCommandLineOption season(
        QStringLiteral("season"),
        QStringLiteral("With --export-results: only the games from FROM to TO, days as "
                       "2026-01-31; either may be left out."),
        QStringLiteral("FROM..TO"));
    const QCommandLineOption resultsServer(
        QStringLiteral("results-server"),
        QStringLiteral("Keep the results on a PostgreSQL server that several hosts share instead "
                       "of the working folder's results.sqlite: postgresql://USER@HOST:PORT/"
                       "DATABASE, without the password, which comes from PGPASSWORD or "
                       "PostgreSQL's password file (~/.pgpass)."),
        QStringLiteral("URL"));
    for (const QCommandLineOption* option :
         {&quizDir, &configDir, &world, &linkLibrary, &avatar, &players, &skill, &ircBurst,
          &ircInterval, &ircCa, &ircAccount, &ircPasswordFile, &ircPlaintextLogin, &ircCert,
          &ircCertKey, &ircCompactScores, &exportResults, &season, &resultsServer}) {
        parser.addOption(*option);
    }
    const ImportCommandLine importLine;
    importLine.AddTo(parser);
    const ExportQuizCommandLine exportQuizLine;
    exportQuizLine.AddTo(parser);
    if (!parser.parse(arguments)) {
        // As Qt's own processing of the command line says it, with its status.
        result.outcome = CommandLine::Outcome::Refused;
        result.text = QStringLiteral("kestrine-quiz: ") + parser.errorText() + u'\n';
        result.exitCode = 1;
        return {};
    }
    if (parser.isSet(QStringLiteral("help"))) {
        result.outcome = CommandLine::Outcome::Show;
        result.text = parser.helpText();
        return {};
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.outcome = CommandLine::Outcome::Show;
        result.text = QCoreApplication::applicationName() + u' ' +
                      QCoreApplication::applicationVersion() + u'\n';
        return {};
    }

    AppOptions options;
    QString importError;
    options.import = importLine.Read(parser, &importError);
    if (!importError.isEmpty()) {
        Fail(importError);
    }
    QString exportQuizError;
    options.exportQuiz = exportQuizLine.Read(parser, &exportQuizError);
    if (!exportQuizError.isEmpty()) {
        Fail(exportQuizError);
    }
    if (parser.isSet(season) && !parser.isSet(exportResults)) {
        Fail(QStringLiteral("--season applies to --export-results only"));
    }
    if (parser.isSet(exportResults)) {
        if (parser.value(exportResults).isEmpty()) {
            Fail(QStringLiteral("--export-results needs a file"));
        }
        const std::optional<Season> range = parser.isSet(season) ? ParseSeason(parser.value(season))
                                                                 : std::optional<Season>(Season{});
        if (!range) {
            Fail(QStringLiteral("--season takes FROM..TO, days as 2026-01-31"));
        }
        options.exportResults =
            AppOptions::ResultsExport{QDir(parser.value(exportResults)).absolutePath(), *range};
    }
    if (parser.isSet(resultsServer)) {
        const QString refusal = SqlResultsStore::CheckServerAddress(parser.value(resultsServer));
        if (!refusal.isEmpty()) {
            Fail(QStringLiteral("--results-server: ") + refusal);
        }
        options.resultsServer = parser.value(resultsServer);
    }
    options.folders.workDir =
        parser.isSet(quizDir) ? QDir(parser.value(quizDir)).absolutePath() : DefaultWorkDir();
    options.folders.configDir =
        parser.isSet(configDir) ? QDir(parser.value(configDir)).absolutePath() : DefaultConfigDir();
    bool ok = false;
    const bool client = parser.value(world) == QStringLiteral("client");
    if (parser.isSet(linkLibrary) && !client) {
        Fail(QStringLiteral("--link-library applies to --world client only"));
    }
    if (client) {
        options.world.kind = WorldChoice::Kind::Client;
        if (parser.isSet(linkLibrary)) {
            options.world.client.library = LibraryPath(parser.value(linkLibrary));
        }
    } else if (parser.value(world) != QStringLiteral("practice")) {
        QString why;
        const auto address = ParseIrcAddress(parser.value(world), &why);
        if (!address) {
            Fail(QStringLiteral("unknown world \"%1\": %2").arg(parser.value(world), why));
        }
        IrcOptions irc;
        irc.address = *address;
        irc.nick = parser.isSet(avatar) ? parser.value(avatar) : QStringLiteral("QuizHost");
        if (!IsValidNick(irc.nick)) {
            Fail(QStringLiteral("\"%1\" is not a nick an IRC server accepts").arg(irc.nick));
        }
        irc.password = environment("KESTRINE_IRC_PASSWORD");
        irc.burst = parser.value(ircBurst).toInt(&ok);
        if (!ok || irc.burst < 1 || irc.burst > 100) {
            Fail(QStringLiteral("--irc-burst takes a whole number from 1 to 100"));
        }
        irc.intervalMs = parser.value(ircInterval).toInt(&ok);
        if (!ok || irc.intervalMs < 10 || irc.intervalMs > 60000) {
            Fail(QStringLiteral("--irc-interval-ms takes a whole number from 10 to 60000"));
        }
        irc.caFile = parser.value(ircCa);
        irc.compactScores = parser.isSet(ircCompactScores);
        ReadLogin(parser, ircAccount, ircPasswordFile, ircPlaintextLogin, environment, irc);
        ReadCertificate(parser, ircCert, ircCertKey, irc);
        options.world.kind = WorldChoice::Kind::Irc;
        options.world.irc = irc;
    }
    options.world.practice.avatar =
        parser.isSet(avatar) ? parser.value(avatar).trimmed() : QStringLiteral("Quiz Host");
    if (options.world.practice.avatar.isEmpty()) {
        Fail(QStringLiteral("--avatar needs a name"));
    }
    options.world.practice.players = parser.value(players).toInt(&ok);
    if (!ok || options.world.practice.players < 0 || options.world.practice.players > 200) {
        Fail(QStringLiteral("--players takes a whole number from 0 to 200"));
    }
    options.world.practice.skill = parser.value(skill).toDouble(&ok);
    if (!ok || options.world.practice.skill < 0.0 || options.world.practice.skill > 1.0) {
        Fail(QStringLiteral("--skill takes a number from 0 to 1"));
    }
    return options;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments,
                             const std::function<QString(const char* name)>& environment) {
    CommandLine result;
    try {
        AppOptions options = ReadOptions(arguments, environment, result);
        if (result.outcome == CommandLine::Outcome::Run) {
            result.options = std::move(options);
        }
    } catch (const Refusal& refusal) {
        result.outcome = CommandLine::Outcome::Refused;
        result.text = QStringLiteral("kestrine-quiz: ") + refusal.message + u'\n';
        result.exitCode = 2;
    }
    return result;
}

}  // namespace kq
