/*
 * Drives the new-quiz wizard. Build lays out the caption, the header area, Next1 and the question
 * form, and Next1_Click checks the header and starts a QuizDraft. Each question the form accepts
 * returns through Save, and the finished draft is written by Record. draft_ is set from Accept
 * until a successful Record, and the quiz list is unreachable for that time.
 */
#include "authoring/quiz_wizard.h"

#include <QDir>
#include <QFileInfo>

#include "core/text_rules.h"

namespace kq {

QuizWizard::QuizWizard(ManagerContext context, const Folders& folders, Clock& clock, Random& random,
                       QuizListArea& list)
    : c_(context),
      folders_(folders),
      clock_(clock),
      list_(list),
      header_(context.controls, QuizHeaderArea::Window::Wizard),
      form_(context, random, [this](DraftQuestion question) { return Save(std::move(question)); }) {
}

void QuizWizard::Build() {
    using K = ControlKind;
    c_.controls.Own(Make(K::Label, QStringLiteral("Label9"), QStringLiteral("New Quiz"))
                        .At(0, 0, 4935, 255)
                        .Align(TextAlign::Centre)
                        .Bold(9.75)
                        .Tip(QStringLiteral("Use this side of the window to create a new quiz")));
    header_.Build();
    c_.controls
        .Put(Next1, Make(K::Button, QStringLiteral("Next1"), kNextCaption)
                        .At(120, 1500, 4695, 375)
                        .Bold()
                        .Tip(QStringLiteral("Click here when Quiz title, Type, Number of Rounds, "
                                            "Number of Tiebreakers and filename have been "
                                            "entered")))
        .OnClick([this] { Next1_Click(); });
    form_.Build();
}

void QuizWizard::Load() {
    form_.Load();
    header_.FillLists();
}

// --- The header ---

void QuizWizard::Next1_Click() {
    c_.frame.ShowOnlyWizard(true);
    const std::optional<QString> fileName = header_.FreeFileName(folders_.workDir);
    if (!fileName) {
        c_.frame.Tell(kHeaderMessage);
        return;
    }
    // The form is given the quiz type before the header is checked, so the type is set even when
    // the offer below is refused.
    form_.Offer(ParseQuizType(header_.TypeName()));
    const HeaderOffer offer = header_.Offer(QuizDateLine(clock_.Now()), *fileName);
    if (!offer.header) {
        c_.frame.Tell(offer.refusal);
        return;
    }
    Accept(*offer.header);
}

void QuizWizard::Accept(const DraftHeader& header) {
    draft_.emplace(header);
    list_.ShowLines(draft_->Lines());
    header_.ShowSummary(header);
    Next1.enabled = false;
    form_.Open(*draft_);
    // Viewing another quiz now would replace the lines being collected.
    list_.SetReachable(false);
}

// --- Saving a question ---

bool QuizWizard::Save(DraftQuestion question) {
    // Works on a copy. If the last question completes the quiz and Record fails, draft_ keeps only
    // the earlier questions, so pressing "Finish" again adds the on-screen question once, not
    // twice.
    QuizDraft quiz = *draft_;
    quiz.Add(std::move(question));
    list_.ShowLines(quiz.Lines());
    if (!quiz.Complete()) {
        draft_ = std::move(quiz);
        form_.ShowNext(*draft_);
        return true;
    }
    if (!Record(quiz)) {
        return false;
    }
    draft_.reset();
    return true;
}

// Writes the whole quiz and turns the form back into an empty header. A quiz that cannot be
// written stays entered, its last question on screen, so the host can try again.
bool QuizWizard::Record(const QuizDraft& quiz) {
    const QString fileName = quiz.header().fileName;
    const FileResult written = WriteQuizFile(folders_.WorkFile(fileName), quiz.Lines());
    if (!written.ok) {
        c_.frame.Tell(
            QStringLiteral("The quiz could not be written to the file \"%1\" in the folder \"%2\": "
                           "%3. Nothing you entered is lost: make room on the disk or make the "
                           "folder writable, then press \"Finish\" again.")
                .arg(
                    fileName,
                    QDir::toNativeSeparators(QFileInfo(folders_.WorkFile(fileName)).absolutePath()),
                    written.error));
        return false;
    }

    // The header is cleared and the list made reachable only after a successful write; on failure
    // every control stays as it was.
    header_.Clear();
    Next1.enabled = true;
    form_.Close();
    list_.SetReachable(true);
    list_.Refresh();
    // The new quiz stands selected, its lines in view: ready to play.
    list_.Highlight(fileName, false);
    c_.frame.Tell(kRecordedMessage);
    c_.frame.ShowOnlyWizard(false);
    c_.frame.FocusOn(header_.TitleBox());
    return true;
}

}  // namespace kq
