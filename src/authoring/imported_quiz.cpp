/*
 * Collects each reader's questions. Add flattens each question and holds it until Finish, while
 * Skip records a left-out question at once. Finish counts the fit questions by type, takes the
 * larger group as the quiz type, and moves every unfit or other-typed question into the skipped
 * list with its reason. It then sorts that list by line, so skips made by the reader and by Finish
 * are interleaved in file order.
 */
#include "authoring/imported_quiz.h"

#include <QStringList>

namespace kq {

namespace {

constexpr int kMaxChoices = 9;
constexpr int kFirstWords = 6;
constexpr qsizetype kFirstWordsLength = 50;

// Why a question that reached the collector cannot stand in a quiz file; empty when it can.
QString Unfit(QuizType type, const DraftQuestion& question) {
    if (question.text.isEmpty()) {
        return QStringLiteral("the question has no text");
    }
    if (type == QuizType::DirectAnswer) {
        return question.answers.value(0).isEmpty() ? QStringLiteral("the answer is empty")
                                                   : QString();
    }
    if (question.answers.isEmpty()) {
        return QStringLiteral("the question has no choices");
    }
    if (question.answers.size() > kMaxChoices) {
        return QStringLiteral("more than 9 choices (a quiz offers 1 to 9)");
    }
    if (question.answers.contains(QString())) {
        return QStringLiteral("a choice is empty");
    }
    if (question.correct < 1 || question.correct > question.answers.size()) {
        return QStringLiteral("no right choice");
    }
    return QString();
}

// Flattening happens at Add, so Unfit judges the one-line texts. A text made only of line breaks
// becomes empty and is reported as having no text.
DraftQuestion OnOneLine(DraftQuestion question) {
    question.text = ImportedText(question.text);
    for (QString& answer : question.answers) {
        answer = ImportedText(answer);
    }
    question.comment = ImportedText(question.comment);
    return question;
}

}  // namespace

void ImportCollector::Add(int line, QuizType type, DraftQuestion question) {
    entries_.append({line, type, OnOneLine(std::move(question))});
}

void ImportCollector::Skip(int line, const QString& text, const QString& reason) {
    quiz_.skipped.append({line, FirstWords(text), reason});
}

void ImportCollector::SuggestTitle(const QString& title) {
    if (quiz_.title.isEmpty()) {
        quiz_.title = ImportedText(title);
    }
}

ImportedQuiz ImportCollector::Finish() {
    // Only fit questions are counted. With 3 of each type, direct > choice is false, so the quiz
    // becomes Multiple Choice.
    int choice = 0;
    int direct = 0;
    for (const Entry& entry : entries_) {
        if (!Unfit(entry.type, entry.question).isEmpty()) {
            continue;
        }
        (entry.type == QuizType::DirectAnswer ? direct : choice) += 1;
    }
    quiz_.type = direct > choice ? QuizType::DirectAnswer : QuizType::MultipleChoice;
    for (Entry& entry : entries_) {
        const QString unfit = Unfit(entry.type, entry.question);
        if (!unfit.isEmpty()) {
            Skip(entry.line, entry.question.text, unfit);
        } else if (entry.type != quiz_.type) {
            Skip(entry.line, entry.question.text,
                 QStringLiteral("a %1 question in a %2 quiz")
                     .arg(QuizTypeName(entry.type), QuizTypeName(quiz_.type)));
        } else {
            quiz_.questions.append(std::move(entry.question));
        }
    }
    // Skipped questions in the order of the file, whichever step left them out.
    std::stable_sort(
        quiz_.skipped.begin(), quiz_.skipped.end(),
        [](const SkippedQuestion& a, const SkippedQuestion& b) { return a.line < b.line; });
    // When nothing is kept, the type is None, which ImportPreview shows as "none".
    if (quiz_.questions.isEmpty()) {
        quiz_.type = QuizType::None;
    }
    entries_.clear();
    return std::move(quiz_);
}

// Control characters below 0x20 and DEL first become blanks. simplified() then trims both ends and
// turns each run of whitespace into one blank.
QString ImportedText(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = u' ';
        }
    }
    return line.simplified();
}

// For example, eight words give the first six plus "...". A single 60-character word gives its
// first 50 characters plus "...". Five short words come back unchanged.
QString FirstWords(const QString& text) {
    const QStringList words = ImportedText(text).split(u' ', Qt::SkipEmptyParts);
    QString first = words.mid(0, kFirstWords).join(u' ');
    const bool cut = words.size() > kFirstWords || first.size() > kFirstWordsLength;
    first.truncate(kFirstWordsLength);
    return cut ? first + QStringLiteral("...") : first;
}

// 'A' is 1 and 'C' is 3. Lower-case letters, digits and every other character give 0.
int ChoiceForLetter(QChar letter) {
    return letter >= u'A' && letter <= u'Z' ? letter.unicode() - u'A' + 1 : 0;
}

}  // namespace kq
