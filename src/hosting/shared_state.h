// The state that outlives a host console: what the quiz manager hands the console, and what one
// console leaves for the next in the same run (the host's name, the macros). Everything else a
// console knows lives in the console and dies with it.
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
};

}  // namespace kq
