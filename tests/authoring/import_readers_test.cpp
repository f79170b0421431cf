// The import readers, format by format: each syntax rule and each reason for leaving a question
// out, over small texts, and hostile texts that must neither crash nor hang nor break a line of
// the quiz file.
#include <gtest/gtest.h>

#include "authoring/aiken_reader.h"
#include "authoring/csv_reader.h"
#include "authoring/gift_reader.h"
#include "authoring/opentdb_reader.h"
#include "authoring/quiz_import.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace kq {
namespace {

// A reader's result in one list that a failure prints whole: the type, one entry per question
// ("text | choice; choice | right | comment"), one per skipped question ("skip LINE words:
// reason").
QStringList Summary(const ImportedQuiz& quiz) {
    // The first entry is the quiz type's name, so a case whose expectation starts with QString()
    // asserts that a reader which kept no question reports a type whose name is empty.
    QStringList lines{QuizTypeName(quiz.type)};
    for (const DraftQuestion& q : quiz.questions) {
        // For a Direct Answer question the answers hold the accepted answer alone, so its entry
        // reads "text | answer", as in "Two plus two? | four".
        QString line = q.text + QStringLiteral(" | ") + q.answers.join(QStringLiteral("; "));
        // Only multiple choice adds the right choice, counted from 1: "Capital of France? | Lyon;
        // Paris; Nice | 2" names the second choice, Paris.
        if (quiz.type == QuizType::MultipleChoice) {
            line += QStringLiteral(" | %1").arg(q.correct);
        }
        // The comment part appears only when it is not empty, so an expectation with three parts
        // also asserts that no feedback came through.
        if (!q.comment.isEmpty()) {
            line += QStringLiteral(" | ") + q.comment;
        }
        lines << line;
    }
    for (const SkippedQuestion& s : quiz.skipped) {
        lines << QStringLiteral("skip %1 %2: %3").arg(s.line).arg(s.words, s.reason);
    }
    return lines;
}

// One table row: the name is printed when a row fails, the text is fed to the reader, and expected
// is the whole Summary the reader must give.
struct Case {
    const char* name;
    QString text;
    QStringList expected;
};

// Shorthands for the type names that Summary puts first, so each expectation opens with the kind
// of quiz the reader settled on.
const QString MC = kMultipleChoice;
const QString DA = kDirectAnswer;

TEST(AikenReader, ReadsEachRuleAndSaysWhyAQuestionIsLeftOut) {
    const Case cases[] = {
        {"dot and bracket choices, answer by letter",
         "Capital of France?\nA. Lyon\nB) Paris\nC. Nice\nANSWER: B\n",
         {MC, "Capital of France? | Lyon; Paris; Nice | 2"}},
        {"blank lines, CR LF, blanks around everything, label in any case",
         "\r\n  Two?  \r\nA.  one \r\nB.  two\r\n\r\nanswer:  b \r\n",
         {MC, "Two? | one; two | 2"}},
        {"a question over two lines is one line",
         "Which\nplanet?\nA. Mars\nANSWER: A\n",
         {MC, "Which planet? | Mars | 1"}},
        {"questions follow each other without blank lines",
         "One?\nA. a\nB. b\nANSWER: A\nTwo?\nA. c\nB. d\nANSWER: B",
         {MC, "One? | a; b | 1", "Two? | c; d | 2"}},
        {"no ANSWER line: the next question is still read",
         "Lost?\nA. a\nB. b\nFound?\nA. c\nANSWER: A\n",
         {MC, "Found? | c | 1", "skip 1 Lost?: no ANSWER line"}},
        {"no ANSWER at the end", "Last?\nA. a\n", {QString(), "skip 1 Last?: no ANSWER line"}},
        {"answer names no choice",
         "Q?\nA. a\nB. b\nANSWER: C\n",
         {QString(), "skip 1 Q?: ANSWER names no choice of the question"}},
        {"answer of two letters",
         "Q?\nA. a\nANSWER: AB\n",
         {QString(), "skip 1 Q?: ANSWER names no choice of the question"}},
        {"letters out of order",
         "Q?\nA. a\nC. c\nANSWER: A\nNext?\nA. x\nANSWER: A\n",
         {MC, "Next? | x | 1", "skip 1 Q?: the choices' letters are not A, B, C... in order"}},
        {"no choices", "Q?\nANSWER: A\n", {QString(), "skip 1 Q?: the question has no choices"}},
        {"ten choices",
         "Many?\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nG. 7\nH. 8\nI. 9\nJ. 10\nANSWER: J\n",
         {QString(), "skip 1 Many?: more than 9 choices (a quiz offers 1 to 9)"}},
        {"nine choices are fine",
         "Nine?\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nG. 7\nH. 8\nI. 9\nANSWER: I\n",
         {MC, "Nine? | 1; 2; 3; 4; 5; 6; 7; 8; 9 | 9"}},
        {"an empty choice",
         "Q?\nA. a\nB. \nANSWER: A\n",
         {QString(), "skip 1 Q?: a choice is empty"}},
        {"a NUL and a tab become blanks",
         QStringLiteral("Q%1x?\tyes\nA. a\nANSWER: A\n").arg(QChar(0)),
         {MC, "Q x? yes | a | 1"}},
    };
    // Every row runs in this one test, so the case name streamed on a mismatch is what shows which
    // rule broke.
    for (const Case& c : cases) {
        EXPECT_EQ(Summary(ReadAiken(c.text)), c.expected) << c.name;
    }
}

TEST(GiftReader, ReadsEachRuleAndSaysWhyAQuestionIsLeftOut) {
    // In the mixed-types row, A? and C? count as multiple choice, because true/false becomes the
    // choices True; False, and B? counts as direct answer. Two outvote one, so the quiz is
    // Multiple Choice and B? is reported as skipped. In the line-number row, "Second\nline?" joins
    // into one question.
    const Case cases[] = {
        {"multiple choice, title, feedback, general feedback",
         "::Bard:: Who wrote Hamlet? {=Shakespeare#Yes ~Marlowe#No ~Jonson ####He did.}",
         {MC, "Who wrote Hamlet? | Shakespeare; Marlowe; Jonson | 1 | He did."}},
        {"answers over several lines, the right one last",
         "Pick one {\n  ~red\n  ~green\n  =blue\n}\n",
         {MC, "Pick one | red; green; blue | 3"}},
        {"short answer takes the first alternative",
         "Two plus two? {=four =4}",
         {DA, "Two plus two? | four"}},
        {"short answer with part marks takes the first full one",
         "Colour? {=%50%gray =grey}",
         {DA, "Colour? | grey"}},
        {"true and false in every spelling",
         "Sky is blue {T}\n\nFire is cold {FALSE#no}\n\nWater is wet {true}\n\nIce {f}",
         {MC, "Sky is blue | True; False | 1", "Fire is cold | True; False | 2",
          "Water is wet | True; False | 1", "Ice | True; False | 2"}},
        {"escapes",
         "Is 1\\=1 \\{really\\} \\~ \\# \\: \\\\? {=yes\\~sure ~no\\=never}",
         {MC, "Is 1=1 {really} ~ # : \\? | yes~sure; no=never | 1"}},
        {"\\n is a line break, which becomes a blank", "A\\nB? {=c\\nd}", {DA, "A B? | c d"}},
        {"comments and categories",
         "// a comment\n$CATEGORY: $course$/Planets\n\n// another\nRed one? {=Mars ~Venus}\n",
         {MC, "Red one? | Mars; Venus | 1"}},
        {"missing word",
         "The sky is {=blue ~green} today.",
         {MC, "The sky is _____ today. | blue; green | 1"}},
        {"format marker and HTML",
         "[html]<b>Bold</b> question? {=a ~b}",
         {MC, "Bold question? | a; b | 1"}},
        {"HTML: entities decoded after the tags go, inline tags leave no blank, blocks do",
         "::T::[html]<p>Which tag names the <span lang\\=\"en\">Environment</span>.<br>"
         "&lt;title&gt; or &quot;head&quot;?</p>{\n\t=<p>&lt;title&gt;</p>\n\t~<b>b</b>&amp;c"
         "\n\t####<p>See <a href\\=\"x\">the page</a>.</p><p>Caf&eacute;.</p>\n}",
         {MC,
          "Which tag names the Environment. <title> or \"head\"? | <title>; b&c | 1 | See the "
          "page. Café."}},
        {"a marker on every text comes off; an answer's own marker wins over the question's",
         "[markdown]Colour? {=[plain]blue ~[moodle]green ~[html]<i>red</i>}\n\n"
         "[html]Tag? {=[plain]<b> ~x}",
         {MC, "Colour? | blue; green; red | 1", "Tag? | <b>; x | 1"}},
        {"questions apart by category lines only, each read or named with its own reason",
         "$CATEGORY: One\n::A::Первый? {=да ~нет}\n$CATEGORY: Two\n::B::Второй? {#2}\n"
         "$CATEGORY: Three\n::C::Третий? {=три ~два}",
         {MC, "Первый? | да; нет | 1", "Третий? | три; два | 1",
          "skip 4 Второй?: a numerical question"}},
        {"a titled question after a whole one starts a question of its own",
         "::A:: One? {=a ~b}\n::B:: Two? {=c ~d}\n::C:: Broken? {=e ~f",
         {MC, "One? | a; b | 1", "Two? | c; d | 1", "skip 3 Broken?: unbalanced braces"}},
        {"weights of 100 and below 0 make right and wrong",
         "W? {~%100%a ~%-50%b ~%0%c}",
         {MC, "W? | a; b; c | 1"}},
        {"partial credit",
         "Part? {~%50%a ~%50%b ~c}",
         {QString(),
          "skip 1 Part?: several answers earn part of the marks (a quiz knows one right choice)"}},
        {"two right answers",
         "Two? {=a =b ~c}",
         {QString(), "skip 1 Two?: more than one right answer"}},
        {"no right answer", "None? {~a ~b}", {QString(), "skip 1 None?: no right answer"}},
        {"short answer with no full marks",
         "Half? {=%50%a}",
         {QString(), "skip 1 Half?: no answer earns full marks"}},
        {"matching", "Match {=a -> 1 =b -> 2}", {QString(), "skip 1 Match: a matching question"}},
        {"numerical", "How many? {#3:1}", {QString(), "skip 1 How many?: a numerical question"}},
        {"essay",
         "Write about it {}",
         {QString(), "skip 1 Write about it: an essay question (no answer to judge)"}},
        {"description",
         "Just text here",
         {QString(),
          "skip 1 Just text here: no answers in braces (a description, not a "
          "question)"}},
        {"unbalanced: no closing brace, the next question still read",
         "Open? {=a ~b\n\nNext? {=c}",
         {DA, "Next? | c", "skip 1 Open?: unbalanced braces"}},
        {"unbalanced: two openings", "Q {=a {~b}", {QString(), "skip 1 Q: unbalanced braces"}},
        {"unbalanced: closing first", "Q } {=a", {QString(), "skip 1 Q }: unbalanced braces"}},
        {"text before the first answer",
         "Q {oops =a}",
         {QString(), "skip 1 Q: an answer starts with neither = nor ~"}},
        {"title never closed",
         "::Title Q? {=a}",
         {QString(), "skip 1 ::Title Q? {=a}: the title's closing :: is missing"}},
        {"mixed types: the most common wins, the other is told",
         "A? {=x ~y}\n\nB? {=z}\n\nC? {T}",
         {MC, "A? | x; y | 1", "C? | True; False | 1",
          "skip 3 B?: a Direct Answer question in a Multiple Choice quiz"}},
        {"line numbers count comments and blank lines",
         "// c\n\n\nFirst? {=a}\n\n// c\nSecond\nline? {=b}",
         {DA, "First? | a", "Second line? | b"}},
    };
    // Each row reads its text with a fresh call, so no state carries from one case into the next.
    for (const Case& c : cases) {
        EXPECT_EQ(Summary(ReadGift(c.text)), c.expected) << c.name;
    }
    // The quiz title comes from the category line; here the path "$course$/Planets" yields its
    // part after the slash, "Planets".
    EXPECT_EQ(ReadGift(QStringLiteral("$CATEGORY: $course$/Planets\n\nQ? {=a}")).title,
              QStringLiteral("Planets"));
    // Line numbers of skipped questions after comments and blank lines.
    const ImportedQuiz quiz = ReadGift(QStringLiteral("// c\n\nOk {=a}\n\n// d\nBad {#1}\n"));
    // ASSERT rather than EXPECT, so the test stops before skipped[0] is read when the list is
    // empty.
    ASSERT_EQ(quiz.skipped.size(), 1);
    EXPECT_EQ(quiz.skipped[0].line, 6);
}

TEST(CsvReader, ReadsSpreadsheetsAndSaysWhyARowIsLeftOut) {
    const Case cases[] = {
        {"commas, choice columns, answer by number, comment",
         "Question,Choice 1,Choice 2,Choice 3,Answer,Comment\n"
         "Largest planet?,Mars,Jupiter,Venus,2,It is a gas giant\n",
         {MC, "Largest planet? | Mars; Jupiter; Venus | 2 | It is a gas giant"}},
        {"semicolons, columns in another order, answer by letter and by text",
         "correct choice;choice A;choice B;question\nB;x;y;First?\nx;x;y;Second?\n",
         {MC, "First? | x; y | 2", "Second? | x; y | 1"}},
        {"quoted fields with separators, line breaks and doubled quotes",
         "question,choices,answer\n\"Say \"\"hi\"\", then\nwave?\",\"yes, hi|no\",1\n",
         {MC, "Say \"hi\", then wave? | yes, hi; no | 1"}},
        {"a quote inside an unquoted field is a character",
         "question,answer\n5\" of rain?,yes\n",
         {DA, "5\" of rain? | yes"}},
        {"type column: direct answer, true/false; empty rows skipped",
         "Question,Type,Answer\nCapital of Peru?,Direct Answer,Lima\n,,\nEarth is flat,true/false,"
         "false\n\nCapital of Chile?,short,Santiago\n",
         {DA, "Capital of Peru? | Lima", "Capital of Chile? | Santiago",
          "skip 4 Earth is flat: a Multiple Choice question in a Direct Answer quiz"}},
        {"true/false by its words",
         "Question,Type,Answer\nSun is a star,TF,True\nIce,boolean,F\n",
         {MC, "Sun is a star | True; False | 1", "Ice | True; False | 2"}},
        {"without a type, rows with choices are multiple choice",
         "question,answer,choice 1,choice 2\nA?,1,x,y\nB?,2,x,y\nC?,free,,\n",
         {MC, "A? | x; y | 1", "B? | x; y | 2",
          "skip 4 C?: a Direct Answer question in a Multiple Choice quiz"}},
        {"unknown type",
         "question,type,answer\nQ?,essay,x\n",
         {QString(), "skip 2 Q?: the type \"essay\" is none a quiz can ask"}},
        {"answer naming no choice",
         "question,answer,choice 1,choice 2\nQ?,3,a,b\nR?,z,a,b\n",
         {QString(), "skip 2 Q?: no right choice", "skip 3 R?: no right choice"}},
        {"no question column",
         "Frage,Antwort\nWas?,Das\n",
         {QString(), "skip 1 Frage Antwort: the first row names no column \"question\""}},
        {"empty question and empty answer",
         "question,answer\n,x\nQ?,\n",
         {QString(), "skip 2 : the question has no text", "skip 3 Q?: the answer is empty"}},
        {"a quote never closed",
         "question,answer\nQ?,\"open\nmore\n",
         {QString(), "skip 2 Q?: a quoted field is never closed (a \" is missing)"}},
        {"line numbers follow line breaks inside quotes",
         "question,answer\n\"One\nTwo\",a\n,b\n",
         {DA, "One Two | a", "skip 4 : the question has no text"}},
    };
    // Every row is checked here too, and the case name shows on failure which spreadsheet rule
    // gave the wrong Summary.
    for (const Case& c : cases) {
        EXPECT_EQ(Summary(ReadCsv(c.text)), c.expected) << c.name;
    }
}

TEST(OpenTriviaDbReader, DecodesEveryEncodingAndShufflesWithTheRandomSeam) {
    const Case cases[] = {
        {"HTML entities, boolean in fixed order",
         R"({"response_code":0,"results":[
{"type":"boolean","category":"Science","question":"Is &quot;H&#039;2O&quot; water&hellip;?","correct_answer":"True","incorrect_answers":["False"]},
{"type":"boolean","category":"Science","question":"Caf&eacute; &amp; &#x2019;t&lt;&gt;","correct_answer":"False","incorrect_answers":["True"]}]})",
         {MC, "Is \"H'2O\" water…? | True; False | 1", "Café & ’t<> | True; False | 2"}},
        {"an entity that is a line break becomes a blank; an unknown one stays",
         R"({"results":[{"type":"boolean","question":"A&#10;B &bogus; &#0;","correct_answer":"True","incorrect_answers":["False"]}]})",
         {MC, "A B &bogus; &#0; | True; False | 1"}},
        {"url3986",
         R"({"results":[{"type":"boolean","question":"Is%20it%3F%20100%25","correct_answer":"True","incorrect_answers":["False"]}]})",
         {MC, "Is it? 100% | True; False | 1"}},
        {"base64",
         R"({"results":[{"type":"Ym9vbGVhbg==","question":"SXMgaXQ/","correct_answer":"RmFsc2U=","incorrect_answers":["VHJ1ZQ=="]}]})",
         {MC, "Is it? | True; False | 2"}},
        {"other types and too many choices",
         "{\"results\":[\n{\"type\":\"text\",\"question\":\"Q1\"},\n{\"type\":\"multiple\","
         "\"question\":\"Q2\",\"correct_answer\":\"a\",\"incorrect_answers\":"
         "[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\"]}]}",
         {QString(), "skip 2 Q1: the type \"text\" is neither multiple nor boolean",
          "skip 3 Q2: more than 9 choices (a quiz offers 1 to 9)"}},
        {"no results",
         R"({"response_code":1,"results":[]})",
         {QString(), "skip 1 : no results (the database answered with response code 1)"}},
        {"not JSON",
         "{\"results\":[\n{\"type\":",
         {QString(), "skip 2 : not JSON as the database writes it: unterminated object"}},
    };
    // Each case gets a fresh fake, so draws taken in one case never shift the shuffle of the next.
    // True/false rows expect True; False in that order, whatever the fake draws.
    for (const Case& c : cases) {
        test::ScriptedRandom random;
        // The ANSWER-less JSON rows show that a failed parse or an empty result set comes back as
        // one skipped entry, with the line where parsing stopped, rather than as an error.
        EXPECT_EQ(Summary(ReadOpenTriviaDb(c.text, random)), c.expected) << c.name;
    }

    // The right answer lands where the draws put it, and is recorded there.
    const QString four = QStringLiteral(
        R"({"results":[{"type":"multiple","category":"Art","question":"Q","correct_answer":"R","incorrect_answers":["W1","W2","W3"]}]})");
    test::ScriptedRandom random;
    // With three draws of 0.0 the expected order is W1; W2; W3; R, so R moves from first place to
    // fourth, and the summary's 4 shows that the recorded right choice follows it there.
    random.script = {0.0, 0.0, 0.0};  // each place swapped with the first: R ends last
    const ImportedQuiz quiz = ReadOpenTriviaDb(four, random);
    EXPECT_EQ(Summary(quiz), (QStringList{MC, "Q | W1; W2; W3; R | 4"}));
    // The category of the question becomes the quiz title.
    EXPECT_EQ(quiz.title, QStringLiteral("Art"));
    // Draws of 0.99 leave the source order unchanged, with the right answer first, so correct is
    // 1.
    random.script = {0.99, 0.99, 0.99};  // no swap at all
    EXPECT_EQ(Summary(ReadOpenTriviaDb(four, random)), (QStringList{MC, "Q | R; W1; W2; W3 | 1"}));
}

// What no source should do to the reader or the quiz file: hang, crash, or put a line break
// into a text.
TEST(ImportReaders, HostileTextsGiveOneLineTextsOrReasons) {
    // A line of 1024 * 1024 = 1,048,576 characters, large enough that quadratic or deeply
    // recursive work in a reader would show up as a hang.
    const QString longLine(1024 * 1024, u'x');
    // The texts cover a huge line alone, inside a question and inside an answer; 100000 copies
    // each of an opening brace, a closing brace, a backslash and a quote; an unclosed quoted CSV
    // field; 20000 Aiken choices; 100000 nested JSON arrays; and a question mixing NUL, CR, U+0085
    // and U+2028.
    const QStringList texts = {
        longLine,
        longLine + QStringLiteral("? {=a ~b}"),
        QStringLiteral("Q? {=") + longLine + u'}',
        QString(100000, u'{'),
        QString(100000, u'}'),
        QString(100000, u'\\'),
        QString(100000, u'"'),
        QStringLiteral("question,answer\n\"") + longLine,
        QStringLiteral("A?\n") + QStringLiteral("A. x\n").repeated(20000) +
            QStringLiteral("ANSWER: A"),
        QStringLiteral("{\"results\":[") + QStringLiteral("[").repeated(100000),
        QStringLiteral("Q%1\r%2?\u2028 {=a\rb}").arg(QChar(0)).arg(QChar(0x85)),
    };
    // One fake serves every read, because the checks below look only at the characters of texts
    // and the length of the opening words, never at order.
    test::ScriptedRandom random;
    // Every text goes through the reader of every format, so a text shaped for one syntax also
    // tests how the other three readers cope with it.
    for (ImportFormat format :
         {ImportFormat::Aiken, ImportFormat::Gift, ImportFormat::Csv, ImportFormat::OpenTriviaDb}) {
        for (const QString& text : texts) {
            // ReadImport picks the reader for the format, the same entry each format's own test
            // reaches through its direct reader call.
            const ImportedQuiz quiz = ReadImport(format, text, random);
            for (const DraftQuestion& q : quiz.questions) {
                // The question text, its comment and every answer all end up on lines of the quiz
                // file, so each of them is checked.
                for (const QString& t : QStringList{q.text, q.comment} + q.answers) {
                    // A CR, LF or NUL left in any of these would split or cut a line of the
                    // written quiz file.
                    EXPECT_FALSE(t.contains(u'\r') || t.contains(u'\n') || t.contains(QChar(0)))
                        << FormatName(format).toStdString();
                }
            }
            for (const SkippedQuestion& s : quiz.skipped) {
                // The opening words kept for a skipped question stay within 53 characters, even
                // when the question is a megabyte long.
                EXPECT_LE(s.words.size(), 53);
            }
        }
    }
    // A worked case of the rule above: the run of NUL, CR and U+0085 inside the question collapses
    // into one blank, and the trailing U+2028 and the blank before the brace are trimmed, giving
    // "Q ?". The answer "a\rb" becomes "a b", and the lone answer makes the quiz Direct Answer.
    EXPECT_EQ(
        Summary(ReadGift(QStringLiteral("Q%1\r%2?\u2028 {=a\rb}").arg(QChar(0)).arg(QChar(0x85)))),
        (QStringList{DA, "Q ? | a b"}));
}

}  // namespace
}  // namespace kq
