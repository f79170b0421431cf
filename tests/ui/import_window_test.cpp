// The import dialog on real widgets: "File > Import Quiz...", the preview, the boxes typed into,
// "Import" clicked; the new quiz then stands selected in the manager's list.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "support/caption_check.h"
#include "support/fakes.h"
#include "support/list_view.h"
#include "support/manager_door.h"
#include "support/test_support.h"
#include "support/widget_input.h"
#include "ui/manager_window.h"

namespace kq {
namespace {

using test::Ctl;

using test::MaybeSaveScreenshot;
using test::TypeOver;

// The quiz manager runs on scratch folders, with recorded message boxes, queued file dialogs, a
// fixed clock and scripted random numbers, so nothing depends on the real desktop, time or chance.
TEST(ImportWindow, AQuestionBankIsImportedThroughTheDialog) {
    test::ScratchTrash trash;
    test::ScratchFolder work;
    test::ScratchFolder config;
    test::ScratchFolder banks;
    test::RecordingMessageBoxes boxes;
    test::QueuedFileDialogs dialogs;
    test::FixedClock clock;
    test::ScriptedRandom random;
    QuizManager model(Folders{work.path(), config.path()}, boxes, clock, random,
                      ScreenSize{15360, 11520});
    model.Form_Load();
    model.UseFileDialogs(dialogs);
    ManagerWindow window(model);
    window.Open();

    // "File" comes first on the menu bar, "Help" stays last.
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Help"));

    banks.Write(QStringLiteral("capitals.csv"),
                "question;answer;comment\nCapital of Peru?;Lima;\n\"Capital of\nChile?\";Santiago;"
                "On the Mapocho\nCapital of Mars?;;\n");
    // The queued path stands in for the user's pick in the file dialog, so it has to be queued
    // before the import action is triggered.
    dialogs.toOpen << banks.File(QStringLiteral("capitals.csv"));
    window.widgets().ActionFor(Ctl(model, "Import1"))->trigger();
    ModelWindow* dialog = window.importWindow();
    ASSERT_NE(dialog, nullptr);
    // Visibility is polled rather than checked once, since the dialog may only show after the
    // event loop has run.
    ASSERT_TRUE(test::WaitUntil([&] { return dialog->isVisible(); }));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import Quiz"));
    ImportDialog& import = *model.importDialog();
    auto widget = [&](const Control& control) { return dialog->widgets().WidgetFor(control); };
    auto* preview = qobject_cast<QListView*>(widget(Ctl(import, "Imp_Preview")));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(test::EntryCount(*preview), 6);
    EXPECT_EQ(test::Entry(*preview, 5).data().toString(),
              QStringLiteral("Line 5, \"Capital of Mars?\": the answer is empty"));
    // Each clipped caption is added as a separate failure, so the test goes on and every cut
    // caption is listed.
    for (const QString& cut : test::CutCaptions(*dialog)) {
        ADD_FAILURE() << cut.toStdString();
    }
    MaybeSaveScreenshot(*dialog, QStringLiteral("import-dialog"));

    TypeOver(qobject_cast<QLineEdit*>(widget(Ctl(import, "Imp_Title"))),
             QStringLiteral("South America"));
    TypeOver(qobject_cast<QComboBox*>(widget(Ctl(import, "Imp_Rounds"))), QStringLiteral("1"));
    // With one round chosen, the note counts one question as beyond the rounds and tie breakers.
    // The tie breaker count is typed only after this check.
    EXPECT_EQ(qobject_cast<QLabel*>(widget(Ctl(import, "Imp_Note")))->text(),
              QStringLiteral("1 question is left out: it is beyond the rounds and tie breakers "
                             "chosen."));
    TypeOver(qobject_cast<QComboBox*>(widget(Ctl(import, "Imp_TBs"))), QStringLiteral("1"));
    TypeOver(qobject_cast<QLineEdit*>(widget(Ctl(import, "Imp_Filename"))),
             QStringLiteral("andes"));
    QTest::mouseClick(qobject_cast<QPushButton*>(widget(Ctl(import, "Imp_Ok"))), Qt::LeftButton);

    // Clicking "Import" writes andes.KTZ into the working folder, closes the dialog and selects
    // the new quiz in the manager's list.
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(work.Exists(QStringLiteral("andes.KTZ")));
    auto* list = qobject_cast<QListView*>(window.widgets().WidgetFor(Ctl(model, "Quiz_List")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("andes"));
    EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));
    auto* lines = qobject_cast<QListView*>(window.widgets().WidgetFor(Ctl(model, "Quiz_Data")));
    EXPECT_EQ(test::EntryCount(*lines), 6 + 2 * 3);
    EXPECT_EQ(test::Entry(*lines, 10).data().toString(), QStringLiteral("Answer 1: Santiago"));
    MaybeSaveScreenshot(window, QStringLiteral("manager-imported"));

    // Closing the dialog by its frame is "Cancel": nothing written.
    dialogs.toOpen << banks.File(QStringLiteral("capitals.csv"));
    window.widgets().ActionFor(Ctl(model, "Import1"))->trigger();
    dialog = window.importWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return dialog->isVisible(); }));
    dialog->close();
    EXPECT_FALSE(model.importDialog()->Visible());
    // Two files are expected: the first import's andes.KTZ and one other. A quiz written by the
    // cancelled dialog would raise the count.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files).size(), 2);
}

}  // namespace
}  // namespace kq
