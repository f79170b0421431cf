// The quiz manager window's model: the window the program opens with. It is made of its areas:
// on the right the quiz list, which shows, plays and deletes the quizzes of the working folder;
// on the left the new-quiz wizard, its header and its question form; and the menu, which imports
// and exports question banks. From outside there is the window's frame, the one door for
// events, the start and the close; the Qt view only mirrors it.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "authoring/import_dialog.h"
#include "authoring/manager_area.h"
#include "authoring/quiz_list_area.h"
#include "authoring/quiz_wizard.h"
#include "core/control_set.h"
#include "core/file_dialogs.h"
#include "core/message_boxes.h"
#include "core/services.h"
#include "quizdata/folders.h"
#include "quizdata/settings.h"

namespace kq {

class QuizManager final : public ModelFrame, private ManagerWindowFrame {
public:
    // `clock` dates new quizzes; `random` draws the scrambles of "Find The Phrase" phrases.
    QuizManager(Folders folders, MessageBoxes& boxes, Clock& clock, Random& random,
                ScreenSize screen);

    // --- The one door (WindowModel) ---
    // Events of disabled or hidden controls are ignored, as the window ignores them.
    void Handle(Control& control, const ControlEvent& event) override;
    QString Title() const override;
    int Height() const override { return kCanvasHeight; }
    Control* TakeFocusRequest() override { return std::exchange(focusRequest_, nullptr); }

    // --- The window ---
    static constexpr int kDesignWidth = 8520;
    static constexpr int kDesignHeight = 6375;
    // The design height less the caption bar and the menu: what the controls stand on.
    static constexpr int kCanvasHeight = 6195;
    // While questions are entered the window shows only its left-hand side, which ends where
    // the right-hand side's panel begins. (The form's 5040 twips with a sizable frame.)
    static constexpr int kQuestionEntryWidth = 4920;

    // --- Start and close ---
    // Reads the settings, writes the sample quiz and lists the quizzes.
    void Form_Load();
    // Saves the settings and closes the console if one is open.
    void Form_Unload();

    // --- The quizzes ---
    // The quiz chosen for play, relative to the working folder, as "Select and Play" left it.
    const QString& QuizFilePath() const { return list_.ChosenQuiz(); }
    // The file of the quiz highlighted in the list, if one is.
    std::optional<QString> HighlightedQuiz() const { return list_.HighlightedQuiz(); }
    // Lists the quiz files of the working folder again.
    void RefreshQuizList() { list_.Refresh(); }
    // The line that tells the host where the quiz files are.
    QString WorkFolderLine() const;

    // --- The quiz being entered ---
    // The question being entered, 1 to TotalQuestions(); 0 while no quiz is being entered.
    int QuestionNumber() const { return draft() ? draft()->QuestionNumber() : 0; }
    // The number of questions of the quiz being entered; 0 while none is.
    int TotalQuestions() const { return draft() ? draft()->TotalQuestions() : 0; }
    // The quiz being entered, from an accepted header until it has been written.
    const std::optional<QuizDraft>& draft() const { return wizard_.draft(); }

    // --- Hooks the application wires ---
    // Open the host console for QuizFilePath(), close the console if one is open, and close
    // this window (which then runs Form_Unload).
    std::function<void()> openConsole;
    std::function<void()> closeConsole;
    std::function<void()> closeWindow;
    // A passing note for the host (where a deleted quiz went); the view shows it for a while.
    std::function<void(const QString&)> showNote;
    // Shows the import dialog that "Import Quiz..." has just opened; the view wires it.
    std::function<void(ImportDialog&)> showImport;

    // The file dialogs "Import Quiz..." and "Export Quiz..." ask through; until the application
    // gives them, the two items do nothing.
    void UseFileDialogs(FileDialogs& dialogs) { fileDialogs_ = &dialogs; }
    // The import dialog last opened, while the manager keeps it (nullptr before the first).
    ImportDialog* importDialog() { return import_.get(); }

private:
    // The window, as its areas see it.
    void Tell(const QString& message) override;
    void FocusOn(Control& control) override { focusRequest_ = &control; }
    void ShowOnlyWizard(bool only) override;

    void ReadSettings();
    void WriteSettings();
    void Exit();

    // The menu (quiz_manager_transfer.cpp).
    void BuildFileMenu();
    void Import1_Click();
    void Export1_Click();
    void Imported(const QStringList& fileNames);
    void About1_Click();

    Folders folders_;
    MessageBoxes& boxes_;
    Clock& clock_;
    Random& random_;
    ScreenSize screen_;
    FileDialogs* fileDialogs_ = nullptr;
    std::unique_ptr<ImportDialog> import_;
    Control* focusRequest_ = nullptr;
    QuizListArea list_;
    QuizWizard wizard_;
};

}  // namespace kq
