// The host's own decisions on the free answers of a "Direct Answer" quiz, kept beside the quiz in
// a small file of their own (the quiz file keeps its format): an answer the host accepted by hand
// is accepted at once the next time the quiz is played, and one the host rejected although the
// program accepted it is rejected. The file is plain text, CR LF, written as the quiz files are:
//
//   Answers decided by the host for caps.KTZ
//   Question 1: What is the capital of France?
//   Solution: Paris
//   Accept: PARREE
//   Reject: PARIS CITY
//
// A block holds for its question only while the quiz still asks that question with that
// solution, so a quiz written anew under the same name does not inherit old decisions.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "core/file_text.h"
#include "quizdata/folders.h"
#include "quizdata/quiz_file.h"

namespace kq {

struct RememberedDecision {
    QString answer;  // as the review showed it: upper case, trimmed
    bool accepted = false;
    bool operator==(const RememberedDecision&) const = default;
};

struct RememberedQuestion {
    int number = 0;
    QString question;  // the question's text, trimmed
    QString solution;  // its answer 1, trimmed
    QList<RememberedDecision> decisions;
    bool operator==(const RememberedQuestion&) const = default;

    // The answers the host accepted, in the order they were decided.
    QStringList Accepted() const;
};

struct RememberedAnswers {
    QList<RememberedQuestion> questions;  // in question order

    // The decisions for question `number`, if they were made for it as it stands now.
    const RememberedQuestion* For(int number, const QString& question,
                                  const QString& solution) const;
    // Puts the decisions of one question in place of those it had; a question without decisions
    // is left out.
    void Put(const RememberedQuestion& question);
};

// "caps.KTZ" keeps its decisions in "caps.KTZ.answers.txt".
QString RememberedAnswersFileName(const QString& quizFile);

RememberedAnswers ParseRememberedAnswers(const QStringList& lines);
QStringList RememberedAnswersLines(const QString& quizFile, const RememberedAnswers& answers);

// The decisions kept for a quiz of the working folder; none when there is no file.
RememberedAnswers ReadRememberedAnswers(const Folders& folders, const QString& quizFile);

// Replaces the file of a quiz's decisions as every file is replaced (whole or not at all); with
// no decisions left, the file is deleted.
FileResult WriteRememberedAnswers(const Folders& folders, const QString& quizFile,
                                  const RememberedAnswers& answers);

// The answers the host has accepted by hand, per question number, for the questions of `quiz`
// as they stand: what the quiz manager can show beside each question's solution.
QMap<int, QStringList> RememberedAlternatives(const Folders& folders, const QString& quizFile,
                                              const QuestionTable& quiz);

}  // namespace kq
