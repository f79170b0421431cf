/*
 * Checks how answer lines from chat are read and filed. AnswerEntryFromLine turns a line "ESP from
 * name: reply" into an entry of name and reply, shaped by the quiz kind, and drops banned players.
 * FileAnswers files runs of entries into each player's first and newest answers.
 * FirstLineAfterPrompt finds where answers to the current prompt begin, counting only prompts said
 * under a host name.
 */
#include "hosting/answer_rules.h"

#include <gtest/gtest.h>

#include "quizdata/quiz_file.h"
#include "support/test_support.h"

namespace kq {
namespace {

// Joins the name to a text answer in an entry, so the name can be told apart from an answer that
// has blanks of its own.
const QString nbsp(kNoBreakSpace);

// The kind of quiz the reader chooses for a type line.
const QuizKind& Kind(const QString& type) {
    return QuizKindFor(ParseQuizType(type));
}

TEST(AnswerEntryFromLine, ReadsOnlyPrivateAnswersOfTheQuizType) {
    const struct {
        const char* line;
        const QString& type;
        std::optional<QString> entry;
    } cases[] = {
        {"ESP from Blue Fox: 3", kMultipleChoice, QStringLiteral("Blue Fox 3")},
        {"  ESP from  Blue Fox :  3  ", kMultipleChoice, QStringLiteral("Blue Fox 3")},
        {"ESP from Blue Fox: 10", kMultipleChoice, std::nullopt},
        {"ESP from Blue Fox: 0", kMultipleChoice, std::nullopt},
        {"ESP from Blue Fox: c", kMultipleChoice, std::nullopt},
        {"esp from Blue Fox: 3", kMultipleChoice, std::nullopt},
        {"Blue Fox: 3", kMultipleChoice, std::nullopt},
        {"ESP from Blue Fox 3", kMultipleChoice, std::nullopt},
        {"ESP from : 3", kMultipleChoice, std::nullopt},
        // A reply with a colon of its own cannot invent another player.
        {"ESP from Bob: x: 3", kMultipleChoice, std::nullopt},
        {"ESP from Blue Fox: $ paris ", kDirectAnswer, QStringLiteral("Blue Fox") + nbsp + "PARIS"},
        {"ESP from Blue Fox: paris", kDirectAnswer, std::nullopt},
        {"ESP from Blue Fox: $", kDirectAnswer, QStringLiteral("Blue Fox") + nbsp},
        {"ESP from Blue Fox: $10:30", kDirectAnswer, QStringLiteral("Blue Fox") + nbsp + "10:30"},
        {"ESP from Blue Fox: a stitch: in time", kFindThePhrase,
         QStringLiteral("Blue Fox") + nbsp + "A STITCH: IN TIME"},
        {"ESP from Blue Fox: 3", QStringLiteral("Trivia"), std::nullopt},
    };
    // The prefix is case-sensitive and needs a colon and a non-blank name, and name and reply are
    // trimmed. For multiple choice a reply like 3 is taken while 0, 10 and c are refused. A direct
    // answer must begin with $, which is dropped before the rest is upper-cased. Find the phrase
    // upper-cases the whole reply, colons included. The name ends at the first colon, so "Bob: x:
    // 3" has the reply "x: 3", and an unknown type gives no entry.
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerEntryFromLine(QString::fromUtf8(c.line), Kind(c.type), {}), c.entry)
            << c.line;
    }
}

TEST(AnswerEntryFromLine, DropsBannedPlayersByTheirTrimmedName) {
    const QSet<QString> banned{QStringLiteral("Bob")};
    EXPECT_EQ(
        AnswerEntryFromLine(QStringLiteral("ESP from  Bob : 3"), Kind(kMultipleChoice), banned),
        std::nullopt);
    // The name ends at the first colon here too, so the line is Bob's and is dropped.
    EXPECT_EQ(
        AnswerEntryFromLine(QStringLiteral("ESP from Bob: x: 3"), Kind(kFindThePhrase), banned),
        std::nullopt);
    // Banned names match case-sensitively, so bob gets through.
    EXPECT_EQ(AnswerEntryFromLine(QStringLiteral("ESP from bob: 3"), Kind(kMultipleChoice), banned),
              QStringLiteral("bob 3"));
}

TEST(AnswerEntryFromLine, ANoBreakSpaceInANameIsAnOrdinaryBlank) {
    const QSet<QString> banned{QStringLiteral("Blue Fox")};
    const struct {
        QString line;
        const QString& type;
        std::optional<QString> entry;
    } cases[] = {
        // Not filed under "Blue Fox", and not past the ban on "Blue Fox" either.
        {"ESP from Blue Fox" + nbsp + "x: $paris", kDirectAnswer,
         QStringLiteral("Blue Fox x") + nbsp + "PARIS"},
        {"ESP from Blue Fox" + nbsp + "2: a stitch", kFindThePhrase,
         QStringLiteral("Blue Fox 2") + nbsp + "A STITCH"},
        {"ESP from Blue" + nbsp + "Fox: $paris", kDirectAnswer, std::nullopt},
        {"ESP from Blue Fox" + nbsp + ": 3", kMultipleChoice, std::nullopt},
        {"ESP from " + nbsp + "Red" + nbsp + nbsp + "Owl" + nbsp + ": 3", kMultipleChoice,
         QStringLiteral("Red  Owl 3")},
    };
    // A no-break space in a name becomes a plain blank before the trim and the ban check. So Blue
    // Fox, no-break space, x is the player Blue Fox x, while Blue, no-break space, Fox is the
    // banned Blue Fox. Inner blanks are kept as they are, leaving Red and Owl two blanks apart.
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerEntryFromLine(c.line, Kind(c.type), banned), c.entry)
            << c.line.toStdString();
    }
}

TEST(FileAnswers, KeepsFirstAnswersAndMovesNewestAnswersToTheEnd) {
    QStringList first;
    QStringList last;
    const QStringList run = {"Bob 2", "Bobby 1", "Bob 4", "Ann 3", "Bob 2", "bob 5"};
    FileAnswers(run, Kind(kMultipleChoice), first, last);
    // first keeps each player's first answer in order of first appearance. last holds each newest
    // answer, and a changed answer moves its player to the end: Bob's return to 2 puts him after
    // Ann 3. Names compare exactly, so Bob, Bobby and bob are three players.
    EXPECT_EQ(first, (QStringList{"Bob 2", "Bobby 1", "Ann 3", "bob 5"}));
    EXPECT_EQ(last, (QStringList{"Bobby 1", "Ann 3", "Bob 2", "bob 5"}));

    // Filing the same answers again, as a repeated collection does, changes nothing.
    FileAnswers(run, Kind(kMultipleChoice), first, last);
    FileAnswers(run, Kind(kMultipleChoice), first, last);
    EXPECT_EQ(first, (QStringList{"Bob 2", "Bobby 1", "Ann 3", "bob 5"}));
    EXPECT_EQ(last, (QStringList{"Bobby 1", "Ann 3", "Bob 2", "bob 5"}));

    // A later run with a new answer moves that player to the end.
    FileAnswers({"Bobby 7"}, Kind(kMultipleChoice), first, last);
    EXPECT_EQ(last, (QStringList{"Ann 3", "Bob 2", "bob 5", "Bobby 7"}));
}

TEST(FileAnswers, NamesEndAtTheFirstNoBreakSpaceForTextAnswers) {
    QStringList first;
    QStringList last;
    FileAnswers(
        {QStringLiteral("Blue Fox") + nbsp + "LYON", QStringLiteral("Blue Fox") + nbsp + "PARIS"},
        Kind(kDirectAnswer), first, last);
    // The name runs to the first no-break space, so LYON and PARIS are both Blue Fox's.
    EXPECT_EQ(first, QStringList{QStringLiteral("Blue Fox") + nbsp + "LYON"});
    EXPECT_EQ(last, QStringList{QStringLiteral("Blue Fox") + nbsp + "PARIS"});
}

TEST(FirstLineAfterPrompt, CutsAfterTheLastPromptTheHostSaid) {
    const QString prompt = QStringLiteral("ESP your answer to Quiz Host NOW!");
    const QStringList host{QStringLiteral("Quiz Host")};
    // With host prompts at indexes 1 and 3 the result is 4, one past the last of them; with no
    // host prompt, or no lines, it is 1.
    EXPECT_EQ(FirstLineAfterPrompt({"a", "Quiz Host: " + prompt, "b", "Quiz Host: " + prompt, "c"},
                                   prompt, host),
              4);
    // Players who say, ESP or act out the prompt after the host's do not move the cut.
    const QStringList spoofed = {
        "a",
        "Quiz Host: " + prompt,
        "ESP from Ann: 3",
        "Joe: " + prompt,
        "ESP from Joe: " + prompt,
        "* Joe " + prompt,
        "Quiz Hostess: " + prompt,
        "Quiz Host2: " + prompt,
        "Quiz Host: " + prompt + " ... not!",
        "x",
    };
    // Only index 1 counts, because a line needs the exact host name before its separator and must
    // end with the prompt. Quiz Hostess, Quiz Host2, players, ESPs, actions and a prompt followed
    // by more text are all passed over.
    EXPECT_EQ(FirstLineAfterPrompt(spoofed, prompt, host), 2);
    EXPECT_EQ(FirstLineAfterPrompt({"a", "b", "c"}, prompt, host), 1);
    EXPECT_EQ(FirstLineAfterPrompt(QStringList(), prompt, host), 1);
}

TEST(FirstLineAfterPrompt, KnowsTheHostUnderEveryNameItHad) {
    const QString prompt = QStringLiteral("ESP your answer to QuizHost NOW!");
    // Said under the first nick, or sent again under the nick taken after a reconnect.
    const QStringList names{QStringLiteral("QuizHost"), QStringLiteral("QuizHost_")};
    EXPECT_EQ(FirstLineAfterPrompt({"a", "QuizHost: " + prompt, "ESP from Ann: 3"}, prompt, names),
              2);
    // Blanks after the prompt do not stop the line from counting.
    EXPECT_EQ(FirstLineAfterPrompt({"a", "b", "QuizHost_: " + prompt + "  ", "c"}, prompt, names),
              3);
    // A client whose separator is not ": " still gives the host's line away by its name.
    EXPECT_EQ(FirstLineAfterPrompt({"a", "b", "QuizHost> " + prompt}, prompt, names), 3);
}

TEST(FirstLineAfterPrompt, WithoutAHostNameAnyLineWithThePromptCounts) {
    const QString prompt = QStringLiteral("ESP your answer to  NOW!");
    // With an empty host name, a line of just the separator and the prompt counts; with an empty
    // list, any speaker's prompt counts.
    EXPECT_EQ(FirstLineAfterPrompt({"a", "b", ": " + prompt, "c"}, prompt, {QString()}), 3);
    EXPECT_EQ(FirstLineAfterPrompt({"a", "b", "Joe: " + prompt, "c"}, prompt, {}), 3);
}

}  // namespace
}  // namespace kq
