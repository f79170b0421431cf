/*
 * Loads a quiz file into a fixed table indexed by question number, and builds the lines a quiz
 * file is written from. ReadQuizFile fetches the file's lines and hands them to ReadQuizLines.
 * That reads six header lines, takes the question count from rounds plus tie breakers, and picks a
 * block reader by quiz type. One LineReader is passed through every block, so each block starts
 * where the previous one stopped. A failure ends the reading but keeps in the table whatever came
 * before it; only TooManyQuestions is reported after the first 100 questions are loaded.
 */
#include "quizdata/quiz_file.h"

#include <QFileInfo>

#include "core/text_rules.h"

namespace kq {

namespace {

// Hands out the file's lines one at a time, like reading a file line by line.
class LineReader {
public:
    explicit LineReader(QStringList lines) : lines_(std::move(lines)) {}

    // Gives out a copy of the next line and moves forward; at the end it returns false and leaves
    // `line` as it was.
    bool Next(QString& line) {
        if (next_ >= lines_.size()) {
            return false;
        }
        line = lines_[next_++];
        return true;
    }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

// The numeric value of the last two characters of a line trimmed at both ends.
std::int16_t TwoCharacterCount(const QString& line) {
    // Trimming first keeps trailing blanks out of the two characters taken: "Choices: 4  " trims
    // to "Choices: 4", its tail " 4" trims to "4", which gives 4.
    return WholeNumber16(TrimSpaces(RightChars(TrimSpaces(line), 2)));
}

// The result for every early end inside a block; it names the question whose block was cut short.
QuizLoadResult EndsBefore(int question) {
    QuizLoadResult result;
    result.error = QuizLoadError::EndsBeforeQuestion;
    result.question = question;
    return result;
}

// The block is a question line, a choice count, the correct choice, ChoiceCount answer lines and a
// comment line. The count is stored before it is checked, so after TooManyChoices the table still
// holds it.
QuizLoadResult ReadChoiceQuestion(LineReader& in, int k, QuestionTable& table) {
    QString line;
    if (!in.Next(line)) {
        return EndsBefore(k);
    }
    table.QuestionText[k] = TextAfterColon(line);
    if (!in.Next(line)) {
        return EndsBefore(k);
    }
    table.ChoiceCount[k] = TwoCharacterCount(line);
    if (!in.Next(line)) {
        return EndsBefore(k);
    }
    table.CorrectChoice[k] = TwoCharacterCount(line);
    // Slot 10 is the comment's; a count of 10 reads its tenth choice there, and the comment
    // line then takes the slot over, as the format has always behaved. More cannot be held.
    if (table.ChoiceCount[k] > kCommentSlot) {
        QuizLoadResult result;
        result.error = QuizLoadError::TooManyChoices;
        result.question = k;
        result.count = table.ChoiceCount[k];
        return result;
    }
    // A count of zero or less reads no answer line, so the next line is taken as the comment.
    for (int j = 1; j <= table.ChoiceCount[k]; ++j) {
        if (!in.Next(line)) {
            return EndsBefore(k);
        }
        table.AnswerText[k][j] = TextAfterColon(line);
    }
    if (!in.Next(line)) {
        return EndsBefore(k);
    }
    // Unlike the answers, the comment keeps its whole line, label included.
    table.AnswerText[k][kCommentSlot] = line;
    return {};
}

// A "Direct Answer" block (one answer) or a "Find The Phrase" block (three scrambles).
QuizLoadResult ReadTextQuestion(LineReader& in, int k, int answerLines, QuestionTable& table) {
    QString line;
    if (!in.Next(line)) {
        return EndsBefore(k);
    }
    table.QuestionText[k] = TextAfterColon(line);
    // The caller gives 1 answer line for Direct Answer and 3 scrambles for Find The Phrase.
    for (int j = 1; j <= answerLines; ++j) {
        if (!in.Next(line)) {
            return EndsBefore(k);
        }
        table.AnswerText[k][j] = TextAfterColon(line);
    }
    if (!in.Next(line)) {
        return EndsBefore(k);
    }
    table.AnswerText[k][kCommentSlot] = line;
    return {};
}

}  // namespace

void QuestionTable::Clear() {
    // Index 0 and every slot are cleared, so a failed load shows no text from an earlier quiz past
    // the point it reached.
    for (QString& text : QuestionText) {
        text.clear();
    }
    ChoiceCount.fill(0);
    CorrectChoice.fill(0);
    for (auto& slots : AnswerText) {
        for (QString& text : slots) {
            text.clear();
        }
    }
}

QString TextAfterColon(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    // Only the first colon counts and the blank after it stays: "Q: 10:30" gives " 10:30".
    return colon < 0 ? line : line.mid(colon + 1);
}

QuizLoadResult ReadQuizFile(const QString& path, QuestionTable& table, QuizHeader& header) {
    // Cleared before the file is opened, so after CannotOpen the table and header are empty.
    table.Clear();
    header = QuizHeader();

    QStringList lines;
    const FileResult read = ReadFileLines(path, lines);
    if (!read.ok) {
        QuizLoadResult result;
        result.error = QuizLoadError::CannotOpen;
        result.reason = read.error;
        return result;
    }
    return ReadQuizLines(lines, table, header);
}

QuizLoadResult ReadQuizLines(const QStringList& lines, QuestionTable& table, QuizHeader& header) {
    table.Clear();
    header = QuizHeader();
    LineReader in(lines);

    QString line;
    QStringList headerLines;
    for (int i = 0; i < 6; ++i) {
        if (!in.Next(line)) {
            QuizLoadResult result;
            result.error = QuizLoadError::EndsInHeader;
            return result;
        }
        headerLines.append(line);
        // Each label is set as soon as its line is read.
        switch (i) {
            case 1:
                // The title and type are cut at fixed positions that match the labels
                // QuizHeaderLines writes, then trimmed, so the label words are never compared.
                header.title = TrimSpaces(MidFrom(line, 12));
                break;
            case 2:
                header.type = TrimSpaces(MidFrom(line, 11));
                break;
            case 3:
                // Only the last two characters count: "Number of Rounds: 20" gives "20".
                header.rounds = TrimSpaces(RightChars(line, 2));
                break;
            case 4:
                header.tieBreakers = TrimSpaces(RightChars(line, 2));
                break;
            default:
                break;
        }
    }

    // Each figure is rounded half to even before the two are added: "20" and "3" make 23. The loop
    // runs to at most 100, but the full sum is kept for the TooManyQuestions check.
    const long long announced =
        RoundHalfEven(NumericValue(header.rounds)) +
        static_cast<long long>(RoundHalfEven(NumericValue(header.tieBreakers)));
    const int questions = static_cast<int>(std::min<long long>(announced, kMaxQuestions));

    header.quizType = ParseQuizType(header.type);
    int answerLines = 0;
    switch (header.quizType) {
        case QuizType::MultipleChoice:
            // -1 marks multiple choice, where each block gives its own answer count.
            answerLines = -1;
            break;
        case QuizType::DirectAnswer:
            answerLines = 1;
            break;
        case QuizType::FindThePhrase:
            answerLines = 3;
            break;
        case QuizType::None: {
            // Returned before any block is read: the header labels are filled and the table is
            // empty.
            QuizLoadResult result;
            result.error = QuizLoadError::UnknownType;
            return result;
        }
    }

    for (int k = 1; k <= questions; ++k) {
        const QuizLoadResult block = answerLines < 0 ? ReadChoiceQuestion(in, k, table)
                                                     : ReadTextQuestion(in, k, answerLines, table);
        if (!block.ok()) {
            return block;
        }
    }
    // This is checked after the loop, so the table holds the first 100 questions while the result
    // reports the announced total.
    if (announced > kMaxQuestions) {
        QuizLoadResult result;
        result.error = QuizLoadError::TooManyQuestions;
        result.count = static_cast<int>(announced);
        return result;
    }
    return {};
}

QString QuizLoadResult::Message(const QString& fileName) const {
    // Only the file's name is shown, not its folder.
    const QString file = QFileInfo(fileName).fileName();
    switch (error) {
        case QuizLoadError::None:
            return QString();
        case QuizLoadError::CannotOpen:
            return QStringLiteral("The quiz file \"%1\" could not be opened: %2.")
                .arg(file, reason);
        case QuizLoadError::EndsInHeader:
            return QStringLiteral("The quiz file \"%1\" ends before its six header lines.")
                .arg(file);
        case QuizLoadError::EndsBeforeQuestion:
            return QStringLiteral("The quiz file \"%1\" ends before question %2 is complete.")
                .arg(file)
                .arg(question);
        case QuizLoadError::UnknownType:
            return QStringLiteral(
                       "The quiz file \"%1\" has no known quiz type. Its type line must name "
                       "\"Multiple Choice\", \"Direct Answer\" or \"Find The Phrase\".")
                .arg(file);
        case QuizLoadError::TooManyQuestions:
            return QStringLiteral(
                       "The quiz file \"%1\" announces %2 questions, but a quiz holds at most %3.")
                .arg(file)
                .arg(count)
                .arg(kMaxQuestions);
        case QuizLoadError::TooManyChoices:
            // QString::arg fills the lowest placeholder number first, so the file goes to %1 even
            // though %2 comes first in the text.
            return QStringLiteral(
                       "Question %2 of the quiz file \"%1\" announces %3 choices, but a question "
                       "holds at most 9.")
                .arg(file)
                .arg(question)
                .arg(count);
    }
    return QString();
}

QStringList QuizHeaderLines(const QString& date, const QString& title, const QString& type,
                            const QString& rounds, const QString& tieBreakers,
                            const QString& fileName) {
    // The reader cuts the title and type at the widths of these labels and reads the counts from
    // their last two characters, so the labels must keep their lengths.
    return {QStringLiteral("Date: ") + date,
            QStringLiteral("Quiz Title: ") + title,
            QStringLiteral("Quiz Type: ") + type,
            QStringLiteral("Number of Rounds: ") + rounds,
            QStringLiteral("Tie Breakers: ") + tieBreakers,
            QStringLiteral("Filename: ") + fileName};
}

QStringList ChoiceQuestionLines(int number, const QString& question, const QStringList& choices,
                                int correct, const QString& comment) {
    QStringList lines;
    // The count and the correct choice are written as plain numbers; the reader takes their last
    // two characters.
    lines << QStringLiteral("Question Number %1: ").arg(number) + question
          << QStringLiteral("Choices: ") + PlainDecimal(static_cast<long long>(choices.size()))
          << QStringLiteral("Correct is: ") + PlainDecimal(static_cast<long long>(correct));
    for (qsizetype j = 0; j < choices.size(); ++j) {
        lines << QStringLiteral("Answer %1: ").arg(j + 1) + choices[j];
    }
    lines << QStringLiteral("Comment: ") + comment;
    return lines;
}

QStringList DirectQuestionLines(int number, const QString& question, const QString& answer,
                                const QString& comment) {
    return {QStringLiteral("Question Number %1: ").arg(number) + question,
            QStringLiteral("Answer 1: ") + answer, QStringLiteral("Comment: ") + comment};
}

QStringList PhraseQuestionLines(int number, const QString& phrase,
                                const std::array<QString, 3>& scrambles, const QString& comment) {
    // The reader takes only the text after the first colon, so neither the leading blanks nor the
    // label words reach the table.
    return {QStringLiteral("  Phrase Number %1: ").arg(number) + phrase,
            QStringLiteral("Scramble 1: ") + scrambles[0],
            QStringLiteral("Scramble 2: ") + scrambles[1],
            QStringLiteral("Scramble 3: ") + scrambles[2], QStringLiteral("Comment: ") + comment};
}

FileResult WriteQuizFile(const QString& path, const QStringList& lines) {
    return WriteFileLines(path, lines);
}

}  // namespace kq
