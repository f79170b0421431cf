// A quiz imported from the Open Trivia Database, played for one round over the practice world:
// the shuffled choices are asked, and the choice the import recorded as right is the one that
// scores.
#include <gtest/gtest.h>

#include "authoring/quiz_manager.h"
#include "support/console_rig.h"
#include "support/manager_door.h"

namespace kq {
namespace {

using test::Ctl;

// The JSON uses HTML entities; the dialog title and the question as said show them decoded.
TEST(ImportedGame, AnOpenTriviaDatabaseQuizPlaysARound) {
    test::ConsoleRig rig;
    test::ScratchFolder banks;
    banks.Write(QStringLiteral("space.json"),
                R"({"response_code":0,"results":[
{"type":"multiple","difficulty":"easy","category":"Science &amp; Nature","question":"Which planet is called the &quot;Red Planet&quot;?","correct_answer":"Mars","incorrect_answers":["Venus","Jupiter","Mercury"]}]})");
    test::QueuedFileDialogs dialogs;
    dialogs.toOpen << banks.File(QStringLiteral("space.json"));
    rig.random.script = {0.0, 0.0, 0.0};  // Mars ends last: choice 4
    QuizManager manager(rig.folders(), rig.boxes, rig.clock, rig.random, ScreenSize{15360, 11520});
    manager.Form_Load();
    manager.UseFileDialogs(dialogs);
    // The import reads the file queued in the dialogs and opens the import dialog. Naming it
    // "space" and confirming saves the quiz and selects it in Quiz_List.
    manager.Handle(Ctl(manager, "Import1"), Clicked());
    ImportDialog* dialog = manager.importDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Ctl(*dialog, "Imp_Title").caption, QStringLiteral("Science & Nature"));
    Ctl(*dialog, "Imp_Filename").caption = QStringLiteral("space");
    dialog->Handle(Ctl(*dialog, "Imp_Ok"), Clicked());
    ASSERT_EQ(Ctl(manager, "Quiz_List").SelectedText(), QStringLiteral("space"));
    // Clears the boxes shown while importing, so the final check sees only boxes from playing.
    rig.boxes.shown.clear();

    // Opens the highlighted quiz, or an empty name if none is highlighted.
    HostConsole& console = rig.Open(manager.HighlightedQuiz().value_or(QString()));
    ASSERT_TRUE(rig.opened);
    rig.Click(test::Ctl(console, QStringLiteral("Set_Scoring")));
    rig.Click(test::Ctl(console, QStringLiteral("Get_Question")));
    rig.Click(test::Ctl(console, QStringLiteral("Show_Question")));
    // Blue Fox picks choice 4, Mars, and scores. Old Tom picks Venus and does not.
    rig.world->PostEsp(QStringLiteral("Blue Fox"), QStringLiteral("4"));
    rig.world->PostEsp(QStringLiteral("Old Tom"), QStringLiteral("1"));
    test::Type(console, QStringLiteral("cdown"), QStringLiteral("3"));
    rig.Click(test::Ctl(console, QStringLiteral("Countdown")));

    const QStringList said = rig.HostLines();
    // Checks that each line was said somewhere, not the whole sequence in order.
    for (const QString& line :
         {QStringLiteral("Which planet is called the \"Red Planet\"?"),
          QStringLiteral("1 -  Venus"), QStringLiteral("4 -  Mars"),
          QStringLiteral("The correct answer is 4 -  Mars"), QStringLiteral("Scores for Round 1"),
          QStringLiteral("Blue Fox scored 1")}) {
        EXPECT_TRUE(said.contains(line)) << line.toStdString();
    }
    EXPECT_FALSE(said.contains(QStringLiteral("Old Tom scored 1")));
    // Playing the imported quiz raises no message box.
    EXPECT_TRUE(rig.boxes.shown.isEmpty());
}

}  // namespace
}  // namespace kq
