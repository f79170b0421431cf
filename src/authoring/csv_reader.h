// Questions from a spreadsheet saved as CSV: fields apart by commas or by semicolons (what a
// spreadsheet writes where the comma is the decimal mark), a field in double quotes may hold the
// separator, line breaks and doubled quotes. The first row names the columns, in any order and
// letter case:
//   question        the question (needed)
//   type            "multiple choice", "direct answer", "true/false" (or mc, short, tf ...);
//                   left empty, a row with choices is multiple choice, one without direct answer
//   answer          the right choice by number (1), letter (A) or text; the direct answer; or
//                   true/false (also "correct", "correct choice", "correct answer")
//   choices         several columns "choice 1", "choice 2" ... (or "option ..."), or one column
//                   "choices" with the choices apart by "|"
//   comment         the comment line (also "explanation")
// Other columns are ignored.
#pragma once

#include "authoring/imported_quiz.h"

namespace kq {

ImportedQuiz ReadCsv(const QString& text);

// One record of a CSV text: its fields and the line it starts on. Exposed for the tests.
struct CsvRecord {
    int line = 0;
    QStringList fields;
    bool unclosedQuote = false;  // the text ended inside a quoted field
};
QList<CsvRecord> SplitCsv(const QString& text, QChar separator);

}  // namespace kq
