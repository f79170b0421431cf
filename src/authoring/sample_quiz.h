// The sample quiz written at every start, so that a host always has a quiz to try.
#pragma once

#include <QString>
#include <QStringList>

#include "core/file_text.h"

namespace kq {

inline const QString kSampleQuizFile = QStringLiteral("Sample2.KTZ");

// The 89 lines of "Sample2.KTZ": six header lines and ten "Multiple Choice" questions.
QStringList SampleQuizLines();

// Creates or replaces "Sample2.KTZ" in `workDir`.
FileResult WriteSampleQuiz(const QString& workDir);

}  // namespace kq
