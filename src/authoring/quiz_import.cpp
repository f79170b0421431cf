/*
 * Turns a question bank file into one or more quiz files. ReadImportFile reads and decodes the
 * bytes, DetectFormat picks a reader and ReadImport runs it. DefaultChoices proposes header values
 * from what was read. PlanImport checks the host's choices, which may have been edited, and cuts
 * the questions into QuizDrafts, which WriteImport then writes in order. Planning checks names
 * against the folder before anything is written, so both calls need the same workDir. LeftOutNote
 * and SkippedLine word the messages shown afterwards.
 */
#include "authoring/quiz_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "authoring/aiken_reader.h"
#include "authoring/csv_reader.h"
#include "authoring/gift_reader.h"
#include "authoring/opentdb_reader.h"
#include "core/text_rules.h"
#include "quizdata/quiz_file.h"

namespace kq {

namespace {

// A question bank larger than this is no question bank but a mistake.
constexpr qint64 kLargestSource = 64 * 1024 * 1024;
// A proposed quiz gets five tie breakers once it holds at least 25 questions, and none below that.
constexpr int kTieBreakers = 5;
constexpr int kFewestForTieBreakers = 25;

// Part 1 keeps the text unchanged; part 3 of "History" is "History (3)".
QString Numbered(const QString& text, int part) {
    return part == 1 ? text : QStringLiteral("%1 (%2)").arg(text).arg(part);
}

// The file's own name as a plain quiz file name: refused characters become "_".
QString PlainName(const QString& sourcePath) {
    // completeBaseName drops only the last ending, so "my.bank.gift" gives "my.bank".
    QString name = QFileInfo(sourcePath).completeBaseName();
    for (QChar& c : name) {
        // Control characters and the characters Windows forbids in file names become "_", so "Q&A:
        // round 1" gives "Q&A_ round 1".
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) {
            c = u'_';
        }
    }
    // Each ".." becomes "_", so "a..b" gives "a_b".
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    // Trimmed and cut to 100 characters. A name that still fails the plain-name check, such as an
    // empty one, falls back to "imported".
    name = TrimSpaces(name).left(100);
    return IsPlainFileName(name) ? name : QStringLiteral("imported");
}

// The first of name, "name (2)", "name (3)" ... that no quiz has taken.
QString FreeName(const QString& base, const QString& workDir) {
    // The first try is the base name itself; the loop ends at the first name with no quiz file.
    for (int n = 1;; ++n) {
        const QString name = Numbered(base, n);
        if (!QuizFileExists(workDir, name + kQuizExtension)) {
            return name;
        }
    }
}

QString Plain(int n) {
    return PlainDecimal(static_cast<long long>(n));
}

}  // namespace

QString FormatName(ImportFormat format) {
    switch (format) {
        case ImportFormat::Aiken:
            return QStringLiteral("Aiken");
        case ImportFormat::Gift:
            return QStringLiteral("GIFT");
        case ImportFormat::Csv:
            return QStringLiteral("CSV");
        case ImportFormat::OpenTriviaDb:
            return QStringLiteral("Open Trivia Database");
    }
    return QString();
}

// The file's ending decides first. After that come JSON by a leading "{", then Aiken when any line
// is only "ANSWER:" and a letter. Anything else is read as GIFT.
ImportFormat DetectFormat(const QString& fileName, const QString& text) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"gift") {
        return ImportFormat::Gift;
    }
    if (suffix == u"aiken") {
        return ImportFormat::Aiken;
    }
    if (suffix == u"csv") {
        return ImportFormat::Csv;
    }
    if (suffix == u"json" || text.trimmed().startsWith(u'{')) {
        return ImportFormat::OpenTriviaDb;
    }
    // Built once. MultilineOption makes ^ and $ match at each line, so "  ANSWER: b " anywhere in
    // the text qualifies.
    static const QRegularExpression answerLine(QStringLiteral("^\\s*ANSWER:\\s*[A-Za-z]\\s*$"),
                                               QRegularExpression::MultilineOption);
    if (answerLine.match(text).hasMatch()) {
        return ImportFormat::Aiken;
    }
    return ImportFormat::Gift;
}

ImportedQuiz ReadImport(ImportFormat format, const QString& text, Random& random) {
    switch (format) {
        case ImportFormat::Aiken:
            return ReadAiken(text);
        case ImportFormat::Gift:
            return ReadGift(text);
        case ImportFormat::Csv:
            return ReadCsv(text);
        case ImportFormat::OpenTriviaDb:
            return ReadOpenTriviaDb(text, random);
    }
    return {};
}

FileResult ReadImportFile(const QString& path, Random& random, ImportSource& source) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileResult::Failure(FileResult::ReasonOf(file));
    }
    // The size is checked before reading, so larger files are refused unread; the read is capped
    // at the same limit.
    if (file.size() > kLargestSource) {
        return FileResult::Failure(QStringLiteral("the file is larger than 64 MB"));
    }
    const QByteArray bytes = file.read(kLargestSource);
    if (file.error() != QFileDevice::NoError) {
        return FileResult::Failure(FileResult::ReasonOf(file));
    }
    // Bytes that do not look like text are refused before any decoding is tried.
    if (!LooksLikeText(bytes)) {
        return FileResult::Failure(QStringLiteral("not a text file"));
    }
    DecodedText decoded = DecodeUnknownText(bytes);
    source.path = path;
    // The format is found with the first decoding; only its extension, leading "{" or answer lines
    // matter.
    source.format = DetectFormat(path, decoded.text);
    if (source.format == ImportFormat::OpenTriviaDb) {
        decoded = DecodeUtf8Text(bytes);  // JSON is UTF-8 by its own standard
    }
    // The note comes from the final decoding, so a JSON file's note reflects UTF-8.
    source.readingNote = UncertainReadingNote(decoded);
    source.quiz = ReadImport(source.format, decoded.text, random);
    // `source` is changed only once the file has been read as text. The early failures leave it
    // untouched.
    return FileResult::Success();
}

ImportChoices DefaultChoices(const ImportSource& source, const QString& workDir) {
    ImportChoices choices;
    const int count = static_cast<int>(source.quiz.questions.size());
    // Capped at one quiz's worth. For example, 30 questions give 25 rounds and 5 tie breakers, and
    // 20 give 20 rounds and none.
    const int inQuiz = std::min(count, kMaxQuestions);
    const int tieBreakers = inQuiz >= kFewestForTieBreakers ? kTieBreakers : 0;
    choices.title =
        source.quiz.title.isEmpty() ? QFileInfo(source.path).completeBaseName() : source.quiz.title;
    choices.rounds = Plain(inQuiz - tieBreakers);
    choices.tieBreakers = Plain(tieBreakers);
    choices.fileName = FreeName(PlainName(source.path), workDir);
    // Splitting is proposed only when the source holds more than one quiz can.
    choices.split = count > kMaxQuestions;
    return choices;
}

ImportPlan PlanImport(const ImportedQuiz& quiz, const ImportChoices& choices, const QString& date,
                      const QString& workDir) {
    ImportPlan plan;
    const QString base = TrimSpaces(choices.fileName);
    // The same rules the wizard keeps. Any failure gives the single general header message.
    if (!IsPlainFileName(base) || QuizFileExists(workDir, base + kQuizExtension) ||
        TrimSpaces(choices.title).isEmpty() ||
        !AcceptsCounts(choices.rounds, choices.tieBreakers)) {
        plan.refusal = kHeaderMessage;
        return plan;
    }
    const int available = static_cast<int>(quiz.questions.size());
    // Both counts are read only after AcceptsCounts has passed them.
    const int rounds = *QuestionCount(choices.rounds);
    const int tieBreakers = *QuestionCount(choices.tieBreakers);
    const int perQuiz = rounds + tieBreakers;
    // For example, 12 questions with 10 rounds and 5 tie breakers are refused with "at most 12".
    if (perQuiz > available) {
        plan.refusal = QStringLiteral(
                           "The file holds %1 questions that can be imported, fewer than the "
                           "rounds and tie breakers you chose. Choose at most %1 in all and try "
                           "again.")
                           .arg(available);
        return plan;
    }
    // Rounded-up division: 230 questions at 100 per quiz give 3 parts of 100, 100 and 30. Without
    // splitting there is one part, and the rest is counted as left out.
    const int parts = choices.split ? (available + perQuiz - 1) / perQuiz : 1;
    for (int part = 1; part <= parts; ++part) {
        const int first = (part - 1) * perQuiz;
        const int count = std::min(perQuiz, available - first);
        // The last part keeps its tie breakers only while it has more questions than them. A part
        // of 30 with 5 tie breakers gets 25 rounds and 5 tie breakers; a part of 5 or fewer is all
        // rounds.
        const int partTieBreakers = count > tieBreakers ? tieBreakers : 0;
        const QString name = Numbered(base, part);
        // Part 1's name was checked before the loop. A clash for a later part drops every draft
        // planned so far, so nothing is written.
        if (!IsPlainFileName(name) ||
            (part > 1 && QuizFileExists(workDir, name + kQuizExtension))) {
            plan.refusal = kHeaderMessage;
            plan.quizzes.clear();
            return plan;
        }
        // The first quiz keeps the counts as typed, as the wizard writes them.
        const QString roundsText =
            part == 1 ? TrimSpaces(choices.rounds) : Plain(count - partTieBreakers);
        const QString tieText =
            part == 1 ? TrimSpaces(choices.tieBreakers) : Plain(partTieBreakers);
        QuizDraft draft(DraftHeader{date, Numbered(choices.title, part), quiz.type, roundsText,
                                    tieText, name + kQuizExtension});
        for (int k = first; k < first + count; ++k) {
            draft.Add(quiz.questions[k]);
        }
        plan.quizzes << draft;
    }
    // With splitting the parts cover every question and this is 0. Without it, 230 questions at
    // 100 per quiz leave 130 out.
    plan.leftOut = available - std::min(available, parts * perQuiz);
    return plan;
}

FileResult WriteImport(const ImportPlan& plan, const QString& workDir, QStringList& written) {
    // An empty working folder means the current directory.
    const QDir folder(workDir.isEmpty() ? QStringLiteral(".") : workDir);
    for (const QuizDraft& quiz : plan.quizzes) {
        const QString fileName = quiz.header().fileName;
        // Stops at the first failure. Files written before it stay on disk and are listed in
        // `written`.
        const FileResult result = WriteQuizFile(folder.filePath(fileName), quiz.Lines());
        if (!result.ok) {
            return FileResult::Failure(
                QStringLiteral("The quiz could not be written to the file \"%1\" in the folder "
                               "\"%2\": %3.")
                    .arg(fileName, QDir::toNativeSeparators(folder.absolutePath()), result.error));
        }
        written << fileName;
    }
    return FileResult::Success();
}

QString LeftOutNote(int leftOut) {
    if (leftOut == 0) {
        return QString();
    }
    return leftOut == 1 ? QStringLiteral(
                              "1 question is left out: it is beyond the rounds and tie "
                              "breakers chosen.")
                        : QStringLiteral(
                              "%1 questions are left out: they are beyond the rounds "
                              "and tie breakers chosen.")
                              .arg(leftOut);
}

QString SkippedLine(const SkippedQuestion& skipped) {
    const QString where = QStringLiteral("Line %1").arg(skipped.line);
    return skipped.words.isEmpty()
               ? QStringLiteral("%1: %2").arg(where, skipped.reason)
               : QStringLiteral("%1, \"%2\": %3").arg(where, skipped.words, skipped.reason);
}

}  // namespace kq
