// Importing a question bank: finding its format, reading it, and turning what was read into one
// quiz file, or several when the host splits a bank larger than a quiz. The host's choices go
// through the wizard's rules (a plain file name not yet taken, a title, counts a quiz file
// carries), and each quiz is a QuizDraft written as the wizard writes it.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "authoring/imported_quiz.h"
#include "authoring/quiz_draft.h"
#include "core/file_text.h"
#include "core/services.h"

namespace kq {

enum class ImportFormat { Aiken, Gift, Csv, OpenTriviaDb };

QString FormatName(ImportFormat format);

// The format of a file: by its extension (.gift, .aiken, .csv, .json), else by its text.
ImportFormat DetectFormat(const QString& fileName, const QString& text);

// A whole source read: its format and what its reader made of it.
struct ImportSource {
    QString path;
    ImportFormat format = ImportFormat::Gift;
    ImportedQuiz quiz;
    // How the text was read, for the host, when the bytes could have meant another text
    // (UncertainReadingNote); empty otherwise.
    QString readingNote = QString();
};

ImportedQuiz ReadImport(ImportFormat format, const QString& text, Random& random);

// Reads the file at `path` in any encoding the quiz files may have (JSON always as UTF-8), finds
// its format and reads it. A file that cannot be read gives the system's reason, one that is no
// text at all "not a text file".
FileResult ReadImportFile(const QString& path, Random& random, ImportSource& source);

// What the host chose, as typed into the boxes.
struct ImportChoices {
    QString title;
    QString rounds;
    QString tieBreakers;
    QString fileName;    // without ".KTZ"
    bool split = false;  // questions beyond the first quiz go into further quizzes
};

// What the boxes start with: the source's title (or the file's name), counts for all its
// questions (five of them tie breakers when there are 25 or more), the file's name made plain,
// and splitting when the source holds more than one quiz can.
ImportChoices DefaultChoices(const ImportSource& source, const QString& workDir);

struct ImportPlan {
    QString refusal;           // the host's message when the choices are refused
    QList<QuizDraft> quizzes;  // what will be written, in order
    int leftOut = 0;           // questions of the source in none of them

    bool ok() const { return refusal.isEmpty(); }
};

// The quizzes the choices make of `quiz`, dated `date` ("dd mmm yyyy"). The first quiz takes
// the first rounds + tie breakers questions; with `split`, the next ones the same number each,
// the last one what remains (as rounds, its tie breakers kept while it has more questions).
// Further quizzes are named and titled with " (2)", " (3)" ...
ImportPlan PlanImport(const ImportedQuiz& quiz, const ImportChoices& choices, const QString& date,
                      const QString& workDir);

// Writes every planned quiz into `workDir`; stops at the first failure, whose message names the
// file. The names of the files written are added to `written`.
FileResult WriteImport(const ImportPlan& plan, const QString& workDir, QStringList& written);

// The message for questions that the counts leave out, or empty.
QString LeftOutNote(int leftOut);

// A skipped question as one line: "Line 12, "What is...": the reason".
QString SkippedLine(const SkippedQuestion& skipped);

}  // namespace kq
