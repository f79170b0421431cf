// GIFT, the text format of question banks kept for learning platforms. Questions stand apart by
// blank lines; each is a text with its answers in braces:
//   ::Title:: Who wrote Hamlet? {=Shakespeare ~Marlowe ~Jonson #feedback ####general feedback}
// Multiple choice with one right answer becomes a "Multiple Choice" question, short answer
// ({=answer} or several = alternatives) a "Direct Answer" question with the first one, and
// true/false ({T}, {F}) the choices "True" and "False". "//" starts a comment line, "$CATEGORY:"
// names a category (the first one suggests the title), and \~ \= \# \{ \} \: \\ \n are escapes.
// Every other kind of question is left out with its reason; the general feedback becomes the
// comment.
#pragma once

#include "authoring/imported_quiz.h"

namespace kq {

ImportedQuiz ReadGift(const QString& text);

}  // namespace kq
