// The JSON that the Open Trivia Database hands out:
//   {"response_code":0,"results":[{"type":"multiple","category":"...","question":"...",
//     "correct_answer":"...","incorrect_answers":["...","...","..."]}, ...]}
// Texts come with HTML entities (the default), percent-encoded (encode=url3986 or urlLegacy) or
// in base64 (encode=base64); each question is decoded as it came. "multiple" questions become
// "Multiple Choice" with their choices shuffled by `random` (the database gives the right one
// apart), "boolean" ones the choices "True" and "False" in that order.
#pragma once

#include "authoring/imported_quiz.h"
#include "core/services.h"

namespace kq {

ImportedQuiz ReadOpenTriviaDb(const QString& text, Random& random);

// HTML character references (&amp; &eacute; &#039; &#x2019;) replaced by their characters; an
// unknown or malformed one stays as it is.
QString DecodeHtmlEntities(const QString& text);

}  // namespace kq
