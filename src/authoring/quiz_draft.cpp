/*
 * These functions check the host's header choices and build quiz file lines from a QuizDraft. A
 * draft fixes its total from the header's counts when constructed, takes questions through Add
 * until Complete, and Lines renders the header and one block per saved question. Every text is
 * made one line with OneLine before the quiz file writers for the type receive it. The other
 * functions check counts and file names, look for existing files and format the date line.
 */
#include "authoring/quiz_draft.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "core/text_rules.h"

namespace kq {

namespace {

// The longest file name the common file systems take, in bytes of the name as stored.
constexpr qsizetype kLongestFileName = 255;

// Control characters below 0x20 and DEL (0x7F) are refused, along with the listed punctuation.
bool IsRefusedCharacter(QChar c) {
    // Control characters, and what Windows refuses in a name; "/" is the separator here.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
}

// Names that Windows keeps for devices, with or without an extension.
bool IsDeviceName(const QString& name) {
    // The stem is the text before the first dot, uppercased, then trimmed. So "con.txt" gives
    // "CON" and "Com1 .x" gives "COM1"; both are refused.
    const QString stem = name.section(u'.', 0, 0).toUpper();
    static const QStringList devices = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),
        QStringLiteral("NUL"),  QStringLiteral("COM1"), QStringLiteral("COM2"),
        QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
        QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
        QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("LPT5"),
        QStringLiteral("LPT6"), QStringLiteral("LPT7"), QStringLiteral("LPT8"),
        QStringLiteral("LPT9")};
    return devices.contains(TrimSpaces(stem));
}

QStringList EachOneLine(const QStringList& texts) {
    QStringList lines;
    for (const QString& text : texts) {
        lines << OneLine(text);
    }
    return lines;
}

// A multiple choice question passes all its answers, a direct one its first, a phrase its first
// three. value() gives an empty text for a missing entry. QuizType::None produces no lines.
QStringList QuestionLines(QuizType type, int number, const DraftQuestion& question) {
    const QString text = OneLine(question.text);
    const QString comment = OneLine(question.comment);
    switch (type) {
        case QuizType::MultipleChoice:
            return ChoiceQuestionLines(number, text, EachOneLine(question.answers),
                                       question.correct, comment);
        case QuizType::DirectAnswer:
            return DirectQuestionLines(number, text, OneLine(question.answers.value(0)), comment);
        case QuizType::FindThePhrase:
            return PhraseQuestionLines(
                number, text,
                {OneLine(question.answers.value(0)), OneLine(question.answers.value(1)),
                 OneLine(question.answers.value(2))},
                comment);
        case QuizType::None:
            break;
    }
    return {};
}

}  // namespace

QuizDraft::QuizDraft(DraftHeader header) : header_(std::move(header)) {
    Q_ASSERT(AcceptsCounts(header_.rounds, header_.tieBreakers));
    // Where assertions are off, an invalid count adds 0 to the total.
    total_ =
        QuestionCount(header_.rounds).value_or(0) + QuestionCount(header_.tieBreakers).value_or(0);
}

void QuizDraft::Add(DraftQuestion question) {
    Q_ASSERT(!Complete());
    questions_.append(std::move(question));
}

// Questions are numbered from 1 in the order they were added.
QStringList QuizDraft::Lines() const {
    QStringList lines =
        QuizHeaderLines(OneLine(header_.date), OneLine(header_.title), QuizTypeName(header_.type),
                        header_.rounds, header_.tieBreakers, header_.fileName);
    for (qsizetype k = 0; k < questions_.size(); ++k) {
        lines << QuestionLines(header_.type, static_cast<int>(k + 1), questions_[k]);
    }
    return lines;
}

// Surrounding blanks and leading zeros are accepted: " 007 " gives 7. "", "-3" and "1e2" give
// nothing. "100" is refused once the third digit pushes the value past 99.
std::optional<int> QuestionCount(const QString& typed) {
    const QString digits = TrimSpaces(typed);
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
        if (value > 99) {
            return std::nullopt;  // a quiz file reads the count from two characters
        }
    }
    return value;
}

bool AcceptsCounts(const QString& rounds, const QString& tieBreakers) {
    const std::optional<int> r = QuestionCount(rounds);
    const std::optional<int> t = QuestionCount(tieBreakers);
    // Both counts must parse and their sum must lie in 1 to kMaxQuestions. "0" and "0" is refused.
    return r && t && *r + *t >= 1 && *r + *t <= kMaxQuestions;
}

bool IsPlainFileName(const QString& name) {
    // ".." is refused anywhere in the name, as in "a..b". The length test measures `name` plus
    // ".KTZ" in the file system's encoding, so multi-byte characters count by their encoded size.
    if (name.isEmpty() || name.contains(QStringLiteral("..")) || IsDeviceName(name)) {
        return false;
    }
    for (QChar c : name) {
        if (IsRefusedCharacter(c)) {
            return false;
        }
    }
    return QFile::encodeName(name + kQuizExtension).size() <= kLongestFileName;
}

bool QuizFileExists(const QString& workDir, const QString& fileName) {
    // An empty working folder means the current one. The exact path is tried first. Then every
    // entry, folders and hidden or system ones included, is compared ignoring case, so "quiz.KTZ"
    // matches "QUIZ.ktz".
    const QDir folder(workDir.isEmpty() ? QStringLiteral(".") : workDir);
    if (QFileInfo::exists(folder.filePath(fileName))) {
        return true;
    }
    const QStringList names = folder.entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                               QDir::System | QDir::NoDotAndDotDot);
    return names.contains(fileName, Qt::CaseInsensitive);
}

QString QuizDateLine(const QDateTime& now) {
    // The C locale gives English month names whatever the system language.
    return QLocale::c().toString(now.date(), QStringLiteral("dd MMM yyyy"));
}

QString OneLine(const QString& text) {
    QString line = text;
    // CR LF is replaced first so that it yields one blank rather than two: "a\r\nb" gives "a b",
    // while "a\n\nb" gives "a  b".
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

}  // namespace kq
