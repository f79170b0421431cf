// The quiz manager window's model: the window the program opens with. Its right-hand side lists
// the quiz files of the working folder, shows the one clicked, deletes a quiz, hands a quiz to
// the host console and ends the program; its left-hand side is the new-quiz wizard, which takes
// the host from a header through one question form after another to a written quiz file. The
// model keeps every control's state under the control's own name and runs the window's
// procedures; the quiz being entered is one QuizDraft. The Qt view only mirrors it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "authoring/import_dialog.h"
#include "authoring/quiz_draft.h"
#include "core/control.h"
#include "core/control_set.h"
#include "core/file_dialogs.h"
#include "core/message_boxes.h"
#include "core/services.h"
#include "quizdata/folders.h"
#include "quizdata/settings.h"

namespace kq {

// The captions of the wizard's two "Next" buttons; the second reads "Finish" while the last
// question of a quiz is entered.
inline const QString kNextCaption =
    QStringLiteral("Next (when all fields above have been completed)");
inline const QString kFinishCaption =
    QStringLiteral("Finish (when all fields above have been completed)");

// The wizard's messages (the header's, kHeaderMessage, is shared with the import).
inline const QString kRoundsCountMessage =
    QStringLiteral("The number of rounds must be a whole number from 0 to 99. Please try again");
inline const QString kTieBreakersCountMessage = QStringLiteral(
    "The number of tie breakers must be a whole number from 0 to 99. Please try again");
inline const QString kQuestionTotalMessage = QStringLiteral(
    "A quiz has from 1 to 100 questions in all, rounds and tie breakers together. Please try "
    "again");
inline const QString kChoiceQuestionMessage = QStringLiteral(
    "You have either failed to provide a question, left an answer blank or not selected one "
    "correct answer. Try Again.");
inline const QString kTextQuestionMessage = QStringLiteral(
    "You have either failed to provide a question or left the answer blank. Try Again.");
inline const QString kRecordedMessage =
    QStringLiteral("Quiz successfully recorded to file. You may now record another or Exit");

class QuizManager : public ModelFrame {
public:
    // `clock` dates new quizzes; `random` draws the scrambles of "Find The Phrase" phrases.
    QuizManager(Folders folders, MessageBoxes& boxes, Clock& clock, Random& random,
                ScreenSize screen);

    // --- Right-hand side: existing quizzes ---
    Control Shape1;  // light yellow panel behind the left side
    Control Shape2;  // light green panel behind the upper right part
    Control Label10;
    Control Label8;
    Control Quiz_List;
    Control Select;
    Control Delete_Quiz;
    Control Command1;
    Control Label11;
    Control Quiz_Data;

    // --- Left-hand side: the new-quiz wizard, in its design state ---
    Control Label9;
    Control Label1;
    Control Quiz_Title;
    Control Label2;
    Control Quiz_Type;
    Control Label3;
    Control Num_Rounds;
    Control Label4;
    Control Num_TBs;
    Control Label5;
    Control Filename1;
    Control Filename2;
    Control Next1;
    Control Q_Label;
    Control Q_Text;
    Control AnsLabel;
    Control Label6;
    Control MC_Alts;
    Control Label7;
    std::array<Control, 10> A_Label;  // row labels; 0 is the comment row
    std::array<Control, 10> Dummy;    // answer boxes; 0 is the comment box
    std::array<Control, 10> Correct;  // tick boxes 1 to 9; 0 is unused and never shown
    Control Scramble;
    Control Unscramble;
    Control uns_label;
    Control Next2;

    // --- The menu bar ---
    Control Import1;  // under "File": a question bank into a quiz file
    Control Export1;  // under "File": the selected quiz as a question bank
    Control About1;   // under "Help"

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

    // The quiz chosen for play, relative to the working folder, as "Select and Play" left it.
    QString QuizFilePath;
    // The real file behind each `Quiz_List` entry (its letter case may differ from ".KTZ").
    QStringList quizFileNames;

    // --- Events ---
    void Form_Load();
    void Quiz_List_Click();
    void Select_Click();
    void Delete_Quiz_Click();
    void Command1_Click();
    void Form_Unload();
    void About1_Click();
    void Import1_Click();
    void Export1_Click();

    // --- The new-quiz wizard ---
    void Next1_Click();
    void Next2_Click();
    void MC_Alts_Click();
    void Q_Text_Change();
    void Scramble_Click();
    void SaveChoiceQuestion();
    void SaveDirectQuestion();
    void SavePhraseQuestion();

    // The question being entered, 1 to TotalQuestions(); 0 while no quiz is being entered.
    int QuestionNumber() const { return draft_ ? draft_->QuestionNumber() : 0; }
    // The number of questions of the quiz being entered; 0 while none is.
    int TotalQuestions() const { return draft_ ? draft_->TotalQuestions() : 0; }
    // The quiz being entered, from an accepted header until it has been written.
    const std::optional<QuizDraft>& draft() const { return draft_; }

    void RefreshQuizList();

    // Hooks the application wires: open the host console for `QuizFilePath`, close the
    // console if one is open, and close this window (which then runs Form_Unload).
    std::function<void()> openConsole;
    std::function<void()> closeConsole;
    std::function<void()> closeWindow;

    // A passing note for the host (where a deleted quiz went); the view shows it for a while.
    std::function<void(const QString&)> showNote;

    const Folders& folders() const { return folders_; }

    // The file dialogs "Import Quiz..." and "Export Quiz..." ask through; until the application
    // gives them, the two items do nothing.
    void UseFileDialogs(FileDialogs& dialogs) { fileDialogs_ = &dialogs; }
    // Shows the import dialog that "Import Quiz..." has just opened; the view wires it.
    std::function<void(ImportDialog&)> showImport;
    // The import dialog last opened, while the manager keeps it (nullptr before the first).
    ImportDialog* importDialog() { return import_.get(); }

    // The line that tells the host where the quiz files are.
    QString WorkFolderLine() const;

private:
    void BuildRightSide();
    void BuildLeftSide();
    void BindEvents();
    void FillWizardLists();
    void ReadSettings();
    void WriteSettings();
    void Tell(const QString& message);

    // The wizard's steps (quiz_wizard.cpp).
    void RefuseHeader();
    bool QuizFileExists(const QString& fileName) const;
    void AcceptHeader(const DraftHeader& header);
    void ShowHeaderSummary(bool summary);
    void ShowChoiceRows(int count);
    void PreparePhrase();
    void SaveQuestion(DraftQuestion question);
    bool RecordQuiz(const QuizDraft& quiz);
    void ClearQuestionForm();
    void GoToNextQuestion();
    void SetExistingQuizzesReachable(bool reachable);
    void FocusOn(Control& control) { focusRequest_ = &control; }

    // Import and export (quiz_manager_transfer.cpp).
    void BuildFileMenu();
    void Imported(const QStringList& fileNames);
    void SelectQuiz(const QString& fileName);

    Folders folders_;
    MessageBoxes& boxes_;
    Clock& clock_;
    Random& random_;
    ScreenSize screen_;
    std::optional<QuizDraft> draft_;
    FileDialogs* fileDialogs_ = nullptr;
    std::unique_ptr<ImportDialog> import_;
    // The last question passed its checks but the quiz could not be written: its form stays
    // as it is, ticks included, for another try.
    bool writeFailed_ = false;
    Control* focusRequest_ = nullptr;
    // The widths of Label1 to Label5 as designed, while they show the header's summary.
    std::array<int, 5> headerLabelWidths_{};
};

}  // namespace kq
