// Every page the quiz manager shows on the way to a quiz of each kind, and the import dialog,
// reached through the model's one door by the controls' names: each page is drawn with no
// caption cut and every control named, and with KQ_SCREENSHOT_DIR set each is saved, so that a
// change of the code behind the window can be checked to draw the same pixels. The quiz folder
// is named relative to a scratch folder made the current one, so that the status bar that names
// it reads the same on every run.
#include <gtest/gtest.h>
#include <QDir>

#include "support/accessible_names.h"
#include "support/caption_check.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "ui/manager_window.h"

namespace kq {
namespace {

class ManagerPagesTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so scratch exists before startedIn records the old
    // current folder and inScratch switches into it. The && means the quizzes folder is only made
    // once the switch has worked, and model, declared later, receives the relative name "quizzes",
    // which therefore resolves inside the scratch folder.
    ManagerPagesTest()
        : startedIn(QDir::currentPath()),
          inScratch(QDir::setCurrent(scratch.path()) && QDir().mkdir(QStringLiteral("quizzes"))),
          model(Folders{QStringLiteral("quizzes"), config.path()}, boxes, clock, random,
                ScreenSize{15360, 11520}) {
        // Reported as a non-fatal expectation, so the remaining setup still runs if the switch or
        // the mkdir failed.
        EXPECT_TRUE(inScratch);
        // Form_Load runs before the window exists, so the window is built from the loaded
        // controls. The queued dialogs are handed over before any Import click can ask for a file.
        model.Form_Load();
        model.UseFileDialogs(dialogs);
        window = std::make_unique<ManagerWindow>(model);
        window->Open();
    }

    // Looks the control up by name in the model's control set; every helper below goes through
    // this one lookup.
    Control& Ctl(const QString& name) { return model.controlSet().Named(name); }
    // The model handles the event first, then the window redraws from it. Without the Refresh, a
    // Page check or screenshot taken next would show the widgets as they were before the event.
    void Send(const QString& name, const ControlEvent& event) {
        model.Handle(Ctl(name), event);
        window->Refresh();
    }
    void Click(const QString& name) { Send(name, Clicked()); }
    // Writes the caption straight into the model's control and sends a Change event, standing in
    // for typed keys without touching a widget.
    void Type(const QString& name, const QString& text) {
        Ctl(name).caption = text;
        Send(name, {EventKind::Change});
    }
    // A choice from a list is the caption set to the item and then a click on the same control.
    void Pick(const QString& name, const QString& item) {
        Type(name, item);
        Click(name);
    }
    // The checked flag is set before the click so Handle already sees the box ticked. For example,
    // row 4 is the control named "Correct(4)".
    void Tick(int row) {
        const QString name = QStringLiteral("Correct(%1)").arg(row);
        Ctl(name).checked = true;
        Click(name);
    }

    // Fills every field of the first page: title, type, one round, one tie breaker and the file
    // name.
    void Header(const QString& type, const QString& file) {
        Type(QStringLiteral("Quiz_Title"), QStringLiteral("Pages of ") + type);
        Pick(QStringLiteral("Quiz_Type"), type);
        Pick(QStringLiteral("Num_Rounds"), QStringLiteral("1"));
        Pick(QStringLiteral("Num_TBs"), QStringLiteral("1"));
        Type(QStringLiteral("Filename1"), file);
    }

    // Each cut caption is its own failure tagged with the page name, so one page can report
    // several cuts. The screenshot is named "pages-" plus the page name.
    void Page(QWidget& shown, const QString& name) {
        for (const QString& cut : test::CutCaptions(shown)) {
            ADD_FAILURE() << name.toStdString() << ": " << cut.toStdString();
        }
        test::ExpectEveryControlNamed(shown, name);
        test::MaybeSaveScreenshot(shown, QStringLiteral("pages-") + name);
    }
    void Page(const QString& name) { Page(*window, name); }

    // The destructor body runs before the members are destroyed, so the old folder is current
    // again before scratch is removed.
    ~ManagerPagesTest() override { QDir::setCurrent(startedIn); }

    test::ScratchTrash trash;
    // Declared before startedIn and inScratch because their initializers use its path.
    test::ScratchFolder scratch;
    QString startedIn;
    bool inScratch;
    test::ScratchFolder config;
    // Holds the CSV file the import test writes and then queues for the open dialog.
    test::ScratchFolder banks;
    test::RecordingMessageBoxes boxes;
    // Its toOpen queue supplies the path the model gets when Import1 asks for a file.
    test::QueuedFileDialogs dialogs;
    test::FixedClock clock;
    test::ScriptedRandom random;
    QuizManager model;
    std::unique_ptr<ManagerWindow> window;
};

TEST_F(ManagerPagesTest, ChoiceQuiz) {
    Page(QStringLiteral("start"));
    Header(kMultipleChoice, QStringLiteral("choice"));
    Page(QStringLiteral("choice-header"));
    Click(QStringLiteral("Next1"));
    Page(QStringLiteral("choice-1-empty"));
    Pick(QStringLiteral("MC_Alts"), QStringLiteral("9"));
    Type(QStringLiteral("Q_Text"), QStringLiteral("Which of these is a moon?"));
    // MC_Alts set to 9 gives boxes Dummy(1) to Dummy(9). Dummy(0) is filled separately as the
    // comment.
    for (int i = 1; i <= 9; ++i) {
        Type(QStringLiteral("Dummy(%1)").arg(i), QStringLiteral("Choice %1").arg(i));
    }
    Tick(4);
    Type(QStringLiteral("Dummy(0)"), QStringLiteral("A comment."));
    Page(QStringLiteral("choice-1-filled"));
    Click(QStringLiteral("Next2"));
    Page(QStringLiteral("choice-2-empty"));
    // The second question drops to two alternatives, so the page shows how the form shrinks.
    Pick(QStringLiteral("MC_Alts"), QStringLiteral("2"));
    Type(QStringLiteral("Q_Text"), QStringLiteral("True or false?"));
    Type(QStringLiteral("Dummy(1)"), QStringLiteral("True"));
    Type(QStringLiteral("Dummy(2)"), QStringLiteral("False"));
    Click(QStringLiteral("Next2"));  // no tick: refused
    Page(QStringLiteral("choice-2-refused"));
    Tick(1);
    Click(QStringLiteral("Next2"));
    Page(QStringLiteral("choice-recorded"));
    // One box comes from the refused Next2 and one from recording the quiz.
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(ManagerPagesTest, DirectQuiz) {
    Type(QStringLiteral("Filename1"), QStringLiteral("direct"));
    Pick(QStringLiteral("Quiz_Type"), kDirectAnswer);
    // The title is cleared after the type is picked, so Next1 meets an empty title.
    Type(QStringLiteral("Quiz_Title"), QString());
    Click(QStringLiteral("Next1"));  // no title: refused
    Page(QStringLiteral("direct-header-refused"));
    // Header now supplies the title, so the same Next1 goes on to the first question.
    Header(kDirectAnswer, QStringLiteral("direct"));
    Click(QStringLiteral("Next1"));
    Page(QStringLiteral("direct-1-empty"));
    Type(QStringLiteral("Q_Text"), QStringLiteral("What is the capital of Peru?"));
    Type(QStringLiteral("Dummy(1)"), QStringLiteral("Lima"));
    Type(QStringLiteral("Dummy(0)"), QStringLiteral("On the coast."));
    Page(QStringLiteral("direct-1-filled"));
    Click(QStringLiteral("Next2"));
    Page(QStringLiteral("direct-2-empty"));
    Type(QStringLiteral("Q_Text"), QStringLiteral("And of Chile?"));
    Type(QStringLiteral("Dummy(1)"), QStringLiteral("Santiago"));
    Click(QStringLiteral("Next2"));
    Page(QStringLiteral("direct-recorded"));
}

TEST_F(ManagerPagesTest, PhraseQuiz) {
    Header(kFindThePhrase, QStringLiteral("phrase"));
    Click(QStringLiteral("Next1"));
    Page(QStringLiteral("phrase-1-empty"));
    Type(QStringLiteral("Q_Text"), QStringLiteral("a stitch in time saves nine"));
    Page(QStringLiteral("phrase-1-typed"));
    Click(QStringLiteral("Scramble"));
    Page(QStringLiteral("phrase-1-scrambled"));
    // The percentage is changed and Scramble pressed again, so the rescrambled page uses the new
    // value.
    Type(QStringLiteral("Unscramble"), QStringLiteral("70"));
    Click(QStringLiteral("Scramble"));
    Type(QStringLiteral("Dummy(0)"), QStringLiteral("An old saying."));
    Page(QStringLiteral("phrase-1-rescrambled"));
    Click(QStringLiteral("Next2"));
    Page(QStringLiteral("phrase-2-empty"));
    // A two-letter phrase. Scramble is pressed on it before a longer phrase replaces it and is
    // scrambled for recording.
    Type(QStringLiteral("Q_Text"), QStringLiteral("ab"));
    Page(QStringLiteral("phrase-2-short"));
    Click(QStringLiteral("Scramble"));
    Type(QStringLiteral("Q_Text"), QStringLiteral("many hands make light work"));
    Click(QStringLiteral("Scramble"));
    Click(QStringLiteral("Next2"));
    Page(QStringLiteral("phrase-recorded"));
}

TEST_F(ManagerPagesTest, ViewingAndImporting) {
    // Selecting row 0 in the model and then clicking stands in for a click on the first quiz.
    Ctl(QStringLiteral("Quiz_List")).selected = 0;
    Click(QStringLiteral("Quiz_List"));
    Page(QStringLiteral("viewing"));

    // Three questions separated by semicolons, with a header row. The third question has an empty
    // answer.
    banks.Write(QStringLiteral("capitals.csv"),
                "question;answer;comment\nCapital of Peru?;Lima;\nCapital of Chile?;Santiago;"
                "On the Mapocho\nCapital of Mars?;;\n");
    // The next open-file dialog returns this path, so Import1 reads the CSV without a real dialog.
    dialogs.toOpen << banks.File(QStringLiteral("capitals.csv"));
    Click(QStringLiteral("Import1"));
    ModelWindow* dialog = window->importWindow();
    ASSERT_NE(dialog, nullptr);
    // The dialog is waited for until visible rather than assumed visible right after the click.
    ASSERT_TRUE(test::WaitUntil([&] { return dialog->isVisible(); }));
    Page(*dialog, QStringLiteral("import"));
    ImportDialog& import = *model.importDialog();
    // Does for the import dialog what Type does for the manager: writes the caption, sends Change,
    // then refreshes the dialog's window.
    auto send = [&](const QString& name, const QString& text) {
        Control& box = import.controlSet().Named(name);
        box.caption = text;
        import.Handle(box, {EventKind::Change});
        dialog->Refresh();
    };
    send(QStringLiteral("Imp_Rounds"), QStringLiteral("1"));
    send(QStringLiteral("Imp_TBs"), QStringLiteral("0"));
    Page(*dialog, QStringLiteral("import-left-out"));
    import.controlSet().Named(QStringLiteral("Imp_Split")).checked = true;
    import.Handle(import.controlSet().Named(QStringLiteral("Imp_Split")), Clicked());
    // Refreshed by hand because these Handle calls bypass the fixture's Send, which only refreshes
    // the main window.
    dialog->Refresh();
    Page(*dialog, QStringLiteral("import-split"));
    import.Handle(import.controlSet().Named(QStringLiteral("Imp_Ok")), Clicked());
    dialog->Refresh();
    // Checked on the main window, which shows the quiz list after the import.
    Page(QStringLiteral("imported"));
}

}  // namespace
}  // namespace kq
