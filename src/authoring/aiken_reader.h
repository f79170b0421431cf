// Aiken, the plain text format of multiple-choice question banks: the question on a line of its
// own, one line per choice ("A. Paris" or "A) Paris"), then "ANSWER: A". Questions stand apart by
// blank lines or simply by their ANSWER line.
#pragma once

#include "authoring/imported_quiz.h"

namespace kq {

ImportedQuiz ReadAiken(const QString& text);

}  // namespace kq
