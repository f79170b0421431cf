#include "ui/console_window.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/console_rig.h"
#include "ui/practice_window.h"

namespace kq {
namespace {

using test::MaybeSaveScreenshot;

TEST(ConsoleWindow, EveryControlStandsAtItsPlace) {
    test::ConsoleRig rig(3);
    HostConsole& console = rig.Open();
    ASSERT_TRUE(rig.opened);
    ConsoleWindow window(console);
    window.show();
    for (Control* control : console.Controls()) {
        QWidget* widget = window.widgets().WidgetFor(*control);
        ASSERT_NE(widget, nullptr) << control->name.toStdString();
        EXPECT_EQ(widget->geometry(), QRect(control->place.left / 15, control->place.top / 15,
                                            control->place.width / 15, control->place.height / 15))
            << control->name.toStdString();
        EXPECT_EQ(widget->isVisible(), control->visible) << control->name.toStdString();
        EXPECT_EQ(widget->isEnabled(), control->enabled) << control->name.toStdString();
        EXPECT_EQ(widget->toolTip(), control->tooltip) << control->name.toStdString();
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kestrine Quiz"));
    EXPECT_EQ(window.width(), 5750 / 15);
    MaybeSaveScreenshot(window, QStringLiteral("console"));

    PracticeWindow practice(*rig.world);
    practice.show();
    MaybeSaveScreenshot(practice, QStringLiteral("practice"));
}

TEST(ConsoleWindow, ExitClosesTheConsoleAndReportsItOnceIdle) {
    test::ConsoleRig rig;
    HostConsole& console = rig.Open();
    ConsoleWindow window(console);
    window.show();
    bool closed = false;
    window.onClosed = [&] { closed = true; };
    QTest::mouseClick(qobject_cast<QPushButton*>(window.widgets().WidgetFor(console.Byeee)),
                      Qt::LeftButton);
    EXPECT_TRUE(console.closed);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Busy());
    QTRY_VERIFY(closed);
}

TEST(ConsoleWindow, MacroEditorEditsReachTheModel) {
    test::ConsoleRig rig;
    HostConsole& console = rig.Open();
    ConsoleWindow window(console);
    window.show();
    QTest::mouseClick(qobject_cast<QPushButton*>(window.widgets().WidgetFor(console.macro[0])),
                      Qt::LeftButton);
    auto* box = qobject_cast<QLineEdit*>(window.widgets().WidgetFor(console.mcro[1]));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    MaybeSaveScreenshot(window, QStringLiteral("console-macros"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Welcome!"));
    QTest::mouseClick(qobject_cast<QPushButton*>(window.widgets().WidgetFor(console.macro[0])),
                      Qt::LeftButton);
    EXPECT_EQ(rig.shared.MacroText[1], QStringLiteral("Welcome!"));
    EXPECT_FALSE(box->isVisible());
}

}  // namespace
}  // namespace kq

namespace kq {
namespace {

TEST(ConsoleWindow, PlayScreens) {
    test::ConsoleRig rig(4, 0.7);
    HostConsole& console = rig.Open();
    ConsoleWindow window(console);
    window.show();
    console.first.caption = QStringLiteral("2");
    console.speed_bonus.caption = QStringLiteral("3");
    window.Dispatch([&] { console.Set_Scoring_Click(); });
    EXPECT_TRUE(window.widgets().WidgetFor(console.Scoring1)->isVisible());
    MaybeSaveScreenshot(window, QStringLiteral("console-set"));
    window.Dispatch([&] {
        console.Get_Question_Click();
        console.Show_Question_Click();
    });
    EXPECT_TRUE(window.widgets().WidgetFor(console.A_Text[4])->isVisible());
    MaybeSaveScreenshot(window, QStringLiteral("console-asked"));
    window.Dispatch([&] { console.Countdown_Click(); });
    EXPECT_FALSE(console.Round_Score[0].items.isEmpty());
    MaybeSaveScreenshot(window, QStringLiteral("console-scored"));

    QStringList lines =
        QuizHeaderLines(QStringLiteral("x"), QStringLiteral("Capitals"), kDirectAnswer,
                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("caps.KTZ"));
    lines += DirectQuestionLines(1, QStringLiteral("What is the capital of France?"),
                                 QStringLiteral("Paris"), QString());
    rig.work.Write(QStringLiteral("caps.KTZ"), test::CrLf(lines));
    window.Dispatch([&] { console.Byeee_Click(); });
    HostConsole& direct = rig.Open(QStringLiteral("caps.KTZ"));
    ConsoleWindow reviewWindow(direct);
    reviewWindow.show();
    reviewWindow.Dispatch([&] {
        direct.Set_Scoring_Click();
        direct.Get_Question_Click();
        direct.Show_Question_Click();
        rig.world->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("$paris"));
        rig.world->PostEsp(QStringLiteral("Lady Jade"), QStringLiteral("$Parree"));
        direct.Countdown_Click();
        direct.DA_Answers.selected = 1;
        direct.DA_Answers_MouseDown();
    });
    EXPECT_TRUE(reviewWindow.widgets().WidgetFor(direct.DA_Answers)->isVisible());
    EXPECT_EQ(reviewWindow.widgets().WidgetFor(direct.DA_Answers)->x(), 0);
    MaybeSaveScreenshot(reviewWindow, QStringLiteral("console-review"));
}

}  // namespace
}  // namespace kq
