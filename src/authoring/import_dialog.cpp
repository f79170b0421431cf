/*
 * Keeps the state of the dialog that imports a question bank that has already been read. The
 * constructor lays out the controls and then fills them from the source and from the default
 * choices. ShowNote recomputes the note line whenever the header counts or the Split box change,
 * so the note always reflects the values currently entered. Import reads the header's current
 * values, asks PlanImport for a plan, and writes it with WriteImport. Both Import and Cancel end
 * by hiding the dialog, and Handle ignores events from then on.
 */
#include "authoring/import_dialog.h"

#include <QFileInfo>

#include "core/app_info.h"
#include "core/text_rules.h"

namespace kq {

namespace {

// With one file the message quotes that file's name. Otherwise it gives the count and a
// comma-separated list, so {"Rivers", "Rivers (2)"} gives "into 2 quizzes: Rivers, Rivers (2)."
QString ImportedMessage(const QStringList& written) {
    if (written.size() == 1) {
        return QStringLiteral("The questions were imported into the quiz \"%1\".")
            .arg(written.first());
    }
    return QStringLiteral("The questions were imported into %1 quizzes: %2.")
        .arg(written.size())
        .arg(written.join(QStringLiteral(", ")));
}

}  // namespace

// The five fixed lines come first. A reading note goes in at index 1, so it appears right after
// the format and before the title. After that comes one line per skipped question, in the order of
// quiz.skipped.
QStringList ImportPreview(const ImportSource& source) {
    const ImportedQuiz& quiz = source.quiz;
    QStringList lines{
        QStringLiteral("Format: ") + FormatName(source.format),
        QStringLiteral("Title: ") +
            (quiz.title.isEmpty() ? QStringLiteral("(none in the file)") : quiz.title),
        QStringLiteral("Type: ") +
            (quiz.type == QuizType::None ? QStringLiteral("none") : QuizTypeName(quiz.type)),
        QStringLiteral("Questions: %1").arg(quiz.questions.size()),
        QStringLiteral("Skipped: %1").arg(quiz.skipped.size()),
    };
    if (!source.readingNote.isEmpty()) {
        lines.insert(1, source.readingNote);
    }
    for (const SkippedQuestion& skipped : quiz.skipped) {
        lines << SkippedLine(skipped);
    }
    return lines;
}

// Build places the controls and binds their handlers before Fill writes captions, items and checks
// into them.
ImportDialog::ImportDialog(ImportSource source, QString workDir, MessageBoxes& boxes, Clock& clock)
    : ModelFrame(kWidth, true),
      source_(std::move(source)),
      workDir_(std::move(workDir)),
      boxes_(boxes),
      clock_(clock),
      header_(controls_, QuizHeaderArea::Window::ImportDialog) {
    Build();
    Fill();
}

// Once Import or Cancel has hidden the dialog, any later event is dropped here, so a late click
// cannot start a second import.
void ImportDialog::Handle(Control& control, const ControlEvent& event) {
    if (!visible || !Accepts(control)) {
        return;
    }
    controls_.Dispatch(control, event);
}

// Each control with its place in twips and the handlers of its events.
void ImportDialog::Build() {
    using K = ControlKind;
    controls_.Put(Imp_Source,
                  Make(K::Label, QStringLiteral("Imp_Source")).At(120, 120, 5760, 255).Bold());
    controls_
        .Put(Imp_Preview,
             Make(K::ListBox, QStringLiteral("Imp_Preview"))
                 .At(120, 420, 5760, 2400)
                 .Tip(QStringLiteral("What the file holds, and the questions left out with "
                                     "the reason"))
                 .Access(QStringLiteral("Preview")))
        .OnClick([] {});
    // The header area gets ShowNote as its callback, the same handler the Split box uses.
    header_.Build([this] { ShowNote(); });
    controls_
        .Put(Imp_Split, Make(K::CheckBox, QStringLiteral("Imp_Split"),
                             QStringLiteral("Split into several quizzes"))
                            .At(1920, 3990, 3960, 255)
                            .Tip(QStringLiteral("Put the questions beyond the first quiz into "
                                                "further quizzes of as many questions, named "
                                                "\"(2)\", \"(3)\" ...")))
        .OnClick([this] { ShowNote(); });
    controls_.Put(Imp_Note,
                  Make(K::Label, QStringLiteral("Imp_Note")).At(120, 4320, 5760, 450).Wrap());
    controls_
        .Put(Imp_Ok, Make(K::Button, QStringLiteral("Imp_Ok"), QStringLiteral("Import"))
                         .At(3240, 4860, 1215, 375)
                         .Bold()
                         .Tip(QStringLiteral("Write the quiz into the quiz folder")))
        .OnClick([this] { Imp_Ok_Click(); });
    // Cancel has no member of its own, so the control set owns it.
    controls_
        .Own(Make(K::Button, QStringLiteral("Imp_Cancel"), QStringLiteral("Cancel"))
                 .At(4665, 4860, 1215, 375)
                 .Tip(QStringLiteral("Close without importing anything")))
        .OnClick([this] { Imp_Cancel_Click(); });
}

// Import stays disabled when the reader kept no question, so an empty bank never reaches
// PlanImport.
void ImportDialog::Fill() {
    const ImportChoices choices = DefaultChoices(source_, workDir_);
    Imp_Source.caption = QStringLiteral("From: %1 (%2)")
                             .arg(QFileInfo(source_.path).fileName(), FormatName(source_.format));
    Imp_Preview.items = ImportPreview(source_);
    // The lists are filled first so that Enter can set the default counts into them.
    header_.FillLists();
    header_.Enter(choices.title, choices.rounds, choices.tieBreakers, choices.fileName);
    Imp_Split.checked = choices.split;
    Imp_Ok.enabled = !source_.quiz.questions.isEmpty();
    ShowNote();
}

// What "Import" will do with the counts as they stand.
void ImportDialog::ShowNote() {
    const int available = static_cast<int>(source_.quiz.questions.size());
    const std::optional<int> rounds = QuestionCount(header_.Rounds());
    const std::optional<int> tieBreakers = QuestionCount(header_.TieBreakers());
    // The caption is cleared first, so each early return leaves the note empty rather than stale.
    Imp_Note.caption.clear();
    if (available == 0) {
        Imp_Note.caption = QStringLiteral("The file holds no question a quiz can ask.");
        return;
    }
    // When either count cannot be read, or the two add up to zero, no note is shown because
    // nothing can be worked out yet.
    if (!rounds || !tieBreakers || *rounds + *tieBreakers < 1) {
        return;
    }
    const int perQuiz = *rounds + *tieBreakers;
    // For example, 23 questions with 8 rounds and 2 tie breakers make perQuiz 10. With Split
    // ticked, (23 + 9) / 10 gives 3 quizzes of up to 10. Without it, LeftOutNote is told about 13
    // questions. With 10 or fewer questions there is no note.
    if (Imp_Split.checked && available > perQuiz) {
        Imp_Note.caption = QStringLiteral("The %1 questions make %2 quizzes of up to %3.")
                               .arg(available)
                               .arg((available + perQuiz - 1) / perQuiz)
                               .arg(perQuiz);
    } else if (available > perQuiz) {
        Imp_Note.caption = LeftOutNote(available - perQuiz);
    }
}

void ImportDialog::Imp_Ok_Click() {
    // The choices are read again at click time, so anything the host changed after Fill takes
    // effect.
    const ImportChoices choices{header_.Title(), header_.Rounds(), header_.TieBreakers(),
                                header_.FileName(), Imp_Split.checked};
    const ImportPlan plan = PlanImport(source_.quiz, choices, QuizDateLine(clock_.Now()), workDir_);
    // If the plan is refused, the dialog stays open with the host's entries after the reason is
    // shown.
    if (!plan.ok()) {
        boxes_.ShowOk(plan.refusal, ApplicationTitle());
        return;
    }
    QStringList written;
    const FileResult result = WriteImport(plan, workDir_, written);
    // When writing fails partway, the error is shown and the dialog then still closes and reports
    // the files that did get written.
    if (!result.ok) {
        boxes_.ShowOk(result.error, ApplicationTitle());
        if (written.isEmpty()) {
            return;  // the dialog stays, with everything chosen, for another try
        }
    }
    visible = false;
    boxes_.ShowOk(ImportedMessage(written), ApplicationTitle());
    if (onImported) {
        onImported(written);
    }
}

void ImportDialog::Imp_Cancel_Click() {
    visible = false;
}

}  // namespace kq
