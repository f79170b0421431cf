/*
 * The quiz manager window's model, as the code here runs it. It builds its areas and menu, then
 * loads settings, writes the sample quiz and lists the quiz files of the working folder. It views,
 * plays and deletes the listed quizzes, and on close saves the settings and closes the console.
 * The list keeps display names and real file names in two parallel lists filled in the same order,
 * so a selected row indexes both. Hooks such as openConsole, closeWindow and showNote are
 * optional, and each one is checked before it is called.
 */
#include "authoring/quiz_manager.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "authoring/sample_quiz.h"
#include "core/app_info.h"
#include "core/file_text.h"
#include "core/text_rules.h"
#include "quizdata/quiz_file.h"

namespace kq {

namespace {

// Quiz files come from a system whose file names ignore letter case, so ".ktz" counts too.
bool IsQuizFileName(const QString& name) {
    // The size check keeps a bare extension of another length from matching. A name equal to the
    // extension alone still passes and is listed with an empty entry.
    return name.size() >= kQuizExtension.size() &&
           name.endsWith(kQuizExtension, Qt::CaseInsensitive);
}

// Gives the numbers from `from` to `to` inclusive as plain decimal text. When `from` is greater
// than `to`, the list is empty.
QStringList Numbers(int from, int to) {
    QStringList items;
    for (int n = from; n <= to; ++n) {
        items << PlainDecimal(static_cast<long long>(n));
    }
    return items;
}

}  // namespace

QuizManager::QuizManager(Folders folders, MessageBoxes& boxes, Clock& clock, Random& random,
                         ScreenSize screen)
    : ModelFrame(kDesignWidth, true),
      folders_(std::move(folders)),
      boxes_(boxes),
      clock_(clock),
      random_(random),
      screen_(screen) {
    // The areas are built before BindEvents, so every control exists when its events are bound.
    BuildRightSide();
    BuildFileMenu();  // before "Help", whose item the left side adds
    BuildLeftSide();
    BindEvents();
}

QString QuizManager::Title() const {
    return QStringLiteral("Kestrine Quiz - Manage Quiz Files");
}

void QuizManager::Handle(Control& control, const ControlEvent& event) {
    // Events of controls the window does not accept, such as disabled or hidden ones, are dropped
    // before any handler sees them.
    if (!Accepts(control)) {
        return;
    }
    controls_.Dispatch(control, event);
}

void QuizManager::Form_Load() {
    ReadSettings();
    // A failure to write the sample quiz is only told to the host. Loading goes on, so the list
    // and wizard still fill.
    const FileResult sample = WriteSampleQuiz(folders_.workDir);
    if (!sample.ok) {
        Tell(QStringLiteral("The sample quiz \"%1\" could not be written to the folder \"%2\": "
                            "%3.")
                 .arg(kSampleQuizFile, QDir::toNativeSeparators(folders_.workDir), sample.error));
    }
    FillWizardLists();
    RefreshQuizList();
    // Gives Unscramble the choices 40 to 80 and then hides it along with Scramble and its label,
    // so the choices are ready but out of sight.
    Unscramble.items = Numbers(40, 80);
    Scramble.visible = false;
    Unscramble.visible = false;
    uns_label.visible = false;
}

void QuizManager::ReadSettings() {
    ManagerSettings settings;
    // Seeds the settings with the current captions, so any value the settings file lacks keeps
    // what the window already shows.
    settings.quizType = Quiz_Type.caption;
    settings.numRounds = Num_Rounds.caption;
    settings.numTBs = Num_TBs.caption;
    ReadManagerSettings(folders_.SettingsFile(kManagerSettingsFile), screen_, settings);
    // Only a stored position moves the window. Without one, it stays where it was built.
    if (settings.position) {
        position = settings.position;
    }
    Quiz_Type.caption = settings.quizType;
    Num_Rounds.caption = settings.numRounds;
    Num_TBs.caption = settings.numTBs;
}

void QuizManager::FillWizardLists() {
    MC_Alts.items = Numbers(1, 9);
    // Captions only A_Label[1] to A_Label[9], matching MC_Alts' choices 1 to 9. Index 0 is left as
    // it is.
    for (int i = 1; i <= 9; ++i) {
        A_Label[i].caption = PlainDecimal(static_cast<long long>(i));
    }
    Quiz_Type.items = {kMultipleChoice, kDirectAnswer, kFindThePhrase};
    Num_Rounds.items = Numbers(1, 100);
    Num_TBs.items = Numbers(1, 100);
}

void QuizManager::RefreshQuizList() {
    Quiz_List.items.clear();
    Quiz_List.selected = -1;
    quizFileNames.clear();

    QStringList names;
    const QFileInfoList entries =
        QDir(folders_.workDir.isEmpty() ? QStringLiteral(".") : folders_.workDir)
            .entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (IsQuizFileName(entry.fileName())) {
            names << entry.fileName();
        }
    }
    // The listing's own order differs between file systems; sorted, it is the same everywhere.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    for (const QString& name : names) {
        quizFileNames << name;
        // Strips the extension by length, since its letter case may differ. quizFileNames keeps
        // the real name at the same index for reading, playing and deleting.
        Quiz_List.items << name.left(name.size() - kQuizExtension.size());
    }
}

void QuizManager::Quiz_List_Click() {
    const QString entry = Quiz_List.SelectedText();
    if (entry.isEmpty()) {
        return;
    }
    // Clears the view before reading, so a failed read leaves it empty rather than showing the
    // previously clicked quiz.
    Quiz_Data.items.clear();
    Quiz_Data.selected = -1;
    const QString fileName = quizFileNames[Quiz_List.selected];
    DecodedText text;
    const FileResult read = ReadTextFile(folders_.WorkFile(fileName), text);
    if (!read.ok) {
        Tell(QStringLiteral("The quiz \"%1\" could not be opened for viewing: %2.")
                 .arg(fileName, read.error));
        return;
    }
    Quiz_Data.items = SplitFileLines(text.text);
    if (const QString note = UncertainReadingNote(text); !note.isEmpty() && showNote) {
        showNote(QStringLiteral("%1: %2").arg(fileName, note));
    }
}

void QuizManager::Select_Click() {
    // Does nothing without a valid selection. Otherwise it stores the real file name before
    // openConsole, which reads it.
    if (Quiz_List.selected < 0 || Quiz_List.selected >= quizFileNames.size()) {
        return;
    }
    QuizFilePath = quizFileNames[Quiz_List.selected];
    if (openConsole) {
        openConsole();
    }
}

void QuizManager::Delete_Quiz_Click() {
    if (Quiz_List.selected >= 0 && Quiz_List.selected < quizFileNames.size()) {
        // One click, as ever, but nothing is lost: the quiz can be brought back.
        const QString fileName = quizFileNames[Quiz_List.selected];
        const Discarded discarded = DiscardFile(folders_.WorkFile(fileName), folders_.workDir);
        if (!discarded.ok) {
            Tell(QStringLiteral("The quiz \"%1\" could not be deleted: %2.")
                     .arg(fileName, discarded.error));
        } else if (showNote) {
            showNote(discarded.toTrash
                         ? QStringLiteral("\"%1\" was moved to the trash.").arg(fileName)
                         : QStringLiteral("\"%1\" was moved to the folder \"%2\" of the quiz "
                                          "folder.")
                               .arg(fileName, kDeletedFolder));
        }
    }
    // The view is cleared and the list rebuilt even when nothing was selected or the deletion
    // failed, so the list always matches the folder afterwards.
    Quiz_Data.items.clear();
    Quiz_Data.selected = -1;
    RefreshQuizList();
}

void QuizManager::Command1_Click() {
    // With closeWindow wired, the window's close path runs Form_Unload. Otherwise it is run here,
    // so the settings are saved either way.
    if (closeWindow) {
        closeWindow();
    } else {
        Form_Unload();
    }
}

void QuizManager::Form_Unload() {
    // Settings are saved before the console is closed, so the window's position and choices are
    // kept even if closing the console fails.
    WriteSettings();
    if (closeConsole) {
        closeConsole();
    }
}

void QuizManager::WriteSettings() {
    ManagerSettings settings;
    settings.position = position;
    settings.quizType = Quiz_Type.caption;
    settings.numRounds = Num_Rounds.caption;
    settings.numTBs = Num_TBs.caption;
    const QString path = folders_.SettingsFile(kManagerSettingsFile);
    const FileResult written = WriteManagerSettings(path, settings);
    // A failed save is reported with the settings file's path and the file result, and the manager
    // carries on.
    if (!written.ok) {
        Tell(SettingsNotSavedMessage(QStringLiteral("The quiz manager's"), path, written));
    }
}

void QuizManager::About1_Click() {
    boxes_.ShowOk(AboutText(), ApplicationTitle());
}

QString QuizManager::WorkFolderLine() const {
    return QStringLiteral("Quiz folder: ") + QDir::toNativeSeparators(folders_.workDir);
}

void QuizManager::Tell(const QString& message) {
    boxes_.ShowOk(message, ApplicationTitle());
}

}  // namespace kq
