/*
 * Turns the program's arguments into AppOptions, or into a text to print and a status, without
 * ending the process. Option groups each add their options to one QCommandLineParser before
 * parsing and read them back afterwards. A group refuses input by throwing a Refusal through Fail,
 * which ParseCommandLine turns into status 2; the parser's own errors give status 1, and --help
 * and --version give text to show. Groups are added in help order but read in a fixed, different
 * order. The client, practice, IRC, login and certificate groups are reached only through
 * WorldGroup, and the login and certificate checks rely on the IRC address and nick being read
 * first.
 */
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
    // This is --world's default value, so parser.value gives it when the option is absent and
    // WorldGroup's Read never sees an empty world.
    return QStringLiteral("client");
#else
    return QStringLiteral("practice");
#endif
}

// A refusal of ours: the program's name, the reason, and status 2.
struct Refusal {
    // Only the reason; ParseCommandLine adds the program's name in front and the line break after
    // it.
    QString message;
};

// Throwing lets any Read, however deeply nested, stop at the first problem; only ParseCommandLine
// catches Refusal, so Fail is meant to be reached only from within ReadOptions.
[[noreturn]] void Fail(const QString& message) {
    throw Refusal{message};
}

// A library named with a folder is taken from the current folder as the host sees it; a bare
// name is left to the system's library search.
QString LibraryPath(const QString& value) {
    // The option was given with an empty value, as in --link-library= with nothing after it.
    if (value.isEmpty()) {
        Fail(QStringLiteral("--link-library needs a file"));
    }
    // Either separator marks a path, so "x/y.so" becomes absolute against the current folder while
    // "y.so" is returned unchanged.
    if (!value.contains(u'/') && !value.contains(u'\\')) {
        return value;
    }
    // Made absolute now, so the path no longer depends on the current folder at the moment the
    // library is loaded.
    return QDir::toNativeSeparators(QFileInfo(value).absoluteFilePath());
}

// A file holding a secret (a password, a private key) is used only when its owner, the one
// running the program, alone can read it. `what` names it in the refusal.
void RequireOwnerOnly(const QString& option, const QString& path, const QString& what) {
    // On systems other than Unix, only this is-a-file check is made.
    const QFileInfo info(path);
    // isFile is false both for a missing path and for a folder, so both are refused before any
    // permission check.
    if (!info.isFile()) {
        Fail(QStringLiteral("%1: \"%2\" is not a file").arg(option, path));
    }
#if defined(Q_OS_UNIX)
    // Compared with the real user id of the process, so a file owned by anyone else is refused,
    // however tight its permissions are.
    if (info.ownerId() != ::getuid()) {
        Fail(QStringLiteral("%1: \"%2\" belongs to another user; the %3 must be your own")
                 .arg(option, path, what));
    }
    // Every group and other bit counts, execute included: a mode of 0640 or 0601 is refused, while
    // 0600 or 0400 passes.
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
    // The owner check runs before the file is opened, so an exposed file is refused without ever
    // being read.
    RequireOwnerOnly(QStringLiteral("--irc-sasl-password-file"), path,
                     QStringLiteral("password file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("--irc-sasl-password-file: \"%1\" cannot be read: %2")
                 .arg(path, file.errorString()));
    }
    // The read is bounded, so a huge file with no line break is not read into memory whole.
    QByteArray line = file.readLine(4096);
    // Strips any run of trailing CR and LF, so a file saved with CRLF line ends gives the same
    // password; other trailing blanks stay part of it.
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    // An empty file, or one that starts with a line break, is refused here rather than falling
    // back to the environment's password.
    if (line.isEmpty()) {
        Fail(QStringLiteral("--irc-sasl-password-file: \"%1\" holds no password on its first "
                            "line")
                 .arg(path));
    }
    // The bytes are taken as UTF-8.
    return QString::fromUtf8(line);
}

using Environment = std::function<QString(const char*)>;

// A group of options that belong together: it adds its options to the parser and reads them
// into the program's options, refusing (with Fail) what it cannot take.
class OptionGroup {
public:
    virtual ~OptionGroup() = default;
    // Called for every group before parsing, so that the parser knows all the options.
    virtual void AddTo(QCommandLineParser& parser) const = 0;
    // Called only after a successful parse that asked for neither help nor version; it writes only
    // its own part of the options.
    virtual void Read(const QCommandLineParser& parser, AppOptions& options) const = 0;
};

// The working folder and the settings folder.
class FolderGroup final : public OptionGroup {
public:
    void AddTo(QCommandLineParser& parser) const override {
        parser.addOption(quizDir_);
        parser.addOption(configDir_);
    }

    void Read(const QCommandLineParser& parser, AppOptions& options) const override {
        // A relative folder is made absolute against the current folder at the time of parsing;
        // with no option, the defaults from the folders module are used as given.
        options.folders.workDir =
            parser.isSet(quizDir_) ? QDir(parser.value(quizDir_)).absolutePath() : DefaultWorkDir();
        options.folders.configDir = parser.isSet(configDir_)
                                        ? QDir(parser.value(configDir_)).absolutePath()
                                        : DefaultConfigDir();
    }

private:
    // The help text shows the default folder as it is on this system, with native separators.
    const QCommandLineOption quizDir_{
        QStringLiteral("quiz-dir"),
        QStringLiteral("Working folder with the quiz files, the recovery log and the chat spool "
                       "(default: %1).")
            .arg(QDir::toNativeSeparators(DefaultWorkDir())),
        QStringLiteral("DIR")};
    const QCommandLineOption configDir_{
        QStringLiteral("config-dir"),
        QStringLiteral("Folder for the settings files (default: %1).")
            .arg(QDir::toNativeSeparators(DefaultConfigDir())),
        QStringLiteral("DIR")};
};

// --world client: the chat client's own world through its link library.
class ClientGroup {
public:
    void AddTo(QCommandLineParser& parser) const { parser.addOption(linkLibrary_); }

    // `chosen`: the world named is the client's.
    void Read(const QCommandLineParser& parser, bool chosen, WorldChoice& world) const {
        // Refused whenever another world is chosen, so the option is never silently ignored.
        if (parser.isSet(linkLibrary_) && !chosen) {
            Fail(QStringLiteral("--link-library applies to --world client only"));
        }
        if (!chosen) {
            return;
        }
        // For the practice world, nothing here or in WorldGroup sets the kind, so it keeps
        // WorldChoice's default.
        world.kind = WorldChoice::Kind::Client;
        // Without the option, client.library is left as WorldChoice has it.
        if (parser.isSet(linkLibrary_)) {
            world.client.library = LibraryPath(parser.value(linkLibrary_));
        }
    }

private:
    const QCommandLineOption linkLibrary_{
        QStringLiteral("link-library"),
        QStringLiteral("With --world client: the chat client's link library (default: %1, "
                       "found where the system finds libraries).")
            .arg(DefaultLinkLibrary()),
        QStringLiteral("PATH")};
};

// The practice world's simulated players; the host's avatar there comes from --avatar, which
// every world reads.
class PracticeGroup {
public:
    void AddTo(QCommandLineParser& parser) const {
        parser.addOption(players_);
        parser.addOption(skill_);
    }

    void Read(const QCommandLineParser& parser, const QCommandLineOption& avatar,
              PracticeOptions& practice) const {
        // The name is trimmed, so an avatar of only blanks is refused as empty.
        practice.avatar =
            parser.isSet(avatar) ? parser.value(avatar).trimmed() : QStringLiteral("Quiz Host");
        if (practice.avatar.isEmpty()) {
            Fail(QStringLiteral("--avatar needs a name"));
        }
        bool ok = false;
        // Both options always have text thanks to their defaults "5" and "0.6", so ok is false
        // only for text such as "five".
        practice.players = parser.value(players_).toInt(&ok);
        // For example, 201 or -1 is refused, while 0 is allowed.
        if (!ok || practice.players < 0 || practice.players > 200) {
            Fail(QStringLiteral("--players takes a whole number from 0 to 200"));
        }
        practice.skill = parser.value(skill_).toDouble(&ok);
        if (!ok || practice.skill < 0.0 || practice.skill > 1.0) {
            Fail(QStringLiteral("--skill takes a number from 0 to 1"));
        }
    }

private:
    const QCommandLineOption players_{
        QStringLiteral("players"),
        QStringLiteral("Number of simulated players in the practice world (default: 5)."),
        QStringLiteral("N"), QStringLiteral("5")};
    const QCommandLineOption skill_{
        QStringLiteral("skill"),
        QStringLiteral("Chance from 0 to 1 that a simulated player answers correctly "
                       "(default: 0.6)."),
        QStringLiteral("P"), QStringLiteral("0.6")};
};

// The IRC host's login to an account: a password from the environment or a file, sent over
// TLS unless the host allows otherwise.
class LoginGroup {
public:
    // Keeps only a reference, so the Environment has to outlive the group; the one passed to
    // ParseCommandLine does, for the whole parse.
    explicit LoginGroup(const Environment& environment) : environment_(environment) {}

    void AddTo(QCommandLineParser& parser) const {
        parser.addOption(account_);
        parser.addOption(passwordFile_);
        parser.addOption(plaintext_);
    }

    // After the nick and the address have been read.
    void Read(const QCommandLineParser& parser, IrcOptions& irc) const {
        // Read even without --irc-account, so a password set there logs in with the nick as the
        // account.
        const QString fromEnvironment = environment_("KESTRINE_IRC_SASL_PASSWORD");
        if (parser.isSet(passwordFile_) && !fromEnvironment.isEmpty()) {
            Fail(
                QStringLiteral("the login password comes from KESTRINE_IRC_SASL_PASSWORD or from "
                               "--irc-sasl-password-file, not both"));
        }
        // PasswordFromFile can Fail on its own, so a bad file is reported before any account
        // check.
        irc.loginPassword = parser.isSet(passwordFile_)
                                ? PasswordFromFile(parser.value(passwordFile_))
                                : fromEnvironment;
        // This is why the nick must be read first: the account defaults to it.
        irc.account = parser.isSet(account_) ? parser.value(account_) : irc.nick;
        // From 1 to 64 characters with no whitespace, NUL or colon; a nick used as the default
        // account has to pass this check too.
        static const QRegularExpression accountName(QStringLiteral("^[^\\s\\x00:]{1,64}$"));
        if (!accountName.match(irc.account).hasMatch()) {
            Fail(QStringLiteral("--irc-account takes a name without blanks"));
        }
        // Only an explicit --irc-account demands a password; with the nick as the account, an
        // empty password is let through.
        if (parser.isSet(account_) && irc.loginPassword.isEmpty()) {
            Fail(
                QStringLiteral("--irc-account needs the account's password, in "
                               "KESTRINE_IRC_SASL_PASSWORD or --irc-sasl-password-file"));
        }
        irc.allowPlaintextLogin = parser.isSet(plaintext_);
        if (!irc.loginPassword.isEmpty() && !irc.address.tls && !irc.allowPlaintextLogin) {
            Fail(
                QStringLiteral("logging in over irc:// would send the password readable to "
                               "anyone on the way; use ircs://, or --irc-allow-plaintext-login "
                               "to do it all the same"));
        }
    }

private:
    const Environment& environment_;
    const QCommandLineOption account_{
        QStringLiteral("irc-account"),
        QStringLiteral("IRC: the account the host logs in to (default: the nick). The password "
                       "comes from the environment variable KESTRINE_IRC_SASL_PASSWORD or from "
                       "--irc-sasl-password-file."),
        QStringLiteral("NAME")};
    const QCommandLineOption passwordFile_{
        QStringLiteral("irc-sasl-password-file"),
        QStringLiteral("IRC: a file, readable by its owner only, whose first line is the "
                       "account's password."),
        QStringLiteral("FILE")};
    const QCommandLineOption plaintext_{
        QStringLiteral("irc-allow-plaintext-login"),
        QStringLiteral("IRC: log in over irc:// without TLS too, where anyone on the way can read "
                       "the password.")};
};

// A client certificate logs in with SASL EXTERNAL; it goes only over TLS, and its private key
// (in the certificate's file or one of its own) must be readable by its owner only.
class CertificateGroup {
public:
    void AddTo(QCommandLineParser& parser) const {
        parser.addOption(cert_);
        parser.addOption(key_);
    }

    void Read(const QCommandLineParser& parser, IrcOptions& irc) const {
        // The key alone is refused, even over TLS.
        if (parser.isSet(key_) && !parser.isSet(cert_)) {
            Fail(QStringLiteral("--irc-cert-key goes with --irc-cert"));
        }
        if (!parser.isSet(cert_)) {
            return;
        }
        // Relies on IrcGroup having set irc.address before this Read.
        if (!irc.address.tls) {
            Fail(QStringLiteral("--irc-cert logs in over TLS only; use ircs://"));
        }
        // keyFile is empty when --irc-cert-key is absent, and that selects the one-file case
        // below.
        irc.certFile = parser.value(cert_);
        irc.keyFile = parser.value(key_);
        // With no separate key, the certificate's file holds the key and gets the owner-only
        // check; otherwise it only has to be a file, and the owner-only rule moves to the key.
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

private:
    const QCommandLineOption cert_{
        QStringLiteral("irc-cert"),
        QStringLiteral("IRC over TLS: log in with this client certificate (SASL EXTERNAL), its "
                       "private key in the same file (readable by its owner only) or in "
                       "--irc-cert-key."),
        QStringLiteral("FILE")};
    const QCommandLineOption key_{
        QStringLiteral("irc-cert-key"),
        QStringLiteral("IRC: the private key of --irc-cert, in a file readable by its owner "
                       "only."),
        QStringLiteral("FILE")};
};

// An IRC channel as the world: the pace of the host's lines, the server's certificates, the
// login, and how the scores are said.
class IrcGroup {
public:
    // This group and its LoginGroup hold references to the same Environment.
    explicit IrcGroup(const Environment& environment)
        : environment_(environment), login_(environment) {}

    void AddTo(QCommandLineParser& parser) const {
        // These three are added first, then the login and certificate options, and so --help lists
        // them in that order.
        for (const QCommandLineOption* option : {&burst_, &interval_, &ca_}) {
            parser.addOption(*option);
        }
        login_.AddTo(parser);
        certificate_.AddTo(parser);
        parser.addOption(compactScores_);
    }

    // `world` is the --world given, neither the client's nor the practice world.
    void Read(const QCommandLineParser& parser, const QString& world,
              const QCommandLineOption& avatar, WorldChoice& choice) const {
        QString why;
        // Every world other than "client" and "practice" comes here; `why` receives the parser's
        // reason when the text is no IRC address.
        const auto address = ParseIrcAddress(world, &why);
        if (!address) {
            Fail(QStringLiteral("unknown world \"%1\": %2").arg(world, why));
        }
        IrcOptions irc;
        irc.address = *address;
        // Unlike the practice avatar, the nick is not trimmed, and its default has no blank.
        irc.nick = parser.isSet(avatar) ? parser.value(avatar) : QStringLiteral("QuizHost");
        if (!IsValidNick(irc.nick)) {
            Fail(QStringLiteral("\"%1\" is not a nick an IRC server accepts").arg(irc.nick));
        }
        // The server password has no option of its own: it is whatever the environment function
        // returns for this name.
        irc.password = environment_("KESTRINE_IRC_PASSWORD");
        bool ok = false;
        // For example, --irc-burst 0 is refused; burst and interval always have text because of
        // their defaults, 5 and 1000.
        irc.burst = parser.value(burst_).toInt(&ok);
        if (!ok || irc.burst < 1 || irc.burst > 100) {
            Fail(QStringLiteral("--irc-burst takes a whole number from 1 to 100"));
        }
        irc.intervalMs = parser.value(interval_).toInt(&ok);
        // Between 10 ms and 60 s between paced lines.
        if (!ok || irc.intervalMs < 10 || irc.intervalMs > 60000) {
            Fail(QStringLiteral("--irc-interval-ms takes a whole number from 10 to 60000"));
        }
        // Unlike the key files, the extra certificate file is not checked here.
        irc.caFile = parser.value(ca_);
        irc.compactScores = parser.isSet(compactScores_);
        // Login comes before the certificate, and both after the address and nick: both read
        // irc.address.tls, and login also reads irc.nick.
        login_.Read(parser, irc);
        certificate_.Read(parser, irc);
        // `choice` changes only once every check has passed, since Fail throws before these lines.
        choice.kind = WorldChoice::Kind::Irc;
        choice.irc = irc;
    }

private:
    const Environment& environment_;
    const QCommandLineOption burst_{
        QStringLiteral("irc-burst"),
        QStringLiteral("IRC: lines the host may send at once before pacing starts (default: 5)."),
        QStringLiteral("N"), QStringLiteral("5")};
    const QCommandLineOption interval_{
        QStringLiteral("irc-interval-ms"),
        QStringLiteral("IRC: milliseconds between paced lines (default: 1000)."),
        QStringLiteral("MS"), QStringLiteral("1000")};
    const QCommandLineOption ca_{
        QStringLiteral("irc-ca"),
        QStringLiteral("IRC over TLS: a file of extra certificates to trust, for a server with a "
                       "certificate of its own."),
        QStringLiteral("FILE")};
    const LoginGroup login_;
    const CertificateGroup certificate_;
    const QCommandLineOption compactScores_{
        QStringLiteral("irc-compact-scores"),
        QStringLiteral("IRC: say a round's scores packed into as few lines as the server takes, "
                       "separated by \" | \", instead of a line a player.")};
};

// The world to host in, and the host's avatar in it.
class WorldGroup final : public OptionGroup {
public:
    explicit WorldGroup(const Environment& environment) : irc_(environment) {}

    void AddTo(QCommandLineParser& parser) const override {
        parser.addOption(world_);
        client_.AddTo(parser);
        parser.addOption(avatar_);
        practice_.AddTo(parser);
        irc_.AddTo(parser);
    }

    // The practice world's options are read (and checked) whichever world is chosen.
    void Read(const QCommandLineParser& parser, AppOptions& options) const override {
        const QString world = parser.value(world_);
        // Compared exactly, so "Client" goes to IrcGroup as an IRC address.
        const bool client = world == QStringLiteral("client");
        // Called for every world, so that --link-library is refused outside the client world.
        client_.Read(parser, client, options.world);
        if (!client && world != QStringLiteral("practice")) {
            irc_.Read(parser, world, avatar_, options.world);
        }
        // Runs last and for every world, so on IRC a bad --players or --skill is still refused,
        // after the IRC checks.
        practice_.Read(parser, avatar_, options.world.practice);
    }

private:
    const QCommandLineOption world_{
        QStringLiteral("world"),
        QStringLiteral("The chat world to host in: \"client\", the chat client's own world "
                       "through its link library (the default on Windows); \"practice\", the "
                       "built-in practice world with simulated players (the default elsewhere); "
                       "or an IRC channel, irc://HOST:PORT/#channel (ircs:// for TLS). An IRC "
                       "password is taken from the environment variable KESTRINE_IRC_PASSWORD."),
        QStringLiteral("WORLD"), DefaultWorld()};
    const ClientGroup client_;
    const QCommandLineOption avatar_{
        QStringLiteral("avatar"),
        QStringLiteral("The host's avatar name: in the practice world (default: Quiz Host), or the "
                       "host's nick on IRC (default: QuizHost)."),
        QStringLiteral("NAME")};
    const PracticeGroup practice_;
    const IrcGroup irc_;
};

// The results kept of the games: exported into a file, or kept on a server.
class ResultsGroup final : public OptionGroup {
public:
    void AddTo(QCommandLineParser& parser) const override {
        for (const QCommandLineOption* option : {&exportResults_, &season_, &server_}) {
            parser.addOption(*option);
        }
    }

    void Read(const QCommandLineParser& parser, AppOptions& options) const override {
        // --season without --export-results is refused before anything else in this group.
        if (parser.isSet(season_) && !parser.isSet(exportResults_)) {
            Fail(QStringLiteral("--season applies to --export-results only"));
        }
        if (parser.isSet(exportResults_)) {
            // The option was given with an empty value, as in --export-results= with nothing after
            // it.
            if (parser.value(exportResults_).isEmpty()) {
                Fail(QStringLiteral("--export-results needs a file"));
            }
            // Without --season, a default-made Season is used; a --season that ParseSeason cannot
            // read gives nullopt and a refusal.
            const std::optional<Season> range = parser.isSet(season_)
                                                    ? ParseSeason(parser.value(season_))
                                                    : std::optional<Season>(Season{});
            if (!range) {
                Fail(QStringLiteral("--season takes FROM..TO, days as 2026-01-31"));
            }
            // The file is made absolute now, against the current folder.
            options.exportResults = AppOptions::ResultsExport{
                QDir(parser.value(exportResults_)).absolutePath(), *range};
        }
        if (parser.isSet(server_)) {
            // An empty answer means the address is accepted; any other text is the reason, shown
            // after the option's name.
            const QString refusal = SqlResultsStore::CheckServerAddress(parser.value(server_));
            if (!refusal.isEmpty()) {
                Fail(QStringLiteral("--results-server: ") + refusal);
            }
            // Stored as given; without the option resultsServer stays empty, which selects the
            // working folder's file.
            options.resultsServer = parser.value(server_);
        }
    }

private:
    const QCommandLineOption exportResults_{
        QStringLiteral("export-results"),
        QStringLiteral("Write the standings of the games played (in the working folder's results) "
                       "into FILE and end: a web page if FILE ends in .html, else CSV."),
        QStringLiteral("FILE")};
    const QCommandLineOption season_{
        QStringLiteral("season"),
        QStringLiteral("With --export-results: only the games from FROM to TO, days as "
                       "2026-01-31; either may be left out."),
        QStringLiteral("FROM..TO")};
    const QCommandLineOption server_{
        QStringLiteral("results-server"),
        QStringLiteral("Keep the results on a PostgreSQL server that several hosts share instead "
                       "of the working folder's results.sqlite: postgresql://USER@HOST:PORT/"
                       "DATABASE, without the password, which comes from PGPASSWORD or "
                       "PostgreSQL's password file (~/.pgpass)."),
        QStringLiteral("URL")};
};

// --import and --export-quiz, and the options that go with them.
class ImportGroup final : public OptionGroup {
public:
    void AddTo(QCommandLineParser& parser) const override {
        line_.AddTo(parser);
        exportLine_.AddTo(parser);
    }

    // Each command line reports a problem through `error` instead of throwing, and a non-empty
    // error becomes a refusal here.
    void Read(const QCommandLineParser& parser, AppOptions& options) const override {
        QString error;
        options.import = line_.Read(parser, &error);
        if (!error.isEmpty()) {
            Fail(error);
        }
        // `error` is reused: it is still empty at this point, because a non-empty one would
        // already have failed.
        options.exportQuiz = exportLine_.Read(parser, &error);
        if (!error.isEmpty()) {
            Fail(error);
        }
    }

private:
    const ImportCommandLine line_;
    const ExportQuizCommandLine exportLine_;
};

AppOptions ReadOptions(const QStringList& arguments, const Environment& environment,
                       CommandLine& result) {
    // The parser is local to the call, so nothing carries over from one parse to the next.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs trivia quizzes in a chat world: the quiz manager lists, shows, deletes and creates "
        "quiz files (*.KTZ); the host console plays one over the world link."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The groups live only for this call, and every Read below runs while they are still alive.
    const FolderGroup folders;
    const WorldGroup world(environment);
    const ResultsGroup results;
    const ImportGroup import;
    // In the order --help lists them.
    for (const OptionGroup* group :
         std::initializer_list<const OptionGroup*>{&folders, &world, &results, &import}) {
        group->AddTo(parser);
    }
    // parse, not process, so an unknown option gives a result instead of ending the process.
    if (!parser.parse(arguments)) {
        // As Qt's own processing of the command line says it, with its status.
        result.outcome = CommandLine::Outcome::Refused;
        result.text = QStringLiteral("kestrine-quiz: ") + parser.errorText() + u'\n';
        // Status 1 for the parser's own errors, against 2 for a group's refusal.
        result.exitCode = 1;
        // The empty options are dropped, since the outcome is no longer Run.
        return {};
    }
    // Help wins over version and over every group's checks, so --help with a bad --players still
    // shows the help.
    if (parser.isSet(QStringLiteral("help"))) {
        result.outcome = CommandLine::Outcome::Show;
        result.text = parser.helpText();
        return {};
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.outcome = CommandLine::Outcome::Show;
        // The name and the version are those main sets on QCoreApplication before it parses.
        result.text = QCoreApplication::applicationName() + u' ' +
                      QCoreApplication::applicationVersion() + u'\n';
        return {};
    }
    AppOptions options;
    // In this order, so that of two mistakes the host always hears of the same one.
    for (const OptionGroup* group :
         std::initializer_list<const OptionGroup*>{&import, &results, &folders, &world}) {
        // The first group to Fail stops the loop: --season without --export-results, given
        // together with a bad --players, reports only the season.
        group->Read(parser, options);
    }
    return options;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments,
                             const std::function<QString(const char* name)>& environment) {
    CommandLine result;
    try {
        // ReadOptions fills `result` itself only for a parser error, help or version; after a
        // thrown Refusal, the catch below fills it.
        AppOptions options = ReadOptions(arguments, environment, result);
        if (result.outcome == CommandLine::Outcome::Run) {
            // Moved only on Run, so a Show or Refused result carries default options.
            result.options = std::move(options);
        }
    } catch (const Refusal& refusal) {
        result.outcome = CommandLine::Outcome::Refused;
        // The same prefix as the parser's own errors, so both kinds of message look alike.
        result.text = QStringLiteral("kestrine-quiz: ") + refusal.message + u'\n';
        result.exitCode = 2;
    }
    return result;
}

}  // namespace kq
