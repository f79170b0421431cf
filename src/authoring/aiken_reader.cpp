#include "authoring/aiken_reader.h"

#include "core/file_text.h"

namespace kq {

namespace {

// "A. text" or "A) text" ("B." alone is an empty choice): the letter's choice number, and the
// text; 0 when the line is none.
int ChoiceLine(const QString& line, QString* text) {
    if (line.size() < 2 || ChoiceForLetter(line[0]) == 0 || (line[1] != u'.' && line[1] != u')') ||
        (line.size() > 2 && !line[2].isSpace())) {
        return 0;
    }
    *text = line.mid(2);
    return ChoiceForLetter(line[0]);
}

// "ANSWER: C" (any letter case of the label, blanks around the letter); true with the text
// after the label.
bool AnswerLine(const QString& line, QString* answer) {
    static const QString label = QStringLiteral("ANSWER:");
    if (!line.startsWith(label, Qt::CaseInsensitive)) {
        return false;
    }
    *answer = line.mid(label.size()).trimmed();
    return true;
}

struct Pending {
    int line = 0;
    QString text;
    QStringList choices;
    QString fault;  // why the question will be left out, found before its ANSWER line
    bool open() const { return line != 0; }
};

class AikenReader {
public:
    ImportedQuiz Read(const QString& text) {
        const QStringList lines = SplitFileLines(text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            Take(static_cast<int>(i + 1), lines[i].trimmed());
        }
        if (pending_.open()) {
            Drop(QStringLiteral("no ANSWER line"));
        }
        return collector_.Finish();
    }

private:
    void Take(int number, const QString& line) {
        if (line.isEmpty()) {
            return;
        }
        if (!pending_.open()) {
            pending_ = {number, line, {}, {}};
            return;
        }
        QString rest;
        if (AnswerLine(line, &rest)) {
            Answer(rest);
            return;
        }
        if (const int choice = ChoiceLine(line, &rest); choice != 0) {
            if (choice != pending_.choices.size() + 1 && pending_.fault.isEmpty()) {
                pending_.fault = QStringLiteral("the choices' letters are not A, B, C... in order");
            }
            pending_.choices << rest;
            return;
        }
        if (pending_.choices.isEmpty()) {
            pending_.text += u' ' + line;  // a question written over several lines
            return;
        }
        // A line that is neither a choice nor the answer: the question lacks its answer, and
        // this line may well be the next question.
        Drop(QStringLiteral("no ANSWER line"));
        pending_ = {number, line, {}, {}};
    }

    void Answer(const QString& letter) {
        const int correct = letter.size() == 1 ? ChoiceForLetter(letter[0].toUpper()) : 0;
        if (!pending_.fault.isEmpty()) {
            Drop(pending_.fault);
        } else if (pending_.choices.isEmpty()) {
            Drop(QStringLiteral("the question has no choices"));
        } else if (correct < 1 || correct > pending_.choices.size()) {
            Drop(QStringLiteral("ANSWER names no choice of the question"));
        } else {
            collector_.Add(pending_.line, QuizType::MultipleChoice,
                           DraftQuestion{pending_.text, pending_.choices, correct, QString()});
            pending_ = {};
        }
    }

    void Drop(const QString& reason) {
        collector_.Skip(pending_.line, pending_.text, reason);
        pending_ = {};
    }

    ImportCollector collector_;
    Pending pending_;
};

}  // namespace

ImportedQuiz ReadAiken(const QString& text) {
    return AikenReader().Read(text);
}

}  // namespace kq
