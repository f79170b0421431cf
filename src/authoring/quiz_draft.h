// A new quiz while the wizard collects it: the header the host accepted, the questions saved so
// far and the number of the one being entered. The wizard's form fills it one question at a
// time and the writer turns it into the lines of the quiz file, so what is written is exactly
// what was collected. It knows nothing of controls and can be tested alone.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "quizdata/quiz_file.h"

namespace kq {

inline const QString kQuizExtension = QStringLiteral(".KTZ");

// What the wizard says of a header it refuses; the import says the same of the same choices.
inline const QString kHeaderMessage = QStringLiteral(
    "You have either selected an existing file name or neglected to complete one or more fields. "
    "Please try again");

struct DraftHeader {
    QString date;   // "dd mmm yyyy"
    QString title;  // as typed
    QuizType type = QuizType::None;
    QString rounds;       // the number of normal rounds as written, "10"
    QString tieBreakers;  // the number of tie breakers as written, "5"
    QString fileName;     // the file's own name, with ".KTZ"
};

// One question as the host entered it; texts as typed, untrimmed.
struct DraftQuestion {
    QString text;         // the question, or for "Find The Phrase" the phrase
    QStringList answers;  // the choices; the one correct answer; or the three scrambles
    int correct = 0;      // "Multiple Choice": the number of the correct choice
    QString comment;
};

class QuizDraft {
public:
    // `header.rounds` and `header.tieBreakers` must be counts that QuestionCount() accepts and
    // that make 1 to 100 questions (AcceptsCounts()).
    explicit QuizDraft(DraftHeader header);

    const DraftHeader& header() const { return header_; }
    QuizType type() const { return header_.type; }
    const QList<DraftQuestion>& questions() const { return questions_; }

    // `TotalQuestions`: normal rounds plus tie breakers.
    int TotalQuestions() const { return total_; }
    // `QuestionNumber`: the number of the question being entered, 1 to TotalQuestions().
    int QuestionNumber() const { return static_cast<int>(questions_.size()) + 1; }
    bool EnteringLastQuestion() const { return QuestionNumber() == total_; }
    bool Complete() const { return questions_.size() == total_; }

    // Adds the question being entered; the draft must not be complete.
    void Add(DraftQuestion question);

    // The lines of the quiz file as far as the quiz has been entered: the six header lines and
    // one block per question.
    QStringList Lines() const;

private:
    DraftHeader header_;
    int total_ = 0;
    QList<DraftQuestion> questions_;
};

// A count of rounds or tie breakers that a quiz file carries and reads back as written: digits
// only (blanks around them aside), at most 99. Anything else gives nothing.
std::optional<int> QuestionCount(const QString& typed);

// Whether rounds and tie breakers typed as these texts make a quiz that can be written and read
// back: both counts valid, 1 to 100 questions in all.
bool AcceptsCounts(const QString& rounds, const QString& tieBreakers);

// Whether `name` (the part before ".KTZ", already trimmed) names a plain file of the working
// folder on every system a quiz file may travel to: not empty, no folder separator, no "..", no
// character a file system refuses, no device name, not too long.
bool IsPlainFileName(const QString& name);

// Whether a quiz of that name is already in `workDir`, in any letter case: the list shows names
// without their extension, and quiz files travel to systems whose names ignore case.
bool QuizFileExists(const QString& workDir, const QString& fileName);

// The date line's form, "02 Jan 2000"; the month's short name in English wherever the program
// runs, so that a quiz file reads the same on every host.
QString QuizDateLine(const QDateTime& now);

// `text` on one line: each line break (CR, LF or CR LF) becomes one blank. A quiz file cannot
// hold a break inside a line, and a pasted text may bring one.
QString OneLine(const QString& text);

}  // namespace kq
