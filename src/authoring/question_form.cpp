/*
 * Lays out and drives the question-entry part of the quiz manager's wizard. Every control starts
 * hidden in f_. Behaviour that depends on the quiz type is handed to form_, which Offer picks, so
 * Offer must come before Open, ShowNext and Next2_Click. The expected order is Build, Load, Offer,
 * Open, then one ShowNext per further question, and Close once the quiz is recorded. Next2 reads
 * the entered question through form_ and passes it to save_. Any refusal goes to the window
 * through c_.frame.
 */
#include "authoring/question_form.h"

#include "core/text_rules.h"

namespace kq {

namespace {

constexpr BgrColour kLightYellow = 0xC0FFFF;
constexpr BgrColour kNavy = 0x800000;

// Rows are 300 twips apart. Answer box i starts at 2700 + 300 × (i − 1), so box 9 sits at 5100 and
// the comment row follows at 5400.
constexpr int kRowStep = 300;

const QString kAnswerTip = QStringLiteral("This will be one of the possible answers shown");
const QString kTickTip = QStringLiteral("Tick the correct answer");

}  // namespace

void QuestionFormArea::Build() {
    using K = ControlKind;
    ControlSet& controls = c_.controls;
    // Everything here is hidden. Open and the chosen form decide which controls appear.
    controls.Put(f_.Q_Label,
                 Make(K::Label, QStringLiteral("Q_Label"), QStringLiteral("Question Number 1"))
                     .At(120, 1920, 4695, 255)
                     .Hidden());
    controls
        .Put(f_.Q_Text, Make(K::TextBox, QStringLiteral("Q_Text"))
                            .At(120, 2160, 4695, 285)
                            .Fore(kNavy)
                            .Hidden()
                            .Tip(QStringLiteral("Type the question as you want it to appear in "
                                                "the WorldAway output")))
        .On(EventKind::Change, [this](const ControlEvent&) { Q_Text_Change(); });
    controls.Put(f_.AnsLabel, Make(K::Label, QStringLiteral("AnsLabel"),
                                   QStringLiteral("Type the correct answer below"))
                                  .At(120, 2460, 2415, 255)
                                  .Hidden());
    controls.Put(f_.Label6, Make(K::Label, QStringLiteral("Label6"), QStringLiteral("Choices"))
                                .At(2640, 2460, 795, 255)
                                .Hidden());
    // The initial caption is "4", and Load fills the list with 1 to 9. A click shows that many
    // answer rows through MC_Alts_Click.
    controls
        .Put(f_.MC_Alts,
             Make(K::ComboBox, QStringLiteral("MC_Alts"), QStringLiteral("4"))
                 .At(3480, 2400, 555, 315)
                 .Hidden()
                 .Tip(QStringLiteral("For Multiple choice quizzes, select the number of possible "
                                     "answers (2 to 9) you plan to offer")))
        .OnClick([this] { MC_Alts_Click(); });
    controls.Put(f_.Label7, Make(K::Label, QStringLiteral("Label7"), QStringLiteral("Correct"))
                                .At(4080, 2460, 555, 255)
                                .Align(TextAlign::Right)
                                .Hidden()
                                .Tip(kTickTip));
    BuildAnswerRows();
    // Scramble starts disabled, and Close disables it again for the next quiz.
    controls
        .Put(f_.Scramble, Make(K::Button, QStringLiteral("Scramble"), QStringLiteral("Scramble"))
                              .At(60, 3600, 1215, 375)
                              .Bold()
                              .Hidden()
                              .Disabled()
                              .Tip(QStringLiteral("Click until you are happy with the scrambling")))
        .OnClick([this] { Scramble_Click(); });
    // The percentages 40 to 80 are filled in by Load, not here.
    controls.Put(f_.Unscramble,
                 Make(K::ComboBox, QStringLiteral("Unscramble"))
                     .At(2460, 3600, 555, 315)
                     .Hidden()
                     .Tip(QStringLiteral("If you think too many or too few letters are hidden then "
                                         "you can change the percentage and scramble again")));
    controls.Put(f_.uns_label,
                 Make(K::Label, QStringLiteral("uns_label"), QStringLiteral("% Final Unscramble"))
                     .At(3060, 3660, 1755, 255)
                     .Hidden());
    controls
        .Put(f_.Next2,
             Make(K::Button, QStringLiteral("Next2"), kNextCaption)
                 .At(120, 5760, 4695, 375)
                 .Bold()
                 .Hidden()
                 .Tip(QStringLiteral("Click here to move on to the next question in your quiz")))
        .OnClick([this] { Next2_Click(); });
}

// The nine answer rows (label, box, tick) and the comment row.
void QuestionFormArea::BuildAnswerRows() {
    using K = ControlKind;
    ControlSet& controls = c_.controls;
    // Indexes 1 to 9 are the answer rows. Index 0 of each array is the comment row, built below.
    for (int i = 1; i <= 9; ++i) {
        controls.Put(f_.A_Label[i], Make(K::Label, QStringLiteral("A_Label(%1)").arg(i))
                                        .At(0, 2760 + kRowStep * (i - 1), 255, 255)
                                        .Align(TextAlign::Right)
                                        .Hidden());
        controls.Put(f_.Dummy[i], Make(K::TextBox, QStringLiteral("Dummy(%1)").arg(i))
                                      .At(300, 2700 + kRowStep * (i - 1), 4335, 285)
                                      .Fore(kNavy)
                                      .Hidden()
                                      .Tip(kAnswerTip));
        // The tick is the box's own state, read when the question is saved; the bound click is
        // what makes the box usable.
        controls
            .Put(f_.Correct[i], Make(K::CheckBox, QStringLiteral("Correct(%1)").arg(i))
                                    .At(4680, 2760 + kRowStep * (i - 1), 215, 215)
                                    .Back(kLightYellow)
                                    .Hidden()
                                    .Tip(kTickTip))
            .OnClick([] {});
    }
    controls.Put(f_.A_Label[0],
                 Make(K::Label, QStringLiteral("A_Label(0)"), QStringLiteral("Comment"))
                     .At(0, 5460, 855, 255)
                     .Align(TextAlign::Right)
                     .Hidden());
    controls.Put(f_.Dummy[0],
                 Make(K::TextBox, QStringLiteral("Dummy(0)"))
                     .At(880, 5400, 3935, 285)
                     .Fore(kNavy)
                     .Hidden()
                     .Tip(QStringLiteral("If you want to offer a comment or explanation regarding "
                                         "the correct answer, this is the place to put it. You may "
                                         "leave this blank if you wish.")));
    // Correct[0] is never shown and is disabled. It keeps index 0 in step with the other arrays,
    // so the 0-to-9 loops in Close can treat all three alike.
    controls.Put(f_.Correct[0],
                 Make(K::CheckBox, QStringLiteral("Correct(0)")).Hidden().Disabled());
}

void QuestionFormArea::Load() {
    // The answer labels are given their digits here, not in Build.
    f_.MC_Alts.items = Numbers(1, 9);
    for (int i = 1; i <= 9; ++i) {
        f_.A_Label[i].caption = PlainDecimal(static_cast<long long>(i));
    }
    f_.Unscramble.items = Numbers(40, 80);
    f_.Scramble.visible = false;
    f_.Unscramble.visible = false;
    f_.uns_label.visible = false;
}

void QuestionFormArea::Offer(QuizType type) {
    // The form is chosen by the quiz type, and Offered lets it set up f_ for that type before
    // anything is opened.
    form_ = &QuestionFormFor(type);
    form_->Offered(f_);
}

// The controls that every type shows are made visible first. form_->Open then adds the controls
// for its own type, and the focus goes to the question box last.
void QuestionFormArea::Open(const QuizDraft& draft) {
    f_.Q_Label.caption = form_->NumberLabel(1);
    f_.Q_Label.visible = true;
    f_.Q_Text.visible = true;
    f_.A_Label[0].visible = true;
    f_.Dummy[0].visible = true;
    f_.Next2.visible = true;
    form_->Open(f_);
    ShowFinish(draft);
    c_.frame.FocusOn(f_.Q_Text);
}

void QuestionFormArea::ShowNext(const QuizDraft& draft) {
    // The label number comes from the draft. Clear gets random_ so the form can redraw anything
    // random for the new question.
    f_.Q_Label.caption = form_->NumberLabel(draft.QuestionNumber());
    f_.Q_Text.caption.clear();
    form_->Clear(f_, random_);
    ShowFinish(draft);
    c_.frame.FocusOn(f_.Q_Text);
}

void QuestionFormArea::ShowFinish(const QuizDraft& draft) {
    // The button reads as Finish while the last question is being entered, and as Next otherwise.
    f_.Next2.caption = draft.EnteringLastQuestion() ? kFinishCaption : kNextCaption;
}

// A recorded quiz leaves an empty form behind for the next one.
void QuestionFormArea::Close() {
    // These loops also untick every box and empty every text, so a new quiz never inherits a tick
    // or an answer.
    for (Control* control :
         {&f_.Q_Label, &f_.Q_Text, &f_.Label6, &f_.Next2, &f_.MC_Alts, &f_.Label7}) {
        control->visible = false;
    }
    f_.Q_Text.caption.clear();
    for (int i = 0; i <= 9; ++i) {
        f_.Dummy[i].caption.clear();
        f_.Dummy[i].visible = false;
        f_.A_Label[i].visible = false;
        f_.Correct[i].visible = false;
        f_.Correct[i].checked = false;
    }
    // Answer box 1 gets the general answer tip back, whatever tip it was showing before.
    f_.Dummy[1].tooltip = kAnswerTip;
    f_.AnsLabel.visible = false;
    f_.Scramble.visible = false;
    f_.Scramble.enabled = false;
    f_.Unscramble.visible = false;
    f_.uns_label.visible = false;
}

void QuestionFormArea::MC_Alts_Click() {
    f_.Label7.visible = true;
    // CountIn reads how many choices the host picked, and that many rows are shown.
    ShowChoiceRows(f_, CountIn(f_.MC_Alts));
}

void QuestionFormArea::Next2_Click() {
    // The scramble controls are hidden whatever the reading turns out to be.
    f_.Scramble.visible = false;
    f_.Unscramble.visible = false;
    f_.uns_label.visible = false;
    bool written = true;
    // A reading holds either a question, a refusal, or neither. In the last case nothing is shown,
    // and the ticks are still cleared because written stays true.
    FormReading reading = form_->Read(f_);
    if (reading.question) {
        written = save_(std::move(*reading.question));
    } else if (!reading.refusal.isEmpty()) {
        c_.frame.Tell(reading.refusal);
    }
    // A question that could not be written keeps its tick for the next try.
    if (written) {
        for (int i = 1; i <= 9; ++i) {
            f_.Correct[i].checked = false;
        }
    }
}

}  // namespace kq
