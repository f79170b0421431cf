#include "ui/manager_window.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "support/caption_check.h"
#include "support/test_support.h"

namespace kq {
namespace {

using test::MaybeSaveScreenshot;

class ManagerWindowTest : public ::testing::Test {
protected:
    ManagerWindowTest()
        : model(Folders{work.path(), config.path()}, boxes, ScreenSize{15360, 11520}) {
        model.Form_Load();
        window = std::make_unique<ManagerWindow>(model);
        window->Open();
    }

    template <typename T>
    T* Widget(const Control& control) {
        return qobject_cast<T*>(window->widgets().WidgetFor(control));
    }

    test::ScratchTrash trash;
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    QuizManager model;
    std::unique_ptr<ManagerWindow> window;
};

TEST_F(ManagerWindowTest, EveryControlStandsAtItsPlaceWithItsCaption) {
    for (Control* control : model.Controls()) {
        if (control->kind == ControlKind::MenuItem) {
            ASSERT_NE(window->widgets().ActionFor(*control), nullptr);
            continue;
        }
        QWidget* widget = window->widgets().WidgetFor(*control);
        ASSERT_NE(widget, nullptr) << control->name.toStdString();
        EXPECT_EQ(widget->geometry(), QRect(control->place.left / 15, control->place.top / 15,
                                            control->place.width / 15, control->place.height / 15))
            << control->name.toStdString();
        EXPECT_EQ(widget->isVisible(), control->visible) << control->name.toStdString();
        EXPECT_EQ(widget->toolTip(), control->tooltip) << control->name.toStdString();
        EXPECT_EQ(widget->isEnabled(), window->widgets().Usable(*control))
            << control->name.toStdString();
        EXPECT_EQ(widget->accessibleDescription(), control->tooltip) << control->name.toStdString();
    }
    // "Next" has nothing behind it yet, so it must not look live.
    EXPECT_FALSE(Widget<QPushButton>(model.Next1)->isEnabled());
    EXPECT_EQ(Widget<QListWidget>(model.Quiz_List)->accessibleName(), QStringLiteral("Quiz List"));
    for (const QString& cut : test::CutCaptions(*window)) {
        ADD_FAILURE() << cut.toStdString();
    }
    EXPECT_EQ(Widget<QPushButton>(model.Select)->text(), QStringLiteral("Select and Play"));
    EXPECT_EQ(Widget<QLabel>(model.Label11)->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrine Quiz - Manage Quiz Files"));
    MaybeSaveScreenshot(*window, QStringLiteral("manager"));
}

TEST_F(ManagerWindowTest, ClickingAQuizShowsItsLines) {
    QListWidget* list = Widget<QListWidget>(model.Quiz_List);
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    EXPECT_EQ(Widget<QListWidget>(model.Quiz_Data)->count(), 89);
    MaybeSaveScreenshot(*window, QStringLiteral("manager-viewing"));

    auto* folder = window->findChild<QLabel*>(QStringLiteral("Work_Folder"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), QStringLiteral("Quiz folder: ") + work.path());
    EXPECT_TRUE(folder->isVisible());
    // The status bar lies below the controls' canvas, which keeps its designed height.
    EXPECT_GE(window->statusBar()->geometry().top(),
              window->centralWidget()->geometry().top() + 6195 / 15);

    QTest::mouseClick(Widget<QPushButton>(model.Delete_Quiz), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(Widget<QListWidget>(model.Quiz_Data)->count(), 0);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("\"Sample2.KTZ\" was moved to the trash."));
    EXPECT_TRUE(QFile::exists(trash.File(QStringLiteral("Sample2.KTZ"))));
    MaybeSaveScreenshot(*window, QStringLiteral("manager-deleted"));
}

TEST_F(ManagerWindowTest, ClosingTheWindowSavesItsSettings) {
    window->close();
    EXPECT_TRUE(QFile::exists(config.File(QStringLiteral("quizsetu.ini"))));
}

TEST(ManagerWindow, OpensAtItsSavedPlaceAndSavesWhereTheHostLeftIt) {
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::RecordingMessageBoxes boxes;
    ManagerSettings saved;
    saved.position = WindowPosition{1500, 2250};
    ASSERT_TRUE(WriteManagerSettings(config.File(kManagerSettingsFile), saved).ok);
    QuizManager model(Folders{work.path(), config.path()}, boxes, ScreenSize{15360, 11520});
    model.Form_Load();
    ManagerWindow window(model);
    window.Open();
    EXPECT_EQ(window.pos(), QPoint(2250 / 15, 1500 / 15));
    MaybeSaveScreenshot(window, QStringLiteral("manager-at-saved-place"));

    window.move(400, 120);
    window.close();
    ManagerSettings reread;
    ReadManagerSettings(config.File(kManagerSettingsFile), ScreenSize{15360, 11520}, reread);
    EXPECT_EQ(reread.position, (WindowPosition{120 * 15, 400 * 15}));
}

}  // namespace
}  // namespace kq
