// The new-quiz wizard on the left of the quiz manager: a header, then one question form after
// another laid out for the quiz's kind, then the quiz file written in one go. The quiz being
// entered is one QuizDraft; the form's controls hold only the question on screen. Meanwhile the
// quiz list shows the lines collected so far and cannot be reached.
#pragma once

#include <optional>

#include "authoring/manager_area.h"
#include "authoring/question_form.h"
#include "authoring/quiz_draft.h"
#include "authoring/quiz_header_area.h"
#include "authoring/quiz_list_area.h"
#include "quizdata/folders.h"

namespace kq {

inline const QString kRecordedMessage =
    QStringLiteral("Quiz successfully recorded to file. You may now record another or Exit");

class QuizWizard {
public:
    QuizWizard(ManagerContext context, const Folders& folders, Clock& clock, Random& random,
               QuizListArea& list);
    void Build();
    // The lists and captions the window fills when it opens.
    void Load();

    // The quiz being entered, from an accepted header until it has been written.
    const std::optional<QuizDraft>& draft() const { return draft_; }
    // The header's boxes that are remembered from one session to the next.
    QuizHeaderArea& header() { return header_; }

private:
    void Next1_Click();
    void Accept(const DraftHeader& header);
    // Adds a question that passed the form's checks; false when it completed the quiz and the
    // quiz could not be written.
    bool Save(DraftQuestion question);
    bool Record(const QuizDraft& quiz);

    ManagerContext c_;
    const Folders& folders_;
    Clock& clock_;
    QuizListArea& list_;
    std::optional<QuizDraft> draft_;
    QuizHeaderArea header_;
    Control Next1;
    QuestionFormArea form_;
};

}  // namespace kq
