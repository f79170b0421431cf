#include "app/application.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "support/test_support.h"

namespace kq {
namespace {

QPushButton* Button(ControlWidgets& widgets, const Control& control) {
    return qobject_cast<QPushButton*>(widgets.WidgetFor(control));
}

TEST(Application, PlaysOneQuizAfterAnotherInOneRun) {
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    AppOptions options;
    options.folders = Folders{work.path(), config.path()};
    options.practice.players = 0;
    Application app(options, boxes, ScreenSize{15360, 11520});
    bool quit = false;
    app.onQuit = [&] { quit = true; };
    app.Show();
    ManagerWindow& manager = app.managerWindow();
    ASSERT_TRUE(manager.isVisible());

    for (int round = 1; round <= 2; ++round) {
        auto* list =
            qobject_cast<QListWidget*>(manager.widgets().WidgetFor(app.manager().Quiz_List));
        list->setCurrentRow(0);
        QTest::mouseClick(Button(manager.widgets(), app.manager().Select), Qt::LeftButton);
        ASSERT_NE(app.consoleWindow(), nullptr);
        EXPECT_TRUE(app.consoleWindow()->isVisible());
        EXPECT_FALSE(manager.isVisible());
        EXPECT_EQ(app.shared().HostName, QStringLiteral("Quiz Host"));
        EXPECT_TRUE(app.practice().Linked());

        QTest::mouseClick(Button(app.consoleWindow()->widgets(), app.console()->Byeee),
                          Qt::LeftButton);
        QTRY_VERIFY(app.console() == nullptr);
        EXPECT_TRUE(manager.isVisible());
        EXPECT_FALSE(app.practice().Linked());
    }
    EXPECT_EQ(app.practice().Transcript().count(
                  QStringLiteral("Quiz Host: Your host today is Quiz Host")),
              2);
    EXPECT_TRUE(config.Exists(QStringLiteral("quizplay.ini")));

    manager.close();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(config.Exists(QStringLiteral("quizsetu.ini")));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(Application, ClosingTheManagerClosesAnOpenConsole) {
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    AppOptions options;
    options.folders = Folders{work.path(), config.path()};
    options.practice.players = 0;
    Application app(options, boxes, ScreenSize{15360, 11520});
    app.Show();
    app.manager().Quiz_List.selected = 0;
    app.manager().Select_Click();
    ASSERT_NE(app.console(), nullptr);
    app.managerWindow().close();
    EXPECT_TRUE(app.console() == nullptr || app.console()->closed);
    EXPECT_FALSE(app.practice().Linked());
}

}  // namespace
}  // namespace kq
