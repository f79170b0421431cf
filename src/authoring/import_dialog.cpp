#include "authoring/import_dialog.h"

#include <QFileInfo>

#include "core/app_info.h"
#include "core/text_rules.h"

namespace kq {

namespace {

QStringList Numbers(int from, int to) {
    QStringList items;
    for (int n = from; n <= to; ++n) {
        items << PlainDecimal(static_cast<long long>(n));
    }
    return items;
}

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

ImportDialog::ImportDialog(ImportSource source, QString workDir, MessageBoxes& boxes, Clock& clock)
    : ModelFrame(kWidth, true),
      source_(std::move(source)),
      workDir_(std::move(workDir)),
      boxes_(boxes),
      clock_(clock) {
    Build();
    Fill();
}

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
    controls_.Put(Imp_Preview,
                  Make(K::ListBox, QStringLiteral("Imp_Preview"))
                      .At(120, 420, 5760, 2400)
                      .Tip(QStringLiteral("What the file holds, and the questions left out with "
                                          "the reason"))
                      .Access(QStringLiteral("Preview")));
    controls_.Put(Imp_Label1,
                  Make(K::Label, QStringLiteral("Imp_Label1"), QStringLiteral("Quiz Title"))
                      .At(120, 2940, 1695, 255)
                      .Bold());
    controls_.Put(Imp_Title,
                  Make(K::TextBox, QStringLiteral("Imp_Title"))
                      .At(1920, 2880, 3960, 285)
                      .Bold()
                      .Tip(QStringLiteral("Enter a title for the quiz. This will be displayed as "
                                          "part of the output when you run it in world."))
                      .Access(QStringLiteral("Quiz Title")));
    controls_.Put(Imp_Label2,
                  Make(K::Label, QStringLiteral("Imp_Label2"), QStringLiteral("Number of Rounds"))
                      .At(120, 3300, 1695, 255)
                      .Bold());
    controls_.Put(Imp_Rounds, Make(K::ComboBox, QStringLiteral("Imp_Rounds"))
                                  .At(1920, 3240, 855, 315)
                                  .Bold()
                                  .Tip(QStringLiteral("How many normal round you want to have"))
                                  .Access(QStringLiteral("Number of Rounds")));
    controls_.Put(Imp_Label3,
                  Make(K::Label, QStringLiteral("Imp_Label3"), QStringLiteral("Tie Breakers"))
                      .At(3000, 3300, 1335, 255)
                      .Bold());
    controls_.Put(Imp_TBs, Make(K::ComboBox, QStringLiteral("Imp_TBs"))
                               .At(4440, 3240, 855, 315)
                               .Bold()
                               .Tip(QStringLiteral("Make sure you create plenty of tie breakers "
                                                   "in case there are ties."))
                               .Access(QStringLiteral("Tie Breakers")));
    controls_.Put(Imp_Label4,
                  Make(K::Label, QStringLiteral("Imp_Label4"), QStringLiteral("Save As Filename"))
                      .At(120, 3660, 1695, 255)
                      .Bold());
    controls_.Put(Imp_Filename,
                  Make(K::TextBox, QStringLiteral("Imp_Filename"))
                      .At(1920, 3600, 2955, 285)
                      .Bold()
                      .Tip(QStringLiteral("Use a short filename that will remind what the theme "
                                          "of the quiz might be."))
                      .Access(QStringLiteral("Save As Filename")));
    controls_.Put(
        Imp_Ext,
        Make(K::Label, QStringLiteral("Imp_Ext"), kQuizExtension).At(4920, 3660, 855, 255).Bold());
    controls_.Put(
        Imp_Split,
        Make(K::CheckBox, QStringLiteral("Imp_Split"), QStringLiteral("Split into several quizzes"))
            .At(1920, 3990, 3960, 255)
            .Tip(QStringLiteral("Put the questions beyond the first quiz into further "
                                "quizzes of as many questions, named \"(2)\", \"(3)\" "
                                "...")));
    controls_.Put(Imp_Note,
                  Make(K::Label, QStringLiteral("Imp_Note")).At(120, 4320, 5760, 450).Wrap());
    controls_.Put(Imp_Ok, Make(K::Button, QStringLiteral("Imp_Ok"), QStringLiteral("Import"))
                              .At(3240, 4860, 1215, 375)
                              .Bold()
                              .Tip(QStringLiteral("Write the quiz into the quiz folder")));
    controls_.Put(Imp_Cancel,
                  Make(K::Button, QStringLiteral("Imp_Cancel"), QStringLiteral("Cancel"))
                      .At(4665, 4860, 1215, 375)
                      .Tip(QStringLiteral("Close without importing anything")));

    controls_.OnClick(Imp_Ok, [this] { Imp_Ok_Click(); });
    controls_.OnClick(Imp_Cancel, [this] { Imp_Cancel_Click(); });
    controls_.OnClick(Imp_Split, [this] { ShowNote(); });
    for (Control* count : {&Imp_Rounds, &Imp_TBs}) {
        controls_.OnClick(*count, [this] { ShowNote(); });
        controls_.On(*count, EventKind::Change, [this](const ControlEvent&) { ShowNote(); });
    }
    controls_.On(Imp_Preview, EventKind::Click, [](const ControlEvent&) {});
}

void ImportDialog::Fill() {
    const ImportChoices choices = DefaultChoices(source_, workDir_);
    Imp_Source.caption = QStringLiteral("From: %1 (%2)")
                             .arg(QFileInfo(source_.path).fileName(), FormatName(source_.format));
    Imp_Preview.items = ImportPreview(source_);
    Imp_Title.caption = choices.title;
    Imp_Rounds.items = Numbers(1, 99);
    Imp_Rounds.caption = choices.rounds;
    Imp_TBs.items = Numbers(0, 99);
    Imp_TBs.caption = choices.tieBreakers;
    Imp_Filename.caption = choices.fileName;
    Imp_Split.checked = choices.split;
    Imp_Ok.enabled = !source_.quiz.questions.isEmpty();
    ShowNote();
}

// What "Import" will do with the counts as they stand.
void ImportDialog::ShowNote() {
    const int available = static_cast<int>(source_.quiz.questions.size());
    const std::optional<int> rounds = QuestionCount(Imp_Rounds.caption);
    const std::optional<int> tieBreakers = QuestionCount(Imp_TBs.caption);
    Imp_Note.caption.clear();
    if (available == 0) {
        Imp_Note.caption = QStringLiteral("The file holds no question a quiz can ask.");
        return;
    }
    if (!rounds || !tieBreakers || *rounds + *tieBreakers < 1) {
        return;
    }
    const int perQuiz = *rounds + *tieBreakers;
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
    const ImportChoices choices{Imp_Title.caption, Imp_Rounds.caption, Imp_TBs.caption,
                                Imp_Filename.caption, Imp_Split.checked};
    const ImportPlan plan = PlanImport(source_.quiz, choices, QuizDateLine(clock_.Now()), workDir_);
    if (!plan.ok()) {
        boxes_.ShowOk(plan.refusal, ApplicationTitle());
        return;
    }
    QStringList written;
    const FileResult result = WriteImport(plan, workDir_, written);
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
