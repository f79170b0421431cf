/*
 * Checks HostConsole from creation to exit against a ConsoleRig. It covers the greeting and quiz
 * shown after a good load, the order the controls are built in, and what the choosers hold. It
 * covers refusing a broken or missing quiz, an unreachable world, and a host who leaves while the
 * greeting is refused. It also covers the settings saved at exit and read back by a second console
 * in the same rig. Each test builds its own rig, so only rig.shared and the rig's folders carry
 * state from one console to the next.
 */
#include <gtest/gtest.h>

#include "core/app_info.h"
#include "support/console_rig.h"

namespace kq {
namespace {

TEST(ConsoleStartUp, GreetsLearnsTheHostNameAndShowsTheQuiz) {
    test::ConsoleRig rig;
    HostConsole& c = rig.Open();
    ASSERT_TRUE(rig.opened);
    // These three host lines are the whole greeting: the banner, the second greeting and the line
    // naming the host.
    EXPECT_EQ(rig.HostLines(), (QStringList{HostConsole::Banner(), HostConsole::SecondGreeting(),
                                            QStringLiteral("Your host today is Quiz Master")}));
    EXPECT_EQ(rig.shared.HostName, QStringLiteral("Quiz Master"));
    // managerShown stays false after a good load; the failing loads below expect it to be true.
    EXPECT_FALSE(rig.managerShown);
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(c.windowWidth, 5750);

    EXPECT_EQ(test::Ctl(c, QStringLiteral("Quiz_Title")).caption,
              QStringLiteral("Sample Questions for testing quiz program"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Quiz_Type")).caption, kMultipleChoice);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Num_Rounds")).caption, QStringLiteral("5"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Num_TBs")).caption, QStringLiteral("5"));
    EXPECT_EQ(rig.console->game().Questions.ChoiceCount[4], 9);
    // No question has been asked yet; Get_Question makes it 1.
    EXPECT_EQ(rig.console->game().QuestionNumber, 0);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("Status")).caption,
              QStringLiteral("First order of business is to set up your "
                             "scoring system. Click 'Set' when done."));

    // Until Set_Scoring is pressed, the round buttons, the count chooser and Spot_Prize stay
    // disabled; Set_Scoring is the only one of these enabled.
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Get_Question")).enabled);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Show_Question")).enabled);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Get_Answers")).enabled);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Countdown")).enabled);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("cdown")).enabled);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("Spot_Prize")).enabled);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Set_Scoring")).enabled);
    // The scramble choosers are hidden for a Multiple Choice quiz; the phrase quiz below shows
    // them.
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("R1_bonus")).visible);
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("R2_label")).visible);
}

// The order in which the controls are built is the order they lie on one another and the order
// the Tab key goes through them: the areas build theirs in the window's order.
TEST(ConsoleStartUp, ControlsStandBackToFrontInTheWindowsOrder) {
    test::ConsoleRig rig;
    // Create is enough here, since only the order of the built controls is compared.
    HostConsole& c = rig.Create();
    QStringList expected = {"Quiz_Title", "Quiz_Type", "Label_Rounds",   "Num_Rounds",
                            "Label_TBs",  "Num_TBs",   "Label_Question", "Q_NUM",
                            "TB",         "Q_Text"};
    // numbered appends name(n) for n from `from` to `to` inclusive; for example ("mcro", 0, 10)
    // adds mcro(0) through mcro(10), eleven names.
    const auto numbered = [&expected](const char* name, int from, int to) {
        for (int n = from; n <= to; ++n) {
            expected << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(n);
        }
    };
    numbered("A_Text", 1, 9);
    // A_Text(0) is built after A_Text(1) through A_Text(9), not before them.
    numbered("A_Text", 0, 0);
    numbered("mcro", 0, 10);
    expected << QStringList{"Get_Question",  "Show_Question", "Get_Answers", "Byeee",
                            "Countdown",     "cdown",         "Spot_Prize",  "StayOnTop",
                            "ScoringPanel",  "Label4(0)",     "Label4(6)",   "first_last",
                            "Label4(5)",     "Scoring3",      "Set_Scoring", "Show_Scoring",
                            "Reset_Scoring", "ppq",           "Label4(1)",   "Label4(2)",
                            "first",         "Label4(3)",     "speed_bonus", "Label4(4)",
                            "Scoring1",      "Scoring2",      "R1_Label",    "R1_bonus",
                            "R2_label",      "R2_bonus",      "Scoring4"};
    numbered("macro", 0, 10);
    expected << QStringList{"Status", "RScore"};
    numbered("Round_Score", 0, 3);
    // clang-format off
    expected << QStringList{
        "Delete_Round_Score", "TScore",   "Total_Score",   "Label5",       "Spots", "Winners",
        "DA_Answers",         "Show_Ans", "Done_Checking", "Accept_Close", "Review_Count",
        "About"};
    // clang-format on
    QStringList built;
    // Controls() lists the controls in build order, which is the order compared.
    for (const Control* control : c.Controls()) {
        built << control->name;
    }
    EXPECT_EQ(built, expected);
}

TEST(ConsoleStartUp, FillsTheChoosersAndNumberWords) {
    test::ConsoleRig rig;
    HostConsole& c = rig.Open();
    // The count chooser lists seconds from longest to shortest.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("cdown")).items,
              (QStringList{"120", "90", "60", "30", "20", "15", "10", "5", "1"}));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("first_last")).items, (QStringList{"last", "first"}));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("first")).items.first(), QStringLiteral("0"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("first")).items.size(), 21);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("ppq")).items.size(), 10);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("speed_bonus")).items.last(), QStringLiteral("20"));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("R1_bonus")).items,
              (QStringList{"3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("R2_bonus")).items, (QStringList{"2", "3", "4", "5"}));
    EXPECT_EQ(test::Ctl(c, QStringLiteral("macro(10)")).caption, QStringLiteral("10"));
    // NumberWords holds words only for some numbers: 20 and 25 have words, while 21 is empty.
    EXPECT_EQ(rig.console->game().NumberWords[25], QStringLiteral("Twenty five"));
    EXPECT_EQ(rig.console->game().NumberWords[20], QStringLiteral("Twenty"));
    EXPECT_EQ(rig.console->game().NumberWords[21], QString());
}

TEST(ConsoleStartUp, APhraseQuizShowsTheScrambleMultiples) {
    test::ConsoleRig rig;
    QStringList lines =
        QuizHeaderLines(QStringLiteral("x"), QStringLiteral("Phrases"), kFindThePhrase,
                        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("p.KTZ"));
    // One phrase question with three scramble stages.
    lines += PhraseQuestionLines(1, QStringLiteral("OPEN SKY"),
                                 {"???? ???", "O??? S??", "OP?N SK?"}, QString());
    rig.work.Write(QStringLiteral("p.KTZ"), test::CrLf(lines));
    HostConsole& c = rig.Open(QStringLiteral("p.KTZ"));
    // A Find the Phrase quiz shows both scramble labels and both bonus choosers as soon as it
    // loads.
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("R1_Label")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("R2_label")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("R1_bonus")).visible);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("R2_bonus")).visible);
}

TEST(ConsoleStartUp, ABrokenQuizIsRefusedBeforeAnythingIsSaid) {
    // Each case is a quiz file that is refused, paired with the start of the message expected for
    // it.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* messageStart;
    } cases[] = {
        {"short", QByteArray("Date: x\r\nQuiz Title: y\r\n"),
         "The quiz file \"bad.KTZ\" ends before"},
        {"unknown type",
         QByteArray("Date: x\r\nQuiz Title: y\r\nQuiz Type: Trivia\r\nNumber of Rounds: 1\r\n"
                    "Tie Breakers: 0\r\nFilename: bad.KTZ\r\n"),
         "The quiz file \"bad.KTZ\" has no known quiz type"},
    };
    for (const auto& c : cases) {
        // A fresh rig for each case, so boxes and the transcript start empty.
        test::ConsoleRig rig;
        rig.work.Write(QStringLiteral("bad.KTZ"), c.bytes);
        HostConsole& console = rig.Open(QStringLiteral("bad.KTZ"));
        EXPECT_FALSE(rig.opened) << c.what;
        EXPECT_FALSE(console.visible) << c.what;
        EXPECT_TRUE(rig.managerShown) << c.what;
        // The transcript stays empty, because the quiz is refused before any greeting is sent.
        EXPECT_TRUE(rig.world->Transcript().isEmpty()) << c.what;
        ASSERT_EQ(rig.boxes.shown.size(), 1) << c.what;
        EXPECT_TRUE(rig.boxes.shown[0].text.startsWith(QString::fromUtf8(c.messageStart)))
            << rig.boxes.shown[0].text.toStdString();
        EXPECT_EQ(rig.boxes.shown[0].title, ApplicationTitle());
    }
    // A missing file is refused too, and its quoted name appears in the message.
    test::ConsoleRig rig;
    rig.Open(QStringLiteral("missing.KTZ"));
    EXPECT_FALSE(rig.opened);
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_TRUE(rig.boxes.shown[0].text.contains(QStringLiteral("\"missing.KTZ\"")));
}

TEST(ConsoleStartUp, AWorldThatCannotBeReachedIsReported) {
    test::ConsoleRig rig;
    // closed makes the world unreachable, so the load fails and shows a single box.
    rig.world->closed = true;
    HostConsole& c = rig.Open();
    EXPECT_FALSE(rig.opened);
    EXPECT_TRUE(rig.managerShown);
    EXPECT_FALSE(c.visible);
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_TRUE(
        rig.boxes.shown[0].text.startsWith(QStringLiteral("The chat world could not be reached")));
}

TEST(ConsoleStartUp, TheHostCanLeaveWhileTheClientRefusesTheGreeting) {
    test::ConsoleRig rig;
    // The client refuses every line, so the greeting is resent again and again.
    rig.world->alwaysBusy = true;
    // At 4000 on the waiter's clock, Exit is pressed from inside the resends.
    rig.waiter.At(4000, [&] { test::Press(*rig.console, QStringLiteral("Byeee")); });
    HostConsole& c = rig.Open();
    EXPECT_FALSE(rig.opened);
    // The console is closed and the load reports failure once Exit has acted.
    EXPECT_TRUE(c.Closed());
    EXPECT_TRUE(rig.managerShown);
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("Status"))
                    .caption.startsWith(QStringLiteral("The chat client is not accepting lines")));
    EXPECT_GE(rig.stateChanges, 1);  // the hint reaches the window while the resends go on
    EXPECT_FALSE(rig.world->Linked());
}

TEST(ConsoleShutdown, SavesSettingsLeavesTheLinkAndKeepsStateForTheNextConsole) {
    test::ConsoleRig rig;
    HostConsole& c = rig.Open();
    // macro(0) opens the editor, the text is typed into mcro(2), and the second macro(0) closes
    // the editor and stores it.
    test::Press(c, QStringLiteral("macro(0)"));
    test::Ctl(c, QStringLiteral("mcro(2)")).caption =
        QStringLiteral("Prizes after round 5, stay tuned!");
    test::Press(c, QStringLiteral("macro(0)"));
    test::Type(c, QStringLiteral("cdown"), QStringLiteral("45"));
    test::Type(c, QStringLiteral("first_last"), QStringLiteral("first"));
    test::Type(c, QStringLiteral("ppq"), QStringLiteral("3"));
    // The position is saved at exit and must come back on the next console.
    c.position = WindowPosition{900, 1200};
    test::Press(c, QStringLiteral("Byeee"));
    EXPECT_TRUE(rig.managerShown);
    EXPECT_FALSE(c.visible);
    EXPECT_FALSE(rig.world->Linked());
    // The settings are written to quizplay.ini in the config folder.
    EXPECT_TRUE(rig.config.Exists(QStringLiteral("quizplay.ini")));

    // The same run, another console: the host's name, macros and choosers come back.
    rig.shared.MacroText.fill(QString());
    // A public line without the banner is waiting before the reopen; the host name still comes
    // back.
    rig.world->PostPublic(QStringLiteral("Someone"), QStringLiteral("no banner here"));
    HostConsole& again = rig.Open();
    ASSERT_TRUE(rig.opened);
    EXPECT_EQ(rig.shared.HostName, QStringLiteral("Quiz Master"));
    EXPECT_EQ(rig.shared.MacroText[2], QStringLiteral("Prizes after round 5, stay tuned!"));
    EXPECT_EQ(rig.shared.MacroText[3], QStringLiteral("This is macro 3"));
    EXPECT_EQ(test::Ctl(again, QStringLiteral("cdown")).caption, QStringLiteral("45"));
    EXPECT_EQ(test::Ctl(again, QStringLiteral("first_last")).caption, QStringLiteral("first"));
    EXPECT_EQ(test::Ctl(again, QStringLiteral("ppq")).caption, QStringLiteral("3"));
    EXPECT_EQ(test::Ctl(again, QStringLiteral("Label4(1)")).caption,
              QStringLiteral("points per question"));
    EXPECT_EQ(again.position, (WindowPosition{900, 1200}));
}

TEST(ConsoleShutdown, ASettingsFolderThatCannotBeWrittenIsReported) {
    test::ConsoleRig rig;
    // A plain file stands where the settings folder should be, so quizplay.ini cannot be written
    // there.
    rig.config.Write(QStringLiteral("plain"), "x");
    rig.shared.QuizFilePath = kSampleQuizFile;
    // The console is built by hand so that file can be passed as the config folder.
    HostConsole c(rig.shared, Folders{rig.work.path(), rig.config.File(QStringLiteral("plain"))},
                  *rig.world, ConsoleServices{rig.boxes, rig.waiter, rig.clock, rig.random},
                  ScreenSize{15360, 11520});
    ASSERT_TRUE(c.Form_Load());
    test::Press(c, QStringLiteral("Byeee"));
    // Exit still completes: one box names quizplay.ini, and the link is dropped.
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_TRUE(rig.boxes.shown[0].text.contains(QStringLiteral("quizplay.ini")));
    EXPECT_FALSE(rig.world->Linked());
}

TEST(Macros, EditorOpensClosesAndButtonsSayTheStoredText) {
    test::ConsoleRig rig;
    HostConsole& c = rig.Open();
    test::Press(c, QStringLiteral("macro(0)"));  // open
    EXPECT_TRUE(test::Ctl(c, QStringLiteral("mcro(0)")).visible);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("mcro(5)")).place.width, 4000);
    EXPECT_EQ(test::Ctl(c, QStringLiteral("mcro(3)")).caption, QStringLiteral("This is macro 3"));
    test::Ctl(c, QStringLiteral("mcro(3)")).caption = QStringLiteral("edited, not yet stored");
    test::Ctl(c, QStringLiteral("mcro(0)")).caption =
        QStringLiteral("host typed over the instructions");
    test::Press(c, QStringLiteral("macro(3)"));  // says the stored text, not the box
    EXPECT_EQ(rig.HostLines().last(), QStringLiteral("This is macro 3"));
    // Pressing a macro puts the instruction text back in mcro(0) over what the host typed.
    EXPECT_EQ(test::Ctl(c, QStringLiteral("mcro(0)")).caption,
              QStringLiteral("Enter macro text in boxes below and click 'Macro' to save"));
    // mcro(7) is emptied, so once stored, macro(7) says an empty line.
    test::Ctl(c, QStringLiteral("mcro(7)")).caption = QString();
    test::Press(c, QStringLiteral("macro(0)"));  // close and store
    EXPECT_FALSE(test::Ctl(c, QStringLiteral("mcro(10)")).visible);
    // Closing stored the boxes, so macro(3) now says the edited text.
    test::Press(c, QStringLiteral("macro(3)"));
    test::Press(c, QStringLiteral("macro(7)"));
    const QStringList lines = rig.HostLines();
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("edited, not yet stored"));
    EXPECT_EQ(lines.last(), QString());
}

TEST(ConsoleWindowBox, OnTopAndAbout) {
    test::ConsoleRig rig;
    HostConsole& c = rig.Open();
    // Ticks and unticks in turn; each press copies the checkbox into OnTop().
    for (bool tick : {true, false, true, false}) {
        test::Ctl(c, QStringLiteral("StayOnTop")).checked = tick;
        test::Press(c, QStringLiteral("StayOnTop"));
        EXPECT_EQ(c.OnTop(), tick);
    }
    // About shows a single box under the application title.
    test::Press(c, QStringLiteral("About"));
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_TRUE(
        rig.boxes.shown[0].text.startsWith(QStringLiteral("Kestrine Quiz for WorldsAway\r")));
    EXPECT_EQ(rig.boxes.shown[0].title, ApplicationTitle());
}

}  // namespace
}  // namespace kq
