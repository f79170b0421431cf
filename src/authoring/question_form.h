// The wizard's question form, below the header: the question (or phrase), its answers and
// comment, and "Next" (or "Finish" for the last question). What it shows and reads differs by
// kind of quiz: that is asked of the form of the quiz's kind (question_forms.h), chosen once
// when a header is offered.
#pragma once

#include <functional>

#include "authoring/manager_area.h"
#include "authoring/question_forms.h"

namespace kq {

class QuestionFormArea {
public:
    // `save` takes each question that passed the form's checks; false when the quiz it
    // completed could not be written, so that the form stays as it is for another try.
    QuestionFormArea(ManagerContext context, Random& random,
                     std::function<bool(DraftQuestion)> save)
        : c_(context), random_(random), save_(std::move(save)) {}
    void Build();
    // The lists and captions the window fills when it opens.
    void Load();

    // A header of this type is offered; the form of its kind readies itself.
    void Offer(QuizType type);
    // The offered header was accepted as `draft`: its first question's form.
    void Open(const QuizDraft& draft);
    // The next question of `draft`.
    void ShowNext(const QuizDraft& draft);
    // The quiz was written: the form is hidden and emptied for the next one.
    void Close();

private:
    void BuildAnswerRows();
    void Next2_Click();
    void MC_Alts_Click();
    void Q_Text_Change() { form_->TextChanged(f_, random_); }
    void Scramble_Click() { form_->ScramblePressed(f_, random_); }
    void ShowFinish(const QuizDraft& draft);

    ManagerContext c_;
    Random& random_;
    std::function<bool(DraftQuestion)> save_;
    const QuestionForm* form_ = &QuestionFormFor(QuizType::None);
    QuestionFormControls f_;
};

}  // namespace kq
