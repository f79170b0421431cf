// What the areas of one console's game share: the loaded quiz and its kind, the question number,
// the prompt after which answers count, the scramble in play, and the answers collected since
// the question was loaded. Each area keeps the rest of its state to itself.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "hosting/quiz_kind.h"
#include "hosting/shared_state.h"
#include "quizdata/quiz_file.h"

namespace kq {

struct GameState {
    explicit GameState(SharedState& state) : shared(state) {}

    SharedState& shared;      // outlives the console: host name, macros
    QuizHeader Header;        // the loaded quiz's title, type and rounds
    QuestionTable Questions;  // its questions
    const QuizKind* kind = &QuizKindFor(QuizType::None);  // read once, with the quiz file
    std::int16_t QuestionNumber = 0;                      // the question last loaded
    QString PromptMarker;                                 // the prompt after which answers count
    std::int16_t PhraseStage = 0;                         // the scramble asked last, 1 to 3
    std::array<QString, 31> NumberWords;                  // 0 to 30; only some slots have words
    QStringList FirstAnswer, LastAnswer;                  // each player's first and latest answer
    QStringList Banned;                                   // players whose answers are ignored
    // Players deleted while this question is in play: out of the rest of it.
    QStringList OutOfRound;

    // The question number as the console shows and says it.
    QString QuestionNumberText() const { return QString::number(QuestionNumber); }
};

}  // namespace kq
