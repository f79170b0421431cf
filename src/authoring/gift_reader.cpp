#include "authoring/gift_reader.h"

#include <QRegularExpression>
#include <optional>

#include "authoring/opentdb_reader.h"
#include "core/file_text.h"

namespace kq {

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// The position of the first `needle` at or after `from` that no backslash escapes; -1 if none.
qsizetype FindUnescaped(const QString& text, QStringView needle, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
        } else if (QStringView(text).mid(i).startsWith(needle)) {
            return i;
        }
    }
    return -1;
}

QString Unescape(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n') {
                plain += u'\n';
                ++i;
                continue;
            }
            if (QStringLiteral("~=#{}:\\").contains(next)) {
                plain += next;
                ++i;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

// How a text is written, by the marker before it. [plain], [markdown] and [moodle] texts are read
// as they stand; a text without a marker is written as its question is.
enum class TextFormat { Unmarked, Plain, Html };

// Takes the format marker ([html], [plain], [markdown], [moodle]) off the start of `text`.
TextFormat TakeFormatMarker(QString& text) {
    if (!text.contains(u'[')) {
        return TextFormat::Unmarked;  // most texts: no pattern to run
    }
    static const QRegularExpression marker(
        QStringLiteral("^\\s*\\[(html|plain|markdown|moodle)\\]"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = marker.match(text);
    if (!match.hasMatch()) {
        return TextFormat::Unmarked;
    }
    const bool html = match.captured(1).compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0;
    text.remove(0, match.capturedLength());
    return html ? TextFormat::Html : TextFormat::Plain;
}

// HTML as the plain text a reader sees: tags taken away (a tag that starts a block or a line
// stands for a blank, an inline one for nothing, so "Earth</span>." stays "Earth."), then the
// character references decoded, so that "&lt;title&gt;" is text and no tag.
QString HtmlAsPlainText(const QString& html) {
    static const QRegularExpression tag(
        QStringLiteral("<!--.*?-->|<\\s*/?\\s*([A-Za-z][A-Za-z0-9]*)[^<>]*>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QStringList blocks{
        QStringLiteral("p"),     QStringLiteral("br"),  QStringLiteral("div"),
        QStringLiteral("li"),    QStringLiteral("ul"),  QStringLiteral("ol"),
        QStringLiteral("tr"),    QStringLiteral("td"),  QStringLiteral("th"),
        QStringLiteral("table"), QStringLiteral("hr"),  QStringLiteral("blockquote"),
        QStringLiteral("pre"),   QStringLiteral("h1"),  QStringLiteral("h2"),
        QStringLiteral("h3"),    QStringLiteral("h4"),  QStringLiteral("h5"),
        QStringLiteral("h6"),    QStringLiteral("dd"),  QStringLiteral("dt"),
        QStringLiteral("dl"),    QStringLiteral("img"), QStringLiteral("section")};
    QString plain;
    plain.reserve(html.size());
    qsizetype from = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        plain += QStringView(html).sliced(from, match.capturedStart() - from);
        if (blocks.contains(match.captured(1).toLower())) {
            plain += u' ';
        }
        from = match.capturedEnd();
    }
    plain += QStringView(html).sliced(from);
    return DecodeHtmlEntities(plain);
}

// A text of the file as the quiz shows it: its marker taken off, its escapes undone and, when it
// is HTML (by its own marker, or by `inherited` when it has none), its markup.
QString PlainText(QString text, TextFormat inherited = TextFormat::Plain) {
    TextFormat format = TakeFormatMarker(text);
    if (format == TextFormat::Unmarked) {
        format = inherited;
    }
    text = Unescape(text);
    return format == TextFormat::Html ? HtmlAsPlainText(text) : text;
}

struct Answer {
    bool right = false;            // marked "="
    std::optional<double> weight;  // "%50%" before the text
    QString text;                  // escapes still in it
    bool matching = false;         // "a -> b"
};

// "%50%" at the start of an answer: the weight, and the text after it.
std::optional<double> TakeWeight(QString& text) {
    static const QRegularExpression weight(QStringLiteral("^\\s*%(-?\\d+(?:\\.\\d+)?)%"));
    const QRegularExpressionMatch match = weight.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    text.remove(0, match.capturedLength());
    return match.captured(1).toDouble();
}

// The answers in braces, each starting at an unescaped "=" or "~"; nullopt when text stands
// before the first of them.
std::optional<QList<Answer>> SplitAnswers(const QString& body) {
    QList<Answer> answers;
    qsizetype i = 0;
    while (i < body.size() && body[i].isSpace()) {
        ++i;
    }
    while (i < body.size()) {
        if (body[i] != u'=' && body[i] != u'~') {
            return std::nullopt;
        }
        Answer answer;
        answer.right = body[i] == u'=';
        qsizetype end = i + 1;
        while (end < body.size() && body[end] != u'=' && body[end] != u'~') {
            if (body[end] == u'\\') {
                ++end;
            }
            ++end;
        }
        // "a -> b" holds an "=" of no answer's making only when escaped; "->" is the mark.
        QString text = body.mid(i + 1, std::min(end, body.size()) - i - 1);
        answer.weight = TakeWeight(text);
        const qsizetype feedback = FindUnescaped(text, u"#");
        if (feedback >= 0) {
            text.truncate(feedback);
        }
        answer.matching = FindUnescaped(text, u"->") >= 0;
        answer.text = text;
        answers << answer;
        i = end;
    }
    return answers;
}

struct Block {
    int line = 0;
    QString text;
};

class GiftReader {
public:
    ImportedQuiz Read(const QString& text) {
        const QStringList lines = SplitFileLines(text);
        Block block;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString trimmed = lines[i].trimmed();
            if (trimmed.startsWith(QStringLiteral("//"))) {
                continue;
            }
            if (trimmed.isEmpty()) {
                Question(block);
                block = {};
                continue;
            }
            // A category line, or a titled question after a block that has its answers, ends
            // the question before it even without a blank line between them.
            if (trimmed.startsWith(QStringLiteral("$CATEGORY:"), Qt::CaseInsensitive)) {
                Question(block);
                block = {};
                Category(trimmed.mid(10));
                continue;
            }
            if (block.line != 0 && trimmed.startsWith(QStringLiteral("::")) &&
                FindUnescaped(block.text, u"}") >= 0) {
                Question(block);
                block = {};
            }
            if (block.line == 0) {
                block.line = static_cast<int>(i + 1);
                block.text = lines[i];
            } else {
                block.text += u'\n' + lines[i];
            }
        }
        Question(block);
        return collector_.Finish();
    }

private:
    void Category(QString name) {
        name = name.trimmed();
        static const QRegularExpression context(QStringLiteral("^\\$(course|module|system)\\$/"));
        name.remove(context);
        collector_.SuggestTitle(Unescape(name));
    }

    void Question(const Block& block) {
        if (block.line == 0) {
            return;
        }
        QString text = block.text.trimmed();
        QString title;
        if (text.startsWith(QStringLiteral("::"))) {
            const qsizetype end = FindUnescaped(text, u"::", 2);
            if (end < 0) {
                Skip(block, text, QStringLiteral("the title's closing :: is missing"));
                return;
            }
            title = Unescape(text.mid(2, end - 2));
            text = text.mid(end + 2);
        }
        format_ = TakeFormatMarker(text);
        if (format_ == TextFormat::Unmarked) {
            format_ = TextFormat::Plain;
        }
        const qsizetype open = FindUnescaped(text, u"{");
        const qsizetype close = FindUnescaped(text, u"}");
        if (open < 0 && close < 0) {
            Skip(block, title.isEmpty() ? PlainText(text, format_) : title,
                 QStringLiteral("no answers in braces (a description, not a question)"));
            return;
        }
        const QString before = PlainText(text.left(std::max<qsizetype>(open, 0)), format_);
        const QString words = before.trimmed().isEmpty() ? title : before;
        if (open < 0 || close < open || FindUnescaped(text, u"{", open + 1) >= 0 ||
            FindUnescaped(text, u"}", close + 1) >= 0 ||
            FindUnescaped(text.left(close), u"{", open + 1) >= 0) {
            Skip(block, words, QStringLiteral("unbalanced braces"));
            return;
        }
        QString question = before;
        const QString after = PlainText(text.mid(close + 1), format_).trimmed();
        if (!after.isEmpty()) {
            question = before.trimmed() + QStringLiteral(" _____ ") + after;  // a missing word
        }
        Answers(block, question.isEmpty() ? title : question, text.mid(open + 1, close - open - 1));
    }

    void Answers(const Block& block, const QString& question, QString body) {
        QString comment;
        const qsizetype general = FindUnescaped(body, u"####");
        if (general >= 0) {
            comment = PlainText(body.mid(general + 4), format_);
            body.truncate(general);
        }
        const QString trimmed = body.trimmed();
        if (trimmed.isEmpty()) {
            Skip(block, question, QStringLiteral("an essay question (no answer to judge)"));
            return;
        }
        if (trimmed.startsWith(u'#')) {
            Skip(block, question, QStringLiteral("a numerical question"));
            return;
        }
        const qsizetype feedback = FindUnescaped(trimmed, u"#");
        const QString truth = trimmed.left(feedback < 0 ? trimmed.size() : feedback).trimmed();
        for (const QString& word : {QStringLiteral("T"), QStringLiteral("TRUE"),
                                    QStringLiteral("F"), QStringLiteral("FALSE")}) {
            if (truth.compare(word, Qt::CaseInsensitive) == 0) {
                const int correct = word.startsWith(u'T') ? 1 : 2;
                collector_.Add(block.line, QuizType::MultipleChoice,
                               DraftQuestion{question, {kTrue, kFalse}, correct, comment});
                return;
            }
        }
        const std::optional<QList<Answer>> answers = SplitAnswers(body);
        if (!answers) {
            Skip(block, question, QStringLiteral("an answer starts with neither = nor ~"));
            return;
        }
        Choose(block, question, *answers, comment);
    }

    void Choose(const Block& block, const QString& question, const QList<Answer>& answers,
                const QString& comment) {
        bool wrong = false;
        for (const Answer& answer : answers) {
            if (answer.matching) {
                Skip(block, question, QStringLiteral("a matching question"));
                return;
            }
            wrong = wrong || !answer.right;
        }
        if (!wrong) {
            for (const Answer& answer : answers) {
                if (!answer.weight || *answer.weight >= 100) {
                    collector_.Add(
                        block.line, QuizType::DirectAnswer,
                        DraftQuestion{question, {PlainText(answer.text, format_)}, 0, comment});
                    return;
                }
            }
            Skip(block, question, QStringLiteral("no answer earns full marks"));
            return;
        }
        DraftQuestion choice{question, {}, 0, comment};
        int right = 0;
        for (const Answer& answer : answers) {
            const double weight = answer.weight.value_or(answer.right ? 100 : 0);
            if (weight > 0 && weight < 100) {
                Skip(block, question,
                     QStringLiteral("several answers earn part of the marks (a quiz knows one "
                                    "right choice)"));
                return;
            }
            choice.answers << PlainText(answer.text, format_);
            if (answer.right || weight >= 100) {
                ++right;
                choice.correct = static_cast<int>(choice.answers.size());
            }
        }
        if (right != 1) {
            Skip(block, question,
                 right == 0 ? QStringLiteral("no right answer")
                            : QStringLiteral("more than one right answer"));
            return;
        }
        collector_.Add(block.line, QuizType::MultipleChoice, std::move(choice));
    }

    void Skip(const Block& block, const QString& words, const QString& reason) {
        collector_.Skip(block.line, words, reason);
    }

    ImportCollector collector_;
    TextFormat format_ = TextFormat::Plain;  // the format of the question being read
};

}  // namespace

ImportedQuiz ReadGift(const QString& text) {
    return GiftReader().Read(text);
}

}  // namespace kq
