// The command line read as the program reads it: each option into the program's options, and
// each refusal with its message and exit status.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kq {
namespace {

// Puts the program's name first, as argv does; the refusal texts checked below begin with that
// name.
QStringList Args(std::initializer_list<const char*> arguments) {
    QStringList list{QStringLiteral("kestrine-quiz")};
    for (const char* argument : arguments) {
        list << QString::fromUtf8(argument);
    }
    return list;
}

// The environment the program would see: only the IRC password is set.
QString Environment(const char* name) {
    // Any other name reads as unset, so no test depends on the real environment.
    return qstrcmp(name, "KESTRINE_IRC_PASSWORD") == 0 ? QStringLiteral("s3cret") : QString();
}

CommandLine Parse(std::initializer_list<const char*> arguments) {
    // Each test but the login-password one parses through this environment, so the IRC password
    // comes out as s3cret.
    return ParseCommandLine(Args(arguments), Environment);
}

TEST(CommandLine, ReadsEachOption) {
    // Every practice option at once, next to the folder options.
    const CommandLine practice =
        Parse({"--quiz-dir", "/tmp/q", "--config-dir", "/tmp/c", "--world", "practice", "--avatar",
               " Ann Host ", "--players", "12", "--skill", "0.25"});
    // ASSERT rather than EXPECT: a refused parse has no options worth checking, and the streamed
    // text shows the refusal's message.
    ASSERT_EQ(practice.outcome, CommandLine::Outcome::Run) << practice.text.toStdString();
    EXPECT_EQ(practice.options.folders.workDir, QStringLiteral("/tmp/q"));
    EXPECT_EQ(practice.options.folders.configDir, QStringLiteral("/tmp/c"));
    EXPECT_EQ(practice.options.world.kind, WorldChoice::Kind::Practice);
    // The avatar's blanks at both ends are dropped: " Ann Host " gives "Ann Host".
    EXPECT_EQ(practice.options.world.practice.avatar, QStringLiteral("Ann Host"));
    EXPECT_EQ(practice.options.world.practice.players, 12);
    // 0.25 is exact as a double, so plain equality holds.
    EXPECT_EQ(practice.options.world.practice.skill, 0.25);

    const CommandLine irc = Parse({"--world", "ircs://irc.example.org:6697/#trivia", "--avatar",
                                   "Host", "--irc-burst", "3", "--irc-interval-ms", "1500",
                                   "--irc-ca", "/tmp/ca.pem", "--irc-compact-scores"});
    ASSERT_EQ(irc.outcome, CommandLine::Outcome::Run) << irc.text.toStdString();
    EXPECT_EQ(irc.options.world.kind, WorldChoice::Kind::Irc);
    EXPECT_EQ(irc.options.world.irc.nick, QStringLiteral("Host"));
    EXPECT_EQ(irc.options.world.irc.burst, 3);
    EXPECT_EQ(irc.options.world.irc.intervalMs, 1500);
    EXPECT_EQ(irc.options.world.irc.caFile, QStringLiteral("/tmp/ca.pem"));
    // --irc-compact-scores is a flag and takes no value.
    EXPECT_TRUE(irc.options.world.irc.compactScores);
    // The password comes from the environment, and from nowhere else.
    EXPECT_EQ(irc.options.world.irc.password, QStringLiteral("s3cret"));

    const CommandLine client = Parse({"--world", "client", "--link-library", "sub/link.dll"});
    ASSERT_EQ(client.outcome, CommandLine::Outcome::Run) << client.text.toStdString();
    EXPECT_EQ(client.options.world.kind, WorldChoice::Kind::Client);
    // A library named with a folder is taken from the current folder.
    EXPECT_EQ(
        client.options.world.client.library,
        QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("sub/link.dll"))));
    // A bare file name is kept as given, not made absolute.
    const CommandLine bare = Parse({"--world", "client", "--link-library", "other.dll"});
    EXPECT_EQ(bare.options.world.client.library, QStringLiteral("other.dll"));
}

// Import options stay as text, even the counts: --rounds 8 is compared as the string "8".
TEST(CommandLine, ReadsAnImport) {
    const CommandLine batch = Parse({"--import", "bank.gift", "--title", "Capitals", "--rounds",
                                     "8", "--tie-breakers", "2", "--out", "caps", "--split"});
    ASSERT_EQ(batch.outcome, CommandLine::Outcome::Run) << batch.text.toStdString();
    // ASSERT, so the dereferences below never touch an empty optional.
    ASSERT_TRUE(batch.options.import.has_value());
    EXPECT_EQ(batch.options.import->file, QStringLiteral("bank.gift"));
    EXPECT_EQ(batch.options.import->title, QStringLiteral("Capitals"));
    EXPECT_EQ(batch.options.import->rounds, QStringLiteral("8"));
    EXPECT_EQ(batch.options.import->tieBreakers, QStringLiteral("2"));
    EXPECT_EQ(batch.options.import->out, QStringLiteral("caps"));
    EXPECT_TRUE(batch.options.import->split);
    // Without --import the optional stays empty.
    EXPECT_FALSE(Parse({}).options.import.has_value());
}

TEST(CommandLine, ReadsAResultsExport) {
    // A relative output file is made absolute against the current folder, and the season's
    // FROM..TO gives both dates.
    const CommandLine season =
        Parse({"--export-results", "out/standings.html", "--season", "2026-01-01..2026-06-30"});
    ASSERT_EQ(season.outcome, CommandLine::Outcome::Run) << season.text.toStdString();
    ASSERT_TRUE(season.options.exportResults.has_value());
    EXPECT_EQ(season.options.exportResults->file,
              QDir::current().absoluteFilePath(QStringLiteral("out/standings.html")));
    // "2026-01-01..2026-06-30" splits at ".." into its first and last day.
    EXPECT_EQ(season.options.exportResults->season.from, QDate(2026, 1, 1));
    EXPECT_EQ(season.options.exportResults->season.to, QDate(2026, 6, 30));
    // Either end may be left out: "..2026-06-30" leaves FROM invalid and sets only TO.
    const CommandLine open = Parse({"--export-results", "/tmp/s.csv", "--season", "..2026-06-30"});
    ASSERT_EQ(open.outcome, CommandLine::Outcome::Run) << open.text.toStdString();
    EXPECT_FALSE(open.options.exportResults->season.from.isValid());
    EXPECT_EQ(open.options.exportResults->season.to, QDate(2026, 6, 30));
    // Without --season both dates are invalid.
    const CommandLine all = Parse({"--export-results", "/tmp/s.csv"});
    EXPECT_FALSE(all.options.exportResults->season.from.isValid());
    EXPECT_FALSE(all.options.exportResults->season.to.isValid());
    EXPECT_FALSE(Parse({}).options.exportResults.has_value());
}

// The folders are compared with the program's own DefaultWorkDir and DefaultConfigDir, so the test
// holds wherever it runs.
TEST(CommandLine, DefaultsWithoutOptions) {
    const CommandLine none = Parse({});
    ASSERT_EQ(none.outcome, CommandLine::Outcome::Run);
    EXPECT_EQ(none.options.world.practice.avatar, QStringLiteral("Quiz Host"));
    EXPECT_EQ(none.options.world.practice.players, 5);
    EXPECT_EQ(none.options.world.practice.skill, 0.6);
    EXPECT_EQ(none.options.folders.workDir, DefaultWorkDir());
    EXPECT_EQ(none.options.folders.configDir, DefaultConfigDir());
    // Without --avatar the IRC nick defaults to QuizHost, not the practice avatar "Quiz Host",
    // whose blank the nick check refuses, as the "two words" case below shows.
    const CommandLine irc = Parse({"--world", "irc://127.0.0.1:6667/#quiz"});
    EXPECT_EQ(irc.options.world.irc.nick, QStringLiteral("QuizHost"));
    EXPECT_EQ(irc.options.world.irc.burst, 5);
    EXPECT_EQ(irc.options.world.irc.intervalMs, 1000);
    EXPECT_FALSE(irc.options.world.irc.compactScores);  // the game as designed
}

TEST(CommandLine, RefusesWhatItCannotUseSayingWhy) {
    // Each case holds its arguments, the message the refusal must begin with after the program's
    // name, and the exit status expected.
    const struct {
        std::initializer_list<const char*> arguments;
        const char* message;
        int status;
    } cases[] = {
#if defined(Q_OS_WIN)
        // Windows' default world is the client's.
        {{"--world", "practice", "--link-library", "x.dll"},
         "--link-library applies to --world client only",
         2},
#else
        {{"--link-library", "x.dll"}, "--link-library applies to --world client only", 2},
#endif
        {{"--world", "client", "--link-library", ""}, "--link-library needs a file", 2},
        {{"--world", "elsewhere"}, "unknown world \"elsewhere\": ", 2},
        {{"--world", "irc://host:6667/#c", "--avatar", "two words"},
         "\"two words\" is not a nick an IRC server accepts",
         2},
        {{"--world", "irc://host:6667/#c", "--irc-burst", "0"},
         "--irc-burst takes a whole number from 1 to 100",
         2},
        {{"--world", "irc://host:6667/#c", "--irc-burst", "many"},
         "--irc-burst takes a whole number from 1 to 100",
         2},
        {{"--world", "irc://host:6667/#c", "--irc-interval-ms", "9"},
         "--irc-interval-ms takes a whole number from 10 to 60000",
         2},
        {{"--avatar", "  "}, "--avatar needs a name", 2},
        {{"--players", "201"}, "--players takes a whole number from 0 to 200", 2},
        {{"--players", "-1"}, "--players takes a whole number from 0 to 200", 2},
        {{"--skill", "1.5"}, "--skill takes a number from 0 to 1", 2},
        {{"--skill", "half"}, "--skill takes a number from 0 to 1", 2},
        {{"--title", "Capitals"}, "--title applies to --import only", 2},
        {{"--season", "2026-01-01..2026-02-01"}, "--season applies to --export-results only", 2},
        {{"--export-results", ""}, "--export-results needs a file", 2},
        {{"--export-results", "s.csv", "--season", "2026-01-01"},
         "--season takes FROM..TO, days as 2026-01-31",
         2},
        {{"--export-results", "s.csv", "--season", "2026-13-01..2026-12-31"},
         "--season takes FROM..TO, days as 2026-01-31",
         2},
        // Qt's own refusals keep their status; a password is never an option.
        {{"--irc-password", "s3cret"}, "Unknown option 'irc-password'.", 1},
        {{"--players"}, "Missing value after '--players'.", 1},
    };
    // Every case must refuse; status 2 is the program's own refusal and 1 is Qt's parser's, as in
    // the last two cases.
    for (const auto& c : cases) {
        const CommandLine result = Parse(c.arguments);
        // Only the start is compared, so a message may go on, as "unknown world" does after its
        // colon.
        const QString expected = QStringLiteral("kestrine-quiz: ") + QString::fromUtf8(c.message);
        EXPECT_EQ(result.outcome, CommandLine::Outcome::Refused) << c.message;
        EXPECT_TRUE(result.text.startsWith(expected)) << result.text.toStdString();
        // Every refusal ends in a line feed, ready to print as it is.
        EXPECT_TRUE(result.text.endsWith(u'\n')) << result.text.toStdString();
        EXPECT_EQ(result.exitCode, c.status) << c.message;
    }
}

// The account's password comes from the environment or from a file only its owner can read,
// and crosses a connection without TLS only when the host says so.
TEST(CommandLine, LoginPasswordFromEnvironmentOrOwnersFileOnly) {
    // A scratch folder for the password and certificate files, removed when the test ends.
    QTemporaryDir dir;
    // Writes the file, then sets its permission bits and returns its path; a failed open is
    // reported but does not stop the test.
    const auto write = [&](const char* name, const QByteArray& text,
                           QFileDevice::Permissions mode) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QFile::setPermissions(path, mode);
        return path.toStdString();
    };
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // own is readable by its owner only and holds a CRLF after the password, then a second line;
    // only "pass word" must come out of it.
    const std::string own = write("own", "pass word\r\nsecond line\n", owner);
    // shared adds group read and open adds other read, the two modes refused on systems other than
    // Windows.
    const std::string shared = write("shared", "pw\n", owner | QFileDevice::ReadGroup);
    const std::string open = write("open", "pw\n", owner | QFileDevice::ReadOther);
    // empty holds only a line feed, so its first line has no password.
    const std::string empty = write("empty", "\n", owner);
    // missing names a path that is never written.
    const QString missing = dir.filePath(QStringLiteral("missing"));

    // Unlike Parse, this environment sets only KESTRINE_IRC_SASL_PASSWORD, to the text given for
    // each case.
    const auto parse = [](const QStringList& arguments, const char* saslPassword) {
        return ParseCommandLine(QStringList{QStringLiteral("kestrine-quiz")} + arguments,
                                [saslPassword](const char* name) {
                                    return qstrcmp(name, "KESTRINE_IRC_SASL_PASSWORD") == 0
                                               ? QString::fromUtf8(saslPassword)
                                               : QString();
                                });
    };
    const QStringList tls{QStringLiteral("--world"), QStringLiteral("ircs://h:6697/#c"),
                          QStringLiteral("--avatar"), QStringLiteral("Host")};
    const QStringList plain{QStringLiteral("--world"), QStringLiteral("irc://h:6667/#c")};

    // With the password from the environment and no --irc-account, the account is the avatar:
    // Host.
    const CommandLine fromEnvironment = parse(tls, "env pw");
    ASSERT_EQ(fromEnvironment.outcome, CommandLine::Outcome::Run)
        << fromEnvironment.text.toStdString();
    EXPECT_EQ(fromEnvironment.options.world.irc.loginPassword, QStringLiteral("env pw"));
    EXPECT_EQ(fromEnvironment.options.world.irc.account, QStringLiteral("Host"));

    // From the file only the first line is taken, without its CR, and --irc-account replaces the
    // avatar as the account.
    const CommandLine fromFile = parse(
        tls + QStringList{QStringLiteral("--irc-sasl-password-file"), QString::fromStdString(own),
                          QStringLiteral("--irc-account"), QStringLiteral("QuizTeam")},
        "");
    ASSERT_EQ(fromFile.outcome, CommandLine::Outcome::Run) << fromFile.text.toStdString();
    EXPECT_EQ(fromFile.options.world.irc.loginPassword, QStringLiteral("pass word"));
    EXPECT_EQ(fromFile.options.world.irc.account, QStringLiteral("QuizTeam"));

    // A certificate with its key in the same file, or the key in a file of its own (the
    // certificate itself being no secret).
    const CommandLine withCert =
        parse(tls + QStringList{QStringLiteral("--irc-cert"), QString::fromStdString(own)}, "");
    ASSERT_EQ(withCert.outcome, CommandLine::Outcome::Run) << withCert.text.toStdString();
    EXPECT_EQ(withCert.options.world.irc.certFile, QString::fromStdString(own));
    EXPECT_TRUE(withCert.options.world.irc.keyFile.isEmpty());
    // shared may serve as the certificate because only the key must be private; own holds the key.
    const CommandLine withKey =
        parse(tls + QStringList{QStringLiteral("--irc-cert"), QString::fromStdString(shared),
                                QStringLiteral("--irc-cert-key"), QString::fromStdString(own)},
              "");
    ASSERT_EQ(withKey.outcome, CommandLine::Outcome::Run) << withKey.text.toStdString();
    EXPECT_EQ(withKey.options.world.irc.keyFile, QString::fromStdString(own));

    const CommandLine allowed =
        parse(plain + QStringList{QStringLiteral("--irc-allow-plaintext-login")}, "pw");
    ASSERT_EQ(allowed.outcome, CommandLine::Outcome::Run) << allowed.text.toStdString();
    EXPECT_TRUE(allowed.options.world.irc.allowPlaintextLogin);
    EXPECT_TRUE(parse(plain, "").options.world.irc.loginPassword.isEmpty());

    // Each refusal holds its arguments, the SASL password environment value, and the start of the
    // expected message.
    const struct {
        QStringList arguments;
        const char* environment;
        QString message;
    } refused[] = {
        {plain, "pw", QStringLiteral("logging in over irc:// would send the password readable")},
#if !defined(Q_OS_WIN)
        // Windows keeps who may read a file in its access list, which these bits do not set.
        {tls + QStringList{"--irc-sasl-password-file", QString::fromStdString(shared)}, "",
         QStringLiteral("--irc-sasl-password-file: \"%1\" can be read or changed by other users")
             .arg(QString::fromStdString(shared))},
        {tls + QStringList{"--irc-sasl-password-file", QString::fromStdString(open)}, "",
         QStringLiteral("--irc-sasl-password-file: \"%1\" can be read or changed by other users")
             .arg(QString::fromStdString(open))},
#endif
        {tls + QStringList{"--irc-sasl-password-file", QString::fromStdString(empty)}, "",
         QStringLiteral("--irc-sasl-password-file: \"%1\" holds no password")
             .arg(QString::fromStdString(empty))},
        {tls + QStringList{"--irc-sasl-password-file", missing}, "",
         QStringLiteral("--irc-sasl-password-file: \"%1\" is not a file").arg(missing)},
        {tls + QStringList{"--irc-sasl-password-file", QString::fromStdString(own)}, "pw",
         QStringLiteral("the login password comes from KESTRINE_IRC_SASL_PASSWORD or from")},
        {tls + QStringList{"--irc-account", "Team"}, "",
         QStringLiteral("--irc-account needs the account's password")},
        {tls + QStringList{"--irc-account", "two words"}, "pw",
         QStringLiteral("--irc-account takes a name without blanks")},
        // A password is never an option of its own.
        {tls + QStringList{"--irc-sasl-password", "pw"}, "",
         QStringLiteral("Unknown option 'irc-sasl-password'.")},
        // A client certificate's private key is guarded like the password.
        {plain + QStringList{"--irc-cert", QString::fromStdString(own)}, "",
         QStringLiteral("--irc-cert logs in over TLS only; use ircs://")},
#if !defined(Q_OS_WIN)
        {tls + QStringList{"--irc-cert", QString::fromStdString(shared)}, "",
         QStringLiteral("--irc-cert: \"%1\" can be read or changed by other users")
             .arg(QString::fromStdString(shared))},
        {tls + QStringList{"--irc-cert", QString::fromStdString(shared), "--irc-cert-key",
                           QString::fromStdString(open)},
         "",
         QStringLiteral("--irc-cert-key: \"%1\" can be read or changed by other users")
             .arg(QString::fromStdString(open))},
#endif
        {tls + QStringList{"--irc-cert", missing, "--irc-cert-key", QString::fromStdString(own)},
         "", QStringLiteral("--irc-cert: \"%1\" is not a file").arg(missing)},
        {tls + QStringList{"--irc-cert-key", QString::fromStdString(own)}, "",
         QStringLiteral("--irc-cert-key goes with --irc-cert")},
    };
    // Each refused case is checked for its outcome and the start of its text.
    for (const auto& c : refused) {
        const CommandLine result = parse(c.arguments, c.environment);
        EXPECT_EQ(result.outcome, CommandLine::Outcome::Refused) << c.message.toStdString();
        EXPECT_TRUE(result.text.startsWith(QStringLiteral("kestrine-quiz: ") + c.message))
            << result.text.toStdString();
        // The password held in own, "pass word", must never appear in any refusal's text.
        EXPECT_FALSE(result.text.contains(QStringLiteral("pass word")));
    }
}

// Name and version are set first, as --version prints them: "kestrine-quiz 9.8.7" and a line feed.
TEST(CommandLine, HelpAndVersionAreShownNotRun) {
    QCoreApplication::setApplicationName(QStringLiteral("kestrine-quiz"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    const CommandLine version = Parse({"--version"});
    // Outcome Show, not Run, with the text to print.
    EXPECT_EQ(version.outcome, CommandLine::Outcome::Show);
    EXPECT_EQ(version.text, QStringLiteral("kestrine-quiz 9.8.7\n"));
    const CommandLine help = Parse({"--help"});
    EXPECT_EQ(help.outcome, CommandLine::Outcome::Show);
    // Help must give --irc-interval-ms its <MS> value and name KESTRINE_IRC_PASSWORD, the variable
    // the IRC password is read from.
    EXPECT_TRUE(help.text.contains(QStringLiteral("--irc-interval-ms <MS>")))
        << help.text.toStdString();
    EXPECT_TRUE(help.text.contains(QStringLiteral("KESTRINE_IRC_PASSWORD")));
}

}  // namespace
}  // namespace kq
