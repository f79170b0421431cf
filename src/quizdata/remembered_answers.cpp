/*
 * Reads, writes and looks up the host's decisions on free answers, one block per question.
 * ParseRememberedAnswers turns file lines into RememberedAnswers: the last block wins for a
 * repeated question number, and the last decision wins for a repeated answer. It then drops
 * questions with no decisions and sorts the rest by number. RememberedAnswersLines writes the same
 * layout back. ReadRememberedAnswers and WriteRememberedAnswers apply these to the file named
 * after the quiz in the working folder, and RememberedAlternatives keeps only blocks whose
 * question and solution still match the quiz as it stands.
 */
#include "quizdata/remembered_answers.h"

#include <algorithm>

#include "core/text_rules.h"

namespace kq {

namespace {

const QString kQuestion = QStringLiteral("Question ");
const QString kSolution = QStringLiteral("Solution: ");
const QString kAccept = QStringLiteral("Accept: ");
const QString kReject = QStringLiteral("Reject: ");

// The file is a few lines per question; anything much larger is not one of ours.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

// "Question 12: text": the number and the text, or nothing for any other line.
bool ReadQuestionLine(const QString& line, RememberedQuestion& question) {
    if (!line.startsWith(kQuestion)) {
        return false;
    }
    // The search starts just past the prefix. A missing colon gives -1, and a colon straight after
    // "Question " leaves no digits; the check below rejects both.
    const qsizetype colon = line.indexOf(u':', kQuestion.size());
    if (colon <= kQuestion.size()) {
        return false;
    }
    bool ok = false;
    const int number =
        QStringView(line).sliced(kQuestion.size(), colon - kQuestion.size()).toInt(&ok);
    // A number that fails to parse or lies outside 1 to kMaxQuestions makes the line not a
    // question line.
    if (!ok || number < 1 || number > kMaxQuestions) {
        return false;
    }
    // Solution and decisions start empty and are filled by the lines that follow.
    question = RememberedQuestion{number, TrimSpaces(line.mid(colon + 1)), QString(), {}};
    return true;
}

}  // namespace

QStringList RememberedQuestion::Accepted() const {
    QStringList accepted;
    for (const RememberedDecision& decision : decisions) {
        if (decision.accepted) {
            accepted << decision.answer;
        }
    }
    return accepted;
}

const RememberedQuestion* RememberedAnswers::For(int number, const QString& question,
                                                 const QString& solution) const {
    // Stored texts were trimmed when read, so the incoming texts are trimmed too before comparing;
    // any difference in number, text or solution gives nullptr.
    for (const RememberedQuestion& remembered : questions) {
        if (remembered.number == number && remembered.question == TrimSpaces(question) &&
            remembered.solution == TrimSpaces(solution)) {
            return &remembered;
        }
    }
    return nullptr;
}

void RememberedAnswers::Put(const RememberedQuestion& question) {
    // The old entry goes first, so a Put with no decisions simply removes the question.
    questions.removeIf(
        [&](const RememberedQuestion& old) { return old.number == question.number; });
    if (question.decisions.isEmpty()) {
        return;
    }
    // Inserting before the first higher number keeps the list sorted; with none higher, the
    // question goes at the end.
    const auto at = std::find_if(questions.begin(), questions.end(),
                                 [&](const auto& old) { return old.number > question.number; });
    questions.insert(at, question);
}

QString RememberedAnswersFileName(const QString& quizFile) {
    return quizFile + QStringLiteral(".answers.txt");
}

RememberedAnswers ParseRememberedAnswers(const QStringList& lines) {
    RememberedAnswers answers;
    RememberedQuestion* current = nullptr;
    for (const QString& line : lines) {
        RememberedQuestion question;
        if (ReadQuestionLine(line, question)) {
            // A repeated question number replaces the earlier block, so the later block in the
            // file wins.
            answers.questions.removeIf(
                [&](const RememberedQuestion& old) { return old.number == question.number; });
            answers.questions.append(question);
            // current is set again after every removal and append, so it never points at an
            // element the list has moved.
            current = &answers.questions.last();
        } else if (current == nullptr) {
            continue;  // the heading, or lines before the first question
        } else if (line.startsWith(kSolution)) {
            current->solution = TrimSpaces(line.mid(kSolution.size()));
        } else if (line.startsWith(kAccept) || line.startsWith(kReject)) {
            // "Accept: " and "Reject: " are the same length, so one cut serves both prefixes.
            const QString answer = TrimSpaces(line.mid(kAccept.size()));
            const bool accepted = line.startsWith(kAccept);
            // A repeated answer keeps only its last decision, which moves to the end of the order.
            current->decisions.removeIf([&](const auto& d) { return d.answer == answer; });
            current->decisions.append({answer, accepted});
        }
    }
    // Questions with no Accept or Reject lines are dropped, as Put would drop them; the stable
    // sort then orders by number.
    answers.questions.removeIf([](const RememberedQuestion& q) { return q.decisions.isEmpty(); });
    std::stable_sort(answers.questions.begin(), answers.questions.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    return answers;
}

QStringList RememberedAnswersLines(const QString& quizFile, const RememberedAnswers& answers) {
    // The heading line comes before any question line, so the parser skips it on the way back.
    QStringList lines{QStringLiteral("Answers decided by the host for ") + quizFile};
    for (const RememberedQuestion& question : answers.questions) {
        lines << kQuestion + QString::number(question.number) + QStringLiteral(": ") +
                     question.question;
        lines << kSolution + question.solution;
        for (const RememberedDecision& decision : question.decisions) {
            lines << (decision.accepted ? kAccept : kReject) + decision.answer;
        }
    }
    return lines;
}

RememberedAnswers ReadRememberedAnswers(const Folders& folders, const QString& quizFile) {
    QStringList lines;
    // A missing, unreadable or oversized file gives no decisions at all.
    if (!ReadFileLines(folders.WorkFile(RememberedAnswersFileName(quizFile)), lines, kMaxFileBytes)
             .ok) {
        return {};
    }
    return ParseRememberedAnswers(lines);
}

FileResult WriteRememberedAnswers(const Folders& folders, const QString& quizFile,
                                  const RememberedAnswers& answers) {
    const QString path = folders.WorkFile(RememberedAnswersFileName(quizFile));
    // With nothing left to keep, the file is deleted rather than written with a heading only.
    if (answers.questions.isEmpty()) {
        return DeleteFile(path);
    }
    return WriteFileLines(path, RememberedAnswersLines(quizFile, answers));
}

QMap<int, QStringList> RememberedAlternatives(const Folders& folders, const QString& quizFile,
                                              const QuestionTable& quiz) {
    QMap<int, QStringList> alternatives;
    const RememberedAnswers answers = ReadRememberedAnswers(folders, quizFile);
    for (const RememberedQuestion& question : answers.questions) {
        const int k = question.number;
        // For returns the first block with this number, so comparing its result with &question
        // skips any block whose text or solution no longer matches the quiz; AnswerText[k][1] is
        // compared as the solution.
        if (answers.For(k, quiz.QuestionText[k], quiz.AnswerText[k][1]) != &question) {
            continue;
        }
        const QStringList accepted = question.Accepted();
        if (!accepted.isEmpty()) {
            alternatives.insert(k, accepted);
        }
    }
    return alternatives;
}

}  // namespace kq
