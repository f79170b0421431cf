/*
 * Runs an import given on the command line without opening a window, and registers and reads the
 * options that ask for it. RunImportCommand reads the file and reports what was read. It completes
 * the host's choices over the manager's defaults, plans the quizzes, writes them and reports each
 * one written and the questions left out. Every step that stops the run sets exit code 1 and a
 * message on the error text. ImportCommandLine adds its six options to a parser and later turns
 * the parsed values back into an ImportCommand.
 */
#include "authoring/quiz_import_command.h"

#include <QDir>

#include "authoring/quiz_import.h"
#include "core/text_rules.h"

namespace kq {

namespace {

// Builds the standard-output report of a successful read: the native path, the format, the number
// of questions, the quiz type only when one was found, the number skipped, any note on how the
// text was read, and then one "Skipped:" line for each question left out.
QString ReadReport(const ImportSource& source) {
    QString report = QStringLiteral("Read %1 (%2): %3 question(s)")
                         .arg(QDir::toNativeSeparators(source.path), FormatName(source.format))
                         .arg(source.quiz.questions.size());
    if (source.quiz.type != QuizType::None) {
        report += QStringLiteral(", %1").arg(QuizTypeName(source.quiz.type));
    }
    report += QStringLiteral(", %1 skipped.\n").arg(source.quiz.skipped.size());
    if (!source.readingNote.isEmpty()) {
        report += source.readingNote + u'\n';
    }
    for (const SkippedQuestion& skipped : source.quiz.skipped) {
        report += QStringLiteral("Skipped: ") + SkippedLine(skipped) + u'\n';
    }
    return report;
}

// The host's choices over the defaults: counts given alone are completed so that the quiz
// holds the questions there are.
ImportChoices Choose(const ImportCommand& command, const ImportSource& source,
                     const QString& workDir) {
    ImportChoices choices = DefaultChoices(source, workDir);
    // Counts questions up to kMaxQuestions only, so a derived round count never asks for more than
    // one quiz can hold.
    const int inQuiz = std::min(static_cast<int>(source.quiz.questions.size()), kMaxQuestions);
    // With only a round count given, the default tie breakers are dropped so the rounds can take
    // the questions. For example, --rounds 20 gives 20 rounds and 0 tie breakers.
    if (command.rounds && !command.tieBreakers) {
        choices.tieBreakers = QStringLiteral("0");
    }
    // With only a tie-breaker count given, the rounds take the rest. For example, 30 questions
    // with --tie-breakers 5 give rounds "25". A count that QuestionCount cannot read subtracts 0,
    // and the planner then judges the text itself.
    if (command.tieBreakers && !command.rounds) {
        const std::optional<int> tieBreakers = QuestionCount(*command.tieBreakers);
        choices.rounds = PlainDecimal(static_cast<long long>(inQuiz - tieBreakers.value_or(0)));
    }
    choices.title = command.title.value_or(choices.title);
    // Given values override both the defaults and the counts completed above. An absent --rounds
    // keeps the value derived from --tie-breakers.
    choices.rounds = command.rounds.value_or(choices.rounds);
    choices.tieBreakers = command.tieBreakers.value_or(choices.tieBreakers);
    if (command.out) {
        QString name = *command.out;
        // The extension is matched without regard to case, so "Capitals.ktz" and "Capitals.KTZ"
        // both become "Capitals".
        if (name.endsWith(kQuizExtension, Qt::CaseInsensitive)) {
            name.chop(kQuizExtension.size());
        }
        choices.fileName = name;
    }
    // An OR, so --split can only turn splitting on. A default that already splits, as beyond 100
    // questions, stays on without the flag.
    choices.split = choices.split || command.split;
    return choices;
}

}  // namespace

CommandResult RunImportCommand(const ImportCommand& command, const QString& workDir, Clock& clock,
                               Random& random) {
    CommandResult result;
    ImportSource source;
    // On a failed read nothing goes to standard output. Only the error, with the path as given in
    // native separators, is reported.
    const FileResult read = ReadImportFile(command.file, random, source);
    if (!read.ok) {
        result.exitCode = 1;
        result.err = QStringLiteral("\"%1\" could not be read: %2.\n")
                         .arg(QDir::toNativeSeparators(command.file), read.error);
        return result;
    }
    // The read report is kept even when the run stops just below, so the host still sees which
    // questions were skipped and why.
    result.out = ReadReport(source);
    if (source.quiz.questions.isEmpty()) {
        result.exitCode = 1;
        result.err = QStringLiteral(
            "Nothing was written: the file holds no question a quiz can "
            "ask.\n");
        return result;
    }
    // Creates the working folder before the choices and plan are made, since both take it as
    // input.
    QDir().mkpath(workDir);
    const ImportChoices choices = Choose(command, source, workDir);
    const ImportPlan plan = PlanImport(source.quiz, choices, QuizDateLine(clock.Now()), workDir);
    if (!plan.ok()) {
        result.exitCode = 1;
        result.err = QStringLiteral("Nothing was written. ") + plan.refusal + u'\n';
        return result;
    }
    QStringList written;
    const FileResult write = WriteImport(plan, workDir, written);
    // Reports only as many quizzes as files were written, taking them in plan order. After a
    // partial write, the quizzes that were not written stay unreported.
    for (const QuizDraft& quiz : plan.quizzes.mid(0, written.size())) {
        result.out += QStringLiteral("Wrote %1: \"%2\", %3 rounds, %4 tie breakers.\n")
                          .arg(quiz.header().fileName, quiz.header().title, quiz.header().rounds,
                               quiz.header().tieBreakers);
    }
    const QString leftOut = LeftOutNote(plan.leftOut);
    if (!leftOut.isEmpty()) {
        result.out += leftOut + QStringLiteral(" --split writes them into further quizzes.\n");
    }
    // A failed write still keeps the report of what was written. The exit code depends only on
    // whether any file came out.
    if (!write.ok) {
        result.err = write.error + u'\n';
    }
    result.exitCode = written.isEmpty() ? 1 : 0;
    return result;
}

ImportCommandLine::ImportCommandLine()
    : import_(QStringLiteral("import"),
              QStringLiteral("Imports the questions of FILE (GIFT, Aiken, CSV or Open Trivia "
                             "Database JSON) into a quiz file in the working folder, reports the "
                             "questions left out, and ends."),
              QStringLiteral("FILE")),
      title_(QStringLiteral("title"),
             QStringLiteral("With --import: the quiz's title (default: the file's category or "
                            "name)."),
             QStringLiteral("T")),
      rounds_(QStringLiteral("rounds"),
              QStringLiteral("With --import: the number of rounds (default: the questions there "
                             "are, less the tie breakers)."),
              QStringLiteral("N")),
      tieBreakers_(QStringLiteral("tie-breakers"),
                   QStringLiteral("With --import: the number of tie breakers (default: 5 from 25 "
                                  "questions on, else 0)."),
                   QStringLiteral("N")),
      out_(QStringLiteral("out"),
           QStringLiteral("With --import: the quiz file's name (default: the file's name)."),
           QStringLiteral("NAME")),
      split_(QStringLiteral("split"),
             QStringLiteral("With --import: questions beyond the first quiz go into further "
                            "quizzes, NAME (2), NAME (3) ... (always when there are more than "
                            "100).")) {}

void ImportCommandLine::AddTo(QCommandLineParser& parser) const {
    for (const QCommandLineOption* option :
         {&import_, &title_, &rounds_, &tieBreakers_, &out_, &split_}) {
        parser.addOption(*option);
    }
}

// Returns no command in two cases: --import is absent, or another import option was given without
// it. Only the second case sets `error`, so a caller tells "no import asked" from "misused
// options" by whether `error` was filled.
std::optional<ImportCommand> ImportCommandLine::Read(const QCommandLineParser& parser,
                                                     QString* error) const {
    auto value = [&](const QCommandLineOption& option) -> std::optional<QString> {
        return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
    };
    if (!parser.isSet(import_)) {
        for (const QCommandLineOption* option :
             {&title_, &rounds_, &tieBreakers_, &out_, &split_}) {
            if (parser.isSet(*option)) {
                *error =
                    QStringLiteral("--%1 applies to --import only").arg(option->names().first());
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    // Title, rounds, tie breakers and out stay empty when their options were not set, which lets
    // Choose tell "not given" from a given value.
    return ImportCommand{parser.value(import_), value(title_), value(rounds_),
                         value(tieBreakers_),   value(out_),   parser.isSet(split_)};
}

}  // namespace kq
