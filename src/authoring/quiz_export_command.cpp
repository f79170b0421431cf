/*
 * Runs the command-line export: RunExportQuizCommand chooses the format from --as, or else from
 * the target file's ending. It then finds the named quiz in the working folder whatever its letter
 * case, reads it, converts it with ExportQuiz and writes the result to the target file. Each step
 * that fails ends the run with exit status 1 and one line on the error output. Success gives
 * status 0 and a summary line on the standard output. ExportQuizCommandLine adds its two options
 * to a QCommandLineParser before parsing, and Read turns the parsed options into an
 * ExportQuizCommand or reports a wrong use through its error string.
 */
#include "authoring/quiz_export_command.h"

#include <QDir>
#include <QFileInfo>

#include "authoring/quiz_draft.h"
#include "core/file_text.h"

namespace kq {

namespace {

// Used only in the success message; every format other than GIFT is called Aiken.
QString FormatWord(ExportFormat format) {
    return format == ExportFormat::Gift ? QStringLiteral("GIFT") : QStringLiteral("Aiken");
}

// The ending is lower-cased, so "bank.GIFT" counts as GIFT. QFileInfo::suffix takes only what
// follows the last dot, so "bank.aiken.txt" gives "txt" and no format.
std::optional<ExportFormat> FormatByEnding(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"gift") {
        return ExportFormat::Gift;
    }
    if (suffix == u"aiken") {
        return ExportFormat::Aiken;
    }
    return std::nullopt;
}

// The quiz file's own name in the working folder, in whatever letter case it has there; empty
// when there is no such quiz.
QString FindQuizFile(const QString& workDir, QString name) {
    // The name may come with or without the extension in any case: "History.ktz" and "History"
    // both look for the same quiz.
    if (name.endsWith(kQuizExtension, Qt::CaseInsensitive)) {
        name.chop(kQuizExtension.size());
    }
    // A name IsPlainFileName rejects counts as no quiz, so the caller gives its usual "holds no
    // quiz" refusal.
    if (!IsPlainFileName(name)) {
        return QString();
    }
    // An empty working folder means the process's current directory.
    const QDir folder(workDir.isEmpty() ? QStringLiteral(".") : workDir);
    // Comparing the listing's entries case-insensitively finds "HISTORY.KTZ" for "history" even
    // where the file system tells case apart. The name returned is the one on disk, used both for
    // reading and in messages. When several entries differ only by case, the first in listing
    // order wins.
    for (const QString& entry : folder.entryList(QDir::Files)) {
        if (entry.compare(name + kQuizExtension, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return QString();
}

// Every refusal has exit status 1, nothing on the standard output, and its message ended by a
// newline.
CommandResult Refused(const QString& message) {
    return CommandResult{1, QString(), message + u'\n'};
}

}  // namespace

CommandResult RunExportQuizCommand(const ExportQuizCommand& command, const QString& workDir) {
    // A format given with --as wins over the file's ending, so "--as aiken out.gift" writes Aiken.
    const std::optional<ExportFormat> format =
        command.format ? command.format : FormatByEnding(command.file);
    if (!format) {
        return Refused(QStringLiteral(
            "Nothing was written: end the file's name in .gift or .aiken, or choose the format "
            "with --as gift or --as aiken."));
    }
    // The format is settled before the quiz is looked up, so a target with no usable ending is
    // refused even when the quiz does not exist.
    const QString fileName = FindQuizFile(workDir, command.quiz);
    if (fileName.isEmpty()) {
        return Refused(
            QStringLiteral("Nothing was written: the working folder \"%1\" holds no "
                           "quiz \"%2\".")
                .arg(QDir::toNativeSeparators(QDir(workDir).absolutePath()), command.quiz));
    }
    QuestionTable table;
    QuizHeader header;
    const QuizLoadResult loaded = ReadQuizFile(QDir(workDir).filePath(fileName), table, header);
    if (!loaded.ok()) {
        return Refused(loaded.Message(fileName));
    }
    // ExportQuiz can refuse a quiz the chosen format cannot carry; its refusal text reaches the
    // host unchanged.
    const ExportResult exported = ExportQuiz(*format, table, header);
    if (!exported.ok()) {
        return Refused(exported.refusal);
    }
    // UTF-8 with its mark, as the quiz manager's export writes it.
    const FileResult written =
        WriteFileBytes(command.file, QByteArray("\xEF\xBB\xBF") + exported.text.toUtf8());
    // The target path is used as given and is not joined to workDir.
    if (!written.ok) {
        return Refused(QStringLiteral("The quiz could not be exported to \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(command.file), written.error));
    }
    return CommandResult{0,
                         QStringLiteral("Wrote %1 (%2): the quiz %3, \"%4\".\n")
                             .arg(QDir::toNativeSeparators(command.file), FormatWord(*format),
                                  fileName, header.title),
                         QString()};
}

ExportQuizCommandLine::ExportQuizCommandLine()
    : exportQuiz_(QStringLiteral("export-quiz"),
                  QStringLiteral("Exports the working folder's quiz NAME into the file given "
                                 "after it (--export-quiz NAME FILE) as GIFT or Aiken, by the "
                                 "file's ending (.gift, .aiken) or --as, and ends."),
                  QStringLiteral("NAME")),
      as_(QStringLiteral("as"),
          QStringLiteral("With --export-quiz: the format, gift or aiken, whatever the file's "
                         "ending."),
          QStringLiteral("FORMAT")) {}

void ExportQuizCommandLine::AddTo(QCommandLineParser& parser) const {
    parser.addOption(exportQuiz_);
    parser.addOption(as_);
}

std::optional<ExportQuizCommand> ExportQuizCommandLine::Read(const QCommandLineParser& parser,
                                                             QString* error) const {
    // When --export-quiz is absent the result is empty. A lone --as also sets `error`, so the
    // caller can tell a wrong use from no export at all.
    if (!parser.isSet(exportQuiz_)) {
        if (parser.isSet(as_)) {
            *error = QStringLiteral("--as applies to --export-quiz only");
        }
        return std::nullopt;
    }
    const QStringList files = parser.positionalArguments();
    // NAME is the option's own value, so "--export-quiz History out.gift" leaves exactly one
    // positional argument, the file.
    if (files.size() != 1 || files.first().isEmpty()) {
        *error = QStringLiteral("--export-quiz needs a quiz and a file: --export-quiz NAME FILE");
        return std::nullopt;
    }
    ExportQuizCommand command{parser.value(exportQuiz_), files.first(), std::nullopt};
    if (parser.isSet(as_)) {
        // Lower-cased first, so "--as GIFT" is accepted.
        const QString format = parser.value(as_).toLower();
        if (format == u"gift") {
            command.format = ExportFormat::Gift;
        } else if (format == u"aiken") {
            command.format = ExportFormat::Aiken;
        } else {
            *error = QStringLiteral("--as takes gift or aiken");
            return std::nullopt;
        }
    }
    return command;
}

}  // namespace kq
