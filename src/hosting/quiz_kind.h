// The three kinds of quiz behind one interface. Everything that differs between "Multiple
// Choice", "Direct Answer" and "Find The Phrase" is asked of the quiz's kind: what the host sees
// when a question is loaded, what is said when it is asked, how a player's reply reads as an
// answer, which lines the countdown repeats, how a closed round is judged, and how the practice
// world's players answer. The kind is chosen once, from the type the quiz file reader read.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>

#include "core/services.h"
#include "link/simulated_players.h"
#include "quizdata/quiz_file.h"

namespace kq {

// The separator between a player's name and their answer in an answer entry of a text answer.
inline constexpr QChar kNoBreakSpace = QChar(0x00A0);

// A private reply read as an answer: the answer's text within the reply, the character that
// separates it from the player's name in the answer entry, and whether it is filed upper-cased.
struct ReplyReading {
    QStringView answer;
    QChar separator = kNoBreakSpace;
    bool upperCase = true;
};

// What the console shows of the question being asked, from which the kind makes its lines.
struct AskedQuestion {
    QString header;                   // "<title> Question Number 3 of 5"
    QString prompt;                   // "ESP your answer to <host>", without " NOW!"
    QString acceptedAnswer;           // "first" or "last": which answer of a player counts
    QString question;                 // the question (the phrase, for "Find The Phrase")
    std::array<QString, 10> answers;  // the answer labels as shown; 0 the comment
    QString clueWord;                 // the scramble's number as a word: "One"
    QString scramble;                 // the scramble being asked, as it is said
};

// The console's three ways of closing a round, one per kind of quiz.
class RoundJudge {
public:
    virtual void ScoreChoices() = 0;   // scored at once against the right choice
    virtual void ReviewAnswers() = 0;  // the host reviews the answers before scoring
    virtual void JudgeStage() = 0;     // one scramble of the phrase judged on its own

protected:
    ~RoundJudge() = default;
};

class QuizKind {
public:
    virtual ~QuizKind() = default;

    virtual QuizType type() const = 0;

    // --- Loading a question ---
    // The hint shown once a question is loaded.
    virtual QString LoadHint() const;
    // The caption of the ask button for a question not yet asked.
    virtual QString FirstAskCaption() const;
    // The answer labels the host sees for question `k` (1 to kMaxQuestions): slot and text.
    virtual QList<std::pair<int, QString>> AnswerLabels(const QuestionTable& quiz, int k) const = 0;
    // How many scrambles are asked in turn for one question; 0 when a question is asked once.
    virtual int Stages() const { return 0; }

    // --- Asking ---
    // Said the first time the question is asked, before it.
    virtual QStringList Introduction(const AskedQuestion& asked) const = 0;
    // Said every time the question is asked, before the prompt.
    virtual QStringList QuestionLines(const AskedQuestion& asked) const = 0;

    // --- Collecting ---
    // The answer within a player's private reply (trimmed), if it is one of this kind.
    virtual std::optional<ReplyReading> ReadReply(QStringView reply) const = 0;
    // The player's name within an answer entry of this kind.
    virtual QStringView EntryName(const QString& entry) const;

    // --- The countdown and the close ---
    // Whether the scramble in play is said again with this many seconds left.
    virtual bool RepeatsScrambleAt(int secondsLeft) const;
    virtual void Judge(RoundJudge& judge) const = 0;

    // --- The practice world's players ---
    // A player's answer to question `k`, right or wrong; none when the quiz has no such
    // question (the player then sends a number at random).
    virtual std::optional<QString> PracticeAnswer(const QuestionTable& quiz, int k, bool correct,
                                                  Random& random) const = 0;
};

// The kind of a quiz of `type`; for QuizType::None a kind that takes no answers and asks nothing.
const QuizKind& QuizKindFor(QuizType type);

// Tells simulated players the quiz being played, so that they answer it as its kind wants.
void TellPlayersTheQuiz(SimulatedPlayers& players, const QuizKind& kind, const QuestionTable& quiz);

}  // namespace kq
