/*
 * Checks that ManagerWindow mirrors the QuizManager model it draws. Each control's widget should
 * sit at the control's place divided by 15, with matching caption, tooltip, visibility and enabled
 * state. Clicks, key presses and accessibility edits on real widgets should flow back into the
 * model's controls and on into the written quiz file. The fixture builds the model over a scratch
 * work folder, runs Form_Load, then builds and opens the window, in that order. Tests that must
 * seed files or settings before Form_Load build their own model instead of using the fixture.
 * Closing the window should write the settings file into the config folder.
 */
#include "ui/manager_window.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "support/accessible_names.h"
#include "support/caption_check.h"
#include "support/fakes.h"
#include "support/list_view.h"
#include "support/manager_door.h"
#include "support/test_support.h"
#include "support/widget_input.h"

namespace kq {
namespace {

using test::Ctl;

using test::MaybeSaveScreenshot;
using test::PickFromList;
using test::TypeOver;

// Each test gets fresh scratch work, config and trash folders plus recording fakes for message
// boxes, clock and randomness. The model is constructed after all of them, as declaration order
// requires.
class ManagerWindowTest : public ::testing::Test {
protected:
    ManagerWindowTest()
        : model(Folders{work.path(), config.path()}, boxes, clock, random,
                ScreenSize{15360, 11520}) {
        model.Form_Load();
        window = std::make_unique<ManagerWindow>(model);
        window->Open();
    }

    // qobject_cast yields null when the widget drawn for the control is of another class. Callers
    // that dereference the result depend on the right class being named.
    template <typename T>
    T* Widget(const Control& control) {
        return qobject_cast<T*>(window->widgets().WidgetFor(control));
    }

    test::ScratchTrash trash;
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    QuizManager model;
    std::unique_ptr<ManagerWindow> window;
};

TEST_F(ManagerWindowTest, EveryControlStandsAtItsPlaceWithItsCaption) {
    for (Control* control : model.Controls()) {
        // Menu items are drawn as actions rather than widgets, so only an action is required for
        // them and the layout checks are skipped.
        if (control->kind == ControlKind::MenuItem) {
            ASSERT_NE(window->widgets().ActionFor(*control), nullptr);
            continue;
        }
        QWidget* widget = window->widgets().WidgetFor(*control);
        ASSERT_NE(widget, nullptr) << control->name.toStdString();
        // Model places are divided by 15 with integer division. For example, a left of 1500
        // becomes x 100, and a width of 1000 becomes 66.
        EXPECT_EQ(widget->geometry(), QRect(control->place.left / 15, control->place.top / 15,
                                            control->place.width / 15, control->place.height / 15))
            << control->name.toStdString();
        EXPECT_EQ(widget->isVisible(), control->visible) << control->name.toStdString();
        EXPECT_EQ(widget->toolTip(), control->tooltip) << control->name.toStdString();
        // The enabled state is compared with the widget map's Usable answer for the control, not
        // with a single field of it.
        EXPECT_EQ(widget->isEnabled(), window->widgets().Usable(*control))
            << control->name.toStdString();
        // The tooltip doubles as the accessible description, so a screen reader hears the same
        // hint that a mouse user sees.
        EXPECT_EQ(widget->accessibleDescription(), control->tooltip) << control->name.toStdString();
    }
    EXPECT_TRUE(Widget<QPushButton>(Ctl(model, "Next1"))->isEnabled());
    EXPECT_EQ(Widget<QListView>(Ctl(model, "Quiz_List"))->accessibleName(),
              QStringLiteral("Quiz List"));
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << cut.toStdString();
    }
    EXPECT_EQ(Widget<QPushButton>(Ctl(model, "Select"))->text(), QStringLiteral("Select and Play"));
    // Plain text makes a caption that contains markup characters show as typed.
    EXPECT_EQ(Widget<QLabel>(Ctl(model, "Label11"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrine Quiz - Manage Quiz Files"));
    test::ExpectEveryControlNamed(*window, QStringLiteral("manager"));
    MaybeSaveScreenshot(*window, QStringLiteral("manager"));
}

TEST_F(ManagerWindowTest, ClickingAQuizShowsItsLines) {
    QListView* list = Widget<QListView>(Ctl(model, "Quiz_List"));
    // The fresh work folder already holds one quiz after Form_Load: the one deleted below as
    // Sample2.KTZ.
    ASSERT_EQ(test::EntryCount(*list), 1);
    // Reaching the list with the Tab key chooses nothing.
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    // The focus event is sent straight to the list with the Tab reason, so no mouse press is
    // involved in reaching it.
    QApplication::sendEvent(list, &tabbedIn);
    EXPECT_EQ(Ctl(model, "Quiz_List").selected, -1);
    EXPECT_EQ(test::EntryCount(*Widget<QListView>(Ctl(model, "Quiz_Data"))), 0);
    // Clicks the centre of the first entry's rectangle inside the viewport, where the list takes
    // its mouse input.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(test::Entry(*list, 0)).center());
    EXPECT_EQ(Ctl(model, "Quiz_List").selected, 0);
    EXPECT_EQ(test::EntryCount(*Widget<QListView>(Ctl(model, "Quiz_Data"))), 89);
    test::ExpectEveryControlNamed(*window, QStringLiteral("manager-viewing"));
    MaybeSaveScreenshot(*window, QStringLiteral("manager-viewing"));

    auto* folder = window->findChild<QLabel*>(QStringLiteral("Work_Folder"));
    ASSERT_NE(folder, nullptr);
    // The full path of the work folder is shown here. The pages test makes its folder relative to
    // keep this text fixed across runs.
    EXPECT_EQ(folder->text(), QStringLiteral("Quiz folder: ") + work.path());
    EXPECT_TRUE(folder->isVisible());
    // The status bar lies below the controls' canvas, which keeps its designed height.
    EXPECT_GE(window->statusBar()->geometry().top(),
              window->centralWidget()->geometry().top() + 6195 / 15);

    // Deleting clears both the quiz list and the shown lines, reports the move in the status bar,
    // and leaves the file in the scratch trash.
    QTest::mouseClick(Widget<QPushButton>(Ctl(model, "Delete_Quiz")), Qt::LeftButton);
    EXPECT_EQ(test::EntryCount(*list), 0);
    EXPECT_EQ(test::EntryCount(*Widget<QListView>(Ctl(model, "Quiz_Data"))), 0);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("\"Sample2.KTZ\" was moved to the trash."));
    EXPECT_TRUE(QFile::exists(trash.File(QStringLiteral("Sample2.KTZ"))));
    test::ExpectEveryControlNamed(*window, QStringLiteral("manager-deleted"));
    MaybeSaveScreenshot(*window, QStringLiteral("manager-deleted"));
}

// A "Direct Answer" quiz whose host accepted other answers by hand in a past game: the view shows
// them on a line of their own below the answer; a line wider than the list ends in "..." there, as
// every long line of a quiz does, and its tooltip reads it whole.
TEST(ManagerWindowAlternatives, AViewedDirectQuizShowsTheAnswersAcceptedBefore) {
    // Builds its own folders and model so the quiz and its answers file are on disk before
    // Form_Load lists the work folder.
    test::ScratchTrash trash;
    test::ScratchFolder work;
    test::ScratchFolder config;
    work.Write(QStringLiteral("stars.KTZ"),
               "Date: 01 Jan 2026\r\nQuiz Title: Stars\r\nQuiz Type: Direct Answer\r\n"
               "Number of Rounds: 1\r\nTie Breakers: 1\r\nFilename: stars.KTZ\r\n"
               "Question Number 1: Brightest star of Gemini?\r\nAnswer 1: Pollux\r\n"
               "Comment: \r\nQuestion Number 2: Brightest star of Lyra?\r\nAnswer 1: Vega\r\n"
               "Comment: \r\n");
    // The answers file sits beside the quiz, named after it with ".answers.txt". Its three Accept
    // lines for question 1 are what the view joins into one line.
    work.Write(QStringLiteral("stars.KTZ.answers.txt"),
               "Answers decided by the host for stars.KTZ\r\n"
               "Question 1: Brightest star of Gemini?\r\nSolution: Pollux\r\n"
               "Accept: POLUX\r\nAccept: THE POLLUX\r\nAccept: BETA GEMINORUM\r\n");
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    QuizManager model(Folders{work.path(), config.path()}, boxes, clock, random,
                      ScreenSize{15360, 11520});
    model.Form_Load();
    ManagerWindow window(model);
    window.Open();

    auto* list = qobject_cast<QListView*>(window.widgets().WidgetFor(Ctl(model, "Quiz_List")));
    ASSERT_NE(list, nullptr);
    // The row is found by name because the list may hold other quizzes besides stars.
    const int row =
        static_cast<int>(Ctl(model, "Quiz_List").items.indexOf(QStringLiteral("stars")));
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(test::Entry(*list, row)).center());
    auto* data = qobject_cast<QListView*>(window.widgets().WidgetFor(Ctl(model, "Quiz_Data")));
    ASSERT_NE(data, nullptr);
    const QString alternatives = QStringLiteral("Also accepted: POLUX, THE POLLUX, BETA GEMINORUM");
    // 13 entries: six header lines, then question 1's question, answer, alternatives and comment
    // lines (indices 6 to 9), then question 2's question, answer and comment lines (10 to 12).
    // Question 2 has no Accept lines, so it gets no alternatives line.
    ASSERT_EQ(test::EntryCount(*data), 13);
    EXPECT_EQ(test::EntryText(*data, 7), QStringLiteral("Answer 1: Pollux"));
    EXPECT_EQ(test::EntryText(*data, 8), alternatives);
    // The tooltip carries the whole line even when the list cuts it short with "...".
    EXPECT_EQ(test::EntryTooltip(*data, 8), alternatives);
    EXPECT_EQ(test::EntryText(*data, 9), QStringLiteral("Comment: "));
    EXPECT_EQ(test::EntryText(*data, 11), QStringLiteral("Answer 1: Vega"));
    EXPECT_EQ(test::EntryText(*data, 12), QStringLiteral("Comment: "));
    for (const QString& cut : test::CutCaptions(window)) {
        ADD_FAILURE() << cut.toStdString();
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    MaybeSaveScreenshot(window, QStringLiteral("manager-alternatives"));
}

// The wizard on real widgets: the header typed, "Next" clicked, a question with nine choices
// typed and ticked, "Finish" clicked.
TEST_F(ManagerWindowTest, AChoiceQuizIsTypedIntoTheWizardAndRecorded) {
    TypeOver(Widget<QLineEdit>(Ctl(model, "Quiz_Title")), QStringLiteral("Stars and Seas"));
    ASSERT_TRUE(PickFromList(Widget<QComboBox>(Ctl(model, "Quiz_Type")), kMultipleChoice));
    TypeOver(Widget<QComboBox>(Ctl(model, "Num_Rounds")), QStringLiteral("1"));
    TypeOver(Widget<QComboBox>(Ctl(model, "Num_TBs")), QStringLiteral("0"));
    TypeOver(Widget<QLineEdit>(Ctl(model, "Filename1")), QStringLiteral("stars"));
    // Typing into the combo's editor updates the model's caption.
    EXPECT_EQ(Ctl(model, "Num_TBs").caption, QStringLiteral("0"));
    test::ExpectEveryControlNamed(*window, QStringLiteral("wizard-header"));
    MaybeSaveScreenshot(*window, QStringLiteral("wizard-header"));

    QTest::mouseClick(Widget<QPushButton>(Ctl(model, "Next1")), Qt::LeftButton);
    ASSERT_TRUE(boxes.shown.isEmpty());
    // Moving on to question entry resizes the window to the question-entry width, again divided by
    // 15.
    EXPECT_EQ(window->width(), QuizManager::kQuestionEntryWidth / 15);
    EXPECT_FALSE(Widget<QLineEdit>(Ctl(model, "Quiz_Title"))->isVisible());
    EXPECT_EQ(window->focusWidget(), Widget<QLineEdit>(Ctl(model, "Q_Text")));
    EXPECT_EQ(Widget<QLabel>(Ctl(model, "Label1"))->text(),
              QStringLiteral("Quiz Title: Stars and Seas"));
    EXPECT_FALSE(Widget<QListView>(Ctl(model, "Quiz_List"))->isEnabled());
    // With one round and no tie breakers this first question is also the last, so Next2 already
    // reads as Finish. A single click on it records the quiz below.
    EXPECT_EQ(Widget<QPushButton>(Ctl(model, "Next2"))->text(), kFinishCaption);

    // Picking nine alternatives makes Label7 and the nine choice boxes checked next visible.
    ASSERT_TRUE(PickFromList(Widget<QComboBox>(Ctl(model, "MC_Alts")), QStringLiteral("9")));
    EXPECT_TRUE(Widget<QLabel>(Ctl(model, "Label7"))->isVisible());
    QTest::keyClicks(Widget<QLineEdit>(Ctl(model, "Q_Text")),
                     QStringLiteral("Which of these is a moon of Jupiter?"));
    const QStringList moons = {
        QStringLiteral("Titan"),  QStringLiteral("Triton"),  QStringLiteral("Phobos"),
        QStringLiteral("Io"),     QStringLiteral("Deimos"),  QStringLiteral("Charon"),
        QStringLiteral("Oberon"), QStringLiteral("Miranda"), QStringLiteral("Enceladus")};
    for (int i = 1; i <= 9; ++i) {
        ASSERT_TRUE(Widget<QLineEdit>(Ctl(model, "Dummy", i))->isVisible()) << i;
        TypeOver(Widget<QLineEdit>(Ctl(model, "Dummy", i)), moons[i - 1]);
    }
    QTest::mouseClick(Widget<QCheckBox>(Ctl(model, "Correct", 4)), Qt::LeftButton);
    EXPECT_TRUE(Ctl(model, "Correct", 4).checked);
    TypeOver(Widget<QLineEdit>(Ctl(model, "Dummy", 0)), QStringLiteral("Io is the most volcanic."));
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << cut.toStdString();
    }
    test::ExpectEveryControlNamed(*window, QStringLiteral("wizard-choice-nine"));
    MaybeSaveScreenshot(*window, QStringLiteral("wizard-choice-nine"));

    QTest::mouseClick(Widget<QPushButton>(Ctl(model, "Next2")), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, kRecordedMessage);
    // Recording returns the window to the design width and brings back the header page.
    EXPECT_EQ(window->width(), QuizManager::kDesignWidth / 15);
    EXPECT_TRUE(Widget<QLineEdit>(Ctl(model, "Quiz_Title"))->isVisible());
    EXPECT_FALSE(Widget<QLineEdit>(Ctl(model, "Q_Text"))->isVisible());
    auto* list = Widget<QListView>(Ctl(model, "Quiz_List"));
    EXPECT_TRUE(list->isEnabled());
    ASSERT_TRUE(list->currentIndex().isValid());
    // The quiz just written is selected in the list by its file name without extension.
    EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("stars"));
    QStringList written;
    ASSERT_TRUE(ReadFileLines(work.File(QStringLiteral("stars.KTZ")), written).ok);
    // Six header lines plus thirteen for the single question. The ticked box, number 4, is written
    // at index 8.
    EXPECT_EQ(written.size(), 6 + 13);
    EXPECT_EQ(written[8], QStringLiteral("Correct is: 4"));
    EXPECT_EQ(written.last(), QStringLiteral("Comment: Io is the most volcanic."));
}

// A screen reader's edit mode, voice control or an automation tool fills a box through its
// accessible interface, which sets the text without a key press: the box keeps that text when the
// window is next refreshed, and the quiz is built from it.
TEST_F(ManagerWindowTest, TextSetWithoutKeysIsKeptWhenAnotherControlChanges) {
    enum class Way { EditableText, AccessibleValue, SetText };
    struct Case {
        Control& box;
        Way way;
        QString text;
    };
    // Quiz_Title is filled twice. The SetText case comes last, so "Set From Outside" is the title
    // Label1 shows after Next1. Num_TBs is a combo and is reached through its line edit.
    const Case cases[] = {
        {Ctl(model, "Quiz_Title"), Way::EditableText, QStringLiteral("Said Aloud")},
        {Ctl(model, "Filename1"), Way::AccessibleValue, QStringLiteral("spoken")},
        {Ctl(model, "Num_TBs"), Way::EditableText, QStringLiteral("2")},
        {Ctl(model, "Quiz_Title"), Way::SetText, QStringLiteral("Set From Outside")},
    };
    for (const Case& c : cases) {
        QWidget* widget = window->widgets().WidgetFor(c.box);
        auto* combo = qobject_cast<QComboBox*>(widget);
        // Combos are edited through their inner line edit; plain boxes are line edits themselves.
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(edit, nullptr) << c.box.name.toStdString();
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(edit);
        ASSERT_NE(access, nullptr);
        switch (c.way) {
            case Way::EditableText:
                ASSERT_NE(access->editableTextInterface(), nullptr);
                // Replacing from 0 to the current character count swaps out the whole text.
                access->editableTextInterface()->replaceText(
                    0, access->textInterface()->characterCount(), c.text);
                break;
            case Way::AccessibleValue:
                access->setText(QAccessible::Value, c.text);
                break;
            case Way::SetText:
                edit->setText(c.text);
                break;
        }
        // Typing into another control triggers a window refresh. The checks that follow show that
        // refresh did not put back the box's older caption.
        TypeOver(Widget<QComboBox>(Ctl(model, "Num_Rounds")), QStringLiteral("1"));
        EXPECT_EQ(c.box.caption, c.text) << c.box.name.toStdString();
        EXPECT_EQ(edit->text(), c.text) << c.box.name.toStdString();
    }
    QTest::mouseClick(Widget<QPushButton>(Ctl(model, "Next1")), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Widget<QLabel>(Ctl(model, "Label1"))->text(),
              QStringLiteral("Quiz Title: Set From Outside"));
    // Tie Breakers: 2 comes from the EditableText case on Num_TBs, so that text also reached the
    // model.
    EXPECT_EQ(Widget<QLabel>(Ctl(model, "Label4"))->text(), QStringLiteral("Tie Breakers: 2"));
}

TEST_F(ManagerWindowTest, APhraseTurnsToCapitalsAsTypedAndIsScrambled) {
    TypeOver(Widget<QLineEdit>(Ctl(model, "Quiz_Title")), QStringLiteral("Proverbs"));
    ASSERT_TRUE(PickFromList(Widget<QComboBox>(Ctl(model, "Quiz_Type")), kFindThePhrase));
    TypeOver(Widget<QLineEdit>(Ctl(model, "Filename1")), QStringLiteral("proverbs"));
    QTest::mouseClick(Widget<QPushButton>(Ctl(model, "Next1")), Qt::LeftButton);
    ASSERT_TRUE(boxes.shown.isEmpty());
    auto* phrase = Widget<QLineEdit>(Ctl(model, "Q_Text"));
    auto* scramble = Widget<QPushButton>(Ctl(model, "Scramble"));
    EXPECT_FALSE(Widget<QPushButton>(Ctl(model, "Next2"))->isVisible());
    // With no phrase yet, Next2 is hidden and Scramble is disabled.
    EXPECT_FALSE(scramble->isEnabled());

    QTest::keyClicks(phrase, QStringLiteral("a stitch in time saves nine"));
    EXPECT_EQ(phrase->text(), QStringLiteral("A STITCH IN TIME SAVES NINE"));
    // Every letter shows as a question mark; the spaces stay in place.
    EXPECT_EQ(Widget<QLineEdit>(Ctl(model, "Dummy", 2))->text(),
              QStringLiteral("? ?????? ?? ???? ????? ????"));
    // A letter typed in the middle turns to a capital and the caret stays behind it.
    phrase->setCursorPosition(2);
    // X is typed at position 2, after "A ". The text is uppercased without the caret jumping to
    // the end.
    QTest::keyClick(phrase, Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(phrase->text(), QStringLiteral("A XSTITCH IN TIME SAVES NINE"));
    EXPECT_EQ(phrase->cursorPosition(), 3);
    QTest::keyClick(phrase, Qt::Key_Backspace);
    EXPECT_EQ(phrase->cursorPosition(), 2);
    // Scramble becomes usable once the phrase has text.
    EXPECT_TRUE(scramble->isEnabled());

    QTest::mouseClick(scramble, Qt::LeftButton);
    auto* percent = Widget<QComboBox>(Ctl(model, "Unscramble"));
    EXPECT_TRUE(percent->isVisible());
    // The first Scramble shows the percentage chooser at 50.
    EXPECT_EQ(percent->currentText(), QStringLiteral("50"));
    TypeOver(percent, QStringLiteral("95"));
    QTest::mouseClick(scramble, Qt::LeftButton);
    // The 95 typed into the chooser reads 80 after the next Scramble.
    EXPECT_EQ(percent->currentText(), QStringLiteral("80"));
    const QString third = Widget<QLineEdit>(Ctl(model, "Dummy", 3))->text();
    EXPECT_EQ(third.size(), 27);
    // The phrase has 22 letters and 5 spaces, giving 27 characters. 80 % of 22 is 17.6, so 17
    // letters are shown and 5 question marks remain.
    EXPECT_EQ(third.count(u'?'), 22 - 17);  // 80 % of 22 letters shown
    EXPECT_TRUE(Widget<QPushButton>(Ctl(model, "Next2"))->isEnabled());
    TypeOver(Widget<QLineEdit>(Ctl(model, "Dummy", 0)), QStringLiteral("An old proverb."));
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << cut.toStdString();
    }
    test::ExpectEveryControlNamed(*window, QStringLiteral("wizard-scrambled-phrase"));
    MaybeSaveScreenshot(*window, QStringLiteral("wizard-scrambled-phrase"));
}

TEST_F(ManagerWindowTest, ClosingTheWindowSavesItsSettings) {
    window->close();
    // Closing writes quizsetu.ini into the config folder passed to the model.
    EXPECT_TRUE(QFile::exists(config.File(QStringLiteral("quizsetu.ini"))));
}

TEST(ManagerWindow, OpensAtItsSavedPlaceAndSavesWhereTheHostLeftIt) {
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    test::FixedClock clock;
    test::ScriptedRandom random;
    // The settings file is written before the model loads, so Open can place the window from it.
    ManagerSettings saved;
    saved.position = WindowPosition{1500, 2250};
    ASSERT_TRUE(WriteManagerSettings(config.File(kManagerSettingsFile), saved).ok);
    QuizManager model(Folders{work.path(), config.path()}, boxes, clock, random,
                      ScreenSize{15360, 11520});
    model.Form_Load();
    ManagerWindow window(model);
    window.Open();
    // WindowPosition holds top first, then left: {1500, 2250} becomes x 2250 / 15 = 150 and y 1500
    // / 15 = 100.
    EXPECT_EQ(window.pos(), QPoint(2250 / 15, 1500 / 15));
    test::ExpectEveryControlNamed(window, QStringLiteral("manager-at-saved-place"));
    MaybeSaveScreenshot(window, QStringLiteral("manager-at-saved-place"));

    // Moving to x 400, y 120 should be saved on close as {120 * 15, 400 * 15}, that is {1800,
    // 6000}, in the same top-then-left order.
    window.move(400, 120);
    window.close();
    ManagerSettings reread;
    ReadManagerSettings(config.File(kManagerSettingsFile), ScreenSize{15360, 11520}, reread);
    EXPECT_EQ(reread.position, (WindowPosition{120 * 15, 400 * 15}));
}

}  // namespace
}  // namespace kq
