// The question form's kinds: one form for each kind of quiz, laying the same controls out in its
// own way and reading the question from them. The form of a quiz is chosen once, from the type
// of its header; nothing else in the wizard asks what kind of quiz is entered. Only the question
// form area uses these.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "authoring/quiz_draft.h"
#include "core/control.h"
#include "core/services.h"

namespace kq {

// The captions of the wizard's two "Next" buttons; the second reads "Finish" while the last
// question of a quiz is entered.
inline const QString kNextCaption =
    QStringLiteral("Next (when all fields above have been completed)");
inline const QString kFinishCaption =
    QStringLiteral("Finish (when all fields above have been completed)");

inline const QString kChoiceQuestionMessage = QStringLiteral(
    "You have either failed to provide a question, left an answer blank or not selected one "
    "correct answer. Try Again.");
inline const QString kTextQuestionMessage = QStringLiteral(
    "You have either failed to provide a question or left the answer blank. Try Again.");

// The question form's controls, as the form area builds them.
struct QuestionFormControls {
    Control Q_Label;  // "Question Number 3"
    Control Q_Text;   // the question, or the phrase
    Control AnsLabel;
    Control Label6;
    Control MC_Alts;  // the number of choices; for the other kinds, the number of answer boxes
    Control Label7;
    std::array<Control, 10> A_Label;  // row labels; 0 is the comment row
    std::array<Control, 10> Dummy;    // answer boxes; 0 is the comment box
    std::array<Control, 10> Correct;  // tick boxes 1 to 9; 0 is unused and never shown
    Control Scramble;
    Control Unscramble;
    Control uns_label;
    Control Next2;
};

// The question on a form, or the message that says what is missing.
struct FormReading {
    std::optional<DraftQuestion> question;
    QString refusal;
};

class QuestionForm {
public:
    virtual ~QuestionForm() = default;

    // The label above the question: "Question Number 3".
    virtual QString NumberLabel(int number) const;
    // Readies the form while a header of this kind is offered, before its checks.
    virtual void Offered(QuestionFormControls& f) const = 0;
    // Shows what the first question of an accepted header needs.
    virtual void Open(QuestionFormControls& f) const = 0;
    // The question (or phrase) has been edited.
    virtual void TextChanged(QuestionFormControls&, Random&) const {}
    // "Scramble" has been pressed.
    virtual void ScramblePressed(QuestionFormControls&, Random&) const {}
    virtual FormReading Read(QuestionFormControls& f) const = 0;
    // Empties the answers for the next question.
    virtual void Clear(QuestionFormControls& f, Random& random) const = 0;
};

// The form for a quiz of `type`; for QuizType::None a form that asks nothing.
const QuestionForm& QuestionFormFor(QuizType type);

// The number in a count box, as the window reads it: the value it begins with, rounded.
int CountIn(const Control& box);

// Choice rows 1 to `count` are shown, the others hidden; hidden rows keep their texts and ticks.
void ShowChoiceRows(QuestionFormControls& f, int count);

}  // namespace kq
