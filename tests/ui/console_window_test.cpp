// The host console's real window, driven as the host drives it: mouse presses, releases,
// double and right clicks, typing and ticks on the real widgets.
#include "ui/console_window.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "hosting/answer_rules.h"
#include "support/accessible_names.h"
#include "support/caption_check.h"
#include "support/console_rig.h"
#include "support/list_view.h"
#include "ui/chat_window.h"

namespace kq {
namespace {

using test::MaybeSaveScreenshot;

// A console window over a rig's console, opened before the start-up as the program opens it.
class ConsoleWindowTest : public ::testing::Test {
protected:
    // Creates the rig's console over the quiz file, wraps it in a window, opens the window, then
    // runs the start-up inside Dispatch; whether the start-up succeeded is kept in rig.opened for
    // the tests that assert it.
    HostConsole& Start(const QString& quizFile = kSampleQuizFile) {
        HostConsole& console = rig.Create(quizFile);
        window = std::make_unique<ConsoleWindow>(console);
        window->Open();
        window->Dispatch([&] { rig.opened = console.Form_Load(); });
        return console;
    }

    // Null when the control has no widget or its widget is not a T.
    template <typename T>
    T* Widget(const Control& control) {
        return qobject_cast<T*>(window->widgets().WidgetFor(control));
    }
    // A real mouse click on the control's push button, going through the window's own handling.
    void Click(const Control& control) {
        QTest::mouseClick(Widget<QPushButton>(control), Qt::LeftButton);
    }
    // The pixel point at the middle of a list entry, where the mouse tests press and click.
    QPoint EntryCentre(const Control& list, int row) {
        auto* widget = Widget<QListView>(list);
        return widget->visualRect(test::Entry(*widget, row)).center();
    }

    // A one-question quiz named caps.KTZ whose answer is Paris, used by the review and log tests.
    void WriteDirectQuiz() {
        rig.WriteDirectQuiz(QStringLiteral("caps.KTZ"),
                            QStringLiteral("What is the capital of France?"),
                            QStringLiteral("Paris"));
    }

    test::ConsoleRig rig{4, 0.7};
    // Null until Start creates the window over the console.
    std::unique_ptr<ConsoleWindow> window;
};

TEST_F(ConsoleWindowTest, EveryControlStandsAtItsPlaceAndTellsAScreenReaderWhatItIs) {
    HostConsole& console = Start();
    ASSERT_TRUE(rig.opened);
    // Menu items are checked as actions whose text is the caption; every other control must have a
    // widget.
    for (Control* control : console.Controls()) {
        if (control->kind == ControlKind::MenuItem) {
            QAction* action = window->widgets().ActionFor(*control);
            ASSERT_NE(action, nullptr) << control->name.toStdString();
            EXPECT_EQ(action->text(), control->caption);
            continue;
        }
        QWidget* widget = window->widgets().WidgetFor(*control);
        ASSERT_NE(widget, nullptr) << control->name.toStdString();
        // Model places are in units of 15 per pixel, with integer division: the window's width of
        // 5750 becomes 383 pixels.
        EXPECT_EQ(widget->geometry(), QRect(control->place.left / 15, control->place.top / 15,
                                            control->place.width / 15, control->place.height / 15))
            << control->name.toStdString();
        EXPECT_EQ(widget->isVisible(), control->visible) << control->name.toStdString();
        // Enabled follows Usable rather than the model's enabled flag alone, which the next test
        // relies on.
        EXPECT_EQ(widget->isEnabled(), window->widgets().Usable(*control))
            << control->name.toStdString();
        EXPECT_EQ(widget->toolTip(), control->tooltip) << control->name.toStdString();
        // The tooltip serves as the accessible description, and no widget may go without an
        // accessible name.
        EXPECT_EQ(widget->accessibleDescription(), control->tooltip) << control->name.toStdString();
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << control->name.toStdString();
    }
    // A button's accessible name is its caption, while the leader board's list is named Leader
    // board.
    EXPECT_EQ(
        Widget<QPushButton>(test::Ctl(console, QStringLiteral("Done_Checking")))->accessibleName(),
        test::Ctl(console, QStringLiteral("Done_Checking")).caption);
    EXPECT_EQ(
        Widget<QListView>(test::Ctl(console, QStringLiteral("Total_Score")))->accessibleName(),
        QStringLiteral("Leader board"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrine Quiz"));
    EXPECT_EQ(window->width(), 5750 / 15);
    test::ExpectEveryControlNamed(*window, QStringLiteral("console"));
    MaybeSaveScreenshot(*window, QStringLiteral("console"));

    // The practice world's own chat window, opened over the rig's world beside the console.
    ChatWindow practice(*rig.world);
    practice.show();
    test::ExpectEveryControlNamed(practice, QStringLiteral("practice"));
    MaybeSaveScreenshot(practice, QStringLiteral("practice"));
}

TEST_F(ConsoleWindowTest, ControlsWhoseWorkIsNotBuiltDoNotLookLive) {
    HostConsole& console = Start();
    // The model enables Spot_Prize; the widget follows only if the control set handles its click.
    window->Dispatch([&] { test::Ctl(console, QStringLiteral("Spot_Prize")).enabled = true; });
    EXPECT_EQ(Widget<QPushButton>(test::Ctl(console, QStringLiteral("Spot_Prize")))->isEnabled(),
              console.controlSet().Handles(test::Ctl(console, QStringLiteral("Spot_Prize")),
                                           EventKind::Click));
    // No button the model shows as visible and enabled looks live when nothing handles its click.
    for (Control* control : console.Controls()) {
        if (control->kind == ControlKind::Button && control->visible && control->enabled &&
            !console.controlSet().Handles(*control, EventKind::Click)) {
            EXPECT_FALSE(Widget<QPushButton>(*control)->isEnabled()) << control->name.toStdString();
        }
    }
}

TEST_F(ConsoleWindowTest, OpensAtItsSavedPlaceAndSavesWhereTheHostLeftIt) {
    ConsoleSettings saved;
    // The saved position holds top first, then left, in units of 15 per pixel.
    saved.position = WindowPosition{3000, 4500};
    ASSERT_TRUE(WriteConsoleSettings(rig.config.File(kConsoleSettingsFile), saved).ok);
    HostConsole& console = Start();
    // Top 3000 and left 4500 become the point (300, 200) in pixels, x first.
    EXPECT_EQ(window->pos(), QPoint(4500 / 15, 3000 / 15));
    EXPECT_EQ(console.position, (WindowPosition{3000, 4500}));
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-at-saved-place"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-at-saved-place"));

    window->move(330, 210);
    // Byeee exits, which writes the settings; moving to (330, 210) saves top 3150 and left 4950.
    Click(test::Ctl(console, QStringLiteral("Byeee")));
    ConsoleSettings reread;
    ReadConsoleSettings(rig.config.File(kConsoleSettingsFile), ScreenSize{15360, 11520}, reread);
    EXPECT_EQ(reread.position, (WindowPosition{210 * 15, 330 * 15}));
}

TEST_F(ConsoleWindowTest, TypingIntoAChooserAndTickingABoxReachTheModel) {
    HostConsole& console = Start();
    // Typing replaces the selected text of the points chooser's edit line, and the model's caption
    // takes the typed value at once.
    QLineEdit* points = Widget<QComboBox>(test::Ctl(console, QStringLiteral("ppq")))->lineEdit();
    points->selectAll();
    QTest::keyClicks(points, QStringLiteral("2"));
    EXPECT_EQ(test::Ctl(console, QStringLiteral("ppq")).caption, QStringLiteral("2"));
    EXPECT_EQ(Widget<QLabel>(test::Ctl(console, QStringLiteral("Label4(1)")))->text(),
              QStringLiteral("points per question"));

    // Each tick on StayOnTop turns the console's on-top state and the window flag, the second tick
    // turning the flag off.
    QCheckBox* onTop = Widget<QCheckBox>(test::Ctl(console, QStringLiteral("StayOnTop")));
    QTest::mouseClick(onTop, Qt::LeftButton);
    EXPECT_TRUE(console.OnTop());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::mouseClick(onTop, Qt::LeftButton);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ConsoleWindowTest, HoldingTheMouseOnAReviewEntryShowsItWholeAndDoubleClickTurnsIt) {
    WriteDirectQuiz();
    HostConsole& console = Start(QStringLiteral("caps.KTZ"));
    ASSERT_TRUE(rig.opened);
    // Scoring set, question fetched and shown: the order the console needs before answers can be
    // taken.
    Click(test::Ctl(console, QStringLiteral("Set_Scoring")));
    Click(test::Ctl(console, QStringLiteral("Get_Question")));
    Click(test::Ctl(console, QStringLiteral("Show_Question")));
    // Replies that start with $ are the answers to the question.
    rig.world->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("$paris"));
    rig.world->PostEsp(QStringLiteral("Merry Wanderer of the Western Woods"),
                       QStringLiteral("$Parree"));
    // A countdown of one second, after which the answers go into the review list.
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    Click(test::Ctl(console, QStringLiteral("Countdown")));
    ASSERT_EQ(test::Ctl(console, QStringLiteral("DA_Answers")).items.size(), 2);

    auto* list = Widget<QListView>(test::Ctl(console, QStringLiteral("DA_Answers")));
    ASSERT_TRUE(list->isVisible());
    // The second entry joins the mark, the player's name and the answer in capitals with a
    // no-break space before the answer.
    const QString entry = QStringLiteral("Reject: Merry Wanderer of the Western Woods") +
                          QChar(kNoBreakSpace) + QStringLiteral("PARREE");
    // Holding the mouse down shows the whole entry in Show_Ans, and letting go hides it again.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                      EntryCentre(test::Ctl(console, QStringLiteral("DA_Answers")), 1));
    auto* whole = Widget<QLineEdit>(test::Ctl(console, QStringLiteral("Show_Ans")));
    EXPECT_TRUE(whole->isVisible());
    EXPECT_EQ(whole->text(), entry);
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-review-held"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-review-held"));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {},
                        EntryCentre(test::Ctl(console, QStringLiteral("DA_Answers")), 1));
    EXPECT_FALSE(whole->isVisible());

    // A double click turns the mark from Reject to Accept, and the tooltip follows the new text.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       EntryCentre(test::Ctl(console, QStringLiteral("DA_Answers")), 1));
    EXPECT_TRUE(test::EntryText(*list, 1).startsWith(QStringLiteral("Accept: ")));
    EXPECT_EQ(test::EntryTooltip(*list, 1), test::EntryText(*list, 1));
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-review"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-review"));
    Click(test::Ctl(console, QStringLiteral("Done_Checking")));
    // On Done_Checking both players score, the turned entry counting as accepted.
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Round_Score(0)")).items,
              (QStringList{"Blue Fox 1", "Merry Wanderer of the Western Woods 1"}));
}

// A big round's review: 200 answers of every kind, the count above the list of marks, and the
// one press that accepts every close answer, on the real widgets.
TEST_F(ConsoleWindowTest, ABigReviewCountsItsMarksAndAcceptsTheCloseOnesAtOnePress) {
    WriteDirectQuiz();
    HostConsole& console = Start(QStringLiteral("caps.KTZ"));
    ASSERT_TRUE(rig.opened);
    Click(test::Ctl(console, QStringLiteral("Set_Scoring")));
    Click(test::Ctl(console, QStringLiteral("Get_Question")));
    Click(test::Ctl(console, QStringLiteral("Show_Question")));
    // Ten replies dealt by i modulo 10 give each reply to exactly 20 players, so every count on
    // the label is a multiple of 20.
    const QStringList replies = {"$paris",      "$ Paris. ",  "$the paris", "$Lyon",    "$Pa ris",
                                 "$P\u00C0RIS", "$Marseille", "$",          "$Paris!!", "$Rome"};
    for (int i = 1; i <= 200; ++i) {
        // Three-digit names such as Player 001 keep the entries in the order they were posted.
        rig.world->PostEsp(QStringLiteral("Player %1").arg(i, 3, 10, QLatin1Char('0')),
                           replies[i % replies.size()]);
    }
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    Click(test::Ctl(console, QStringLiteral("Countdown")));
    ASSERT_EQ(test::Ctl(console, QStringLiteral("DA_Answers")).items.size(), 200);

    auto* count = Widget<QLabel>(test::Ctl(console, QStringLiteral("Review_Count")));
    auto* acceptClose = Widget<QPushButton>(test::Ctl(console, QStringLiteral("Accept_Close")));
    ASSERT_TRUE(count->isVisible());
    ASSERT_TRUE(acceptClose->isVisible());
    // Twenty accepted, eighty close and a hundred rejected make up the 200 entries.
    EXPECT_EQ(count->text(), QStringLiteral("20 accepted, 80 close, 100 rejected"));
    EXPECT_TRUE(acceptClose->isEnabled());
    // Each caption reported as cut fails the test with its text.
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << cut.toStdString();
    }
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-review-200"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-review-200"));

    Click(test::Ctl(console, QStringLiteral("Accept_Close")));
    // The 80 close answers join the 20 accepted, and with no close ones left the button goes
    // disabled.
    EXPECT_EQ(count->text(), QStringLiteral("100 accepted, 0 close, 100 rejected"));
    EXPECT_FALSE(acceptClose->isEnabled());
    auto* list = Widget<QListView>(test::Ctl(console, QStringLiteral("DA_Answers")));
    EXPECT_TRUE(test::EntryText(*list, 0).startsWith(QStringLiteral("Accept: Player 001")));
    MaybeSaveScreenshot(*window, QStringLiteral("console-review-200-accepted"));
    Click(test::Ctl(console, QStringLiteral("Done_Checking")));
    EXPECT_FALSE(count->isVisible());
    EXPECT_FALSE(acceptClose->isVisible());
    // One round score for each of the 100 accepted players.
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Round_Score(0)")).items.size(), 100);
}

TEST_F(ConsoleWindowTest, ARightClickOnTheLeaderBoardActsOnTheEntrySelectedBefore) {
    HostConsole& console = Start();
    window->Dispatch([&] {
        // Each entry is a five-digit score followed by the player's name.
        console.boards().SetTotals({"00001 Old Tom", "00003 Blue Fox", "00005 Lady Jade"});
    });
    auto* board = Widget<QListView>(test::Ctl(console, QStringLiteral("Total_Score")));
    // A left click selects row 1, Blue Fox, in the model.
    QTest::mouseClick(board->viewport(), Qt::LeftButton, {},
                      EntryCentre(test::Ctl(console, QStringLiteral("Total_Score")), 1));
    ASSERT_EQ(test::Ctl(console, QStringLiteral("Total_Score")).selected, 1);
    // The answer given to the delete question: no, so Blue Fox stays.
    rig.boxes.answers = {false};
    // The right click is over row 2, yet the question names Blue Fox on row 1, and the current row
    // stays 1.
    QTest::mouseClick(board->viewport(), Qt::RightButton, {},
                      EntryCentre(test::Ctl(console, QStringLiteral("Total_Score")), 2));
    EXPECT_EQ(board->currentIndex().row(), 1);
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_EQ(rig.boxes.shown[0].text, QStringLiteral("Do you really want to delete Blue Fox?"));

    // A right double click, even on the entry pressed last, is right clicks: it asks to delete,
    // and does not say the name as a double click does.
    const qsizetype saidBefore = rig.HostLines().size();
    const qsizetype askedBefore = rig.boxes.shown.size();
    // Two answers ready, since a right double click may ask more than once.
    rig.boxes.answers = {false, false};
    QTest::mouseDClick(board->viewport(), Qt::RightButton, {},
                       EntryCentre(test::Ctl(console, QStringLiteral("Total_Score")), 1));
    // No host line is said, as a left double click would say one.
    EXPECT_EQ(rig.HostLines().size(), saidBefore);
    ASSERT_GT(rig.boxes.shown.size(), askedBefore);
    EXPECT_EQ(rig.boxes.shown.last().text,
              QStringLiteral("Do you really want to delete Blue Fox?"));
    EXPECT_EQ(board->currentIndex().row(), 1);
    // The arrow keys move the selection as a click does.
    QTest::keyClick(board, Qt::Key_Up);
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Total_Score")).selected, 0);
    QTest::keyClick(board, Qt::Key_Down);
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Total_Score")).selected, 1);
    // The first question is answered yes, so the player deleted is the one selected before.
    rig.boxes.answers = {true, false};
    // After the Down key row 1 is selected again, so this right click on row 0 deletes Blue Fox.
    QTest::mouseClick(board->viewport(), Qt::RightButton, {},
                      EntryCentre(test::Ctl(console, QStringLiteral("Total_Score")), 0));
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Total_Score")).items,
              (QStringList{"00001 Old Tom", "00005 Lady Jade"}));
    EXPECT_EQ(test::EntryCount(*board), 2);
    EXPECT_EQ(rig.HostLines().last(), QStringLiteral("Blue Fox's scores have been deleted."));

    // Deleting the last entry while it is selected leaves nothing selected: the list moving its
    // current row up as the entry goes must not select the player above.
    QTest::mouseClick(board->viewport(), Qt::LeftButton, {},
                      EntryCentre(test::Ctl(console, QStringLiteral("Total_Score")), 1));
    rig.boxes.answers = {true, false};
    QTest::mouseClick(board->viewport(), Qt::RightButton, {},
                      EntryCentre(test::Ctl(console, QStringLiteral("Total_Score")), 1));
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Total_Score")).items,
              QStringList{"00001 Old Tom"});
    // Both the model and the view end with nothing selected, not with Old Tom.
    EXPECT_EQ(test::Ctl(console, QStringLiteral("Total_Score")).selected, -1);
    EXPECT_EQ(board->currentIndex().row(), -1);
}

TEST_F(ConsoleWindowTest, ExitClosesTheConsoleAndReportsItOnceIdle) {
    HostConsole& console = Start();
    bool closed = false;
    // onClosed is called later, once the window is no longer busy, hence the wait below.
    window->onClosed = [&] { closed = true; };
    Click(test::Ctl(console, QStringLiteral("Byeee")));
    // The console is closed and the window hidden straight after the click.
    EXPECT_TRUE(console.Closed());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Busy());
    ASSERT_TRUE(test::WaitUntil([&] { return closed; }));
}

TEST_F(ConsoleWindowTest, MacroEditorEditsReachTheModel) {
    HostConsole& console = Start();
    // macro(0) opens the macro editor, and a second press closes it, saving what was typed.
    Click(test::Ctl(console, QStringLiteral("macro(0)")));
    auto* box = Widget<QLineEdit>(test::Ctl(console, QStringLiteral("mcro(1)")));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-macros"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-macros"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Welcome!"));
    Click(test::Ctl(console, QStringLiteral("macro(0)")));
    // The second macro box writes to the shared macro text at index 1.
    EXPECT_EQ(rig.shared.MacroText[1], QStringLiteral("Welcome!"));
    EXPECT_FALSE(box->isVisible());
}

// Every caption shows whole in every state the host meets, at the default font.
TEST_F(ConsoleWindowTest, EveryCaptionIsReadable) {
    HostConsole& console = Start();
    // Every caption the host can see is measured: as many as the console shows.
    auto captionsShown = [&] {
        int shown = 0;
        for (const Control* control : console.Controls()) {
            const bool captioned = control->kind == ControlKind::Label ||
                                   control->kind == ControlKind::Button ||
                                   control->kind == ControlKind::CheckBox;
            shown += captioned && control->visible && !control->caption.isEmpty() ? 1 : 0;
        }
        return shown;
    };
    auto expectReadable = [&](const char* state) {
        // Each state is measured twice over: the count must match, and every cut caption fails the
        // test with the state's name.
        const test::CaptionReport report = test::MeasureCaptions(*window);
        EXPECT_EQ(report.measured, captionsShown()) << state;
        for (const QString& cut : report.cut) {
            ADD_FAILURE() << state << ": " << cut.toStdString();
        }
    };
    expectReadable("fresh");
    QLineEdit* points = Widget<QComboBox>(test::Ctl(console, QStringLiteral("ppq")))->lineEdit();
    points->selectAll();
    QTest::keyClicks(points, QStringLiteral("2"));
    expectReadable("two points");
    auto* bonus = Widget<QComboBox>(test::Ctl(console, QStringLiteral("speed_bonus")));
    // Setting the index does not emit activated, so it is emitted by hand as a host's pick would.
    bonus->setCurrentIndex(0);
    Q_EMIT bonus->activated(0);
    expectReadable("speed bonus picked");
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-choosing"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-choosing"));
    Click(test::Ctl(console, QStringLiteral("Set_Scoring")));
    expectReadable("scheme set");
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-set"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-set"));
    Click(test::Ctl(console, QStringLiteral("Get_Question")));
    Click(test::Ctl(console, QStringLiteral("Show_Question")));
    expectReadable("question asked");
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-asked"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-asked"));
    // A name too long for the leader board shows whole in the entry's tooltip.
    window->Dispatch(
        [&] { console.boards().SetTotals({"00001 Merry Wanderer of the Western Woods"}); });
    EXPECT_EQ(test::EntryTooltip(
                  *Widget<QListView>(test::Ctl(console, QStringLiteral("Total_Score"))), 0),
              QStringLiteral("00001 Merry Wanderer of the Western Woods"));
}

// A leader board after a big round: thousands of entries, loaded again after every round.
TEST_F(ConsoleWindowTest,
       AThousandfoldLeaderBoardReloadsWholeInItsTooltipsKeepingSelectionAndPlace) {
    HostConsole& console = Start();
    // Entry i holds i times the round, padded to five digits, then the name and i; board(3, 5001)
    // makes entry 4000 read 12000 Merry Wanderer of the Western Woods 4000.
    const auto board = [](int round, int players) {
        QStringList entries;
        for (int i = 0; i < players; ++i) {
            entries << QStringLiteral("%1 Merry Wanderer of the Western Woods %2")
                           .arg(i * round, 5, 10, QLatin1Char('0'))
                           .arg(i);
        }
        return entries;
    };
    // Where the list box and the board first differ, entry or tooltip, or nothing.
    const auto firstDifference = [&](const QListView& list) {
        const QStringList& items = test::Ctl(console, QStringLiteral("Total_Score")).items;
        if (test::EntryCount(list) != items.size()) {
            return QStringLiteral("%1 entries shown, %2 on the board")
                .arg(test::EntryCount(list))
                .arg(items.size());
        }
        for (int i = 0; i < test::EntryCount(list); ++i) {
            if (test::EntryText(list, i) != items[i] || test::EntryTooltip(list, i) != items[i]) {
                return QStringLiteral("entry %1 shows %2 (tooltip %3)")
                    .arg(i)
                    .arg(test::EntryText(list, i), test::EntryTooltip(list, i));
            }
        }
        return QString();
    };
    auto* list = Widget<QListView>(test::Ctl(console, QStringLiteral("Total_Score")));
    // Every reload keeps to what a model must tell its views, and when.
    QAbstractItemModelTester tester(list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    window->Dispatch(
        [&] { test::Ctl(console, QStringLiteral("Total_Score")).items = board(1, 5000); });
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(firstDifference(*list), QString());

    // With nothing selected the host's place stays.
    QCoreApplication::processEvents();
    list->verticalScrollBar()->setValue(2000);
    ASSERT_EQ(list->verticalScrollBar()->value(), 2000);
    window->Dispatch(
        [&] { test::Ctl(console, QStringLiteral("Total_Score")).items = board(2, 5000); });
    EXPECT_EQ(firstDifference(*list), QString());
    // With nothing selected the reload keeps the scroll position unchanged.
    EXPECT_EQ(list->verticalScrollBar()->value(), 2000);

    // The selected entry stays selected and comes into view; the hovered one shows whole.
    window->Dispatch([&] { test::Ctl(console, QStringLiteral("Total_Score")).selected = 4000; });
    list->scrollToTop();
    window->Dispatch(
        [&] { test::Ctl(console, QStringLiteral("Total_Score")).items = board(3, 5001); });
    EXPECT_EQ(firstDifference(*list), QString());
    EXPECT_EQ(list->currentIndex().row(), 4000);
    EXPECT_TRUE(list->selectionModel()->isSelected(test::Entry(*list, 4000)));
    // The entry is wider than the list: the pointer rests on its beginning.
    const QPoint at(4, EntryCentre(test::Ctl(console, QStringLiteral("Total_Score")), 4000).y());
    ASSERT_TRUE(list->viewport()->rect().contains(at));
    QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), test::Ctl(console, QStringLiteral("Total_Score")).items[4000]);
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-board-reloaded"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-board-reloaded"));
    // The entry added at the end is laid out like the others.
    list->scrollTo(test::Entry(*list, 5000));
    const QRect last = list->visualRect(test::Entry(*list, 5000));
    EXPECT_TRUE(last.top() >= 0 && last.bottom() < list->viewport()->height() && last.height() > 0)
        << last.top() << ".." << last.bottom();

    // Shrinking to three entries and clearing the selection in one dispatch leaves no current row.
    window->Dispatch([&] {
        test::Ctl(console, QStringLiteral("Total_Score")).items = board(4, 3);
        test::Ctl(console, QStringLiteral("Total_Score")).selected = -1;
    });
    EXPECT_EQ(firstDifference(*list), QString());
    EXPECT_EQ(list->currentIndex().row(), -1);
}

TEST_F(ConsoleWindowTest, SpotPrizeDrawsAWinnerAndSpotsSaysThemAll) {
    HostConsole& console = Start();
    ASSERT_TRUE(rig.opened);
    auto* spotPrize = Widget<QPushButton>(test::Ctl(console, QStringLiteral("Spot_Prize")));
    // Before any scores there is no one to draw, and the button is disabled.
    EXPECT_FALSE(spotPrize->isEnabled());
    Click(test::Ctl(console, QStringLiteral("Set_Scoring")));
    Click(test::Ctl(console, QStringLiteral("Get_Question")));
    Click(test::Ctl(console, QStringLiteral("Show_Question")));
    rig.world->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("4"));
    rig.world->PostEsp(QStringLiteral("Merry Wanderer of the Western Woods"), QStringLiteral("2"));
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    Click(test::Ctl(console, QStringLiteral("Countdown")));
    // The two players who answered now stand on the leader board, which lets Spot_Prize draw.
    ASSERT_GE(test::Ctl(console, QStringLiteral("Total_Score")).items.size(), 2);
    ASSERT_TRUE(spotPrize->isEnabled());

    auto* winners = Widget<QListView>(test::Ctl(console, QStringLiteral("Winners")));
    auto* spots = Widget<QPushButton>(test::Ctl(console, QStringLiteral("Spots")));
    EXPECT_FALSE(winners->isVisible());
    EXPECT_FALSE(spots->isVisible());
    // Two presses draw two different winners, and the list with its Spots button appears.
    QTest::mouseClick(spotPrize, Qt::LeftButton);
    QTest::mouseClick(spotPrize, Qt::LeftButton);
    ASSERT_TRUE(winners->isVisible());
    EXPECT_TRUE(spots->isVisible());
    ASSERT_EQ(test::EntryCount(*winners), 2);
    EXPECT_NE(test::EntryText(*winners, 0), test::EntryText(*winners, 1));
    const QStringList said = rig.HostLines();
    // The host's last two lines announce the draw and name the second winner.
    EXPECT_EQ(said.mid(said.size() - 2),
              (QStringList{"........ and the winner is .......", test::EntryText(*winners, 1)}));
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-spot-prizes"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-spot-prizes"));
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << cut.toStdString();
    }

    QTest::mouseClick(spots, Qt::LeftButton);
    // Spots says a heading and then both winners in the order they were drawn.
    EXPECT_EQ(rig.HostLines().mid(said.size()),
              (QStringList{"Spot Prize Winners", test::EntryText(*winners, 0),
                           test::EntryText(*winners, 1)}));
}

TEST_F(ConsoleWindowTest, ARecoveryLogThatCannotBeWrittenIsToldInTheHintLine) {
    HostConsole& console = Start();
    // A folder named quiz.log in the work folder stands where the recovery log would be written,
    // so writing it fails.
    ASSERT_TRUE(QDir(rig.work.path()).mkdir(QStringLiteral("quiz.log")));
    Click(test::Ctl(console, QStringLiteral("Set_Scoring")));
    Click(test::Ctl(console, QStringLiteral("Get_Question")));
    Click(test::Ctl(console, QStringLiteral("Show_Question")));
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("1"));
    Click(test::Ctl(console, QStringLiteral("Countdown")));
    // The log is written beside the close; its failure reaches the hint line a moment later.
    ASSERT_TRUE(test::WaitUntil([&] {
        return Widget<QLabel>(test::Ctl(console, QStringLiteral("Status")))
            ->text()
            .startsWith(QStringLiteral("The recovery log quiz.log could not be written"));
    }));
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-log-not-written"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-log-not-written"));
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << cut.toStdString();
    }
}

TEST_F(ConsoleWindowTest, EveryCaptionIsReadableInAPhraseQuiz) {
    rig.WritePhraseQuiz(QStringLiteral("say.KTZ"));
    HostConsole& console = Start(QStringLiteral("say.KTZ"));
    ASSERT_TRUE(rig.opened);
    // A bonus of 10 for the first round, typed before the scoring is set.
    test::Type(console, QStringLiteral("R1_bonus"), QStringLiteral("10"));
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << "choosing: " << cut.toStdString();
    }
    Click(test::Ctl(console, QStringLiteral("Set_Scoring")));
    // Setting the scoring fills Scoring4 with text, which must fit as well.
    EXPECT_FALSE(test::Ctl(console, QStringLiteral("Scoring4")).caption.isEmpty());
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << "set: " << cut.toStdString();
    }
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-phrase-set"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-phrase-set"));
}

TEST_F(ConsoleWindowTest, ACountTypedWrongIsRefusedWithAHint) {
    HostConsole& console = Start();
    Click(test::Ctl(console, QStringLiteral("Set_Scoring")));
    Click(test::Ctl(console, QStringLiteral("Get_Question")));
    Click(test::Ctl(console, QStringLiteral("Show_Question")));
    QLineEdit* count = Widget<QComboBox>(test::Ctl(console, QStringLiteral("cdown")))->lineEdit();
    count->selectAll();
    // Letters replace the count, which the console must refuse.
    QTest::keyClicks(count, QStringLiteral("abc"));
    const qsizetype said = rig.HostLines().size();
    Click(test::Ctl(console, QStringLiteral("Countdown")));
    // The refused count says nothing to the players.
    EXPECT_EQ(rig.HostLines().size(), said);
    EXPECT_TRUE(
        Widget<QLabel>(test::Ctl(console, QStringLiteral("Status")))
            ->text()
            .startsWith(QStringLiteral("The countdown needs a number of seconds, 1 or more")));
    // The typed text stays, and the chooser and the button stay enabled, so the host can correct
    // the count and press again.
    EXPECT_EQ(Widget<QComboBox>(test::Ctl(console, QStringLiteral("cdown")))->currentText(),
              QStringLiteral("abc"));
    EXPECT_TRUE(Widget<QComboBox>(test::Ctl(console, QStringLiteral("cdown")))->isEnabled());
    EXPECT_TRUE(Widget<QPushButton>(test::Ctl(console, QStringLiteral("Countdown")))->isEnabled());
    test::ExpectEveryControlNamed(*window, QStringLiteral("console-count-refused"));
    MaybeSaveScreenshot(*window, QStringLiteral("console-count-refused"));
}

}  // namespace
}  // namespace kq
