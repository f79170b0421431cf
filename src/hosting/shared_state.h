// The state both windows share for the whole run: what the quiz manager hands the console, and
// what the console keeps between one console and the next (the host's name, the macros).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "quizdata/quiz_file.h"

namespace kq {

struct SharedState {
    QString QuizFilePath;               // the quiz chosen for play, relative to the working folder
    QString HostName;                   // the host's avatar name, learned from the transcript
    std::array<QString, 11> MacroText;  // 1 to 10
    std::array<QString, 31> NumberWords;  // 0 to 30; only some slots have words
    std::int16_t QuestionNumber = 0;      // the question last loaded
    QString PromptMarker;                 // the prompt after which answers count
    std::int16_t PhraseStage = 0;         // "Find The Phrase" sub-round, 1 to 3
    QString RestoreFlag;                  // "YES" when a recovery was accepted at start-up
    std::int16_t RestoredQuestionNumber = 0;
    QuestionTable Questions;  // the loaded quiz
};

}  // namespace kq
