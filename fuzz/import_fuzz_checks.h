// The invariants every import reader keeps, for the fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "authoring/imported_quiz.h"
#include "core/file_text.h"
#include "core/services.h"

namespace kq::fuzz {

// Draws that depend on nothing, so that a failing input fails again.
class FixedRandom : public Random {
public:
    // Each draw steps a 64-bit state by multiplying and adding, with wraparound; shifting off 11
    // of the 64 bits leaves 53, which the factor scales to a value below 1.
    double Uniform() override {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
    }
    // Does nothing, so reseeding cannot change the sequence of draws.
    void Reseed() override {}

private:
    // Every object starts from this same state.
    unsigned long long state_ = 1;
};

inline void Check(bool condition, int line) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken at line %d\n", line);
        std::abort();
    }
}

// An empty text passes, which is why the checks below test emptiness apart from this.
inline bool OneLine(const QString& text) {
    return !text.contains(u'\r') && !text.contains(u'\n') && text == text.trimmed();
}

inline void CheckImported(const ImportedQuiz& quiz) {
    // A quiz has a type exactly when it has questions.
    Check((quiz.type == QuizType::None) == quiz.questions.isEmpty(), __LINE__);
    for (const DraftQuestion& q : quiz.questions) {
        Check(!q.text.isEmpty() && OneLine(q.text) && OneLine(q.comment), __LINE__);
        for (const QString& answer : q.answers) {
            Check(!answer.isEmpty() && OneLine(answer), __LINE__);
        }
        if (quiz.type == QuizType::MultipleChoice) {
            Check(q.answers.size() >= 1 && q.answers.size() <= 9, __LINE__);
            Check(q.correct >= 1 && q.correct <= q.answers.size(), __LINE__);
        } else {
            // Any type other than multiple choice must be direct answer, with exactly one answer.
            Check(quiz.type == QuizType::DirectAnswer && q.answers.size() == 1, __LINE__);
        }
    }
    int last = 0;
    for (const SkippedQuestion& s : quiz.skipped) {
        // Lines may repeat but never go back, so two skips on one line pass; the skipped words may
        // be empty.
        Check(s.line >= 1 && s.line >= last && !s.reason.isEmpty() && OneLine(s.words), __LINE__);
        last = s.line;
    }
}

}  // namespace kq::fuzz
