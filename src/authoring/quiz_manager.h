// The quiz manager window's model: the window the program opens with. Its right-hand side lists
// the quiz files of the working folder, shows the one clicked, deletes a quiz, hands a quiz to
// the host console and ends the program; its left-hand side holds the new-quiz wizard's
// controls. The model keeps every control's state under the control's own name and runs the
// window's procedures; the Qt view only mirrors it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "core/control.h"
#include "core/control_set.h"
#include "core/message_boxes.h"
#include "quizdata/folders.h"
#include "quizdata/settings.h"

namespace kq {

class QuizManager : public WindowModel {
public:
    QuizManager(Folders folders, MessageBoxes& boxes, ScreenSize screen);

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
    Control About1;  // under "Help"

    // Every control, back to front, as registered where it is built.
    const QList<Control*>& Controls() const { return controls_.all(); }

    // --- The one door (WindowModel) ---
    // Events of disabled or hidden controls are ignored, as the window ignores them.
    void Handle(Control& control, const ControlEvent& event) override;
    const ControlSet& controlSet() const override { return controls_; }
    QString Title() const override;
    int Width() const override { return windowWidth; }
    int Height() const override { return kCanvasHeight; }
    bool Visible() const override { return visible; }
    std::optional<WindowPosition> Position() const override { return position; }
    void Moved(WindowPosition place) override { position = place; }

    // --- The window ---
    static constexpr int kDesignWidth = 8520;
    static constexpr int kDesignHeight = 6375;
    // The design height less the caption bar and the menu: what the controls stand on.
    static constexpr int kCanvasHeight = 6195;
    int windowWidth = kDesignWidth;          // twips; the wizard narrows and widens it
    std::optional<WindowPosition> position;  // twips; none until placed or restored
    bool visible = true;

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

    void RefreshQuizList();

    // Hooks the application wires: open the host console for `QuizFilePath`, close the
    // console if one is open, and close this window (which then runs Form_Unload).
    std::function<void()> openConsole;
    std::function<void()> closeConsole;
    std::function<void()> closeWindow;

    // A passing note for the host (where a deleted quiz went); the view shows it for a while.
    std::function<void(const QString&)> showNote;

    const Folders& folders() const { return folders_; }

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

    Folders folders_;
    MessageBoxes& boxes_;
    ScreenSize screen_;
    ControlSet controls_;
};

}  // namespace kq
