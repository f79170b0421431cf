/*
 * Turns CSV text into quiz questions. The separator is guessed from the header row, SplitCsv cuts
 * the text into records that keep their starting line, and the first non-empty record is read as
 * the header into column positions. Each later non-empty record is then read against those
 * positions and either added to the ImportCollector or skipped with a reason. True/false rows are
 * rewritten to two fixed choices.
 */
#include "authoring/csv_reader.h"

#include <QRegularExpression>

namespace kq {

namespace {

enum class Column { Other, Question, Type, Answer, Choice, Choices, Comment };

// Header names are simplified and lowercased first, so " Question  Type" matches "question type".
// The plural names are tested before the pattern because "choices" and "options" would also match
// it; "choice 1" or "option a" reach Column::Choice.
Column ColumnFor(const QString& header) {
    const QString name = header.simplified().toLower();
    if (name == u"question") {
        return Column::Question;
    }
    if (name == u"type" || name == u"question type") {
        return Column::Type;
    }
    if (name == u"answer" || name == u"correct" || name == u"correct choice" ||
        name == u"correct answer") {
        return Column::Answer;
    }
    if (name == u"choices" || name == u"options") {
        return Column::Choices;
    }
    static const QRegularExpression choice(QStringLiteral("^(choice|option) ?\\w*$"));
    if (choice.match(name).hasMatch()) {
        return Column::Choice;
    }
    if (name == u"comment" || name == u"explanation") {
        return Column::Comment;
    }
    return Column::Other;
}

// The separator a spreadsheet used: whichever of comma and semicolon the header row has more of
// outside quotes.
QChar Separator(const QString& text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u'\n' || c == u'\r')) {
            break;
        } else if (!quoted) {
            commas += c == u',' ? 1 : 0;
            semicolons += c == u';' ? 1 : 0;
        }
    }
    // Only the first line outside quotes is counted; a tie, including a header with neither sign,
    // gives a comma, so "a;b,c" is read with commas.
    return semicolons > commas ? u';' : u',';
}

// Spaces are removed after lowercasing, so "Multiple Choice" becomes "multiplechoice". An empty
// cell decides by whether the row has choices, an unknown name gives nullopt, and *truth is set
// only for the true/false names, which are asked as multiple choice.
std::optional<QuizType> TypeNamed(const QString& cell, bool hasChoices, bool* truth) {
    const QString name = cell.simplified().toLower().remove(u' ');
    *truth = false;
    if (name.isEmpty()) {
        return hasChoices ? QuizType::MultipleChoice : QuizType::DirectAnswer;
    }
    for (const char* mc : {"multiplechoice", "mc", "multiple", "choice"}) {
        if (name == QLatin1String(mc)) {
            return QuizType::MultipleChoice;
        }
    }
    for (const char* da : {"directanswer", "direct", "shortanswer", "short", "da", "text"}) {
        if (name == QLatin1String(da)) {
            return QuizType::DirectAnswer;
        }
    }
    for (const char* tf : {"true/false", "truefalse", "tf", "boolean", "t/f"}) {
        if (name == QLatin1String(tf)) {
            *truth = true;
            return QuizType::MultipleChoice;
        }
    }
    return std::nullopt;
}

// The right choice named by number, letter or the choice's own text; 0 when it names none.
int RightChoice(const QString& cell, const QStringList& choices) {
    const QString named = cell.simplified();
    bool number = false;
    const int value = named.toInt(&number);
    // A cell that parses as an integer is read only as a number: "3" with two choices gives 0 and
    // is never compared with a choice whose text is "3".
    if (number) {
        return value >= 1 && value <= choices.size() ? value : 0;
    }
    // A letter whose number lies beyond the choices falls through to the comparison with the
    // choices' texts.
    if (named.size() == 1) {
        const int letter = ChoiceForLetter(named[0].toUpper());
        if (letter >= 1 && letter <= choices.size()) {
            return letter;
        }
    }
    // Both sides are simplified and compared without letter case; the first equal choice wins.
    for (qsizetype j = 0; j < choices.size(); ++j) {
        if (choices[j].simplified().compare(named, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(j + 1);
        }
    }
    return 0;
}

// -1 marks a role the header lacks; QList::value returns an empty string for it, so a missing
// column reads as an empty cell.
struct Columns {
    int question = -1;
    int type = -1;
    int answer = -1;
    int comment = -1;
    QList<int> choices;
    bool choicesInOne = false;
};

Columns ReadHeader(const QStringList& fields) {
    Columns columns;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int at = static_cast<int>(i);
        switch (ColumnFor(fields[i])) {
            case Column::Question:
                // Only the first column of each single role counts; later duplicates are ignored,
                // while every choice column is kept in header order.
                columns.question = columns.question < 0 ? at : columns.question;
                break;
            case Column::Type:
                columns.type = columns.type < 0 ? at : columns.type;
                break;
            case Column::Answer:
                columns.answer = columns.answer < 0 ? at : columns.answer;
                break;
            case Column::Comment:
                columns.comment = columns.comment < 0 ? at : columns.comment;
                break;
            case Column::Choices:
                // One "choices" column makes every choice column split on "|", a "choice N" column
                // beside it as well.
                columns.choicesInOne = true;
                columns.choices << at;
                break;
            case Column::Choice:
                columns.choices << at;
                break;
            case Column::Other:
                break;
        }
    }
    return columns;
}

QStringList ChoicesOf(const CsvRecord& record, const Columns& columns) {
    QStringList choices;
    for (int column : columns.choices) {
        const QString cell = record.fields.value(column);
        const QStringList parts = columns.choicesInOne ? cell.split(u'|') : QStringList{cell};
        for (const QString& part : parts) {
            // Blank parts are dropped, but kept parts are not trimmed; RightChoice compares
            // simplified texts, so " Rome" still matches "rome".
            if (!part.trimmed().isEmpty()) {
                choices << part;
            }
        }
    }
    return choices;
}

void ReadRow(const CsvRecord& record, const Columns& columns, ImportCollector& collector) {
    const QString question = record.fields.value(columns.question);
    // The record ran on to the end of the text, so its fields are not split as the author meant;
    // the whole row is skipped.
    if (record.unclosedQuote) {
        collector.Skip(record.line, question,
                       QStringLiteral("a quoted field is never closed (a \" is missing)"));
        return;
    }
    const QString answer = record.fields.value(columns.answer);
    const QString comment = record.fields.value(columns.comment);
    QStringList choices = ChoicesOf(record, columns);
    bool truth = false;
    // The type is read after the choices because an empty type cell depends on whether the row has
    // any.
    const std::optional<QuizType> type =
        TypeNamed(record.fields.value(columns.type), !choices.isEmpty(), &truth);
    if (!type) {
        collector.Skip(record.line, question,
                       QStringLiteral("the type \"%1\" is none a quiz can ask")
                           .arg(ImportedText(record.fields.value(columns.type))));
        return;
    }
    // Any choice columns are replaced; "true" or "t" gives 1, "false" or "f" gives 2, anything
    // else 0.
    if (truth) {
        choices = {QStringLiteral("True"), QStringLiteral("False")};
        const QString said = answer.simplified().toLower();
        const int right = said == u"true" || said == u"t"    ? 1
                          : said == u"false" || said == u"f" ? 2
                                                             : 0;
        collector.Add(record.line, *type, DraftQuestion{question, choices, right, comment});
        return;
    }
    if (*type == QuizType::DirectAnswer) {
        // The answer cell is the only answer; choice columns are ignored for a direct answer.
        collector.Add(record.line, *type, DraftQuestion{question, {answer}, 0, comment});
        return;
    }
    // RightChoice's 0 for an answer that names no choice is passed on as it is.
    collector.Add(record.line, *type,
                  DraftQuestion{question, choices, RightChoice(answer, choices), comment});
}

bool IsEmptyRecord(const CsvRecord& record) {
    for (const QString& field : record.fields) {
        if (!field.trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

}  // namespace

QList<CsvRecord> SplitCsv(const QString& text, QChar separator) {
    QList<CsvRecord> records;
    // Each record starts with one empty field, so a line without a separator has one field and
    // "a,b" has two.
    CsvRecord record{1, {QString()}, false};
    int line = 1;
    bool quoted = false;
    bool fieldStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        QString& field = record.fields.last();
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote: "say ""hi""" gives say "hi".
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // A line break inside quotes stays in the field; the \r of a \r\n is not counted,
                // so that pair advances the line count once.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n'))) {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        // Quoting opens only at a field's start; after the closing quote later characters join the
        // same field, so "ab"c gives abc.
        if (c == u'"' && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == separator) {
            record.fields << QString();
            fieldStart = true;
        } else if (c == u'\r' || c == u'\n') {
            // \r\n is taken as one break, and the line number advances so the next record reports
            // where it starts.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            records << record;
            ++line;
            record = {line, {QString()}, false};
            fieldStart = true;
        } else {
            field += c;  // a quote inside an unquoted field is a plain character
            fieldStart = false;
        }
    }
    record.unclosedQuote = quoted;
    // The last record is kept unless it is one empty field, so a text ending in a line break adds
    // no empty record.
    if (quoted || record.fields.size() > 1 || !record.fields.first().isEmpty()) {
        records << record;
    }
    return records;
}

ImportedQuiz ReadCsv(const QString& text) {
    ImportCollector collector;
    const QList<CsvRecord> records = SplitCsv(text, Separator(text));
    qsizetype first = 0;
    while (first < records.size() && IsEmptyRecord(records[first])) {
        ++first;
    }
    if (first == records.size()) {
        return collector.Finish();
    }
    const Columns columns = ReadHeader(records[first].fields);
    // Without a question column nothing is imported: one skip at the header's line, its cells
    // joined by blanks.
    if (columns.question < 0) {
        collector.Skip(records[first].line, records[first].fields.join(u' '),
                       QStringLiteral("the first row names no column \"question\""));
        return collector.Finish();
    }
    // Blank rows after the header pass silently rather than being reported as skipped.
    for (qsizetype i = first + 1; i < records.size(); ++i) {
        if (!IsEmptyRecord(records[i])) {
            ReadRow(records[i], columns, collector);
        }
    }
    return collector.Finish();
}

}  // namespace kq
