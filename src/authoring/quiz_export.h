// Sharing a quiz as a question bank: a quiz file written out as GIFT (multiple choice and
// direct answer, comments as general feedback) or Aiken (multiple choice only, no comments).
// Imported again with the same title, counts and name, the file gives the same quiz file.
#pragma once

#include <QString>

#include "quizdata/quiz_file.h"

namespace kq {

enum class ExportFormat { Gift, Aiken };

struct ExportResult {
    QString text;     // the bank's text, lines ended by CR LF
    QString refusal;  // why the quiz cannot be written in that format, for the host

    bool ok() const { return refusal.isEmpty(); }
};

ExportResult ExportQuiz(ExportFormat format, const QuestionTable& table, const QuizHeader& header);

// A text with GIFT's special characters escaped.
QString GiftEscaped(const QString& text);

}  // namespace kq
