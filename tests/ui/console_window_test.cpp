#include "ui/console_window.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/console_rig.h"
#include "ui/practice_window.h"

namespace kq {
namespace {

void MaybeSaveScreenshot(QWidget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("KQ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        window.grab().save(dir + u'/' + name + QStringLiteral(".png"));
    }
}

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
